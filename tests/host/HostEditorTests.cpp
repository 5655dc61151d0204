// The plug-in's window opened the way a host opens it, through JUCE's hosting classes: the
// format's own editor wrapper around the plug-in's view. Needs an X display (the test scripts
// run this program under Xvfb); without one the tests are skipped.

#include <gtest/gtest.h>
#include "HostHarness.h"
#include "../DisplaySupport.h"

using host::Format;
using namespace display_support;

namespace
{
    void playBlocks (juce::AudioPluginInstance& plugin, int blocks, long long& frame, int note)
    {
        juce::AudioBuffer<float> buffer (2, host::blockSize);
        for (int b = 0; b < blocks; ++b)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int s = 0; s < host::blockSize; ++s)
                    buffer.setSample (ch, s, host::testTone (ch, frame + s));
            frame += host::blockSize;

            juce::MidiBuffer midi;
            if (b == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
            if (b == blocks - 1)
                midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
            plugin.processBlock (buffer, midi);
        }
    }

    class HostedWindow : public ::testing::TestWithParam<Format>
    {
    protected:
        void SetUp() override
        {
            if (! hasDisplay())
                GTEST_SKIP() << "needs an X display (scripts/with-xvfb.sh)";

            juce::String error;
            plugin = host::PluginHost::get().load (GetParam(), error);
            ASSERT_NE (plugin, nullptr) << error;
            ASSERT_TRUE (host::prepare (*plugin, juce::AudioChannelSet::stereo()));
        }

        void TearDown() override
        {
            if (plugin != nullptr)
                plugin->releaseResources();
        }

        /** Opens the window on the desktop as a host's plug-in window does. */
        std::unique_ptr<juce::AudioProcessorEditor> open()
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
            if (editor != nullptr)
            {
                editor->setTopLeftPosition (60, 60);
                editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
                editor->setVisible (true);
                runMessageLoop (150);
            }
            return editor;
        }

        std::unique_ptr<juce::AudioPluginInstance> plugin;
    };
}

TEST_P (HostedWindow, OpensAtTheWindowSize)
{
    ASSERT_TRUE (plugin->hasEditor());
    auto editor = open();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 371);
    EXPECT_EQ (editor->getHeight(), 683);
    EXPECT_TRUE (editor->isShowing());
}

TEST_P (HostedWindow, OpensAndClosesRepeatedlyWhileNotesPlay)
{
    long long frame = 0;
    for (int i = 0; i < 6; ++i)
    {
        auto editor = open();
        ASSERT_NE (editor, nullptr) << "opening " << i;
        playBlocks (*plugin, 8, frame, 45 + i);
        runMessageLoop (60);                          // refreshes and loop-display updates
        editor.reset();
        playBlocks (*plugin, 2, frame, 50);
        runMessageLoop (30);
    }

    // the plug-in still plays and answers after the last window closed
    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    EXPECT_GT (state.getSize(), 0u);
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedWindow, ::testing::Values (Format::vst3, Format::lv2),
                          [] (const ::testing::TestParamInfo<Format>& param) { return std::string (host::toString (param.param)); });
