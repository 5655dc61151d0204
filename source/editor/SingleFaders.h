#pragma once

#include "editor/ControlUI.h"

/** What the crossfade and wet bars share: 0..1 over a linear drag, a context press that only
    re-announces the value, the name as tooltip, and paint drawing the bar highlighted while the
    mouse is over it or dragging it. */
class LinearFader : public juce::Slider
{
public:
    LinearFader (const juce::String& name, SliderStyle style);
    ~LinearFader() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    juce::String getTooltip() override;
    juce::String getTextFromValue (double) override;

    /** What paint draws. */
    virtual void drawFader (juce::Graphics&, bool highlighted) const = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinearFader)
};

/** The crossfade bar: two translucent ramps crossing at the value. */
class SmoothFader : public LinearFader
{
public:
    explicit SmoothFader (const juce::String& name);
    ~SmoothFader() override;

    void drawFader (juce::Graphics&, bool highlighted) const override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SmoothFader)
};

/** The wet level: a thin vertical bar with a round knob. */
class WetFader : public LinearFader
{
public:
    explicit WetFader (const juce::String& name);
    ~WetFader() override;

    void drawFader (juce::Graphics&, bool highlighted) const override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WetFader)
};

/** A small round knob (glide, MIDI delay): only its pointer dot is drawn, over the panel's well. */
class UPknob : public juce::Slider
{
public:
    explicit UPknob (const juce::String& name);
    ~UPknob() override;

    void mouseDown (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override;
    juce::String getTextFromValue (double) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UPknob)
};

/** A small vertical stepper: the value as text in the middle, up and down arrows in the upper
    and lower thirds while the mouse is over it, a vertical drag area in between. Used for the
    pitch-wheel ranges and, after makePolyFader, for the voice count. */
class PWfader : public juce::Slider
{
public:
    enum Zone { noZone = 0, middleZone = 1, upZone = 2, downZone = 3 };

    explicit PWfader (const juce::String& name);
    ~PWfader() override;

    /** Makes this the voice-count fader: notifies only on release, format 14, step 1/32, and
        stops the editor's polling timer (not owned) between press and release. */
    void makePolyFader (juce::Timer* timer);

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    juce::String getTextFromValue (double) override;

    /** The zone of a pointer row: 2 above the first third, 3 below the second, else 1. */
    int zoneAt (int y) const;
    int getZone() const noexcept { return zone; }

    /** The text shown in the middle: "Legato", "Mono", a voice count, or semitones. */
    juce::String getValueText() const;

    /** The caption under the value of a pitch-wheel fader ("UP" or "DN"); "" for the voice count. */
    juce::String getCaption() const;

    static constexpr double arrowStep = 1.0 / 24.0;
    static constexpr double polyStep = 1.0 / 32.0;

private:
    int zone = noZone;
    juce::Image upImage, upLitImage, downImage, downLitImage;
    bool arrowClicked = false;
    juce::Timer* pollTimer = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PWfader)
};
