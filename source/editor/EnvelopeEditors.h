#pragma once

#include "editor/ControlUI.h"

/** The modulation envelope: a flat delay along the bottom, a quadratic rise to the top (its
    width the decay, its bend the curve) and a flat top to the right edge. Items 1 "Delay",
    2 "Curve", 3 "Decay". */
class EnvUI : public ControlUI,
              public juce::TooltipClient
{
public:
    EnvUI();
    ~EnvUI() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    void setVal (int index, double value, bool notify) override;
    juce::String getName (int index) const override;
    int getFormat (int index) const override;
    double getVal (int index) const override;
    using ControlUI::getName;

    juce::String getTooltip() override;

    /** The editor's poll: stores the values and redraws unless all three are unchanged. Silent. */
    void setValues (double newDelay, double newCurve, double newDecay);

    /** Rebuilds paths, handles and hit-test positions from the values and the size; repaints. */
    void makepath();

    int getHoverItem() const noexcept { return hoverItem; }
    float getDelayEndX() const noexcept { return delayEndX; }
    float getDecayEndX() const noexcept { return decayEndX; }
    juce::Rectangle<float> getDelayHandle() const noexcept { return delayHandle; }
    juce::Rectangle<float> getCurveHandle() const noexcept { return curveHandle; }
    juce::Rectangle<float> getDecayHandle() const noexcept { return decayHandle; }
    const juce::Path& getCurvePath() const noexcept { return curvePath; }

    /** The item under a pointer at x: 1 left of the delay's end, 2 on the rise, else 3. */
    int itemAt (float x) const noexcept;

private:
    double* valueOf (int item) noexcept;
    void setHover (int item);

    double delay = 0.0, decay = 0.0, curve = 0.0;
    double delayAtPress = 0.0, decayAtPress = 0.0, curveAtPress = 0.0;
    juce::Path delayPath, curvePath, decayPath;
    juce::Rectangle<float> delayHandle, curveHandle, decayHandle;
    float delayEndX = 0.0f, decayEndX = 0.0f;
    int hoverItem = 0;
    float pressX = 0.0f, pressY = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvUI)
};

/** The amplitude envelope: an attack curve from the bottom-left corner to the top, a fixed
    sustain of 20 pixels and a release curve back to the bottom. Items 9 "Attack", 10 "Release". */
class AmpUI : public ControlUI,
              public juce::TooltipClient
{
public:
    AmpUI();
    ~AmpUI() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    void setVal (int index, double value, bool notify) override;
    juce::String getName (int index) const override;
    int getFormat (int index) const override;
    double getVal (int index) const override;
    using ControlUI::getName;

    juce::String getTooltip() override;

    /** The editor's poll: stores the values and redraws unless both are unchanged. Silent. */
    void setValues (double newAttack, double newRelease);

    void makepath();

    /** The value a double-click gives: the single-precision 0.1 widened to double. */
    static constexpr double resetValue = (double) 0.1f;

    int getHoverItem() const noexcept { return hoverItem; }
    float getSplitX() const noexcept { return splitX; }
    juce::Rectangle<float> getAttackHandle() const noexcept { return attackHandle; }
    juce::Rectangle<float> getReleaseHandle() const noexcept { return releaseHandle; }
    const juce::Path& getSustainPath() const noexcept { return sustainPath; }

    /** The item under a pointer at x: 9 left of the split, else 10 (the split itself is 10). */
    int itemAt (float x) const noexcept;

private:
    double* valueOf (int item) noexcept;
    void setHover (int item);

    double attack = 0.0, release = 0.0;
    double attackAtPress = 0.0, releaseAtPress = 0.0;
    juce::Path attackPath, releasePath, sustainPath;
    juce::Rectangle<float> attackHandle, releaseHandle;
    float splitX = 0.0f;
    int hoverItem = 0;
    float pressX = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AmpUI)
};
