/*
 * Drawing helpers shared by the art pieces: captions in the embedded typeface, plus the panel's
 * raised plates, recessed wells, discs, grooves and knob caps. Each surface is built from layered
 * fills, vertical gradients and slightly offset strokes, all in window units. The typeface lives
 * in one static pointer that ScopedArtTypeface fills for its lifetime, so printFont and caption
 * must only run while such a scope exists. Helpers that clip do so inside a ScopedSaveState, so
 * neither the clip nor the fill outlives the call.
 */
#include "ArtPainter.h"
#include "editor/OvarnLnF.h"

namespace ovarn::art
{
namespace
{
// The one shared typeface slot. It is null whenever no ScopedArtTypeface is alive.
juce::Typeface::Ptr& artTypeface()
{
    static juce::Typeface::Ptr face;
    return face;
}

juce::Path roundedRect (Rect r, float radius)
{
    juce::Path p;
    p.addRoundedRectangle (r, radius);
    return p;
}
} // namespace

ScopedArtTypeface::ScopedArtTypeface() { artTypeface() = OvarnLnF::createEmbeddedTypeface(); }
// Drops the reference; any later printFont call hits its assertion.
ScopedArtTypeface::~ScopedArtTypeface() { artTypeface() = nullptr; }

juce::Font printFont (float height, float tracking)
{
    // Requires a live ScopedArtTypeface.
    jassert (artTypeface() != nullptr);
    // Tracking is an extra kerning factor, a proportion of the font height added between letters.
    return juce::Font (artTypeface()).withHeight (height).withExtraKerningFactor (tracking);
}

void caption (Graphics& g, const juce::String& text, Rect box, float height, juce::Colour colour,
              juce::Justification justification, float tracking)
{
    g.setColour (colour);
    g.setFont (printFont (height, tracking));
    g.drawText (text, box, justification, false);
}

Point<float> onCircle (Point<float> centre, float radius, float angle)
{
    // Uses JUCE's angle convention: 0 radians points straight up, and angles grow clockwise.
    return centre.getPointOnCircumference (radius, angle);
}

void raisedPlate (Graphics& g, Rect r, float radius)
{
    // shadow: a few widening, fading outlines below the plate
    for (int i = 4; i >= 1; --i)
    {
        // Draws from widest to narrowest, so the darker, tighter layers land on top. At i = 4 the
        // layer has alpha 0.055, sits 3 down and is expanded by 2; at i = 1 it has alpha 0.22,
        // sits 1.5 down and is expanded by 0.5.
        const float spread = (float) i;
        g.setColour (style::plateShadow.withMultipliedAlpha (0.22f / spread));
        g.fillRoundedRectangle (r.translated (0.0f, 1.0f + spread * 0.5f).expanded (spread * 0.5f),
                                radius + spread * 0.5f);
    }

    // Both gradient points have x = 0, so the colour varies only with height, from the plate's top
    // to its bottom.
    g.setGradientFill ({ style::plateTop, 0.0f, r.getY(), style::plateBottom, 0.0f, r.getBottom(), false });
    g.fillRoundedRectangle (r, radius);

    // lit top edge, fading out along the sides
    {
        juce::Graphics::ScopedSaveState save (g);
        // The clip keeps the highlight stroke inside the plate. The gradient fades out 14 units
        // below the top, so only the top edge and the upper part of each side are lit.
        g.reduceClipRegion (roundedRect (r, radius));
        g.setGradientFill ({ style::plateHighlight, 0.0f, r.getY(),
                             style::plateHighlight.withAlpha (0.0f), 0.0f, r.getY() + 14.0f, false });
        g.strokePath (roundedRect (r.reduced (0.5f), radius - 0.5f), juce::PathStrokeType (1.0f));
    }

    g.setColour (style::plateEdge);
    // The edge outline is drawn last, so it sits over the gradient and the highlight.
    g.drawRoundedRectangle (r, radius, 0.75f);
}

void recessedWell (Graphics& g, Rect r, float radius)
{
    // lower lip catches the light
    g.setColour (style::wellLip);
    // The lip is a slightly larger shape shifted 0.75 down and drawn before the well, so only a
    // thin rim of it shows along the bottom.
    g.fillRoundedRectangle (r.translated (0.0f, 0.75f).expanded (0.5f), radius + 0.5f);

    const auto shape = roundedRect (r, radius);
    g.setGradientFill ({ style::wellTop, 0.0f, r.getY(), style::wellBottom, 0.0f, r.getBottom(), false });
    g.fillPath (shape);

    // inner shadow along the top edge
    juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (shape);
    // Three strokes, each 0.75 lower than the last, fade in alpha from 0.35 to 0.175 to about
    // 0.117. Clipped to the well, they darken its upper inner edge.
    for (int i = 0; i < 3; ++i)
    {
        g.setColour (style::wellInnerShadow.withMultipliedAlpha (0.35f / (float) (i + 1)));
        g.strokePath (roundedRect (r.translated (0.0f, 0.75f + (float) i * 0.75f).expanded (0.5f), radius),
                      juce::PathStrokeType (1.5f));
    }
}

void insetArea (Graphics& g, Rect r, float radius)
{
    g.setColour (style::wellLip);
    // The same lip and clipped shadow as recessedWell, but with the inset gradient and a single
    // shadow stroke at alpha 0.3.
    g.fillRoundedRectangle (r.translated (0.0f, 0.75f).expanded (0.5f), radius + 0.5f);

    const auto shape = roundedRect (r, radius);
    g.setGradientFill ({ style::insetTop, 0.0f, r.getY(), style::insetBottom, 0.0f, r.getBottom(), false });
    g.fillPath (shape);

    juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (shape);
    g.setColour (style::wellInnerShadow.withMultipliedAlpha (0.3f));
    g.strokePath (roundedRect (r.translated (0.0f, 0.75f).expanded (0.5f), radius), juce::PathStrokeType (1.5f));
}

void recessedDisc (Graphics& g, Point<float> c, float radius)
{
    const Rect r (c.x - radius, c.y - radius, radius * 2.0f, radius * 2.0f);
    g.setColour (style::wellLip);
    // The round counterpart of the well. Its shadow rings step a whole unit down each time,
    // sitting 0.75, 1.75 and 2.75 below the disc.
    g.fillEllipse (r.translated (0.0f, 0.75f).expanded (0.5f));

    g.setGradientFill ({ style::bedTop, 0.0f, r.getY(), style::bedBottom, 0.0f, r.getBottom(), false });
    g.fillEllipse (r);

    juce::Path disc;
    disc.addEllipse (r);
    juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (disc);
    for (int i = 0; i < 3; ++i)
    {
        juce::Path ring;
        ring.addEllipse (r.translated (0.0f, 0.75f + (float) i).expanded (0.5f));
        g.setColour (style::wellInnerShadow.withMultipliedAlpha (0.3f / (float) (i + 1)));
        g.strokePath (ring, juce::PathStrokeType (1.5f));
    }
}

void grooveArc (Graphics& g, Point<float> c, float radius, float from, float to, float width)
{
    juce::Path arc;
    // The arc runs clockwise from `from` to `to` in the same angle convention as onCircle; true
    // starts it as a new sub-path.
    arc.addCentredArc (c.x, c.y, radius, radius, 0.0f, from, to, true);

    // lip below, then the groove, then its shaded upper inside
    g.setColour (style::wellLip);
    // The lip stroke is one unit wider than the groove and shifted 0.6 down, so a sliver of it
    // shows below the groove.
    g.strokePath (arc, juce::PathStrokeType (width + 1.0f, juce::PathStrokeType::curved,
                                             juce::PathStrokeType::rounded),
                  juce::AffineTransform::translation (0.0f, 0.6f));
    g.setColour (style::groove);
    g.strokePath (arc, juce::PathStrokeType (width, juce::PathStrokeType::curved,
                                             juce::PathStrokeType::rounded));
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    // A thinner dark stroke, shifted up by a fifth of the width, shades the groove's upper inside.
    // For example, width 4 gives a 1.8 stroke moved up 0.8.
    g.strokePath (arc, juce::PathStrokeType (width * 0.45f, juce::PathStrokeType::curved,
                                             juce::PathStrokeType::rounded),
                  juce::AffineTransform::translation (0.0f, -width * 0.2f));
}

void tick (Graphics& g, Point<float> c, float angle, float r1, float r2, float thickness,
           juce::Colour colour)
{
    g.setColour (colour);
    g.drawLine ({ onCircle (c, r1, angle), onCircle (c, r2, angle) }, thickness);
}

void knobCap (Graphics& g, Point<float> c, float radius)
{
    const Rect r (c.x - radius, c.y - radius, radius * 2.0f, radius * 2.0f);

    // cast shadow
    for (int i = 5; i >= 1; --i)
    {
        // The shadow spread scales with the radius, so a bigger knob casts a bigger shadow; radius
        // 20 gives spreads of 3, 2.4, 1.8, 1.2 and 0.6. The five layers overlap at alpha 0.12
        // each, so the shadow darkens toward the cap.
        const float spread = (float) i * radius * 0.03f;
        g.setColour (juce::Colours::black.withAlpha (0.12f));
        g.fillEllipse (r.translated (0.0f, spread * 0.9f).expanded (spread));
    }

    g.setGradientFill ({ style::capTop, 0.0f, r.getY(), style::capBottom, 0.0f, r.getBottom(), false });
    g.fillEllipse (r);

    // concave face: the gradient runs the other way, a little inside the rim
    const auto face = r.reduced (radius * 0.1f);
    g.setGradientFill ({ style::capFaceTop, 0.0f, face.getY(), style::capFaceBottom, 0.0f, face.getBottom(), false });
    g.fillEllipse (face);

    // a soft sheen on the upper face
    g.setGradientFill ({ juce::Colours::white.withAlpha (0.07f), c.x, face.getY() + face.getHeight() * 0.15f,
                         juce::Colours::white.withAlpha (0.0f), c.x, c.y + radius * 0.2f, true });
    g.fillEllipse (face);

    // rim light on the upper half
    juce::Path rim;
    // Spans 1.1 quarter turns either side of straight up, reaching just past 3 and 9 o'clock. The
    // gradient then fades the light out by the centre's height.
    rim.addCentredArc (c.x, c.y, radius - 0.5f, radius - 0.5f, 0.0f,
                       -juce::MathConstants<float>::halfPi * 1.1f, juce::MathConstants<float>::halfPi * 1.1f, true);
    g.setGradientFill ({ style::capRimLight, 0.0f, r.getY(), style::capRimLight.withAlpha (0.0f), 0.0f, c.y, false });
    g.strokePath (rim, juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawEllipse (r, 0.6f);
}

void readoutWindow (Graphics& g, Rect r, float radius)
{
    g.setColour (style::wellLip.withMultipliedAlpha (1.5f));
    g.fillRoundedRectangle (r.translated (0.0f, 0.75f).expanded (0.5f), radius + 0.5f);
    // A dark frame extends 0.5 beyond r and the glass sits 0.5 inside it, giving a one-unit border
    // around the glass.
    g.setColour (juce::Colour (0xff0c0e10));
    g.fillRoundedRectangle (r.expanded (0.5f), radius + 0.5f);

    const auto glass = r.reduced (0.5f);
    g.setGradientFill ({ style::readoutTop, 0.0f, glass.getY(), style::readoutBottom, 0.0f, glass.getBottom(), false });
    g.fillRoundedRectangle (glass, radius);

    juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (roundedRect (glass, radius));
    g.setColour (juce::Colours::black.withAlpha (0.18f));
    // Clipped to the glass, a stroke one unit lower shades only its top inner edge.
    g.strokePath (roundedRect (glass.translated (0.0f, 1.0f).expanded (0.5f), radius), juce::PathStrokeType (1.5f));
}

void disc (Graphics& g, Point<float> c, float radius, juce::Colour top, juce::Colour bottom, bool raised)
{
    const Rect r (c.x - radius, c.y - radius, radius * 2.0f, radius * 2.0f);
    // A raised disc gets a drop shadow, a face shrunk by 0.5 so the shadow shows around it, and a
    // rim highlight from -1.6 to 1.6 radians across the top. A flat disc is just the gradient over
    // the full radius.
    if (raised)
    {
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.fillEllipse (r.translated (0.0f, 0.8f).expanded (0.3f));
    }

    g.setGradientFill ({ top, 0.0f, r.getY(), bottom, 0.0f, r.getBottom(), false });
    g.fillEllipse (raised ? r.reduced (0.5f) : r);

    if (raised)
    {
        juce::Path rim;
        rim.addCentredArc (c.x, c.y, radius - 1.0f, radius - 1.0f, 0.0f, -1.6f, 1.6f, true);
        g.setGradientFill ({ juce::Colours::white.withAlpha (0.22f), 0.0f, r.getY(),
                             juce::Colours::white.withAlpha (0.0f), 0.0f, c.y, false });
        g.strokePath (rim, juce::PathStrokeType (0.75f));
    }
}
} // namespace ovarn::art
