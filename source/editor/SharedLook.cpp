#include "SharedLook.h"

SharedLook::SharedLook()
{
    previousDefault = &juce::LookAndFeel::getDefaultLookAndFeel();

    // typefaces cached under another look would keep their face
    juce::Typeface::clearTypefaceCache();
    juce::LookAndFeel::setDefaultLookAndFeel (&look);
    juce::Font().getTypefacePtr();   // loads the embedded face now, not at the first paint
}

SharedLook::~SharedLook()
{
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &look)
        juce::LookAndFeel::setDefaultLookAndFeel (previousDefault.get());

    juce::Typeface::clearTypefaceCache();
}
