// The look and feel: one embedded face for every text, the menu's flat background and frame,
// and double-resolution button art drawn at half size exactly over its button.

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include "editor/OvarnLnF.h"
#include <cstdlib>

namespace
{
/** Installs a look and feel as the process default for one test, with a fresh typeface
    cache, and puts everything back afterwards. */
class DefaultLook : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::Typeface::clearTypefaceCache();
        juce::LookAndFeel::setDefaultLookAndFeel (&look);
    }

    void TearDown() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        juce::Typeface::clearTypefaceCache();
    }

    OvarnLnF look;
};

juce::Image textImage (const juce::Font& font, const juce::String& text)
{
    juce::Image image (juce::Image::ARGB, 160, 40, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    g.setFont (font);
    g.drawText (text, image.getBounds(), juce::Justification::centredLeft, false);
    return image;
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

int countInkedPixels (const juce::Image& image)
{
    int inked = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            inked += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
    return inked;
}

/** A 46 x 32 image whose 2 x 2 blocks are each one colour, 10 levels apart from their
    neighbours, so its half-size drawing is known pixel by pixel. */
juce::Image blockyImage()
{
    juce::Image image (juce::Image::ARGB, 46, 32, true);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 46; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) (10 * (x / 2)), (juce::uint8) (15 * (y / 2)), (juce::uint8) 200));
    return image;
}

/** True when the drawing shows the image's block under every pixel of the 23 x 16 button.
    The resampler may soften the outermost pixels by a level or two; a shift or a wrong
    scale moves a whole block (10 levels or more). */
::testing::AssertionResult showsBlocksExactly (const juce::Image& drawn, const juce::Image& art)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 23; ++x)
        {
            const auto d = drawn.getPixelAt (x, y), a = art.getPixelAt (2 * x, 2 * y);
            const int diff = juce::jmax (std::abs (d.getRed() - a.getRed()), std::abs (d.getGreen() - a.getGreen()),
                                         std::abs (d.getBlue() - a.getBlue()), std::abs (d.getAlpha() - a.getAlpha()));
            if (diff > 3)
                return ::testing::AssertionFailure() << "pixel " << x << ", " << y << " is "
                                                     << d.toDisplayString (true) << ", expected " << a.toDisplayString (true);
        }
    return ::testing::AssertionSuccess();
}

juce::Image snapshot (juce::Component& c)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
}
} // namespace

TEST_F (DefaultLook, EmbeddedFaceLoadsAndDraws)
{
    const auto face = OvarnLnF::createEmbeddedTypeface();
    ASSERT_NE (face, nullptr);
    EXPECT_EQ (face->getName(), "Dosis");
    EXPECT_EQ (face->getStyle(), "SemiBold");
    EXPECT_GT (countInkedPixels (textImage (juce::Font (face).withHeight (20.0f), "PITCH 12 semi")), 100);
}

TEST_F (DefaultLook, EveryFamilyAndStyleComesBackInTheEmbeddedFace)
{
    const auto embedded = juce::Font (OvarnLnF::createEmbeddedTypeface()).withPointHeight (20.0f);

    struct Request { const char* family; int style; };
    const Request requests[] = { { "Times New Roman", juce::Font::plain },
                                 { "DejaVu Serif", juce::Font::bold },
                                 { "Courier", juce::Font::italic },
                                 { "<Sans-Serif>", juce::Font::bold | juce::Font::italic } };

    for (const auto& r : requests)
    {
        const auto font = juce::Font (r.family, 20.0f, r.style).withPointHeight (20.0f);
        const auto typeface = font.getTypefacePtr();
        ASSERT_NE (typeface, nullptr) << r.family;
        EXPECT_EQ (typeface->getName(), "Dosis") << r.family;
        EXPECT_NEAR (font.getHeightInPoints(), 20.0f, 0.01f);

        // same outlines as the embedded face at the same size (no synthetic bold or slant)
        const auto asRequested = juce::Font (r.family, 20.0f, juce::Font::plain).withPointHeight (20.0f);
        EXPECT_TRUE (samePixels (textImage (asRequested, "Formant 24"), textImage (embedded, "Formant 24"))) << r.family;
    }
}

TEST_F (DefaultLook, LabelOfAnotherFamilyIsDrawnInTheEmbeddedFace)
{
    juce::Label label ({}, "X-FADE");
    label.setBounds (0, 0, 120, 30);
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setFont (juce::Font ("Liberation Serif", 20.0f, juce::Font::plain).withPointHeight (20.0f));

    juce::Label reference ({}, "X-FADE");
    reference.setBounds (0, 0, 120, 30);
    reference.setColour (juce::Label::textColourId, juce::Colours::white);
    reference.setFont (juce::Font (OvarnLnF::createEmbeddedTypeface()).withPointHeight (20.0f));

    EXPECT_TRUE (samePixels (snapshot (label), snapshot (reference)));
}

TEST_F (DefaultLook, PopupMenuIsFlatWithAOnePixelLightFrame)
{
    juce::Image image (juce::Image::ARGB, 40, 30, true);
    {
        juce::Graphics g (image);
        look.drawPopupMenuBackground (g, 40, 30);
    }
    const juce::Colour frame (0xffe7e7e7), background (0xff282828);
    for (auto [x, y] : { std::pair { 0, 0 }, { 39, 0 }, { 0, 29 }, { 39, 29 }, { 20, 0 }, { 0, 15 }, { 39, 15 }, { 20, 29 } })
        EXPECT_EQ (image.getPixelAt (x, y), frame) << x << ", " << y;
    for (auto [x, y] : { std::pair { 1, 1 }, { 38, 28 }, { 20, 15 }, { 1, 28 } })
        EXPECT_EQ (image.getPixelAt (x, y), background) << x << ", " << y;
}

TEST_F (DefaultLook, PopupMenuItemsInTheirColoursAndFourteenPointFace)
{
    const auto font = look.getPopupMenuFont();
    EXPECT_NEAR (font.getHeightInPoints(), 14.0f, 0.01f);
    EXPECT_EQ (font.getTypefacePtr()->getName(), "Dosis");

    // a highlighted item: dark text on the menu's blue
    juce::Image image (juce::Image::ARGB, 120, 24, true);
    {
        juce::Graphics g (image);
        look.drawPopupMenuItem (g, { 0, 0, 120, 24 }, false, true, true, false, false,
                                "Load bank", {}, nullptr, nullptr);
    }
    EXPECT_EQ (image.getPixelAt (118, 2), juce::Colour (0xff73bff3));
    bool darkText = false;
    for (int x = 0; x < 120 && ! darkText; ++x)
        for (int y = 0; y < 24 && ! darkText; ++y)
            darkText = image.getPixelAt (x, y).getBrightness() < juce::Colour (0xff393939).getBrightness() + 0.04f;
    EXPECT_TRUE (darkText);

    EXPECT_EQ (look.findColour (juce::PopupMenu::textColourId), juce::Colour (0xffbababa));
    EXPECT_EQ (look.findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0xff282828));
    EXPECT_EQ (look.findColour (juce::PopupMenu::highlightedTextColourId), juce::Colour (0xff393939));
}

TEST_F (DefaultLook, AlertBoxLightTextOnDarkInTheEmbeddedFace)
{
    EXPECT_EQ (look.findColour (juce::AlertWindow::backgroundColourId), juce::Colour (0xff282828));
    EXPECT_EQ (look.findColour (juce::AlertWindow::textColourId), juce::Colour (0xffeeeeee));
    EXPECT_EQ (look.getAlertWindowTitleFont().getTypefacePtr()->getName(), "Dosis");
    EXPECT_EQ (look.getAlertWindowMessageFont().getTypefacePtr()->getName(), "Dosis");
}

TEST_F (DefaultLook, TooltipIsLightTextOnDark)
{
    juce::Image image (juce::Image::ARGB, 80, 24, true);
    {
        juce::Graphics g (image);
        look.drawTooltip (g, "Pitch LFO", 80, 24);
    }
    EXPECT_EQ (image.getPixelAt (2, 2), juce::Colour (0xff202020));
    float brightest = 0.0f;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 80; ++x)
            brightest = juce::jmax (brightest, image.getPixelAt (x, y).getPerceivedBrightness());
    EXPECT_GT (brightest, juce::Colour (0xff202020).getPerceivedBrightness() + 0.4f);
}

TEST_F (DefaultLook, ImageButtonDrawsItsDoubleSizeImageExactlyOverTheButton)
{
    const auto art = blockyImage();
    juce::ImageButton button ("Presets");
    button.setLookAndFeel (&look);
    // the framework would centre and stretch the image; the look ignores that placement
    button.setImages (false, false, true, art, 0.3f, juce::Colours::red.withAlpha (0.5f),
                      art, 1.0f, {}, art, 1.0f, {});
    button.setBounds (0, 0, 23, 16);

    EXPECT_TRUE (showsBlocksExactly (snapshot (button), art));

    button.setLookAndFeel (nullptr);
}

TEST_F (DefaultLook, ImageButtonWithAnEmptyImageDrawsNothing)
{
    for (float opacity : { 0.0f, 0.5f, 1.0f })
    {
        juce::ImageButton button ("Presets");
        button.setLookAndFeel (&look);
        button.setImages (false, false, true, {}, opacity, juce::Colours::red, {}, opacity, juce::Colours::red,
                          {}, opacity, juce::Colours::red);
        button.setBounds (0, 0, 23, 16);
        EXPECT_EQ (countInkedPixels (snapshot (button)), 0) << opacity;
        button.setLookAndFeel (nullptr);
    }
}

TEST_F (DefaultLook, ToggleButtonShowsItsImageOnlyWhenOn)
{
    look.toggleImage = blockyImage();
    juce::ToggleButton button ("toggle");
    button.setLookAndFeel (&look);
    button.setBounds (0, 0, 23, 16);

    EXPECT_EQ (countInkedPixels (snapshot (button)), 0);

    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (showsBlocksExactly (snapshot (button), look.toggleImage));

    button.setLookAndFeel (nullptr);
}

TEST (LookAndFeel, ToggleButtonWithoutAnImageDrawsNothingWhenOn)
{
    OvarnLnF look;
    juce::ToggleButton button ("toggle");
    button.setLookAndFeel (&look);
    button.setBounds (0, 0, 30, 20);
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (countInkedPixels (snapshot (button)), 0);
    button.setLookAndFeel (nullptr);
}
