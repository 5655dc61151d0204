/*
 * Shows a caption until a watched slider, button or ControlUI moves. It then remembers only that
 * latest source through safe pointers, shows its formatted value, makes the value line editable
 * and starts a six-second timer. When the timer fires, it restores the caption. Text typed into
 * the value line goes back to the remembered source in labelTextChanged, which also restarts the
 * timer.
 */
#include "MonitorLabel.h"
#include "DisplayFormat.h"

MonitorLabel::MonitorLabel (const juce::String& text) : nameLabel ({}, {}), valueLabel ({}, {}), caption (text)
{
    // Lets the labels take clicks, so the value line can be clicked for typed entry.
    setInterceptsMouseClicks (false, true);
    nameLabel.setText (caption, juce::dontSendNotification);
    nameLabel.setEditable (false, false, false);
    nameLabel.setJustificationType (juce::Justification::centred);
    // Lets this label's edits reach editorShown and labelTextChanged.
    nameLabel.addListener (this);
    addAndMakeVisible (nameLabel);
    setOpaque (false);
}

MonitorLabel::~MonitorLabel() = default;

void MonitorLabel::setLook (float size, int scheme)
{
    nameLabel.setFont (juce::Font().withPointHeight (size));

    // Any other scheme leaves the colours as they are; scheme 1 does not touch the value line.
    if (scheme == 1)
    {
        nameLabel.setColour (juce::Label::textColourId, juce::Colour (0xff767676));
        nameLabel.setColour (juce::Label::textWhenEditingColourId, juce::Colour (0xff767676));
    }
    else if (scheme == 2)
    {
        nameLabel.setColour (juce::Label::textColourId, juce::Colour (0xffc1c1c1));
        nameLabel.setColour (juce::Label::textWhenEditingColourId, juce::Colour (0xffc1c1c1));
        valueLabel.setColour (juce::Label::textColourId, juce::Colour (0xffaaaaaa));
        valueLabel.setColour (juce::Label::textWhenEditingColourId, juce::Colour (0xffaaaaaa));
    }
}

void MonitorLabel::setSeperateVal (int y)
{
    // Only y > 0 switches getValueLine to the second label; y = 0 adds it but keeps one-line mode.
    separateY = y;
    valueLabel.setFont (juce::Font().withPointHeight (11.0f));
    valueLabel.setText ({}, juce::dontSendNotification);
    valueLabel.setEditable (false, false, false);
    valueLabel.setJustificationType (juce::Justification::centred);
    valueLabel.addListener (this);
    addAndMakeVisible (valueLabel);
    // Places the new line at once.
    resized();
}

void MonitorLabel::resized()
{
    // The name line is at most 16 pixels tall.
    nameLabel.setBounds (0, 0, getWidth(), juce::jmin (getHeight(), 16));
    valueLabel.setBounds (0, separateY, getWidth(), 16);
}

juce::String MonitorLabel::val2text (int format, double value)        { return DisplayFormat::valueToText (format, value); }
double MonitorLabel::text2Val (int format, const juce::String& text)  { return DisplayFormat::textToValue (format, text); }

//==============================================================================
void MonitorLabel::showValue (int format, double value, const juce::String& name)
{
    auto& line = getValueLine();
    // In one-line mode the name line itself shows the value, so its text is not touched here.
    if (separateY > 0)
        nameLabel.setText (name, juce::dontSendNotification);

    // a value being typed in stays as the user left it until the edit ends
    if (! line.isBeingEdited())
        line.setText (val2text (format, value), juce::dontSendNotification);

    line.setEditable (true, false, false);
    // Restarting on every update keeps the value shown until six seconds after the last change.
    startTimer (restDelayMs);
}

void MonitorLabel::watch (juce::Slider* slider, juce::Button* button, ControlUI* control)
{
    monitoredSlider = slider;
    monitoredButton = button;
    monitoredControl = control;
}

void MonitorLabel::showSlider (juce::Slider* slider)
{
    if (slider == nullptr)
        return;
    // Clears the other sources, so typed entry writes back only to the last control that moved.
    watch (slider, nullptr, nullptr);
    showValue (ControlProperty::readFormat (*slider), slider->getValue(), slider->getName());
}

void MonitorLabel::sliderValueChanged (juce::Slider* s)   { showSlider (s); }
void MonitorLabel::sliderDragStarted (juce::Slider* s)    { showSlider (s); }
void MonitorLabel::sliderDragEnded (juce::Slider* s)      { showSlider (s); }

void MonitorLabel::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;
    watch (nullptr, button, nullptr);
    // The button's state is sent as 1 or 0.
    showValue (10, button->getToggleState() ? 1.0 : 0.0, button->getName());
}

void MonitorLabel::contValueChanged (ControlUI* control, int index, double value)
{
    if (control == nullptr)
        return;
    watch (nullptr, nullptr, control);
    // Kept for typed entry, which writes back through setVal with this index and format.
    monitoredValueIndex = index;
    monitoredFormat = control->getFormat (index);
    showValue (monitoredFormat, value, control->getName (index));
}

void MonitorLabel::contDragStarted (ControlUI* control, int index, double value)
{
    contValueChanged (control, index, value);
}

void MonitorLabel::contDragEnded (ControlUI*, int, double)
{
    // The text is not refreshed at the drag's end; only edit mode and the timer are renewed.
    getValueLine().setEditable (true, false, false);
    startTimer (restDelayMs);
}

//==============================================================================
void MonitorLabel::timerCallback()
{
    // While a line is being edited the timer keeps running, so the reset is retried every six
    // seconds.
    if (nameLabel.isBeingEdited() || valueLabel.isBeingEdited())
        return;

    nameLabel.setText (caption, juce::dontSendNotification);
    nameLabel.setEditable (false, false, false);
    valueLabel.setText ({}, juce::dontSendNotification);
    valueLabel.setEditable (false, false, false);
    stopTimer();
}

void MonitorLabel::editorShown (juce::Label* label, juce::TextEditor& editor)
{
    // typed text sits where the value stood (centred in its printed box), not at the line's left edge
    if (label != nullptr)
        editor.setJustification (label->getJustificationType());
    // Starts the edit from the leading number of the shown text, passed through float, and selects
    // it all for overtyping.
    editor.setText (juce::String ((float) DisplayFormat::leadingNumber (editor.getText())), true);
    editor.selectAll();
}

void MonitorLabel::labelTextChanged (juce::Label* label)
{
    if (label == nullptr)
        return;

    const auto text = label->getText();

    if (auto* slider = monitoredSlider.getComponent())
    {
        // through 0 first, so that even the current value is announced and written once more
        slider->setValue (0.0, juce::dontSendNotification);
        slider->setValue (text2Val (ControlProperty::readFormat (*slider), text), juce::sendNotificationSync);
    }
    else if (auto* button = monitoredButton.getComponent())
    {
        const bool on = text2Val (ControlProperty::readFormat (*button), text) > 0.0;
        // Flips silently first, so the final change always notifies, even when the typed state
        // matches the current one.
        button->setToggleState (! on, juce::dontSendNotification);
        button->setToggleState (on, juce::sendNotificationSync);
    }
    else if (auto* control = monitoredControl.getComponent())
    {
        // notify is true, so the control reports the typed value to its listeners.
        control->setVal (monitoredValueIndex, text2Val (monitoredFormat, text), true);
    }

    // The read-out stays for another six seconds after a typed entry.
    startTimer (restDelayMs);
}
