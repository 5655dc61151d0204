#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ovarn::art
{
struct Comparison
{
    bool matches = false;
    juce::String summary;
};

/** Compares freshly rendered art with a committed image. Rendering may differ by rounding
    between machines (font rasterising, compiler), so a few pixels may stray a little:
    sizes must be equal, the committed image must have an alpha channel, at most 0.2% of the
    pixels may differ by more than 24 levels in any channel, and the mean difference must
    stay under one level. */
Comparison compare (const juce::Image& rendered, const juce::Image& committed);
} // namespace ovarn::art
