#pragma once

#include <juce_graphics/juce_graphics.h>

// The symbols printed on buttons, as paths inside a given box (window pixels). The resting
// state printed on the panel and the hover and selected images use the same paths, so a
// button's image always covers its printed symbol exactly.
namespace ovarn::art::symbols
{
enum class Wave { sine, triangle, saw, square, randomSteps, smoothRandom };

/** One and a half cycles of the wave, to be stroked. */
juce::Path wave (Wave, juce::Rectangle<float> box);

/** A circular arrow (retrigger), to be stroked; its head is filled into `head`. */
juce::Path retriggerArrow (juce::Rectangle<float> box, juce::Path& head);

/** A metronome: body outline to be stroked; pendulum and weight added to `solid`. */
juce::Path metronome (juce::Rectangle<float> box, juce::Path& solid);

/** Two chain links, to be stroked: interlocked when closed, pulled apart when open. */
juce::Path chainLink (juce::Rectangle<float> box, bool closed);

/** A filled triangle pointing up or down, filling the box. */
juce::Path triangle (juce::Rectangle<float> box, bool pointsUp);
} // namespace ovarn::art::symbols
