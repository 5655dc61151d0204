/*
 * Builds the plug-in window and binds each control to a host parameter by position. addSlider
 * numbers sliders from 0 in the order they are added, addButton continues after them, and
 * parameterOfItem places the envelope, LFO and amp items after the buttons. Control changes go to
 * the host as begin, set and end gesture calls. A timer copies the processor's normalized values
 * back into every control without notifications, so nothing echoes. Menus, the name panel and the
 * file chooser run asynchronously, guarded by SafePointer captures or unhooked in the destructor
 * so none of them calls into a closed window.
 */
#include "PluginEditor.h"
#include "EditorLayout.h"
#include "EditorMenus.h"
#include "GiveNamePopup.h"
#include "processor/PluginProcessor.h"
#include "synth/ovarnDSP.h"
#include "BinaryData.h"
#include <cstdint>

namespace
{
    juce::Rectangle<int> bounds (ovarn::layout::Box b)   { return { b.x, b.y, b.w, b.h }; }

    /** How far the processor's memory reaches from a published pointer: the capture channel
        to its end, a voice's loop storage (always published from its start) to its longest loop. */
    int readableFrames (OvarnbAudioProcessor& processor, const float* start)
    {
        // Channel 0 of the capture buffer is the only region checked by address; any other pointer
        // gets maxLoopLength.
        const auto* capture = processor.getSynth().getCapture().getChannel (0);
        const auto p = reinterpret_cast<std::uintptr_t> (start);
        const auto begin = reinterpret_cast<std::uintptr_t> (capture);
        const auto end = reinterpret_cast<std::uintptr_t> (capture + CaptureBuffer::numFrames);

        // Addresses are compared as integers; for example, a pointer 100 floats before the
        // channel's end returns 100.
        if (p >= begin && p < end)
            return (int) ((end - p) / sizeof (float));
        return (int) OvarnVoice::maxLoopLength;
    }
}

OvarnbAudioProcessorEditor::OvarnbAudioProcessorEditor (OvarnbAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      ovarn (p),
      oscilloscope (p.getSamples(), p.getLength(), p.getGate(),
                    [&p] (const float* start) { return readableFrames (p, start); })
{
    // Every child and the tooltips draw with the shared look even while another editor of
    // the process owns the default.
    setLookAndFeel (&look->get());
    // The tooltip window is never added as a child here, so it needs the look set on it
    // separately.
    tooltipWindow.setLookAndFeel (&look->get());

    // paint fills every pixel with black before drawing the art, so nothing behind the editor
    // needs drawing.
    setOpaque (true);
    // This is undone in the destructor before any member is destroyed.
    ovarn.registerAsyncHandler (this);
    setSize (windowWidth, windowHeight);

    background = juce::ImageCache::getFromMemory (BinaryData::body2x_png, BinaryData::body2x_pngSize);
    // Rescaled once here with high quality, so paint at 1× only copies pixels.
    backgroundAtHalfSize = background.rescaled (windowWidth, windowHeight, juce::Graphics::highResamplingQuality);

    versionLabel.setText ("v1.01", juce::dontSendNotification);
    versionLabel.setFont (juce::Font().withPointHeight (10.0f));
    versionLabel.setColour (juce::Label::textColourId, juce::Colour (0xff989898));
    addAndMakeVisible (versionLabel);

    // Children in stacking order, bottom first; the order of addSlider / addButton is the binding.
    addAndMakeVisible (oscilloscope);

    addAndMakeVisible (pitchLabel);
    pitchKnob.addListener (&pitchLabel);
    pitchLabel.setLook (11.0f, 0);
    addSlider (pitchKnob);
    // Kept above any overlapping sibling, whatever the later adding order.
    pitchKnob.setAlwaysOnTop (true);

    addAndMakeVisible (formantLabel);
    formantKnob.addListener (&formantLabel);
    formantLabel.setLook (11.0f, 0);
    addSlider (formantKnob);
    formantKnob.setAlwaysOnTop (true);

    addSlider (wheelUp);
    // This must follow addSlider, which resets every control to a 0..1 range with no step.
    wheelUp.setRange (0.0, 1.0, PWfader::arrowStep);
    wheelUp.getProperties().set (ControlProperty::format, FormatCode::wheelUp);
    addSlider (wheelDown);
    wheelDown.setRange (0.0, 1.0, PWfader::arrowStep);
    wheelDown.getProperties().set (ControlProperty::format, FormatCode::wheelDown);
    addAndMakeVisible (wheelLabel);
    wheelLabel.setLook (9.0f, 1);
    wheelUp.addListener (&wheelLabel);
    wheelDown.addListener (&wheelLabel);

    addSlider (glideKnob);
    glideKnob.setRange (0.0, 1.0, 0.01);
    addAndMakeVisible (glideLabel);
    glideLabel.setLook (9.0f, 1);
    glideKnob.addListener (&glideLabel);

    addAndMakeVisible (crossfadeLabel);
    crossfadeLabel.setLook (11.0f, 2);
    crossfadeBar.addListener (&crossfadeLabel);
    addSlider (crossfadeBar);

    addAndMakeVisible (delayLabel);
    delayLabel.setLook (9.0f, 1);
    delayKnob.addListener (&delayLabel);
    delayKnob.getProperties().set (ControlProperty::format, FormatCode::midiDelay);
    addSlider (delayKnob);

    // The casts give the initializer list a single element type; each ring is then handled as a
    // plain Slider.
    for (auto* ring : { (juce::Slider*) &pitchLfoRing, (juce::Slider*) &formantLfoRing })
    {
        addSlider (*ring);
        // The fine cent step, the same one SemitoneFader keeps between gestures.
        ring->setRange (0.0, 1.0, SemitoneFader::centStep);
        ring->addListener (&lfoLabel);
    }
    for (auto* ring : { (juce::Slider*) &pitchEnvRing, (juce::Slider*) &formantEnvRing })
    {
        addSlider (*ring);
        ring->setRange (0.0, 1.0, SemitoneFader::centStep);
        ring->addListener (&envLabel);
    }

    addSlider (wetBar);
    wetBar.addListener (&ampLabel);

    addAndMakeVisible (polyLabel);
    polyLabel.setLook (9.0f, 1);
    polySelector.addListener (&polyLabel);
    addSlider (polySelector);
    polySelector.makePolyFader (this);

    // The only button, added after every slider. Its index is therefore sliders.size() at this
    // point, 13 here, which is what timerCallback expects.
    addButton (linkButton);
    linkButton.setWantsKeyboardFocus (false);

    addAndMakeVisible (envLabel);
    envLabel.setLook (12.0f, 2);
    envLabel.setSeperateVal (87);
    addAndMakeVisible (envEditor);
    envEditor.addListener (&envLabel);
    envEditor.addListener (this);
    // false means only clicks on the panel itself reach mouseDown; lfoPanel passes true below so
    // clicks on its children count too.
    envEditor.addMouseListener (this, false);
    // Stored so mouseDown can find a parameter index for this panel through
    // getControlParameterIndex.
    envEditor.getProperties().set (ControlProperty::parameterIndex, 13);

    addAndMakeVisible (lfoLabel);
    addAndMakeVisible (lfoPanel);
    lfoPanel.addListener (&lfoLabel);
    lfoPanel.addListener (this);
    lfoPanel.addMouseListener (this, true);
    lfoLabel.setLook (12.0f, 2);
    lfoLabel.setSeperateVal (87);

    addAndMakeVisible (ampLabel);
    ampLabel.setLook (12.0f, 2);
    ampLabel.setSeperateVal (18);
    addAndMakeVisible (ampEditor);
    ampEditor.addListener (&ampLabel);
    ampEditor.addListener (this);
    ampEditor.addMouseListener (this, false);
    ampEditor.getProperties().set (ControlProperty::parameterIndex, 21);

    addAndMakeVisible (presetsButton);
    // Not in buttons, so buttonClicked recognises it by identity before any parameter lookup.
    presetsButton.addListener (this);
    // Only hover and down images are given, so the normal state draws no image and the background
    // art shows.
    presetsButton.setImages (false, false, true,
                             {}, 1.0f, juce::Colours::transparentBlack,
                             juce::ImageCache::getFromMemory (BinaryData::icn_preset_hover2x_png, BinaryData::icn_preset_hover2x_pngSize),
                             1.0f, juce::Colours::transparentBlack,
                             juce::ImageCache::getFromMemory (BinaryData::icn_preset_down2x_png, BinaryData::icn_preset_down2x_pngSize),
                             1.0f, juce::Colours::transparentBlack, 0.0f);
    presetsButton.setWantsKeyboardFocus (false);

    resized();
    timerCallback();   // the window opens showing the processor's values, not the controls' defaults

    ovarn.addChangeListener (this);
    // Started last, once every control exists and every listener is attached.
    startTimer (refreshMs);
}

OvarnbAudioProcessorEditor::~OvarnbAudioProcessorEditor()
{
    // the processor must never call into a closing window
    ovarn.removeChangeListener (this);
    ovarn.registerAsyncHandler (nullptr);
    // Drops an async update already queued, which would otherwise call handleAsyncUpdate after the
    // editor is gone.
    cancelPendingUpdate();
    stopTimer();

    // the name panel floats on the desktop and may outlive the window: it must not call back
    if (auto* panel = namePanel.getComponent())
    {
        panel->getTextEditor().removeListener (this);
        if (auto* box = panel->findParentComponentOfClass<juce::CallOutBox>())
            box->dismiss();
    }

    // Destroys any open chooser; its callback also checks the SafePointer.
    bankChooser.reset();

    // Both are cleared before the editor's members are destroyed, so no component keeps pointing
    // at the look.
    tooltipWindow.setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

//==============================================================================
void OvarnbAudioProcessorEditor::addSlider (juce::Slider& slider)
{
    // The position in sliders is the parameter index; the listener callbacks and timerCallback
    // both rely on sliders.indexOf and this order.
    sliders.add (&slider);
    addAndMakeVisible (slider);
    slider.addListener (this);
    // Every control starts at 0..1 with no snapping, matching normalized parameter values.
    slider.setRange (0.0, 1.0, 0.0);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // A double-click returns the control to the middle, 0.5.
    slider.setDoubleClickReturnValue (true, 0.5);
    // Lets mouseDown see right and ctrl clicks on the slider, so it can open the context menu.
    slider.addMouseListener (this, false);
    // For example, the first slider gets 0 and the second gets 1.
    slider.getProperties().set (ControlProperty::parameterIndex, sliders.size() - 1);
}

void OvarnbAudioProcessorEditor::addButton (juce::Button& button)
{
    buttons.add (&button);
    addAndMakeVisible (button);
    button.addListener (this);
    // Toggles on press rather than on release.
    button.setTriggeredOnMouseDown (true);
    // This counts sliders, so every addSlider call must come first. A slider added later would
    // shift slider indices without updating the index stored here.
    button.getProperties().set (ControlProperty::parameterIndex, sliders.size() + buttons.size() - 1);
    button.addMouseListener (this, false);
}

int OvarnbAudioProcessorEditor::getControlParameterIndex (juce::Component& component)
{
    return ControlProperty::readParameterIndex (component);
}

juce::AudioProcessorParameter* OvarnbAudioProcessorEditor::parameterAt (int index) const
{
    const auto& parameters = ovarn.getParameters();
    // Out-of-range indices, including the -1 that indexOf returns for an unknown control, give
    // nullptr, and the three gesture helpers then do nothing.
    return juce::isPositiveAndBelow (index, parameters.size()) ? parameters[index] : nullptr;
}

void OvarnbAudioProcessorEditor::beginGesture (int index)
{
    if (auto* parameter = parameterAt (index))
        parameter->beginChangeGesture();
}

void OvarnbAudioProcessorEditor::setNotifyingHost (int index, float value)
{
    if (auto* parameter = parameterAt (index))
        parameter->setValueNotifyingHost (value);
}

void OvarnbAudioProcessorEditor::endGesture (int index)
{
    if (auto* parameter = parameterAt (index))
        parameter->endChangeGesture();
}

//==============================================================================
void OvarnbAudioProcessorEditor::sliderValueChanged (juce::Slider* slider)
{
    const int index = sliders.indexOf (slider);
    setNotifyingHost (index, (float) slider->getValue());

    // The processor announces a linked formant from its timer; a pitch moved here shows it at once.
    if (index == 0)
        showLinkedFormant();
}

void OvarnbAudioProcessorEditor::sliderDragStarted (juce::Slider* slider)  { beginGesture (sliders.indexOf (slider)); }
void OvarnbAudioProcessorEditor::sliderDragEnded (juce::Slider* slider)    { endGesture (sliders.indexOf (slider)); }

void OvarnbAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    if (button == &presetsButton)
    {
        presetPopup();
        return;
    }

    const int index = getControlParameterIndex (*button);
    // Controls without the property give -1.
    if (index == -1)
        return;

    // A click is one complete gesture: begin, set and end happen together.
    beginGesture (index);
    setNotifyingHost (index, button->getToggleState() ? 1.0f : 0.0f);
    endGesture (index);
}

void OvarnbAudioProcessorEditor::contValueChanged (ControlUI*, int k, double value)
{
    setNotifyingHost (parameterOfItem (k), (float) value);
}

void OvarnbAudioProcessorEditor::contDragStarted (ControlUI*, int k, double)  { beginGesture (parameterOfItem (k)); }
void OvarnbAudioProcessorEditor::contDragEnded (ControlUI*, int k, double)    { endGesture (parameterOfItem (k)); }

int OvarnbAudioProcessorEditor::parameterOfItem (int k) const noexcept
{
    // k starts at 1. With 13 sliders and one button, item 1 maps to parameter 14.
    return sliders.size() + buttons.size() + k - 1;
}

//==============================================================================
void OvarnbAudioProcessorEditor::timerCallback()
{
    const auto value = [this] (int index) { return (double) ovarn.getNormalizedValue (index); };

    // dontSendNotification keeps sliderValueChanged from firing, so the refresh sends nothing back
    // to the host.
    for (int i = sliders.size(); --i >= 0;)
        sliders.getUnchecked (i)->setValue (value (i), juce::dontSendNotification);

    for (int j = buttons.size(); --j >= 0;)
        buttons.getUnchecked (j)->setToggleState (value (sliders.size() + j) > 0.0, juce::dontSendNotification);

    // Ten items follow b in order: three for the envelope, five for the LFO (the last two read as
    // on/off), and two for the amp.
    const int b = parameterOfItem (1);
    envEditor.setValues (value (b), value (b + 1), value (b + 2));
    lfoPanel.setValues (value (b + 3), value (b + 4), value (b + 5), value (b + 6) > 0.0, value (b + 7) > 0.0);
    ampEditor.setValues (value (b + 8), value (b + 9));
}

void OvarnbAudioProcessorEditor::handleAsyncUpdate()
{
    oscilloscope.trigger();
}

void OvarnbAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Parameter 1 is the formant, the second slider added.
    formantKnob.setValue (ovarn.getNormalizedValue (1), juce::dontSendNotification);
    // Called by hand because the value was set without notification, and the label would otherwise
    // keep its old text.
    formantLabel.sliderValueChanged (&formantKnob);
}

void OvarnbAudioProcessorEditor::showLinkedFormant()
{
    // An exact compare; the knob is refreshed only when it differs from the processor.
    if (formantKnob.getValue() != (double) ovarn.getNormalizedValue (1))
        changeListenerCallback (&ovarn);
}

//==============================================================================
void OvarnbAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);

    // At 1× the art drawn at half size once, with high quality, is copied pixel for pixel;
    // at any other scale the double-size art is drawn into the window.
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // Any scale within 0.01 of 1 counts as 1×.
    if (std::abs (scale - 1.0f) < 0.01f && backgroundAtHalfSize.isValid())
        g.drawImageAt (backgroundAtHalfSize, 0, 0);
    else
        g.drawImage (background, getLocalBounds().toFloat(), juce::RectanglePlacement::centred, false);
}

void OvarnbAudioProcessorEditor::resized()
{
    using namespace ovarn::layout;

    pitchKnob.setBounds (bounds (ovarn::layout::pitchKnob));
    formantKnob.setBounds (bounds (ovarn::layout::formantKnob));
    wheelUp.setBounds (bounds (ovarn::layout::wheelUp));
    wheelDown.setBounds (bounds (ovarn::layout::wheelDown));
    glideKnob.setBounds (bounds (ovarn::layout::glideKnob));
    crossfadeBar.setBounds (bounds (ovarn::layout::crossfadeBar));
    delayKnob.setBounds (bounds (ovarn::layout::delayKnob));
    pitchLfoRing.setBounds (bounds (ovarn::layout::pitchLfoRing));
    formantLfoRing.setBounds (bounds (ovarn::layout::formantLfoRing));
    pitchEnvRing.setBounds (bounds (ovarn::layout::pitchEnvRing));
    formantEnvRing.setBounds (bounds (ovarn::layout::formantEnvRing));
    wetBar.setBounds (bounds (ovarn::layout::wetBar));
    polySelector.setBounds (bounds (ovarn::layout::polySelector));
    linkButton.setBounds (bounds (ovarn::layout::linkButton));
    envEditor.setBounds (bounds (ovarn::layout::envEditor));
    lfoPanel.setBounds (bounds (ovarn::layout::lfoPanel));
    ampEditor.setBounds (bounds (ovarn::layout::ampEditor));
    presetsButton.setBounds (bounds (ovarn::layout::presetsButton));
    versionLabel.setBounds (bounds (ovarn::layout::versionLabel));
    // The oscilloscope takes the loopDisplay box from the layout.
    oscilloscope.setBounds (bounds (loopDisplay));

    pitchLabel.setBounds (bounds (ovarn::layout::pitchLabel));
    formantLabel.setBounds (bounds (ovarn::layout::formantLabel));
    wheelLabel.setBounds (bounds (ovarn::layout::wheelLabel));
    glideLabel.setBounds (bounds (ovarn::layout::glideLabel));
    crossfadeLabel.setBounds (bounds (ovarn::layout::crossfadeLabel));
    delayLabel.setBounds (bounds (ovarn::layout::delayLabel));
    polyLabel.setBounds (bounds (ovarn::layout::polyLabel));
    envLabel.setBounds (bounds (ovarn::layout::envLabel));
    lfoLabel.setBounds (bounds (ovarn::layout::lfoLabel));
    ampLabel.setBounds (bounds (ovarn::layout::ampLabel));
}

juce::Component* OvarnbAudioProcessorEditor::findChildByName (const juce::String& name)
{
    // The first child with a matching name wins; nullptr is returned when none matches.
    for (auto* child : getChildren())
        if (child->getName() == name)
            return child;
    return nullptr;
}

//==============================================================================
// Menus

void OvarnbAudioProcessorEditor::presetPopup()
{
    auto menu = EditorMenus::makePresetMenu (ovarn.getPresetList());
    // The menu draws with the shared look even while another editor owns the default.
    menu.setLookAndFeel (&look->get());
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&presetsButton),
                        [safe = SafePointer<OvarnbAudioProcessorEditor> (this)] (int result)
                        {
                            // The editor may close while the menu is open; the SafePointer is then
                            // null and the result is dropped.
                            if (safe != nullptr)
                                safe->handlePresetMenuResult (result);
                        });
}

void OvarnbAudioProcessorEditor::handlePresetMenuResult (int result)
{
    // The save and load ids are tested first. Any other result at or above firstPresetId becomes a
    // preset index counted from it.
    if (result == EditorMenus::savePresetId)
        addPreset();
    else if (result == EditorMenus::loadBankId)
        loadBank();
    else if (result >= EditorMenus::firstPresetId)
        ovarn.loadPreset (result - EditorMenus::firstPresetId);
}

void OvarnbAudioProcessorEditor::addPreset()
{
    auto panel = std::make_unique<GiveNamePopup>();
    panel->addListener (this);
    panel->setLookAndFeel (&look->get());
    // Ownership passes to the call-out box; namePanel only watches the panel and becomes null once
    // the box deletes it.
    namePanel = panel.get();
    // A nullptr parent puts the box on the desktop, outside the window.
    juce::CallOutBox::launchAsynchronously (std::move (panel), presetsButton.getScreenBounds(), nullptr);
}

void OvarnbAudioProcessorEditor::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    const auto name = editor.getText();
    // A rejected name adds nothing, but the box still closes.
    if (EditorMenus::isAcceptablePresetName (name))
        ovarn.addPreset (name);

    if (auto* box = editor.findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
}

void OvarnbAudioProcessorEditor::loadBank()
{
    // Held in a member because launchAsync needs the chooser alive until its callback runs; only
    // *.ovb files are offered.
    bankChooser = std::make_unique<juce::FileChooser> ("Select an Ovarn bank file", ovarn.getBankFile(), "*.ovb");
    bankChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [safe = SafePointer<OvarnbAudioProcessorEditor> (this)] (const juce::FileChooser& chooser)
                              {
                                  const auto file = chooser.getResult();
                                  // A cancelled dialog yields an empty File, which loads nothing.
                                  if (safe != nullptr && file != juce::File())
                                      safe->ovarn.loadBank (file);
                              });
}

juce::PopupMenu OvarnbAudioProcessorEditor::makeContextMenu (int parameterIndex)
{
    auto menu = EditorMenus::makeContextMenu (parameterIndex, ovarn.getMidiCC (parameterIndex), ovarn.getModvib());
    menu.setLookAndFeel (&look->get());
    return menu;
}

void OvarnbAudioProcessorEditor::mouseDown (const juce::MouseEvent& e)
{
    // Only right-button or ctrl clicks open the menu, and only when the command modifier is not
    // down.
    if (! (e.mods.isRightButtonDown() || e.mods.isCtrlDown()) || e.mods.isCommandDown())
        return;

    // eventComponent is the control this editor listens to; components without a stored index give
    // -1.
    const int index = e.eventComponent != nullptr ? getControlParameterIndex (*e.eventComponent) : -1;
    // Captured now so the vibrato item flips the state that was shown, even if it changes before
    // the user chooses.
    const bool vibrato = ovarn.getModvib();

    makeContextMenu (index).showMenuAsync (juce::PopupMenu::Options().withMousePosition(),
                                           [safe = SafePointer<OvarnbAudioProcessorEditor> (this), index, vibrato] (int result)
                                           {
                                               if (safe != nullptr)
                                                   safe->handleContextMenuResult (index, vibrato, result);
                                           });
}

void OvarnbAudioProcessorEditor::handleContextMenuResult (int index, bool vibratoWhenShown, int result)
{
    switch (result)
    {
        // 0 means the menu was dismissed.
        case 0: return;
        case EditorMenus::detectControllerId:  ovarn.autoDetectMidiCC (index); return;
        case EditorMenus::rotaryMovementId:    setMovement (juce::Slider::Rotary); return;
        case EditorMenus::verticalMovementId:  setMovement (juce::Slider::RotaryVerticalDrag); return;
        case EditorMenus::vibratoId:           ovarn.setModvib (! vibratoWhenShown); return;
        default: break;
    }

    const int controller = EditorMenus::controllerForItem (result);
    // Any other id is tried as a controller item, and it applies only to parameters that offer
    // controllers.
    if (controller >= 0 && EditorMenus::offersControllers (index))
        ovarn.setMidiCC (index, controller);
}

void OvarnbAudioProcessorEditor::setMovement (juce::Slider::SliderStyle style)
{
    // Only sliders flagged as rotary change style; the others keep theirs.
    for (auto* slider : sliders)
        if (ControlProperty::readIsRotary (*slider))
            slider->setSliderStyle (style);
}
