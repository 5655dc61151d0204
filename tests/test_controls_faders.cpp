/*
 * Exercises the editor's single-value controls (SmoothFader, WetFader, UPknob and PWfader) through
 * synthetic mouse gestures, component snapshots and value-to-text calls. Each test builds its
 * controls directly, attaches a SliderLog listener to record what they announce, drives them with
 * Gesture presses, drags and releases from the support header, and checks values, logs, styles,
 * zones and painted pixels. The poly variant of PWfader is handed a timer, so the tests can watch
 * it stop that timer during a press and restart it afterwards.
 */
#include "ControlTestSupport.h"
#include "editor/SingleFaders.h"

using namespace control_tests;

namespace
{
    /** Registers a slider the way the editor does: 0..1, double-click back to 0.5. */
    template <typename SliderType>
    std::unique_ptr<SliderType> registered (const char* name, int w, int h)
    {
        auto s = std::make_unique<SliderType> (name);
        s->setDoubleClickReturnValue (true, 0.5);
        s->setSize (w, h);
        return s;
    }

    // Has an empty callback because it is never meant to tick; the poly fader starts and stops it,
    // and the tests only read isTimerRunning and getTimerInterval.
    struct CountingTimer : juce::Timer
    {
        void timerCallback() override {}
    };

    juce::Colour pixel (juce::Component& c, int x, int y)
    {
        // Snapshots the whole component with its children at scale 1, so image coordinates match
        // the component's local coordinates one to one.
        return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f).getPixelAt (x, y);
    }

    // Runs the message loop for 20 ms so that any asynchronously posted change message reaches the
    // listener before the next check.
    void pumpMessages() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }
}

TEST (SingleFaders, ConstructorsSetTheirProperties)
{
    SmoothFader smooth ("Crossfade");
    WetFader wet ("Wet");
    UPknob knob ("Glide");
    PWfader wheel ("Wheel Up");

    EXPECT_FALSE (ControlProperty::readIsRotary (smooth));
    EXPECT_FALSE (ControlProperty::readIsRotary (wet));
    EXPECT_FALSE (ControlProperty::readIsRotary (wheel));
    // Unlike the other three controls, the knob must not carry the property at all; an explicit
    // false would take the choice away from the movement menu.
    EXPECT_FALSE (knob.getProperties().contains ("isrotary")); // left to the movement menu
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::Rotary);
    EXPECT_EQ (wheel.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (smooth.getSliderStyle(), juce::Slider::LinearHorizontal);
    EXPECT_EQ (wet.getSliderStyle(), juce::Slider::LinearBarVertical);
    EXPECT_EQ (smooth.getTooltip(), "Crossfade");
    EXPECT_EQ (wet.getTooltip(), "Wet");
}

TEST (SingleFaders, ContextPressReannouncesTheValueOnceAndStartsNoDrag)
{
    // A right press and a ctrl-left press both count as a context press, so both are run against
    // every control.
    for (int flags : { right, left | ctrl })
    {
        auto smooth = registered<SmoothFader> ("Crossfade", 327, 20);
        auto wet = registered<WetFader> ("Wet", 9, 51);
        auto knob = registered<UPknob> ("Glide", 32, 32);

        for (juce::Slider* s : { (juce::Slider*) smooth.get(), (juce::Slider*) wet.get(), (juce::Slider*) knob.get() })
        {
            SliderLog log;
            s->setValue (0.37, juce::dontSendNotification);
            s->addListener (&log);
            // The drag from (2,2) to (30,40) would move any of these sliders if it were treated as
            // a normal drag, so an unchanged 0.37 and a single log line show that no drag started.
            Gesture g (*s, { 2.0f, 2.0f }, flags);
            g.dragTo ({ 30.0f, 40.0f });
            g.release();
            EXPECT_EQ (log.lines, juce::StringArray ("change 0.37")) << s->getName() << " flags " << flags;
            EXPECT_DOUBLE_EQ (s->getValue(), 0.37);
            s->removeListener (&log);
        }
    }
}

TEST (SingleFaders, ContextPressAnnouncesAValueOfZeroToo)
{
    // Both range ends are checked so that neither 0 nor 1 is skipped as a special value when the
    // knob re-announces itself.
    for (double value : { 0.0, 1.0 })
    {
        auto knob = registered<UPknob> ("Glide", 32, 32);
        knob->setValue (value, juce::dontSendNotification);
        SliderLog log;
        knob->addListener (&log);
        Gesture g (*knob, { 16, 16 }, right);
        g.release();
        EXPECT_EQ (log.values, std::vector<double> { value });
        knob->removeListener (&log);
    }
}

TEST (SingleFaders, UpKnobHitsOnlyInsideItsCircle)
{
    UPknob knob ("Glide");
    knob.setSize (32, 32);
    struct Row { int x, y; bool hit; };
    // With the centre at (16,16), (16,1) lies 15 px away and hits, while (16,0) lies 16 px away
    // and misses; (27,27) at about 15.56 px hits and (28,28) at about 16.97 px misses, so the edge
    // falls between those distances.
    const Row rows[] = { { 16, 16, true }, { 16, 1, true }, { 16, 0, false }, { 0, 16, false },
                         { 1, 16, true }, { 2, 2, false }, { 31, 16, true }, { 27, 27, true }, { 28, 28, false } };
    for (auto r : rows)
        EXPECT_EQ (knob.hitTest (r.x, r.y), r.hit) << r.x << "," << r.y;
}

TEST (SingleFaders, DoubleClickResetsTheKnobButNeverTheStepper)
{
    auto knob = registered<UPknob> ("Glide", 32, 32);
    auto wheel = registered<PWfader> ("Wheel Up", 24, 40);
    knob->setValue (0.9);
    wheel->setValue (0.9);
    // The click count of 2 makes these real double-click events; the wheel fader keeps 0.9 even
    // though registered gave it a return value of 0.5.
    knob->mouseDoubleClick (mouseAt (*knob, { 16, 16 }, left, { 16, 16 }, 2));
    wheel->mouseDoubleClick (mouseAt (*wheel, { 12, 20 }, left, { 12, 20 }, 2));
    EXPECT_DOUBLE_EQ (knob->getValue(), 0.5);
    EXPECT_DOUBLE_EQ (wheel->getValue(), 0.9);
}

TEST (PWfader, ZonesAtTheEditorsHeight)
{
    PWfader fader ("Wheel Up");
    fader.setSize (24, 40);
    for (int y = 0; y < 40; ++y)
    {
        // At a height of 40, rows 0 to 12 form the up arrow, rows 13 to 26 the middle and rows 27
        // to 39 the down arrow.
        const int expected = y <= 12 ? PWfader::upZone : y <= 26 ? PWfader::middleZone : PWfader::downZone;
        EXPECT_EQ (fader.zoneAt (y), expected) << "row " << y;
    }
}

TEST (PWfader, ArrowClicksStepThePolySelectorOneVoiceAtATime)
{
    CountingTimer poll;
    PWfader poly ("Poly");
    poly.setSize (47, 40);
    // Turns the fader into the voice selector, which switches its format to voice counts and its
    // step to 1/32, and gives it the timer to pause.
    poly.makePolyFader (&poll);
    EXPECT_EQ (ControlProperty::readFormat (poly), FormatCode::voiceCount);
    EXPECT_DOUBLE_EQ (poly.getInterval(), 1.0 / 32.0);

    SliderLog log;
    poly.addListener (&log);
    EXPECT_EQ (poly.getValueText(), "Legato");
    EXPECT_EQ (poly.getCaption(), "");

    const juce::String expected[] = { "Mono", "2", "3" };
    for (int i = 0; i < 3; ++i)
    {
        // y = 2 lies in the up zone, so each press steps the value by one interval: 0 ("Legato")
        // becomes 1/32 ("Mono"), then 2/32 ("2"), then 3/32 ("3").
        Gesture g (poly, { 23.0f, 2.0f }, left);
        g.dragTo ({ 23.0f, -80.0f }); // a drag after an arrow press does not move the slider
        g.release();
        EXPECT_EQ (poly.getValueText(), expected[i]);
        EXPECT_DOUBLE_EQ (poly.getValue(), (i + 1) / 32.0);
    }
    // Exactly one value per arrow press, with no extra notifications from the drags that follow.
    EXPECT_EQ (log.values, (std::vector<double> { 1.0 / 32.0, 2.0 / 32.0, 3.0 / 32.0 }));

    // After a release the editor's poll runs again, every 100 ms.
    EXPECT_TRUE (poll.isTimerRunning());
    EXPECT_EQ (poll.getTimerInterval(), 100);

    // ... and it is stopped while the fader is pressed.
    poly.mouseDown (mouseAt (poly, { 23.0f, 20.0f }, left, { 23.0f, 20.0f }));
    EXPECT_FALSE (poll.isTimerRunning());
    poly.mouseUp (mouseAt (poly, { 23.0f, 20.0f }, left, { 23.0f, 20.0f }));
    // Stopped by hand so the timer is not left running after the test.
    poll.stopTimer();
    poly.removeListener (&log);
}

TEST (PWfader, ArrowStepsStopAtTheRangeEnds)
{
    struct Row { int format; double start; float y; double expectedValue; const char* text; };
    // Range 0..1 in steps of 1/24: from 0.5 an up step gives 13/24, shown as "13", and a down step
    // gives 11/24, shown as "-13"; at the ends the value does not move past 0 or 1.
    const Row rows[] = {
        { FormatCode::wheelDown, 0.0, 38.0f, 0.0, "-24" },  // "Wheel Down" at -24 stays there
        { FormatCode::wheelUp,   1.0, 1.0f,  1.0, "24" },   // "Wheel Up" at 24 stays there
        { FormatCode::wheelUp,   0.5, 1.0f,  13.0 / 24.0, "13" },
        { FormatCode::wheelDown, 0.5, 38.0f, 11.0 / 24.0, "-13" },
    };
    for (auto r : rows)
    {
        auto fader = registered<PWfader> ("Wheel", 24, 40);
        fader->setRange (0.0, 1.0, 1.0 / 24.0);
        fader->getProperties().set ("format", r.format);
        fader->setValue (r.start, juce::dontSendNotification);
        // y = 38 lies in the down zone and y = 1 in the up zone of the 40-pixel fader.
        Gesture g (*fader, { 12.0f, r.y }, left);
        g.release();
        EXPECT_NEAR (fader->getValue(), r.expectedValue, 1e-12);
        EXPECT_EQ (fader->getValueText(), r.text);
        EXPECT_EQ (fader->getCaption(), r.format == FormatCode::wheelDown ? "DN" : "UP");
    }
}

TEST (PWfader, AVerticalDragOf150PixelsCoversTheWholeRange)
{
    auto fader = registered<PWfader> ("Wheel Up", 24, 40);
    SliderLog log;
    fader->addListener (&log);
    Gesture g (*fader, { 12.0f, 20.0f }, left);
    // From a start value of 0, 75 pixels up (20 to -55) reach 0.5 and 150 pixels reach 1.0; the
    // further drag to -400 must stay clamped at 1.0.
    g.dragTo ({ 12.0f, -55.0f });
    EXPECT_NEAR (fader->getValue(), 0.5, 1e-9);
    g.dragTo ({ 12.0f, -130.0f });
    EXPECT_NEAR (fader->getValue(), 1.0, 1e-9);
    g.dragTo ({ 12.0f, -400.0f });
    g.release();
    EXPECT_DOUBLE_EQ (fader->getValue(), 1.0);
    // The drag must be framed by a start and an end notification in the log.
    EXPECT_EQ (log.lines.getReference (0), "start");
    EXPECT_EQ (log.lines.getReference (log.lines.size() - 1), "end");
    fader->removeListener (&log);
}

TEST (PWfader, PolySelectorReportsItsDragOnlyOnRelease)
{
    CountingTimer poll;
    PWfader poly ("Poly");
    poly.setSize (47, 40);
    poly.makePolyFader (&poll);
    SliderLog log;
    poly.addListener (&log);

    Gesture g (poly, { 23.0f, 20.0f }, left);
    // The same 75-pixel drag that moves the wheel fader to 0.5 is expected to produce no listener
    // call until release, even after the message loop has run.
    g.dragTo ({ 23.0f, -55.0f });
    pumpMessages();
    EXPECT_TRUE (log.values.empty());
    g.release();
    pumpMessages();
    ASSERT_EQ (log.values.size(), 1u);
    EXPECT_DOUBLE_EQ (log.values[0], 0.5);
    // 0.5 times 32 voices gives the text "16".
    EXPECT_EQ (poly.getValueText(), "16");
    poll.stopTimer();
    poly.removeListener (&log);
}

TEST (PWfader, ArrowsShowOnlyWhileTheMouseIsOver)
{
    PWfader fader ("Wheel Up");
    fader.setSize (24, 40);
    EXPECT_EQ (fader.getZone(), PWfader::noZone);
    // The zone is only set by hover events: y = 35 lies in the down zone, y = 3 in the up zone,
    // and leaving the fader clears it.
    fader.mouseEnter (mouseAt (fader, { 12, 35 }, 0, { 12, 35 }));
    EXPECT_EQ (fader.getZone(), PWfader::downZone);
    fader.mouseMove (mouseAt (fader, { 12, 3 }, 0, { 12, 3 }));
    EXPECT_EQ (fader.getZone(), PWfader::upZone);
    fader.mouseExit (mouseAt (fader, { 12, 50 }, 0, { 12, 50 }));
    EXPECT_EQ (fader.getZone(), PWfader::noZone);
}

TEST (SingleFaders, WildDragsAndZeroSizesNeverAnnounceAValueOutsideTheRange)
{
    // The points mix huge off-screen positions with one ordinary point, and the sizes include 0
    // and 1, so any division by width or height would show up as values outside the range.
    const juce::Point<float> points[] = { { -5000.0f, -5000.0f }, { 5000.0f, 5000.0f }, { 0.0f, 1e9f }, { -1e9f, 0.0f }, { 3.0f, 3.0f } };
    for (int size : { 0, 1, 40 })
    {
        SmoothFader smooth ("Crossfade");
        WetFader wet ("Wet");
        UPknob knob ("Glide");
        PWfader wheel ("Wheel Up");
        for (juce::Slider* s : { (juce::Slider*) &smooth, (juce::Slider*) &wet, (juce::Slider*) &knob, (juce::Slider*) &wheel })
        {
            s->setSize (size, size);
            SliderLog log;
            s->addListener (&log);
            for (auto start : points)
            {
                // Presses that start left of the origin add shift, so shift-modified drags are
                // covered too.
                Gesture g (*s, start, left | (start.x < 0 ? shift : 0));
                for (auto p : points)
                    g.dragTo (p);
                g.release();
            }
            EXPECT_TRUE (allWithin (log.values)) << s->getName() << " at size " << size;
            s->removeListener (&log);
        }
    }
}

TEST (SingleFaders, WetKnobReachesTheTopAtFullLevel)
{
    WetFader wet ("Wet");
    wet.setSize (9, 51);
    wet.setValue (1.0);
    // At full level the knob, drawn as a 9x9 ellipse at the top, covers the pixel at (4,1).
    EXPECT_GT (pixel (wet, 4, 1).getAlpha(), 200);  // knob ellipse (0, 0, 9, 9)
    wet.setValue (0.0);
    EXPECT_EQ (pixel (wet, 4, 1).getAlpha(), 0);    // above the track's rounded end
    EXPECT_GT (pixel (wet, 4, 46).getAlpha(), 200); // knob at the bottom
}

TEST (SingleFaders, CrossfadeAtZeroIsOneFlatTint)
{
    SmoothFader smooth ("Crossfade");
    smooth.setSize (327, 20);
    smooth.setValue (0.0);
    const auto image = smooth.createComponentSnapshot (smooth.getLocalBounds(), true, 1.0f);
    for (int x : { 0, 100, 326 })
        EXPECT_NEAR (image.getPixelAt (x, 10).getAlpha(), 0x55, 2) << x;

    smooth.setValue (1.0);
    const auto full = smooth.createComponentSnapshot (smooth.getLocalBounds(), true, 1.0f);
    // Near the bottom-left both ramps overlap; at the right edge only one of them.
    EXPECT_GT (full.getPixelAt (30, 18).getAlpha(), full.getPixelAt (320, 18).getAlpha());
}

TEST (SingleFaders, AssistiveTechnologyReadsTheValueInItsUnit)
{
    SmoothFader smooth ("Crossfade");
    UPknob delay ("Delay");
    // Format codes are set as plain property values, and the text each control returns depends on
    // them: 0 with this code reads "No delay" and 0.25 reads "250 ms".
    delay.getProperties().set ("format", 12); // as the editor sets it
    PWfader wheelDown ("Wheel Down");
    wheelDown.getProperties().set ("format", 8);
    struct IdleTimer : juce::Timer { void timerCallback() override {} } poll;
    PWfader poly ("Poly");
    poly.makePolyFader (&poll);

    EXPECT_EQ (smooth.getTextFromValue (0.5), "50.00 %");
    EXPECT_EQ (delay.getTextFromValue (0.0), "No delay");
    EXPECT_EQ (delay.getTextFromValue (0.25), "250 ms");
    // With the down format, 11/12 reads "-2 semi".
    EXPECT_EQ (wheelDown.getTextFromValue (11.0 / 12.0), "-2 semi");
    EXPECT_EQ (poly.getTextFromValue (0.0), "Legato");
    // The poly fader reads 0 as "Legato" and 0.25, that is 8 of 32 steps, as "8 voices".
    EXPECT_EQ (poly.getTextFromValue (0.25), "8 voices");
    EXPECT_EQ (smooth.getTitle(), "Crossfade");
    EXPECT_EQ (poly.getTitle(), "Poly");
}
