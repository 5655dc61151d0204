#pragma once

#include "editor/ControlUI.h"

class LfoCont;

/** An image toggle of the LFO panel (shape, "trig", "tempo"): the selected image while on, the
    hover image while off and hovered, nothing otherwise. A right-click or ctrl-click never
    toggles it. */
class LfoButton : public ToggleImageButton
{
public:
    explicit LfoButton (const juce::String& name);
    ~LfoButton() override;

    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;
    juce::String getTooltip() override;

    juce::Image hoverImage, selectedImage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoButton)
};

/** The LFO's curve view: the waveform with as many cycles as the rate gives, shaded up to the
    fade-in boundary. A drag left of the boundary moves the fade (item 4), right of it the rate
    (item 5, dragging right lowers it). It reads and writes its owner's values and reports
    through its owner. */
class LfoUI : public juce::Component,
              public juce::TooltipClient
{
public:
    LfoUI (double& shape, double& fade, double& rate, bool& sync, bool& retrig, LfoCont* owner);
    ~LfoUI() override;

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
    juce::String getTooltip() override;

    /** Rebuilds the waveform and the fade shapes from the values and the size; repaints. */
    void makepath();

    /** LFO cycles shown across the view: rate² · 27.5625 (rate quantised to 26 steps while
        synced), at least 0.002. */
    static float cyclesFor (double rate, bool sync);

    /** Cycles drawn beyond the first: the shown count rounded up from 0.51. */
    static int extraCyclesFor (float cycles);

    /** The drawing's random generator: the next value in (-1, 1) from the state a, b, which
        advances. Seeded with 0x67452301, 0xefcdab89 at every use, so a pattern never changes. */
    static double nextRandom (juce::uint32& a, juce::uint32& b);

    int getHoverItem() const noexcept { return hoverItem; }
    float getFadeX() const noexcept { return fadeX; }
    const juce::Path& getWavePath() const noexcept { return wavePath; }

    /** What paint draws with an explicit hover item (for pictures of each state). */
    void drawView (juce::Graphics&, int highlightedItem) const;

private:
    void setHover (int item);
    void addWave (int shapeIndex, int extraCycles, float half, float h);

    double& shape;
    double& fade;
    double& rate;
    bool& sync;
    bool& retrig;
    juce::Path wavePath, fadeArea, fadeEdgeUpper, fadeEdgeLower;
    double fadeAtPress = 0.0, rateAtPress = 0.0;
    static constexpr double randomScale = 1.0 / 2147483647.5;
    juce::uint32 randomA = 0x67452301, randomB = 0xefcdab89;
    float fadeX = 0.0f;
    int hoverItem = 0;
    float pressX = 0.0f;
    LfoCont* owner = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoUI)
};

/** The LFO section: the curve view (fade, rate) and eight image toggles (six shapes in one
    radio group, retrigger, tempo sync). Items 4 "Fade", 5 "Rate", 6 "Shape", 7 "Retrig",
    8 "Tempo". Transparent to clicks itself: only its children take the mouse. */
class LfoCont : public ControlUI,
                public juce::Button::Listener
{
public:
    static constexpr int shapeRadioGroup = 234;
    static constexpr double minimumRate = 0.01;

    LfoCont();
    ~LfoCont() override;

    void resized() override;

    void setVal (int index, double value, bool notify) override;
    juce::String getName (int index) const override;
    int getFormat (int index) const override;
    double getVal (int index) const override;
    using ControlUI::getName;

    void buttonClicked (juce::Button*) override;

    /** The editor's poll: stores the values, redraws and brings the buttons in line (silently)
        unless all five are unchanged. */
    void setValues (double newFade, double newRate, double newShape, bool newRetrig, bool newSync);

    /** The shape button that a shape value selects: min(trunc(shape · 6), 5). */
    static int shapeIndexFor (double shape);

    LfoUI& getCurveView() noexcept { return curveView; }
    LfoButton& getTrigButton() noexcept { return trigButton; }
    LfoButton& getTempoButton() noexcept { return tempoButton; }

    /** The shape buttons in the order "sin", "tri", "saw", "sqr", "rnd", "slw". */
    LfoButton& getShapeButton (int index) noexcept;

private:
    double shape = 0.0, fade = 0.0, rate = 0.0;
    bool sync = false, retrig = false;
    LfoButton trigButton { "trig" }, tempoButton { "tempo" }, sinButton { "sin" }, triButton { "tri" },
              sawButton { "saw" }, sqrButton { "sqr" }, rndButton { "rnd" }, slwButton { "slw" };
    LfoUI curveView { shape, fade, rate, sync, retrig, this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoCont)
};
