/*
 * Exercises the editor's rotary controls and link button through synthetic mouse gestures,
 * checking what each control reports to a SliderLog listener. Rings are built by makeRing the way
 * the editor registers them, and onCircle turns an angle into a press point so a drag can be aimed
 * at a chosen value. The tests cover construction settings, circular and half-circle hit areas,
 * semitone and cent snapping, the start/change/end sequence of a drag, context presses,
 * double-click reset, extreme input, and the link button's clicks, painting and accessible text.
 */
#include "ControlTestSupport.h"
#include "editor/PitchFaders.h"

using namespace control_tests;

namespace
{
    /** A ring registered as the editor does (fine step for the modulation depths, double-click
        back to 0.5), at the editor's size. */
    template <typename Ring>
    std::unique_ptr<Ring> makeRing (const char* name, int size, double step = 0.0)
    {
        auto r = std::make_unique<Ring> (name);
        // Double-click resets to the centre, 0.5, which DoubleClickReturnsToTheCentre relies on.
        r->setDoubleClickReturnValue (true, 0.5);
        r->setSize (size, size);
        // The constructor's own range stays unless a positive step is given; only then is the
        // range reset to 0..1 with that interval.
        if (step > 0.0)
            r->setRange (0.0, 1.0, step);
        return r;
    }

    // True when v is within a millionth of a step of a whole number of steps; the tolerance is
    // counted in steps, so it scales with step.
    bool isMultipleOf (double v, double step) { return std::abs (v / step - std::round (v / step)) < 1e-6; }

    /** The point at `degrees` clockwise from 12 o'clock, `radius` from the centre of a square of `size`. */
    juce::Point<float> onCircle (int size, float degrees, float radius)
    {
        const auto a = juce::degreesToRadians (degrees);
        const auto c = (float) size * 0.5f;
        // Screen y grows downwards, so cos is subtracted: 0 degrees on a 128 square at radius 50
        // gives (64, 14), and 90 degrees gives (114, 64).
        return { c + radius * std::sin (a), c - radius * std::cos (a) };
    }
}

TEST (Rings, ConstructorsSetFormatAndAngles)
{
    PitchFader pitch ("Pitch");
    FormFader formant ("Formant");
    PitchModFader pitchMod ("Pitch LFO");
    FormModFader formMod ("Formant LFO");
    LinkButton link ("Link");

    struct Row { juce::Slider* s; int format; float start, end; };
    // Format 1 shows semitones and 13 shows them reversed, as the DisplayFormat tests pin. The two
    // knobs sweep three quarters of a turn; pitchMod runs from 9 o'clock through 12 to 3 o'clock
    // and formMod from 3 through 6 to 9, the upper and lower halves their hit tests reserve.
    const Row rows[] = { { &pitch, 1, 3.926991f, 8.63938f }, { &formant, 1, 3.926991f, 8.63938f },
                         { &pitchMod, 1, 4.712389f, 7.853982f }, { &formMod, 13, 1.5707964f, 4.712389f } };
    for (auto r : rows)
    {
        EXPECT_EQ (ControlProperty::readFormat (*r.s), r.format) << r.s->getName();
        EXPECT_FLOAT_EQ (r.s->getRotaryParameters().startAngleRadians, r.start);
        EXPECT_FLOAT_EQ (r.s->getRotaryParameters().endAngleRadians, r.end);
        EXPECT_TRUE (r.s->getRotaryParameters().stopAtEnd);
        EXPECT_EQ (r.s->getSliderStyle(), juce::Slider::Rotary);
        // None sets isrotary, so the editor's movement menu, whose default is true, treats all
        // four as knobs.
        EXPECT_FALSE (r.s->getProperties().contains ("isrotary"));
    }
    // Format 10 reads as off/on.
    EXPECT_EQ (ControlProperty::readFormat (link), 10);
    EXPECT_TRUE (link.getClickingTogglesState());
    EXPECT_EQ (pitchMod.getTooltip(), "Pitch LFO");
    EXPECT_EQ (formMod.getTooltip(), "Formant LFO");
    EXPECT_EQ (link.getTooltip(), "Link");
}

TEST (Rings, HitTestsOnA160Square)
{
    auto pitch = makeRing<PitchFader> ("Pitch", 160);
    auto pitchMod = makeRing<PitchModFader> ("Pitch LFO", 160);
    auto formMod = makeRing<FormModFader> ("Formant LFO", 160);

    // On a 160 square the centre is (80, 80) and the radius 80; a point hits the knob when its
    // truncated distance d is below 80, the pitch-mod ring only above the middle row and the
    // formant-mod ring only below it.
    struct Row { int x, y; bool knob, upper, lower; };
    const Row rows[] = {
        { 80, 79, true, true, false },    // just above the middle row
        { 80, 80, true, false, false },   // the middle row belongs to neither half
        { 80, 81, true, false, true },
        { 80, 1, true, true, false },     // d = 79
        { 80, 0, false, false, false },   // d = 80, not < 80
        { 159, 80, true, false, false },  // d = 79 on the middle row
        { 80, 159, true, false, true },
        { 5, 5, false, false, false },    // corner, outside the circle
        { 24, 24, true, true, false },    // d = 79.2, truncated to 79
        { 23, 23, false, false, false },  // d = 80.6
    };
    for (auto r : rows)
    {
        EXPECT_EQ (pitch->hitTest (r.x, r.y), r.knob) << r.x << "," << r.y;
        EXPECT_EQ (pitchMod->hitTest (r.x, r.y), r.upper) << r.x << "," << r.y;
        EXPECT_EQ (formMod->hitTest (r.x, r.y), r.lower) << r.x << "," << r.y;
    }
}

TEST (Rings, PressSnapsSilentlyToTheNearestSemitone)
{
    auto pitch = makeRing<PitchFader> ("Pitch", 128);
    // 0.51 is 24.48 steps of 1/48; the nearest step is 24, which is 0.5.
    pitch->setValue (0.51, juce::dontSendNotification);
    SliderLog log;
    pitch->addListener (&log);

    // Press on the pointer itself (12 o'clock, the angle of 0.5).
    Gesture g (*pitch, onCircle (128, 0.0f, 50.0f), left);
    EXPECT_DOUBLE_EQ (pitch->getValue(), 0.5);
    // The snap is silent: the log holds the start but no change for the move from 0.51 to 0.5.
    EXPECT_EQ (log.lines, juce::StringArray ("start"));
    g.release();
    pitch->removeListener (&log);
}

TEST (Rings, ShiftSelectsCentStepsAndReleasingItReturnsToSemitones)
{
    auto ring = makeRing<PitchModFader> ("Pitch LFO", 160, SemitoneFader::centStep);
    SliderLog log;
    ring->addListener (&log);

    // Shift held at the press selects cent steps for the first sweep of small moves from 1 to 40
    // degrees.
    Gesture g (*ring, onCircle (160, 0.0f, 70.0f), left | shift);
    for (float deg = 1.0f; deg <= 40.0f; deg += 1.3f)
        g.dragTo (onCircle (160, deg, 70.0f));
    const auto fine = log.values;
    log.values.clear();
    // The second sweep runs back past 12 o'clock to -60 degrees without shift, so snapping returns
    // to whole semitones though the gesture never ended.
    for (float deg = 40.0f; deg >= -60.0f; deg -= 1.7f)
        g.dragTo (onCircle (160, deg, 70.0f), left); // shift released mid-drag
    g.release();

    ASSERT_GT (fine.size(), 10u);
    bool someFinerThanASemitone = false;
    for (auto v : fine)
    {
        EXPECT_TRUE (isMultipleOf (v, SemitoneFader::centStep)) << v;
        someFinerThanASemitone |= ! isMultipleOf (v, SemitoneFader::semitoneStep);
    }
    // At least one fine value must fall between semitones, or cent steps could not be told from
    // semitone ones.
    EXPECT_TRUE (someFinerThanASemitone);

    ASSERT_GT (log.values.size(), 5u);
    for (auto v : log.values)
        EXPECT_TRUE (isMultipleOf (v, SemitoneFader::semitoneStep)) << v;

    // Between gestures the fine step holds: the editor's poll is not quantised to semitones.
    EXPECT_DOUBLE_EQ (ring->getInterval(), SemitoneFader::centStep);
    ring->setValue (0.123456, juce::dontSendNotification);
    // 0.123456 × 4800 is about 592.59, so setValue rounds to the 593rd step of 1/4800 rather than
    // to a semitone.
    EXPECT_NEAR (ring->getValue(), 593.0 / 4800.0, 1e-12);
    ring->removeListener (&log);
}

TEST (Rings, ALeftDragAnnouncesStartChangesAndEnd)
{
    auto pitch = makeRing<PitchFader> ("Pitch", 128);
    pitch->setValue (0.5, juce::dontSendNotification);
    SliderLog log;
    pitch->addListener (&log);
    Gesture g (*pitch, onCircle (128, 0.0f, 50.0f), left);
    g.dragTo (onCircle (128, 45.0f, 50.0f));   // +45° of 270°: +1/6 of the range, 8 semitones
    g.dragTo (onCircle (128, 90.0f, 50.0f));
    g.release();
    // One change per drag step, each a whole number of semitones above the start, between exactly
    // one start and one end.
    EXPECT_EQ (log.lines, (juce::StringArray { "start", "change " + juce::String (0.5 + 8.0 / 48.0),
                                               "change " + juce::String (0.5 + 16.0 / 48.0), "end" }));
    pitch->removeListener (&log);
}

TEST (Rings, ContextPressOnAnyRingReannouncesOnce)
{
    std::vector<std::unique_ptr<juce::Slider>> rings;
    rings.push_back (makeRing<PitchFader> ("Pitch", 128));
    rings.push_back (makeRing<FormFader> ("Formant", 128));
    rings.push_back (makeRing<PitchModFader> ("Pitch Env", 160, SemitoneFader::centStep));
    rings.push_back (makeRing<FormModFader> ("Formant Env", 160, SemitoneFader::centStep));

    for (auto& ring : rings)
        for (int flags : { right, left | ctrl })
        {
            ring->setValue (0.3125, juce::dontSendNotification);
            SliderLog log;
            ring->addListener (&log);
            Gesture g (*ring, { 40.0f, 100.0f }, flags);
            // This drag would move a ring under a left press, so an unchanged value shows the
            // context press ignores it.
            g.dragTo ({ 120.0f, 20.0f });
            g.release();
            // A single change carrying the unchanged value, with no start or end, is the whole
            // record.
            EXPECT_EQ (log.lines, juce::StringArray ("change 0.3125")) << ring->getName() << " " << flags;
            ring->removeListener (&log);
        }
}

TEST (Rings, DoubleClickReturnsToTheCentre)
{
    auto formant = makeRing<FormFader> ("Formant", 128);
    formant->setValue (0.9);
    // Called directly with a click count of 2, so no timing between two presses is involved.
    formant->mouseDoubleClick (mouseAt (*formant, { 64, 20 }, left, { 64, 20 }, 2));
    EXPECT_DOUBLE_EQ (formant->getValue(), 0.5);
}

TEST (Rings, WildDragsAndZeroSizesStayInRange)
{
    const juce::Point<float> points[] = { { -1e6f, 3.0f }, { 1e6f, -1e6f }, { 0.0f, 0.0f }, { 80.0f, 80.0f }, { 2.0f, 1e7f } };
    // Sizes 0 and 1 leave no usable radius; these controls skip makeRing, so they keep their
    // constructor's range and no fine step.
    for (int size : { 0, 1, 160 })
    {
        PitchFader pitch ("Pitch");
        FormModFader formMod ("Formant LFO");
        for (juce::Slider* s : { (juce::Slider*) &pitch, (juce::Slider*) &formMod })
        {
            s->setSize (size, size);
            SliderLog log;
            s->addListener (&log);
            for (auto start : points)
                for (int flags : { left, left | shift })
                {
                    Gesture g (*s, start, flags);
                    for (auto p : points)
                        g.dragTo (p);
                    g.release();
                }
            // Every value reported across all starts, drags and shift states must lie within
            // allWithin's bounds.
            EXPECT_TRUE (allWithin (log.values)) << s->getName() << " " << size;
            s->removeListener (&log);
        }
    }
}

TEST (LinkButton, LeftClickTogglesAndContextClickNever)
{
    // Both trigger modes are checked because a button triggered on mouse-down acts at the press
    // rather than the release.
    for (bool triggerOnDown : { false, true })
    {
        LinkButton link ("Link");
        link.setSize (32, 32);
        link.setVisible (true);
        link.setTriggeredOnMouseDown (triggerOnDown);

        Gesture rightClick (link, { 10, 10 }, right);
        rightClick.release();
        Gesture ctrlClick (link, { 10, 10 }, left | ctrl);
        ctrlClick.release();
        EXPECT_FALSE (link.getToggleState());

        Gesture click (link, { 10, 10 }, left);
        click.release();
        EXPECT_TRUE (link.getToggleState()) << triggerOnDown;
    }
}

TEST (LinkButton, DrawsNothingWhenOffAndNotHovered)
{
    LinkButton link ("Link");
    link.setSize (32, 32);
    auto paint = [&link] (bool over)
    {
        // A cleared ARGB image starts fully transparent, so any pixel with alpha above zero was
        // drawn by paintButton.
        juce::Image image (juce::Image::ARGB, 32, 32, true);
        juce::Graphics g (image);
        link.paintButton (g, over, false);
        int opaque = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                opaque += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
        return opaque;
    };
    // Off and not hovered draws nothing; hovering or the on state each draw something.
    EXPECT_EQ (paint (false), 0);
    EXPECT_GT (paint (true), 0);
    link.setToggleState (true, juce::dontSendNotification);
    EXPECT_GT (paint (false), 0);
}

TEST (Rings, AssistiveTechnologyReadsTheValueInItsUnit)
{
    PitchFader pitch ("Pitch");
    FormModFader formMod ("Formant Env");
    LinkButton link ("Link");
    // getTextFromValue goes through each control's format: 0.75 is +12 semitones on the pitch
    // ring, and the reversed formMod format shows 0.0 as +24.
    EXPECT_EQ (pitch.getTextFromValue (0.75), "12 semi");
    EXPECT_EQ (pitch.getTextFromValue (0.5), "0 semi");
    EXPECT_EQ (formMod.getTextFromValue (0.0), "24 semi");
    EXPECT_EQ (pitch.getTitle(), "Pitch");
    EXPECT_EQ (formMod.getTitle(), "Formant Env");
    EXPECT_EQ (link.getTitle(), "Link");
}
