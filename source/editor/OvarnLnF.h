#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The plug-in's look: one typeface for every text, dark menus and alert boxes with blue
    accents, and button art drawn at double resolution and shown at half size.

    The editor makes one instance the default look and feel of the process, so popup menus,
    alert boxes, call-out boxes and tooltips take it too. */
class OvarnLnF : public juce::LookAndFeel_V3
{
public:
    OvarnLnF();
    ~OvarnLnF() override;

    /** Every request, whatever its family, size or style, gets the embedded face. */
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    /** Draws `toggleImage` at half size at the button's origin while the button is on. */
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** A flat fill in the menu's background colour inside a one-pixel light frame. */
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;

    juce::Font getPopupMenuFont() override;

    /** Draws the state's image at half size at the button's origin, ignoring the placement,
        overlay colour and opacity the framework computed; an empty image draws nothing. */
    void drawImageButton (juce::Graphics&, juce::Image*,
                          int imageX, int imageY, int imageW, int imageH,
                          const juce::Colour& overlayColour, float imageOpacity,
                          juce::ImageButton&) override;

    /** The embedded typeface, decoded from the plug-in's own bytes. */
    static juce::Typeface::Ptr createEmbeddedTypeface();

    static constexpr juce::uint32 menuFrameColour = 0xffe7e7e7;
    static constexpr float popupMenuFontHeight = 14.0f;

    juce::Image toggleImage;

private:
    juce::Typeface::Ptr typeface;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OvarnLnF)
};
