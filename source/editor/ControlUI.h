#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The values the drawn controls edit. Item k is parameter (sliders + buttons + k - 1) of the
    editor, 13 + k with its 13 sliders and one button. */
namespace ControlItem
{
    enum : int
    {
        none       = 0,
        envDelay   = 1,
        envCurve   = 2,
        envDecay   = 3,
        lfoFade    = 4,
        lfoRate    = 5,
        lfoShape   = 6,
        lfoRetrig  = 7,
        lfoSync    = 8,
        ampAttack  = 9,
        ampRelease = 10
    };

    constexpr int first = envDelay;
    constexpr int last  = ampRelease;

    /** "ParameterIndex" of a drawn control after a press: this base plus its hovered item
        (13 when nothing is hovered). */
    constexpr int parameterIndexBase = 13;

    /** The item's display name ("Delay", "Curve", ...), "" for an unknown index. */
    juce::String nameOf (int item);

    /** The item's display format code, 0 for an unknown index. Item 5 (rate) gives 4 here;
        the LFO panel reports 11 while tempo sync is on. */
    int formatOf (int item);
}

/** Display format codes: how a normalised value is shown and typed in. */
namespace FormatCode
{
    enum : int
    {
        percent           = 0,  // x * 100 %
        semitones         = 1,  // x * 48 - 24 semi
        timeQuartic       = 2,  // x^4 * 5000 ms
        rateHz            = 4,  // x^4 * 220.5 Hz
        lfoShape          = 5,  // shape name
        timeSquare        = 6,  // x^2 * 5000 ms
        wheelUp           = 7,  // x * 24 semi
        wheelDown         = 8,  // x * 24 - 24 semi
        onOff             = 10, // "on" / "off"
        tempoDivision     = 11, // tempo-sync division name
        midiDelay         = 12, // "No delay", n ms, "Pitch"
        semitonesInverted = 13, // x * -48 + 24 semi
        voiceCount        = 14  // "Legato", "Mono", n voices
    };
}

/** Names of the component properties that the editor, its menus and the read-outs read
    instead of knowing the control classes. */
namespace ControlProperty
{
    inline const juce::Identifier parameterIndex { "ParameterIndex" }; // int, -1 when absent
    inline const juce::Identifier format         { "format" };         // int, 0 when absent
    inline const juce::Identifier isRotary       { "isrotary" };       // bool, true when absent
    inline const juce::Identifier radio          { "radio" };          // int, 10 when absent

    int readParameterIndex (const juce::Component&);
    int readFormat (const juce::Component&);
    bool readIsRotary (const juce::Component&);
    int readRadio (const juce::Component&);
}

/** Mouse conventions shared by every control. */
namespace ControlMouse
{
    /** A right-button or ctrl press: it starts no drag and only re-announces the value. */
    bool isContextClick (const juce::MouseEvent&);

    /** Only a press or drag carrying the left-button flag edits a drawn control. */
    bool hasLeftButton (const juce::MouseEvent&);

    /** Moves the slider away from its value silently and back with a notification, so that
        its listeners see the current value announced once (also when it sits at 0). */
    void reannounce (juce::Slider&);

    /** numerator / denominator, or 0 when the denominator is not positive (a zero-size control). */
    float ratio (float numerator, float denominator);

    /** value clamped to lo..hi; a value that is not a number gives fallback. */
    double clampOr (double value, double lo, double hi, double fallback);
}

/** Paint helpers the drawn controls share, so that every value line and handle is one blue. */
namespace ControlPaint
{
    /** A gradient down a control: `top` at y topY to `bottom` at y bottomY. */
    juce::ColourGradient vertical (juce::uint32 top, float topY, juce::uint32 bottom, float bottomY);

    /** The values' blue over a control's height; lighter while the item is highlighted. */
    juce::ColourGradient valueBlue (float height, bool highlighted);

    /** A curved stroke with round ends, unless another end is asked for. */
    juce::PathStrokeType roundStroke (float width, juce::PathStrokeType::EndCapStyle = juce::PathStrokeType::rounded);
}

/** The base of the image toggles (link, LFO shape, retrigger and tempo): a right or ctrl press,
    the context menu's gesture, never presses, drags or toggles them. */
class ToggleImageButton : public juce::Button
{
public:
    using juce::Button::Button;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
};

/** A number in its shortest form with up to six significant digits ("12", "4.8", "-23.5"). */
juce::String generalNumberText (double value);

/** Renders a normalised value in the unit of a display format code ("12 semi", "312 ms",
    "1/4 d", "Legato", ...), as the read-outs show it (see DisplayFormat). */
juce::String formatValueText (int formatCode, double value);

/** The base of the drawn multi-value controls (envelope editors, LFO panel). Each edits a few
    items of the item space above and reports through Listener. */
class ControlUI : public juce::Component
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void contValueChanged (ControlUI* source, int index, double value) = 0;
        virtual void contDragStarted (ControlUI* source, int index, double value);
        virtual void contDragEnded (ControlUI* source, int index, double value);
    };

    ControlUI();
    ~ControlUI() override;

    /** Clamps the value to the item's range, stores it, announces it when notify is set and
        redraws. An index the control does not own changes nothing (the redraw still happens). */
    virtual void setVal (int index, double value, bool notify) = 0;

    /** The item's display name; "" for an index the control does not own. */
    virtual juce::String getName (int index) const = 0;

    /** The item's display format code. */
    virtual int getFormat (int index) const = 0;

    /** The item's stored value (0 for an index the control does not own). */
    virtual double getVal (int index) const;

    using juce::Component::getName;

    /** Appends a listener (not owned, never removed; a listener added twice hears twice). */
    void addListener (Listener*);

    int getNumListeners() const noexcept { return listeners.size(); }

    // Notifications reach the listeners from the most recently added to the first.
    void sendValueChanged (int index, double value);
    void sendDragStarted (int index, double value);
    void sendDragEnded (int index, double value);

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

protected:
    /** Sets "ParameterIndex" to 13 + the hovered item, as a press does. */
    void markPressedItem (int hoverItem);

    /** Gives assistive technology one value per item: an invisible, click-through child that
        reports the item's name and value text and sets it as one gesture. */
    void addAccessibleItem (int item);

public:
    /** One item as assistive technology sees it: a slider named after the item, reporting the
        value in the item's unit and setting it as one complete gesture. Paints nothing and lets
        every click through to the control. */
    class ItemAccessor : public juce::Component
    {
    public:
        ItemAccessor (ControlUI& owner, int item);
        void parentSizeChanged() override;
        std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
        int getItem() const noexcept { return item; }

    private:
        ControlUI& owner;
        const int item;
    };

private:
    template <typename Call>
    void callListeners (Call&&);

    juce::Array<Listener*> listeners;
    std::vector<std::unique_ptr<ItemAccessor>> accessors;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlUI)
};
