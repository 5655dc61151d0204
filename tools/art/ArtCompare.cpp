/*
 * Decides whether a committed image still matches freshly rendered art and returns the verdict
 * with a one-line summary. Three structural checks run first, in order: presence, size, then
 * alpha. The first one that fails returns before any pixel is read. Otherwise every pixel pair is
 * compared, and both the share of badly differing pixels and the mean difference must stay within
 * limits.
 */
#include "ArtCompare.h"
#include <cmath>

namespace ovarn::art
{
Comparison compare (const juce::Image& rendered, const juce::Image& committed)
{
    // A file that failed to load arrives here as a null image.
    if (committed.isNull())
        return { false, "missing or unreadable" };
    if (committed.getWidth() != rendered.getWidth() || committed.getHeight() != rendered.getHeight())
        return { false, "size " + juce::String (committed.getWidth()) + "x" + juce::String (committed.getHeight())
                            + ", expected " + juce::String (rendered.getWidth()) + "x" + juce::String (rendered.getHeight()) };
    if (! committed.hasAlphaChannel())
        return { false, "no alpha channel" };

    const juce::Image::BitmapData a (rendered, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b (committed, juce::Image::BitmapData::readOnly);
    const auto pixels = (double) a.width * a.height;
    long long straying = 0;
    double total = 0.0;

    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
        {
            const auto p = a.getPixelColour (x, y), q = b.getPixelColour (x, y);
            // A pixel's distance is its largest single channel difference. For example, a
            // difference of 3 in red and 30 in alpha counts as 30, which is one stray pixel.
            const int d = juce::jmax (std::abs ((int) p.getAlpha() - (int) q.getAlpha()),
                                      std::abs ((int) p.getRed() - (int) q.getRed()),
                                      std::abs ((int) p.getGreen() - (int) q.getGreen()),
                                      std::abs ((int) p.getBlue() - (int) q.getBlue()));
            total += d;
            straying += d > 24 ? 1 : 0;
        }

    const double strayShare = (double) straying / pixels, mean = total / pixels;
    // For a 742x1366 panel of 1,013,572 pixels, 0.0002 of the area allows up to 202 stray pixels,
    // and the mean per pixel must stay below 0.5.
    const bool ok = strayShare <= 0.0002 && mean < 0.5;
    return { ok, juce::String (straying) + " pixels off, mean difference " + juce::String (mean, 3) };
}
} // namespace ovarn::art
