#include "Snapshots.h"
#include "../../tests/TemporaryHome.h"
#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include <cmath>

// The whole window: at rest with the live input in the loop display, at scale 1 and 2, and
// with a note held so that the frozen loop is drawn in the bright colour.
namespace
{
    void play (OvarnbAudioProcessor& processor, int blocks, const juce::MidiBuffer& midi, long long& frame)
    {
        juce::AudioBuffer<float> buffer (2, 512);
        for (int b = 0; b < blocks; ++b)
        {
            for (int i = 0; i < 512; ++i, ++frame)
            {
                const double t = (double) frame / 44100.0;
                const float s = (float) (0.35 * std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * t)
                                       + 0.12 * std::sin (2.0 * juce::MathConstants<double>::pi * 660.0 * t + 0.5));
                buffer.setSample (0, i, s);
                buffer.setSample (1, i, s);
            }
            juce::MidiBuffer events (b == 0 ? midi : juce::MidiBuffer());
            processor.processBlock (buffer, events);
        }
    }

    void writeWindow (OvarnbAudioProcessorEditor& editor, const juce::File& file, float scale)
    {
        ovarn::snapshots::writePng (ovarn::snapshots::paintComponent (editor, scale), file);
    }

    void windowFamily (const juce::File& folder)
    {
        const TemporaryHome home ("ovarn-snapshot-home");

        OvarnbAudioProcessor processor;
        processor.setRateAndBufferSizeDetails (44100.0, 512);
        processor.prepareToPlay (44100.0, 512);
        processor.loadPreset (0);

        long long frame = 0;
        {
            auto editor = std::make_unique<OvarnbAudioProcessorEditor> (processor);
            play (processor, 20, {}, frame);
            processor.timerCallback();               // the newest input, while no note sounds
            editor->handleAsyncUpdate();
            writeWindow (*editor, folder.getChildFile ("window-1x.png"), 1.0f);
            writeWindow (*editor, folder.getChildFile ("window-2x.png"), 2.0f);

            juce::MidiBuffer noteOn;
            noteOn.addEvent (juce::MidiMessage::noteOn (1, 45, (juce::uint8) 100), 100);
            play (processor, 6, noteOn, frame);
            processor.timerCallback();               // delivers the voice's loop
            editor->handleAsyncUpdate();
            editor->timerCallback();
            writeWindow (*editor, folder.getChildFile ("window-note-held-1x.png"), 1.0f);
            writeWindow (*editor, folder.getChildFile ("window-note-held-2x.png"), 2.0f);

            // read-outs showing values: one-line (glide, poly), two-line (LFO rate, attack)
            editor->getSlider (4)->setValue (0.35, juce::sendNotificationSync);
            editor->getSlider (12)->setValue (0.25, juce::sendNotificationSync);
            editor->getLfoPanel().setVal (5, 0.6, true);
            editor->getAmpEditor().setVal (9, 0.4, true);
            editor->getSlider (0)->setValue (0.75, juce::sendNotificationSync);
            writeWindow (*editor, folder.getChildFile ("window-readouts-1x.png"), 1.0f);

            // the widest texts the steppers show: both wheel ranges at full reach, "Legato"
            editor->getSlider (2)->setValue (1.0, juce::sendNotificationSync);
            editor->getSlider (3)->setValue (0.0, juce::sendNotificationSync);
            editor->getSlider (12)->setValue (0.0, juce::sendNotificationSync);
            writeWindow (*editor, folder.getChildFile ("window-widest-steppers-2x.png"), 2.0f);

            processor.editorBeingDeleted (editor.get());
        }
    }

    const ovarn::snapshots::SnapshotRegistration registration ("window", windowFamily);
}
