/*
 * paintPanel calls the section painters in a fixed order, and each paints over what came before:
 * plates cover the background, and the captions come last over everything. Every painter reads its
 * positions from the layout namespace and draws with the shared helpers. Buttons are painted by
 * moving the origin to the control and calling the same ButtonArt functions that make the hover
 * and selected images, with the rest look. renderPanel makes a cleared ARGB image of the window
 * size times the scale and applies the scale as a transform, so every painter keeps working in
 * window pixels.
 */
#include "PanelArt.h"
#include "ButtonArt.h"
#include "editor/EditorLayout.h"

// The panel in layers: background, section plates, then per section its recessed beds,
// tracks and ticks, the resting state of the buttons, and the printed captions. Every
// position comes from the layout table the editor places its controls with.
namespace ovarn::art
{
namespace
{
namespace L = ovarn::layout;
using juce::MathConstants;

// Casts each field of a layout box to float for drawing.
Rect rect (L::Box b) { return { (float) b.x, (float) b.y, (float) b.w, (float) b.h }; }

/** Centre of a square control as the control computes it (half its width, from its origin). */
Point<float> roundCentre (L::Box b) { return { (float) b.x + (float) b.w * 0.5f, (float) b.y + (float) b.w * 0.5f }; }

// For example, 135 degrees gives 0.75 pi, about 2.356 radians.
constexpr float degrees (float d) { return d * MathConstants<float>::pi / 180.0f; }

// Uses the caption helper's default centred justification and 0.08 tracking.
void printCaption (Graphics& g, const L::panel::Caption& c, juce::Colour colour = style::caption)
{
    caption (g, c.text, rect (c.box), c.height, colour);
}

//==============================================================================
void paintBackground (Graphics& g)
{
    const Rect window (0.0f, 0.0f, (float) L::windowWidth, (float) L::windowHeight);
    g.setGradientFill ({ style::backgroundTop, 0.0f, 0.0f, style::backgroundBottom, 0.0f, window.getBottom(), false });
    g.fillRect (window);
}

void paintHeader (Graphics& g)
{
    const auto logo = rect (L::panel::logo);
    // The logo text is set in its box minus the bottom 4 pixels. That leaves room for the 18 x 1.5
    // accent bar, which is centred under it 3.5 pixels above the box's bottom edge.
    caption (g, "OVARN", logo.withTrimmedBottom (4.0f), 24.0f, style::logo, juce::Justification::centred, 0.42f);
    g.setColour (style::accent);
    g.fillRoundedRectangle ({ logo.getCentreX() - 9.0f, logo.getBottom() - 3.5f, 18.0f, 1.5f }, 0.75f);

    {
        // The saved state restores the origin once the key is drawn, so the caption after it is
        // placed in window coordinates again.
        juce::Graphics::ScopedSaveState save (g);
        g.setOrigin ({ L::presetsButton.x, L::presetsButton.y });
        drawPresetsKey (g, { 0.0f, 0.0f, (float) L::presetsButton.w, (float) L::presetsButton.h }, KeyLook::rest);
    }
    const auto& c = L::panel::presetsCaption;
    // The Presets caption loses one pixel at its bottom and is left-aligned, unlike the centred
    // layout captions.
    caption (g, c.text, rect (c.box).withTrimmedBottom (1.0f), c.height, style::caption, juce::Justification::centredLeft, 0.12f);
}

//==============================================================================
// Pitch and formant: a groove for the value arc, a scale, a raised cap under the pointer,
// and a read-out window for the dark caption text below.
void paintLargeKnob (Graphics& g, L::Box knob, L::Box label)
{
    // a is the knob's half width. The groove runs knobArcInset inside it, and the scale ticks sit
    // 4 to 8.5 pixels outside the groove.
    const auto c = roundCentre (knob);
    const float a = (float) knob.w * 0.5f;
    const float arcRadius = a - (float) L::panel::knobArcInset;
    // 135 degrees either side of 12 o'clock gives a 270-degree sweep.
    const float sweep = degrees (135.0f);

    grooveArc (g, c, arcRadius, -sweep, sweep, 6.5f);

    constexpr int steps = 16; // one tick every 3 semitones over +-24
    for (int i = 0; i <= steps; ++i)
    {
        const float angle = -sweep + 2.0f * sweep * (float) i / (float) steps;
        // The ticks are 270 / 16 = 16.875 degrees apart. i = 8 falls at 0, straight up, and takes
        // the accent; i = 0, 4, 12 and 16 are major.
        const bool centre = i == steps / 2, major = i % 4 == 0;
        if (centre)
            tick (g, c, angle, arcRadius + 4.0f, arcRadius + 8.5f, 1.6f, style::accent);
        else if (major)
            tick (g, c, angle, arcRadius + 4.5f, arcRadius + 8.0f, 1.2f, style::tickMajor);
        else
            tick (g, c, angle, arcRadius + 5.0f, arcRadius + 6.8f, 1.0f, style::tickMinor);
    }

    // Both this inset and knobArcInset come from the layout table, so changing either there moves
    // the cap or the groove with it.
    const float capRadius = a - (float) L::panel::knobPointerInset + 8.0f;
    knobCap (g, c, capRadius);

    // Each end label is a 24 x 10 box centred horizontally on a point 12 pixels outside the groove
    // at one end of the sweep, with its top 1 pixel above that point.
    const auto corner = [&] (float sign) {
        const auto p = onCircle (c, arcRadius + 12.0f, sign * sweep);
        return Rect (p.x - 12.0f, p.y - 1.0f, 24.0f, 10.0f);
    };
    // the range ends are read at a glance at 1x, so they take the captions' colour, not the dim one
    caption (g, juce::String::fromUTF8 ("\xe2\x88\x92") + "24", corner (-1.0f), 9.0f, style::caption);
    caption (g, "+24", corner (1.0f), 9.0f, style::caption);

    // the read-out's text line is the top 16 pixels of its box
    readoutWindow (g, rect (label).withHeight (16.0f).reduced (22.0f, 0.0f).expanded (0.0f, 1.0f), 3.0f);
}

void paintLink (Graphics& g)
{
    // The plate is the link image's box in window pixels, the same box the link's other looks are
    // drawn into.
    const auto plate = rect (L::linkImage);
    // the link sits on a small bridge between the two knobs' scales
    const float y = plate.getCentreY();
    // The bridge runs from 55 pixels right of the pitch knob's centre to 55 pixels left of the
    // formant knob's centre. Each groove overlaps the plate by 2 pixels so no gap shows between
    // them.
    const float pitchEdge = roundCentre (L::pitchKnob).x + 55.0f, formantEdge = roundCentre (L::formantKnob).x - 55.0f;
    g.setColour (style::groove);
    g.fillRect (Rect (pitchEdge, y - 1.0f, plate.getX() - pitchEdge + 2.0f, 2.0f));
    g.fillRect (Rect (plate.getRight() - 2.0f, y - 1.0f, formantEdge - plate.getRight() + 2.0f, 2.0f));
    // A thin lit lip under the groove matches the wells' lower lip. Unlike the groove, it stops at
    // the plate's edges.
    g.setColour (style::wellLip);
    g.fillRect (Rect (pitchEdge, y + 1.0f, plate.getX() - pitchEdge, 0.6f));
    g.fillRect (Rect (plate.getRight(), y + 1.0f, formantEdge - plate.getRight(), 0.6f));

    g.setColour (style::wellLip);
    // A lit halo, shifted 0.75 pixels down and half a pixel wider than the plate, gives the plate
    // a recessed part's lit lower lip.
    g.fillRoundedRectangle (plate.translated (0.0f, 0.75f).expanded (0.5f), plate.getHeight() * 0.5f + 0.5f);
    // This saved state lasts to the end of the function and restores the origin that was moved for
    // drawLink.
    juce::Graphics::ScopedSaveState save (g);
    g.setOrigin ({ L::linkImage.x, L::linkImage.y });
    drawLink (g, linkPanelPlateWidth, LinkLook::restOpen);
}

void paintKnobSection (Graphics& g)
{
    // The plate is painted first so the knobs and the link paint over it.
    raisedPlate (g, rect (L::panel::knobSection), 6.0f);
    paintLargeKnob (g, L::pitchKnob, L::pitchLabel);
    paintLargeKnob (g, L::formantKnob, L::formantLabel);
    paintLink (g);
}

//==============================================================================
void paintLoopStrip (Graphics& g)
{
    // The loop strip draws its own well rather than calling recessedWell. It gets a 0.75-pixel lip
    // just below the strip and a dark 0.75-pixel line just above it, then the gradient, the grid
    // and a top shadow inside.
    const auto strip = rect (L::loopDisplay);
    g.setColour (style::wellLip);
    g.fillRect (strip.withY (strip.getBottom()).withHeight (0.75f));
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillRect (strip.withHeight (0.75f).translated (0.0f, -0.75f));

    g.setGradientFill ({ style::wellTop, 0.0f, strip.getY(), style::wellBottom, 0.0f, strip.getBottom(), false });
    g.fillRect (strip);

    // a faint graticule: the zero line and a few divisions
    g.setColour (style::screenGrid);
    // Eleven half-pixel lines divide the strip into twelve, each inset 3 pixels from the top and
    // bottom.
    for (int i = 1; i < 12; ++i)
        g.fillRect (Rect (strip.getX() + strip.getWidth() * (float) i / 12.0f - 0.25f, strip.getY() + 3.0f, 0.5f, strip.getHeight() - 6.0f));
    g.setColour (style::screenGrid.brighter (0.25f));
    g.fillRect (Rect (strip.getX(), strip.getCentreY() - 0.25f, strip.getWidth(), 0.5f));

    // The inner shadow fades to clear over the top 5 pixels. It is drawn last so it darkens the
    // grid as well.
    g.setGradientFill ({ style::wellInnerShadow, 0.0f, strip.getY(), style::wellInnerShadow.withAlpha (0.0f), 0.0f, strip.getY() + 5.0f, false });
    g.fillRect (strip.withHeight (5.0f));
}

void paintCrossfadeSection (Graphics& g)
{
    raisedPlate (g, rect (L::panel::crossfadeSection), 6.0f);
    const auto bar = rect (L::crossfadeBar);
    recessedWell (g, bar, 3.0f);

    // quarter marks under the bar
    for (int i = 0; i <= 4; ++i)
    {
        // Marks go at 0, 25, 50, 75 and 100 % of the bar, inset 1 pixel from each end; the two end
        // marks are major.
        const float x = bar.getX() + 1.0f + (bar.getWidth() - 2.0f) * (float) i / 4.0f;
        g.setColour (i == 0 || i == 4 ? style::tickMajor : style::tickMinor);
        g.fillRect (Rect (x - 0.5f, bar.getBottom() + 2.5f, 1.0f, 2.5f));
    }
}

//==============================================================================
// A modulation ring: a recessed round bed, the pitch depth's track over the top half and the
// formant depth's track under it (their centres 2 pixels apart, as the controls are placed),
// with the centre marks at 12 and 6 o'clock.
void paintModulationBed (Graphics& g, L::Box pitchRing, L::Box formantRing)
{
    // The bed is centred halfway between the two ring centres. r comes from the pitch ring's width
    // and is used for both tracks, and the bed reaches 7 pixels beyond it.
    const auto pc = roundCentre (pitchRing), fc = roundCentre (formantRing);
    const float r = (float) pitchRing.w * 0.5f - (float) L::panel::modRingInset;
    const auto bedCentre = (pc + fc) * 0.5f;

    recessedDisc (g, bedCentre, r + 7.0f);

    // The pitch track covers 93 % of a half circle, about 83.7 degrees either side of 12 o'clock.
    // The formant track covers 88 %, about 79.2 degrees either side of 6 o'clock. This leaves gaps
    // around 3 and 9 o'clock.
    const float pitchSweep = MathConstants<float>::pi * 0.93f * 0.5f;
    const float formantSweep = MathConstants<float>::pi * 0.88f * 0.5f;
    grooveArc (g, pc, r, -pitchSweep, pitchSweep, 6.0f);
    grooveArc (g, fc, r, MathConstants<float>::pi - formantSweep, MathConstants<float>::pi + formantSweep, 6.0f);

    // Major ticks mark both ends of each track.
    for (float f : { -1.0f, 1.0f })
    {
        tick (g, pc, f * pitchSweep, r + 4.0f, r + 6.0f, 1.0f, style::tickMajor);
        tick (g, fc, MathConstants<float>::pi + f * formantSweep, r + 4.0f, r + 6.0f, 1.0f, style::tickMajor);
    }
    tick (g, pc, 0.0f, r + 3.6f, r + 6.5f, 1.5f, style::accent);
    tick (g, fc, MathConstants<float>::pi, r + 3.6f, r + 6.5f, 1.5f, style::accent);
}

void paintScreen (Graphics& g, L::Box box, bool graticule)
{
    const auto r = rect (box);
    recessedWell (g, r, 4.0f);
    // Without a graticule the screen is only the recessed well.
    if (! graticule)
        return;

    juce::Graphics::ScopedSaveState save (g);
    // The clip keeps the grid 2 pixels inside the well's edge, rounded to whole pixels.
    g.reduceClipRegion (r.reduced (2.0f).toNearestInt());
    g.setColour (style::screenGrid);
    // Three lines split the screen into quarters across and five into sixths along.
    for (int i = 1; i < 4; ++i)
        g.fillRect (Rect (r.getX(), r.getY() + r.getHeight() * (float) i / 4.0f - 0.25f, r.getWidth(), 0.5f));
    for (int i = 1; i < 6; ++i)
        g.fillRect (Rect (r.getX() + r.getWidth() * (float) i / 6.0f - 0.25f, r.getY(), 0.5f, r.getHeight()));
}

void paintLfoButtons (Graphics& g)
{
    using symbols::Wave;
    // at places a box given relative to the LFO panel in window pixels and moves the origin there.
    // It then hands the drawer a box at 0,0, the frame the button images use; the saved state
    // restores the origin after each button.
    const auto at = [&] (L::Box relative, auto&& draw) {
        const auto b = L::within (L::lfoPanel, relative);
        juce::Graphics::ScopedSaveState save (g);
        g.setOrigin ({ b.x, b.y });
        draw (Rect (0.0f, 0.0f, (float) b.w, (float) b.h));
    };
    at (L::lfo::trigButton,  [&] (Rect r) { drawRetriggerButton (g, r, ButtonLook::rest); });
    at (L::lfo::tempoButton, [&] (Rect r) { drawTempoButton (g, r, ButtonLook::rest); });
    at (L::lfo::sinButton,   [&] (Rect r) { drawShapeButton (g, r, Wave::sine, ButtonLook::rest); });
    at (L::lfo::triButton,   [&] (Rect r) { drawShapeButton (g, r, Wave::triangle, ButtonLook::rest); });
    at (L::lfo::sawButton,   [&] (Rect r) { drawShapeButton (g, r, Wave::saw, ButtonLook::rest); });
    at (L::lfo::sqrButton,   [&] (Rect r) { drawShapeButton (g, r, Wave::square, ButtonLook::rest); });
    at (L::lfo::rndButton,   [&] (Rect r) { drawShapeButton (g, r, Wave::randomSteps, ButtonLook::rest); });
    at (L::lfo::slwButton,   [&] (Rect r) { drawShapeButton (g, r, Wave::smoothRandom, ButtonLook::rest); });
}

void paintModulationSection (Graphics& g)
{
    raisedPlate (g, rect (L::panel::modulationSection), 6.0f);

    paintModulationBed (g, L::pitchLfoRing, L::formantLfoRing);
    paintModulationBed (g, L::pitchEnvRing, L::formantEnvRing);
    paintScreen (g, L::panel::lfoScreen, true);
    paintScreen (g, L::panel::envScreen, true);
    paintLfoButtons (g);

    // a faint channel between the two modulation areas
    const float channelX = ((float) L::pitchLfoRing.right() + (float) L::pitchEnvRing.x) * 0.5f;
    // A dark 1-pixel line with a 0.6-pixel lit line to its right, halfway between the two pitch
    // rings, inset 12 pixels from the top and bottom of the ring row.
    g.setColour (style::plateEdge.withAlpha (0.8f));
    g.fillRect (Rect (channelX - 0.5f, (float) L::pitchLfoRing.y + 12.0f, 1.0f, (float) L::pitchLfoRing.h - 24.0f));
    g.setColour (style::wellLip);
    g.fillRect (Rect (channelX + 0.5f, (float) L::pitchLfoRing.y + 12.0f, 0.6f, (float) L::pitchLfoRing.h - 24.0f));

    insetArea (g, rect (L::panel::ampArea), 5.0f);
    paintScreen (g, L::panel::ampScreen, true);

    // the wet bar's slot, with marks at 0, 50 and 100 % of its track (4.5 from each end)
    const auto wet = rect (L::wetBar);
    // The slot is 2 pixels larger than the bar on every side.
    recessedWell (g, wet.expanded (2.0f), 5.5f);
    for (int i = 0; i <= 4; ++i)
    {
        // For example, a 100-pixel bar puts its marks 4.5, 27.25, 50, 72.75 and 95.5 pixels from
        // its top.
        const float y = wet.getY() + 4.5f + (wet.getHeight() - 9.0f) * (float) i / 4.0f;
        const bool major = i % 2 == 0;
        g.setColour (major ? style::tickMajor : style::tickMinor);
        g.fillRect (Rect (wet.getRight() + 4.0f, y - 0.5f, major ? 4.0f : 2.5f, 1.0f));
    }
}

//==============================================================================
// The bottom row: voice count and wheel ranges as steppers (a well with a read-out window
// for the value), glide and delay as small knobs.
void paintStepperWell (Graphics& g, L::Box fader)
{
    const auto f = rect (fader);
    // The read-out spans the well less 2.5 pixels on each side and reaches 1 pixel past the value
    // row above and below.
    const auto valueRow = Rect (f.getX() + 2.5f, f.getY() + (float) L::stepper::valueRowY - 1.0f,
                                f.getWidth() - 5.0f, (float) L::stepper::valueRowH + 2.0f);
    readoutWindow (g, valueRow, 2.0f);
}

void paintSmallKnob (Graphics& g, L::Box knob)
{
    const auto c = roundCentre (knob);
    const float a = (float) knob.w * 0.5f;
    const float sweep = degrees (135.0f);
    // Eleven ticks cover the same 270 degrees as the large knobs, 27 degrees apart. The ends and i
    // = 5, straight up, are major and start 0.6 pixels further in.
    for (int i = 0; i <= 10; ++i)
    {
        const float angle = -sweep + 2.0f * sweep * (float) i / 10.0f;
        const bool major = i == 0 || i == 10 || i == 5;
        tick (g, c, angle, a + (major ? 0.2f : 0.8f), a + 3.0f, major ? 1.2f : 0.9f,
              major ? style::tickMajor : style::tickMinor);
    }
    knobCap (g, c, a - (float) L::panel::smallKnobDotInset + 3.5f);
}

void paintBottomSection (Graphics& g)
{
    raisedPlate (g, rect (L::panel::bottomSection), 6.0f);

    recessedWell (g, rect (L::polySelector), 4.0f);
    paintStepperWell (g, L::polySelector);

    // Both wheel steppers share one well covering both boxes. A dark line at the down wheel's left
    // edge splits it, inset 3 pixels at the top and bottom.
    const auto wheels = rect (L::wheelUp).getUnion (rect (L::wheelDown));
    recessedWell (g, wheels, 4.0f);
    g.setColour (style::plateEdge);
    g.fillRect (Rect ((float) L::wheelDown.x - 0.5f, wheels.getY() + 3.0f, 1.0f, wheels.getHeight() - 6.0f));
    paintStepperWell (g, L::wheelUp);
    paintStepperWell (g, L::wheelDown);

    paintSmallKnob (g, L::glideKnob);
    paintSmallKnob (g, L::delayKnob);
}

void paintCaptions (Graphics& g)
{
    // Captions print after every section so that no plate or well covers them.
    for (const auto& c : L::panel::captions)
        printCaption (g, c);

    const auto& mark = L::panel::makersMark;
    // The maker's mark is dim, right-aligned and widely tracked, unlike the other captions.
    caption (g, mark.text, rect (mark.box), mark.height, style::captionDim, juce::Justification::centredRight, 0.3f);
}
} // namespace

void paintPanel (Graphics& g)
{
    // The order matters: each call paints over the ones before it.
    paintBackground (g);
    paintHeader (g);
    paintKnobSection (g);
    paintLoopStrip (g);
    paintCrossfadeSection (g);
    paintModulationSection (g);
    paintBottomSection (g);
    paintCaptions (g);
}

juce::Image renderPanel (float scale)
{
    // The pixel size is the window size times the scale, rounded. For example, a scale of 2
    // doubles both sides.
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) L::windowWidth * scale),
                       juce::roundToInt ((float) L::windowHeight * scale), true);
    Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    paintPanel (g);
    return image;
}
} // namespace ovarn::art
