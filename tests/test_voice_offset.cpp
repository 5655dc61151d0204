// A frozen loop is a partial cycle of its input, so its mean is rarely zero; the voice
// removes the mean of what each cycle reads, before its amplitude envelope, so that no
// offset is held and none is switched on and off with the key.

#include "VoiceRig.h"

using namespace testing_support;

namespace
{
    constexpr double rate = 44100.0;
    constexpr double twoPi = juce::MathConstants<double>::twoPi;

    using Signal = std::function<float (long long)>;

    /** A half-wave rectified tone: mean 1/pi of its peak. */
    float rectified (long long frame)   { return (float) std::max (0.0, std::sin (twoPi * 173.0 * (double) frame / rate)); }

    /** A rising ramp at 347 Hz over an offset. */
    float ramp (long long frame)        { return (float) (0.2 + std::fmod ((double) frame * 347.0 / rate, 1.0)); }

    float sine440 (long long frame)     { return (float) std::sin (twoPi * 440.0 * (double) frame / rate); }

    struct Held
    {
        std::vector<float> out;
        int onSample, offSample;
        double playFreq;      // cycles per sample while held
        double loopShare;     // |mean| / RMS of the captured loop itself
    };

    /** Feeds a second of the signal, holds a note for `heldFrames` with the signal going on as
        live input, releases it, and renders on until well after the release. */
    Held holdNote (VoiceRig& rig, const Signal& signal, int note, int heldFrames)
    {
        rig.feed (44100, [&] (long long f, int) { return signal (f); });
        Held held;
        juce::AudioBuffer<float> buffer (2, 512);
        constexpr int lead = 2048, tail = 8192;
        held.onSample = lead;
        held.offSample = lead + (heldFrames + 511) / 512 * 512;   // whole blocks

        for (int done = 0; done < held.offSample + tail; done += 512)
        {
            if (done == held.onSample)
            {
                rig.voice->startNote (note, 1.0f, nullptr, 8192);
                const auto frames = (int) rig.voice->getLoopLength();
                double sum = 0.0, squares = 0.0;
                for (int j = 0; j < frames; ++j)
                {
                    sum += rig.voice->getLoop (0)[j];
                    squares += (double) rig.voice->getLoop (0)[j] * rig.voice->getLoop (0)[j];
                }
                held.loopShare = std::abs (sum / frames) / std::sqrt (squares / frames);
            }
            if (done == held.offSample)
            {
                held.playFreq = rig.voice->getPlayFreq();
                rig.voice->stopNote (true);
            }

            buffer.clear();
            for (int s = 0; s < 512; ++s)
            {
                const auto v = signal (rig.framesWritten + done + s);
                rig.input.setSample (0, s, v);
                rig.input.setSample (1, s, v);
            }
            if (rig.voice->isActive())
                rig.voice->renderNextBlock (buffer, 0, 512);
            for (int s = 0; s < 512; ++s)
                held.out.push_back (buffer.getSample (0, s));
        }
        return held;
    }

    struct Level { double mean, rms; };

    Level levelOf (const std::vector<float>& x, int from, int length)
    {
        double sum = 0.0, squares = 0.0;
        for (int i = from; i < from + length; ++i)
        {
            sum += x[(size_t) i];
            squares += (double) x[(size_t) i] * x[(size_t) i];
        }
        return { sum / length, std::sqrt (squares / length) };
    }

    /** The output's level in a band below 20 Hz: two cascaded low-passes, so that even the
        lowest note's fundamental is held 60 dB down. */
    std::vector<double> below20Hz (const std::vector<float>& x)
    {
        // a Butterworth low-pass (bilinear transform) in double precision, run twice
        const double w = std::tan (juce::MathConstants<double>::pi * 20.0 / rate), q = std::sqrt (0.5);
        const double norm = 1.0 / (1.0 + w / q + w * w);
        const double b0 = w * w * norm, b1 = 2.0 * b0, a1 = 2.0 * (w * w - 1.0) * norm, a2 = (1.0 - w / q + w * w) * norm;

        std::vector<double> y (x.begin(), x.end());
        for (int pass = 0; pass < 2; ++pass)
        {
            double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
            for (auto& v : y)
            {
                const double out = b0 * v + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
                x2 = x1; x1 = v; y2 = y1; y1 = out;
                v = out;
            }
        }
        return y;
    }

    struct OffsetCase
    {
        const char* signalName;
        Signal signal;
        int note;
        double formant, smooth;
        double formantlfo = 0.0, pitchlfo = 0.0, formantenv = 0.0;
    };

    std::ostream& operator<< (std::ostream& os, const OffsetCase& c)
    {
        return os << c.signalName << " note " << c.note << " formant " << c.formant << " smooth " << c.smooth
                  << " formantlfo " << c.formantlfo << " pitchlfo " << c.pitchlfo << " formantenv " << c.formantenv;
    }

    const OffsetCase offsetCases[] = {
        { "rectified", rectified, 45, 0.0, 0.1 },
        { "rectified", rectified, 57, 0.0, 0.1 },
        { "rectified", rectified, 69, 0.3, 0.1 },
        { "ramp", ramp, 81, -0.3, 0.5 },
        { "rectified", rectified, 64, 0.5, 1.0 },
        { "rectified", rectified, 52, -0.25, 0.000001 },
        { "ramp", ramp, 48, 0.0, 0.1 },
        { "ramp", ramp, 60, 0.25, 0.3 },
        { "ramp", ramp, 76, -0.2, 0.1 },
        // modulation moves the read span while the note is held
        { "rectified", rectified, 57, 0.0, 0.1, 0.3, 0.0, 0.0 },
        { "rectified", rectified, 64, 0.1, 0.2, 0.0, 0.1, 0.0 },
        { "ramp", ramp, 55, 0.0, 0.1, 0.0, 0.0, 0.4 },
        { "ramp", ramp, 62, -0.1, 0.1, 0.2, 0.05, -0.3 },
    };

    void applyCase (VoiceRig& rig, const OffsetCase& c)
    {
        rig.values.wet = 1.0;
        rig.values.formant = c.formant;
        rig.values.smooth = c.smooth;
        rig.values.formantlfo = c.formantlfo;
        rig.values.pitchlfo = c.pitchlfo;
        rig.values.formantenv = c.formantenv;
        rig.values.lfosync = 0.0;
        rig.values.lforate = 0.35;      // about 3.3 Hz
        rig.values.lfofade = 0.00001;
        rig.values.envdelay = 0.01;     // the envelope sweeps the formant over the first 2 s
        rig.values.envdecay = 0.4;
    }
}

TEST (FreezeVoiceOffset, HeldNotesCarryNoMean)
{
    for (const auto& c : offsetCases)
    {
        VoiceRig rig;
        applyCase (rig, c);
        const auto held = holdNote (rig, c.signal, c.note, 3 * 44100);
        ASSERT_GT (held.loopShare, 0.1) << c << ": the loop must carry an offset for the test to mean anything";

        // the held part after the attack, in whole cycles
        const int from = held.onSample + 2048;
        const double cycles = std::floor ((held.offSample - from) * held.playFreq);
        const int length = (int) std::lround (cycles / held.playFreq);
        const auto level = levelOf (held.out, from, length);

        EXPECT_GT (level.rms, 0.02) << c;
        EXPECT_LT (std::abs (level.mean) / level.rms, 0.01) << c;
    }
}

TEST (FreezeVoiceOffset, NoLowFrequencyStepAtNoteOnOrOff)
{
    for (const auto& c : offsetCases)
    {
        if (c.formantlfo != 0.0 || c.pitchlfo != 0.0 || c.formantenv != 0.0)
            continue;     // a moving formant has its own slow changes

        VoiceRig rig;
        applyCase (rig, c);
        const auto held = holdNote (rig, c.signal, c.note, 44100);
        const auto low = below20Hz (held.out);
        const auto heldLevel = levelOf (held.out, held.onSample + 4096, held.offSample - held.onSample - 8192).rms;

        // the band's level while the note is held and around its note-on and note-off: a held
        // offset would fill the first, and switched with the key show as a step in the others
        const auto bandLevel = [&] (int from, int length)
        {
            double squares = 0.0;
            for (int i = from; i < from + length; ++i)
                squares += low[(size_t) i] * low[(size_t) i];
            return std::sqrt (squares / length);
        };
        constexpr int window = 4410;
        const auto atOn = bandLevel (held.onSample - 1024, window);
        const auto atOff = bandLevel (held.offSample - 1024, window);
        const auto middle = bandLevel ((held.onSample + held.offSample - window) / 2, window);
        // (a held offset puts the band at 45 to 100 % of the held level, and its switching
        // 30 to 70 % around the key; a low note switched on or off has a little energy there
        // of its own, 1 % at 110 Hz)
        EXPECT_LT (middle, 0.002 * heldLevel) << c;
        EXPECT_LT (atOn, 0.02 * heldLevel) << c;
        EXPECT_LT (atOff, 0.02 * heldLevel) << c;
    }
}

TEST (FreezeVoiceOffset, ZeroMeanInputFreezesAsBefore)
{
    // a 440 Hz sine held at note 69: one whole period per loop, nothing to remove, so the
    // output is the sine at its own level and pitch
    VoiceRig rig;
    rig.values.wet = 1.0;
    const auto held = holdNote (rig, sine440, 69, 44100);
    const int from = held.onSample + 4410;
    const auto level = levelOf (held.out, from, 44100 - 4410);

    EXPECT_NEAR (level.rms, std::sqrt (0.5), 0.002);
    EXPECT_LT (std::abs (level.mean), 1e-4);

    int crossings = 0;
    for (int i = from + 1; i < from + 44100 - 4410; ++i)
        if (held.out[(size_t) i - 1] < 0.0f && held.out[(size_t) i] >= 0.0f)
            ++crossings;
    EXPECT_NEAR (crossings, 440 * 0.9, 1);
}

TEST (FreezeVoiceOffset, NonFiniteLoopSamplesLeaveTheOutputFinite)
{
    VoiceRig rig;
    rig.values.wet = 1.0;
    const auto held = holdNote (rig, [] (long long f) { return f % 97 == 0 ? std::numeric_limits<float>::infinity()
                                                                            : rectified (f); },
                                57, 8192);
    for (auto v : held.out)
        ASSERT_TRUE (std::isfinite (v));
}
