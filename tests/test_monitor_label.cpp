/*
 * Exercises MonitorLabel as a listener of sliders, toggle buttons and drawn ControlUI controls. A
 * value change makes the label show the source's formatted value in place of its caption, editable
 * on a single click, until timerCallback brings the caption back. Text typed into the editable
 * line is parsed through the source's format and sent back to the source: a slider is set and
 * announced, a drawn control gets setVal with notify, and a button is toggled. The shown text is
 * then reformatted. With setSeperateVal, the name line shows the item's name, and a second value
 * line at the given offset takes the value and the editing.
 */
#include <gtest/gtest.h>
#include "editor/MonitorLabel.h"

namespace
{
    /** A drawn control with two items: 5 (a rate, format 11) and 9 (a time, format 2). */
    struct FakeControl : ControlUI
    {
        // Records every call in order. Only a call with notify is passed on to the listeners, and
        // the label under test is one of them.
        void setVal (int index, double value, bool notify) override
        {
            calls.push_back ({ index, value, notify });
            if (notify)
                sendValueChanged (index, value);
        }
        // Any index other than 5 or 9 gets an empty name and format 0.
        juce::String getName (int index) const override  { return index == 5 ? "Rate" : index == 9 ? "Attack" : ""; }
        int getFormat (int index) const override          { return index == 5 ? 11 : index == 9 ? 2 : 0; }

        struct Call { int index; double value; bool notify; };
        std::vector<Call> calls;
    };

    // Counts slider notifications, so a test can tell whether typing an unchanged value was still
    // announced.
    struct CountingListener : juce::Slider::Listener
    {
        void sliderValueChanged (juce::Slider*) override { ++changes; }
        int changes = 0;
    };

    struct Rig
    {
        // The range is 0 to 1 with interval 0, so it is continuous. The label reads the "format"
        // property to choose its text: with format 1, 0.75 shows as "12 semi", and typing "12"
        // gives 0.75 back. The label is added as a listener before the counter.
        Rig()
        {
            slider.setRange (0.0, 1.0, 0.0);
            slider.getProperties().set ("format", 1);
            slider.addListener (&label);
            slider.addListener (&counter);
            label.setBounds (0, 0, 80, 103);
        }

        // Declared before the slider, so it is destroyed after it, and the slider never holds a
        // listener pointer to a destroyed label.
        MonitorLabel label { "PITCH" };
        juce::Slider slider { "Pitch" };
        CountingListener counter;
    };
}

TEST (MonitorLabel, ShowsAValueForSixSecondsThenItsCaption)
{
    Rig rig;
    EXPECT_EQ (rig.label.getNameLabel().getText(), "PITCH");
    EXPECT_FALSE (rig.label.getNameLabel().isEditableOnSingleClick());

    // Synchronous notification reaches the label at once, so its text can be checked on the next
    // line.
    rig.slider.setValue (0.75, juce::sendNotificationSync);
    EXPECT_EQ (rig.label.getNameLabel().getText(), "12 semi");
    EXPECT_TRUE (rig.label.getNameLabel().isEditableOnSingleClick());
    EXPECT_FALSE (rig.label.getNameLabel().isEditableOnDoubleClick());
    EXPECT_TRUE (rig.label.isShowingValue());

    rig.label.timerCallback();                           // six seconds after the last event
    EXPECT_EQ (rig.label.getNameLabel().getText(), "PITCH");
    EXPECT_FALSE (rig.label.getNameLabel().isEditableOnSingleClick());
    EXPECT_FALSE (rig.label.isShowingValue());
}

// Two-line mode: the value line's y of 87 is the offset given to setSeperateVal, relative to the
// label and not to the label's 356 position. contValueChanged is called directly. Item 5 at 17/26
// reads "1/8" on the value line, and its name comes from getName.
TEST (MonitorLabel, TwoLineModeShowsTheValueNameAboveTheValue)
{
    MonitorLabel label ("LFO");
    label.setBounds (60, 356, 80, 103);
    label.setSeperateVal (87);
    FakeControl control;
    control.addListener (&label);

    label.contValueChanged (&control, 5, 17.0 / 26.0);
    EXPECT_EQ (label.getNameLabel().getText(), "Rate");
    EXPECT_EQ (label.getValueLabel().getText(), "1/8");
    EXPECT_EQ (label.getValueLabel().getY(), 87);
    EXPECT_TRUE (label.getValueLabel().isEditableOnSingleClick());
    EXPECT_FALSE (label.getNameLabel().isEditableOnSingleClick());

    label.timerCallback();
    EXPECT_EQ (label.getNameLabel().getText(), "LFO");
    EXPECT_EQ (label.getValueLabel().getText(), "");
    EXPECT_FALSE (label.getValueLabel().isEditableOnSingleClick());
}

// Typing the value already shown must still set the slider and raise exactly one notification.
// Typing below the range leaves the slider at its bottom, 0.0.
TEST (MonitorLabel, TypedTextSetsTheSliderAndAnnouncesEvenTheSameValue)
{
    Rig rig;
    rig.slider.setValue (0.75, juce::sendNotificationSync);
    const int before = rig.counter.changes;

    rig.label.getNameLabel().setText ("12", juce::sendNotificationSync);   // what typing 12 and Return does
    EXPECT_DOUBLE_EQ (rig.slider.getValue(), 0.75);
    EXPECT_EQ (rig.counter.changes, before + 1);
    EXPECT_EQ (rig.label.getNameLabel().getText(), "12 semi");

    rig.label.getNameLabel().setText ("-100", juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (rig.slider.getValue(), 0.0);
}

// Starting a drag on item 5 picks it as the target for typed text. The single recorded call proves
// the drag itself calls no setVal. "1/8 T" parses to 18/26 and is shown back as "1/8 t". A later
// value change on item 9 moves the target to that item.
TEST (MonitorLabel, TypedTextReachesADrawnControlThroughSetVal)
{
    MonitorLabel label ("LFO");
    label.setSeperateVal (87);
    FakeControl control;
    control.addListener (&label);

    label.contDragStarted (&control, 5, 0.0);
    label.getValueLabel().setText ("1/8 T", juce::sendNotificationSync);
    ASSERT_EQ (control.calls.size(), 1u);
    EXPECT_EQ (control.calls[0].index, 5);
    EXPECT_DOUBLE_EQ (control.calls[0].value, 18.0 / 26.0);
    EXPECT_TRUE (control.calls[0].notify);
    EXPECT_EQ (label.getValueLabel().getText(), "1/8 t");

    label.contValueChanged (&control, 9, 0.5);
    label.getValueLabel().setText ("-5", juce::sendNotificationSync);   // no real root: 0, never NaN
    EXPECT_EQ (control.calls.back().index, 9);
    EXPECT_EQ (control.calls.back().value, 0.0);
}

// The state is set without notification so that no click is counted before typing. buttonClicked
// is called directly to put "off" on show. Typing "1" must turn the button on and fire onClick
// exactly once.
TEST (MonitorLabel, TypedTextTogglesAButtonWithOneNotification)
{
    MonitorLabel label ("LINK");
    juce::ToggleButton button ("Link");
    button.getProperties().set ("format", 10);
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    button.addListener (&label);
    button.setToggleState (false, juce::dontSendNotification);

    label.buttonClicked (&button);
    EXPECT_EQ (label.getNameLabel().getText(), "off");
    label.getNameLabel().setText ("1", juce::sendNotificationSync);
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (label.getNameLabel().getText(), "on");
    EXPECT_EQ (clicks, 1);
}

// Opening the editor offers only the number, without its unit, fully selected so that typing
// replaces it. A timer tick during editing must not bring the caption back. Closing with contents
// kept applies the unchanged "12" again and shows the full value text.
TEST (MonitorLabel, OpeningTheEditorLeavesOnlyTheNumberAndKeepsTheValueUp)
{
    Rig rig;
    rig.slider.setValue (0.75, juce::sendNotificationSync);
    auto& line = rig.label.getNameLabel();
    line.showEditor();
    auto* editor = line.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getText(), "12");
    EXPECT_EQ (editor->getHighlightedText(), "12");

    rig.label.timerCallback();                           // still editing: nothing changes
    EXPECT_TRUE (line.isBeingEdited());
    EXPECT_TRUE (rig.label.isShowingValue());

    line.hideEditor (false);                             // Return without typing: the value is set again
    EXPECT_DOUBLE_EQ (rig.slider.getValue(), 0.75);
    EXPECT_EQ (line.getText(), "12 semi");
}

// The editor's text, measured as the union of the bounds of all its characters, must sit within 3
// pixels of the line's centre both across and down.
TEST (MonitorLabel, TypedTextStandsCentredWhereTheValueStood)
{
    Rig rig;
    rig.label.setBounds (0, 0, 128, 20);
    rig.slider.setValue (0.75, juce::sendNotificationSync);
    auto& line = rig.label.getNameLabel();
    line.showEditor();
    auto* editor = line.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);

    const auto text = editor->getTextBounds ({ 0, editor->getTotalNumChars() }).getBounds();
    ASSERT_FALSE (text.isEmpty());
    EXPECT_NEAR (text.getCentreX(), line.getWidth() / 2, 3);
    EXPECT_NEAR (text.getCentreY(), line.getHeight() / 2, 3);
}
