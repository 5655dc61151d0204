// What hosts learn of the parameters: the program's name, and values that change without
// the host (creation, saved state, presets) reported to the wrappers' listeners.

#include "TestHelpers.h"
#include <map>

using namespace testing_support;

namespace
{
    /** Listens as a plug-in wrapper does: every value and gesture the processor announces. */
    struct HostSide : juce::AudioProcessorListener
    {
        // Registers in the constructor and unregisters in the destructor, so the processor never
        // calls a destroyed listener.
        explicit HostSide (OvarnbAudioProcessor& p) : processor (p)   { processor.addListener (this); }
        ~HostSide() override                                           { processor.removeListener (this); }

        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            // Keeps only the last value reported for each index, while reports counts every call,
            // repeats included.
            values[index] = value;
            ++reports;
        }
        // Begin and end both add to the one gesture count, so any gesture at all shows as nonzero.
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override   { ++gestures; }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override     { ++gestures; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        /** Every parameter the host shows equals the plug-in's value. */
        void expectInStep (const char* when) const
        {
            // ASSERT_NE returns only from this function. A parameter that was never reported stops
            // the check of the rest, but not the calling test.
            for (int i = 0; i < numParameters; ++i)
            {
                const auto it = values.find (i);
                ASSERT_NE (it, values.end()) << when << ": never told " << parameterRows[(size_t) i].key;
                EXPECT_EQ (it->second, processor.getParameter (i)) << when << ": " << parameterRows[(size_t) i].key;
            }
        }

        OvarnbAudioProcessor& processor;
        std::map<int, float> values;
        int reports = 0, gestures = 0;
    };

    // Builds the state on a separate fresh processor, so only the listed parameters differ from a
    // fresh processor's state.
    juce::MemoryBlock stateWith (std::initializer_list<std::pair<int, float>> settings)
    {
        auto source = makeProcessor();
        for (auto [index, value] : settings)
            source->setParameter (index, value);

        juce::MemoryBlock state;
        source->getStateInformation (state);
        return state;
    }
}

TEST (HostValues, OneProgramWithAName)
{
    // A plain processor with no helper setup, used to check the single program the host sees.
    OvarnbAudioProcessor p;
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getProgramName (0), "Default");
}

TEST (HostValues, NewInstanceTellsEveryValueOnceItsWrapperListens)
{
    auto p = makeProcessor();
    HostSide host (*p);

    // The first timer tick is where the values reach the listener. That tick must report every
    // value, and none of them as a gesture.
    p->timerCallback();
    host.expectInStep ("creation");
    EXPECT_EQ (host.gestures, 0);

    const int afterCreation = host.reports;
    p->timerCallback();
    EXPECT_EQ (host.reports, afterCreation);                // told once, not every tick
}

TEST (HostValues, StateAndPresetLoadsTellTheHostWhatChanged)
{
    auto p = makeProcessor();
    HostSide host (*p);
    p->timerCallback();

    const auto state = stateWith ({ { ParameterIndex::pitch, 0.3f }, { ParameterIndex::wet, 0.75f },
                                    { ParameterIndex::lforate, 0.2f }, { ParameterIndex::poly, 0.5f } });
    // The count is reset so only reports caused by the load are counted. Four parameters differ
    // from what the host knows, so there should be four reports.
    host.reports = 0;
    p->setStateInformation (state.getData(), (int) state.getSize());
    host.expectInStep ("state");
    EXPECT_EQ (host.reports, 4);                            // only what the host did not know
    EXPECT_EQ (host.gestures, 0);

    ASSERT_GT (p->getPresetList()->getNumChildElements(), 1);
    // Every preset in the bank is loaded in turn. After each one, all values must be in step and
    // there must still be no gestures.
    for (int preset = 0; preset < p->getPresetList()->getNumChildElements(); ++preset)
    {
        p->loadPreset (preset);
        host.expectInStep ("preset");
    }
    EXPECT_EQ (host.gestures, 0);
}

TEST (HostValues, StateLoadedOffTheMessageThreadIsToldByTheTimer)
{
    auto p = makeProcessor();
    HostSide host (*p);
    p->timerCallback();

    const auto state = stateWith ({ { ParameterIndex::glide, 0.37f } });
    host.reports = 0;
    // The load runs on another thread and finishes before the count is checked, so any report it
    // had sent would be seen.
    std::thread other ([&] { p->setStateInformation (state.getData(), (int) state.getSize()); });
    other.join();
    EXPECT_EQ (host.reports, 0);                            // nothing sent from that thread

    // The timer tick on this thread is what passes the change on to the host.
    p->timerCallback();
    host.expectInStep ("state from another thread");
}

TEST (HostValues, ValuesTheHostSetAreNotEchoedAndControllersStayPrivate)
{
    auto p = makeProcessor();
    HostSide host (*p);
    p->timerCallback();

    // the host's own write: it knows the value, reloading the same state repeats nothing
    p->getParameters()[ParameterIndex::glide]->setValue (0.6f);
    juce::MemoryBlock same;
    p->getStateInformation (same);
    host.reports = 0;
    p->setStateInformation (same.getData(), (int) same.getSize());
    p->timerCallback();
    EXPECT_EQ (host.reports, 0);

    // a mapped controller moves the plug-in's value, not the host's
    p->setMidiCC (ParameterIndex::wet, 7);
    juce::MidiBuffer midi;
    midi.addEvent (cc (7, 100), 0);
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    // at() needs wet to have been reported, which the first tick did for every index.
    const float before = host.values.at (ParameterIndex::wet);
    p->processBlock (buffer, midi);
    p->timerCallback();
    EXPECT_FLOAT_EQ (p->getParameter (ParameterIndex::wet), 100.0f / 128.0f);
    EXPECT_EQ (host.values.at (ParameterIndex::wet), before);
    EXPECT_EQ (host.reports, 0);
}
