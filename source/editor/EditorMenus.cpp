/*
 * Builds the preset and context popup menus as values, maps a chosen Assign item back to its
 * controller, and checks names for the preset-name panel. Item ids come from the header constants,
 * so a shown menu's result is read against those same constants.
 */
#include "EditorMenus.h"

namespace EditorMenus
{
juce::PopupMenu makePresetMenu (const juce::XmlElement* bank)
{
    juce::PopupMenu menu;
    menu.addItem (savePresetId, "Save Preset");
    menu.addItem (loadBankId, "Load Bank");
    menu.addSeparator();

    if (bank != nullptr)
    {
        int k = 0;
        for (auto* preset : bank->getChildIterator())
            menu.addItem (firstPresetId + k++, preset->getStringAttribute ("name", "empty"));
    }
    return menu;
}

bool offersControllers (int parameterIndex)
{
    // Negative indices and parameter 12 get no controller items.
    return parameterIndex >= 0 && parameterIndex != 12;
}

juce::PopupMenu makeContextMenu (int parameterIndex, int boundController, bool vibratoOn)
{
    juce::PopupMenu menu;

    if (offersControllers (parameterIndex))
    {
        menu.addItem (detectControllerId, "Detect MidiCC");

        juce::PopupMenu assign;
        for (int n = 0; n < numControllers; ++n)
            assign.addItem (n + assignIdOffset, juce::String (n), true, n == boundController);
        menu.addSubMenu ("Assign MidiCC", assign);
    }

    menu.addItem (rotaryMovementId, "Set rotary movement");
    menu.addItem (verticalMovementId, "Set vertical Movement");
    menu.addItem (vibratoId, "mod wheel vibrato", true, vibratoOn);
    return menu;
}

int controllerForItem (int itemId)
{
    const int n = itemId - assignIdOffset;
    // Id 1 gives controller 0 and id 128 gives controller 127; 0 and 129 give -1.
    return n >= 0 && n < numControllers ? n : -1;
}

bool isAcceptablePresetName (const juce::String& name)
{
    return name.isNotEmpty() && name.length() <= 31
        && name.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_,.1234567890 ");
}
}
