#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The window's two popup menus, built as values so that they can be read without showing
    them, and the rules of the preset-name panel. */
namespace EditorMenus
{
    // Preset menu
    constexpr int savePresetId = 1;
    constexpr int loadBankId = 2;
    constexpr int firstPresetId = 1000;   // + the preset's position in the bank

    // Context menu
    constexpr int detectControllerId = 1000;
    constexpr int rotaryMovementId = 2000;
    constexpr int verticalMovementId = 2500;
    constexpr int vibratoId = 3000;
    // Assign submenu: controller n has the id n + 1 (a menu id of 0 means "dismissed")
    constexpr int assignIdOffset = 1;
    constexpr int numControllers = 128;

    /** "Save Preset", "Load Bank", a separator, then one item per preset of the bank. */
    juce::PopupMenu makePresetMenu (const juce::XmlElement* bank);

    /** Whether a parameter gets the controller items ("poly" and unbound controls do not). */
    bool offersControllers (int parameterIndex);

    /** The context menu for a control's parameter; `boundController` is ticked in the Assign submenu. */
    juce::PopupMenu makeContextMenu (int parameterIndex, int boundController, bool vibratoOn);

    /** The controller an Assign item stands for, or -1 for any other id. */
    int controllerForItem (int itemId);

    /** Letters, digits, " -_,." only; not empty; at most 31 characters. */
    bool isAcceptablePresetName (const juce::String& name);
}
