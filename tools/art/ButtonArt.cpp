/*
 * Draws each button face in its looks, plus the Presets key, the chain-link plate and the stepper
 * arrows, all in the button's own pixels. Each round button runs the same three steps: coloursFor
 * picks the disc and symbol colours for the look, drawDisc paints the raised disc, and a symbol
 * from the symbols namespace is fitted into a box sized from the disc's radius and centre.
 * discRadius and discCentre depend only on the box. So every look of one button puts its disc and
 * symbol at the same spot, and a hover or selected image lines up exactly over the resting one.
 */
#include "ButtonArt.h"

namespace ovarn::art
{
namespace
{
struct DiscColours
{
    juce::Colour top, bottom, symbol;
};

// Hover keeps the resting gradient with a slightly brighter top and turns the symbol accent.
// Selected fills the disc with the accent and darkens the symbol so it stays readable on it. rest
// breaks out to the shared return below.
DiscColours coloursFor (ButtonLook look)
{
    switch (look)
    {
        case ButtonLook::hover:    return { style::discTop.brighter (0.08f), style::discBottom, style::accent };
        case ButtonLook::selected: return { style::accentLight, style::accent, style::symbolOnAccent };
        case ButtonLook::rest:     break;
    }
    return { style::discTop, style::discBottom, style::symbolRest };
}

// The disc leaves room for its shadow inside the box, so the images hold all of it.
float discRadius (Rect box) { return box.getWidth() * 0.5f - 1.2f; }
// Lifted 0.4 pixels above the box centre. In a 20 x 20 box the radius is 10 - 1.2 = 8.8 and the
// centre y is 9.6, which leaves 1.6 pixels below the disc and 0.8 above.
juce::Point<float> discCentre (Rect box) { return box.getCentre().translated (0.0f, -0.4f); }

void drawDisc (Graphics& g, Rect box, const DiscColours& c)
{
    disc (g, discCentre (box), discRadius (box), c.top, c.bottom, true);
}

// Round joins and caps soften the corners and ends of the thin symbol strokes.
juce::PathStrokeType symbolStroke (float width)
{
    return { width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}
} // namespace

void drawShapeButton (Graphics& g, Rect box, symbols::Wave wave, ButtonLook look)
{
    const auto colours = coloursFor (look);
    drawDisc (g, box, colours);

    const float r = discRadius (box);
    const auto c = discCentre (box);
    // The wave box is 1.1 r wide and 0.72 r tall, centred on the disc. With r = 8.8 it is about
    // 9.7 by 6.3 pixels.
    const Rect symbolBox (c.x - r * 0.55f, c.y - r * 0.36f, r * 1.1f, r * 0.72f);
    g.setColour (colours.symbol);
    g.strokePath (symbols::wave (wave, symbolBox), symbolStroke (1.3f));
}

void drawRetriggerButton (Graphics& g, Rect box, ButtonLook look)
{
    const auto colours = coloursFor (look);
    drawDisc (g, box, colours);

    const float r = discRadius (box);
    const auto c = discCentre (box);
    juce::Path head;
    // retriggerArrow returns the arc to stroke and adds the arrowhead to head, which is filled
    // separately so the head stays solid. The arc's box is a square of side 0.84 r centred on the
    // disc.
    const auto arc = symbols::retriggerArrow ({ c.x - r * 0.42f, c.y - r * 0.42f, r * 0.84f, r * 0.84f }, head);
    g.setColour (colours.symbol);
    g.strokePath (arc, symbolStroke (1.4f));
    g.fillPath (head);
}

void drawTempoButton (Graphics& g, Rect box, ButtonLook look)
{
    const auto colours = coloursFor (look);
    drawDisc (g, box, colours);

    const float r = discRadius (box);
    const auto c = discCentre (box);
    juce::Path solid;
    // metronome returns only the outlined body; the pendulum comes back already stroked, together
    // with its weight, in solid. The box runs from 0.48 r above the centre to 0.44 r below it, so
    // it sits 0.02 r higher than centred.
    const auto body = symbols::metronome ({ c.x - r * 0.42f, c.y - r * 0.48f, r * 0.84f, r * 0.92f }, solid);
    g.setColour (colours.symbol);
    g.strokePath (body, symbolStroke (1.3f));
    g.fillPath (solid);
}

void drawPresetsKey (Graphics& g, Rect box, KeyLook look)
{
    // Half a pixel is inset all round and one more pixel is trimmed from the bottom, which leaves
    // room for the shadow drawn one pixel lower.
    const auto key = box.reduced (0.5f).withTrimmedBottom (1.0f);
    const bool down = look == KeyLook::down;

    g.setColour (juce::Colours::black.withAlpha (0.45f));
    // The shadow drops only half a pixel when down, so the pressed key looks as if it has sunk
    // toward it.
    g.fillRoundedRectangle (key.translated (0.0f, down ? 0.5f : 1.0f).expanded (0.25f), 3.0f);

    // Pressing swaps the gradient ends so the face reads as dished rather than lit from above; the
    // rim highlight below is then skipped.
    const auto top = down ? style::discBottom : style::discTop.brighter (0.1f);
    const auto bottom = down ? style::discTop : style::discBottom;
    g.setGradientFill ({ top, 0.0f, key.getY(), bottom, 0.0f, key.getBottom(), false });
    g.fillRoundedRectangle (key, 3.0f);

    if (! down)
    {
        // The rim highlight fades from 20 % white at the top to clear at the key's middle, so only
        // the upper half of the outline is lit.
        g.setGradientFill ({ juce::Colours::white.withAlpha (0.2f), 0.0f, key.getY(),
                             juce::Colours::white.withAlpha (0.0f), 0.0f, key.getCentreY(), false });
        g.drawRoundedRectangle (key.reduced (0.5f), 2.5f, 0.75f);
    }

    const juce::Colour arrow = look == KeyLook::hover ? style::accentLight
                             : look == KeyLook::down  ? style::accentDark
                                                      : style::symbolRest;
    g.setColour (arrow);
    // The arrow drops half a pixel when down, following the face.
    const auto c = key.getCentre().translated (0.0f, down ? 0.5f : 0.0f);
    g.fillPath (symbols::triangle ({ c.x - 4.0f, c.y - 2.2f, 8.0f, 4.6f }, false));
}

void drawLink (Graphics& g, float plateWidth, LinkLook look)
{
    g.setColour (style::groove);
    // The corner radius is half the 10-pixel height, which rounds both ends of the plate fully.
    g.fillRoundedRectangle ({ 0.0f, 0.0f, plateWidth, linkPlateHeight }, linkPlateHeight * 0.5f);

    const bool closed = look == LinkLook::closedLight || look == LinkLook::closedDark;
    // Each look has its own colour. Hover is a desaturated light accent; the open resting look
    // falls through to the dim caption colour.
    const juce::Colour colour = look == LinkLook::closedLight ? style::accent
                              : look == LinkLook::closedDark  ? style::accentDark
                              : look == LinkLook::hoverOpen   ? style::accentLight.withSaturation (0.25f)
                                                              : style::captionDim;
    // centred on the panel plate, so every state sits at the same spot
    const Rect symbolBox (linkPanelPlateWidth * 0.5f - 7.5f, 2.5f, 15.0f, 5.0f);
    // With linkPanelPlateWidth at 24 the symbol spans x 4.5 to 19.5 and y 2.5 to 7.5. It stays
    // centred vertically in the 10-pixel plate even when plateWidth is narrower.
    g.setColour (colour);
    g.strokePath (symbols::chainLink (symbolBox, closed), symbolStroke (1.2f));
}

void drawStepperArrow (Graphics& g, Rect box, bool pointsUp, bool lit)
{
    // The 8 x 4.5 triangle is centred on the box. In a 12 x 7 box it spans x 2 to 10 and y 1.25 to
    // 5.75.
    const Rect tri (box.getCentreX() - 4.0f, box.getCentreY() - 2.25f, 8.0f, 4.5f);
    g.setColour (lit ? style::accent : style::symbolRest);
    g.fillPath (symbols::triangle (tri, pointsUp));
}
} // namespace ovarn::art
