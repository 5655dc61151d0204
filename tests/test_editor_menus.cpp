/*
 * Checks the menus the editor builds without opening any window: the preset menu made from a bank
 * element, the parameter context menu and its controller submenu, the mapping from a submenu item
 * id back to a controller number, and the rule for preset names. itemsOf flattens one level of a
 * PopupMenu into plain records, and subMenuOf finds an item's submenu by its text. Each test then
 * compares ids, texts, ticks and separators directly.
 */
#include <gtest/gtest.h>
#include "editor/EditorMenus.h"

namespace
{
    struct Item { int id; juce::String text; bool ticked; bool separator; bool hasSubMenu; };

    // Walks only the top level, in order. Items inside a submenu are not visited; their parent is
    // only flagged through hasSubMenu.
    std::vector<Item> itemsOf (const juce::PopupMenu& menu)
    {
        std::vector<Item> items;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            items.push_back ({ item.itemID, item.text, item.isTicked, item.isSeparator, item.subMenu != nullptr });
        }
        return items;
    }

    // Returns the submenu of the first item whose text matches. It returns null if no item matches
    // or the matching item has no submenu.
    const juce::PopupMenu* subMenuOf (const juce::PopupMenu& menu, const juce::String& text)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text == text)
                return it.getItem().subMenu.get();
        return nullptr;
    }
}

TEST (EditorMenus, PresetMenuListsTheBankWithUnnamedPresetsAsEmpty)
{
    // The second preset has no name attribute, so the menu should list it as "empty" in its place.
    const auto bank = juce::parseXML (R"(<Bank><Ovarn name="Glass"/><Ovarn/><Ovarn name="Choir"/></Bank>)");
    const auto items = itemsOf (EditorMenus::makePresetMenu (bank.get()));

    // Two fixed items and a separator come first, then one item per preset, numbered from 1000 in
    // bank order.
    ASSERT_EQ (items.size(), 6u);
    EXPECT_EQ (items[0].id, 1);     EXPECT_EQ (items[0].text, "Save Preset");
    EXPECT_EQ (items[1].id, 2);     EXPECT_EQ (items[1].text, "Load Bank");
    EXPECT_TRUE (items[2].separator);
    EXPECT_EQ (items[3].id, 1000);  EXPECT_EQ (items[3].text, "Glass");
    EXPECT_EQ (items[4].id, 1001);  EXPECT_EQ (items[4].text, "empty");
    EXPECT_EQ (items[5].id, 1002);  EXPECT_EQ (items[5].text, "Choir");
}

TEST (EditorMenus, PresetMenuWithoutABankHasOnlyItsFixedItems)
{
    // A null bank and a bank with no children both give the same three fixed entries, the
    // separator included.
    EXPECT_EQ (itemsOf (EditorMenus::makePresetMenu (nullptr)).size(), 3u);
    const auto empty = juce::parseXML ("<Bank/>");
    EXPECT_EQ (itemsOf (EditorMenus::makePresetMenu (empty.get())).size(), 3u);
}

TEST (EditorMenus, ContextMenuOffersControllersOnlyForLearnableParameters)
{
    // Indices -1 and 12 get no controller items, while 0, 11 and 23 do. The three fixed entries
    // appear in every case.
    const struct { int index; bool controllers; } cases[] = { { -1, false }, { 12, false }, { 0, true }, { 11, true }, { 23, true } };
    for (const auto& c : cases)
    {
        // No controller is bound and vibrato is off.
        const auto items = itemsOf (EditorMenus::makeContextMenu (c.index, -1, false));
        std::vector<juce::String> texts;
        for (const auto& i : items)
            texts.push_back (i.text);

        const std::vector<juce::String> fixed { "Set rotary movement", "Set vertical Movement", "mod wheel vibrato" };
        auto expected = fixed;
        if (c.controllers)
            expected.insert (expected.begin(), { "Detect MidiCC", "Assign MidiCC" });
        EXPECT_EQ (texts, expected) << c.index;

        for (const auto& i : items)
            EXPECT_FALSE (i.separator);
    }
}

TEST (EditorMenus, ContextMenuIdsAndTicks)
{
    for (const bool vibrato : { false, true })
    {
        // For a parameter that offers controllers, the five items are Detect at 1000, the Assign
        // submenu, the two movement entries at 2000 and 2500, and vibrato at 3000. The vibrato
        // item is ticked only when vibrato is on.
        const auto items = itemsOf (EditorMenus::makeContextMenu (4, 20, vibrato));
        ASSERT_EQ (items.size(), 5u);
        EXPECT_EQ (items[0].id, 1000);
        EXPECT_TRUE (items[1].hasSubMenu);
        EXPECT_EQ (items[2].id, 2000);
        EXPECT_EQ (items[3].id, 2500);
        EXPECT_EQ (items[4].id, 3000);
        EXPECT_EQ (items[4].ticked, vibrato);
    }
}

TEST (EditorMenus, AssignSubmenuOffersEveryControllerAndTicksTheBoundOne)
{
    // A bound controller of -1 ticks nothing; 0, 20 and 127 test both ends of the range and a
    // value in between.
    for (const int bound : { -1, 0, 20, 127 })
    {
        const auto menu = EditorMenus::makeContextMenu (4, bound, false);
        const auto* assign = subMenuOf (menu, "Assign MidiCC");
        ASSERT_NE (assign, nullptr);

        const auto items = itemsOf (*assign);
        ASSERT_EQ (items.size(), 128u);
        for (int n = 0; n < 128; ++n)
        {
            const auto& item = items[(size_t) n];
            EXPECT_EQ (item.text, juce::String (n));
            EXPECT_NE (item.id, 0);                                     // 0 would read as "dismissed"
            EXPECT_EQ (EditorMenus::controllerForItem (item.id), n);    // what reaches setMidiCC
            EXPECT_EQ (item.ticked, n == bound) << n;
        }
    }

    // ids outside the submenu are not controllers
    for (const int other : { 0, 1000, 2000, 2500, 3000, 129, -5 })
        EXPECT_EQ (EditorMenus::controllerForItem (other), -1) << other;
}

TEST (EditorMenus, PresetNameRules)
{
    // Names of up to 31 characters made of letters, digits, spaces and , . - _ pass. An empty
    // name, a 32-character name, a slash, a tab, a quote and non-ASCII letters all fail.
    const struct { const char* name; bool accepted; } cases[] = {
        { "Glass Choir 2", true },
        { "a-b_c,d.e", true },
        { "Glass/Choir", false },
        { "", false },
        { "abcdefghijklmnopqrstuvwxyzABCDE", true },    // 31
        { "abcdefghijklmnopqrstuvwxyzABCDEF", false },  // 32
        { "tab\there", false },
        { "quote\"", false },
        { "\xc3\xa9t\xc3\xa9", false },                 // letters outside ASCII
    };
    // Each name goes through fromUTF8, so the two-byte sequences become real non-ASCII characters
    // rather than single bytes.
    for (const auto& c : cases)
        EXPECT_EQ (EditorMenus::isAcceptablePresetName (juce::String::fromUTF8 (c.name)), c.accepted) << c.name;
}
