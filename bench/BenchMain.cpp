// Runs the benchmarks with a console report that ends with the per-voice cost
// of Ovarn against JUCE's SamplerVoice, as measured in this same run.

#include "../tests/TemporaryHome.h"
#include "synth/VoiceLanes.h"
#include <benchmark/benchmark.h>
#include <hwy/targets.h>
#include <juce_events/juce_events.h>
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

namespace
{
    // Prints the normal console report while collecting, per voice count, the best nanoseconds per
    // block for Ovarn and for the JUCE sampler. After all runs it appends a comparison table.
    class ComparisonReporter : public benchmark::ConsoleReporter
    {
    public:
        using benchmark::ConsoleReporter::ConsoleReporter;

        void ReportRuns (const std::vector<Run>& runs) override
        {
            ConsoleReporter::ReportRuns (runs);

            for (const auto& run : runs)
            {
                // Only the voiceCost benchmarks set these counters, so the editor runs are skipped
                // below.
                const auto voices = run.counters.find ("voices");
                const auto perBlock = run.counters.find ("us_per_block");

                // Run::RT_Iteration excludes aggregate rows (mean, median); errored runs were
                // skipped with SkipWithError.
                if (run.error_occurred || run.run_type != Run::RT_Iteration
                    || voices == run.counters.end() || perBlock == run.counters.end())
                    continue;

                // us_per_block is in microseconds, so 25 us becomes 25000 ns.
                const double nsPerBlock = perBlock->second.value * 1000.0;
                // operator[] creates a zeroed row the first time a voice count appears.
                auto& row = rows[(int) voices->second.value];

                // with repetitions, the least disturbed run of each counts
                auto keepBest = [nsPerBlock] (double& best) { best = best > 0.0 ? std::min (best, nsPerBlock) : nsPerBlock; };

                // The exact match leaves out Ovarn/processBlockModulated, while the prefix test
                // accepts JuceSampler/renderNextBlock.
                if (run.run_name.function_name == "Ovarn/processBlock")
                    keepBest (row.ovarn);
                else if (run.run_name.function_name.rfind ("JuceSampler/", 0) == 0)
                    keepBest (row.sampler);
            }
        }

        void Finalize() override
        {
            // The 0-voice row is the fixed cost of a block. Without it the table is not printed at
            // all.
            const auto silent = rows.find (0);
            if (rows.empty() || silent == rows.end())
                return;

            auto& out = GetOutputStream();
            out << "\nPer voice-frame, Ovarn processBlock vs juce::SamplerVoice (same notes, same blocks;"
                << " best of the repetitions)\n"
                << "  voices   ovarn ns  sampler ns   ratio | without the block's fixed cost: ovarn ns  sampler ns   ratio\n";

            char line[200];

            for (const auto& [voices, row] : rows)
            {
                // A voice count missing either side's result gets no line.
                if (voices == 0 || row.ovarn <= 0.0 || row.sampler <= 0.0)
                    continue;

                // With 8 voices, 4096 voice-frames: 20000 ns per block gives about 4.88 ns.
                const double frames = 512.0 * voices;   // the benchmarks' block size
                const double ovarn = row.ovarn / frames, sampler = row.sampler / frames;
                // The silent block's cost is subtracted first, for example (20000 - 4000) / 4096 ≈
                // 3.91 ns.
                const double ovarnVoice = (row.ovarn - silent->second.ovarn) / frames;
                const double samplerVoice = (row.sampler - silent->second.sampler) / frames;
                std::snprintf (line, sizeof (line), "  %6d %10.2f %11.2f %7.2f | %40.2f %11.2f %7.2f\n",
                               voices, ovarn, sampler, ovarn / sampler, ovarnVoice, samplerVoice, ovarnVoice / samplerVoice);
                out << line;
            }
        }

    private:
        struct Row { double ovarn = 0.0, sampler = 0.0; };
        std::map<int, Row> rows;
    };
}

int main (int argc, char** argv)
{
    // Held for all of main, outliving the JUCE initialiser and every benchmark.
    const TemporaryHome home ("ovarn-bench-home");

    int result = 0;
    {
        // The inner scope shuts JUCE down before home is destroyed.
        juce::ScopedJuceInitialiser_GUI juce;
        benchmark::Initialize (&argc, argv);

        // OVARN_LANES=scalar|ssse3|sse4|avx2|avx3 measures the voices on one instruction set
        if (const char* lanes = std::getenv ("OVARN_LANES"))
        {
            // A name not in this map, or not "scalar", changes nothing and the default targets
            // stay in use.
            const std::map<std::string, std::int64_t> targets {
                { "ssse3", HWY_SSSE3 }, { "sse4", HWY_SSE4 }, { "avx2", HWY_AVX2 }, { "avx3", HWY_AVX3 } };
            if (std::string (lanes) == "scalar")
                VoiceLanes::useScalarPath (true);
            else if (const auto t = targets.find (lanes); t != targets.end())
                VoiceLanes::restrictTargets (t->second);
        }
        // Printed after any restriction, so it names the path actually used.
        std::printf ("Voices render on: %s\n", VoiceLanes::targetName());

        // Leftover arguments end with exit code 1 without running anything.
        if (benchmark::ReportUnrecognizedArguments (argc, argv))
            result = 1;
        else
        {
            // Output that is not a terminal, for example a pipe, gets the tabular layout.
            ComparisonReporter reporter (isatty (STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Defaults
                                                                : benchmark::ConsoleReporter::OO_Tabular);
            benchmark::RunSpecifiedBenchmarks (&reporter);
            benchmark::Shutdown();
        }
    }

    return result;
}
