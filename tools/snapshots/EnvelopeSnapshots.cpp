/*
 * Builds a four-column control sheet of the envelope editor and the amp envelope editor in listed
 * states and writes it as envelopes.png in the given folder. One component of each kind serves all
 * of its cells. Each cell's lambda sets that component's values and hover at render time, by
 * sending a simulated mouse move or exit, and then paints it.
 */
#include "ControlSheet.h"
#include "editor/EnvelopeEditors.h"

// The two envelope editors at the editor's sizes: at rest, each item hovered, extreme values.
namespace ovarn::snapshots
{
static void writeEnvelopes (const juce::File& folder)
{
    ControlSheet sheet (4);

    EnvUI env;
    env.setSize (112, 65);
    // A hoverX below zero means nothing is hovered; otherwise the pointer is moved to (hoverX,
    // 30), the x that the caption pairs with the hovered item.
    struct EnvState { double delay, curve, decay; float hoverX; const char* caption; };
    const EnvState envStates[] = {
        { 0.0, 0.0, 0.0, -1, "Env all 0 (at rest)" },
        { 0.3, 0.5, 0.4, -1, "Env delay .3 curve .5 decay .4" },
        { 0.3, 0.5, 0.4, 10, "Env: Delay hovered" },
        { 0.3, 0.5, 0.4, 40, "Env: Curve hovered" },
        { 0.3, 0.5, 0.4, 100, "Env: Decay hovered" },
        { 1.0, 1.0, 1.0, -1, "Env all 1" },
        { 0.0, 1.0, 1.0, 40, "Env curve 1, decay 1, Curve hovered" },
        { 1.0, 0.0, 0.0, 100, "Env delay 1, Decay hovered" },
    };
    // s is captured by value, so each cell keeps its own state, and env by reference, so env must
    // outlive sheet.write, which is what runs the lambdas.
    for (auto s : envStates)
        sheet.add (s.caption, 112, 65, [&env, s] (juce::Graphics& g)
        {
            env.setValues (s.delay, s.curve, s.decay);
            if (s.hoverX < 0)
                env.mouseExit (pointerAt (env, -5, -5));
            else
                env.mouseMove (pointerAt (env, s.hoverX, 30));
            env.paint (g);
        });

    // Same scheme as above, with two values and its own size of 134 × 54.
    AmpUI amp;
    amp.setSize (134, 54);
    struct AmpState { double attack, release; float hoverX; const char* caption; };
    const AmpState ampStates[] = {
        { 0.0, 0.0, -1, "Amp all 0 (at rest)" },
        { 0.2, 0.5, -1, "Amp attack .2 release .5" },
        { 0.2, 0.5, 10, "Amp: Attack hovered" },
        { 0.2, 0.5, 100, "Amp: Release hovered" },
        { 1.0, 1.0, -1, "Amp all 1" },
        { 1.0, 1.0, 130, "Amp all 1, Release hovered" },
    };
    for (auto s : ampStates)
        sheet.add (s.caption, 134, 54, [&amp, s] (juce::Graphics& g)
        {
            amp.setValues (s.attack, s.release);
            if (s.hoverX < 0)
                amp.mouseExit (pointerAt (amp, -5, -5));
            else
                amp.mouseMove (pointerAt (amp, s.hoverX, 30));
            amp.paint (g);
        });

    sheet.write (folder.getChildFile ("envelopes.png"));
}

// A static object built at load time that pairs the name controls-envelopes with writeEnvelopes.
static SnapshotRegistration envelopes ("controls-envelopes", writeEnvelopes);
} // namespace ovarn::snapshots
