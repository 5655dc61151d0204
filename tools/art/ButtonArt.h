#pragma once

#include "ArtPainter.h"
#include "Symbols.h"

// Buttons in each of their states, in the button's own window pixels (origin at its top-left).
// The panel prints the resting state; the images hold the hover and selected states, drawn
// over the same spot with the same geometry.
namespace ovarn::art
{
enum class ButtonLook { rest, hover, selected };

/** A round LFO button: a disc filling the box with a symbol on it. */
void drawShapeButton (Graphics&, Rect box, symbols::Wave, ButtonLook);
void drawRetriggerButton (Graphics&, Rect box, ButtonLook);
void drawTempoButton (Graphics&, Rect box, ButtonLook);

enum class KeyLook { rest, hover, down };
/** The Presets key: a grey key with a downward triangle. */
void drawPresetsKey (Graphics&, Rect box, KeyLook);

enum class LinkLook { restOpen, hoverOpen, closedLight, closedDark };
/** The chain link on its plate; `plateWidth` may be narrower than the panel's plate. */
void drawLink (Graphics&, float plateWidth, LinkLook);
constexpr float linkPlateHeight = 10.0f;
constexpr float linkPanelPlateWidth = 24.0f;

/** A stepper arrow in its 12 x 7 box, grey or lit. */
void drawStepperArrow (Graphics&, Rect box, bool pointsUp, bool lit);
} // namespace ovarn::art
