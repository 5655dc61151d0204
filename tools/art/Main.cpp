// ovarn-art: draws every image the plug-in embeds, from the layout table and the art's style.
//
//   ovarn-art <folder>            writes the PNGs into the folder (resources/ to update them)
//   ovarn-art --check <folder>    renders every image and compares it with the PNG in the
//                                 folder: same size, alpha channel, pixels within a tolerance

#include "ArtCatalogue.h"
#include "ArtCompare.h"
#include "ArtPainter.h"
#include <iostream>

namespace
{
int writeAll (const juce::File& folder)
{
    folder.createDirectory();
    for (const auto& piece : ovarn::art::catalogue())
    {
        const auto file = folder.getChildFile (piece.fileName);
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        if (! out.openedOk() || ! png.writeImageToStream (ovarn::art::render (piece), out))
        {
            std::cerr << "could not write " << file.getFullPathName() << "\n";
            return 1;
        }
        std::cout << file.getFullPathName() << "\n";
    }
    return 0;
}

int checkAll (const juce::File& folder)
{
    int failures = 0;
    for (const auto& piece : ovarn::art::catalogue())
    {
        const auto file = folder.getChildFile (piece.fileName);
        const auto committed = juce::ImageFileFormat::loadFrom (file);
        const auto report = ovarn::art::compare (ovarn::art::render (piece), committed);
        std::cout << (report.matches ? "same   " : "DIFFERS ") << piece.fileName << "  " << report.summary << "\n";
        failures += report.matches ? 0 : 1;
    }
    if (failures > 0)
        std::cerr << failures << " image(s) differ from their sources: run scripts/make-art.sh\n";
    return failures == 0 ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI gui;
    ovarn::art::ScopedArtTypeface typeface;

    const juce::StringArray args (argv + 1, argc - 1);
    const auto here = juce::File::getCurrentWorkingDirectory();
    if (args.size() == 2 && args[0] == "--check")
        return checkAll (here.getChildFile (args[1]));
    if (args.size() == 1 && ! args[0].startsWith ("-"))
        return writeAll (here.getChildFile (args[0]));

    std::cerr << "usage: ovarn-art <folder> | ovarn-art --check <folder>\n";
    return 2;
}
