/*
 * Shows a real editor window on the desktop and steps it through states a user meets, such as the
 * preset menu, a right-click context menu, its submenu, the new-preset name entry, hovered
 * controls, typed read-out text and the window loadBank opens for a malformed bank file. After
 * each state, `write` pumps the message loop, composites the window with every other visible
 * non-tooltip desktop window at its screen position, saves the PNG and closes all menus, call-out
 * boxes and alerts, so each state starts clean. Without a display it prints a note and writes
 * nothing.
 */
#include "Snapshots.h"
#include "../../tests/DisplaySupport.h"
#include "../../tests/TemporaryHome.h"
#include "editor/EditorMenus.h"
#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include <iostream>

// What a musician sees on a real display: the window with its preset menu, context menu and
// Assign submenu open, the name panel's call-out box, a hovered control, typed entry in a
// read-out and the alert box of a bad bank file. Each picture is the window with every other
// window of the process painted over it at its screen position. Needs an X display
// (scripts/with-xvfb.sh); without one the family writes nothing.
namespace
{
    using display_support::runMessageLoop;

    /** The window and, over it, the other desktop windows (menus, call-out boxes, alerts). */
    juce::Image paintScreen (juce::Component& window, juce::Rectangle<int> area)
    {
        // Screen positions are shifted by the area's origin; with the (0, 0) area used here, image
        // pixels equal screen pixels.
        const auto origin = area.getPosition();
        juce::Image image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
        juce::Graphics g (image);
        // Opaque backdrop for the parts of the area no window covers.
        g.fillAll (juce::Colour (0xff505a64));

        auto& desktop = juce::Desktop::getInstance();
        // The editor goes first so menus and alerts land on top of it; the rest follow desktop
        // order.
        std::vector<juce::Component*> order { &window };
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i); c != &window && c->isVisible()
                                                   && dynamic_cast<juce::TooltipWindow*> (c) == nullptr)
                order.push_back (c);

        for (auto* c : order)
            g.drawImageAt (c->createComponentSnapshot (c->getLocalBounds()),
                           c->getScreenX() - origin.x, c->getScreenY() - origin.y);
        return image;
    }

    void closePopups()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        auto& desktop = juce::Desktop::getInstance();
        // Counting down keeps the indices still to visit valid if an entry leaves the desktop
        // during the loop.
        for (int i = desktop.getNumComponents(); --i >= 0;)
        {
            if (auto* box = dynamic_cast<juce::CallOutBox*> (desktop.getComponent (i)))
                box->dismiss();
            else if (auto* alert = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)))
                alert->exitModalState (0);
        }
        // Gives the dismissals time to take effect before the next state is set up.
        runMessageLoop (100);
    }

    // The event uses `c` as both its component and originator, takes `at` as its position and
    // mouse-down position, and reports one click and no drag.
    juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> at, juce::ModifierKeys mods)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        return { source, at, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c,
                 juce::Time::getCurrentTime(), at, juce::Time::getCurrentTime(), 1, false };
    }

    /** The Assign submenu of a context menu, shown on its own beside the window. */
    void showAssignSubmenu (OvarnbAudioProcessorEditor& editor, int parameterIndex, juce::Point<int> at)
    {
        auto menu = editor.makeContextMenu (parameterIndex);
        // The first item with a submenu is shown; if none has one, nothing opens.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (auto* sub = it.getItem().subMenu.get())
            {
                auto copy = *sub;
                copy.setLookAndFeel (&editor.getLookAndFeel());
                // A 1×1 target rectangle places the menu at the given screen point.
                copy.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ at.x, at.y, 1, 1 }));
                return;
            }
    }

    void screenFamily (const juce::File& folder)
    {
        if (! display_support::hasDisplay())
        {
            std::cout << "screen: no X display, nothing written (run under scripts/with-xvfb.sh)\n";
            return;
        }

        const TemporaryHome home ("ovarn-snapshot-home");
        OvarnbAudioProcessor processor;
        processor.setRateAndBufferSizeDetails (44100.0, 512);
        processor.prepareToPlay (44100.0, 512);
        processor.loadPreset (0);
        processor.setMidiCC (4, 7);

        auto editor = std::make_unique<OvarnbAudioProcessorEditor> (processor);
        editor->setTopLeftPosition (100, 60);
        // A native peer is needed for grabFocus below and for the menus to open as desktop
        // windows.
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);
        runMessageLoop (100);
        editor->getPeer()->grabFocus();
        runMessageLoop (100);

        // Everything captured must fall inside this 760×800 screen region, including the submenu
        // placed 4 pixels right of the window's top-right corner.
        const juce::Rectangle<int> area (0, 0, 760, 800);
        const auto write = [&] (const char* name)
        {
            // Lets asynchronous work, such as menus opened with showMenuAsync, finish before the
            // picture is taken.
            runMessageLoop (250);
            ovarn::snapshots::writePng (paintScreen (*editor, area), folder.getChildFile (name));
            closePopups();
        };

        editor->getPresetsButton().triggerClick();
        write ("preset-menu.png");

        auto& glide = *editor->getSlider (4);
        // The event goes to the editor's own mouseDown but names slider 4 as its component, with
        // the right button held.
        editor->mouseDown (mouseAt (glide, glide.getLocalBounds().getCentre().toFloat(),
                                    juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
        write ("context-menu.png");

        showAssignSubmenu (*editor, 4, editor->getScreenBounds().getTopRight() + juce::Point<int> (4, 0));
        write ("assign-submenu.png");

        editor->addPreset();
        runMessageLoop (200);
        // The name is typed only if focus landed in a text field; false sets it without a change
        // message.
        if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
            if (auto* field = dynamic_cast<juce::TextEditor*> (focused))
                field->setText ("Glass Choir", false);
        write ("name-panel.png");

        auto& env = editor->getEnvelopeEditor();
        env.mouseEnter (mouseAt (env, { 60.0f, 30.0f }, {}));
        env.mouseMove (mouseAt (env, { 60.0f, 30.0f }, {}));
        write ("hovered-envelope.png");
        // Exiting after the picture keeps the hover from leaking into later pictures.
        env.mouseExit (mouseAt (env, { 60.0f, 30.0f }, {}));

        auto& wheelUp = *editor->getSlider (2);
        wheelUp.mouseEnter (mouseAt (wheelUp, { 12.0f, 5.0f }, {}));
        wheelUp.mouseMove (mouseAt (wheelUp, { 12.0f, 5.0f }, {}));
        write ("hovered-wheel-up.png");
        wheelUp.mouseExit (mouseAt (wheelUp, { 12.0f, 5.0f }, {}));

        editor->getSlider (4)->setValue (0.35, juce::sendNotificationSync);
        MonitorLabel* glideLabel = nullptr;
        // The last child whose caption is "GLIDE" is used; if none matches it stays null and is
        // skipped below.
        for (auto* child : editor->getChildren())
            if (auto* label = dynamic_cast<MonitorLabel*> (child); label != nullptr && label->getCaption() == "GLIDE")
                glideLabel = label;
        auto* formant = &editor->getFormantLabel();
        for (auto* label : { glideLabel, formant })
            if (label != nullptr)
            {
                // Opens the label's inline field and types into it without committing.
                label->getValueLine().showEditor();
                if (auto* field = label->getValueLine().getCurrentTextEditor())
                    field->setText (label == formant ? "-7" : "120", false);
            }
        write ("typed-entry.png");
        for (auto* label : { glideLabel, formant })
            if (label != nullptr)
                label->getValueLine().hideEditor (true);

        // The temporary file is deleted when it goes out of scope, after the alert has been
        // captured.
        const juce::TemporaryFile badBank (".ovb");
        badBank.getFile().replaceWithText ("this is not a bank");
        processor.loadBank (badBank.getFile());
        write ("bad-bank-alert.png");

        // The processor is told first, and the loop then drains any messages left for the
        // destroyed editor.
        processor.editorBeingDeleted (editor.get());
        editor.reset();
        runMessageLoop (100);
    }

    const ovarn::snapshots::SnapshotRegistration registration ("screen", screenFamily);
}
