#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ovarn::art
{
/** Paints the whole panel in window pixels, from the window's layout table. */
void paintPanel (juce::Graphics&);

/** The panel at a scale of the window's size (2 gives the embedded art). */
juce::Image renderPanel (float scale);
} // namespace ovarn::art
