#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <cstdint>

class OvarnVoice;

/** Renders freeze voices that sound in the same stretch side by side, one voice per SIMD
    lane: the same IEEE operations in the same order as a voice's own renderNextBlock, so
    each lane's output is bit for bit what that voice alone would add, and the voices add
    their output in the order given. The widest instruction set the processor offers is
    chosen at run time. */
namespace VoiceLanes
{
    /** The most voices one call renders. */
    constexpr int maxVoices = 64;

    /** Adds the output of `count` active voices to [startSample, startSample + numSamples),
        voice 0 first. */
    void render (OvarnVoice* const* voices, int count, juce::AudioBuffer<float>& output,
                 int startSample, int numSamples);

    /** Voices per lane group on this processor (1 when the scalar path renders, also when
        the groups would be narrower than the minimum). */
    int laneCount();

    /** The instruction set the lanes run on, by name. */
    const char* targetName();

    /** The scalar path renders every voice on its own: the reference the lanes must match. */
    void useScalarPath (bool scalar) noexcept;

    /** Restricts the lanes to the given instruction sets (Highway's target bits; 0 for all
        that the processor supports). For tests. */
    void restrictTargets (std::int64_t targets);

    /** The narrowest instruction set the lanes are compiled for. */
    std::int64_t narrowestTarget();

    /** The fewest voices a lane group must hold for the lanes to run (by default 4: two
        voices to a group render slower than one by one). Tests lower it to 2 to check the
        narrowest instruction set too. */
    void setMinimumLanes (int lanes) noexcept;
}
