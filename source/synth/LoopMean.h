#pragma once

#include <algorithm>
#include <cmath>

/** The mean of what one cycle of a freeze voice reads, so that the voice can remove it
    before its amplitude envelope: a loop cut out of input of another pitch has a mean that
    is rarely zero, and repeated it would become an offset switched on and off with the key.

    One cycle reads the loop across a span of X frames while its phase runs from 0 to 1, and
    over the last `smooth` part of the cycle blends, with a linear weight, into the seam
    window that leads into the loop's start. The mean of that blend over the cycle is

        D = (1/X) ∫ main  -  1/(σX²) ∫ (u - u1) main(u) du  +  1/(σX²) ∫ (v - v1) seam(v) dv

    with the integrals of the linearly interpolated data taken over the read windows. Running
    sums of ∫x and ∫u·x at a few moving points give each integral in constant time; a point
    moves only as far as the span changes, and the loop keeps recording ahead of every point.
*/
namespace LoopMean
{
    /** ∫x(u) du and ∫u·x(u) du over a stretch. */
    struct Moments
    {
        double g = 0.0, h = 0.0;

        Moments operator- (const Moments& o) const noexcept   { return { g - o.g, h - o.h }; }
        Moments operator+ (const Moments& o) const noexcept   { return { g + o.g, h + o.h }; }
    };

    /** A sample as the integrals count it: a non-finite one never reaches the output either. */
    inline double sampleAt (const float* x, int i) noexcept
    {
        const double v = x[i];
        return std::isfinite (v) ? v : 0.0;
    }

    /** The moments of a constant level over [a, b]. */
    inline Moments constantOver (double level, double a, double b) noexcept
    {
        return { level * (b - a), level * (b * b - a * a) * 0.5 };
    }

    /** The moments of the linear interpolation of x from 0 up to any point, kept as a running
        sum at a whole frame that walks to where it is asked; only frames [0, n + 1] are read. */
    class RunningIntegral
    {
    public:
        void reset (const float* newData) noexcept
        {
            data = newData;
            frame = 0;
            sum = {};
        }

        /** The moments over [0, t], for t ≥ 0; reads frames up to trunc(t) + 1. */
        Moments upTo (double t) noexcept
        {
            if (! (t > 0.0)) t = 0.0;   // NaN too: callers keep t inside the recorded frames
            const int target = static_cast<int> (t);

            while (frame < target) { sum = sum + interval (frame); ++frame; }
            while (frame > target) { --frame; sum = sum - interval (frame); }

            const double f = t - frame;
            const double x0 = sampleAt (data, frame);
            const double d = sampleAt (data, frame + 1) - x0;
            const double g = f * x0 + f * f * d * 0.5;
            return { sum.g + g, sum.h + frame * g + f * f * (x0 * 0.5 + f * d * (1.0 / 3.0)) };
        }

    private:
        /** The moments over [k, k + 1]. */
        Moments interval (int k) const noexcept
        {
            const double a = sampleAt (data, k), b = sampleAt (data, k + 1);
            return { (a + b) * 0.5, k * (a + b) * 0.5 + (a + 2.0 * b) / 6.0 };
        }

        const float* data = nullptr;
        int frame = 0;
        Moments sum;
    };

    /** Where the reads of one cycle fall, in interpolated frame positions of the arrays. */
    struct Windows
    {
        double span;            // X: frames the main read crosses in one cycle
        double smooth;          // σ: the blended part of the cycle
        double mainStart;       // the main read's position at phase 0
        double mainLimit;       // the newest recorded frame: the main read stops there
        double seamEnd;         // the seam read's position at phase 1
        double seamFloor;       // the seam read's lowest position
    };

    /** The cycle mean of one channel's main and seam reads. */
    class Channel
    {
    public:
        void reset (const float* loop, const float* seam, double mainStart, double seamEnd) noexcept
        {
            loopData = loop;
            seamData = seam;
            startPoint.reset (loop);
            endPoint.reset (loop);
            fadePoint.reset (loop);
            seamFadePoint.reset (seam);
            seamEndPoint.reset (seam);
            atMainStart = startPoint.upTo (mainStart);
            atSeamEnd = seamEndPoint.upTo (seamEnd);
        }

        double meanOf (const Windows& w) noexcept
        {
            const double x = w.span, sigma = w.smooth;

            // A cycle that reads less than the interpolator's reach is left as it is: there the
            // division by the span would turn the running sums' rounding into a large value.
            if (! (x >= minimumSpan))
                return 0.0;

            const double u0 = w.mainStart, u2 = u0 + x;

            // the main read over the whole cycle, held at the newest frame beyond it
            const Moments whole = mainMoments (u0, u2, w.mainLimit, endPoint);
            const double inverseSpan = 1.0 / x;
            double mean = whole.g * inverseSpan;

            // a blend narrower than a hundredth of a frame moves the mean by less than
            // 1/(100 X) of a sample; below that its terms would only amplify rounding
            if (sigma * x >= minimumBlend)
            {
                const double fadeFrom = std::max (0.0, 1.0 - sigma);   // phase where the blend starts
                const double scale = inverseSpan * inverseSpan / sigma;

                const double u1 = u0 + (1.0 - sigma) * x, ua = u0 + fadeFrom * x;
                const Moments fadeStart = mainMoments (u0, ua, w.mainLimit, fadePoint);
                const Moments mainTail = whole - fadeStart;
                mean -= (mainTail.h - u1 * mainTail.g) * scale;

                const double v2 = w.seamEnd, v1 = v2 - sigma * x, va = v2 - (1.0 - fadeFrom) * x;
                const Moments seamTail = seamMoments (va, v2, w.seamFloor);
                mean += (seamTail.h - v1 * seamTail.g) * scale;
            }

            return std::isfinite (mean) ? mean : 0.0;
        }

        static constexpr double minimumSpan = 4.0, minimumBlend = 0.01;

    private:
        /** The moments of the main read from its start to b, held at the limit past it. */
        Moments mainMoments (double u0, double b, double limit, RunningIntegral& point) const noexcept
        {
            const double end = std::max (u0, std::min (b, limit));
            Moments m = point.upTo (end) - atMainStart;
            if (b > end)
                m = m + constantOver (sampleAt (loopData, static_cast<int> (limit)), end, b);
            return m;
        }

        /** The moments of the seam read over [a, end], held at its floor below it. */
        Moments seamMoments (double a, double end, double floor) noexcept
        {
            const double from = std::min (end, std::max (a, floor));
            Moments m = atSeamEnd - seamFadePoint.upTo (from);
            if (a < from)
                m = m + constantOver (interpolated (seamData, floor), a, from);
            return m;
        }

        static double interpolated (const float* x, double t) noexcept
        {
            const int i = static_cast<int> (t);
            const double a = sampleAt (x, i);
            return a + (t - i) * (sampleAt (x, i + 1) - a);
        }

        const float* loopData = nullptr;
        const float* seamData = nullptr;
        RunningIntegral startPoint, endPoint, fadePoint, seamFadePoint, seamEndPoint;
        Moments atMainStart, atSeamEnd;
    };
}
