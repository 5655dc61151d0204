#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The plug-in's look: one typeface, dark panels, blue accents, double-resolution art. */
class OvarnLnF : public juce::LookAndFeel_V3
{
public:
    OvarnLnF();
    ~OvarnLnF() override;

    juce::Image toggleImage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OvarnLnF)
};
