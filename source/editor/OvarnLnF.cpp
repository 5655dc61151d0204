/*
 * Supplies the plug-in's look. The constructor sets the colour scheme and decodes the embedded
 * typeface once, and getTypefaceForFont and getPopupMenuFont then hand that typeface out for all
 * text. Toggle and image buttons are drawn from double-size art through drawAtHalfSize at the
 * button's origin, and popup menus get a flat fill with a one-pixel frame. Without the binary
 * resources the typeface stays null and fonts fall back to the base look.
 */
#include "OvarnLnF.h"

#if OVARN_HAS_BINARY_DATA
 #include "BinaryData.h"
#endif

namespace
{
// Images are drawn at twice the window's resolution; this brings them to window pixels.
constexpr float artToWindowScale = 0.5f;

void drawAtHalfSize (juce::Graphics& g, const juce::Image& image)
{
    // A null image, such as a toggleImage never assigned, draws nothing.
    if (image.isNull())
        return;

    // Full opacity, so an opacity left in the context by earlier drawing does not fade the art.
    g.setOpacity (1.0f);
    // false keeps the image's own colours instead of filling its alpha with the current brush.
    g.drawImageTransformed (image, juce::AffineTransform::scale (artToWindowScale), false);
}
} // namespace

OvarnLnF::OvarnLnF()
{
    using namespace juce;

    // Transparent backgrounds and outlines let text editors sit directly on the panel art.
    setColour (TextEditor::backgroundColourId, Colour (0x00000000));
    setColour (Label::textColourId, Colour (0xff484848));
    setColour (TextEditor::textColourId, Colour (0xff484848));
    setColour (TextEditor::highlightColourId, Colour (0xff73bffe));
    setColour (TextEditor::highlightedTextColourId, Colour (0xff393939));
    setColour (TextEditor::outlineColourId, Colour (0x00000000));
    setColour (TextEditor::focusedOutlineColourId, Colour (0x00000000));
    setColour (TextEditor::shadowColourId, Colour (0x00000000));
    setColour (TooltipWindow::backgroundColourId, Colour (0xff202020));
    setColour (TooltipWindow::outlineColourId, Colour (0xff202020));
    setColour (TooltipWindow::textColourId, Colour (0xffbbbbbb));
    setColour (PopupMenu::backgroundColourId, Colour (0xff282828));
    setColour (PopupMenu::textColourId, Colour (0xffbababa));
    setColour (PopupMenu::headerTextColourId, Colour (0xff73bff3));
    setColour (PopupMenu::highlightedBackgroundColourId, Colour (0xff73bff3));
    setColour (PopupMenu::highlightedTextColourId, Colour (0xff393939));
    setColour (AlertWindow::backgroundColourId, Colour (0xff282828));
    setColour (AlertWindow::textColourId, Colour (0xffeeeeee));
    setColour (AlertWindow::outlineColourId, Colour (0xffeeeeee));
    setColour (CaretComponent::caretColourId, Colour (0xff73bffe));
    setColour (TextButton::buttonColourId, Colour (0xff393939));
    setColour (TextButton::buttonOnColourId, Colour (0xff73bffe));
    setColour (TextButton::textColourOffId, Colour (0xff73bffe));
    setColour (TextButton::buttonColourId, Colour (0xff393939));
    setColour (HyperlinkButton::textColourId, Colour (0xff73bffe));

    // Decoded once here; every later font request shares this one object.
    typeface = createEmbeddedTypeface();
}

OvarnLnF::~OvarnLnF() = default;

juce::Typeface::Ptr OvarnLnF::createEmbeddedTypeface()
{
#if OVARN_HAS_BINARY_DATA
    return juce::Typeface::createSystemTypefaceFor (BinaryData::DosisSemiBold_otf,
                                                    (size_t) BinaryData::DosisSemiBold_otfSize);
#else
    return {};
#endif
}

juce::Typeface::Ptr OvarnLnF::getTypefaceForFont (const juce::Font& font)
{
    if (typeface != nullptr)
        return typeface;

    // Only reachable in a build without the embedded resources.
    return LookAndFeel_V3::getTypefaceForFont (font);
}

void OvarnLnF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    // The off state draws nothing, and the highlight and down flags are ignored.
    if (button.getToggleState())
        drawAtHalfSize (g, toggleImage);
}

void OvarnLnF::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
    g.setColour (juce::Colour (menuFrameColour));
    // Drawn after the fill so the frame stays on top along the menu's outer edge.
    g.drawRect (0, 0, width, height, 1);
}

juce::Font OvarnLnF::getPopupMenuFont()
{
    // Point height depends on the face's metrics, so take them from the face that will draw.
    const juce::Font plain = typeface != nullptr ? juce::Font (typeface) : juce::Font();
    return plain.withPointHeight (popupMenuFontHeight);
}

void OvarnLnF::drawImageButton (juce::Graphics& g, juce::Image* image, int, int, int, int,
                                const juce::Colour&, float, juce::ImageButton&)
{
    if (image != nullptr)
        drawAtHalfSize (g, *image);
}
