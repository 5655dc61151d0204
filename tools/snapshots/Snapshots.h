#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

// A snapshot family is a function that paints pictures and writes them into a folder.
// Each .cpp registers its families with a static `SnapshotRegistration`, so adding a family
// never touches another file.
namespace ovarn::snapshots
{
using Family = std::function<void (const juce::File& outputFolder)>;

struct SnapshotRegistration
{
    SnapshotRegistration (const char* name, Family family);
};

/** Writes the image as a PNG (replacing any older file) and prints the path. */
void writePng (const juce::Image& image, const juce::File& file);

/** Paints a component into an image at the given scale, with no display. */
juce::Image paintComponent (juce::Component& component, float scale = 1.0f);
} // namespace ovarn::snapshots
