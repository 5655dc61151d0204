/*
 * Drives a full editor window built by EditorRig against its processor, checking how controls are
 * registered, placed and stacked, and how user actions and host changes flow between them. Slider
 * drags, link toggles and the drawn panels' items each reach the host as a begin/set/end triple on
 * their parameter index, captured by RecordedRig's HostRecorder. The editor's timerCallback pulls
 * processor values into the controls without writing back, while the processor's timer and change
 * message carry a host-moved linked pitch to the formant. Menu and name-panel handlers are called
 * directly with ids or text, and the last tests watch repaints and the refresh interval.
 */
#include "EditorRig.h"
#include "editor/EditorLayout.h"
#include "editor/EditorMenus.h"

using namespace testing_support;

namespace
{
    // Converts a layout box to the rectangle getBounds returns, field for field.
    juce::Rectangle<int> rect (ovarn::layout::Box b) { return { b.x, b.y, b.w, b.h }; }

    /** A window whose processor reports to a recording host for as long as the rig lives. */
    struct RecordedRig : EditorRig
    {
        RecordedRig()   { processor->addListener (&host); }
        // Removal runs in the destructor body, before host itself is destroyed.
        ~RecordedRig()  { processor->removeListener (&host); }
        HostRecorder host;
    };

    struct Registered { const char* name; ovarn::layout::Box box; };

    // sliders in registration order: position = parameter index
    const Registered sliderTable[] = {
        { "Pitch", ovarn::layout::pitchKnob },          { "Formant", ovarn::layout::formantKnob },
        { "Wheel Up", ovarn::layout::wheelUp },         { "Wheel Down", ovarn::layout::wheelDown },
        { "Glide", ovarn::layout::glideKnob },          { "Crossfade", ovarn::layout::crossfadeBar },
        { "Delay", ovarn::layout::delayKnob },          { "Pitch LFO", ovarn::layout::pitchLfoRing },
        { "Formant LFO", ovarn::layout::formantLfoRing },{ "Pitch Env", ovarn::layout::pitchEnvRing },
        { "Formant Env", ovarn::layout::formantEnvRing },{ "Wet", ovarn::layout::wetBar },
        { "Poly", ovarn::layout::polySelector },
    };
}

TEST (EditorBinding, WindowRegistersEveryControlInTableOrder)
{
    EditorRig rig;
    auto& e = *rig.editor;

    EXPECT_EQ (e.getWidth(), 371);
    EXPECT_EQ (e.getHeight(), 683);
    EXPECT_EQ (e.getVersionLabel().getText(), "v1.01");
    EXPECT_EQ (e.getVersionLabel().getBounds(), rect (ovarn::layout::versionLabel));

    ASSERT_EQ (e.getNumSliders(), 13);
    for (int i = 0; i < 13; ++i)
    {
        auto* slider = e.getSlider (i);
        EXPECT_EQ (slider->getName(), juce::String (sliderTable[i].name));
        EXPECT_EQ (slider->getBounds(), rect (sliderTable[i].box)) << sliderTable[i].name;
        // Each slider's parameter index equals its position in sliderTable.
        EXPECT_EQ (e.getControlParameterIndex (*slider), i);
        EXPECT_EQ (slider->getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_DOUBLE_EQ (slider->getDoubleClickReturnValue(), 0.5);
    }

    ASSERT_EQ (e.getNumButtons(), 1);
    EXPECT_EQ (e.getButton (0)->getName(), "Link");
    // The link button follows the 13 sliders at index 13.
    EXPECT_EQ (e.getControlParameterIndex (*e.getButton (0)), 13);
    EXPECT_EQ (e.getButton (0)->getBounds(), rect (ovarn::layout::linkButton));

    // The envelope editor reports 13, the base from which drawn item k maps to parameter 13 + k;
    // the amp editor reports 21, and components bound to no parameter give -1.
    EXPECT_EQ (e.getControlParameterIndex (e.getEnvelopeEditor()), 13);
    EXPECT_EQ (e.getControlParameterIndex (e.getAmpEditor()), 21);
    EXPECT_EQ (e.getControlParameterIndex (e.getPresetsButton()), -1);
    EXPECT_EQ (e.getControlParameterIndex (e.getOscilloscope()), -1);
    EXPECT_EQ (e.getControlParameterIndex (e.getFormantLabel()), -1);

    EXPECT_EQ (e.getEnvelopeEditor().getBounds(), rect (ovarn::layout::envEditor));
    EXPECT_EQ (e.getLfoPanel().getBounds(), rect (ovarn::layout::lfoPanel));
    EXPECT_EQ (e.getAmpEditor().getBounds(), rect (ovarn::layout::ampEditor));
    EXPECT_EQ (e.getPresetsButton().getBounds(), rect (ovarn::layout::presetsButton));
    EXPECT_EQ (e.getOscilloscope().getBounds(), rect (ovarn::layout::loopDisplay));
    EXPECT_EQ (e.getFormantLabel().getBounds(), rect (ovarn::layout::formantLabel));
}

TEST (EditorBinding, StackingOrderPutsTheLoopDisplayAtTheBottomAndTheKnobsOnTop)
{
    EditorRig rig;
    auto& e = *rig.editor;
    // A lower child index is painted earlier, so that component lies underneath.
    const auto order = [&] (juce::Component& c) { return e.getIndexOfChildComponent (&c); };

    EXPECT_LT (order (e.getOscilloscope()), order (*e.getSlider (5)));     // under the crossfade bar
    EXPECT_LT (order (*e.getSlider (7)), order (e.getLfoPanel()));         // rings under their panels
    EXPECT_LT (order (*e.getSlider (10)), order (e.getEnvelopeEditor()));
    EXPECT_LT (order (e.getAmpEditor()), order (e.getPresetsButton()));
    EXPECT_TRUE (e.getSlider (0)->isAlwaysOnTop());
    EXPECT_TRUE (e.getSlider (1)->isAlwaysOnTop());
}

TEST (EditorBinding, ASliderDragIsOneGestureTheHostRecords)
{
    RecordedRig rig;
    auto& host = rig.host;

    auto& glide = *rig.editor->getSlider (4);
    rig.editor->sliderDragStarted (&glide);
    glide.setValue (0.37, juce::sendNotificationSync);
    rig.editor->sliderDragEnded (&glide);

    // Values are logged with four decimals; one drag gives exactly one begin and one end around
    // its set.
    const std::vector<juce::String> expected { "begin 4", "set 4 0.3700", "end 4" };
    EXPECT_EQ (host.events, expected);
    EXPECT_FLOAT_EQ (rig.processor->getNormalizedValue (4), 0.37f);
}

TEST (EditorBinding, LinkClickIsBeginSetEnd)
{
    RecordedRig rig;
    auto& host = rig.host;

    // Each synchronous toggle is a one-step gesture of its own, sending the state as 1 or 0.
    rig.editor->getButton (0)->setToggleState (true, juce::sendNotificationSync);
    const std::vector<juce::String> on { "begin 13", "set 13 1.0000", "end 13" };
    EXPECT_EQ (host.events, on);

    host.events.clear();
    rig.editor->getButton (0)->setToggleState (false, juce::sendNotificationSync);
    const std::vector<juce::String> off { "begin 13", "set 13 0.0000", "end 13" };
    EXPECT_EQ (host.events, off);
}

TEST (EditorBinding, DrawnControlItemKIsParameterThirteenPlusK)
{
    RecordedRig rig;
    auto& host = rig.host;

    const struct { ControlUI* control; int item; } cases[] = {
        { &rig.editor->getEnvelopeEditor(), 1 }, { &rig.editor->getEnvelopeEditor(), 3 },
        { &rig.editor->getLfoPanel(), 4 },       { &rig.editor->getLfoPanel(), 5 },
        { &rig.editor->getLfoPanel(), 8 },       { &rig.editor->getAmpEditor(), 9 },
        { &rig.editor->getAmpEditor(), 10 },
    };

    for (const auto& c : cases)
    {
        host.events.clear();
        // The values passed to the start and end calls are not recorded; only the change carries
        // 0.5.
        rig.editor->contDragStarted (c.control, c.item, 0.0);
        rig.editor->contValueChanged (c.control, c.item, 0.5);
        rig.editor->contDragEnded (c.control, c.item, 0.0);

        // For example LFO item 5 is parameter 18, envelope item 1 is 14 and amp item 10 is 23.
        const juce::String index (13 + c.item);
        const std::vector<juce::String> expected { "begin " + index, "set " + index + " 0.5000", "end " + index };
        EXPECT_EQ (host.events, expected) << c.item;
    }

    // a value typed into the LFO panel's rate reaches parameter 18
    rig.editor->getLfoPanel().setVal (5, 0.25, true);
    EXPECT_FLOAT_EQ (rig.processor->getNormalizedValue (18), 0.25f);
}

TEST (EditorBinding, RefreshShowsHostChangesWithoutWritingThemBack)
{
    RecordedRig rig;
    auto& host = rig.host;

    auto& parameters = rig.processor->getParameters();
    parameters[4]->setValue (0.3f);      // the host automates glide
    parameters[13]->setValue (1.0f);     // and switches link on
    parameters[18]->setValue (0.6f);     // and moves the LFO rate

    // One refresh copies the three new values into their controls, and none of it may reach the
    // host.
    rig.editor->timerCallback();
    EXPECT_NEAR (rig.editor->getSlider (4)->getValue(), 0.3, 1e-6);
    EXPECT_TRUE (rig.editor->getButton (0)->getToggleState());
    EXPECT_TRUE (host.events.empty());
}

TEST (EditorBinding, FormantFollowsALinkedPitchAtOnce)
{
    EditorRig rig;
    rig.processor->getParameters()[13]->setValue (1.0f);
    // The refresh lets the editor see link switched on.
    rig.editor->timerCallback();

    auto& pitch = *rig.editor->getSlider (0);
    auto& formant = *rig.editor->getSlider (1);
    pitch.setValue (0.8, juce::sendNotificationSync);

    // The formant slider holds the processor's formant value straight after the pitch change, with
    // no further refresh, and has moved off the centre.
    EXPECT_FLOAT_EQ ((float) formant.getValue(), rig.processor->getNormalizedValue (1));
    EXPECT_NE (formant.getValue(), 0.5);
    EXPECT_EQ (rig.editor->getFormantLabel().getNameLabel().getText(),
               MonitorLabel::val2text (1, formant.getValue()));
}

TEST (EditorBinding, FormantFollowsAHostMovedPitchThroughTheChangeMessage)
{
    EditorRig rig;
    auto& parameters = rig.processor->getParameters();
    parameters[13]->setValue (1.0f);
    parameters[0]->setValue (0.25f);            // as a host would, from any thread

    rig.processor->timerCallback();             // the processor's timer posts the change message
    rig.processor->dispatchPendingMessages();

    EXPECT_FLOAT_EQ ((float) rig.editor->getSlider (1)->getValue(), rig.processor->getNormalizedValue (1));
    EXPECT_TRUE (rig.editor->getFormantLabel().isShowingValue());
}

TEST (EditorBinding, ContextMenuChoicesReachTheProcessor)
{
    EditorRig rig;
    auto& e = *rig.editor;
    auto& p = *rig.processor;
    // Controller item ids are the controller number plus assignIdOffset, so 0 + offset selects
    // controller 0.
    const int item20 = 20 + EditorMenus::assignIdOffset;

    e.handleContextMenuResult (4, false, item20);
    EXPECT_EQ (p.getMidiCC (4), 20);
    e.handleContextMenuResult (4, false, item20);             // the ticked item again: unbound
    EXPECT_EQ (p.getMidiCC (4), -1);
    e.handleContextMenuResult (4, false, item20);
    // Choosing another controller while one is bound replaces it rather than unbinding.
    e.handleContextMenuResult (4, false, 21 + EditorMenus::assignIdOffset);
    EXPECT_EQ (p.getMidiCC (4), 21);
    e.handleContextMenuResult (4, false, 0 + EditorMenus::assignIdOffset);
    EXPECT_EQ (p.getMidiCC (4), 0);

    e.handleContextMenuResult (12, false, item20);            // poly never takes a controller
    // An index of -1 names no slider, so this choice is ignored as well.
    e.handleContextMenuResult (-1, false, item20);
    EXPECT_EQ (p.getMidiCC (12), -1);

    // Detect-controller starts MIDI learn for the chosen parameter.
    e.handleContextMenuResult (11, false, EditorMenus::detectControllerId);
    EXPECT_EQ (p.getLearnParameter(), 11);

    // The second argument is the vibrato item's current tick, and choosing the item sets the
    // opposite, so passing the processor's own state flips it each time.
    e.handleContextMenuResult (-1, p.getModvib(), EditorMenus::vibratoId);
    const bool flipped = p.getModvib();
    e.handleContextMenuResult (-1, flipped, EditorMenus::vibratoId);
    EXPECT_NE (p.getModvib(), flipped);

    // the tick of the vibrato item and of the bound controller come from the processor
    const auto menu = e.makeContextMenu (4);
    // Passing true makes the iterator enter submenus, so controller items inside them are checked
    // too.
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
    {
        const auto& item = it.getItem();
        if (item.itemID == EditorMenus::vibratoId)
        {
            EXPECT_EQ (item.isTicked, p.getModvib());
        }
        else if (const int controller = EditorMenus::controllerForItem (item.itemID); controller >= 0)
        {
            EXPECT_EQ (item.isTicked, controller == p.getMidiCC (4)) << item.text;
        }
    }
}

TEST (EditorBinding, MovementMenuRestylesOnlyTheKnobs)
{
    EditorRig rig;
    auto& e = *rig.editor;
    std::vector<juce::Slider::SliderStyle> before;
    for (int i = 0; i < e.getNumSliders(); ++i)
        before.push_back (e.getSlider (i)->getSliderStyle());

    e.handleContextMenuResult (-1, false, EditorMenus::verticalMovementId);
    for (int i = 0; i < e.getNumSliders(); ++i)
    {
        // Sliders without isrotary count as knobs; only those setting it false keep their original
        // style.
        const bool rotary = e.getSlider (i)->getProperties().getWithDefault ("isrotary", true);
        EXPECT_EQ (e.getSlider (i)->getSliderStyle(), rotary ? juce::Slider::RotaryVerticalDrag : before[(size_t) i]) << i;
    }

    e.handleContextMenuResult (-1, false, EditorMenus::rotaryMovementId);
    int knobs = 0;
    for (int i = 0; i < e.getNumSliders(); ++i)
    {
        const bool rotary = e.getSlider (i)->getProperties().getWithDefault ("isrotary", true);
        knobs += rotary ? 1 : 0;
        EXPECT_EQ (e.getSlider (i)->getSliderStyle(), rotary ? juce::Slider::Rotary : before[(size_t) i]) << i;
    }
    // Eight of the thirteen sliders are knobs.
    EXPECT_EQ (knobs, 8);
}

TEST (EditorBinding, PresetMenuChoiceLoadsThatPreset)
{
    EditorRig rig;
    auto reference = makeProcessor();
    reference->loadPreset (1);
    // The id is the preset index plus firstPresetId, and the result must match a fresh processor
    // that loaded preset 1 across all 24 parameters.
    rig.editor->handlePresetMenuResult (EditorMenus::firstPresetId + 1);

    for (int i = 0; i < 24; ++i)
        EXPECT_EQ (rig.processor->getNormalizedValue (i), reference->getNormalizedValue (i)) << i;
}

TEST (EditorBinding, NamePanelSavesOnlyAcceptableNames)
{
    EditorRig rig;
    auto& p = *rig.processor;
    // Counts zero while no preset list exists yet.
    const auto count = [&] { return p.getPresetList() != nullptr ? p.getPresetList()->getNumChildElements() : 0; };

    // A slash or an empty name is refused; 31 characters pass while 32 do not.
    const struct { const char* name; bool saved; } cases[] = {
        { "Glass 31", true }, { "Glass/31", false }, { "", false },
        { "abcdefghijklmnopqrstuvwxyzABCDE", true }, { "abcdefghijklmnopqrstuvwxyzABCDEF", false },
    };

    for (const auto& c : cases)
    {
        juce::TextEditor field;
        field.setText (c.name, false);
        const int before = count();
        rig.editor->textEditorReturnKeyPressed (field);
        EXPECT_EQ (count(), before + (c.saved ? 1 : 0)) << c.name;
        if (c.saved)
        {
            // A saved preset is appended last, under the typed name.
            EXPECT_EQ (p.getPresetList()->getChildElement (count() - 1)->getStringAttribute ("name"), juce::String (c.name));
        }
    }
}

TEST (EditorBinding, IdleRefreshRepaintsNothing)
{
    EditorRig rig;
    auto& e = *rig.editor;
    e.setVisible (true);
    auto* counter = new RepaintCounter();
    e.setCachedComponentImage (counter);              // the window owns it from here
    counter->count = 0;                               // installing it counts as one

    // Idle refreshes with nothing changed must not invalidate anything.
    for (int i = 0; i < 5; ++i)
        e.timerCallback();
    EXPECT_EQ (counter->count, 0);

    rig.processor->getParameters()[4]->setValue (0.77f);  // one change: that control repaints
    e.timerCallback();
    EXPECT_GT (counter->count, 0);
    e.setCachedComponentImage (nullptr);
}

TEST (EditorBinding, RefreshRunsEvery50msThenEvery100msAfterThePolySelectorIsUsed)
{
    EditorRig rig;
    auto& e = *rig.editor;
    EXPECT_EQ (e.getTimerInterval(), 50);

    auto& poly = *e.getSlider (12);
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::Point<float> middle (poly.getWidth() * 0.5f, poly.getHeight() * 0.5f);
    const auto at = [&] (juce::ModifierKeys mods)
    {
        // A hand-built event at the selector's centre with a click count of 1, passed straight to
        // the slider's handlers.
        return juce::MouseEvent (source, middle, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &poly, &poly,
                                 juce::Time::getCurrentTime(), middle, juce::Time::getCurrentTime(), 1, false);
    };

    poly.mouseDown (at (juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
    EXPECT_FALSE (e.isTimerRunning());                    // the refresh would pull the selector back
    poly.mouseUp (at (juce::ModifierKeys()));
    // Releasing restarts the refresh, now at 100 ms instead of 50.
    EXPECT_EQ (e.getTimerInterval(), 100);
}
