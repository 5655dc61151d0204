#include "GiveNamePopup.h"

GiveNamePopup::GiveNamePopup() : textEditor ({}, 0)
{
    setSize (200, 100);
    textEditor.setMultiLine (false);
    textEditor.setBounds (20, 50, 160, 30);
    textEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff000000));
    textEditor.setColour (juce::TextEditor::textColourId, juce::Colour (0xffc1c1c1));
    textEditor.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xffc1c1c1));
    textEditor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0xffc1c1c1));
    textEditor.setCaretVisible (true);
    textEditor.setFont (juce::Font().withPointHeight (14.0f));
    addAndMakeVisible (textEditor);
    textEditor.setWantsKeyboardFocus (true);
    textEditor.grabKeyboardFocus();
}

GiveNamePopup::~GiveNamePopup() = default;

// The panel is built before its call-out box is on the screen, where the focus cannot go yet:
// the field takes it once the box shows, so the user can type at once.
void GiveNamePopup::parentHierarchyChanged()
{
    if (isShowing())
        textEditor.grabKeyboardFocus();
}

void GiveNamePopup::addListener (juce::TextEditor::Listener* listener)
{
    textEditor.addListener (listener);
}

void GiveNamePopup::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xffbababa));
    g.setFont (juce::Font().withPointHeight (14.0f));
    g.drawText ("Type your preset name and hit enter", 0, 0, getWidth(), 50, juce::Justification::centred, true);
}
