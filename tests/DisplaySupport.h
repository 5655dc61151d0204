#pragma once

#include <juce_events/juce_events.h>
#include <cstdlib>

/** For programs that open real windows, menus and call-out boxes: they need an X display
    (scripts/with-xvfb.sh gives them one) and a running message loop. */
namespace display_support
{
    inline bool hasDisplay()
    {
        const char* display = std::getenv ("DISPLAY");
        return display != nullptr && *display != 0;
    }

    inline void runMessageLoop (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }
}
