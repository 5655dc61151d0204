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
} // namespace ovarn::layout
