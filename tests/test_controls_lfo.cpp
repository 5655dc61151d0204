/*
 * Tests the LFO panel LfoCont and its wave view: the cycle-count and random-level helpers in
 * LfoUI, how many path segments the view draws for each rate and shape, how drags in the view's
 * fade and rate zones change items 4 and 5, and how the trig, tempo and six shape buttons announce
 * items 6 to 8. Each test builds a fresh panel at fixed bounds with makePanel, records listener
 * calls in an EventLog as lines like "A change 5 0.3", and drives the view and the buttons with
 * Gesture presses or direct mouse calls.
 */
#include "ControlTestSupport.h"
#include "editor/LfoPanel.h"

using namespace control_tests;

namespace
{
    std::unique_ptr<LfoCont> makePanel()
    {
        auto p = std::make_unique<LfoCont>();
        // These bounds give the curve view its 102x55 size, which the drag and tooltip tests rely
        // on: the fade boundary at 51 is half of 102.
        p->setBounds (21, 304, 170, 248);
        return p;
    }

    int countElements (const juce::Path& p, juce::Path::Iterator::PathElementType type)
    {
        int n = 0;
        // Counts segments of one element type, so line and quadratic counts can be checked without
        // comparing coordinates.
        juce::Path::Iterator it (p);
        while (it.next())
            n += it.elementType == type ? 1 : 0;
        return n;
    }

    void click (juce::Button& b, int flags = left)
    {
        // Made visible first so that the press and release are handled and can toggle the button.
        b.setVisible (true);
        Gesture g (b, { 5, 5 }, flags);
        g.release();
    }

    int opaquePixels (LfoButton& b, bool over, bool down)
    {
        // The image is created cleared to transparent, so any pixel with alpha above zero was
        // painted by paintButton for the given hover and press state.
        juce::Image image (juce::Image::ARGB, b.getWidth(), b.getHeight(), true);
        juce::Graphics g (image);
        b.paintButton (g, over, down);
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                n += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
        return n;
    }
}

TEST (LfoView, CycleCountsAndQuantisedRates)
{
    struct Row { double rate; bool sync; float cycles; int extra; };
    // Unsynced cycles equal 27.5625 times the rate squared, so 0.5 gives 6.890625 and 0.1 gives
    // 0.275625. With sync the rate is first snapped to a multiple of 1/26: 0.7 becomes 18/26 and
    // 0.03 becomes 0. Zero cycles are held at 0.002.
    const Row rows[] = {
        { 0.01, false, 0.00275625f, 0 },
        { 1.0, false, 27.5625f, 28 },
        { 0.5, false, 6.890625f, 7 },
        { 0.5, true, 6.890625f, 7 },              // 13/26 exactly
        { 0.03, true, 0.002f, 0 },                // below 1/26: quantised to 0
        { 0.7, true, (18.0f / 26.0f) * (18.0f / 26.0f) * 27.5625f, 13 },
        { 0.0, false, 0.002f, 0 },
        { 0.1, false, 0.275625f, 0 },             // 0.766 rounds down
        { 0.15, false, 0.62015623f, 1 },          // from 0.51 up counts as one more
    };
    for (auto r : rows)
    {
        const auto cycles = LfoUI::cyclesFor (r.rate, r.sync);
        EXPECT_NEAR (cycles, r.cycles, 1e-6) << r.rate << " " << r.sync;
        EXPECT_EQ (LfoUI::extraCyclesFor (cycles), r.extra) << r.rate << " " << r.sync;
    }
}

TEST (LfoView, DrawsOneCycleMoreThanTheExtraCount)
{
    struct Row { double rate; double shape; int lines; };
    // Rate 0.5 gives 6.89 cycles and 7 extra, so 8 cycles are drawn; rate 1.0 gives 28 extra, so
    // 29 are drawn.
    const Row rows[] = {
        { 0.5, 0.2, 16 },   // triangle: two lines per cycle, 8 cycles
        { 1.0, 0.2, 58 },   // 29 cycles
        { 0.01, 0.2, 2 },   // one cycle, wider than the view
        { 0.5, 0.4, 16 },   // saw
        { 0.5, 0.6, 32 },   // square: four lines per cycle
        { 0.5, 0.8, 16 },   // random steps: two lines per cycle
    };
    for (auto r : rows)
    {
        auto panel = makePanel();
        panel->setValues (0.0, r.rate, r.shape, false, false);
        EXPECT_EQ (countElements (panel->getCurveView().getWavePath(), juce::Path::Iterator::lineTo), r.lines) << r.rate << " " << r.shape;
    }

    auto panel = makePanel();
    // Shape 1.0 draws curves rather than lines, so quadratic segments are counted here.
    panel->setValues (0.0, 0.5, 1.0, false, false); // slew: one quadratic per cycle
    EXPECT_EQ (countElements (panel->getCurveView().getWavePath(), juce::Path::Iterator::quadraticTo), 8);
}

TEST (LfoView, RandomLevelsFromTheFixedSeed)
{
    // Both seed words are updated by nextRandom through their references, so each call yields the
    // next level of one fixed sequence.
    juce::uint32 a = 0x67452301, b = 0xefcdab89;
    const double expected[] = { -0.1265359479297269, 0.9401307187369398, 0.8219281036457811, 0.024390800396071468 };
    for (auto e : expected)
        EXPECT_NEAR (LfoUI::nextRandom (a, b), e, 1e-15);
}

TEST (LfoView, TwoViewsDrawTheSameRandomSteps)
{
    auto first = makePanel();
    auto second = makePanel();
    for (auto* p : { first.get(), second.get() })
        p->setValues (0.2, 0.6, 0.8, false, false);
    EXPECT_EQ (first->getCurveView().getWavePath().toString(), second->getCurveView().getWavePath().toString());

    // and redrawing one does not change its pattern
    const auto before = first->getCurveView().getWavePath().toString();
    // Rebuilding the path must not move the random sequence on.
    first->getCurveView().makepath();
    EXPECT_EQ (first->getCurveView().getWavePath().toString(), before);
}

TEST (LfoView, NeverEmptyOnFirstShow)
{
    auto panel = makePanel();
    EXPECT_FALSE (panel->getCurveView().getWavePath().isEmpty());
    // Even with every item at its lowest value, including a rate that gives the floor of 0.002
    // cycles, the path must not be empty.
    panel->setValues (0.0, 0.0, 0.0, false, false); // the parameters' lowest values
    EXPECT_FALSE (panel->getCurveView().getWavePath().isEmpty());
    EXPECT_TRUE (panel->getShapeButton (0).getToggleState());
}

TEST (LfoView, FadeAndRateDrags)
{
    struct Row { double fade, rate; float pressX, dx; double expectFade, expectRate; };
    // The rate changes by minus dx over the 102-pixel width: -102 adds 1 (clamped to 1), 40.8
    // subtracts 0.4 (clamped to 0.01), and 10.2 takes 0.6 to 0.5. In the fade zone dx adds
    // directly, so 20.4 takes 0.5 to 0.7.
    const Row rows[] = {
        { 0.5, 0.2, 80, -102, 0.5, 1.0 },  // rate zone, the full width left: 0.2 + 1, limited to 1
        { 0.5, 0.2, 80, 40.8f, 0.5, 0.01 }, // right lowers the rate, not below 0.01
        { 0.5, 0.6, 80, 10.2f, 0.5, 0.5 },
        { 0.5, 0.2, 20, 20.4f, 0.7, 0.2 }, // fade zone (boundary at 51)
        { 0.5, 0.2, 20, -5000, 0.0, 0.2 },
    };
    for (auto r : rows)
    {
        auto panel = makePanel();
        panel->setValues (r.fade, r.rate, 0.0, false, false);
        EventLog log;
        RecordingListener a ("A", log);
        panel->addListener (&a);
        auto& view = panel->getCurveView();
        Gesture g (view, { r.pressX, 20 }, left);
        g.dragTo ({ r.pressX + r.dx, 40 });
        g.release();
        EXPECT_NEAR (panel->getVal (4), r.expectFade, 1e-6) << r.pressX << " " << r.dx;
        EXPECT_NEAR (panel->getVal (5), r.expectRate, 1e-6) << r.pressX << " " << r.dx;
        // One drag gives exactly three lines: start, one change and end, all for the same item.
        ASSERT_EQ (log.lines.size(), 3);
        const int item = r.pressX < 51 ? 4 : 5;
        EXPECT_TRUE (log.lines[0].startsWith ("A start " + juce::String (item)));
        EXPECT_EQ (log.lines[2], "A end " + juce::String (item) + " 0");
        // A drag marks the view with parameter index 13 plus the dragged item: 17 for fade and 18
        // for rate.
        EXPECT_EQ ((int) view.getProperties()["ParameterIndex"], 13 + item);
    }
}

TEST (LfoView, HoverTooltipsAndRightPress)
{
    auto panel = makePanel();
    panel->setValues (0.5, 0.3, 0.0, false, false);
    auto& view = panel->getCurveView();
    EXPECT_EQ ((int) view.getProperties()["ParameterIndex"], 17);
    // Fade 0.5 on the 102-pixel view puts the boundary at x = 51.
    EXPECT_FLOAT_EQ (view.getFadeX(), 51.0f);

    // Points left of the boundary show "Fade" and points on it already show "Rate".
    view.mouseMove (mouseAt (view, { 50.9f, 10 }, 0, { 50.9f, 10 }));
    EXPECT_EQ (view.getTooltip(), "Fade");
    view.mouseMove (mouseAt (view, { 51.0f, 10 }, 0, { 51.0f, 10 }));
    EXPECT_EQ (view.getTooltip(), "Rate");

    EventLog log;
    RecordingListener a ("A", log);
    panel->addListener (&a);
    // A right press in the rate zone only re-announces the current rate; the drag back to x = 0
    // must not change it.
    Gesture g (view, { 70, 10 }, right);
    g.dragTo ({ 0, 10 });
    g.release();
    EXPECT_EQ (log.lines, juce::StringArray ("A change 5 0.3"));

    view.mouseExit (mouseAt (view, { 200, 10 }, 0, { 200, 10 }));
    EXPECT_EQ (view.getTooltip(), "");
}

//==============================================================================
TEST (LfoPanel, ButtonsCarryTheirPropertiesAndBounds)
{
    auto panel = makePanel();
    struct Row { LfoButton* b; const char* name; int radio, index; juce::Rectangle<int> bounds; };
    // Shape buttons use radio values 1 to 6 and share one radio group and parameter 19, while trig
    // and tempo use radios 7 and 8 and their own parameters.
    const Row rows[] = {
        { &panel->getTrigButton(), "trig", 7, 20, { 103, 0, 26, 26 } },
        { &panel->getTempoButton(), "tempo", 8, 21, { 129, 15, 26, 26 } },
        { &panel->getShapeButton (0), "sin", 1, 19, { 1, 170, 22, 22 } },
        { &panel->getShapeButton (1), "tri", 2, 19, { 1, 197, 22, 22 } },
        { &panel->getShapeButton (2), "saw", 3, 19, { 24, 183, 22, 22 } },
        { &panel->getShapeButton (3), "sqr", 4, 19, { 24, 209, 22, 22 } },
        { &panel->getShapeButton (4), "rnd", 5, 19, { 47, 195, 22, 22 } },
        { &panel->getShapeButton (5), "slw", 6, 19, { 47, 221, 22, 22 } },
    };
    for (auto r : rows)
    {
        EXPECT_EQ (r.b->getName(), r.name);
        EXPECT_EQ (r.b->getTooltip(), r.name);
        EXPECT_EQ (ControlProperty::readRadio (*r.b), r.radio) << r.name;
        EXPECT_EQ (ControlProperty::readParameterIndex (*r.b), r.index) << r.name;
        EXPECT_EQ (ControlProperty::readFormat (*r.b), 10);
        EXPECT_EQ (r.b->getBounds(), r.bounds) << r.name;
        EXPECT_EQ (r.b->getRadioGroupId(), r.radio <= 6 ? LfoCont::shapeRadioGroup : 0);
        // each image fills its button exactly when drawn at half size
        EXPECT_EQ (r.b->hoverImage.getBounds(), r.bounds.withZeroOrigin() * 2) << r.name;
        EXPECT_EQ (r.b->selectedImage.getBounds(), r.bounds.withZeroOrigin() * 2) << r.name;
    }
    EXPECT_EQ (panel->getCurveView().getBounds(), juce::Rectangle<int> (27, 80, 102, 55));
    bool interceptsSelf = true, interceptsChildren = false;
    // The panel ignores clicks on itself but passes them to its children.
    panel->getInterceptsMouseClicks (interceptsSelf, interceptsChildren);
    EXPECT_FALSE (interceptsSelf);
    EXPECT_TRUE (interceptsChildren);
}

TEST (LfoPanel, ShapeButtonsFormOneRadioGroup)
{
    auto panel = makePanel();
    panel->setValues (0.0, 0.5, 0.0, false, false);
    EventLog log;
    RecordingListener a ("A", log);
    panel->addListener (&a);

    // Square is the fourth shape, so its value is 3 times 0.2, which gives 0.6.
    click (panel->getShapeButton (3)); // "sqr"
    EXPECT_EQ (log.lines, juce::StringArray ("A change 6 0.6"));
    EXPECT_DOUBLE_EQ (panel->getVal (6), 0.6);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ (panel->getShapeButton (k).getToggleState(), k == 3) << k;

    log.lines.clear();
    click (panel->getShapeButton (5)); // "slw"
    // The last button, slew, maps to 1.
    EXPECT_EQ (log.lines, juce::StringArray ("A change 6 1"));
    EXPECT_FALSE (panel->getShapeButton (3).getToggleState());
}

TEST (LfoPanel, TempoSwitchesTheRateFormat)
{
    auto panel = makePanel();
    EventLog log;
    RecordingListener a ("A", log);
    panel->addListener (&a);
    // Format codes are compared as plain numbers; the rate item switches between 4 and 11 with the
    // tempo state.
    EXPECT_EQ (panel->getFormat (5), 4);

    click (panel->getTempoButton());
    EXPECT_EQ (log.lines, juce::StringArray ("A change 8 1"));
    EXPECT_EQ (panel->getFormat (5), 11);

    click (panel->getTrigButton());
    click (panel->getTempoButton());
    // Trig reports item 7 and tempo item 8; the second tempo click turns it off and restores
    // format 4.
    EXPECT_EQ (log.lines, (juce::StringArray { "A change 8 1", "A change 7 1", "A change 8 0" }));
    EXPECT_EQ (panel->getFormat (5), 4);
}

TEST (LfoPanel, ContextClicksNeverToggleAButton)
{
    auto panel = makePanel();
    EventLog log;
    RecordingListener a ("A", log);
    panel->addListener (&a);
    // A right click and a ctrl-left click must neither toggle a button nor notify anyone.
    for (int flags : { right, left | ctrl })
    {
        click (panel->getTempoButton(), flags);
        click (panel->getShapeButton (2), flags);
    }
    EXPECT_FALSE (panel->getTempoButton().getToggleState());
    EXPECT_FALSE (panel->getShapeButton (2).getToggleState());
    EXPECT_TRUE (log.lines.isEmpty());
}

TEST (LfoPanel, SetValLeavesTheButtonsAndSetValuesBringsThemInLine)
{
    auto panel = makePanel();
    panel->setValues (0.0, 0.5, 0.0, false, false);
    const auto sine = panel->getCurveView().getWavePath().toString();

    // setVal redraws the curve but leaves the buttons alone; only setValues updates the shape,
    // trig and tempo buttons.
    panel->setVal (6, 0.4, false);
    EXPECT_NE (panel->getCurveView().getWavePath().toString(), sine); // drawn as saw now
    EXPECT_TRUE (panel->getShapeButton (0).getToggleState());
    EXPECT_FALSE (panel->getShapeButton (2).getToggleState());

    panel->setValues (0.0, 0.5, 0.4, true, true);
    EXPECT_TRUE (panel->getShapeButton (2).getToggleState());
    EXPECT_FALSE (panel->getShapeButton (0).getToggleState());
    EXPECT_TRUE (panel->getTrigButton().getToggleState());
    EXPECT_TRUE (panel->getTempoButton().getToggleState());
}

TEST (LfoPanel, SetValKeepsEachItemsRange)
{
    auto panel = makePanel();
    EventLog log;
    RecordingListener a ("A", log);
    panel->addListener (&a);
    // The expected log shows each item clamped: rate 0 and NaN become 0.01, fade 2 becomes 1,
    // shape -1 becomes 0, trig 0.3 becomes 1 and tempo -0.3 becomes 0. Item 2 produces no line at
    // all.
    panel->setVal (5, 0.0, true);
    panel->setVal (4, 2.0, true);
    panel->setVal (6, -1.0, true);
    panel->setVal (7, 0.3, true);
    panel->setVal (8, -0.3, true);
    panel->setVal (5, std::nan (""), true);
    panel->setVal (2, 0.5, true);
    EXPECT_EQ (log.lines, (juce::StringArray { "A change 5 0.01", "A change 4 1", "A change 6 0",
                                               "A change 7 1", "A change 8 0", "A change 5 0.01" }));
    // Out-of-range items report an empty name and format 0.
    EXPECT_EQ (panel->getName (3), "");
    EXPECT_EQ (panel->getFormat (9), 0);
    EXPECT_EQ (panel->getFormat (6), 5);
}

TEST (LfoPanel, ShapeIndexForEachValue)
{
    struct Row { double shape; int k; };
    // The results match value times 5 rounded to the nearest index and clamped to 0..5: 0.99 gives
    // 4.95, which becomes 5, and NaN falls back to 0.
    for (auto r : { Row { 0.0, 0 }, Row { 0.2, 1 }, Row { 0.4, 2 }, Row { 0.6, 3 }, Row { 0.8, 4 },
                    Row { 1.0, 5 }, Row { 0.99, 5 }, Row { -3.0, 0 }, Row { 7.0, 5 }, Row { std::nan (""), 0 } })
        EXPECT_EQ (LfoCont::shapeIndexFor (r.shape), r.k) << r.shape;
}

TEST (LfoPanel, SetValuesWithEqualValuesDoesNotRepaint)
{
    auto panel = makePanel();
    // Counts repaints of the view, so the test can tell whether setValues caused a redraw.
    auto& repaints = RepaintCounter::attach (panel->getCurveView());
    panel->setValues (0.3, 0.4, 0.2, true, false);
    const auto after = repaints.count;
    EXPECT_GT (after, 0);
    // Calling again with identical values must not repaint, while changing only the tempo flag
    // must.
    panel->setValues (0.3, 0.4, 0.2, true, false);
    EXPECT_EQ (repaints.count, after);
    panel->setValues (0.3, 0.4, 0.2, true, true);
    EXPECT_GT (repaints.count, after);
}

TEST (LfoPanel, ButtonLooks)
{
    auto panel = makePanel();
    auto& b = panel->getTempoButton();
    EXPECT_EQ (opaquePixels (b, false, false), 0);  // off at rest: the panel shows through
    EXPECT_GT (opaquePixels (b, true, false), 0);   // off, hovered
    EXPECT_GT (opaquePixels (b, true, true), 0);    // off, pressed: lights up
    // The toggle state is set without notification, so only the drawing changes.
    b.setToggleState (true, juce::dontSendNotification);
    EXPECT_GT (opaquePixels (b, false, false), 0);  // on at rest
    EXPECT_EQ (opaquePixels (b, true, true), 0);    // on, pressed: goes dark
}

TEST (LfoPanel, WildDragsAndZeroSizesStayInRange)
{
    // Huge coordinates and view sizes of 0 and 1 stress the divisions by view width in both the
    // fade and the rate zones.
    const juce::Point<float> points[] = { { -1e9f, 0 }, { 1e9f, 1e9f }, { 0, 0 }, { 30, 3 } };
    for (int size : { 0, 1, 102 })
    {
        auto panel = makePanel();
        auto& view = panel->getCurveView();
        // The height is kept at half the width, as in the 102x55 layout.
        view.setSize (size, size / 2);
        EventLog log;
        RecordingListener a ("A", log);
        panel->addListener (&a);
        for (auto start : points)
        {
            Gesture g (view, start, left);
            for (auto p : points)
                g.dragTo (p);
            g.release();
        }
        EXPECT_TRUE (allWithin (log.values)) << size;
        // The rate must never go below zero, even after these extreme drags.
        EXPECT_GE (panel->getVal (5), 0.0);
    }
}

TEST (LfoPanel, FadeAndRateAreReadableByAssistiveTechnology)
{
    auto panel = makePanel();
    // Tempo is on, so the rate is expected to read as a note value, while fade at 0.5 reads as a
    // time in milliseconds.
    panel->setValues (0.5, 0.5, 0.0, false, true);
    auto rate = accessibleItem (*panel, 5);
    auto fade = accessibleItem (*panel, 4);
    ASSERT_NE (rate, nullptr);
    ASSERT_NE (fade, nullptr);
    EXPECT_EQ (rate->getTitle(), "Rate");
    EXPECT_EQ (rate->getValueInterface()->getCurrentValueAsString(), "1/4 d");
    EXPECT_EQ (fade->getValueInterface()->getCurrentValueAsString(), "1250 ms");
    EXPECT_EQ (panel->getShapeButton (4).getTitle(), "LFO shape random");
}

TEST (LfoView, APressWithNothingHoveredOnlyMarksParameter13)
{
    auto panel = makePanel();
    auto& view = panel->getCurveView();
    EventLog log;
    RecordingListener a ("A", log);
    panel->addListener (&a);
    for (int flags : { left, right })
    {
        // x = 50 is left of the boundary, but no mouseMove has set a hover zone, so the press only
        // sets the index to 13 and changes nothing.
        view.mouseDown (mouseAt (view, { 50, 30 }, flags, { 50, 30 }));
        view.mouseDrag (mouseAt (view, { 0, 30 }, flags, { 50, 30 }, 1, true));
        view.mouseUp (mouseAt (view, { 0, 30 }, flags, { 50, 30 }, 1, true));
        EXPECT_EQ ((int) view.getProperties()["ParameterIndex"], 13);
    }
    EXPECT_TRUE (log.lines.isEmpty());
    EXPECT_EQ (panel->getVal (4), 0.0);
}

TEST (LfoPanel, OnlyTheChildrenTakeTheMouse)
{
    auto panel = makePanel();
    panel->setVisible (true);
    // These accessible items do not take the mouse, so a point inside the curve view finds the
    // view itself.
    EXPECT_EQ (panel->getComponentAt (50, 100), &panel->getCurveView()); // the accessible items let clicks through
    EXPECT_EQ (panel->getComponentAt (110, 5), &panel->getTrigButton());
    EXPECT_EQ (panel->getComponentAt (30, 190), &panel->getShapeButton (2));
    // The point lies inside the panel's 170x248 bounds but outside every child, and the panel
    // takes no clicks itself, so the lookup returns null.
    EXPECT_EQ (panel->getComponentAt (160, 120), nullptr);              // the panel itself is transparent
}
