/*
 * Table-driven tests for DisplayFormat's conversion between normalised values and display text,
 * keyed by an integer format code. shownCases pins the text each format gives for a value,
 * typedCases pins the value parsed back from typed text, a sweep of odd strings requires every
 * parse to stay finite and within 0..1, and leadingNumber is checked on texts as they are shown.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "editor/DisplayFormat.h"

namespace
{
    struct Shown { int format; double value; const char* text; };

    // Codes without a case of their own (0, 3, 99) show a percentage with two decimals. Format 1
    // maps 0..1 onto -24..+24 semitones, so 0.6 gives 4.8, and format 13 runs the other way. Under
    // format 11 a value of 2.0 yields empty text, and NaN under format 1 shows as the bottom of
    // the range.
    const Shown shownCases[] = {
        { 0, 0.5, "50.00 %" },        { 3, 0.5, "50.00 %" },       { 99, 0.125, "12.50 %" },
        { 1, 0.5, "0 semi" },         { 1, 0.75, "12 semi" },      { 1, 0.0, "-24 semi" },  { 1, 1.0, "24 semi" },
        { 1, 0.6, "4.8 semi" },
        { 2, 0.5, "312 ms" },         { 2, 1.0, "5000 ms" },
        { 4, 0.812, "95.86 Hz" },     { 4, 1.0, "220.50 Hz" },
        { 5, 0.0, "sine" },           { 5, 0.2, "triangle" },      { 5, 0.4, "saw" },       { 5, 0.6, "square" },
        { 5, 0.99, "random" },        { 5, 1.0, "slew" },
        { 6, 0.5, "1250 ms" },
        { 7, 1.0, "24 semi" },        { 7, 0.5, "12 semi" },
        { 8, 11.0 / 12.0, "-2 semi" },{ 8, 0.0, "-24 semi" },
        { 10, 0.0, "off" },           { 10, 0.01, "on" },
        { 11, 0.0, "32." },           { 11, 0.5, "1/4 d" },        { 11, 1.0, "1/64" },     { 11, 18.0 / 26.0, "1/8 t" },
        { 11, 2.0, "" },
        { 12, 0.0, "No delay" },      { 12, 0.25, "250 ms" },      { 12, 1.0, "Pitch" },
        { 13, 0.0, "24 semi" },       { 13, 1.0, "-24 semi" },
        { 14, 0.0, "Legato" },        { 14, 1.0 / 32.0, "Mono" },  { 14, 0.25, "8 voices" },
        { 1, std::numeric_limits<double>::quiet_NaN(), "-24 semi" },
    };

    struct Typed { int format; const char* text; double value; };

    // Parsed values are clamped into 0..1, so "-5" ms gives 0 and "1e999" gives 1. Non-numbers
    // such as "abc", "nan", "inf", "." and "0x10" give 0, junk after a number as in "12e" is
    // ignored, and "1e-999" reads as 0 semitones, the centre. Labels such as "saw", "on" or
    // "Pitch" read as 0, while format 11 takes its note labels in either case.
    const Typed typedCases[] = {
        { 1, "12", 0.75 },            { 1, "12 semi", 0.75 },      { 1, "  -24", 0.0 },     { 1, "+12", 0.75 },
        { 1, "1.2e1", 0.75 },         { 1, "12e", 0.75 },          { 1, "1e-999", 0.5 },
        { 2, "312.5", 0.5 },          { 2, "-5", 0.0 },
        { 4, "-1", 0.0 },             { 4, "220.5 Hz", 1.0 },
        { 6, "-100", 0.0 },           { 6, "1250", 0.5 },
        { 5, "saw", 0.0 },            { 5, "2", 0.4 },
        { 8, "-2", 11.0 / 12.0 },
        { 10, "on", 0.0 },            { 10, "1", 1.0 },            { 10, "5", 1.0 },
        { 11, "1/8 t", 18.0 / 26.0 }, { 11, "1/8 T", 18.0 / 26.0 },{ 11, "1/2 D", 10.0 / 26.0 },
        { 11, "32.", 0.0 },           { 11, "1/64", 1.0 },         { 11, "1/3", 0.0 },
        { 12, "250ms", 0.25 },        { 12, "Pitch", 0.0 },
        { 13, "24", 0.0 },            { 13, "-24", 1.0 },
        { 14, "8", 0.25 },
        { 0, "50", 0.5 },             { 0, "1e999", 1.0 },         { 0, "-1e999", 0.0 },    { 0, "", 0.0 },
        { 0, "abc", 0.0 },            { 0, "nan", 0.0 },           { 0, "inf", 0.0 },       { 0, ".", 0.0 },
        { 0, "0x10", 0.0 },
    };
}

TEST (DisplayFormat, ValuesAreShownAsTheirFormatSays)
{
    for (const auto& c : shownCases)
        EXPECT_EQ (DisplayFormat::valueToText (c.format, c.value), juce::String (c.text))
            << "format " << c.format << " value " << c.value;
}

TEST (DisplayFormat, TypedTextIsReadBack)
{
    for (const auto& c : typedCases)
        EXPECT_NEAR (DisplayFormat::textToValue (c.format, c.text), c.value, 1e-12)
            << "format " << c.format << " text \"" << c.text << "\"";
}

TEST (DisplayFormat, NoTextGivesAValueOutsideTheUnitRange)
{
    // Each string stresses the parser: huge exponents, signs in odd places, a non-ASCII UTF-8
    // sequence, words for infinity and NaN, a division, blanks, a tab and a comma decimal.
    const char* odd[] = { "-1e308", "1e308", "-0", "9999999999999999999999999", "--5", "+-5", "-.5", "1e+",
                          "\xe2\x88\x9e", "NaN", "-inf", "1/0", "   ", "\t7", "1,5", "0.0000000001" };

    // Codes -1 and 15 match no table entry, so unknown formats are held to the same range.
    for (int format = -1; format <= 15; ++format)
        for (const auto* text : odd)
        {
            const double v = DisplayFormat::textToValue (format, juce::String::fromUTF8 (text));
            EXPECT_TRUE (std::isfinite (v) && v >= 0.0 && v <= 1.0) << "format " << format << " \"" << text << "\" gave " << v;
        }
}

TEST (DisplayFormat, LeadingNumberOfShownTexts)
{
    // leadingNumber reads the number at the start and stops at the first character that cannot
    // continue it, so "1/4 d" gives 1; text with no leading number gives 0.
    EXPECT_EQ (DisplayFormat::leadingNumber ("12 semi"), 12.0);
    EXPECT_EQ (DisplayFormat::leadingNumber ("No delay"), 0.0);
    EXPECT_EQ (DisplayFormat::leadingNumber ("1/4 d"), 1.0);
    EXPECT_EQ (DisplayFormat::leadingNumber ("-23.5 semi"), -23.5);
    EXPECT_EQ (DisplayFormat::leadingNumber ("95.86 Hz"), 95.86);
}
