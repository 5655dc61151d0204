// Freeze voices side by side in SIMD lanes. The kernel below is compiled once per
// instruction set (Highway's foreach_target) and chosen at run time. Every line mirrors
// OvarnVoice::renderNextBlock and OvarnVoice::lfo with the same IEEE operations in the same
// order, so each lane is bit for bit the scalar voice: no fused multiply-add (this file is
// compiled with -ffp-contract=off), no reassociation, std::min and std::max as selects with
// their own operand order, and the per-voice work that is not arithmetic (the loop's live
// recording, the taps it reads, the random source, the cycle's mean) done lane by lane.

#undef HWY_TARGET_INCLUDE
// foreach_target.h includes this file again once per enabled instruction set, each time with
// HWY_TARGET and HWY_NAMESPACE set for that target, so the kernel below is built for each one.
#define HWY_TARGET_INCLUDE "synth/VoiceLanes.cpp"
#include <hwy/foreach_target.h>   // must come before highway.h
#include <hwy/highway.h>

#include "VoiceLaneState.h"
#include "VoiceLanes.h"
#include <atomic>
#include <cstring>
#include <limits>

// Code up to HWY_AFTER_NAMESPACE is compiled with the current target's instruction-set attributes.
HWY_BEFORE_NAMESPACE();
namespace VoiceLanesKernel
{
namespace HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<double>;
using V = hn::Vec<D>;
using M = hn::Mask<D>;
using DF = hn::Rebind<float, D>;
using DI32 = hn::Rebind<std::int32_t, D>;

/** std::min (a, b): b when b < a, else a. */
HWY_INLINE V minOf (V a, V b)   { return hn::IfThenElse (hn::Lt (b, a), b, a); }
/** std::max (a, b): b when a < b, else a. */
HWY_INLINE V maxOf (V a, V b)   { return hn::IfThenElse (hn::Lt (a, b), b, a); }
// False for NaN and for both infinities.
HWY_INLINE M finite (V v)       { return hn::IsFinite (v); }

/** VoiceMath::exp2, lane by lane. */
HWY_INLINE V exp2 (D d, V x)
{
    // Greater-than is false for NaN, so NaN and anything at or below -1000 become -1000. The clamp
    // keeps n small enough for the exponent field built below.
    x = hn::IfThenElse (hn::Gt (x, hn::Set (d, -1000.0)), x, hn::Set (d, -1000.0));   // NaN too
    x = hn::IfThenElse (hn::Gt (x, hn::Set (d, 1000.0)), hn::Set (d, 1000.0), x);

    // x splits into an integer n and a fraction in (-1, 1). 2^x is then 2^n times e^(fraction·ln
    // 2), the second factor from a degree-six Taylor polynomial in Horner form.
    const V n = hn::Trunc (x);
    const V y = hn::Mul (hn::Sub (x, n), hn::Set (d, 0.69314718055994530942));
    V e = hn::Add (hn::Set (d, 1.0 / 120.0), hn::Mul (y, hn::Set (d, 1.0 / 720.0)));
    e = hn::Add (hn::Set (d, 1.0 / 24.0), hn::Mul (y, e));
    e = hn::Add (hn::Set (d, 1.0 / 6.0), hn::Mul (y, e));
    e = hn::Add (hn::Set (d, 1.0 / 2.0), hn::Mul (y, e));
    e = hn::Add (hn::Set (d, 1.0), hn::Mul (y, e));
    e = hn::Add (hn::Set (d, 1.0), hn::Mul (y, e));

    const hn::RebindToSigned<D> di;
    // Adding the bias 1023 and shifting into the exponent field builds 2^n as a double. For x =
    // 2.5, n = 2 gives 4, the polynomial gives about 1.4142, and the product is about 5.657.
    const auto bits = hn::ShiftLeft<52> (hn::Add (hn::ConvertTo (di, n), hn::Set (di, 1023)));
    return hn::Mul (e, hn::BitCast (d, bits));
}

/** VoiceMath::lfoSine. */
HWY_INLINE V lfoSine (D d, V k, V sign)
{
    // |k| folds to q in [-1, 1] by subtracting the nearest even number, then the parabola
    // 4q(1-|q|) plus one correction term approximates a sine cycle. k = 0.5 gives q = 0.5, p = 1
    // and an output of 1; k = 1.5 gives q = -0.5 and -1.
    const V absK = hn::Abs (k);
    const V q = hn::Sub (absK, hn::Mul (hn::Set (d, 2.0), hn::Trunc (hn::Add (hn::Mul (hn::Set (d, 0.5), absK), hn::Set (d, 0.5)))));
    const V p = hn::Mul (hn::Mul (hn::Set (d, 4.0), q), hn::Sub (hn::Set (d, 1.0), hn::Abs (q)));
    const V t = hn::Add (p, hn::Mul (hn::Mul (hn::Set (d, 0.224008178776), p), hn::Sub (hn::Abs (p), hn::Set (d, 1.0))));
    return hn::Mul (sign, t);
}

/** VoiceMath::Taps::at. */
struct TapWeights { V w0, w1, w2, w3; };

// Four-tap cubic weights at fraction x. At x = 0 they are (0, 1, 0, 0) and at x = 1 (0, 0, 1, 0),
// so whole positions pass the second or third tap unchanged. The factors multiply in a fixed order
// so each lane rounds as the scalar code does.
HWY_INLINE TapWeights tapsAt (D d, V x)
{
    const V one = hn::Set (d, 1.0), two = hn::Set (d, 2.0);
    const V xm1 = hn::Sub (x, one), xm2 = hn::Sub (x, two), xp1 = hn::Add (x, one);
    return { hn::Mul (hn::Mul (hn::Mul (x, xm1), xm2), hn::Set (d, VoiceMath::minusSixth)),
             hn::Mul (hn::Mul (hn::Mul (xp1, xm1), xm2), hn::Set (d, 0.5)),
             hn::Mul (hn::Mul (hn::Mul (xm2, x), xp1), hn::Set (d, -0.5)),
             hn::Mul (hn::Mul (hn::Mul (x, xp1), xm1), hn::Set (d, VoiceMath::sixth)) };
}

// Summed strictly t0, t1, t2, t3; any other order could round differently from the scalar voice.
HWY_INLINE V weighted (const TapWeights& w, V t0, V t1, V t2, V t3)
{
    return hn::Add (hn::Add (hn::Add (hn::Mul (t0, w.w0), hn::Mul (t1, w.w1)), hn::Mul (t2, w.w2)), hn::Mul (t3, w.w3));
}

// The number of double lanes per vector on this target, for example 4 with 256-bit vectors.
int LaneCount()
{
    return static_cast<int> (hn::Lanes (D()));
}

// The target's bit in Highway's target mask.
std::int64_t Target()
{
    return HWY_TARGET;
}

// Renders one stretch for a group of voices at once. Each sample it smooths parameters, steps the
// LFO and envelope, records input into each loop, reads the loop with cubic taps, crossfading to
// the seam near each grain's end, and adds each lane's sample in lane order. All changed state
// goes back into g for VoiceLaneAccess::store.
void RenderGroup (LaneGroup& g, const LaneShared& sh, int start, int numSamples)
{
    const D d;
    constexpr int capacity = LaneGroup::capacity;
    const int count = g.count;
    const int numChannels = sh.numChannels;

    // Each smoothed parameter moves 0.0005 of the way to its target per sample, and the LFO output
    // moves 0.003 of the way.
    const V keep = hn::Set (d, 0.9995), take = hn::Set (d, 0.0005);
    const V lfoKeep = hn::Set (d, 0.997), lfoTake = hn::Set (d, 0.003);
    const V zero = hn::Zero (d), one = hn::Set (d, 1.0), two = hn::Set (d, 2.0), three = hn::Set (d, 3.0);
    const V pitch = hn::Set (d, sh.pitch), wetTarget = hn::Set (d, sh.wetTarget), smooth = hn::Set (d, sh.smooth),
            formant = hn::Set (d, sh.formant), lforate = hn::Set (d, sh.lforate), pitchlfo = hn::Set (d, sh.pitchlfo),
            formantlfo = hn::Set (d, sh.formantlfo), pitchenv = hn::Set (d, sh.pitchenv),
            formantenv = hn::Set (d, sh.formantenv), modWheel = hn::Set (d, sh.modWheel),
            curve = hn::Set (d, sh.curve), vibrato = hn::Set (d, sh.vibrato);
    const V lastFrameD = hn::Set (d, VoiceLaneAccess::lastFrameD);

    V pitchS = hn::Load (d, g.pitchS), wetS = hn::Load (d, g.wetS), smoothS = hn::Load (d, g.smoothS),
      formantS = hn::Load (d, g.formantS), lforateS = hn::Load (d, g.lforateS), pitchlfoS = hn::Load (d, g.pitchlfoS),
      formantlfoS = hn::Load (d, g.formantlfoS), pitchenvS = hn::Load (d, g.pitchenvS),
      formantenvS = hn::Load (d, g.formantenvS), wheelS = hn::Load (d, g.wheelS), modWheelS = hn::Load (d, g.modWheelS);
    const V wheelBend = hn::Load (d, g.wheelBend);
    V lfoPhase = hn::Load (d, g.lfoPhase), lfoPrevPhase = hn::Load (d, g.lfoPrevPhase), lfoFade = hn::Load (d, g.lfoFade),
      lfoOut = hn::Load (d, g.lfoOut);
    const V fadeIncrement = hn::Load (d, g.fadeIncrement);
    V envDelayRamp = hn::Load (d, g.envDelayRamp), envDecayRamp = hn::Load (d, g.envDecayRamp);
    const V delayStep = hn::Load (d, g.delayStep), decayStep = hn::Load (d, g.decayStep);
    V glideFreq = hn::Load (d, g.glideFreq), playFreq = hn::Load (d, g.playFreq);
    const V noteFreq = hn::Load (d, g.noteFreq), gc = hn::Load (d, g.glideCoef);
    const V gate = hn::Load (d, g.gate), attackCoef = hn::Load (d, g.attackCoef), releaseCoef = hn::Load (d, g.releaseCoef);
    V ampLevel = hn::Load (d, g.ampLevel), grainPhase = hn::Load (d, g.grainPhase);
    const V loopLength = hn::Load (d, g.loopLength), periodFrac = hn::Load (d, g.periodFrac),
            readOffset = hn::Load (d, g.readOffset), pitchRatio0 = hn::Load (d, g.pitchRatio0),
            formantRatio0 = hn::Load (d, g.formantRatio0), seamLimit = hn::Load (d, g.seamLimit);
    // A gate of exactly 1 selects the attack coefficient for the amplitude follower, and any other
    // gate the release; the gate is fixed for the stretch.
    const V gateOpen = hn::IfThenElse (hn::Eq (gate, one), attackCoef, releaseCoef);
    // The start of the cycle window: two frames before the period fraction plus read offset,
    // matching the windows built for the mean below.
    const V mainStart = hn::Sub (hn::Add (periodFrac, readOffset), two);

    alignas (64) double laneA[capacity], laneB[capacity], laneC[capacity];
    // Zeroed so that unused lanes load 0 when taps are read lane by lane.
    alignas (64) float taps[4][capacity] = {};   // lanes past `count` stay 0
    alignas (64) float contribution[2][capacity];
    const DF df;

    V mean0 = hn::Load (d, g.cycleMean[0]), mean1 = hn::Load (d, g.cycleMean[1]);
    // The waits are held as doubles so they can count down in a vector; they turn back into ints
    // at the end.
    for (int l = 0; l < capacity; ++l)
        g.cycleMeanWaitD[l] = g.cycleMeanWait[l];
    V meanWait = hn::Load (d, g.cycleMeanWaitD), meanSpan = hn::Load (d, g.cycleMeanSpan),
      meanSmooth = hn::Load (d, g.cycleMeanSmooth);
    V loopFillD = hn::Load (d, g.loopFillD);
    const V nan = hn::Set (d, std::numeric_limits<double>::quiet_NaN());
    // NaN compares unequal to everything, so these caches start stale and the first sample
    // computes 2^x, the span and the sync increment.
    V cachedEp = nan, cachedPm = one, cachedEf = nan, cachedSpanPm = nan, cachedSpan = zero;
    V syncRateS = nan, syncIncrement = zero;

    // Gathers need every lane's arrays within reach of one base by 32-bit indices: the
    // voices' storage lies close together in practice; if not, the taps load lane by lane.
    const DI32 di32;
    // Lane 0's left loop is the base; every other array is addressed as a float offset from it.
    const float* const base = g.loop[0][0];
    alignas (64) std::int32_t loopOffset[2][capacity], seamOffset[2][capacity];
#if HWY_TARGET <= HWY_AVX2
    // Targets at or above AVX2 have hardware gathers.
    bool gathers = true;
#else
    bool gathers = false;   // emulated gathers cost more than loading lane by lane
#endif
    for (int c = 0; c < 2; ++c)
    {
        for (int l = 0; l < capacity; ++l)
        {
            // Lanes past count take lane 0's offsets, so their gathers read lane 0's frames.
            const int lane = l < count ? l : 0;   // lanes past `count` read lane 0's frames
            const auto reach = [&] (const float* array, std::int32_t& offset)
            {
                const auto bytes = static_cast<std::int64_t> (reinterpret_cast<std::uintptr_t> (array))
                                 - static_cast<std::int64_t> (reinterpret_cast<std::uintptr_t> (base));
                const std::int64_t frames = bytes / static_cast<std::int64_t> (sizeof (float));
                // The loopFrames margin keeps offset plus any frame index within int32. A
                // misaligned or too-distant array turns gathers off for the whole stretch and for
                // every lane.
                constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max() - OvarnVoice::loopFrames;
                if (bytes % static_cast<std::int64_t> (sizeof (float)) != 0 || frames > limit || frames < -limit)
                    gathers = false;
                else
                    offset = static_cast<std::int32_t> (frames);
            };
            reach (g.loop[c][lane], loopOffset[c][l]);
            reach (g.seam[c][lane], seamOffset[c][l]);
        }
    }


    for (int s = start; s < start + numSamples; ++s)
    {
        // All eleven smoothers keep the scalar order of multiply and add. wheelS follows each
        // voice's own bend, while the others follow the shared values.
        pitchS = hn::Add (hn::Mul (pitchS, keep), hn::Mul (pitch, take));
        wetS = hn::Add (hn::Mul (wetS, keep), hn::Mul (wetTarget, take));
        smoothS = hn::Add (hn::Mul (smoothS, keep), hn::Mul (smooth, take));
        formantS = hn::Add (hn::Mul (formantS, keep), hn::Mul (formant, take));
        lforateS = hn::Add (hn::Mul (lforateS, keep), hn::Mul (lforate, take));
        pitchlfoS = hn::Add (hn::Mul (pitchlfoS, keep), hn::Mul (pitchlfo, take));
        formantlfoS = hn::Add (hn::Mul (formantlfoS, keep), hn::Mul (formantlfo, take));
        pitchenvS = hn::Add (hn::Mul (pitchenvS, keep), hn::Mul (pitchenv, take));
        formantenvS = hn::Add (hn::Mul (formantenvS, keep), hn::Mul (formantenv, take));
        wheelS = hn::Add (hn::Mul (wheelS, keep), hn::Mul (wheelBend, take));
        modWheelS = hn::Add (hn::Mul (modWheelS, keep), hn::Mul (modWheel, take));

        // --- the LFO step -------------------------------------------------------------
        V inc;
        if (sh.sync)
        {
            // the synchronised increment follows only the smoothed rate (tempo and sample
            // rate hold for the stretch), which soon settles
            if (! hn::AllTrue (d, hn::Eq (lforateS, syncRateS)))
            {
                // A change in any lane recomputes every lane. The rate maps to a table index, and
                // the tabled rate is scaled by sh.bars, divided by the voice's rate and doubled,
                // since the phase spans -1 to 1.
                syncRateS = lforateS;
                hn::Store (lforateS, d, laneA);
                for (int l = 0; l < capacity; ++l)
                {
                    const int index = VoiceMath::tableIndex (laneA[l], 26.0, 27);
                    laneB[l] = sh.bars * VoiceLaneAccess::syncRate (index) / g.voiceRate[l] * 2.0;
                }
                syncIncrement = hn::Load (d, laneB);
            }
            inc = syncIncrement;
        }
        else
        {
            // The free-running increment is the smoothed rate to the fourth power times 0.01: a
            // rate of 0.5 gives 0.000625 per sample, or one full cycle of 2 in 3200 samples.
            inc = hn::Mul (hn::Mul (hn::Mul (hn::Mul (lforateS, lforateS), lforateS), lforateS), hn::Set (d, 0.01));
        }

        // The phase runs from -1 to 1 and wraps by 2 once it would pass 1; a non-finite phase
        // restarts at -1.
        lfoPhase = hn::IfThenElse (hn::Lt (hn::Sub (one, inc), lfoPhase),
                                   hn::Sub (hn::Add (lfoPhase, inc), two), hn::Add (lfoPhase, inc));
        lfoPhase = hn::IfThenElse (finite (lfoPhase), lfoPhase, hn::Set (d, -1.0));

        // k is the negated phase, and sign is its sign, with 0 counted positive.
        const V k = hn::Neg (lfoPhase);
        const V sign = hn::IfThenElse (hn::Lt (k, zero), hn::Set (d, -1.0), one);

        // The fade-in grows by fadeIncrement until it reaches 1, and a non-finite fade snaps to 1.
        // The gain is its square, so halfway in the LFO has a quarter of its depth.
        lfoFade = hn::IfThenElse (hn::Lt (lfoFade, one), hn::Add (lfoFade, fadeIncrement), one);
        lfoFade = hn::IfThenElse (finite (lfoFade), lfoFade, one);
        const V fadeRoot = maxOf (zero, lfoFade);
        const V fadeGain = hn::Mul (fadeRoot, fadeRoot);

        // Shapes: 0 sine, 2 ramp, 3 square, 4 a held random value, 5 a random value slewed by the
        // phase increment, and -1 or 1 a triangle. Every output is smoothed toward its raw value.
        switch (sh.shape)
        {
            case 0:  lfoOut = hn::Add (hn::Mul (lfoSine (d, k, sign), lfoTake), hn::Mul (lfoOut, lfoKeep)); break;
            case 2:  lfoOut = hn::Add (hn::Mul (k, lfoTake), hn::Mul (lfoOut, lfoKeep)); break;
            case 3:  lfoOut = hn::Add (hn::Mul (sign, lfoTake), hn::Mul (lfoOut, lfoKeep)); break;
            case 4:
            case 5:
            {
                // a new random value at each wrap, drawn from the lane's own voice
                const M held = hn::Gt (lfoPhase, lfoPrevPhase);
                hn::Store (hn::IfThenElse (held, zero, one), d, laneA);
                for (int l = 0; l < count; ++l)
                    if (laneA[l] != 0.0)
                        g.lfoHeld[l] = VoiceLaneAccess::drawNoise (*g.voice[l]);
                const V v = hn::Load (d, g.lfoHeld);
                // Shape 5 slews by the phase increment, so a faster LFO follows each new value
                // faster.
                lfoOut = sh.shape == 4 ? hn::Add (hn::Mul (v, lfoTake), hn::Mul (lfoOut, lfoKeep))
                                       : hn::Add (hn::Mul (inc, v), hn::Mul (hn::Sub (one, inc), lfoOut));
                break;
            }
            default:
                lfoOut = hn::Add (hn::Mul (hn::Sub (hn::Mul (two, hn::Abs (k)), one), lfoTake), hn::Mul (lfoOut, lfoKeep));
                break;
        }

        // A non-finite output becomes 0. The previous phase is kept for the next wrap test.
        lfoOut = hn::IfThenElse (finite (lfoOut), lfoOut, zero);
        lfoPrevPhase = lfoPhase;
        const V lv = hn::Mul (fadeGain, lfoOut);

        // --- the envelope step -------------------------------------------------------
        envDelayRamp = hn::IfThenElse (hn::Lt (envDelayRamp, one), hn::Add (envDelayRamp, delayStep), one);
        // The delay ramp climbs by delayStep and is pinned at 1 once past it. ready turns 1 only
        // when the ramp equals 1, so an overshoot such as 1.03 waits one more sample; until then
        // the decay ramp is held at 0.
        const V ready = hn::IfThenElse (hn::Eq (envDelayRamp, one), one, zero);
        envDecayRamp = hn::Mul (hn::IfThenElse (hn::Lt (envDecayRamp, one), hn::Add (envDecayRamp, decayStep), one), ready);
        // Negative or NaN ramps fail Ge and reset, the delay ramp to 1 and the decay ramp to
        // ready.
        envDelayRamp = hn::IfThenElse (hn::Ge (envDelayRamp, zero), envDelayRamp, one);
        envDecayRamp = hn::IfThenElse (hn::Ge (envDecayRamp, zero), envDecayRamp, ready);
        const V r2 = hn::Mul (envDecayRamp, envDecayRamp);
        // curve blends a linear and a fourth-power ramp: curve 0.5 with ramp 0.5 gives 0.25 +
        // 0.5·0.0625 = 0.28125.
        const V es = hn::Add (hn::Mul (hn::Sub (one, curve), envDecayRamp), hn::Mul (hn::Mul (curve, r2), r2));

        // --- exponents, glide, rate ----------------------------------------------------
        const V ep = hn::Add (hn::Add (hn::Add (hn::Add (hn::Mul (two, pitchS), wheelS),
                                                hn::Mul (hn::Mul (two, pitchlfoS), lv)),
                                       hn::Mul (hn::Mul (vibrato, modWheelS), lv)),
                              hn::Mul (hn::Mul (two, pitchenvS), es));
        // ep and ef are base-2 exponents. ep adds doubled pitch, the wheel, doubled pitch-LFO
        // depth, mod-wheel vibrato when enabled, and doubled pitch envelope; ef is twice the sum
        // of formant, formant envelope and formant LFO.
        const V ef = hn::Mul (two, hn::Add (hn::Add (formantS, hn::Mul (formantenvS, es)), hn::Mul (formantlfoS, lv)));

        // without modulation the exponents stay put: keep what they gave (2^x is pure, so
        // recomputing every lane when one lane moves gives the others the same value)
        if (! hn::AllTrue (d, hn::Eq (ep, cachedEp)))
        {
            cachedEp = ep;
            cachedPm = exp2 (d, ep);
        }
        const V pm = cachedPm;
        // Glide moves the base frequency a fraction gc toward the note's frequency each sample.
        // playFreq, the glided frequency times the pitch ratio, is the grain phase increment.
        glideFreq = hn::Add (hn::Mul (glideFreq, hn::Sub (one, gc)), hn::Mul (noteFreq, gc));
        playFreq = hn::Mul (glideFreq, pm);

        // --- the loop keeps recording ---------------------------------------------------
        for (int l = 0; l < count; ++l)
        {
            // Each real lane writes this input frame at its fill position. Once the fill reaches
            // lastFrame it stops advancing and that frame is overwritten every sample; lanes past
            // count are skipped, so lane 0's loop is written only once.
            for (int c = numChannels; --c >= 0;)
                g.loop[c][l][g.loopFill[l]] = sh.in[c][s];

            if (g.loopFill[l] < VoiceLaneAccess::lastFrame)
                ++g.loopFill[l];
        }
        // the same count as a vector, kept in a register (a load of what was just stored
        // lane by lane would wait for the stores)
        loopFillD = hn::IfThenElse (hn::Lt (loopFillD, lastFrameD), hn::Add (loopFillD, one), loopFillD);

        // The amplitude follower is a one-pole toward the gate.
        ampLevel = hn::Add (hn::Mul (gate, gateOpen), hn::Mul (hn::Sub (one, gateOpen), ampLevel));

        if (numChannels > 0)
        {
            // amp = 1 - (1 - level)², the same bend as the dry fade, so a level of 0.5 gives 0.75.
            const V rest = hn::Sub (one, ampLevel);
            const V amp = hn::Sub (one, hn::Mul (rest, rest));
            // span, the loop frames read per grain cycle, is recomputed only when ef or pm changes
            // in some lane. It is 2^ef times loop length over pm, times pitchRatio0 over
            // formantRatio0, capped at lastFrame.
            if (! hn::AllTrue (d, hn::And (hn::Eq (ef, cachedEf), hn::Eq (pm, cachedSpanPm))))
            {
                cachedEf = ef;
                cachedSpanPm = pm;
                const V fm = exp2 (d, ef);
                cachedSpan = minOf (lastFrameD, hn::Div (hn::Mul (hn::Div (hn::Mul (fm, loopLength), pm), pitchRatio0), formantRatio0));
            }
            const V span = cachedSpan;

            // the cycle's mean, when and as each voice would look at it (a lane whose last
            // look was at a NaN span looks again, as != says; hence Not (Eq))
            const M waiting = hn::Gt (meanWait, zero);
            const M changed = hn::Or (hn::Or (hn::Not (hn::Eq (span, meanSpan)), hn::Not (hn::Eq (smoothS, meanSmooth))),
                                      hn::Gt (hn::Add (mainStart, span), hn::Sub (loopFillD, two)));
            const M lookAgain = hn::AndNot (waiting, changed);
            meanWait = hn::IfThenElse (waiting, hn::Sub (meanWait, one), meanWait);

            if (! hn::AllFalse (d, lookAgain))
            {
                // Only the lanes that look again restart their wait and remember the span and
                // smoothing they looked with.
                meanWait = hn::IfThenElse (lookAgain, hn::Set (d, VoiceLaneAccess::cycleMeanRefresh - 1.0), meanWait);
                meanSpan = hn::IfThenElse (lookAgain, span, meanSpan);
                meanSmooth = hn::IfThenElse (lookAgain, smoothS, meanSmooth);

                hn::Store (hn::IfThenElse (lookAgain, one, zero), d, laneC);
                hn::Store (span, d, laneA);
                hn::Store (smoothS, d, laneB);

                for (int l = 0; l < count; ++l)
                {
                    if (laneC[l] == 0.0)
                        continue;
                    // The windows come from the lane's own scalars, the same values the voice
                    // would use when rendering alone.
                    const LoopMean::Windows windows { laneA[l], laneB[l], g.periodFrac[l] + g.readOffset[l] - 2.0,
                                                      g.loopFill[l] - 2.0, g.loopLength[l] + g.readOffset[l] - 2.0,
                                                      g.readOffset[l] - 2.0 };
                    for (int c = numChannels; --c >= 0;)
                        g.cycleMean[c][l] = VoiceLaneAccess::cycleMean (*g.voice[l], c, windows);
                }

                // Reloaded after the per-lane writes; lanes that did not look keep their earlier
                // means.
                mean0 = hn::Load (d, g.cycleMean[0]);
                mean1 = hn::Load (d, g.cycleMean[1]);
            }

            // cw crossfades toward the seam over the last smoothS of each grain cycle: smoothS 0.2
            // and grainPhase 0.9 give fadePart 0.1 and cw 0.5. With smoothS 0 nothing blends while
            // the phase stays within [0, 1].
            const V fadePart = hn::Sub (grainPhase, hn::Sub (one, smoothS));
            const V cw = hn::IfThenElse (hn::Gt (fadePart, zero), minOf (one, maxOf (zero, hn::Div (fadePart, smoothS))), zero);
            const M blending = hn::Gt (cw, zero);
            const bool anyBlending = ! hn::AllFalse (d, blending);

            // The read position is capped at the fill and raised to at least 3, so the oldest tap,
            // three frames back, stays inside the array.
            V p = minOf (hn::Add (hn::Add (hn::Mul (grainPhase, span), periodFrac), readOffset), loopFillD);
            p = hn::IfThenElse (hn::Ge (p, three), p, three);
            const V ip = hn::Trunc (p);
            const TapWeights mainTaps = tapsAt (d, hn::Sub (p, ip));
            const M newestWritten = hn::Lt (ip, loopFillD);   // else the newest tap is unwritten and weighs 0
            // ip is kept as scalars for reading taps lane by lane.
            if (! gathers)
                hn::Store (ip, d, laneA);

            TapWeights seamTaps = mainTaps;
            V jq = zero;
            if (anyBlending)
            {
                // The seam position runs span minus loop length behind the main one, clamped to
                // [3, seamLimit], where seamLimit is the loop length plus 14 as set in load.
                V q = hn::Add (maxOf (zero, hn::Sub (hn::Mul (grainPhase, span), hn::Sub (span, loopLength))), readOffset);
                q = hn::IfThenElse (hn::Ge (q, three), q, three);
                q = hn::IfThenElse (hn::Gt (q, seamLimit), seamLimit, q);
                jq = hn::Trunc (q);
                seamTaps = tapsAt (d, hn::Sub (q, jq));
                if (! gathers)
                    hn::Store (jq, d, laneB);
            }

            for (int c = numChannels; --c >= 0;)
            {
                hn::Vec<DF> f0, f1, f2, f3;
                if (gathers)
                {
                    // every lane's array at its own offset from one base: four gathers
                    const auto i = hn::Add (hn::Load (di32, loopOffset[c]), hn::DemoteTo (di32, ip));
                    // Taps ip-3 to ip of each lane's array, as offsets from base. ip is a whole
                    // number no larger than lastFrame, so it demotes to int32 exactly.
                    f0 = hn::GatherIndex (df, base, hn::Sub (i, hn::Set (di32, 3)));
                    f1 = hn::GatherIndex (df, base, hn::Sub (i, hn::Set (di32, 2)));
                    f2 = hn::GatherIndex (df, base, hn::Sub (i, hn::Set (di32, 1)));
                    f3 = hn::GatherIndex (df, base, i);
                }
                else
                {
                    for (int l = 0; l < count; ++l)
                    {
                        // The same four frames read lane by lane; laneA holds each lane's ip from
                        // the store above.
                        const float* tap = g.loop[c][l] + static_cast<int> (laneA[l]) - 3;
                        taps[0][l] = tap[0]; taps[1][l] = tap[1]; taps[2][l] = tap[2]; taps[3][l] = tap[3];
                    }
                    f0 = hn::Load (df, taps[0]); f1 = hn::Load (df, taps[1]); f2 = hn::Load (df, taps[2]); f3 = hn::Load (df, taps[3]);
                }

                // Zeroing the newest tap when it lies at or past the fill keeps the unwritten
                // frame out of the sum.
                const V t3 = hn::IfThenElse (newestWritten, hn::PromoteTo (d, f3), zero);
                V a = weighted (mainTaps, hn::PromoteTo (d, f0), hn::PromoteTo (d, f1), hn::PromoteTo (d, f2), t3);
                // A non-finite sum becomes silence for that lane.
                a = hn::IfThenElse (finite (a), a, zero);

                const V mean = c == 0 ? mean0 : mean1;
                // The cycle mean is removed before the gains apply: (a - mean)·amp·wetS.
                const V plain = hn::Mul (hn::Mul (hn::Sub (a, mean), amp), wetS);
                V value = plain;

                if (anyBlending)
                {
                    if (gathers)
                    {
                        const auto j = hn::Add (hn::Load (di32, seamOffset[c]), hn::DemoteTo (di32, jq));
                        f0 = hn::GatherIndex (df, base, hn::Sub (j, hn::Set (di32, 3)));
                        f1 = hn::GatherIndex (df, base, hn::Sub (j, hn::Set (di32, 2)));
                        f2 = hn::GatherIndex (df, base, hn::Sub (j, hn::Set (di32, 1)));
                        f3 = hn::GatherIndex (df, base, j);
                    }
                    else
                    {
                        for (int l = 0; l < count; ++l)
                        {
                            const float* tap = g.seam[c][l] + static_cast<int> (laneB[l]) - 3;
                            taps[0][l] = tap[0]; taps[1][l] = tap[1]; taps[2][l] = tap[2]; taps[3][l] = tap[3];
                        }
                        f0 = hn::Load (df, taps[0]); f1 = hn::Load (df, taps[1]); f2 = hn::Load (df, taps[2]); f3 = hn::Load (df, taps[3]);
                    }

                    V b = weighted (seamTaps, hn::PromoteTo (d, f0), hn::PromoteTo (d, f1), hn::PromoteTo (d, f2), hn::PromoteTo (d, f3));
                    b = hn::IfThenElse (finite (b), b, zero);

                    // A linear crossfade of main and seam taps by cw, with the same mean removal
                    // and gains; lanes with cw 0 keep the plain value.
                    const V blended = hn::Mul (hn::Mul (hn::Sub (hn::Add (hn::Mul (a, hn::Sub (one, cw)), hn::Mul (b, cw)), mean), amp), wetS);
                    value = hn::IfThenElse (blending, blended, plain);
                }

                // Demoted to float before adding, as the scalar voice adds floats to the output.
                hn::Store (hn::DemoteTo (df, value), df, contribution[c]);
            }

            // each voice adds its sample in the order given, as one voice after another would
            for (int c = numChannels; --c >= 0;)
                for (int l = 0; l < count; ++l)
                    sh.out[c][s] += contribution[c][l];
        }

        // The grain phase advances by playFreq and wraps by 1 once it would pass 1.
        grainPhase = hn::IfThenElse (hn::Lt (hn::Sub (one, playFreq), grainPhase),
                                     hn::Sub (hn::Add (grainPhase, playFreq), one), hn::Add (grainPhase, playFreq));

        const M inRange = hn::And (hn::Ge (grainPhase, zero), hn::Le (grainPhase, one));
        // A negative, huge or NaN increment can leave the phase outside [0, 1]. Such lanes take
        // the fractional part, a non-finite phase gives 0, and a fraction rounding to 1, as from a
        // tiny negative phase, also becomes 0.
        if (! hn::AllTrue (d, inRange))
        {
            V wrapped = hn::IfThenElse (finite (grainPhase), hn::Sub (grainPhase, hn::Floor (grainPhase)), zero);
            wrapped = hn::IfThenElse (hn::Ge (wrapped, one), zero, wrapped);
            grainPhase = hn::IfThenElse (inRange, grainPhase, wrapped);
        }
    }

    // Every vector the kernel changed goes back into g; values fixed for the stretch, such as
    // noteFreq or gate, are not stored.
    hn::Store (pitchS, d, g.pitchS);
    hn::Store (wetS, d, g.wetS);
    hn::Store (smoothS, d, g.smoothS);
    hn::Store (formantS, d, g.formantS);
    hn::Store (lforateS, d, g.lforateS);
    hn::Store (pitchlfoS, d, g.pitchlfoS);
    hn::Store (formantlfoS, d, g.formantlfoS);
    hn::Store (pitchenvS, d, g.pitchenvS);
    hn::Store (formantenvS, d, g.formantenvS);
    hn::Store (wheelS, d, g.wheelS);
    hn::Store (modWheelS, d, g.modWheelS);
    hn::Store (lfoPhase, d, g.lfoPhase);
    hn::Store (lfoPrevPhase, d, g.lfoPrevPhase);
    hn::Store (lfoFade, d, g.lfoFade);
    hn::Store (lfoOut, d, g.lfoOut);
    hn::Store (envDelayRamp, d, g.envDelayRamp);
    hn::Store (envDecayRamp, d, g.envDecayRamp);
    hn::Store (glideFreq, d, g.glideFreq);
    hn::Store (playFreq, d, g.playFreq);
    hn::Store (ampLevel, d, g.ampLevel);
    hn::Store (grainPhase, d, g.grainPhase);
    hn::Store (mean0, d, g.cycleMean[0]);
    hn::Store (mean1, d, g.cycleMean[1]);
    hn::Store (meanSpan, d, g.cycleMeanSpan);
    hn::Store (meanSmooth, d, g.cycleMeanSmooth);
    hn::Store (meanWait, d, g.cycleMeanWaitD);
    // The waits go back to ints for store.
    for (int l = 0; l < capacity; ++l)
        g.cycleMeanWait[l] = static_cast<int> (g.cycleMeanWaitD[l]);
}

}  // namespace HWY_NAMESPACE
}  // namespace VoiceLanesKernel
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

namespace VoiceLanesKernel
{
    // HWY_EXPORT builds a table of each target's version, and HWY_DYNAMIC_DISPATCH calls the one
    // for the chosen target.
    HWY_EXPORT (RenderGroup);
    HWY_EXPORT (LaneCount);
    HWY_EXPORT (Target);
}

namespace
{
    // scalarOnly forces the one-voice-at-a-time path; minimumLanes is the least vector width that
    // takes the lane path, 4 by default.
    std::atomic<bool> scalarOnly { false };
    std::atomic<int> minimumLanes { 4 };
}

//==============================================================================
LaneShared VoiceLaneAccess::shared (const OvarnVoice& v, int numChannels, juce::AudioBuffer<float>& output)
{
    const auto& values = v.values;
    LaneShared sh {};
    sh.pitch = values.pitch;
    // The wet target doubles wet up to 1: wet 0.25 gives 0.5, and anything from 0.5 up gives 1.
    // With processBlock's dry gain, both are at full level at wet 0.5.
    sh.wetTarget = std::min (1.0, 2.0 * values.wet);
    sh.smooth = values.smooth;
    sh.formant = values.formant;
    sh.lforate = values.lforate;
    sh.pitchlfo = values.pitchlfo;
    sh.formantlfo = values.formantlfo;
    sh.pitchenv = values.pitchenv;
    sh.formantenv = values.formantenv;
    sh.modWheel = v.play.modWheel;
    sh.curve = values.envcurve;
    sh.vibrato = v.play.modVibrato ? 1.0 : 0.0;
    sh.bars = v.play.barsPerSecond;
    // Sync is on only for a value of exactly 1.
    sh.sync = values.lfosync == 1.0;

    const double shapeTimesSix = values.lfoshape * 6.0;
    // lfoshape times six, truncated toward zero, picks the shape: 0.4 gives 2.4 and shape 2. 5 and
    // above give 5, while -1 and below, and NaN (which fails both tests), give -1.
    sh.shape = shapeTimesSix >= 5.0 ? 5 : (shapeTimesSix > -1.0 ? static_cast<int> (shapeTimesSix) : -1);

    sh.numChannels = numChannels;
    for (int c = 0; c < 2; ++c)
    {
        // Channels past numChannels get null pointers; the kernel only touches channels below
        // numChannels.
        sh.in[c] = c < numChannels ? v.inputCopy.getReadPointer (c) : nullptr;
        sh.out[c] = c < numChannels ? output.getWritePointer (c) : nullptr;
    }
    return sh;
}

void VoiceLaneAccess::load (LaneGroup& g, int l, OvarnVoice& v)
{
    // The LFO is locked to the host position before its phase is copied, so the lane starts from
    // the locked phase.
    v.lockLfoToHostPosition();

    g.glideCoef[l] = VoiceMath::onePole (v.values.glide, v.voiceRate);
    const auto envelope = v.envelopeRates();
    g.delayStep[l] = envelope.delayStep;
    g.decayStep[l] = envelope.decayStep;
    // lfofade 0 makes this increment infinite, which the kernel turns into a full fade at once.
    g.fadeIncrement[l] = 1.0 / (v.values.lfofade * v.fiveSeconds * 0.5);
    g.voiceRate[l] = v.voiceRate;

    g.pitchS[l] = v.pitchS;           g.wetS[l] = v.wetS;             g.smoothS[l] = v.smoothS;
    g.formantS[l] = v.formantS;       g.lforateS[l] = v.lforateS;     g.pitchlfoS[l] = v.pitchlfoS;
    g.formantlfoS[l] = v.formantlfoS; g.pitchenvS[l] = v.pitchenvS;   g.formantenvS[l] = v.formantenvS;
    g.wheelS[l] = v.wheelS;           g.modWheelS[l] = v.modWheelS;   g.wheelBend[l] = v.wheelBend;
    g.lfoPhase[l] = v.lfoPhase;       g.lfoPrevPhase[l] = v.lfoPrevPhase;
    g.lfoFade[l] = v.lfoFade;         g.lfoHeld[l] = v.lfoHeld;       g.lfoOut[l] = v.lfoOut;
    g.envDelayRamp[l] = v.envDelayRamp; g.envDecayRamp[l] = v.envDecayRamp;
    g.glideFreq[l] = v.glideFreq;     g.noteFreq[l] = v.noteFreq;     g.playFreq[l] = v.playFreq;
    g.gate[l] = v.gate;               g.attackCoef[l] = v.attackCoef; g.releaseCoef[l] = v.releaseCoef;
    g.ampLevel[l] = v.ampLevel;       g.grainPhase[l] = v.grainPhase; g.loopLength[l] = v.loopLength;
    g.periodFrac[l] = v.periodFrac;   g.readOffset[l] = v.readOffset;
    g.pitchRatio0[l] = v.pitchRatio0; g.formantRatio0[l] = v.formantRatio0;
    // The highest frame the seam read may use.
    g.seamLimit[l] = static_cast<int> (v.loopLength) + 14;
    // Held both as an int for writes and indexing and as a double for the vector comparisons.
    g.loopFill[l] = v.loopFill;       g.loopFillD[l] = v.loopFill;
    g.cycleMean[0][l] = v.cycleMean[0]; g.cycleMean[1][l] = v.cycleMean[1];
    g.cycleMeanSpan[l] = v.cycleMeanSpan; g.cycleMeanSmooth[l] = v.cycleMeanSmooth;
    g.cycleMeanWait[l] = v.cycleMeanWait;
    // Loops and seams are shared by pointer, so the kernel records input straight into the voice's
    // own loop.
    g.loop[0][l] = v.loopL.get();     g.loop[1][l] = v.loopR.get();
    g.seam[0][l] = v.seamL.get();     g.seam[1][l] = v.seamR.get();
    g.voice[l] = &v;
}

void VoiceLaneAccess::store (const LaneGroup& g, int l, OvarnVoice& v)
{
    // Only state the kernel changes comes back; the loop contents were already written in place.
    v.pitchS = g.pitchS[l];           v.wetS = g.wetS[l];             v.smoothS = g.smoothS[l];
    v.formantS = g.formantS[l];       v.lforateS = g.lforateS[l];     v.pitchlfoS = g.pitchlfoS[l];
    v.formantlfoS = g.formantlfoS[l]; v.pitchenvS = g.pitchenvS[l];   v.formantenvS = g.formantenvS[l];
    v.wheelS = g.wheelS[l];           v.modWheelS = g.modWheelS[l];
    v.lfoPhase = g.lfoPhase[l];       v.lfoPrevPhase = g.lfoPrevPhase[l];
    v.lfoFade = g.lfoFade[l];         v.lfoHeld = g.lfoHeld[l];       v.lfoOut = g.lfoOut[l];
    v.envDelayRamp = g.envDelayRamp[l]; v.envDecayRamp = g.envDecayRamp[l];
    v.glideFreq = g.glideFreq[l];     v.playFreq = g.playFreq[l];
    v.ampLevel = g.ampLevel[l];       v.grainPhase = g.grainPhase[l];
    v.loopFill = g.loopFill[l];
    v.cycleMean[0] = g.cycleMean[0][l]; v.cycleMean[1] = g.cycleMean[1][l];
    v.cycleMeanSpan = g.cycleMeanSpan[l]; v.cycleMeanSmooth = g.cycleMeanSmooth[l];
    v.cycleMeanWait = g.cycleMeanWait[l];
}

//==============================================================================
namespace VoiceLanes
{

namespace
{
    /** Fills the lanes past `count` with lane 0's state: they compute harmlessly and are
        never read, written or added. */
    void padGroup (LaneGroup& g, int width)
    {
        for (int l = g.count; l < width; ++l)
        {
            // Pointers and int fields are not padded. The kernel maps lanes past count to lane 0
            // where it reads arrays and skips them where it writes.
            double* const fields[] = { g.pitchS, g.wetS, g.smoothS, g.formantS, g.lforateS, g.pitchlfoS, g.formantlfoS,
                                       g.pitchenvS, g.formantenvS, g.wheelS, g.modWheelS, g.wheelBend, g.lfoPhase,
                                       g.lfoPrevPhase, g.lfoFade, g.lfoHeld, g.lfoOut, g.fadeIncrement, g.envDelayRamp,
                                       g.envDecayRamp, g.delayStep, g.decayStep, g.glideFreq, g.noteFreq, g.playFreq,
                                       g.glideCoef, g.voiceRate, g.gate, g.attackCoef, g.releaseCoef, g.ampLevel,
                                       g.grainPhase, g.loopLength, g.periodFrac, g.readOffset, g.pitchRatio0,
                                       g.formantRatio0, g.seamLimit, g.loopFillD, g.cycleMean[0], g.cycleMean[1],
                                       g.cycleMeanSpan, g.cycleMeanSmooth };
            for (auto* f : fields)
                f[l] = f[0];
        }
    }
}

// Renders count freeze voices over one stretch, in vector lanes when the width allows.
void render (OvarnVoice* const* voices, int count, juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    if (count <= 0 || numSamples <= 0)
        return;

    // A width of 1 means the scalar path was chosen or forced.
    const int width = laneCount();

    // one voice gains nothing from lanes; the scalar path is also the reference
    if (count == 1 || width <= 1)
    {
        for (int v = 0; v < count; ++v)
            voices[v]->renderNextBlock (output, startSample, numSamples);
        return;
    }

    // The channel count and shared values are taken from the first voice and used for every voice
    // in every group.
    const int numChannels = VoiceLaneAccess::channelsIn (*voices[0], output);
    const LaneShared sh = VoiceLaneAccess::shared (*voices[0], numChannels, output);
    LaneGroup group {};

    // Voices go in groups of width: 10 voices with width 4 run as 4, 4 and 2, and the last group
    // is padded to 4 from its own first lane.
    for (int first = 0; first < count; first += width)
    {
        group.count = std::min (width, count - first);

        for (int l = 0; l < group.count; ++l)
            VoiceLaneAccess::load (group, l, *voices[first + l]);

        padGroup (group, width);
        // Runs the kernel built for the target Highway chose at run time.
        HWY_DYNAMIC_DISPATCH (VoiceLanesKernel::RenderGroup) (group, sh, startSample, numSamples);

        for (int l = 0; l < group.count; ++l)
        {
            // Each lane is written back and finished in order before the next group loads.
            VoiceLaneAccess::store (group, l, *voices[first + l]);
            VoiceLaneAccess::finish (*voices[first + l], output, numChannels);
        }
    }
}

int laneCount()
{
    if (scalarOnly.load (std::memory_order_relaxed))
        return 1;
    // The double lanes per vector are capped at the group capacity, and a narrower width than
    // minimumLanes takes the scalar path. With the default 4, 128-bit vectors (2 lanes) go scalar,
    // 256-bit give 4 and 512-bit give 8.
    const int lanes = std::min (LaneGroup::capacity, HWY_DYNAMIC_DISPATCH (VoiceLanesKernel::LaneCount)());
    return lanes >= minimumLanes.load (std::memory_order_relaxed) ? lanes : 1;
}

void setMinimumLanes (int lanes) noexcept
{
    // At least 2, since a single lane is the scalar path anyway.
    minimumLanes.store (std::max (2, lanes), std::memory_order_relaxed);
}

const char* targetName()
{
    // Reports the scalar path whenever laneCount would send voices there.
    if (laneCount() <= 1)
        return "scalar voices";
    return hwy::TargetName (HWY_DYNAMIC_DISPATCH (VoiceLanesKernel::Target)());
}

void useScalarPath (bool scalar) noexcept
{
    scalarOnly.store (scalar, std::memory_order_relaxed);
}

void restrictTargets (std::int64_t targets)
{
    // Limits the targets Highway may choose and resets its choice, so the next dispatch picks
    // again from the restricted set.
    hwy::SetSupportedTargetsForTest (targets);
    hwy::GetChosenTarget().DeInit();
}

std::int64_t narrowestTarget()
{
    // Highway gives wider targets lower bits; the emulated ones have a single lane of double
    std::int64_t narrowest = 0;
    // t & -t isolates the lowest set bit and t &= t - 1 clears it, so the loop ends holding the
    // highest set bit, the narrowest target; the result is 0 when no vector target remains.
    for (auto t = hwy::SupportedTargets() & HWY_TARGETS & ~(HWY_SCALAR | HWY_EMU128); t != 0; t &= t - 1)
        narrowest = t & -t;
    return narrowest;
}

} // namespace VoiceLanes

#endif // HWY_ONCE
