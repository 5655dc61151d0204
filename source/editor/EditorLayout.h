#pragma once

// The window's layout: every control's bounds and its read-out's bounds, in window pixels
// (371 × 683). The editor places its widgets from this table and the panel-art generator
// draws the printed features (wells, rings, boxes, captions) from the same numbers, so the
// art and the controls cannot drift apart.

namespace ovarn::layout
{
struct Box
{
    int x, y, w, h;

    constexpr int right() const noexcept { return x + w; }
    constexpr int bottom() const noexcept { return y + h; }
    constexpr int centreX() const noexcept { return x + w / 2; }
    constexpr int centreY() const noexcept { return y + h / 2; }
};

/** A box given relative to a parent, moved into window pixels. */
constexpr Box within (Box parent, Box child) noexcept
{
    return { parent.x + child.x, parent.y + child.y, child.w, child.h };
}

/** A box grown (or shrunk, for negative amounts) on every side. */
constexpr Box expanded (Box b, int amount) noexcept
{
    return { b.x - amount, b.y - amount, b.w + 2 * amount, b.h + 2 * amount };
}

constexpr int windowWidth = 371;
constexpr int windowHeight = 683;

// Controls
constexpr Box pitchKnob     { 43, 51, 128, 128 };
constexpr Box formantKnob   { 200, 51, 128, 128 };
constexpr Box wheelUp       { 279, 619, 24, 40 };
constexpr Box wheelDown     { 302, 619, 24, 40 };
constexpr Box glideKnob     { 138, 622, 32, 32 };
constexpr Box crossfadeBar  { 22, 269, 327, 20 };
constexpr Box delayKnob     { 201, 622, 32, 32 };
constexpr Box pitchLfoRing  { 18, 328, 160, 160 };
constexpr Box formantLfoRing{ 18, 330, 160, 160 };
constexpr Box pitchEnvRing  { 191, 328, 160, 160 };
constexpr Box formantEnvRing{ 191, 330, 160, 160 };
constexpr Box wetBar        { 255, 524, 9, 51 };
constexpr Box polySelector  { 46, 618, 47, 40 };
constexpr Box linkButton    { 170, 146, 32, 32 };
constexpr Box envEditor     { 213, 375, 112, 65 };
constexpr Box lfoPanel      { 21, 304, 170, 248 };
constexpr Box ampEditor     { 109, 525, 134, 54 };
constexpr Box presetsButton { 22, 12, 23, 16 };
constexpr Box versionLabel  { 314, 12, 50, 12 };
constexpr Box loopDisplay   { 0, 211, windowWidth, 39 };

// Read-outs (value monitor labels). The two large knobs' and the small knobs' labels follow
// their knob's x.
constexpr Box pitchLabel    { pitchKnob.x, 186, 128, 20 };
constexpr Box formantLabel  { formantKnob.x, 186, 128, 20 };
constexpr Box wheelLabel    { 273, 660, 60, 16 };
constexpr Box glideLabel    { glideKnob.x - 14, 660, 60, 16 };
constexpr Box crossfadeLabel{ 144, 251, 80, 16 };
constexpr Box delayLabel    { delayKnob.x - 14, 660, 60, 16 };
constexpr Box polyLabel     { 39, 660, 60, 16 };
constexpr Box envLabel      { 231, 356, 80, 103 };
constexpr Box lfoLabel      { 60, 356, 80, 103 };
constexpr Box ampLabel      { 134, 488, 100, 35 };

// Children of the LFO panel, relative to `lfoPanel` (where the panel places them).
namespace lfo
{
    constexpr Box trigButton  { 103, 0, 26, 26 };
    constexpr Box tempoButton { 129, 15, 26, 26 };
    constexpr Box sinButton   { 1, 170, 22, 22 };
    constexpr Box triButton   { 1, 197, 22, 22 };
    constexpr Box sawButton   { 24, 183, 22, 22 };
    constexpr Box sqrButton   { 24, 209, 22, 22 };
    constexpr Box rndButton   { 47, 195, 22, 22 };
    constexpr Box slwButton   { 47, 221, 22, 22 };
    constexpr Box curveView   { 27, 80, 102, 55 };
} // namespace lfo

// Parts of a stepper (the wheel-range and voice-count faders), relative to the fader: the
// value's text row, the caption row under it, and the two arrow boxes shown on hover.
namespace stepper
{
    constexpr int valueRowY = 13, valueRowH = 12;
    constexpr int captionRowFromBottom = 8;
    constexpr int arrowW = 12, arrowH = 7;
} // namespace stepper

// The chain-link images are drawn at the link button's origin: 24 x 10 window pixels.
constexpr Box linkImage { linkButton.x, linkButton.y, 24, 10 };

// The panel art's own features: raised section plates, recessed screens under the drawn
// controls, and printed captions that no control draws.
namespace panel
{
    constexpr int plateInset = 8;
    constexpr Box knobSection       { plateInset, 42, windowWidth - 2 * plateInset, 166 };
    constexpr Box crossfadeSection  { plateInset, loopDisplay.bottom() + 1, windowWidth - 2 * plateInset, 46 };
    constexpr Box modulationSection { plateInset, 300, windowWidth - 2 * plateInset, 294 };
    constexpr Box bottomSection     { plateInset, 598, windowWidth - 2 * plateInset, 81 };

    // The amplitude area: an inset under the read-out's value line, the envelope and the wet bar.
    constexpr Box ampArea { ampEditor.x - 11, ampLabel.y + 17, wetBar.right() + 16 - (ampEditor.x - 11), 84 };

    // Recessed screens under the controls that draw lines over the panel.
    constexpr Box lfoScreen  = expanded (within (lfoPanel, lfo::curveView), 3);
    constexpr Box envScreen  = envEditor;
    constexpr Box ampScreen  = expanded (ampEditor, 3);

    // Track radii of the modulation rings: the control strokes its arc at half its width
    // less 6, 4 pixels wide, with a 9-pixel dot.
    constexpr int modRingInset = 6;
    // The large knobs stroke their arc at half their width less 8; the pointer dot runs
    // 20 pixels further in.
    constexpr int knobArcInset = 8;
    constexpr int knobPointerInset = 28;
    // The small knobs' dot runs at half their width less 6.
    constexpr int smallKnobDotInset = 6;

    struct Caption
    {
        const char* text;
        Box box;          // the text is centred in this box
        float height;     // font height in window pixels
    };

    constexpr Caption presetsCaption { "PRESETS", { presetsButton.right() + 6, presetsButton.y, 60, presetsButton.h }, 10.0f };
    constexpr Box logo { 120, 6, 131, 30 };
    constexpr Caption makersMark { "QUILLFEN", { 294, modulationSection.bottom() - 17, 56, 10 }, 8.0f };

    constexpr Caption captions[] = {
        { "LINK",     { linkImage.x + 2, linkImage.bottom() + 2, linkImage.w - 2, 9 }, 8.0f },
        { "RETRIG",   { within (lfoPanel, lfo::trigButton).x - 44, within (lfoPanel, lfo::trigButton).y + 8, 42, 10 }, 8.0f },
        { "SYNC",     { within (lfoPanel, lfo::tempoButton).x, within (lfoPanel, lfo::tempoButton).y - 12, lfo::tempoButton.w, 9 }, 8.0f },
        { "WET",      { wetBar.x - 10, wetBar.bottom() + 4, wetBar.w + 20, 10 }, 8.0f },
        { "SHAPE",    { within (lfoPanel, lfo::triButton).x - 6, within (lfoPanel, lfo::triButton).bottom() + 3, lfo::triButton.w + 7, 9 }, 8.0f },
        { "PITCH",    { pitchLfoRing.centreX() - 30, pitchLfoRing.y + 13, 60, 9 }, 8.0f },
        { "FORMANT",  { formantLfoRing.centreX() - 30, formantLfoRing.bottom() - 22, 60, 9 }, 8.0f },
        { "PITCH",    { pitchEnvRing.centreX() - 30, pitchEnvRing.y + 13, 60, 9 }, 8.0f },
        { "FORMANT",  { formantEnvRing.centreX() - 30, formantEnvRing.bottom() - 22, 60, 9 }, 8.0f },
    };
} // namespace panel
} // namespace ovarn::layout
