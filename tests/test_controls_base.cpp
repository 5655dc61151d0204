/*
 * Checks the shared behaviour of drawn controls: the order and count of listener notifications,
 * how setVal treats non-finite input, the item name and format table, the component properties and
 * their defaults, the value text for each format code, and the guards in the pointer-to-ratio
 * helper. OneItemControl is the smallest concrete ControlUI: it holds one item so the base class's
 * notification paths can be driven directly. Each test builds its own control and its own
 * EventLog, so no state carries over between tests.
 */
#include <gtest/gtest.h>
#include "editor/ControlUI.h"
#include "ControlTestSupport.h"

using namespace control_tests;

namespace
{
    /** The smallest drawn control: one item (1) kept in 0..1. */
    struct OneItemControl : ControlUI
    {
        // Only item 1 is stored; any other index is ignored without a notification. The tests
        // below show what clampOr does: NaN keeps the previous value, and +infinity is clamped to
        // 1.
        void setVal (int index, double value, bool notify) override
        {
            if (index == 1)
            {
                stored = ControlMouse::clampOr (value, 0.0, 1.0, stored);
                if (notify)
                    sendValueChanged (1, stored);
            }
        }
        // Any index other than 1 is sent to item 0, which the table test shows has an empty name
        // and format 0.
        juce::String getName (int index) const override { return ControlItem::nameOf (index == 1 ? 1 : 0); }
        int getFormat (int index) const override        { return ControlItem::formatOf (index == 1 ? 1 : 0); }

        // Starts at 0, the bottom of the range, until setVal changes it.
        double stored = 0.0;
    };
}

// Expects listeners to be called in reverse order of adding, for start, change and end alike: B,
// which was added last, hears each event before A.
TEST (ControlBase, NotificationsReachTheLastAddedListenerFirst)
{
    OneItemControl control;
    EventLog log;
    RecordingListener a ("A", log), b ("B", log);
    control.addListener (&a);
    control.addListener (&b);

    control.sendDragStarted (1, 0.25);
    control.sendValueChanged (1, 0.5);
    control.sendDragEnded (1, 0.0);

    EXPECT_EQ (log.lines, (juce::StringArray { "B start 1 0.25", "A start 1 0.25",
                                               "B change 1 0.5", "A change 1 0.5",
                                               "B end 1 0", "A end 1 0" }));
}

// Registering the same listener twice is not merged, so a single setVal with notify reaches it two
// times.
TEST (ControlBase, AListenerAddedTwiceHearsTwice)
{
    OneItemControl control;
    EventLog log;
    RecordingListener a ("A", log);
    control.addListener (&a);
    control.addListener (&a);
    control.setVal (1, 0.75, true);
    EXPECT_EQ (log.lines, (juce::StringArray { "A change 1 0.75", "A change 1 0.75" }));
}

// Trace: 0.3 is stored silently, because notify is false. NaN then keeps 0.3 but still notifies,
// which gives the first line. Infinity is clamped to 1 and notifies, which gives the second line.
TEST (ControlBase, SetValKeepsTheValueWhenGivenNotANumber)
{
    OneItemControl control;
    EventLog log;
    RecordingListener a ("A", log);
    control.addListener (&a);
    control.setVal (1, 0.3, false);
    control.setVal (1, std::nan (""), true);
    control.setVal (1, std::numeric_limits<double>::infinity(), true);
    EXPECT_EQ (log.lines, (juce::StringArray { "A change 1 0.3", "A change 1 1" }));
}

// Items 1 to 10 carry names and formats. Item 0, item 11 and item -1, which lie outside that run,
// give an empty name and format 0.
TEST (ControlBase, ItemTableNamesAndFormats)
{
    struct Row { int item; const char* name; int format; };
    const Row rows[] = { { 0, "", 0 }, { 1, "Delay", 6 }, { 2, "Curve", 0 }, { 3, "Decay", 6 },
                         { 4, "Fade", 6 }, { 5, "Rate", 4 }, { 6, "Shape", 5 }, { 7, "Retrig", 10 },
                         { 8, "Tempo", 10 }, { 9, "Attack", 2 }, { 10, "Release", 2 }, { 11, "", 0 },
                         { -1, "", 0 } };
    for (const auto& r : rows)
    {
        EXPECT_EQ (ControlItem::nameOf (r.item), juce::String (r.name)) << r.item;
        EXPECT_EQ (ControlItem::formatOf (r.item), r.format) << r.item;
    }
}

// The defaults for a component that has none of the properties set: no parameter (-1), format 0,
// rotary, and radio 10. Set properties must override all four.
TEST (ControlBase, PropertiesReadTheirDefaultsWhenAbsent)
{
    juce::Component c;
    EXPECT_EQ (ControlProperty::readParameterIndex (c), -1);
    EXPECT_EQ (ControlProperty::readFormat (c), 0);
    EXPECT_TRUE (ControlProperty::readIsRotary (c));
    EXPECT_EQ (ControlProperty::readRadio (c), 10);

    c.getProperties().set ("ParameterIndex", 17);
    c.getProperties().set ("format", 13);
    c.getProperties().set ("isrotary", false);
    c.getProperties().set ("radio", 3);
    EXPECT_EQ (ControlProperty::readParameterIndex (c), 17);
    EXPECT_EQ (ControlProperty::readFormat (c), 13);
    EXPECT_FALSE (ControlProperty::readIsRotary (c));
    EXPECT_EQ (ControlProperty::readRadio (c), 3);
}

// Worked rows: format 1 spans 48 semitones from -24, so 0.75 gives -24 + 36 = 12. Format 14 at
// 0.25 gives 0.25 × 32 = 8 voices. The unknown format 99 falls back to the percent text of format
// 0. NaN in format 1 reads as the bottom value, huge values print without an exponent, and format
// 11 outside 0..1 gives empty text.
TEST (ControlBase, ValueTextInEveryFormat)
{
    struct Row { int format; double x; const char* text; };
    const Row rows[] = {
        { 0, 0.5, "50.00 %" },          { 99, 0.5, "50.00 %" },        { 0, 0.0, "0.00 %" },
        { 1, 0.5, "0 semi" },           { 1, 0.75, "12 semi" },        { 1, 0.0, "-24 semi" },
        { 2, 0.5, "312 ms" },           { 4, 0.812, "95.86 Hz" },      { 6, 0.5, "1250 ms" },
        { 5, 0.0, "sine" },             { 5, 0.4, "saw" },             { 5, 1.0, "slew" },
        { 7, 0.5, "12 semi" },          { 8, 11.0 / 12.0, "-2 semi" }, { 10, 1.0, "on" },
        { 10, 0.0, "off" },             { 11, 0.0, "32." },            { 11, 0.5, "1/4 d" },
        { 11, 1.0, "1/64" },            { 11, 18.0 / 26.0, "1/8 t" },  { 11, 2.0, "" },
        { 12, 0.0, "No delay" },        { 12, 0.25, "250 ms" },        { 12, 1.0, "Pitch" },
        { 13, 0.0, "24 semi" },         { 13, 1.0, "-24 semi" },       { 14, 0.0, "Legato" },
        { 14, 1.0 / 32.0, "Mono" },     { 14, 0.25, "8 voices" },      { 1, std::nan (""), "-24 semi" },
        { 2, 1e300, "1000000000000000 ms" }, { 12, -1e300, "-1000000000000000 ms" }, { 11, -0.5, "" },
    };
    for (const auto& r : rows)
        EXPECT_EQ (formatValueText (r.format, r.x), juce::String (r.text)) << r.format << " " << r.x;
}

// A zero or negative size, or an infinite offset, must give 0 rather than an infinity or a NaN.
// The ordinary case is 50 / 100 = 0.5.
TEST (ControlBase, RatioOfAZeroSizeIsZero)
{
    EXPECT_EQ (ControlMouse::ratio (50.0f, 0.0f), 0.0f);
    EXPECT_EQ (ControlMouse::ratio (50.0f, -3.0f), 0.0f);
    EXPECT_EQ (ControlMouse::ratio (std::numeric_limits<float>::infinity(), 10.0f), 0.0f);
    EXPECT_FLOAT_EQ (ControlMouse::ratio (50.0f, 100.0f), 0.5f);
}
