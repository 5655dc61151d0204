// The window, its menus, the name panel and the bank chooser on a real display. These run
// under Xvfb (scripts/with-xvfb.sh); without a display they are skipped.

#include "EditorRig.h"
#include "DisplaySupport.h"
#include "editor/GiveNamePopup.h"

using namespace testing_support;
using namespace display_support;

namespace
{
    /** Runs the message loop until the condition holds or a second has passed. */
    template <typename Condition>
    bool waitFor (Condition&& condition)
    {
        // Runs up to 50 rounds of runMessageLoop (20), about a second in all, and stops as soon as
        // the condition holds. The condition is checked once more at the end, so the caller learns
        // whether it came true in time.
        for (int i = 0; i < 50 && ! condition(); ++i)
            runMessageLoop (20);
        return condition();
    }

    /** Whether a popup menu window appears within a fifth of a second. */
    bool menuAppears()
    {
        // Runs 40 rounds of runMessageLoop (5), a fifth of a second, looking for a top-level
        // component named "menu".
        for (int i = 0; i < 40; ++i)
        {
            auto& desktop = juce::Desktop::getInstance();
            for (int c = 0; c < desktop.getNumComponents(); ++c)
                if (desktop.getComponent (c)->getName() == "menu")
                {
                    // A menu that is found is dismissed and the loop is run, so the next check
                    // starts with no menu on screen.
                    juce::PopupMenu::dismissAllActiveMenus();
                    runMessageLoop (30);
                    return true;
                }
            runMessageLoop (5);
        }
        return false;
    }

    template <typename ComponentType>
    ComponentType* findOnDesktop()
    {
        // Returns the first top-level desktop component of the requested type, or null if there is
        // none.
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = dynamic_cast<ComponentType*> (desktop.getComponent (i)))
                return c;
        return nullptr;
    }

    /** A window opened on the desktop as a host opens it. */
    struct OnScreen : EditorRig
    {
        OnScreen()
        {
            // The window goes onto the desktop with a title bar and is shown, then given time to
            // appear.
            editor->setTopLeftPosition (40, 40);
            editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
            editor->setVisible (true);
            runMessageLoop (50);
            // no window manager gives the window the focus; menus close at once in an
            // application that has none
            editor->getPeer()->grabFocus();
            // waitFor gives up after about a second, and the window is used even if focus never
            // arrives.
            waitFor ([] { return juce::Process::isForegroundProcess(); });
        }
    };

    juce::MouseEvent pressOn (juce::Component& c, juce::ModifierKeys mods)
    {
        // Builds a press at the centre of c, with c as both the event component and the
        // originating component. It has one click, zero pressure and no drag, and the down
        // position and time equal the event's own.
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const juce::Point<float> centre (c.getWidth() * 0.5f, c.getHeight() * 0.5f);
        return { source, centre, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c,
                 juce::Time::getCurrentTime(), centre, juce::Time::getCurrentTime(), 1, false };
    }
}

// Skips the test when hasDisplay reports no display, so the suite still passes on a machine
// without one.
#define SKIP_WITHOUT_DISPLAY() if (! hasDisplay()) GTEST_SKIP() << "needs an X display (scripts/with-xvfb.sh)"

TEST (EditorWindow, OpensOnTheDesktopAtItsSize)
{
    SKIP_WITHOUT_DISPLAY();
    OnScreen rig;
    ASSERT_NE (rig.editor->getPeer(), nullptr);
    EXPECT_TRUE (rig.editor->isShowing());
    // The peer's bounds must match the editor's size of 371 by 683.
    EXPECT_EQ (rig.editor->getPeer()->getBounds().getWidth(), 371);
    EXPECT_EQ (rig.editor->getPeer()->getBounds().getHeight(), 683);
}

TEST (EditorWindow, PresetsButtonOpensThePresetMenu)
{
    SKIP_WITHOUT_DISPLAY();
    OnScreen rig;
    // The menu is looked for among the desktop's top-level components, not inside the editor,
    // because a popup menu is a window of its own.
    rig.editor->getPresetsButton().triggerClick();
    EXPECT_TRUE (menuAppears());
}

TEST (EditorWindow, RightClickOpensTheContextMenuAndCommandRightClickDoesNot)
{
    SKIP_WITHOUT_DISPLAY();
    OnScreen rig;
    // The presses are sent to the editor's mouseDown as if they landed on slider 4.
    auto& glide = *rig.editor->getSlider (4);

    rig.editor->mouseDown (pressOn (glide, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    EXPECT_TRUE (menuAppears());

    // A right press with command held must not open the menu, and neither must a plain left press.
    rig.editor->mouseDown (pressOn (glide, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier
                                                               | juce::ModifierKeys::commandModifier)));
    EXPECT_FALSE (menuAppears());

    rig.editor->mouseDown (pressOn (glide, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
    EXPECT_FALSE (menuAppears());
}

TEST (EditorWindow, NamePanelInACallOutBoxSavesOnReturnAndCloses)
{
    SKIP_WITHOUT_DISPLAY();
    OnScreen rig;
    auto& p = *rig.processor;
    // The bank's size beforehand, used to count what the two names add.
    const int before = p.getPresetList()->getNumChildElements();

    // The first name is acceptable, but the second contains a slash, which the name rules refuse.
    // Both must close the box on return, but only the first adds a preset.
    for (const juce::String name : { "Glass Choir 2", "Glass/Choir" })
    {
        rig.editor->addPreset();
        waitFor ([] { return findOnDesktop<juce::CallOutBox>() != nullptr; });

        auto* box = findOnDesktop<juce::CallOutBox>();
        ASSERT_NE (box, nullptr);
        // The name panel is the call-out box's first child.
        auto* panel = dynamic_cast<GiveNamePopup*> (box->getChildComponent (0));
        ASSERT_NE (panel, nullptr);
        EXPECT_EQ (panel->getWidth(), 200);
        // The panel is 200 wide, with its text field at 20,50 and 160 by 30 in size.
        EXPECT_EQ (panel->getTextEditor().getBounds(), juce::Rectangle<int> (20, 50, 160, 30));
        EXPECT_TRUE (waitFor ([&] { return panel->getTextEditor().hasKeyboardFocus (false); }));  // ready to type

        panel->getTextEditor().setText (name, false);
        // keyPressed is called directly on the text field, as if return were typed into it.
        panel->getTextEditor().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        runMessageLoop (150);
        EXPECT_EQ (findOnDesktop<juce::CallOutBox>(), nullptr) << name;
    }

    // Only the first name was saved, and it was appended at the end of the bank.
    ASSERT_EQ (p.getPresetList()->getNumChildElements(), before + 1);
    EXPECT_EQ (p.getPresetList()->getChildElement (before)->getStringAttribute ("name"), "Glass Choir 2");
}

TEST (EditorWindow, BankChooserOpensAndCancellingChangesNothing)
{
    SKIP_WITHOUT_DISPLAY();
    // Without either of these dialog programs, the chooser is a dialog inside this process, which
    // the test can find on the desktop and cancel.
    if (! juce::File ("/usr/bin/zenity").exists() && ! juce::File ("/usr/bin/kdialog").exists())
    {
        OnScreen rig;
        const auto bankBefore = rig.processor->getPresetList()->toString();
        rig.editor->loadBank();
        runMessageLoop (300);

        auto* dialog = findOnDesktop<juce::FileChooserDialogBox>();
        ASSERT_NE (dialog, nullptr);
        // The dialog's title says what it asks for.
        EXPECT_EQ (dialog->getName(), "Select an Ovarn bank file");
        // Cancelling every modal component acts as the user pressing cancel, and afterwards the
        // bank's text must be unchanged.
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        runMessageLoop (150);
        EXPECT_EQ (findOnDesktop<juce::FileChooserDialogBox>(), nullptr);
        EXPECT_EQ (rig.processor->getPresetList()->toString(), bankBefore);
    }
    else
        GTEST_SKIP() << "a desktop file dialog is installed; it runs outside this process";
}

TEST (EditorWindow, TwoOpenWindowsOneClosedTheOtherKeepsDrawing)
{
    SKIP_WITHOUT_DISPLAY();
    OnScreen first, second;
    // The look of the window that stays open.
    auto* look = &first.editor->getLookAndFeel();

    second.close();
    // The remaining window is repainted and the loop run, so it paints with the shared look after
    // the other window has closed.
    first.editor->repaint();
    runMessageLoop (100);
    EXPECT_EQ (&first.editor->getLookAndFeel(), look);
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), look);

    first.editor->getPresetsButton().triggerClick();      // menus of the surviving window
    EXPECT_TRUE (menuAppears());
}

TEST (EditorWindow, NamePanelLeftOpenWhenTheWindowClosesSavesNothing)
{
    SKIP_WITHOUT_DISPLAY();
    OnScreen rig;
    const int before = rig.processor->getPresetList()->getNumChildElements();
    rig.editor->addPreset();
    waitFor ([] { return findOnDesktop<juce::CallOutBox>() != nullptr; });

    auto* box = findOnDesktop<juce::CallOutBox>();
    ASSERT_NE (box, nullptr);
    // Held through a SafePointer because closing the window may delete the panel, in which case
    // the pointer reads as null.
    juce::Component::SafePointer<GiveNamePopup> panel (dynamic_cast<GiveNamePopup*> (box->getChildComponent (0)));
    ASSERT_NE (panel.getComponent(), nullptr);

    rig.close();                                          // the host closes the window first
    // If the panel outlived its window, pressing return with a valid name must still save nothing.
    if (panel != nullptr)
    {
        panel->getTextEditor().setText ("Orphan", false);
        panel->getTextEditor().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    }
    runMessageLoop (150);

    // Either way, the box is gone and the bank keeps its size.
    EXPECT_EQ (findOnDesktop<juce::CallOutBox>(), nullptr);
    EXPECT_EQ (rig.processor->getPresetList()->getNumChildElements(), before);
}
