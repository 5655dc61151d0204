#pragma once

#include "TestHelpers.h"
#include "editor/PluginEditor.h"

namespace testing_support
{
    /** A processor and its open window, closed the way a host closes it. */
    struct EditorRig
    {
        explicit EditorRig (std::unique_ptr<OvarnbAudioProcessor> p = makeProcessor())
            : processor (std::move (p)),
              editor (std::make_unique<OvarnbAudioProcessorEditor> (*processor))
        {
        }

        ~EditorRig() { close(); }

        void close()
        {
            if (editor == nullptr)
                return;
            processor->editorBeingDeleted (editor.get());
            editor.reset();
        }

        std::unique_ptr<OvarnbAudioProcessor> processor;
        std::unique_ptr<OvarnbAudioProcessorEditor> editor;
    };

    /** Counts the repaints that reach a window (installed as its cached image; draws nothing). */
    struct RepaintCounter : juce::CachedComponentImage
    {
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override                            { ++count; return false; }
        bool invalidate (const juce::Rectangle<int>&) override   { ++count; return false; }
        void releaseResources() override {}
        int count = 0;
    };

    /** Records what the host hears: gesture begins and ends and notified changes, in order. */
    struct HostRecorder : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            events.push_back ("set " + juce::String (index) + " " + juce::String (value, 4));
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
        {
            events.push_back ("begin " + juce::String (index));
        }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
        {
            events.push_back ("end " + juce::String (index));
        }

        std::vector<juce::String> events;
    };
}
