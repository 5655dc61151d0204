#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "OvarnLnF.h"

/** The one look of every window of the process, shared by all open editors.

    The first editor to open makes it the process's default look (menus, alert boxes and
    call-out boxes use the default); when the last editor closes, the default goes back to
    what it was before, so no default ever points at a destroyed look. Held through
    `juce::SharedResourcePointer<SharedLook>`. */
class SharedLook
{
public:
    SharedLook();
    ~SharedLook();

    OvarnLnF& get() noexcept   { return look; }

private:
    OvarnLnF look;
    juce::WeakReference<juce::LookAndFeel> previousDefault;

    JUCE_DECLARE_NON_COPYABLE (SharedLook)
};
