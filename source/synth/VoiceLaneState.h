#pragma once

#include "ovarnDSP.h"

/** Up to eight freeze voices' per-sample state in structure-of-arrays form, one voice per
    lane, and what every lane shares. Filled from the voices at the start of a stretch and
    written back at its end. */
struct LaneGroup
{
    static constexpr int capacity = 8;

    alignas (64) double pitchS[capacity], wetS[capacity], smoothS[capacity], formantS[capacity],
        lforateS[capacity], pitchlfoS[capacity], formantlfoS[capacity], pitchenvS[capacity],
        formantenvS[capacity], wheelS[capacity], modWheelS[capacity], wheelBend[capacity];
    alignas (64) double lfoPhase[capacity], lfoPrevPhase[capacity], lfoFade[capacity], lfoHeld[capacity],
        lfoOut[capacity], fadeIncrement[capacity];
    alignas (64) double envDelayRamp[capacity], envDecayRamp[capacity], delayStep[capacity], decayStep[capacity];
    alignas (64) double glideFreq[capacity], noteFreq[capacity], playFreq[capacity], glideCoef[capacity],
        voiceRate[capacity];
    alignas (64) double gate[capacity], attackCoef[capacity], releaseCoef[capacity], ampLevel[capacity];
    alignas (64) double grainPhase[capacity], loopLength[capacity], periodFrac[capacity], readOffset[capacity],
        pitchRatio0[capacity], formantRatio0[capacity], seamLimit[capacity], loopFillD[capacity];
    alignas (64) double cycleMean[2][capacity], cycleMeanSpan[capacity], cycleMeanSmooth[capacity],
        cycleMeanWaitD[capacity];
    int cycleMeanWait[capacity];
    int loopFill[capacity];
    float* loop[2][capacity];
    const float* seam[2][capacity];
    OvarnVoice* voice[capacity];
    int count = 0;
};

/** The values of a stretch that every voice reads alike. */
struct LaneShared
{
    double pitch, wetTarget, smooth, formant, lforate, pitchlfo, formantlfo, pitchenv, formantenv, modWheel;
    double curve, vibrato, bars;
    int shape;          // the LFO shape index, -1 to 5
    bool sync;
    int numChannels;
    const float* in[2];
    float* out[2];
};

/** The only code besides the voice itself that touches its state. */
struct VoiceLaneAccess
{
    static constexpr int lastFrame = OvarnVoice::lastFrame;
    static constexpr double lastFrameD = OvarnVoice::lastFrameD;
    static constexpr int cycleMeanRefresh = OvarnVoice::cycleMeanRefresh;

    static double syncRate (int index) noexcept          { return OvarnVoice::syncRates[index]; }
    static double drawNoise (OvarnVoice& v) noexcept     { return v.noise.next(); }

    static double cycleMean (OvarnVoice& v, int channel, const LoopMean::Windows& w) noexcept
    {
        return v.loopMean[channel].meanOf (w);
    }

    static int channelsIn (const OvarnVoice& v, const juce::AudioBuffer<float>& output)   { return v.channelsIn (output); }

    static LaneShared shared (const OvarnVoice& v, int numChannels, juce::AudioBuffer<float>& output);

    /** Block start of the voice (the LFO's host-position lock, the glide coefficient) and
        its state into a lane. */
    static void load (LaneGroup& g, int lane, OvarnVoice& v);

    static void store (const LaneGroup& g, int lane, OvarnVoice& v);

    static void finish (OvarnVoice& v, juce::AudioBuffer<float>& output, int numChannels)
    {
        v.finishStretch (output, numChannels);
    }
};
