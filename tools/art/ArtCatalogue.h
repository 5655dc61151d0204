#pragma once

#include <juce_graphics/juce_graphics.h>
#include <functional>
#include <vector>

namespace ovarn::art
{
/** One image of the plug-in's resources: its file name, its pixel size (twice its size in the
    window) and how to draw it in window pixels. */
struct ArtPiece
{
    juce::String fileName;
    int width = 0, height = 0;
    std::function<void (juce::Graphics&)> paint;
};

/** Every image the plug-in embeds. */
const std::vector<ArtPiece>& catalogue();

/** Renders a piece at its pixel size (art at twice the window's resolution). */
juce::Image render (const ArtPiece&);
} // namespace ovarn::art
