/*
 * Renders one freeze voice from captured input. At note start it copies a loop about one pitch
 * period long from the capture buffer, plus a seam stretch one period earlier. Each rendered
 * sample reads that loop at a grain phase that advances by the playing frequency, crossfading into
 * the seam near the end of each cycle and subtracting the cycle's mean. Smoothed parameters, an
 * LFO and a delayed envelope move the pitch and formant exponents. The voice stays active after
 * release until its amplitude falls below a silence level, then finishStretch ends it. The
 * constructor or reset must run samplerateChangeCallback before any note math, and startNote must
 * build the loop before rendering.
 */
#include "ovarnDSP.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    // Keep and take sum to 1, so this is a one-pole lag with a time constant of about 1/0.0005 =
    // 2000 samples.
    constexpr double smoothKeep = 0.9995, smoothTake = 0.0005;
    // The LFO output lag has a time constant of about 333 samples.
    constexpr double lfoKeep = 0.997, lfoTake = 0.003;
    // Used as the release coefficient on a hard stop, so ampLevel loses 0.1888% of itself each
    // sample.
    constexpr double hardStopCoef = 0.001888;   // a fade of about 530 samples
    // At or below this amplitude, finishStretch ends the voice.
    constexpr double silenceLevel = 1e-6;

    inline void smoothTowards (double& copy, double source) noexcept
    {
        // One sample of the lag: from 0 towards 1, copy becomes 0.0005 after the first sample.
        copy = copy * smoothKeep + source * smoothTake;
    }
}

OvarnVoice::OvarnVoice (const VoiceContext& context, int index, int poly)
    : host (context.host), values (context.values), play (context.play),
      inputCopy (context.inputCopy), capture (context.capture), soundingVoices (context.soundingVoices),
      voiceIndex (index), voicePoly (poly),
      loopL (static_cast<size_t> (loopFrames)), loopR (static_cast<size_t> (loopFrames)),
      seamL (static_cast<size_t> (seamFrames)), seamR (static_cast<size_t> (seamFrames))
{
    noteStack.reserve (128);   // each note number is held at most once: no allocation while playing
    // Sets voiceRate and fiveSeconds before any note or rate computation uses them.
    samplerateChangeCallback();
}

void OvarnVoice::reset (int poly)
{
    playbackRate = 44100.0;
    currentNote = -1;
    noteOnStamp = 0;
    currentSound = nullptr;
    keyDown = sostenutoHeld = false;

    noteStack.clear();
    voicePoly = poly;
    active = playingQR = false;
    loopFill = 0;
    glideFreq = ampLevel = attackCoef = releaseCoef = 0.0;
    noise = {};
    lfoPhase = lfoPrevPhase = lfoFade = lfoHeld = lfoOut = 0.0;
    envDelayRamp = envDecayRamp = gate = 0.0;
    noteFreq = playFreq = 1e-6;
    loopLength = CaptureBuffer::numFrames;
    grainPhase = wheelBend = periodFrac = readOffset = 0.0;
    formantRatio0 = pitchRatio0 = 1.0;
    pitchS = formantS = wetS = smoothS = lforateS = pitchlfoS = formantlfoS = pitchenvS = formantenvS
        = wheelS = modWheelS = 0.0;
    // The NaN caches compare unequal to every exponent, so the next render recomputes them.
    forgetCachedRatios();
    samplerateChangeCallback();
}

void OvarnVoice::forgetCachedRatios()
{
    cachedPitchExponent = cachedFormantExponent = cachedSpanPitchRatio = std::numeric_limits<double>::quiet_NaN();
    cycleMeanSpan = std::numeric_limits<double>::quiet_NaN();
}

void OvarnVoice::samplerateChangeCallback()
{
    voiceRate = host.getCurrentSamplerate();
    // Floored at 1 so that the envelope and LFO fade steps never divide by a zero time base.
    fiveSeconds = std::max (5.0 * voiceRate, 1.0);
}

bool OvarnVoice::canPlaySound (juce::SynthesiserSound* sound)
{
    return dynamic_cast<noSound*> (sound) != nullptr;
}

void OvarnVoice::clearNotes()
{
    noteStack.clear();
}

double OvarnVoice::noteFrequency (int note) const
{
    // Gives cycles per sample: note 69 at 44100 Hz gives 440 / 44100 ≈ 0.009977.
    return juce::MidiMessage::getMidiNoteInHertz (note) / voiceRate;
}

//==============================================================================
void OvarnVoice::startNote (int note, float, juce::SynthesiserSound*, int pitchWheelPosition)
{
    active = true;
    playingQR = true;
    noteFreq = noteFrequency (note);

    // A first note, or any note with two or more voices, restarts everything. A legato note on a
    // held mono voice only retargets noteFreq, so glideFreq slides there.
    if (noteStack.empty() || voicePoly >= 2)
    {
        pitchS = values.pitch;
        // The wet level is doubled and capped, so any wet value of 0.5 or more plays fully wet.
        wetS = std::min (1.0, 2.0 * values.wet);
        smoothS = values.smooth;
        formantS = values.formant;
        lforateS = values.lforate;
        pitchlfoS = values.pitchlfo;
        formantlfoS = values.formantlfo;
        pitchenvS = values.pitchenv;
        formantenvS = values.formantenv;

        pitchWheelMoved (pitchWheelPosition);
        wheelS = wheelBend;
        modWheelS = play.modWheel;

        // Exponents are in octaves: a formant of 0.5 gives a ratio of 2.
        formantRatio0 = VoiceMath::exp2 (2.0 * formantS);
        pitchRatio0 = VoiceMath::exp2 (2.0 * pitchS + wheelS);
        const double f0 = pitchRatio0 * noteFreq;

        if (values.lforetrig == 1.0)
        {
            lfoPhase = -1.0;
            lfoOut = 0.0;
        }

        gate = 1.0;
        soundingVoices.setBit (voiceIndex);

        attackCoef = VoiceMath::onePole (values.attack, voiceRate);
        releaseCoef = VoiceMath::onePole (values.release, voiceRate);
        grainPhase = 0.0;

        // The loop is one period times the formant ratio. At 440 Hz and 44100 Hz with ratio 1, the
        // period is about 100.2 samples. A negative period also gives 0.
        const double period = formantRatio0 / f0;
        loopLength = period >= 0.0 ? std::min (maxLoopLength, period) : 0.0;   // NaN gives 0

        const double cycles = 1.0 / f0;
        // Continuing the example, cycles is 100.2, so periodFrac is 0.2 and readOffset is 4.6.
        // readOffset always lies in (3, 5].
        periodFrac = std::isfinite (cycles) ? cycles - std::trunc (cycles) : 0.0;
        readOffset = (1.0 - periodFrac) * 2.0 + 3.0;

        // Order matters: loopLength and readOffset must be set before makeLoop copies the frames,
        // and the frames must be copied before startLoopMean reads them.
        makeLoop();
        startLoopMean();
        forgetCachedRatios();

        lfoFade = -1.0;
        envDelayRamp = 0.0;
        envDecayRamp = 0.0;

        // Mono voices, and a first note, start the glide at the note itself; otherwise the glide
        // runs from the previous glideFreq.
        if (voicePoly == 0 || glideFreq == 0.0)
            glideFreq = noteFreq;
    }

    // Removing before pushing keeps each note at most once, with the newest on top.
    noteStack.erase (std::remove (noteStack.begin(), noteStack.end(), note), noteStack.end());
    noteStack.push_back (note);
}

void OvarnVoice::makeLoop()
{
    const int frames = static_cast<int> (loopLength);
    const int w = capture.getWriteIndex();
    const float* in0 = capture.getChannel (0);
    const float* in1 = capture.getChannel (1);

    // The loop starts frames + 4 behind the write index and the seam one period earlier. Seam
    // index frames + j therefore holds the same captured frame as loop index j.
    int loopFrame = CaptureBuffer::wrap (w - frames - 4);
    int seamFrame = CaptureBuffer::wrap (w - 2 * frames - 4);

    // frames + 15 samples are copied, which leaves room for the interpolation taps past the loop
    // end.
    for (int j = 0; j <= frames + 14; ++j)
    {
        loopL[j] = in0[loopFrame];
        loopR[j] = in1[loopFrame];
        seamL[j] = in0[seamFrame];
        seamR[j] = in1[seamFrame];

        if (++loopFrame == CaptureBuffer::numFrames) loopFrame = 0;
        if (++seamFrame == CaptureBuffer::numFrames) seamFrame = 0;
    }

    // Index frames + 4 falls on the capture's write index, so render overwrites the slots from
    // there on with the input that arrives after the note.
    loopFill = frames + 4;
    host.setSamples (loopL.get(), frames);
}

void OvarnVoice::startLoopMean()
{
    // interpolated positions: a read at index P stands at P - 2
    const double mainStart = periodFrac + readOffset - 2.0;
    const double seamEnd = loopLength + readOffset - 2.0;

    loopMean[0].reset (loopL.get(), seamL.get(), mainStart, seamEnd);
    loopMean[1].reset (loopR.get(), seamR.get(), mainStart, seamEnd);
    // A NaN span together with a zero wait makes the first rendered sample recompute the cycle
    // mean.
    cycleMeanSpan = std::numeric_limits<double>::quiet_NaN();
    cycleMeanWait = 0;
}

void OvarnVoice::stopNote (bool allowTailOff)
{
    // Without tail-off, the release runs at the hard-stop rate and playingQR drops at once. Either
    // way the voice stays active until finishStretch finds silence.
    if (! allowTailOff)
    {
        releaseCoef = hardStopCoef;
        playingQR = false;
    }

    gate = 0.0;
    soundingVoices.clearBit (voiceIndex);
}

void OvarnVoice::stopNote (int note, bool allowTailOff)
{
    // Only the first match is removed; an unknown note leaves the stack as it is.
    const auto found = std::find (noteStack.begin(), noteStack.end(), note);

    if (found != noteStack.end())
        noteStack.erase (found);

    if (noteStack.empty())
        stopNote (allowTailOff);
    else
        noteFreq = noteFrequency (noteStack.back());   // last-note priority: glide back
}

void OvarnVoice::pitchWheelMoved (int value)
{
    // A wheel value of 0 to 16383 maps to b in [-2, 2), with 8192 at 0. For example, 16383 gives
    // about 1.9998, scaled by the up range.
    const double b = 2.0 * (value / 8192.0 - 1.0);
    wheelBend = b > 0.0 ? b * values.pitchwup : b * values.pitchwdn;
}

//==============================================================================
double OvarnVoice::lfo (double rate, double shape, double fadeIncrement)
{
    // The phase runs in [-1, 1) and advances by g each sample. A free rate of 0.5 gives g =
    // 0.000625, a period of 3200 samples.
    double g;

    if (values.lfosync == 1.0)
    {
        // the synchronised increment changes only with the rate's table entry and the tempo
        const int index = VoiceMath::tableIndex (rate, 26.0, 27);
        const double bars = play.barsPerSecond;

        if (index != syncIndex || bars != syncBars || voiceRate != syncVoiceRate)
        {
            syncIndex = index;
            syncBars = bars;
            syncVoiceRate = voiceRate;
            // The phase spans 2 units per cycle, hence the factor 2. The increment is recomputed
            // only when the table entry, the tempo or the sample rate changes.
            syncIncrement = bars * syncRates[index] / voiceRate * 2.0;
        }

        g = syncIncrement;
    }
    else
        g = rate * rate * rate * rate * 0.01;

    // Wraps before overflow: phase 0.9995 with g 0.001 becomes -0.9995.
    if (1.0 - g < lfoPhase)
        lfoPhase = lfoPhase + g - 2.0;
    else
        lfoPhase = lfoPhase + g;

    if (! std::isfinite (lfoPhase))   // a non-finite tempo or rate must not stick
        lfoPhase = -1.0;

    const double k = -lfoPhase;
    const double s = k < 0.0 ? -1.0 : 1.0;

    const double shapeTimesSix = shape * 6.0;
    // Shape times six, truncated and clamped to -1..5, picks the wave. For example, shape 0.4
    // gives 2, the ramp. The values -1 and 1 fall to the triangle in the default case.
    const int n = shapeTimesSix >= 5.0 ? 5 : (shapeTimesSix > -1.0 ? static_cast<int> (shapeTimesSix) : -1);

    // The fade starts at -1 in startNote, and negative values give zero depth. With lfofade 1 at
    // 44100 Hz, the ramp from -1 to 1 takes 220500 samples, and the depth rises over the last
    // half.
    lfoFade = lfoFade < 1.0 ? lfoFade + fadeIncrement : 1.0;
    if (! std::isfinite (lfoFade))   // a zero fade time: full depth at once
        lfoFade = 1.0;
    const double fadeRoot = std::max (0.0, lfoFade);
    const double fadeGain = fadeRoot * fadeRoot;

    switch (n)
    {
        case 0:  lfoOut = VoiceMath::lfoSine (k, s) * lfoTake + lfoOut * lfoKeep; break;
        case 2:  lfoOut = k * lfoTake + lfoOut * lfoKeep; break;
        case 3:  lfoOut = s * lfoTake + lfoOut * lfoKeep; break;
        case 4:
        case 5:
        {
            // A new random value is drawn only when the phase wrapped, which is when it did not
            // rise.
            const double v = lfoPhase > lfoPrevPhase ? lfoHeld : noise.next();
            lfoHeld = v;
            // Shape 5 lags by g itself, so its smoothing follows the LFO rate.
            lfoOut = n == 4 ? v * lfoTake + lfoOut * lfoKeep
                            : g * v + (1.0 - g) * lfoOut;
            break;
        }
        default: lfoOut = (2.0 * std::abs (k) - 1.0) * lfoTake + lfoOut * lfoKeep; break;
    }

    if (! std::isfinite (lfoOut))
        lfoOut = 0.0;

    lfoPrevPhase = lfoPhase;
    return fadeGain * lfoOut;
}

void OvarnVoice::lockLfoToHostPosition()
{
    // Applies only when synced, not retriggered, and with a host position available.
    if (values.lfosync == 0.0 || values.lforetrig != 0.0 || ! play.hasPpqPosition)
        return;

    const double d = syncRates[VoiceMath::tableIndex (lforateS, 26.0, 27)] * play.ppqPosition * 0.25;

    // The fractional cycle maps to [-1, 1): d = 3.25 gives phase -0.5.
    if (std::isfinite (d))
        lfoPhase = (d - std::trunc (d)) * 2.0 - 1.0;
}

OvarnVoice::EnvelopeRates OvarnVoice::envelopeRates() const
{
    // The steps are per sample: envdelay 0.5 at 44100 Hz lasts 110250 samples, a step of about
    // 9.07e-6.
    return { 1.0 / (values.envdelay * fiveSeconds), 1.0 / (fiveSeconds * values.envdecay), values.envcurve };
}

double OvarnVoice::envelopeStep (const EnvelopeRates& rates)
{
    // The decay ramp advances only once the delay ramp has reached exactly 1; until then ready
    // holds it at 0.
    envDelayRamp = envDelayRamp < 1.0 ? envDelayRamp + rates.delayStep : 1.0;
    const double ready = envDelayRamp == 1.0 ? 1.0 : 0.0;
    envDecayRamp = (envDecayRamp < 1.0 ? envDecayRamp + rates.decayStep : 1.0) * ready;

    // a zero, negative or non-finite time must not leave a ramp stuck outside 0..1
    if (! (envDelayRamp >= 0.0)) envDelayRamp = 1.0;
    if (! (envDecayRamp >= 0.0)) envDecayRamp = ready;

    const double curve = rates.curve;
    const double r2 = envDecayRamp * envDecayRamp;
    // Blends the linear ramp with its fourth power: curve 1 at ramp 0.5 gives 0.0625.
    return (1.0 - curve) * envDecayRamp + curve * r2 * r2;
}

//==============================================================================
void OvarnVoice::renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    if (! active)
        return;

    // The LFO phase locks once per stretch, before any sample advances it.
    lockLfoToHostPosition();

    const double gc = VoiceMath::onePole (values.glide, voiceRate);
    const int numChannels = channelsIn (output);
    float* const out[2] = { numChannels > 0 ? output.getWritePointer (0) : nullptr,
                            numChannels > 1 ? output.getWritePointer (1) : nullptr };
    const float* const in[2] = { numChannels > 0 ? inputCopy.getReadPointer (0) : nullptr,
                                 numChannels > 1 ? inputCopy.getReadPointer (1) : nullptr };
    float* const loop[2] = { loopL.get(), loopR.get() };
    const float* const seam[2] = { seamL.get(), seamR.get() };
    // Caps seam reads at the last frame that makeLoop copied.
    const double seamLimit = static_cast<int> (loopLength) + 14;

    // Parameters only change between stretches on this thread (a controller splits the
    // block there), so what the modulation reads each sample is taken once per stretch.
    const auto envelope = envelopeRates();
    const double fadeIncrement = 1.0 / (values.lfofade * fiveSeconds * 0.5);
    const double shape = values.lfoshape;
    const double m = play.modVibrato ? 1.0 : 0.0;
    const double pitch = values.pitch, wetTarget = std::min (1.0, 2.0 * values.wet), smooth = values.smooth,
                 formant = values.formant, lforate = values.lforate, pitchlfo = values.pitchlfo,
                 formantlfo = values.formantlfo, pitchenv = values.pitchenv, formantenv = values.formantenv,
                 modWheel = play.modWheel;

    for (int s = startSample; s < startSample + numSamples; ++s)
    {
        smoothTowards (pitchS, pitch);
        smoothTowards (wetS, wetTarget);
        smoothTowards (smoothS, smooth);
        smoothTowards (formantS, formant);
        smoothTowards (lforateS, lforate);
        smoothTowards (pitchlfoS, pitchlfo);
        smoothTowards (formantlfoS, formantlfo);
        smoothTowards (pitchenvS, pitchenv);
        smoothTowards (formantenvS, formantenv);
        smoothTowards (wheelS, wheelBend);
        smoothTowards (modWheelS, modWheel);

        const double lv = lfo (lforateS, shape, fadeIncrement);
        const double es = envelopeStep (envelope);
        // The pitch exponent in octaves sums the pitch, the wheel, the LFO depth, the mod-wheel
        // vibrato (only when modVibrato is set) and the envelope.
        const double ep = 2.0 * pitchS + wheelS + 2.0 * pitchlfoS * lv + m * modWheelS * lv + 2.0 * pitchenvS * es;
        const double ef = 2.0 * (formantS + formantenvS * es + formantlfoS * lv);

        // without modulation the exponents stay put for long stretches: keep what they gave
        if (ep != cachedPitchExponent)
        {
            cachedPitchExponent = ep;
            cachedPitchRatio = VoiceMath::exp2 (ep);
        }

        const double pm = cachedPitchRatio;
        // Glides towards the held note with the per-stretch one-pole coefficient.
        glideFreq = glideFreq * (1.0 - gc) + noteFreq * gc;
        playFreq = glideFreq * pm;

        // the loop keeps recording what arrives after the note
        for (int c = numChannels; --c >= 0;)
            loop[c][loopFill] = in[c][s];

        if (loopFill < lastFrame)
            ++loopFill;

        const double k = gate == 1.0 ? attackCoef : releaseCoef;
        // A one-pole moves towards the gate, using the attack rate while held and the release rate
        // after.
        ampLevel = gate * k + (1.0 - k) * ampLevel;

        if (numChannels > 0)
        {
            // Curves the level: ampLevel 0.5 plays at 0.75.
            const double amp = 1.0 - (1.0 - ampLevel) * (1.0 - ampLevel);
            if (ef != cachedFormantExponent || pm != cachedSpanPitchRatio)
            {
                cachedFormantExponent = ef;
                cachedSpanPitchRatio = pm;
                const double fm = VoiceMath::exp2 (ef);
                // With no modulation, fm equals formantRatio0 and pm equals pitchRatio0, so the
                // span is exactly loopLength. A higher formant lengthens it; a higher pitch
                // shortens it.
                cachedSpan = std::min (lastFrameD, fm * loopLength / pm * pitchRatio0 / formantRatio0);
            }

            const double span = cachedSpan;
            const double mainStart = periodFrac + readOffset - 2.0;
            // Positions stand two frames behind their read index, so the mean must stop two before
            // loopFill.
            const double mainLimit = loopFill - 2.0;

            // The cycle's mean moves only with the span and the blend, or while the read
            // reaches the newest frame, which moves on with every sample. It moves slowly:
            // looked at every few samples it follows an LFO at a fraction of the cost.
            if (cycleMeanWait > 0)
                --cycleMeanWait;
            else if (span != cycleMeanSpan || smoothS != cycleMeanSmooth || mainStart + span > mainLimit)
            {
                // Recomputes at most once every cycleMeanRefresh samples.
                cycleMeanWait = cycleMeanRefresh - 1;
                cycleMeanSpan = span;
                cycleMeanSmooth = smoothS;
                const LoopMean::Windows windows { span, smoothS, mainStart, mainLimit,
                                                  loopLength + readOffset - 2.0, readOffset - 2.0 };
                for (int c = numChannels; --c >= 0;)
                    cycleMean[c] = loopMean[c].meanOf (windows);
            }
            // the crossfade weight is 0 for most of the cycle: no division there
            const double fadePart = grainPhase - (1.0 - smoothS);
            // The weight ramps from 0 to 1 over the last smoothS of the cycle. For example,
            // smoothS 0.2 at phase 0.9 gives 0.5. With smoothS 0, fadePart stays negative, so
            // nothing divides by it.
            const double cw = fadePart > 0.0 ? std::min (1.0, std::max (0.0, fadePart / smoothS)) : 0.0;

            // Capping at loopFill keeps the read at or before the newest recorded frame.
            double p = std::min (grainPhase * span + periodFrac + readOffset, static_cast<double> (loopFill));
            if (! (p >= 3.0)) p = 3.0;   // NaN or a negative span
            const int i = static_cast<int> (p);
            const auto mainTaps = VoiceMath::Taps::at (p - i);

            // at the newest frame the weight of the unwritten tap is exactly 0: leave it unread
            const auto mainRead = [&] (int c)
            {
                const double a = i < loopFill ? mainTaps.apply (loop[c], i) : mainTaps.applyBelow (loop[c], i);
                return std::isfinite (a) ? a : 0.0;   // a non-finite captured sample never reaches the output
            };

            if (cw > 0.0)
            {
                // At phase 1 the seam read reaches about loopLength + readOffset. That seam frame
                // matches the loop's start, so the wrap to phase 0 continues the same audio.
                double q = std::max (0.0, grainPhase * span - (span - loopLength)) + readOffset;
                if (! (q >= 3.0)) q = 3.0;
                if (q > seamLimit) q = seamLimit;
                const int j = static_cast<int> (q);
                const auto seamTaps = VoiceMath::Taps::at (q - j);

                for (int c = numChannels; --c >= 0;)
                {
                    const double a = mainRead (c);
                    double b = seamTaps.apply (seam[c], j);
                    if (! std::isfinite (b)) b = 0.0;

                    // Subtracting the cycle mean removes the loop's offset before amplitude and
                    // wet scale the result, which is added to the output.
                    out[c][s] += static_cast<float> ((a * (1.0 - cw) + b * cw - cycleMean[c]) * amp * wetS);
                }
            }
            else
            {
                // with no seam weight the blend is the main read alone (the seam's zero-weighted
                // term could only turn a zero's sign, which adding to the output cannot show)
                for (int c = numChannels; --c >= 0;)
                    out[c][s] += static_cast<float> ((mainRead (c) - cycleMean[c]) * amp * wetS);
            }
        }

        // The phase wraps into [0, 1) when the step would pass 1.
        if (1.0 - playFreq < grainPhase)
            grainPhase = grainPhase + playFreq - 1.0;
        else
            grainPhase = grainPhase + playFreq;

        // above one cycle per sample a single step does not bring the phase back
        if (! (grainPhase >= 0.0 && grainPhase <= 1.0))
        {
            // The floor fraction of a tiny negative value can round to 1.0, so 1.0 is sent back to
            // 0.
            grainPhase = std::isfinite (grainPhase) ? grainPhase - std::floor (grainPhase) : 0.0;
            if (grainPhase >= 1.0) grainPhase = 0.0;
        }
    }

    finishStretch (output, numChannels);
}

int OvarnVoice::channelsIn (const juce::AudioBuffer<float>& output) const
{
    // Renders at most two channels, and no more than both the output and the input copy hold.
    return std::min ({ output.getNumChannels(), inputCopy.getNumChannels(), 2 });
}

void OvarnVoice::finishStretch (juce::AudioBuffer<float>& output, int numChannels)
{
    if (numChannels > 0)
        output.setNotClear();

    if (ampLevel <= silenceLevel)
    {
        ampLevel = 0.0;
        // Frees the voice for reuse once the release has decayed to silence.
        clearCurrentNote();
        active = false;
        playingQR = false;
    }
}
