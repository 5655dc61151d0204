#pragma once

#include "editor/ControlUI.h"

/** What the four pitch and formant rings share: 0..1 over ±24 semitones, drag steps of one
    semitone (1/48) or, with shift held, one cent (1/4800), and the fine step between gestures so
    that values from the host are never quantised to semitones. */
class SemitoneFader : public juce::Slider
{
public:
    static constexpr double semitoneStep = 1.0 / 48.0;
    static constexpr double centStep = 1.0 / 4800.0;

    SemitoneFader (const juce::String& name, int format, float startAngle, float endAngle);
    ~SemitoneFader() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    juce::String getTextFromValue (double) override;

    /** c = width / 2 in whole pixels; distance of (x, y) from (c, c), truncated. */
    int distanceFromCentre (int x, int y) const;

private:
    void setDragStep (const juce::MouseEvent&);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SemitoneFader)
};

/** The large pitch knob: a bipolar bar from 12 o'clock to the value over 270°, green. */
class PitchFader : public SemitoneFader
{
public:
    explicit PitchFader (const juce::String& name);
    ~PitchFader() override;

    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PitchFader)
};

/** The large formant knob: as the pitch knob, orange to pink. */
class FormFader : public SemitoneFader
{
public:
    explicit FormFader (const juce::String& name);
    ~FormFader() override;

    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FormFader)
};

/** A pitch modulation depth: the upper half of a ring, 180° through 12 o'clock. */
class PitchModFader : public SemitoneFader
{
public:
    explicit PitchModFader (const juce::String& name);
    ~PitchModFader() override;

    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override;
    juce::String getTooltip() override;

    /** What paint draws; highlighted while the mouse is over the ring or dragging it. */
    void drawFader (juce::Graphics&, bool highlighted) const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PitchModFader)
};

/** A formant modulation depth: the lower half of a ring, 180° through 6 o'clock. */
class FormModFader : public SemitoneFader
{
public:
    explicit FormModFader (const juce::String& name);
    ~FormModFader() override;

    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override;
    juce::String getTooltip() override;

    void drawFader (juce::Graphics&, bool highlighted) const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FormModFader)
};

/** The pitch/formant link: an image toggle that a right-click or ctrl-click never toggles. */
class LinkButton : public ToggleImageButton
{
public:
    explicit LinkButton (const juce::String& name);
    ~LinkButton() override;

    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;
    juce::String getTooltip() override;

private:
    juce::Image offHoverImage, onImage, onHoverImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinkButton)
};
