// Voices rendered side by side in SIMD lanes must add, to the bit, what each voice adds when
// it renders on its own. Every render below runs three ways through the whole processor: the
// scalar path (each voice on its own, the reference), the lanes on the widest instruction set
// the machine has, and the lanes on the narrowest one. The scalar renders are also held
// against digests stored in fixtures/lane-reference.txt, so a change of the sound shows up
// here as well. OVARN_WRITE_LANE_REFERENCE=1 rewrites that file from the scalar path.

#include "TestHelpers.h"
#include "synth/VoiceLanes.h"

#include <fstream>
#include <map>
#include <sstream>

using namespace testing_support;

namespace
{
    constexpr double rate = 44100.0;
    constexpr int renderFrames = 52920;   // 1.2 s

    // One render setup. preset is a factory bank index, or -1 for none, and values are parameter
    // settings by name. channels, blockSize and vibrato set the processor up.
    struct Scenario
    {
        std::string name;
        int preset = -1;
        std::vector<std::pair<const char*, double>> values;
        int channels = 2;
        int blockSize = 512;
        bool vibrato = false;
    };

    /** One MIDI pattern for every render: chords, a sustain and a sostenuto pedal, a legato
        line, the pitch and mod wheels, a burst of notes past the polyphony (stealing),
        notes released mid-block and a note struck again while it releases. */
    std::vector<std::pair<int, juce::MidiMessage>> pattern()
    {
        // Positions are absolute sample frames counted from the start of the render.
        std::vector<std::pair<int, juce::MidiMessage>> p {
            { 2000, noteOn (60) }, { 2500, noteOn (64) }, { 3000, noteOn (67) }, { 3001, noteOn (72) },
            { 8000, juce::MidiMessage::pitchWheel (1, 12000) }, { 10000, cc (1, 100) },
            { 12000, cc (64, 127) }, { 14000, noteOff (64) }, { 15000, juce::MidiMessage::pitchWheel (1, 4000) },
            { 20000, cc (64, 0) }, { 20500, noteOn (48) }, { 21000, cc (66, 127) }, { 22000, noteOff (48) },
            { 24000, noteOn (62) }, { 24500, noteOff (60) }, { 26000, noteOn (65) }, { 26100, noteOff (62) },
            { 30000, cc (66, 0) }, { 30000, juce::MidiMessage::pitchWheel (1, 8192) },
            { 37000, noteOff (67) }, { 38000, noteOn (67) }, { 40000, cc (1, 0) },
        };

        // Twelve notes from 50 to 83, three semitones apart, start on consecutive samples from
        // 33000. They are released 37 samples apart starting at 36123.
        for (int i = 0; i < 12; ++i)
            p.push_back ({ 33000 + i, noteOn (50 + 3 * i) });
        for (int i = 0; i < 12; ++i)
            p.push_back ({ 36123 + 37 * i, noteOff (50 + 3 * i) });
        // Releases, all at once, the notes still held at this point.
        for (int note : { 65, 67, 72 })
            p.push_back ({ 45000, noteOff (note) });

        // stable_sort keeps events on the same sample in the order they were listed. At 30000, the
        // sostenuto release therefore stays ahead of the pitch wheel's return to 8192.
        std::stable_sort (p.begin(), p.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });
        return p;
    }

    const juce::XmlElement& factoryBank()
    {
        // Parsed once per process from the built-in bank data. If parsing fails, an empty element
        // named Ovarn-Bank is used instead and no preset scenarios are made.
        static const auto bank = [] {
            const auto data = PresetBank::getFactoryBankData();
            auto xml = juce::parseXML (data.toString());
            return xml != nullptr ? std::move (xml) : std::make_unique<juce::XmlElement> ("Ovarn-Bank");
        }();
        return *bank;
    }

    juce::AudioBuffer<float> render (const Scenario& s)
    {
        // A fresh processor for each render, so no state carries over between the three paths.
        auto p = makeProcessor (rate, s.blockSize, s.channels);
        // A host playhead that reports playing; it has to outlive every processBlock call below.
        FakePlayHead head;
        head.playing = true;
        head.ppq = 3.7;
        p->setPlayHead (&head);

        if (s.preset >= 0)
            p->loadPresetXML (factoryBank().getChildElement (s.preset));
        for (const auto& [key, value] : s.values)
        {
            // Values are set by name through setInternalValue. poly is also passed to setPoly,
            // truncated to a whole count.
            p->setInternalValue (OvarnbAudioProcessor::findParameterIndex (key), value);
            if (juce::String (key) == "poly")
                p->setPoly ((int) value);
        }
        p->setModvib (s.vibrato);

        const auto events = pattern();
        size_t next = 0;
        juce::AudioBuffer<float> out (s.channels, renderFrames);

        // The last block is shorter when the block size does not divide renderFrames. At 4096,
        // twelve full blocks cover 49152 frames and the last one holds 3768.
        for (int start = 0; start < renderFrames; start += s.blockSize)
        {
            const int n = std::min (s.blockSize, renderFrames - start);
            juce::AudioBuffer<float> block (s.channels, n);
            for (int ch = 0; ch < s.channels; ++ch)
                for (int i = 0; i < n; ++i)
                    block.setSample (ch, i, 0.2f + testSignal (start + i, ch));   // an offset for the mean to remove

            juce::MidiBuffer midi;
            // Takes each event that falls before the block's end, at its offset within the block.
            // With 512-sample blocks, the note at 2000 lands in the block starting at 1536, at
            // offset 464.
            for (; next < events.size() && events[next].first < start + n; ++next)
                midi.addEvent (events[next].second, events[next].first - start);

            p->processBlock (block, midi);
            for (int ch = 0; ch < s.channels; ++ch)
                out.copyFrom (ch, start, block, ch, 0, n);
        }

        // Cleared before head, a local declared after p, is destroyed ahead of p.
        p->setPlayHead (nullptr);
        return out;
    }

    std::string digestOf (const juce::AudioBuffer<float>& b)
    {
        std::uint64_t h = 1469598103934665603ull;   // FNV-1a over the samples' bytes
        // Hashes every byte of every sample, one channel after another, and returns the result as
        // hex text for the reference file.
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
        {
            const auto* bytes = reinterpret_cast<const unsigned char*> (b.getReadPointer (ch));
            for (size_t i = 0; i < sizeof (float) * (size_t) b.getNumSamples(); ++i)
                h = (h ^ bytes[i]) * 1099511628211ull;
        }
        std::ostringstream os;
        os << std::hex << h;
        return os.str();
    }

    /** The first sample where two renders differ, or -1. */
    int firstDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        // Compares bit patterns with memcmp, so values that are equal as floats but differ in
        // bits, such as 0.0 and -0.0, still count as a difference. The result is the sample index,
        // not the channel.
        for (int s = 0; s < a.getNumSamples(); ++s)
            for (int ch = 0; ch < a.getNumChannels(); ++ch)
                if (std::memcmp (a.getReadPointer (ch) + s, b.getReadPointer (ch) + s, sizeof (float)) != 0)
                    return s;
        return -1;
    }

    std::vector<Scenario> scenarios()
    {
        std::vector<Scenario> list;
        // One set of LFO and envelope settings, shared by the mono-output and block-size
        // scenarios.
        const auto modulated = std::vector<std::pair<const char*, double>> {
            { "pitchlfo", 0.15 }, { "formantlfo", 0.25 }, { "lfofade", 0.01 }, { "lfosync", 0.0 }, { "lforate", 0.5 },
            { "pitchenv", 0.2 }, { "formantenv", -0.2 }, { "envdelay", 0.01 }, { "envdecay", 0.02 }, { "wet", 1.0 } };

        // the built-in bank, not the process's: other tests in the same program add user presets
        const auto presets = factoryBank().getNumChildElements();
        // One scenario per factory preset, named preset0, preset1 and so on.
        for (int i = 0; i < presets; ++i)
            list.push_back ({ "preset" + std::to_string (i), i });

        // Six shapes, from shape / 5 = 0 up to 1, each run free and synced. Retrigger is on only
        // when free, and vibrato is on only for shape 2: twelve scenarios in all.
        for (int shape = 0; shape <= 5; ++shape)
            for (double sync : { 0.0, 1.0 })
                list.push_back ({ "lfoShape" + std::to_string (shape) + (sync == 1.0 ? "Synced" : "Free"), -1,
                                  { { "lfoshape", shape / 5.0 }, { "lfosync", sync }, { "lforetrig", sync == 1.0 ? 0.0 : 1.0 },
                                    { "lforate", 0.7 }, { "pitchlfo", 0.2 }, { "formantlfo", -0.2 }, { "lfofade", 0.00001 } },
                                  2, 512, shape == 2 });

        // Curves 0, 0.5 and 1 give the names envelopeCurve0, envelopeCurve5 and envelopeCurve10.
        for (double curve : { 0.0, 0.5, 1.0 })
            list.push_back ({ "envelopeCurve" + std::to_string ((int) (curve * 10)), -1,
                              { { "pitchenv", 0.3 }, { "formantenv", -0.3 }, { "envdelay", 0.01 }, { "envdecay", 0.02 },
                                { "envcurve", curve } } });

        list.push_back ({ "legatoGlide", -1, { { "poly", 0.0 }, { "glide", 0.05 } } });
        list.push_back ({ "monoGlide", -1, { { "poly", 1.0 }, { "glide", 0.02 } } });
        list.push_back ({ "poly2", -1, { { "poly", 2.0 } } });
        list.push_back ({ "poly32", -1, { { "poly", 32.0 }, { "release", 0.3 } } });
        list.push_back ({ "formantSmoothWet", -1, { { "formant", 0.3 }, { "smooth", 0.6 }, { "wet", 0.3 } } });
        list.push_back ({ "formantDownLongRelease", -1, { { "formant", -0.4 }, { "release", 0.5 }, { "attack", 0.05 } } });
        // A single output channel with default settings.
        list.push_back ({ "monoOutput", -1, {}, 1 });
        list.push_back ({ "monoOutputModulated", -1, modulated, 1 });

        // Block sizes from 1 to 4096 change where the blocks split the pattern; these scenarios
        // also turn vibrato on.
        for (int blockSize : { 1, 17, 512, 4096 })
            list.push_back ({ "modulatedBlocks" + std::to_string (blockSize), -1, modulated, 2, blockSize, true });

        return list;
    }

    juce::File referenceFile()
    {
        return juce::File (OVARN_TEST_FIXTURES).getChildFile ("lane-reference.txt");
    }

    std::map<std::string, std::string> readReference()
    {
        std::map<std::string, std::string> digests;
        std::ifstream in (referenceFile().getFullPathName().toStdString());
        std::string name, digest;
        // Reads whitespace-separated name and digest pairs until the input runs out. A missing
        // file leaves the map empty, and every scenario then fails the check unless the reference
        // is being written.
        while (in >> name >> digest)
            digests[name] = digest;
        return digests;
    }

    /** Puts the lanes back on every target the machine has, whatever a test did. */
    struct LaneSettings
    {
        // Lowers the minimum lane count to 2 for the duration of the test.
        LaneSettings()    { VoiceLanes::setMinimumLanes (2); }

        // Runs even when an ASSERT ends the test early, so scalar mode off, no target restriction
        // and a minimum of 4 lanes are restored in every case.
        ~LaneSettings()
        {
            VoiceLanes::useScalarPath (false);
            VoiceLanes::restrictTargets (0);
            VoiceLanes::setMinimumLanes (4);
        }
    };
}

TEST (VoiceLanes, EveryRenderIsTheScalarRenderToTheBit)
{
    LaneSettings restore;
    // A return of 0 means there is no SIMD target to test.
    const auto narrowest = VoiceLanes::narrowestTarget();
    ASSERT_NE (narrowest, 0) << "no SIMD target compiled and supported";

    // A restriction of 0 lifts it, leaving the widest target. The name and lane count at each end
    // are read and printed before any render.
    VoiceLanes::restrictTargets (0);
    const auto widestName = std::string (VoiceLanes::targetName());
    const auto widestLanes = VoiceLanes::laneCount();
    VoiceLanes::restrictTargets (narrowest);
    const auto narrowestName = std::string (VoiceLanes::targetName());
    const auto narrowestLanes = VoiceLanes::laneCount();
    VoiceLanes::restrictTargets (0);
    std::cout << "[ lanes    ] widest " << widestName << " (" << widestLanes << " voices), narrowest "
              << narrowestName << " (" << narrowestLanes << " voices)\n";
    EXPECT_GE (narrowestLanes, 2);

    // Any value of the variable switches to writing mode, where digests are collected but not
    // checked.
    const bool writing = std::getenv ("OVARN_WRITE_LANE_REFERENCE") != nullptr;
    const auto reference = readReference();
    std::ostringstream written;

    for (const auto& s : scenarios())
    {
        // The scalar path is switched on only around the reference render.
        VoiceLanes::useScalarPath (true);
        const auto scalar = render (s);
        VoiceLanes::useScalarPath (false);

        const auto digest = digestOf (scalar);
        written << s.name << " " << digest << "\n";
        if (! writing)
        {
            const auto found = reference.find (s.name);
            EXPECT_TRUE (found != reference.end() && found->second == digest)
                << s.name << ": the scalar render is not the one the reference was made from";
        }

        // A silent render would match on every path without proving anything, so each render must
        // have a peak above 0.01.
        EXPECT_GT (scalar.getMagnitude (0, renderFrames), 0.01f) << s.name << ": the render is silent";

        // The same scenario is rendered again on the widest and then the narrowest target, and
        // each must match the scalar render bit for bit.
        VoiceLanes::restrictTargets (0);
        EXPECT_EQ (firstDifference (scalar, render (s)), -1) << s.name << " on " << widestName;

        VoiceLanes::restrictTargets (narrowest);
        EXPECT_EQ (firstDifference (scalar, render (s)), -1) << s.name << " on " << narrowestName;
        VoiceLanes::restrictTargets (0);
    }

    // The file is written only after every scenario has rendered, so it lists all of them in
    // scenario order.
    if (writing)
        ASSERT_TRUE (referenceFile().replaceWithText (written.str()));
}
