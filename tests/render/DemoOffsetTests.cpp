// The frozen notes of the built-in demo carry no offset: over the held part of every
// note the output's mean is a tiny fraction of its level, whatever the sound settings.

#include "DemoMaterial.h"
#include "ProcessorRender.h"

#include <gtest/gtest.h>
#include <iomanip>
#include <iostream>

namespace
{
    struct OffsetCase
    {
        const char* name;
        std::vector<ParameterOverride> overrides;

        friend void PrintTo (const OffsetCase& c, std::ostream* os)   { *os << c.name; }
    };

    juce::AudioBuffer<float> renderDemo (const std::vector<ParameterOverride>& overrides)
    {
        const auto rate = DemoMaterial::defaultSampleRate;
        const auto input = DemoMaterial::makeSound (rate);
        const auto notes = DemoMaterial::makePhrase();
        constexpr int blockSize = 512;

        OvarnbAudioProcessor processor;
        ProcessorRender::configureLayout (processor, input.getNumChannels(), rate, blockSize);
        ProcessorSound::applyOverrides (processor, overrides);

        const EventSchedule schedule (notes, {}, rate);
        const TempoMap tempo (120.0);
        const auto length = ProcessorRender::getRenderLength (input.getNumSamples(), schedule, 0.5, rate);
        return ProcessorRender::render (processor, input, rate, schedule, tempo, blockSize, length);
    }

    /** |mean| / RMS of the first channel over [from, to). */
    double offsetShare (const juce::AudioBuffer<float>& audio, int from, int to)
    {
        double sum = 0.0, squares = 0.0;
        for (int s = from; s < to; ++s)
        {
            const double v = audio.getSample (0, s);
            sum += v;
            squares += v * v;
        }
        const double n = to - from;
        return std::abs (sum / n) / std::sqrt (squares / n);
    }

    class DemoOffset : public ::testing::TestWithParam<OffsetCase> {};

    TEST_P (DemoOffset, EveryHeldNoteStaysFreeOfOffset)
    {
        const auto rate = DemoMaterial::defaultSampleRate;
        const auto output = renderDemo (GetParam().overrides);

        std::cout << "[ offsets  ] " << GetParam().name << ", |mean| / RMS per held note:";
        double largest = 0.0;

        for (const auto& note : DemoMaterial::makePhrase())
        {
            // the held part: from when the dry signal has faded out to the note-off
            const auto from = (int) ((note.startSeconds + 0.02) * rate);
            const auto to = (int) (note.endSeconds * rate);
            const auto share = offsetShare (output, from, to);
            largest = std::max (largest, share);
            std::cout << " " << std::fixed << std::setprecision (4) << share;
            EXPECT_LT (share, 0.01) << "note " << note.noteNumber << " at " << note.startSeconds << " s";
        }

        std::cout << " (largest " << largest << ")\n";
    }

    INSTANTIATE_TEST_SUITE_P (Cases, DemoOffset, ::testing::Values (
        OffsetCase { "DefaultSound", {} },
        OffsetCase { "FormantUp", { { "formant", 0.3 }, { "wet", 1.0 } } },
        OffsetCase { "FormantDownSmoothBlend", { { "formant", -0.25 }, { "smooth", 0.6 } } },
        OffsetCase { "LfoOnPitchAndFormant", { { "pitchlfo", 0.05 }, { "formantlfo", 0.2 }, { "lfosync", 0.0 },
                                               { "lforate", 0.3 }, { "lfofade", 0.01 } } },
        OffsetCase { "EnvelopeMovesTheFormant", { { "formantenv", -0.3 }, { "envdelay", 0.02 }, { "envdecay", 0.05 } } }),
        [] (const auto& info) { return std::string (info.param.name); });
}
