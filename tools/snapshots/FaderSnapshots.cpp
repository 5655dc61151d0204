/*
 * Builds a four-column sheet of the single-value controls (crossfade bar, wet bar, glide knob and
 * the three steppers) and writes it as faders.png. As in the other sheets, one component of each
 * kind is shared by its cells, and each cell's lambda sets the value and hover just before
 * painting. The steppers sit on the lightKey backdrop, the rest on the panel colour.
 */
#include "ControlSheet.h"
#include "editor/SingleFaders.h"

// The single-value faders and knobs: crossfade bar, wet bar, the small knobs and the steppers.
namespace ovarn::snapshots
{
static void writeFaders (const juce::File& folder)
{
    ControlSheet sheet (4);

    SmoothFader smooth ("Crossfade");
    smooth.setSize (327, 20);
    // Three values, each drawn plain and hovered, give six cells whose captions hold the value as
    // juce::String prints it, for example "Crossfade 0.35 hovered".
    for (double v : { 0.0, 0.35, 1.0 })
        for (bool hover : { false, true })
        {
            sheet.add ("Crossfade " + juce::String (v) + (hover ? " hovered" : ""), 327, 20,
                       [&smooth, v, hover] (juce::Graphics& g) { smooth.setValue (v); smooth.drawFader (g, hover); });
        }

    WetFader wet ("Wet");
    wet.setSize (9, 51);
    for (double v : { 0.0, 0.6, 1.0 })
        for (bool hover : { false, true })
            sheet.add ("Wet " + juce::String (v) + (hover ? " hovered" : ""), 9, 51,
                       [&wet, v, hover] (juce::Graphics& g) { wet.setValue (v); wet.drawFader (g, hover); });

    UPknob knob ("Glide");
    knob.setSize (32, 32);
    for (double v : { 0.0, 0.5, 1.0 })
        sheet.add ("Glide knob " + juce::String (v), 32, 32, [&knob, v] (juce::Graphics& g)
        {
            // the knob's well belongs to the panel art; a plain disc stands in for it here
            g.setColour (juce::Colour (0xff2c2d31));
            g.fillEllipse (1.0f, 1.0f, 30.0f, 30.0f);
            knob.setValue (v);
            knob.paint (g);
        });

    // Gives makePolyFader a timer that does nothing when it fires; it lives until the sheet is
    // written.
    struct IdleTimer : juce::Timer { void timerCallback() override {} } poll;

    // Each stepper's cell is sized from the fader's current width and height, so setSize must come
    // before addStepper. A hoverY of zero or more moves the pointer to that height at the fader's
    // horizontal centre; a negative one sends an exit from outside.
    auto addStepper = [&] (const juce::String& caption, PWfader& f, double v, int hoverY)
    {
        sheet.add (caption, f.getWidth(), f.getHeight(), [&f, v, hoverY] (juce::Graphics& g)
        {
            f.setValue (v, juce::dontSendNotification);
            if (hoverY >= 0)
                f.mouseMove (pointerAt (f, (float) f.getWidth() / 2, (float) hoverY));
            else
                f.mouseExit (pointerAt (f, -10.0f, -10.0f));
            f.paint (g);
        }, ControlSheet::lightKey);
    };

    PWfader wheelUp ("Wheel Up"), wheelDown ("Wheel Down"), poly ("Poly");
    wheelUp.setSize (24, 40);
    wheelDown.setSize (24, 40);
    poly.setSize (47, 40);
    // Steps of 1/24 on a 0 to 1 range give 25 positions; the value 0.5 is step 12, which is what
    // the "Wheel Up 12" caption names.
    wheelUp.setRange (0.0, 1.0, 1.0 / 24.0);
    wheelDown.setRange (0.0, 1.0, 1.0 / 24.0);
    wheelUp.getProperties().set ("format", 7);
    wheelDown.getProperties().set ("format", 8);
    poly.makePolyFader (&poll);

    addStepper ("Wheel Up 12", wheelUp, 0.5, -1);
    addStepper ("Wheel Up hover up", wheelUp, 0.5, 3);
    addStepper ("Wheel Down -24", wheelDown, 0.0, -1);
    addStepper ("Wheel Down hover down", wheelDown, 1.0, 36);
    addStepper ("Poly Legato", poly, 0.0, -1);
    // Poly values are counts over 32: 8.0 / 32.0 is the cell captioned "Poly 8", 1.0 is "Poly 32",
    // and 0 and 1/32 are captioned Legato and Mono.
    addStepper ("Poly Mono", poly, 1.0 / 32.0, -1);
    addStepper ("Poly 8", poly, 8.0 / 32.0, -1);
    addStepper ("Poly 32 hover middle", poly, 1.0, 20);

    sheet.write (folder.getChildFile ("faders.png"));
}

static SnapshotRegistration faders ("controls-faders", writeFaders);
} // namespace ovarn::snapshots
