/*
 * Keeps a registry from family name to painting function, filled by static SnapshotRegistration
 * objects, and main runs every family, or only those named, each into a subfolder of the output
 * folder named after it. Families run in the map's sorted name order.
 */
#include "Snapshots.h"
#include <iostream>
#include <map>

namespace ovarn::snapshots
{
static std::map<juce::String, Family>& families()
{
    // A function-local static exists before any file's static registration uses it, whatever order
    // the files are initialised in.
    static std::map<juce::String, Family> all;
    return all;
}

SnapshotRegistration::SnapshotRegistration (const char* name, Family family)
{
    // Registering the same name twice keeps only the later family.
    families()[name] = std::move (family);
}

void writePng (const juce::Image& image, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    // Deleting first keeps an existing file's bytes from surviving alongside the new image.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    if (! out.openedOk() || ! png.writeImageToStream (image, out))
    {
        std::cerr << "could not write " << file.getFullPathName() << "\n";
        return;
    }
    std::cout << file.getFullPathName() << "\n";
}

juce::Image paintComponent (juce::Component& component, float scale)
{
    // The image is clipped to the component and multiplied by the scale, so a 100-pixel-wide
    // component at scale 2 gives 200 pixels.
    return component.createComponentSnapshot (component.getLocalBounds(), true, scale);
}
} // namespace ovarn::snapshots

// Usage: ovarn-snapshots [output folder] [family ...]
// With no family names every family is written. The folder defaults to "snapshots" in the
// current directory.
int main (int argc, char** argv)
{
    using namespace ovarn::snapshots;
    juce::ScopedJuceInitialiser_GUI gui;

    const juce::File folder = argc > 1 ? juce::File::getCurrentWorkingDirectory().getChildFile (argv[1])
                                       : juce::File::getCurrentWorkingDirectory().getChildFile ("snapshots");
    juce::StringArray wanted;
    // Every argument after the folder is a family name, matched exactly.
    for (int i = 2; i < argc; ++i)
        wanted.add (argv[i]);

    int written = 0;
    for (auto& [name, family] : families())
    {
        if (! wanted.isEmpty() && ! wanted.contains (name))
            continue;
        family (folder.getChildFile (name));
        // A family counts as written even if it wrote nothing, as the screen family does without a
        // display.
        ++written;
    }

    // Nonzero exit when, for instance, every given name is misspelt.
    if (written == 0)
    {
        std::cerr << "no snapshot family matched\n";
        return 1;
    }
    return 0;
}
