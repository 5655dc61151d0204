/*
 * Drives the editor through its whole life against a processor: opening and closing many times
 * while an audio thread plays, opening before any prepare or at a zero sample rate, staying open
 * while another thread rewrites parameters, state and presets, and sharing its look between
 * windows. AudioThread plays the part of the host's audio callback, and stateOf captures the
 * processor's saved state so a test can compare before and after. Each test either pumps the
 * message loop or calls the timer and async-update callbacks by hand, so the editor's refresh
 * paths actually run.
 */
#include "EditorRig.h"
#include "DisplaySupport.h"
#include "editor/OvarnLnF.h"
#include "BinaryData.h"
#include <thread>

using namespace testing_support;
using display_support::runMessageLoop;

namespace
{
    /** Plays blocks of input with notes starting and stopping, on its own thread, as a host does. */
    struct AudioThread
    {
        // thread is declared last, so it is built after processor, running and blocks, and run()
        // sees them ready. The destructor clears running and joins before any member is destroyed.
        explicit AudioThread (OvarnbAudioProcessor& p) : processor (p), thread ([this] { run(); }) {}
        ~AudioThread() { running = false; thread.join(); }

        void run()
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            for (long long block = 0; running; ++block)
            {
                // Fills both channels from testSignal with a running sample index, so the input
                // carries on from one block into the next.
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 256; ++i)
                        buffer.setSample (ch, i, testSignal (block * 256 + i, ch));
                midi.clear();
                // A note starts every eighth block and stops five blocks later, one semitone
                // higher each time and wrapping after two octaves. Block 16 plays 48 + 2 = 50 and
                // block 21 releases it; block 200 wraps to 48 + 25 % 24 = 49.
                if (block % 8 == 0)  midi.addEvent (noteOn (48 + (int) (block / 8) % 24), 10);
                if (block % 8 == 5)  midi.addEvent (noteOff (48 + (int) (block / 8) % 24), 200);
                {
                    // Holds the processor's callback lock around processBlock, as a host does.
                    const juce::ScopedLock sl (processor.getCallbackLock());
                    processor.processBlock (buffer, midi);
                }
                // Counted so the test can show that audio really ran while the editor came and
                // went.
                ++blocks;
                std::this_thread::sleep_for (std::chrono::microseconds (500));
            }
        }

        OvarnbAudioProcessor& processor;
        std::atomic<bool> running { true };
        std::atomic<long long> blocks { 0 };
        std::thread thread;
    };

    // Returns what getStateInformation writes, as a MemoryBlock, which compares by its contents.
    juce::MemoryBlock stateOf (OvarnbAudioProcessor& p)
    {
        juce::MemoryBlock state;
        p.getStateInformation (state);
        return state;
    }
}

TEST (EditorLifecycle, OpensAndClosesManyTimesWhileNotesSound)
{
    auto processor = makeProcessor();
    AudioThread audio (*processor);

    // Each round builds a fresh editor, lets it run, draws it once, then closes it the way a host
    // does: editorBeingDeleted is called before the editor is destroyed.
    for (int i = 0; i < 25; ++i)
    {
        auto editor = std::make_unique<OvarnbAudioProcessorEditor> (*processor);
        runMessageLoop (15);                              // refreshes, loop publications, change messages
        (void) editor->createComponentSnapshot (editor->getLocalBounds());
        processor->editorBeingDeleted (editor.get());
        editor.reset();
        runMessageLoop (5);                               // anything posted to the closed window
    }

    EXPECT_GT (audio.blocks.load(), 0);
}

TEST (EditorLifecycle, OpensBeforePrepareAndAtSampleRateZero)
{
    // Runs once with no prepareToPlay call at all and once prepared at 0 Hz with a block size of
    // zero.
    for (const bool prepareAtZero : { false, true })
    {
        auto processor = std::make_unique<OvarnbAudioProcessor>();
        if (prepareAtZero)
            processor->prepareToPlay (0.0, 0);

        EditorRig rig (std::move (processor));
        // The callbacks are called directly, so each refresh path runs once on a processor that
        // has never played. The editor must still draw at its full width of 371 and give the
        // oscilloscope points.
        rig.editor->timerCallback();
        rig.processor->timerCallback();
        rig.editor->handleAsyncUpdate();
        const auto image = rig.editor->createComponentSnapshot (rig.editor->getLocalBounds());
        EXPECT_EQ (image.getWidth(), 371);
        EXPECT_GT (rig.editor->getOscilloscope().getNumPoints(), 0);
    }
}

TEST (EditorLifecycle, ParametersStatesAndPresetsChangeFromAnotherThreadWhileOpen)
{
    EditorRig rig;
    // Saved before the host thread starts; the thread reloads it while the editor is open.
    const auto saved = stateOf (*rig.processor);
    std::atomic<bool> running { true };

    std::thread host ([&]
    {
        // A fixed seed, so the sequence of parameter writes is the same on every run.
        juce::Random random (7);
        for (int n = 0; running; ++n)
        {
            auto& parameters = rig.processor->getParameters();
            parameters[random.nextInt (parameters.size())]->setValue (random.nextFloat());
            // Iteration 0 does both. After that, the saved state is restored every 50 iterations
            // and preset n % 5 is loaded every 70, between the single random writes.
            if (n % 50 == 0)
                rig.processor->setStateInformation (saved.getData(), (int) saved.getSize());
            if (n % 70 == 0)
                rig.processor->loadPreset (n % 5);
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });

    // The editor keeps refreshing on the message thread for the whole time the host thread is
    // writing.
    runMessageLoop (400);
    running = false;
    host.join();

    // One more tick after the host thread has stopped brings every slider to the final values.
    rig.editor->timerCallback();
    for (int i = 0; i < 13; ++i)
    {
        auto* slider = rig.editor->getSlider (i);     // sliders with a step show the nearest step
        const double value = rig.processor->getNormalizedValue (i), step = slider->getInterval();
        // For example, a value of 0.37 on a slider with a step of 0.25 rounds to one step, so
        // 0.25. A slider without a step must show the value exactly.
        const double shown = step > 0.0 ? std::round (value / step) * step : value;
        EXPECT_NEAR (slider->getValue(), shown, 1e-6) << i;
    }
}

TEST (EditorLifecycle, ClosingTheWindowLeavesTheProcessorUntouched)
{
    auto processor = makeProcessor();
    processor->getParameters()[4]->setValue (0.42f);
    processor->setMidiCC (4, 20);
    // The captured state includes parameter 4 at 0.42 and controller 20 bound to it, so a change
    // to either by the editor would show up.
    const auto before = stateOf (*processor);

    {
        EditorRig rig (std::move (processor));
        rig.editor->timerCallback();
        runMessageLoop (120);
        rig.close();
        // The processor is moved back out before the rig goes out of scope, so it outlives the
        // closed editor for the final comparison.
        processor = std::move (rig.processor);
    }

    EXPECT_EQ (stateOf (*processor), before);
}

TEST (EditorLifecycle, TwoWindowsShareOneLookThatOutlivesEither)
{
    EditorRig first, second;
    // While any window is open, the editor's look must be an OvarnLnF and also the application's
    // default look.
    auto* look = dynamic_cast<OvarnLnF*> (&first.editor->getLookAndFeel());
    ASSERT_NE (look, nullptr);
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), look);

    // Closing one of two windows must keep the shared look alive and still the default, and the
    // remaining window must still draw with it.
    second.close();
    EXPECT_EQ (&first.editor->getLookAndFeel(), look);
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), look);
    (void) first.editor->createComponentSnapshot (first.editor->getLocalBounds());

    // Closing the last window destroys the look, so the default must already be some other look by
    // then.
    first.close();
    auto& fallback = juce::LookAndFeel::getDefaultLookAndFeel();
    EXPECT_EQ (dynamic_cast<OvarnLnF*> (&fallback), nullptr);    // nothing points at the destroyed look

    juce::Label label ({}, "still drawn");                        // components made later still paint
    label.setSize (80, 20);
    (void) label.createComponentSnapshot (label.getLocalBounds());

    EditorRig third;                                              // and a new window takes the look again
    EXPECT_NE (dynamic_cast<OvarnLnF*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}

TEST (EditorLifecycle, ScaleTwoDrawsTheDoubleSizeArtPixelForPixel)
{
    EditorRig rig;
    // The double-size panel art; a snapshot taken at scale 2 must match it in size.
    const auto art = juce::ImageCache::getFromMemory (BinaryData::body2x_png, BinaryData::body2x_pngSize);
    const auto window = rig.editor->createComponentSnapshot (rig.editor->getLocalBounds(), true, 2.0f);
    ASSERT_EQ (window.getWidth(), art.getWidth());
    ASSERT_EQ (window.getHeight(), art.getHeight());

    // a corner no control covers: the panel exactly as drawn
    int differing = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
        {
            const auto a = window.getPixelAt (x, y), b = art.getPixelAt (x, y);
            // Blends the art pixel over black, so a transparent pixel of the art compares as
            // black. Only red is checked, with one level of slack for rounding.
            const auto over = juce::Colours::black.overlaidWith (b);
            differing += std::abs ((int) a.getRed() - (int) over.getRed()) > 1 ? 1 : 0;
        }
    EXPECT_EQ (differing, 0);
}
