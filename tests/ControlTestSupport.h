#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include "editor/ControlUI.h"
#include <cmath>

// Shared pieces of the control tests: a listener that writes what it hears into a log, and
// simulated mouse events built the way the window's own events are.
namespace control_tests
{
    struct EventLog
    {
        juce::StringArray lines;
        std::vector<double> values; // every announced value, in order
    };

    struct RecordingListener : ControlUI::Listener
    {
        RecordingListener (juce::String nameToUse, EventLog& logToUse) : name (std::move (nameToUse)), log (logToUse) {}

        void contValueChanged (ControlUI*, int index, double value) override  { add ("change", index, value); }
        void contDragStarted (ControlUI*, int index, double value) override   { add ("start", index, value); }
        void contDragEnded (ControlUI*, int index, double value) override     { add ("end", index, value); }

        void add (const char* what, int index, double value)
        {
            log.lines.add (name + " " + what + " " + juce::String (index) + " " + juce::String (value));
            log.values.push_back (value);
        }

        juce::String name;
        EventLog& log;
    };

    /** Records slider notifications in order: "start", "change v", "end". */
    struct SliderLog : juce::Slider::Listener
    {
        void sliderValueChanged (juce::Slider* s) override { lines.add ("change " + juce::String (s->getValue())); values.push_back (s->getValue()); }
        void sliderDragStarted (juce::Slider*) override    { lines.add ("start"); }
        void sliderDragEnded (juce::Slider*) override      { lines.add ("end"); }

        juce::StringArray lines;
        std::vector<double> values;
    };

    inline juce::ModifierKeys mods (int flags) { return juce::ModifierKeys (flags); }
    constexpr int left  = juce::ModifierKeys::leftButtonModifier;
    constexpr int right = juce::ModifierKeys::rightButtonModifier;
    constexpr int shift = juce::ModifierKeys::shiftModifier;
    constexpr int ctrl  = juce::ModifierKeys::ctrlModifier;

    /** A mouse event at (x, y) in the component's coordinates. The press position and time are
        those of the gesture (a drag step gives where the press happened). */
    inline juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> pos, int flags,
                                     juce::Point<float> pressPos, int clicks = 1, bool dragged = false)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (source, pos, mods (flags), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c,
                                 now, pressPos, now, clicks, dragged);
    }

    /** Press at start, drag through each point, release at the last one. */
    struct Gesture
    {
        Gesture (juce::Component& target, juce::Point<float> start, int flagsToUse)
            : c (target), press (start), flags (flagsToUse)
        {
            c.mouseEnter (mouseAt (c, press, 0, press));
            c.mouseMove (mouseAt (c, press, 0, press));
            c.mouseDown (mouseAt (c, press, flags, press));
        }

        void dragTo (juce::Point<float> p, int flagsOverride = -1)
        {
            last = p;
            c.mouseDrag (mouseAt (c, p, flagsOverride < 0 ? flags : flagsOverride, press, 1, true));
        }

        void release()
        {
            c.mouseUp (mouseAt (c, last.value_or (press), flags, press, 1, last.has_value()));
        }

        juce::Component& c;
        juce::Point<float> press;
        int flags;
        std::optional<juce::Point<float>> last;
    };

    /** Counts repaint requests of a visible component that has no window (headless). */
    struct RepaintCounter : juce::CachedComponentImage
    {
        static RepaintCounter& attach (juce::Component& c)
        {
            auto* counter = new RepaintCounter();
            c.setVisible (true);
            c.setCachedComponentImage (counter); // owned by the component
            return *counter;
        }

        void paint (juce::Graphics&) override {}
        bool invalidateAll() override                        { ++count; return true; }
        bool invalidate (const juce::Rectangle<int>&) override { ++count; return true; }
        void releaseResources() override {}

        int count = 0;
    };

    /** The value interface of a drawn control's accessible item, or null. */
    inline std::unique_ptr<juce::AccessibilityHandler> accessibleItem (ControlUI& control, int item)
    {
        for (auto* child : control.getChildren())
            if (auto* accessor = dynamic_cast<ControlUI::ItemAccessor*> (child))
                if (accessor->getItem() == item)
                    return accessor->createAccessibilityHandler();
        return nullptr;
    }

    /** True when every value is a finite number within lo..hi. */
    inline bool allWithin (const std::vector<double>& values, double lo = 0.0, double hi = 1.0)
    {
        for (auto v : values)
            if (! std::isfinite (v) || v < lo || v > hi)
                return false;
        return true;
    }
}
