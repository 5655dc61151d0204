// The window's layout table as the panel art reads it: every control and read-out sits on a
// section plate, plates do not overlap, and the printed captions never run under a control
// or a read-out's text.

#include <gtest/gtest.h>
#include "editor/EditorLayout.h"
#include <string>
#include <vector>

namespace
{
namespace L = ovarn::layout;

bool inside (L::Box inner, L::Box outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() && inner.bottom() <= outer.bottom();
}

bool overlaps (L::Box a, L::Box b)
{
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

struct Named
{
    std::string name;
    L::Box box;
};

const L::Box plates[] = { L::panel::knobSection, L::panel::crossfadeSection, L::panel::modulationSection,
                          L::panel::bottomSection };

/** The text lines the read-outs draw: one line at the top, and for the two-line read-outs a
    second line at their value offset. */
std::vector<Named> readoutTextLines()
{
    const auto top = [] (L::Box b) { return L::Box { b.x, b.y, b.w, b.h < 16 ? b.h : 16 }; };
    const auto second = [] (L::Box b, int y) { return L::Box { b.x, b.y + y, b.w, 16 }; };
    return { { "PITCH", top (L::pitchLabel) }, { "FORMANT", top (L::formantLabel) },
             { "PITCH W", top (L::wheelLabel) }, { "GLIDE", top (L::glideLabel) },
             { "X-FADE", top (L::crossfadeLabel) }, { "DELAY", top (L::delayLabel) },
             { "POLY", top (L::polyLabel) },
             { "ENV", top (L::envLabel) }, { "ENV value", second (L::envLabel, 87) },
             { "LFO", top (L::lfoLabel) }, { "LFO value", second (L::lfoLabel, 87) },
             { "AMP", top (L::ampLabel) }, { "AMP value", second (L::ampLabel, 18) } };
}

/** Controls that draw over their whole box: print under them would be covered or confusing. */
std::vector<Named> solidControls()
{
    const auto lfo = [] (L::Box b) { return L::within (L::lfoPanel, b); };
    return { { "Pitch", L::pitchKnob }, { "Formant", L::formantKnob }, { "Link image", L::linkImage },
             { "Crossfade", L::crossfadeBar }, { "Envelope", L::envEditor }, { "Amp envelope", L::ampEditor },
             { "Wet", L::wetBar }, { "Poly", L::polySelector }, { "Glide", L::glideKnob }, { "Delay", L::delayKnob },
             { "Wheel Up", L::wheelUp }, { "Wheel Down", L::wheelDown }, { "Presets", L::presetsButton },
             { "Version", L::versionLabel }, { "Loop display", L::loopDisplay },
             { "trig", lfo (L::lfo::trigButton) }, { "tempo", lfo (L::lfo::tempoButton) },
             { "sin", lfo (L::lfo::sinButton) }, { "tri", lfo (L::lfo::triButton) }, { "saw", lfo (L::lfo::sawButton) },
             { "sqr", lfo (L::lfo::sqrButton) }, { "rnd", lfo (L::lfo::rndButton) }, { "slw", lfo (L::lfo::slwButton) },
             { "LFO curve", lfo (L::lfo::curveView) } };
}

std::vector<Named> printedCaptions()
{
    std::vector<Named> all;
    for (const auto& c : L::panel::captions)
        all.push_back ({ c.text, c.box });
    all.push_back ({ L::panel::presetsCaption.text, L::panel::presetsCaption.box });
    all.push_back ({ L::panel::makersMark.text, L::panel::makersMark.box });
    all.push_back ({ "logo", L::panel::logo });
    return all;
}
} // namespace

TEST (PanelLayout, PlatesLieInTheWindowWithoutOverlapping)
{
    const L::Box window { 0, 0, L::windowWidth, L::windowHeight };
    for (size_t i = 0; i < std::size (plates); ++i)
    {
        EXPECT_TRUE (inside (plates[i], window)) << "plate " << i;
        EXPECT_FALSE (overlaps (plates[i], L::loopDisplay)) << "plate " << i;
        for (size_t j = i + 1; j < std::size (plates); ++j)
            EXPECT_FALSE (overlaps (plates[i], plates[j])) << "plates " << i << " and " << j;
    }
}

TEST (PanelLayout, EveryControlAndReadoutSitsOnAPlate)
{
    std::vector<Named> placed = solidControls();
    for (const auto& line : readoutTextLines())
        placed.push_back (line);
    placed.push_back ({ "LFO panel", L::lfoPanel });
    for (auto ring : { L::pitchLfoRing, L::formantLfoRing, L::pitchEnvRing, L::formantEnvRing })
        placed.push_back ({ "ring", ring });

    for (const auto& item : placed)
    {
        if (item.name == "Loop display" || item.name == "Presets" || item.name == "Version")
            continue; // the strip spans the window; the header sits above the plates
        bool onAPlate = false;
        for (auto plate : plates)
            onAPlate = onAPlate || inside (item.box, plate);
        EXPECT_TRUE (onAPlate) << item.name;
    }
    EXPECT_LT (L::presetsButton.bottom(), L::panel::knobSection.y);
    EXPECT_LT (L::versionLabel.bottom(), L::panel::knobSection.y);
}

TEST (PanelLayout, CaptionsStayClearOfControlsReadoutsAndEachOther)
{
    const auto captions = printedCaptions();
    std::vector<Named> clear = solidControls();
    for (const auto& line : readoutTextLines())
        clear.push_back (line);

    for (size_t i = 0; i < captions.size(); ++i)
    {
        for (const auto& other : clear)
            EXPECT_FALSE (overlaps (captions[i].box, other.box)) << captions[i].name << " runs under " << other.name;
        for (size_t j = i + 1; j < captions.size(); ++j)
            EXPECT_FALSE (overlaps (captions[i].box, captions[j].box)) << captions[i].name << " and " << captions[j].name;
    }
}

TEST (PanelLayout, ScreensHoldTheControlsThatDrawOnThem)
{
    EXPECT_TRUE (inside (L::within (L::lfoPanel, L::lfo::curveView), L::panel::lfoScreen));
    EXPECT_TRUE (inside (L::envEditor, L::panel::envScreen));
    EXPECT_TRUE (inside (L::ampEditor, L::panel::ampScreen));
    // the amplitude screen stays clear of the wet bar beside it
    EXPECT_FALSE (overlaps (L::panel::ampScreen, L::expanded (L::wetBar, 2)));

    // the amplitude area holds its screen, the wet bar and the read-out's value line, and
    // stays on its plate
    EXPECT_TRUE (inside (L::panel::ampScreen, L::panel::ampArea));
    EXPECT_TRUE (inside (L::wetBar, L::panel::ampArea));
    EXPECT_TRUE (inside ({ L::ampLabel.x, L::ampLabel.y + 18, L::ampLabel.w, 16 }, L::panel::ampArea));
    EXPECT_TRUE (inside (L::panel::ampArea, L::panel::modulationSection));
}
