#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "ControlUI.h"

/** The read-out beside one or more controls: its caption at rest, a control's value for six
    seconds after the control moves, and a single click on the value opens typed entry.

    One-line mode shows the value in place of the caption; two-line mode (`setSeperateVal`)
    shows the value's name above and the value on a second line at the given y. */
class MonitorLabel : public juce::Component,
                     private juce::Timer,
                     private juce::Label::Listener,
                     public juce::Button::Listener,
                     public juce::Slider::Listener,
                     public ControlUI::Listener
{
public:
    static constexpr int restDelayMs = 6000;

    explicit MonitorLabel (const juce::String& caption);
    ~MonitorLabel() override;

    /** Font height, and colour scheme: 0 the look's label colour, 1 grey, 2 light. */
    void setLook (float size, int scheme);

    /** Two-line mode with the value line at y. */
    void setSeperateVal (int y);

    void resized() override;

    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;
    void contValueChanged (ControlUI*, int index, double value) override;
    void contDragStarted (ControlUI*, int index, double value) override;
    void contDragEnded (ControlUI*, int index, double value) override;

    static juce::String val2text (int format, double value);
    static double text2Val (int format, const juce::String& text);

    const juce::String& getCaption() const noexcept   { return caption; }
    juce::Label& getNameLabel() noexcept              { return nameLabel; }
    juce::Label& getValueLabel() noexcept             { return valueLabel; }
    /** The line that shows a value: the second one in two-line mode. */
    juce::Label& getValueLine() noexcept              { return separateY > 0 ? valueLabel : nameLabel; }
    bool isShowingValue() const noexcept              { return isTimerRunning(); }

    /** What the six-second timer does: back to the caption unless a line is being edited. */
    void timerCallback() override;

private:
    void labelTextChanged (juce::Label*) override;
    void editorShown (juce::Label*, juce::TextEditor&) override;

    void showValue (int format, double value, const juce::String& name);
    void showSlider (juce::Slider*);
    void watch (juce::Slider*, juce::Button*, ControlUI*);

    juce::Label nameLabel, valueLabel;
    juce::String caption;

    juce::Component::SafePointer<juce::Slider> monitoredSlider;
    juce::Component::SafePointer<juce::Button> monitoredButton;
    juce::Component::SafePointer<ControlUI> monitoredControl;
    int monitoredValueIndex = 0;
    int monitoredFormat = 0;
    int separateY = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MonitorLabel)
};
