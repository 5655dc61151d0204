#pragma once

#include <juce_graphics/juce_graphics.h>

// The whole art in a handful of values: change these to restyle the window. Light falls from
// straight above: raised parts are lit along their top edge and cast a shadow downward,
// recessed parts are shaded along their top inner edge and catch light on their lower lip.
namespace ovarn::art::style
{
using juce::Colour;

// Background and section plates
inline const Colour backgroundTop    { 0xff202327 };
inline const Colour backgroundBottom { 0xff17191c };
inline const Colour plateTop         { 0xff2c3035 };
inline const Colour plateBottom      { 0xff25282c };
inline const Colour plateEdge        { 0xff131518 };
inline const Colour plateHighlight   { 0x16ffffff };
inline const Colour plateShadow      { 0x70000000 };
inline const Colour insetTop         { 0xff212428 };
inline const Colour insetBottom      { 0xff23262a };

// Recessed screens, wells and grooves
inline const Colour wellTop          { 0xff0e1012 };
inline const Colour wellBottom       { 0xff15181b };
inline const Colour wellLip          { 0x12ffffff };
inline const Colour wellInnerShadow  { 0x90000000 };
inline const Colour screenGrid       { 0xff1d2126 };
inline const Colour groove           { 0xff0d0f11 };
inline const Colour bedTop           { 0xff181a1d };
inline const Colour bedBottom        { 0xff1e2125 };

// Raised knob caps and discs
inline const Colour capTop           { 0xff42474e };
inline const Colour capBottom        { 0xff25282c };
inline const Colour capFaceTop       { 0xff30343a };
inline const Colour capFaceBottom    { 0xff373b41 };
inline const Colour capRimLight      { 0x38ffffff };

// Read-out windows behind dark text (the read-outs' own text is a dark grey)
inline const Colour readoutTop       { 0xffb2bcc4 };
inline const Colour readoutBottom    { 0xff9ea9b3 };

// Print
inline const Colour caption          { 0xff8c949d };
inline const Colour captionDim       { 0xff5f666e };
inline const Colour tickMinor        { 0xff4f565e };
inline const Colour tickMajor        { 0xff7a828b };
inline const Colour logo             { 0xffd6dbe0 };

// The one accent
inline const Colour accent           { 0xff73bffe };
inline const Colour accentDark       { 0xff3f8ccc };
inline const Colour accentLight      { 0xffa9d8ff };

// Buttons: resting (printed on the panel), hovered and selected
inline const Colour discTop          { 0xff393d43 };
inline const Colour discBottom       { 0xff2a2d32 };
inline const Colour symbolRest       { 0xff7d858e };
inline const Colour symbolOnAccent   { 0xff24272b };
} // namespace ovarn::art::style
