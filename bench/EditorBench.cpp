// The window: opening it (construction and first paint), one full repaint at scale 1 and 2,
// and the refresh tick with nothing changed (with the repaints it causes, which should be 0).

#include "BenchSupport.h"
#include "editor/PluginEditor.h"

namespace
{
    using namespace bench;

    /** Counts repaints reaching the window (installed as its cached image; draws nothing). */
    struct RepaintCounter : juce::CachedComponentImage
    {
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override                            { ++count; return false; }
        bool invalidate (const juce::Rectangle<int>&) override   { ++count; return false; }
        void releaseResources() override {}
        long long count = 0;
    };

    void close (OvarnbAudioProcessor& processor, std::unique_ptr<OvarnbAudioProcessorEditor>& editor)
    {
        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }

    void paintInto (juce::Image& image, juce::Component& window, float scale)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        window.paintEntireComponent (g, true);
    }

    /** The host opens the window: the editor is built and painted once. No other window is
        open, so the shared look and its typeface are created each time. */
    void editorOpen (benchmark::State& state)
    {
        const bool cold = state.range (0) != 0;
        auto processor = makeProcessor();
        juce::Image image (juce::Image::ARGB, 371, 683, true);

        for (auto _ : state)
        {
            if (cold)
                juce::ImageCache::releaseUnusedImages();   // every image decoded again, as in a fresh process

            std::unique_ptr<OvarnbAudioProcessorEditor> editor;
            state.SetIterationTime (cpuTimed ([&]
            {
                editor = std::make_unique<OvarnbAudioProcessorEditor> (*processor);
                paintInto (image, *editor, 1.0f);
            }));
            close (*processor, editor);
        }
    }

    /** One full repaint of the open window at a host scale factor. */
    void editorRepaint (benchmark::State& state)
    {
        const float scale = (float) state.range (0);
        auto processor = makeProcessor();
        auto editor = std::make_unique<OvarnbAudioProcessorEditor> (*processor);
        juce::Image image (juce::Image::ARGB, (int) (371 * scale), (int) (683 * scale), true);
        paintInto (image, *editor, scale);

        for (auto _ : state)
            state.SetIterationTime (cpuTimed ([&] { paintInto (image, *editor, scale); }));

        state.counters["scale"] = scale;
        close (*processor, editor);
    }

    /** The 50 ms refresh while nothing has changed: every control re-reads its value. */
    void editorIdleRefresh (benchmark::State& state)
    {
        auto processor = makeProcessor();
        auto editor = std::make_unique<OvarnbAudioProcessorEditor> (*processor);
        editor->setVisible (true);
        auto* counter = new RepaintCounter();
        editor->setCachedComponentImage (counter);
        counter->count = 0;

        for (auto _ : state)
            state.SetIterationTime (cpuTimed ([&] { editor->timerCallback(); }));

        state.counters["repaints"] = (double) counter->count;
        editor->setCachedComponentImage (nullptr);
        close (*processor, editor);
    }
}

BENCHMARK (editorOpen)->Name ("Editor/open")->ArgName ("cold")->Arg (0)->Arg (1)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (20);
BENCHMARK (editorRepaint)->Name ("Editor/repaint")->Arg (1)->Arg (2)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (editorIdleRefresh)->Name ("Editor/idleRefresh")->UseManualTime()->Unit (benchmark::kMicrosecond);
