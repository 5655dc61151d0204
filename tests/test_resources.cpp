// The images compiled into the plug-in: each decodes at its listed pixel size (twice its size
// in the window), keeps an alpha channel for drawing over the panel, and holds real art.

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include "BinaryData.h"
#include <set>

namespace
{
// Expected result for one embedded image: its resource key, which is the catalogue's file name
// with the dot written as an underscore, and the pixel size it must decode to.
struct EmbeddedImage
{
    const char* resource;
    int width, height;
};

// One row per image. The table drives both the parameterised test (one instance per row) and the
// corner-transparency loop, so a new image needs a row here at its 2x size. "body2x_png" is
// singled out by name further down.
const EmbeddedImage embeddedImages[] = {
    { "body2x_png", 742, 1366 },
    { "icn_preset_hover2x_png", 46, 32 },
    { "icn_preset_down2x_png", 46, 32 },
    { "broken_link_hover2x_png", 48, 20 },
    { "link_hover2x_png", 48, 20 },
    { "link2x_png", 44, 20 },
    { "icn_triangle_up_regular2x_png", 24, 14 },
    { "icn_triangle_up_down2x_png", 24, 14 },
    { "icn_triangle_down_regular2x_png", 24, 14 },
    { "icn_triangle_down_hover2x_png", 24, 14 },
    { "btn_sine_hover2x_png", 44, 44 },
    { "btn_sine_selected2x_png", 44, 44 },
    { "btn_triangle_hover2x_png", 44, 44 },
    { "btn_triangle_selected2x_png", 44, 44 },
    { "btn_saw_hover2x_png", 44, 44 },
    { "btn_saw_selected2x_png", 44, 44 },
    { "btn_square_hover2x_png", 44, 44 },
    { "btn_square_selected2x_png", 44, 44 },
    { "btn_rndm_sqr_hover2x_png", 44, 44 },
    { "btn_rndm_sqr_selected2x_png", 44, 44 },
    { "btn_rndm_sine_hover2x_png", 44, 44 },
    { "btn_rndm_sine_selected2x_png", 44, 44 },
    { "btn_rtrig_hover2x_png", 52, 52 },
    { "btn_rtrig_selected2x_png", 52, 52 },
    { "btn_tempo_hover2x_png", 52, 52 },
    { "btn_tempo_selected2x_png", 52, 52 },
};

// An unknown key yields nullptr and so an empty image, which the tests see as isValid() false
// rather than as a crash. Decoding goes through the image cache, which the shared-pixel test below
// depends on.
juce::Image loadEmbedded (const char* resource)
{
    int size = 0;
    const char* data = BinaryData::getNamedResource (resource, size);
    if (data == nullptr)
        return {};
    return juce::ImageCache::getFromMemory (data, size);
}

// Both loop conditions test the cap, so the scan stops as soon as `enough` distinct ARGB values
// are seen. A varied 742x1366 panel is therefore not read in full. Each insert adds at most one
// value, so the result never exceeds `enough`.
int countDistinctColours (const juce::Image& image, int enough)
{
    std::set<juce::uint32> seen;
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < pixels.height && (int) seen.size() < enough; ++y)
        for (int x = 0; x < pixels.width && (int) seen.size() < enough; ++x)
            seen.insert (pixels.getPixelColour (x, y).getARGB());
    return (int) seen.size();
}

// Counts every pixel with nonzero alpha, however faint, over the whole image.
int countVisiblePixels (const juce::Image& image)
{
    int visible = 0;
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            visible += pixels.getPixelColour (x, y).getAlpha() > 0 ? 1 : 0;
    return visible;
}

// An empty fixture that exists only to give the parameterised tests their parameter type.
class EmbeddedImages : public ::testing::TestWithParam<EmbeddedImage> {};
} // namespace

TEST_P (EmbeddedImages, DecodesAtItsSizeWithAlphaAndHoldsArt)
{
    const auto& expected = GetParam();
    const auto image = loadEmbedded (expected.resource);

    // Asserting here stops this instance early, so the size and pixel checks never read an empty
    // image.
    ASSERT_TRUE (image.isValid()) << expected.resource << " is missing or does not decode";
    EXPECT_EQ (image.getWidth(), expected.width);
    EXPECT_EQ (image.getHeight(), expected.height);
    EXPECT_TRUE (image.hasAlphaChannel());

    // a flat placeholder has one colour; drawn art has shading and anti-aliased edges
    EXPECT_GE (countDistinctColours (image, 8), 8) << expected.resource << " looks blank";
    // More than a tenth of the area must be visible. For example, a 44x44 button has 1936 pixels,
    // 1936 / 10 is 193 in integer division, so it needs at least 194 visible pixels.
    EXPECT_GT (countVisiblePixels (image), image.getWidth() * image.getHeight() / 10) << expected.resource;
}

// Each instance is named after its resource key, so a failure names the image. Every key here uses
// only letters, digits and underscores, which test names need.
INSTANTIATE_TEST_SUITE_P (EveryImage, EmbeddedImages, ::testing::ValuesIn (embeddedImages),
                          [] (const auto& testInfo) { return std::string (testInfo.param.resource); });

TEST (EmbeddedImages, ButtonArtIsTransparentAroundItsShape)
{
    // button images are drawn over the panel: their corners must let it show through
    for (const auto& entry : embeddedImages)
    {
        // The panel is meant to be opaque, so it is checked separately below.
        if (juce::String (entry.resource) == "body2x_png")
            continue;
        const auto image = loadEmbedded (entry.resource);
        ASSERT_TRUE (image.isValid());
        // The bottom-left pixel stands in for the corners. A shape that fills its box there fails.
        EXPECT_EQ (image.getPixelAt (0, image.getHeight() - 1).getAlpha(), 0) << entry.resource;
    }
}

TEST (EmbeddedImages, PanelIsOpaqueEverywhere)
{
    const auto panel = loadEmbedded ("body2x_png");
    ASSERT_TRUE (panel.isValid());
    const juce::Image::BitmapData pixels (panel, juce::Image::BitmapData::readOnly);
    // Sampling every third pixel each way reads about a ninth of the panel. ASSERT stops at the
    // first non-opaque sample, so one bad image logs a single failure.
    for (int y = 0; y < pixels.height; y += 3)
        for (int x = 0; x < pixels.width; x += 3)
            ASSERT_EQ (pixels.getPixelColour (x, y).getAlpha(), 255) << "at " << x << ", " << y;
}

TEST (EmbeddedImages, RepeatedLoadsShareOneDecodedImage)
{
    const auto first = loadEmbedded ("btn_saw_hover2x_png");
    const auto second = loadEmbedded ("btn_saw_hover2x_png");
    ASSERT_TRUE (first.isValid());
    // Equal pixel-data pointers show that the second load reused the cached decode instead of
    // decoding again.
    EXPECT_EQ (first.getPixelData(), second.getPixelData());
}

TEST (EmbeddedTypeface, IsTheOpenTypeFaceWithItsLicenceBeside)
{
    ASSERT_GT (BinaryData::DosisSemiBold_otfSize, 0);
    // An OpenType file with CFF outlines begins with the tag "OTTO", which tells it apart from a
    // TrueType file.
    EXPECT_EQ (juce::String (BinaryData::DosisSemiBold_otf, 4), "OTTO");

    // The licence is looked up two directory levels above the fixtures path, under resources.
    const auto licence = juce::File (OVARN_TEST_FIXTURES).getParentDirectory().getParentDirectory()
                             .getChildFile ("resources/Dosis-OFL.txt");
    EXPECT_TRUE (licence.loadFileAsString().contains ("SIL OPEN FONT LICENSE Version 1.1"));
}
