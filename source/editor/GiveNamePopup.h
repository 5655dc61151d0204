#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The panel, shown in a call-out box, that takes the name of a new preset. */
class GiveNamePopup : public juce::Component
{
public:
    GiveNamePopup();
    ~GiveNamePopup() override;

    void addListener (juce::TextEditor::Listener* listener);
    void paint (juce::Graphics&) override;
    void parentHierarchyChanged() override;

    juce::TextEditor& getTextEditor() noexcept   { return textEditor; }

private:
    juce::TextEditor textEditor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GiveNamePopup)
};
