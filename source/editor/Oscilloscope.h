#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <array>
#include <atomic>
#include <functional>
#include "synth/VoiceBitSet.h"

/** The strip that draws the loop a voice has just taken, or the newest input while no voice
    sounds: at most 150 points, brighter while any gate is open.

    It reads the processor's published block in place, without a lock. The audio thread may
    publish a new pointer and length while it reads, so the pair it sees can come from two
    publications; `readableFrom` tells how far memory the processor owns reaches from a
    pointer, and no read goes past it.
*/
class Oscilloscope : public juce::Component
{
public:
    /** How many samples from this address on lie in memory the processor owns. */
    using ReadableFrames = std::function<int (const float* start)>;

    static constexpr int maxPoints = 150;
    static constexpr juce::uint32 idleColour = 0xff556576;
    static constexpr juce::uint32 gateColour = 0xff657586;

    Oscilloscope (const std::atomic<const float*>& samplesSlot, const std::atomic<int>& sampleCount,
                  const VoiceBitSet& soundingVoices, ReadableFrames readableFrom);
    ~Oscilloscope() override;

    /** Re-reads the published samples and repaints. */
    void trigger();

    void paint (juce::Graphics&) override;

    int getNumPoints() const noexcept                    { return numPoints; }
    float getPoint (int index) const noexcept            { return points[(size_t) index]; }
    juce::Colour getLineColour() const noexcept;

    /** The points of a block: means of `length / 150` samples each when longer than 150,
        the samples themselves otherwise. Returns the number of points written. */
    static int reduce (const float* samples, int length, std::array<float, maxPoints>& destination) noexcept;

    /** The line through the points, in a strip of the given size. */
    static juce::Path makePath (const float* points, int numPoints, float width, float height);

private:
    const std::atomic<const float*>& samples;
    const std::atomic<int>& sampleCount;
    const VoiceBitSet& soundingVoices;
    ReadableFrames readableFrom;

    int numPoints = 0;
    std::array<float, maxPoints> points {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Oscilloscope)
};
