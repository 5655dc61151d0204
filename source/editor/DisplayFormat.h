#pragma once

#include <juce_core/juce_core.h>

/** The read-outs' display formats: how a normalized value (0..1) is written as text, and how
    typed text is read back into a normalized value.

    Codes: 0 percent (also every unknown code), 1 semitones ±24, 2 time x⁴·5000 ms,
    4 rate x⁴·220.5 Hz, 5 LFO shape, 6 time x²·5000 ms, 7 semitones 0..24, 8 semitones −24..0,
    10 on/off, 11 tempo division, 12 MIDI delay, 13 semitones +24..−24, 14 voice count.
*/
namespace DisplayFormat
{
    /** Text for a normalized value. Values that are not finite are shown as 0. */
    juce::String valueToText (int format, double normalized);

    /** Normalized value for typed text. Always finite and inside 0..1: text that says nothing
        a format understands gives 0, and values beyond the format's range are bounded. */
    double textToValue (int format, const juce::String& text);

    /** The leading decimal number of a text (leading spaces skipped; sign, digits, point and
        exponent read; the rest ignored), or 0 when the text does not start with a number. */
    double leadingNumber (const juce::String& text);

    /** The 27 tempo divisions of format 11, from the longest to the shortest. */
    const juce::StringArray& tempoNames();
}
