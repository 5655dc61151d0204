/*
 * Paints the pitch and formant knobs at several values, the two modulation rings as pairs with
 * either one hovered, and the link button's four on/hover combinations as cells of one contact
 * sheet written to rings.png. Each cell is a lambda that holds its component by reference and sets
 * the value or toggle state it needs before painting, so a single component serves every cell of
 * its kind.
 */
#include "ControlSheet.h"
#include "editor/PitchFaders.h"

// The pitch and formant knobs, the modulation half rings (drawn as the editor stacks them, the
// formant ring 2 pixels lower) and the link button in its four looks.
namespace ovarn::snapshots
{
// Fills a disc inset by `inset` on every side of a size-square; size 128 with inset 14 gives a
// 100-pixel disc at (14, 14).
static void knobWell (juce::Graphics& g, float size, float inset)
{
    // The wells belong to the panel art; a plain disc stands in for them here.
    g.setColour (juce::Colour (0xff2a2b2f));
    g.fillEllipse (inset, inset, size - 2 * inset, size - 2 * inset);
}

static void writeRings (const juce::File& folder)
{
    ControlSheet sheet (4);

    PitchFader pitch ("Pitch");
    FormFader formant ("Formant");
    pitch.setSize (128, 128);
    formant.setSize (128, 128);

    for (double v : { 0.0, 0.5, 0.75, 1.0 })
        sheet.add ("Pitch " + formatValueText (1, v), 128, 128, [&pitch, v] (juce::Graphics& g)
                   { knobWell (g, 128, 14); pitch.setValue (v); pitch.paint (g); });
    for (double v : { 0.0, 0.25, 0.5, 1.0 })
        sheet.add ("Formant " + formatValueText (1, v), 128, 128, [&formant, v] (juce::Graphics& g)
                   { knobWell (g, 128, 14); formant.setValue (v); formant.paint (g); });

    PitchModFader pitchMod ("Pitch LFO");
    FormModFader formMod ("Formant LFO");
    pitchMod.setSize (160, 160);
    formMod.setSize (160, 160);

    // Each pair sets both rings together and says which of them, if either, is drawn hovered.
    struct Pair { double pitchValue, formantValue; bool pitchHover, formantHover; const char* caption; };
    const Pair pairs[] = { { 0.5, 0.5, false, false, "LFO depths at rest (0 / 0)" },
                           { 0.75, 0.3, false, false, "pitch +12, formant +9.6" },
                           { 0.0, 1.0, true, false, "pitch -24 hovered, formant -24" },
                           { 1.0, 0.0, false, true, "pitch +24, formant +24 hovered" } };
    // Cells are 162 high, two more than the ring size, to leave room for the formant ring's
    // 2-pixel shift.
    for (auto p : pairs)
        sheet.add (p.caption, 160, 162, [&, p] (juce::Graphics& g)
        {
            // 160 minus twice 30 gives the same 100-pixel well as the single knobs.
            knobWell (g, 160, 30);
            pitchMod.setValue (p.pitchValue);
            formMod.setValue (p.formantValue);
            pitchMod.drawFader (g, p.pitchHover);
            // The saved state is restored when the lambda ends, so the translation reaches only
            // the formant ring and never the next cell.
            juce::Graphics::ScopedSaveState s (g);
            g.addTransform (juce::AffineTransform::translation (0.0f, 2.0f));
            formMod.drawFader (g, p.formantHover);
        });

    LinkButton link ("Link");
    link.setSize (32, 32);
    // The toggle state changes without notification so no listener fires; the last argument of
    // paintButton draws the button as not pressed.
    for (bool on : { false, true })
        for (bool over : { false, true })
            sheet.add (juce::String ("Link ") + (on ? "on" : "off") + (over ? " hovered" : ""), 32, 32,
                       [&link, on, over] (juce::Graphics& g)
                       { link.setToggleState (on, juce::dontSendNotification); link.paintButton (g, over, false); });

    sheet.write (folder.getChildFile ("rings.png"));
}

// Constructed during static initialisation, this adds the family under "controls-rings" before
// main runs.
static SnapshotRegistration rings ("controls-rings", writeRings);
} // namespace ovarn::snapshots
