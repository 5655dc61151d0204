/*
 * Draws a small waveform line from a sample block the processor publishes through an atomic
 * pointer and an atomic length. trigger reads both once, clamps the length with the readableFrom
 * callback, reduces the block to at most maxPoints values in points and asks for a repaint. paint
 * then strokes a line through those points, in the idle or gate colour depending on the voice bit
 * set. The atomics and the bit set are held by reference, so the objects behind them must outlive
 * the component.
 */
#include "Oscilloscope.h"

Oscilloscope::Oscilloscope (const std::atomic<const float*>& samplesSlot, const std::atomic<int>& count,
                            const VoiceBitSet& gates, ReadableFrames readable)
    : samples (samplesSlot), sampleCount (count), soundingVoices (gates), readableFrom (std::move (readable))
{
    // Only a thin line is stroked, so whatever lies beneath must show through.
    setOpaque (false);
    // Mouse events pass to the components underneath.
    setInterceptsMouseClicks (false, false);
}

Oscilloscope::~Oscilloscope() = default;

int Oscilloscope::reduce (const float* s, int length, std::array<float, maxPoints>& destination) noexcept
{
    if (s == nullptr || length <= 0)
        return 0;

    if (length <= maxPoints)
    {
        for (int i = 0; i < length; ++i)
            destination[(size_t) i] = s[i];
        return length;
    }

    // Samples past step * maxPoints are dropped: 1000 samples give step 6, so 150 means of 6
    // samples cover only the first 900.
    const int step = length / maxPoints;
    for (int i = maxPoints; --i >= 0;)
    {
        float sum = 0.0f;
        for (int j = step; --j >= 0;)
            sum += s[i * step + j];
        destination[(size_t) i] = sum / (float) step;
    }
    return maxPoints;
}

void Oscilloscope::trigger()
{
    // one pointer and one length, each read once: whatever the audio thread does next,
    // this picture is drawn from the block they describe
    const float* start = samples.load();
    int length = sampleCount.load();

    if (start == nullptr)
        length = 0;
    else if (length > 0 && readableFrom != nullptr)
        length = juce::jmin (length, readableFrom (start));

    numPoints = reduce (start, length, points);
    repaint();
}

juce::Colour Oscilloscope::getLineColour() const noexcept
{
    return juce::Colour (soundingVoices.isZero() ? idleColour : gateColour);
}

juce::Path Oscilloscope::makePath (const float* p, int count, float w, float h)
{
    juce::Path path;
    if (count <= 0)
        return path;

    const auto y = [h] (float value) { return 0.1f * h - (value - 0.5f) * 0.8f * h; };
    path.startNewSubPath (0.0f, y (p[0]));

    if (count > 1)
    {
        const float dx = w / (float) (count - 1);
        for (int i = 1; i < count; ++i)
            path.lineTo ((float) i * dx, y (p[i]));
    }
    return path;
}

void Oscilloscope::paint (juce::Graphics& g)
{
    if (numPoints <= 0)
        return;

    g.setColour (getLineColour());
    g.strokePath (makePath (points.data(), numPoints, (float) getWidth(), (float) getHeight()),
                  juce::PathStrokeType (1.3f));
}
