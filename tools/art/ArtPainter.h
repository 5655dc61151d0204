#pragma once

#include "ArtStyle.h"

// Drawing helpers shared by the panel and the button images. Every coordinate is in window
// pixels; the caller scales the Graphics context to the art's resolution (2 for the images).
namespace ovarn::art
{
using juce::Graphics;
using juce::Point;
using Rect = juce::Rectangle<float>;

/** Holds the embedded typeface while art is drawn. */
class ScopedArtTypeface
{
public:
    ScopedArtTypeface();
    ~ScopedArtTypeface();
};

/** The embedded face at a height in window pixels, slightly tracked for small print. */
juce::Font printFont (float height, float tracking = 0.08f);

void caption (Graphics&, const juce::String& text, Rect box, float height, juce::Colour,
              juce::Justification = juce::Justification::centred, float tracking = 0.08f);

/** A raised section plate with a soft shadow below, a lit top edge and a dark outline. */
void raisedPlate (Graphics&, Rect, float cornerRadius);

/** A recessed screen or well: dark, shaded at its top inner edge, lit on its lower lip. */
void recessedWell (Graphics&, Rect, float cornerRadius);

/** A shallow inset area of a plate, a shade darker than the plate. */
void insetArea (Graphics&, Rect, float cornerRadius);

/** A recessed circular bed (under a ring of modulation). */
void recessedDisc (Graphics&, Point<float> centre, float radius);

/** A dark groove along an arc (angles clockwise from 12 o'clock, radians). */
void grooveArc (Graphics&, Point<float> centre, float radius, float fromAngle, float toAngle,
                float width);

/** Radial tick marks from radius r1 to r2 at the given angles. */
void tick (Graphics&, Point<float> centre, float angle, float r1, float r2, float thickness,
           juce::Colour);

/** A raised round cap, lit from above, with a slightly concave face. */
void knobCap (Graphics&, Point<float> centre, float radius);

/** A read-out window behind dark text: light, recessed. */
void readoutWindow (Graphics&, Rect, float cornerRadius);

/** A raised round button disc of the given colours. */
void disc (Graphics&, Point<float> centre, float radius, juce::Colour top, juce::Colour bottom,
           bool raised);

Point<float> onCircle (Point<float> centre, float radius, float angle);
} // namespace ovarn::art
