/*
 * Tests the two envelope editors at the sizes the editor gives them: EnvUI at 112×65, whose items
 * 1 to 3 are delay, curve and decay, and AmpUI at 134×54, whose items 9 and 10 are attack and
 * release. Each test builds a control, sets values, and then drives it with single mouse events or
 * with a Gesture, which presses, drags and releases. It reads back the geometry getters, the
 * hovered item, getVal and the listener log. Drags move values by the pointer offset divided by
 * the control's width and stay within 0..1. The tests also check the ParameterIndex property set
 * on a press, that repaints happen only when a value changes, and the accessibility children.
 */
#include "ControlTestSupport.h"
#include "editor/EnvelopeEditors.h"

using namespace control_tests;

namespace
{
    // The start point, the control point and the end point of one quadratic curve.
    struct QuadSegment { juce::Point<float> start, control, end; };

    /** The first quadratic segment of a path and the point it starts from. */
    QuadSegment firstQuadratic (const juce::Path& p)
    {
        // juce::Point starts at (0, 0), so a path with no quadratic segment leaves the control
        // point and the end point at the origin.
        QuadSegment q;
        juce::Path::Iterator it (p);
        // start is overwritten at each new sub-path, so it holds the start of the sub-path that
        // the first quadratic segment belongs to.
        while (it.next())
        {
            if (it.elementType == juce::Path::Iterator::startNewSubPath)
                q.start = { it.x1, it.y1 };
            if (it.elementType == juce::Path::Iterator::quadraticTo)
            {
                q.control = { it.x1, it.y1 };
                q.end = { it.x2, it.y2 };
                // Stops at the first quadratic, so any later segments never overwrite the result.
                break;
            }
        }
        return q;
    }

    // Sizes the control before the test touches it, so that geometry and hit tests use the
    // editor's layout rather than a zero size.
    template <typename Control>
    std::unique_ptr<Control> makeAt (int w, int h)
    {
        auto c = std::make_unique<Control>();
        c->setSize (w, h);
        return c;
    }

    // Sends a pointer move at (x, y). The tests use it to set the hovered item before reading it.
    void hover (juce::Component& c, float x, float y) { c.mouseMove (mouseAt (c, { x, y }, 0, { x, y })); }
}

//==============================================================================
TEST (EnvUI, GeometryAtTheEditorsSize)
{
    // Worked from the rows: delayEndX = 16 + 37 × delay, and decayEndX = delayEndX + 6 + 37 ×
    // decay, so the 0.5 row gives 34.5 and 34.5 + 6 + 18.5 = 59. The curve's control point moves
    // in a straight line from (the middle of its two ends, 27.5) at curve 0 to (decayEndX, 55) at
    // curve 1. At 0.5 that gives x = 46.75 + 0.5 × 12.25 = 52.875 and y = 41.25.
    struct Row { double delay, curve, decay; float delayEndX, decayEndX; juce::Point<float> control; juce::Rectangle<float> curveHandle, decayHandle; };
    const Row rows[] = {
        { 0, 0, 0, 16, 22, { 19, 27.5f }, { 15, 23.5f, 9, 9 }, { 17.5f, 5.5f, 9, 9 } },
        { 1, 0, 1, 53, 96, { 74.5f, 27.5f }, { 70.5f, 23.5f, 9, 9 }, { 91.5f, 5.5f, 9, 9 } },
        { 0, 1, 0, 16, 22, { 22, 55 }, { 16.5f, 37.25f, 9, 9 }, { 17.5f, 5.5f, 9, 9 } },
        { 0.5, 0.5, 0.5, 34.5f, 59, { 52.875f, 41.25f }, { 45.8125f, 30.375f, 9, 9 }, { 54.5f, 5.5f, 9, 9 } },
    };
    for (const auto& r : rows)
    {
        auto env = makeAt<EnvUI> (112, 65);
        env->setValues (r.delay, r.curve, r.decay);
        EXPECT_FLOAT_EQ (env->getDelayEndX(), r.delayEndX);
        EXPECT_FLOAT_EQ (env->getDecayEndX(), r.decayEndX);
        const auto q = firstQuadratic (env->getCurvePath());
        EXPECT_EQ (q.start, juce::Point<float> (r.delayEndX, 55.0f));
        EXPECT_FLOAT_EQ (q.control.x, r.control.x) << r.delay << " " << r.curve;
        EXPECT_FLOAT_EQ (q.control.y, r.control.y) << r.delay << " " << r.curve;
        EXPECT_EQ (q.end, juce::Point<float> (r.decayEndX, 10.0f));
        EXPECT_EQ (env->getCurveHandle(), r.curveHandle) << r.delay << " " << r.curve;
        // The 9×9 decay handle is centred on the curve's end point (decayEndX, 10), and the delay
        // handle below is centred on (delayEndX, 55).
        EXPECT_EQ (env->getDecayHandle(), r.decayHandle);
        EXPECT_EQ (env->getDelayHandle(), juce::Rectangle<float> (r.delayEndX - 4.5f, 50.5f, 9, 9));
    }
}

TEST (EnvUI, HoverFollowsThePointersX)
{
    // The item under the pointer changes at each boundary, and each boundary belongs to the item
    // on its right: x = 16 already hovers item 2, and x = 22 hovers item 3. The tooltip follows
    // the hovered item's name, and when the pointer leaves, the control returns to item 0 and an
    // empty tooltip.
    auto env = makeAt<EnvUI> (112, 65); // delay ends at 16, the rise at 22
    struct Row { float x; int item; };
    for (auto r : { Row { 0, 1 }, Row { 15.9f, 1 }, Row { 16, 2 }, Row { 21.9f, 2 }, Row { 22, 3 }, Row { 111, 3 } })
    {
        hover (*env, r.x, 30);
        EXPECT_EQ (env->getHoverItem(), r.item) << r.x;
        EXPECT_EQ (env->getTooltip(), ControlItem::nameOf (r.item));
    }
    env->mouseExit (mouseAt (*env, { 200, 30 }, 0, { 200, 30 }));
    EXPECT_EQ (env->getHoverItem(), 0);
    EXPECT_EQ (env->getTooltip(), "");
}

TEST (EnvUI, ALeftDragAnnouncesStartEachStepAndEnd)
{
    auto env = makeAt<EnvUI> (112, 65);
    env->setValues (0.5, 0.25, 0.5);
    EventLog log;
    RecordingListener a ("A", log);
    env->addListener (&a);

    // With values 0.5, 0.25 and 0.5, the delay ends at 34.5 and the rise at 59, so x = 40 falls on
    // the curve. The press also sets ParameterIndex to 15.
    Gesture g (*env, { 40.0f, 30.0f }, left); // on the rise: item 2
    EXPECT_EQ ((int) env->getProperties()["ParameterIndex"], 15);
    g.dragTo ({ 40.0f + 11.2f, 30.0f });      // +0.1 of the width
    g.dragTo ({ 40.0f + 11.2f, 30.0f + 11.2f }); // and +0.1 down
    g.release();

    // Expects four lines: a start that carries the value before the drag, two changes, and an end
    // that carries 0. On the curve both the horizontal and the downward offset count, each divided
    // by the width: 0.25 + 11.2/112 = 0.35, then a further +0.1 gives 0.45.
    ASSERT_EQ (log.lines.size(), 4);
    EXPECT_EQ (log.lines[0], "A start 2 0.25");
    EXPECT_NEAR (log.values[1], 0.35, 1e-6);
    EXPECT_NEAR (log.values[2], 0.45, 1e-6);
    EXPECT_EQ (log.lines[3], "A end 2 0");
}

TEST (EnvUI, DragArithmeticPerItem)
{
    // Offsets are divided by the width of 112, so 22.4 px is 0.2. Delay and decay take only
    // horizontal movement. The curve rises with downward movement and falls with upward movement.
    // Results are clamped into 0..1, as the ±500 and -1000 rows show.
    struct Row { float pressX; juce::Point<float> offset; double delay, curve, decay; };
    // values start at delay 0.5, curve 0.5, decay 0.5 (delay ends at 34.5, the rise at 59)
    const Row rows[] = {
        { 10, { -500, 0 }, 0.0, 0.5, 0.5 },   // more than a width left: offset -1, value 0
        { 10, { 500, 0 }, 1.0, 0.5, 0.5 },
        { 10, { 0, 300 }, 0.5, 0.5, 0.5 },    // vertical on the delay changes nothing
        { 80, { 0, -300 }, 0.5, 0.5, 0.5 },   // nor on the decay
        { 80, { 22.4f, 0 }, 0.5, 0.5, 0.7 },
        { 45, { 0, 22.4f }, 0.5, 0.7, 0.5 },  // vertical on the curve bends it
        { 45, { 0, -22.4f }, 0.5, 0.3, 0.5 },
        { 45, { -11.2f, -1000 }, 0.5, 0.0, 0.5 },
    };
    for (const auto& r : rows)
    {
        auto env = makeAt<EnvUI> (112, 65);
        env->setValues (0.5, 0.5, 0.5);
        Gesture g (*env, { r.pressX, 30 }, left);
        g.dragTo ({ r.pressX + r.offset.x, 30 + r.offset.y });
        g.release();
        EXPECT_NEAR (env->getVal (1), r.delay, 1e-6) << r.pressX << " " << r.offset.toString();
        EXPECT_NEAR (env->getVal (2), r.curve, 1e-6) << r.pressX << " " << r.offset.toString();
        EXPECT_NEAR (env->getVal (3), r.decay, 1e-6) << r.pressX << " " << r.offset.toString();
    }
}

TEST (EnvUI, RightPressAnnouncesOnceAndDragsNothing)
{
    // A right press sends one change notification with the pressed item's current value (delay
    // 0.5). It sends no start and no end, and the drag that follows moves nothing.
    auto env = makeAt<EnvUI> (112, 65);
    env->setValues (0.5, 0.5, 0.5);
    EventLog log;
    RecordingListener a ("A", log);
    env->addListener (&a);
    Gesture g (*env, { 10, 30 }, right);
    g.dragTo ({ 90, 30 });
    g.release();
    EXPECT_EQ (log.lines, juce::StringArray ("A change 1 0.5"));
    EXPECT_DOUBLE_EQ (env->getVal (1), 0.5);
}

TEST (EnvelopeEditors, APressWithNothingHoveredOnlyMarksParameter13)
{
    // The press comes without a move first, so no item is hovered. With either button, the press
    // replaces ParameterIndex 99 with 13. It sends no notification and changes no value.
    auto env = makeAt<EnvUI> (112, 65);
    auto amp = makeAt<AmpUI> (134, 54);
    for (ControlUI* c : { (ControlUI*) env.get(), (ControlUI*) amp.get() })
    {
        EventLog log;
        RecordingListener a ("A", log);
        c->addListener (&a);
        c->getProperties().set ("ParameterIndex", 99);
        for (int flags : { left, right })
        {
            c->mouseDown (mouseAt (*c, { 50, 30 }, flags, { 50, 30 }));
            c->mouseDrag (mouseAt (*c, { 90, 30 }, flags, { 50, 30 }, 1, true));
            c->mouseUp (mouseAt (*c, { 90, 30 }, flags, { 50, 30 }, 1, true));
            EXPECT_EQ ((int) c->getProperties()["ParameterIndex"], 13);
        }
        EXPECT_TRUE (log.lines.isEmpty()); // in particular no drag end without a drag start
        // For EnvUI, item 1 is the delay; for AmpUI, item 9 is the attack. Because values stay
        // within 0..1, a sum of 0 means both are still 0.
        EXPECT_EQ (c->getVal (1) + c->getVal (9), 0.0);
    }
}

TEST (EnvUI, SetValuesWithEqualValuesDoesNotRepaint)
{
    // The first setValues must repaint. Repeating the same three values must not, and a change in
    // any one of them, here the decay, repaints again.
    auto env = makeAt<EnvUI> (112, 65);
    auto& repaints = RepaintCounter::attach (*env);
    env->setValues (0.1, 0.2, 0.3);
    const auto after = repaints.count;
    EXPECT_GT (after, 0);
    env->setValues (0.1, 0.2, 0.3);
    EXPECT_EQ (repaints.count, after);
    env->setValues (0.1, 0.2, 0.31);
    EXPECT_GT (repaints.count, after);
}

TEST (EnvUI, ADragWithNoListenersStillUpdatesAndRedraws)
{
    auto env = makeAt<EnvUI> (112, 65);
    auto& repaints = RepaintCounter::attach (*env);
    const auto before = repaints.count;
    // With no listener attached, a drag still moves the value and redraws: pressing at x = 10 hits
    // the delay, and dragging 56 px, which is 56/112, sets it to 0.5.
    Gesture g (*env, { 10, 30 }, left);
    g.dragTo ({ 66, 30 });
    g.release();
    EXPECT_NEAR (env->getVal (1), 0.5, 1e-6);
    EXPECT_GT (repaints.count, before);
}

TEST (EnvUI, NamesFormatsAndSetVal)
{
    // Names for items outside 1..3 are empty, and formats follow the shared table. setVal clamps
    // the value: 1.7 notifies as 1, and -0.2 becomes 0 silently because notify is false. Item 9 is
    // not one of this control's items, so it is ignored.
    EnvUI env;
    EventLog log;
    RecordingListener a ("A", log);
    env.addListener (&a);
    EXPECT_EQ (env.getName (0), "");
    EXPECT_EQ (env.getName (4), "");
    EXPECT_EQ (env.getFormat (1), 6);
    EXPECT_EQ (env.getFormat (2), 0);
    EXPECT_EQ (env.getFormat (3), 6);
    EXPECT_EQ (env.getFormat (9), 0);
    env.setVal (3, 1.7, true);
    env.setVal (1, -0.2, false);
    env.setVal (9, 0.5, true); // not this control's item
    EXPECT_EQ (log.lines, juce::StringArray ("A change 3 1"));
    EXPECT_DOUBLE_EQ (env.getVal (1), 0.0);
}

//==============================================================================
TEST (AmpUI, GeometryAtTheEditorsSize)
{
    // Worked from the rows at 134×54: splitX = 19.5 + 47.5 × attack. The attack handle's x is 5 +
    // 47.5 × attack, and the release handle's x is that value + 25 + 47.5 × release, for example
    // 52.5 + 25 + 47.5 = 125. The sustain line starts at the centre of the attack handle, at y
    // 4.5, and is 20 px wide.
    struct Row { double attack, release; float splitX; juce::Rectangle<float> attackHandle, releaseHandle; };
    const Row rows[] = {
        { 0, 0, 19.5f, { 5, 0, 9, 9 }, { 30, 40.5f, 9, 9 } },
        { 1, 1, 67.0f, { 52.5f, 0, 9, 9 }, { 125, 40.5f, 9, 9 } }, // right edge of the release handle at 134
        { 0.5, 0, 43.25f, { 28.75f, 0, 9, 9 }, { 53.75f, 40.5f, 9, 9 } },
    };
    for (const auto& r : rows)
    {
        auto amp = makeAt<AmpUI> (134, 54);
        amp->setValues (r.attack, r.release);
        EXPECT_FLOAT_EQ (amp->getSplitX(), r.splitX);
        EXPECT_EQ (amp->getAttackHandle(), r.attackHandle);
        EXPECT_EQ (amp->getReleaseHandle(), r.releaseHandle);
        const auto sustain = amp->getSustainPath().getBounds();
        EXPECT_FLOAT_EQ (sustain.getX(), r.attackHandle.getCentreX());
        EXPECT_FLOAT_EQ (sustain.getWidth(), 20.0f);
        EXPECT_FLOAT_EQ (sustain.getY(), 4.5f);
    }
}

TEST (AmpUI, ThePointerAtTheSplitHoversRelease)
{
    // Expects items to be split at splitX, which is 19.5 when attack is 0: anything left of it
    // hovers attack (9), and the split itself already hovers release (10).
    auto amp = makeAt<AmpUI> (134, 54);
    struct Row { float x; int item; };
    for (auto r : { Row { 0, 9 }, Row { 19.49f, 9 }, Row { 19.5f, 10 }, Row { 133, 10 } })
    {
        hover (*amp, r.x, 20);
        EXPECT_EQ (amp->getHoverItem(), r.item) << r.x;
    }
}

TEST (AmpUI, DragsRunIntoTheEndsOfTheRange)
{
    // Offsets are divided by the width of 134, so 13.4 px gives 0.1 and 67 px gives 0.5. The
    // vertical move from 20 to 50 leaves both values unchanged. Pressing at x = 60, right of the
    // split, moves release. Every drag logs exactly a start, one change and an end, even when dx
    // is 0.
    struct Row { float pressX, dx; double attack, release; };
    const Row rows[] = { { 5, 13.4f, 0.1, 0.0 }, { 5, 400, 1.0, 0.0 }, { 5, -400, 0.0, 0.0 },
                         { 60, 67, 0.0, 0.5 }, { 60, 2000, 0.0, 1.0 }, { 60, 0, 0.0, 0.0 } };
    for (const auto& r : rows)
    {
        auto amp = makeAt<AmpUI> (134, 54);
        EventLog log;
        RecordingListener a ("A", log);
        amp->addListener (&a);
        Gesture g (*amp, { r.pressX, 20 }, left);
        g.dragTo ({ r.pressX + r.dx, 50 });
        g.release();
        EXPECT_NEAR (amp->getVal (9), r.attack, 1e-6) << r.pressX << " " << r.dx;
        EXPECT_NEAR (amp->getVal (10), r.release, 1e-6) << r.pressX << " " << r.dx;
        EXPECT_EQ (log.lines.size(), 3);
    }
}

TEST (AmpUI, DoubleClickResetsTheHoveredItemOnly)
{
    auto amp = makeAt<AmpUI> (134, 54);
    amp->setValues (0.8, 0.6);
    EventLog log;
    RecordingListener a ("A", log);
    amp->addListener (&a);
    // Double-clicking the hovered release item resets only that item. The value read back is the
    // float 0.1f widened to double, so the reset value passes through single precision. Attack
    // keeps 0.8, and one change notification is sent.
    hover (*amp, 120, 40);
    amp->mouseDoubleClick (mouseAt (*amp, { 120, 40 }, left, { 120, 40 }, 2));
    EXPECT_EQ (amp->getVal (10), 0.10000000149011612);
    EXPECT_DOUBLE_EQ (amp->getVal (9), 0.8);
    ASSERT_EQ (log.values.size(), 1u);
    EXPECT_EQ (log.values[0], 0.10000000149011612);
    EXPECT_TRUE (log.lines[0].startsWith ("A change 10"));

    amp->mouseExit (mouseAt (*amp, { 200, 40 }, 0, { 200, 40 }));
    amp->mouseDoubleClick (mouseAt (*amp, { 120, 40 }, left, { 120, 40 }, 2));
    EXPECT_EQ (log.values.size(), 1u); // nothing hovered: nothing reset
}

TEST (AmpUI, NamesFormatsAndRightPress)
{
    // AmpUI reports format 2 even for item 3, where the shared table gives 6. Names still come
    // from the table.
    auto amp = makeAt<AmpUI> (134, 54);
    EXPECT_EQ (amp->getFormat (3), 2);
    EXPECT_EQ (amp->getFormat (10), 2);
    EXPECT_EQ (amp->getName (9), "Attack");
    EXPECT_EQ (amp->getName (0), "");

    amp->setValues (0.25, 0.5);
    EventLog log;
    RecordingListener a ("A", log);
    amp->addListener (&a);
    // A right press on the attack sets ParameterIndex to 22 and sends one change with the current
    // attack, 0.25. The drag after it changes nothing.
    Gesture g (*amp, { 5, 20 }, right);
    EXPECT_EQ ((int) amp->getProperties()["ParameterIndex"], 22);
    g.dragTo ({ 100, 20 });
    g.release();
    EXPECT_EQ (log.lines, juce::StringArray ("A change 9 0.25"));
}

TEST (AmpUI, SetValuesWithEqualValuesDoesNotRepaint)
{
    // Setting values equal to the ones already held must not trigger another repaint.
    auto amp = makeAt<AmpUI> (134, 54);
    auto& repaints = RepaintCounter::attach (*amp);
    amp->setValues (0.3, 0.4);
    const auto after = repaints.count;
    amp->setValues (0.3, 0.4);
    EXPECT_EQ (repaints.count, after);
}

//==============================================================================
TEST (EnvelopeEditors, WildDragsAndZeroSizesStayInRange)
{
    // Extreme points, combined with sizes of 0, 1 and 80 px, exercise divisions by a zero or tiny
    // width. Every notified value and every item from 1 to 10 must stay finite and within 0..1.
    const juce::Point<float> points[] = { { -1e9f, 0 }, { 1e9f, 1e9f }, { 0, -1e9f }, { 3, 3 }, { 0, 0 } };
    for (int size : { 0, 1, 80 })
    {
        EnvUI env;
        AmpUI amp;
        for (ControlUI* c : { (ControlUI*) &env, (ControlUI*) &amp })
        {
            c->setSize (size, size);
            EventLog log;
            RecordingListener a ("A", log);
            c->addListener (&a);
            for (auto start : points)
            {
                Gesture g (*c, start, left);
                for (auto p : points)
                    g.dragTo (p);
                g.release();
                c->mouseDoubleClick (mouseAt (*c, start, left, start, 2));
            }
            EXPECT_TRUE (allWithin (log.values)) << size;
            for (int item = 1; item <= 10; ++item)
            {
                const auto v = c->getVal (item);
                EXPECT_TRUE (std::isfinite (v) && v >= 0.0 && v <= 1.0);
            }
        }
    }
}

TEST (EnvelopeEditors, EachItemIsReadableByAssistiveTechnology)
{
    // Each envelope item is exposed as a slider, with its title taken from the name table and its
    // text from its format. Delay 0.5 in format 6 gives 1250 ms, curve 0.25 gives 25.00 %, and
    // decay 1.0 gives 5000 ms.
    EnvUI env;
    env.setSize (112, 65);
    env.setValues (0.5, 0.25, 1.0);
    struct Row { int item; const char* title; const char* text; };
    for (auto r : { Row { 1, "Delay", "1250 ms" }, Row { 2, "Curve", "25.00 %" }, Row { 3, "Decay", "5000 ms" } })
    {
        auto handler = accessibleItem (env, r.item);
        ASSERT_NE (handler, nullptr) << r.item;
        EXPECT_EQ (handler->getTitle(), r.title);
        EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::slider);
        EXPECT_EQ (handler->getValueInterface()->getCurrentValueAsString(), r.text);
    }

    AmpUI amp;
    EventLog log;
    RecordingListener a ("A", log);
    amp.addListener (&a);
    auto release = accessibleItem (amp, 10);
    ASSERT_NE (release, nullptr);
    EXPECT_EQ (release->getTitle(), "Release");
    // Setting a value through the accessibility interface works like a short drag: a start with
    // the old value (0), the change, and an end. The text then follows format 2 at 0.5, which is
    // 312 ms.
    release->getValueInterface()->setValue (0.5);
    EXPECT_EQ (log.lines, (juce::StringArray { "A start 10 0", "A change 10 0.5", "A end 10 0" }));
    EXPECT_EQ (release->getValueInterface()->getCurrentValueAsString(), "312 ms");
}

TEST (EnvelopeEditors, TheAccessibleItemsLetEveryClickThrough)
{
    auto env = makeAt<EnvUI> (112, 65);
    auto amp = makeAt<AmpUI> (134, 54);
    // The accessible children cover the whole control, yet getComponentAt must still return the
    // control itself, so mouse clicks reach the control's own handlers.
    for (ControlUI* c : { (ControlUI*) env.get(), (ControlUI*) amp.get() })
    {
        c->setVisible (true);
        EXPECT_GT (c->getNumChildComponents(), 0);
        for (auto p : { juce::Point<int> (1, 1), juce::Point<int> (50, 30), juce::Point<int> (100, 50) })
            EXPECT_EQ (c->getComponentAt (p), c);
        for (auto* child : c->getChildren())
            EXPECT_EQ (child->getBounds(), c->getLocalBounds());
    }
}
