#pragma once

#include "editor/ControlUI.h"

/** What the two envelope editors share: the item under the pointer is found by its x and lit,
    a left press starts a drag of that item and any other press re-announces its value, values
    are kept in 0..1, and the paths are rebuilt whenever a value or the size changes. */
class DrawnEnvelope : public ControlUI,
                       public juce::TooltipClient
{
public:
    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    void resized() override;

    void setVal (int index, double value, bool notify) override;
    double getVal (int index) const override;
    using ControlUI::getName;

    juce::String getTooltip() override;

    int getHoverItem() const noexcept { return hoverItem; }

    /** The item under a pointer at x. */
    virtual int itemAt (float x) const noexcept = 0;

    /** Rebuilds paths, handles and hit-test positions from the values and the size; repaints. */
    virtual void makepath() = 0;

protected:
    /** The stored value of an item of this editor, or nullptr for any other item. */
    virtual double* valueOf (int item) noexcept = 0;

    /** Remembers what a left press's drag starts from. */
    virtual void rememberPress (const juce::MouseEvent&) = 0;

    int hoverItem = 0;

private:
    void setHover (int item);
};

/** The modulation envelope: a flat delay along the bottom, a quadratic rise to the top (its
    width the decay, its bend the curve) and a flat top to the right edge. Items 1 "Delay",
    2 "Curve", 3 "Decay". */
class EnvUI : public DrawnEnvelope
{
public:
    EnvUI();
    ~EnvUI() override;

    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    juce::String getName (int index) const override;
    int getFormat (int index) const override;

    /** The editor's poll: stores the values and redraws unless all three are unchanged. Silent. */
    void setValues (double newDelay, double newCurve, double newDecay);

    void makepath() override;

    float getDelayEndX() const noexcept { return delayEndX; }
    float getDecayEndX() const noexcept { return decayEndX; }
    juce::Rectangle<float> getDelayHandle() const noexcept { return delayHandle; }
    juce::Rectangle<float> getCurveHandle() const noexcept { return curveHandle; }
    juce::Rectangle<float> getDecayHandle() const noexcept { return decayHandle; }
    const juce::Path& getCurvePath() const noexcept { return curvePath; }

    /** The item under a pointer at x: 1 left of the delay's end, 2 on the rise, else 3. */
    int itemAt (float x) const noexcept override;

private:
    double* valueOf (int item) noexcept override;
    void rememberPress (const juce::MouseEvent&) override;

    double delay = 0.0, decay = 0.0, curve = 0.0;
    double delayAtPress = 0.0, decayAtPress = 0.0, curveAtPress = 0.0;
    juce::Path delayPath, curvePath, decayPath;
    juce::Rectangle<float> delayHandle, curveHandle, decayHandle;
    float delayEndX = 0.0f, decayEndX = 0.0f;
    float pressX = 0.0f, pressY = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvUI)
};

/** The amplitude envelope: an attack curve from the bottom-left corner to the top, a fixed
    sustain of 20 pixels and a release curve back to the bottom. Items 9 "Attack", 10 "Release". */
class AmpUI : public DrawnEnvelope
{
public:
    AmpUI();
    ~AmpUI() override;

    void mouseDrag (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    juce::String getName (int index) const override;
    int getFormat (int index) const override;

    /** The editor's poll: stores the values and redraws unless both are unchanged. Silent. */
    void setValues (double newAttack, double newRelease);

    void makepath() override;

    /** The value a double-click gives: the single-precision 0.1 widened to double. */
    static constexpr double resetValue = (double) 0.1f;

    float getSplitX() const noexcept { return splitX; }
    juce::Rectangle<float> getAttackHandle() const noexcept { return attackHandle; }
    juce::Rectangle<float> getReleaseHandle() const noexcept { return releaseHandle; }
    const juce::Path& getSustainPath() const noexcept { return sustainPath; }

    /** The item under a pointer at x: 9 left of the split, else 10 (the split itself is 10). */
    int itemAt (float x) const noexcept override;

private:
    double* valueOf (int item) noexcept override;
    void rememberPress (const juce::MouseEvent&) override;

    double attack = 0.0, release = 0.0;
    double attackAtPress = 0.0, releaseAtPress = 0.0;
    juce::Path attackPath, releasePath, sustainPath;
    juce::Rectangle<float> attackHandle, releaseHandle;
    float splitX = 0.0f;
    float pressX = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AmpUI)
};
