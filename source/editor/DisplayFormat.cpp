/*
 * Converts between normalized 0..1 parameter values and the text the read-outs show, for each
 * numeric format code. valueToText maps the value onto the format's unit range and formats it with
 * the local helpers. textToValue reads the text's first number with leadingNumber, or for tempo
 * divisions looks the name up in tempoNames. It then inverts the same mapping and bounds the
 * result to 0..1.
 */
#include "DisplayFormat.h"
#include <charconv>
#include <cmath>
#include <sstream>

namespace DisplayFormat
{
namespace
{
    // Shortest form with up to six significant digits: 12, 4.8, -23.5
    juce::String general (double v)
    {
        // The classic locale keeps the point as the decimal separator. The stream's default
        // precision of six significant digits prints 12.345678 as 12.3457.
        std::ostringstream out;
        out.imbue (std::locale::classic());
        out << (v == 0.0 ? 0.0 : v);   // never "-0"
        return out.str();
    }

    // Fixed with two decimals, halves rounded away from zero
    juce::String twoDecimals (double v)
    {
        // Rounding before printing fixes the halfway rule: 0.125 becomes 12.5, rounds to 13 and
        // prints 0.13. A rounded -0.0 compares equal to 0.0 and prints as 0.00.
        const double rounded = std::round (v * 100.0) / 100.0;
        char text[64];
        std::snprintf (text, sizeof (text), "%.2f", rounded == 0.0 ? 0.0 : rounded);
        return text;
    }

    // Truncated towards zero; bounded so that the cast is always defined
    long long whole (double v)
    {
        // For example 2.9 gives 2 and -2.9 gives -2.
        return static_cast<long long> (juce::jlimit (-1.0e15, 1.0e15, v));
    }

    double bounded (double v)
    {
        // NaN is tested first because it would pass through jlimit's comparisons unchanged.
        // Infinities from leadingNumber end at 0 or 1.
        return std::isnan (v) ? 0.0 : juce::jlimit (0.0, 1.0, v);
    }

    // A root of a non-negative ratio; negative input has no real root and gives 0
    double root (double v, double full, double power)
    {
        // Inverts ratio^power · full: for 312.5 with full 5000 and power 4, 312.5 / 5000 = 0.0625,
        // whose fourth root is 0.5.
        return v > 0.0 ? std::pow (v / full, 1.0 / power) : 0.0;
    }
}

const juce::StringArray& tempoNames()
{
    // Index i stands for the normalized value i / 26, so the first name is 0 and the last is 1.
    static const juce::StringArray names { "32.", "16.", "12.", "8.", "6.", "4.", "3.", "2.", "1.", "1. t",
                                           "1/2 d", "1/2", "1/2 t", "1/4 d", "1/4", "1/4 t",
                                           "1/8 d", "1/8", "1/8 t", "1/16 d", "1/16", "1/16 t",
                                           "1/32 d", "1/32", "1/32 t", "1/64 d", "1/64" };
    return names;
}

juce::String valueToText (int format, double x)
{
    if (! std::isfinite (x))
        x = 0.0;

    switch (format)
    {
        // x = 0.75 gives 0.75 · 48 - 24 = 12, shown as "12 semi".
        case 1:  return general (x * 48.0 - 24.0) + " semi";
        // x = 0.5 gives 0.0625 · 5000 = 312.5, truncated to "312 ms".
        case 2:  return juce::String (whole (x * x * x * x * 5000.0)) + " ms";
        case 4:  return twoDecimals (x * x * x * x * 220.5) + " Hz";
        case 5:
            // Truncation picks the shape: x = 0.5 gives 2.5, so "saw", and 1 gives "slew".
            // Anything below 0.2 or above 1 falls to "sine".
            switch (whole (x * 5.0))
            {
                case 1:  return "triangle";
                case 2:  return "saw";
                case 3:  return "square";
                case 4:  return "random";
                case 5:  return "slew";
                default: return "sine";
            }
        case 6:  return juce::String (whole (x * x * 5000.0)) + " ms";
        case 7:  return general (x * 24.0) + " semi";
        case 8:  return general (x * 24.0 - 24.0) + " semi";
        case 10: return x > 0.0 ? "on" : "off";
        case 11:
        {
            // The small offset stops a product that lands just below a whole number, as index / 26
            // multiplied back can, from truncating to the previous division. An index outside the
            // list gives an empty string.
            const auto index = whole (x * 26.0 + (double) 0.01f);
            return index >= 0 && index < tempoNames().size() ? tempoNames()[(int) index] : juce::String();
        }
        case 12:
        {
            const auto n = whole (x * 1000.0);
            // 1 gives "Pitch", values under 0.001 give "No delay", and 0.25 gives "250 ms".
            return n == 1000 ? "Pitch" : n == 0 ? "No delay" : juce::String (n) + " ms";
        }
        case 13: return general (x * -48.0 + 24.0) + " semi";
        case 14:
        {
            const auto n = whole (x * 32.0);
            // x = 0.5 gives "16 voices". Below 1/32 is "Legato", and from 1/32 to just under 2/32
            // is "Mono".
            return n == 0 ? "Legato" : n == 1 ? "Mono" : juce::String (n) + " voices";
        }
        default: return twoDecimals (x * 100.0) + " %";
    }
}

double leadingNumber (const juce::String& text)
{
    const std::string s = text.toStdString();
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;

    const size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;

    // Advances i over decimal digits and returns how many it passed. The mantissa needs a digit on
    // at least one side of the point, so ".5" reads 0.5 while "-" gives 0.
    const auto digits = [&] { const size_t from = i; while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i; return i - from; };
    size_t mantissaDigits = digits();
    if (i < s.size() && s[i] == '.')
    {
        ++i;
        mantissaDigits += digits();
    }
    if (mantissaDigits == 0)
        return 0.0;

    size_t end = i;
    // The exponent counts only when digits follow it: in "2e ms" the number ends before the e and
    // reads 2.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E'))
    {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        if (digits() > 0)
            end = i;
    }

    // from_chars reads no leading '+' and ignores the locale
    const size_t numberStart = s[start] == '+' ? start + 1 : start;
    double value = 0.0;
    const auto result = std::from_chars (s.data() + numberStart, s.data() + end, value);
    // "1e999" gives HUGE_VAL and "-1e999" gives -HUGE_VAL, which textToValue bounds to 1 or 0.
    // "1e-999" gives 0.
    if (result.ec == std::errc::result_out_of_range)
    {
        // beyond a double: a negative exponent means a number too small to matter
        const auto e = s.find_first_of ("eE", start);
        if (e < end && s[e + 1] == '-')
            return 0.0;
        return s[start] == '-' ? -HUGE_VAL : HUGE_VAL;
    }
    return result.ec == std::errc() ? value : 0.0;
}

double textToValue (int format, const juce::String& text)
{
    if (format == 11)
    {
        // Names match ignoring case and surrounding spaces: "1/4" is index 14 and gives 14 / 26.
        // An unknown name gives 0.
        const int index = tempoNames().indexOf (text.trim(), true);
        return index < 0 ? 0.0 : index / 26.0;
    }

    const double v = leadingNumber (text);

    switch (format)
    {
        // Each case inverts its valueToText mapping: "12 semi" reads 12, and 12 / 48 + 0.5 = 0.75.
        case 1:  return bounded (v / 48.0 + 0.5);
        // Negative times have no root and give 0.
        case 2:  return bounded (root (v, 5000.0, 4.0));
        case 4:  return bounded (root (v, 220.5, 4.0));
        case 5:  return bounded (v / 5.0);
        case 6:  return bounded (root (v, 5000.0, 2.0));
        case 7:  return bounded (v / 24.0);
        case 8:  return bounded (v / 24.0 + 1.0);
        case 10: return bounded (v);
        case 12: return bounded (v / 1000.0);
        case 13: return bounded (v / -48.0 + 0.5);
        case 14: return bounded (v / 32.0);
        default: return bounded (v / 100.0);
    }
}
} // namespace DisplayFormat
