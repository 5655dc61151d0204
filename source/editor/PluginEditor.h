/*
 * Declares the plug-in's editor window, which is also the listener for its own sliders, buttons,
 * drawn ControlUI controls and name field, as well as a timer, an async updater and a change
 * listener. Every control is a by-value member, so it lives exactly as long as the editor. The
 * sliders and buttons are also kept in two pointer arrays, in the order they are registered. Menus
 * show asynchronously and finish in the handlers declared next to them. The accessors at the end
 * let tests reach the controls directly instead of going through the mouse.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "ControlUI.h"
#include "EditorControls.h"
#include "MonitorLabel.h"
#include "Oscilloscope.h"
#include "SharedLook.h"
#include "GiveNamePopup.h"

// A forward declaration is enough because the editor only holds a reference to the processor.
class OvarnbAudioProcessor;

/** The plug-in window: every control over the panel art, bound to the processor's parameters
    by registration order, refreshed from the processor every 50 ms (100 ms once the poly
    selector has been used), with the loop display, the read-outs and the menus. */
class OvarnbAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   public juce::Slider::Listener,
                                   public juce::Button::Listener,
                                   public ControlUI::Listener,
                                   public juce::TextEditor::Listener,
                                   public juce::Timer,
                                   public juce::AsyncUpdater,
                                   public juce::ChangeListener
{
public:
    static constexpr int windowWidth = 371;
    static constexpr int windowHeight = 683;
    // Period of the refresh timer in milliseconds; the poly selector's release handler restarts
    // its timer at 100 ms instead.
    static constexpr int refreshMs = 50;

    explicit OvarnbAudioProcessorEditor (OvarnbAudioProcessor&);
    ~OvarnbAudioProcessorEditor() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    // Tells the host which parameter a child component edits; in JUCE a negative result means the
    // component edits no parameter.
    int getControlParameterIndex (juce::Component&) override;

    /** The refresh: every control takes the processor's value, silently. */
    void timerCallback() override;

    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;
    void contValueChanged (ControlUI*, int index, double value) override;
    void contDragStarted (ControlUI*, int index, double value) override;
    void contDragEnded (ControlUI*, int index, double value) override;
    void handleAsyncUpdate() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;

    //==============================================================================
    // Menus. Each shows asynchronously; what a choice does is in the matching handler.
    void presetPopup();
    void addPreset();
    void loadBank();
    void handlePresetMenuResult (int result);
    void handleContextMenuResult (int parameterIndex, bool vibratoWhenShown, int result);
    /** The context menu for a control's parameter, as `mouseDown` shows it. */
    juce::PopupMenu makeContextMenu (int parameterIndex);

    //==============================================================================
    // For tests, snapshots and benchmarks
    int getNumSliders() const noexcept                  { return sliders.size(); }
    // juce::Array's operator[] returns nullptr for an out-of-range index instead of failing, so
    // callers must check the result; getButton behaves the same way.
    juce::Slider* getSlider (int index) const noexcept  { return sliders[index]; }
    int getNumButtons() const noexcept                  { return buttons.size(); }
    juce::Button* getButton (int index) const noexcept  { return buttons[index]; }
    EnvUI& getEnvelopeEditor() noexcept                 { return envEditor; }
    LfoCont& getLfoPanel() noexcept                     { return lfoPanel; }
    AmpUI& getAmpEditor() noexcept                      { return ampEditor; }
    MonitorLabel& getFormantLabel() noexcept            { return formantLabel; }
    Oscilloscope& getOscilloscope() noexcept            { return oscilloscope; }
    juce::ImageButton& getPresetsButton() noexcept      { return presetsButton; }
    juce::Label& getVersionLabel() noexcept             { return versionLabel; }
    juce::Component* findChildByName (const juce::String& name);

private:
    void addSlider (juce::Slider&);
    void addButton (juce::Button&);
    juce::AudioProcessorParameter* parameterAt (int index) const;
    /** The parameter a drawn control's item k (1 to 10) stands for: the ones after the sliders and buttons. */
    int parameterOfItem (int k) const noexcept;
    void beginGesture (int index);
    void setNotifyingHost (int index, float value);
    void endGesture (int index);
    void setMovement (juce::Slider::SliderStyle);
    void showLinkedFormant();

    // The processor must outlive this editor, since only a reference is held.
    OvarnbAudioProcessor& ovarn;

    // Declared before every control, so the shared look exists before any child is built; members
    // are destroyed in reverse order, so it is released only after all children are gone.
    juce::SharedResourcePointer<SharedLook> look;
    // Has no parent component, so it floats on the desktop, and it shows a tip after the mouse
    // rests for 1000 ms.
    juce::TooltipWindow tooltipWindow { nullptr, 1000 };
    juce::Image background, backgroundAtHalfSize;
    juce::Label versionLabel;
    // Non-owning pointers to the member sliders, in the order addSlider received them.
    juce::Array<juce::Slider*> sliders;
    juce::Array<juce::Button*> buttons;

    MonitorLabel pitchLabel { "PITCH" };
    PitchFader pitchKnob { "Pitch" };
    MonitorLabel formantLabel { "FORMANT" };
    FormFader formantKnob { "Formant" };
    LinkButton linkButton { "Link" };
    MonitorLabel wheelLabel { "PITCH W" };
    PWfader wheelUp { "Wheel Up" };
    PWfader wheelDown { "Wheel Down" };
    MonitorLabel glideLabel { "GLIDE" };
    UPknob glideKnob { "Glide" };
    MonitorLabel crossfadeLabel { "X-FADE" };
    SmoothFader crossfadeBar { "Crossfade" };
    MonitorLabel lfoLabel { "LFO" };
    LfoCont lfoPanel;
    PitchModFader pitchLfoRing { "Pitch LFO" };
    FormModFader formantLfoRing { "Formant LFO" };
    MonitorLabel envLabel { "ENV" };
    EnvUI envEditor;
    PitchModFader pitchEnvRing { "Pitch Env" };
    FormModFader formantEnvRing { "Formant Env" };
    MonitorLabel ampLabel { "AMP" };
    AmpUI ampEditor;
    WetFader wetBar { "Wet" };
    MonitorLabel delayLabel { "DELAY" };
    UPknob delayKnob { "Delay" };
    MonitorLabel polyLabel { "POLY" };
    PWfader polySelector { "Poly" };
    juce::ImageButton presetsButton { "Presets" };
    Oscilloscope oscilloscope;

    std::unique_ptr<juce::FileChooser> bankChooser;
    // A SafePointer turns null once the popup is deleted, so the editor can test whether the
    // naming popup is still open without holding a dangling pointer.
    juce::Component::SafePointer<GiveNamePopup> namePanel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OvarnbAudioProcessorEditor)
};
