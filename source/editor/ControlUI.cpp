#include "editor/ControlUI.h"
#include <cmath>
#include <sstream>

//==============================================================================
namespace ControlItem
{
    juce::String nameOf (int item)
    {
        static const char* const names[] = { "", "Delay", "Curve", "Decay", "Fade", "Rate",
                                             "Shape", "Retrig", "Tempo", "Attack", "Release" };
        return item >= first && item <= last ? names[item] : "";
    }

    int formatOf (int item)
    {
        static const int formats[] = { 0, 6, 0, 6, 6, 4, 5, 10, 10, 2, 2 };
        return item >= first && item <= last ? formats[item] : 0;
    }
}

//==============================================================================
namespace ControlProperty
{
    int readParameterIndex (const juce::Component& c) { return (int) c.getProperties().getWithDefault (parameterIndex, -1); }
    int readFormat (const juce::Component& c)         { return (int) c.getProperties().getWithDefault (format, 0); }
    bool readIsRotary (const juce::Component& c)         { return (bool) c.getProperties().getWithDefault (isRotary, true); }
    int readRadio (const juce::Component& c)          { return (int) c.getProperties().getWithDefault (radio, 10); }
}

//==============================================================================
namespace ControlMouse
{
    bool isContextClick (const juce::MouseEvent& e)
    {
        return e.mods.isRightButtonDown() || e.mods.isCtrlDown();
    }

    bool hasLeftButton (const juce::MouseEvent& e)
    {
        return e.mods.isLeftButtonDown();
    }

    void reannounce (juce::Slider& slider)
    {
        // A slider only notifies a change, so it is moved away first, silently: to 0, or to
        // its maximum when it already sits at 0 (which would otherwise go unannounced).
        const auto value = slider.getValue();
        const auto away = value != slider.getMinimum() ? slider.getMinimum() : slider.getMaximum();
        slider.setValue (away, juce::dontSendNotification);
        slider.setValue (value, juce::sendNotificationSync);
    }

    float ratio (float numerator, float denominator)
    {
        if (! (denominator > 0.0f) || ! std::isfinite (numerator))
            return 0.0f;
        return numerator / denominator;
    }

    double clampOr (double value, double lo, double hi, double fallback)
    {
        if (std::isnan (value))
            return fallback;
        return juce::jlimit (lo, hi, value);
    }
}

//==============================================================================
namespace
{
    juce::String generalForm (double v) { return generalNumberText (v); }

    juce::String twoDecimals (double v)
    {
        const auto rounded = std::round (v * 100.0) / 100.0; // half away from zero
        return juce::String::formatted ("%.2f", rounded == 0.0 ? 0.0 : rounded);
    }

    /** Truncated towards zero; kept within what an integer holds, whatever the input. */
    juce::int64 truncated (double v)
    {
        if (std::isnan (v))
            return 0;
        return (juce::int64) std::trunc (juce::jlimit (-1.0e15, 1.0e15, v));
    }

    juce::String whole (double v) { return juce::String (truncated (v)); }

    const char* const tempoNames[] = { "32.", "16.", "12.", "8.", "6.", "4.", "3.", "2.", "1.",
                                       "1. t", "1/2 d", "1/2", "1/2 t", "1/4 d", "1/4", "1/4 t",
                                       "1/8 d", "1/8", "1/8 t", "1/16 d", "1/16", "1/16 t",
                                       "1/32 d", "1/32", "1/32 t", "1/64 d", "1/64" };
}

juce::String generalNumberText (double v)
{
    std::ostringstream s;
    s << (v == 0.0 ? 0.0 : v); // no "-0"
    return s.str();
}

juce::String formatValueText (int formatCode, double x)
{
    if (! std::isfinite (x))
        x = 0.0;

    switch (formatCode)
    {
        case FormatCode::semitones:         return generalForm (x * 48.0 - 24.0) + " semi";
        case FormatCode::timeQuartic:       return whole (x * x * x * x * 5000.0) + " ms";
        case FormatCode::rateHz:            return twoDecimals (x * x * x * x * 220.5) + " Hz";
        case FormatCode::timeSquare:        return whole (x * x * 5000.0) + " ms";
        case FormatCode::wheelUp:           return generalForm (x * 24.0) + " semi";
        case FormatCode::wheelDown:         return generalForm (x * 24.0 - 24.0) + " semi";
        case FormatCode::onOff:             return x > 0.0 ? "on" : "off";
        case FormatCode::semitonesInverted: return generalForm (x * -48.0 + 24.0) + " semi";

        case FormatCode::lfoShape:
        {
            static const char* const shapes[] = { "sine", "triangle", "saw", "square", "random", "slew" };
            const auto k = truncated (x * 5.0);
            return k >= 1 && k <= 5 ? shapes[k] : shapes[0];
        }

        case FormatCode::tempoDivision:
        {
            const auto k = truncated (x * 26.0 + (double) 0.01f);
            return k >= 0 && k < (juce::int64) std::size (tempoNames) ? tempoNames[k] : "";
        }

        case FormatCode::midiDelay:
        {
            const auto n = truncated (x * 1000.0);
            if (n == 1000) return "Pitch";
            if (n == 0)    return "No delay";
            return juce::String (n) + " ms";
        }

        case FormatCode::voiceCount:
        {
            const auto n = truncated (x * 32.0);
            if (n == 0) return "Legato";
            if (n == 1) return "Mono";
            return juce::String (n) + " voices";
        }

        default: return twoDecimals (x * 100.0) + " %";
    }
}

//==============================================================================
void ControlUI::Listener::contDragStarted (ControlUI*, int, double) {}
void ControlUI::Listener::contDragEnded (ControlUI*, int, double) {}

namespace
{
    struct ItemValue : juce::AccessibilityValueInterface
    {
        ItemValue (ControlUI& o, int i) : owner (o), item (i) {}

        bool isReadOnly() const override { return false; }
        double getCurrentValue() const override { return owner.getVal (item); }
        juce::String getCurrentValueAsString() const override { return formatValueText (owner.getFormat (item), getCurrentValue()); }
        void setValueAsString (const juce::String& text) override { setValue (text.getDoubleValue()); }
        AccessibleValueRange getRange() const override { return { { 0.0, 1.0 }, 0.01 }; }

        void setValue (double v) override
        {
            owner.sendDragStarted (item, owner.getVal (item));
            owner.setVal (item, v, true);
            owner.sendDragEnded (item, 0.0);
        }

        ControlUI& owner;
        const int item;
    };
}

ControlUI::ItemAccessor::ItemAccessor (ControlUI& ownerToUse, int itemToUse)
    : owner (ownerToUse), item (itemToUse)
{
    setTitle (owner.getName (item));
    setInterceptsMouseClicks (false, false);
    setVisible (true);
}

void ControlUI::ItemAccessor::parentSizeChanged() { setBounds (owner.getLocalBounds()); }

std::unique_ptr<juce::AccessibilityHandler> ControlUI::ItemAccessor::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (
        *this, juce::AccessibilityRole::slider, juce::AccessibilityActions{},
        juce::AccessibilityHandler::Interfaces { std::make_unique<ItemValue> (owner, item) });
}

ControlUI::ControlUI() = default;

ControlUI::~ControlUI()
{
    for (auto& a : accessors)
        removeChildComponent (a.get());
}

double ControlUI::getVal (int) const { return 0.0; }

std::unique_ptr<juce::AccessibilityHandler> ControlUI::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::group);
}

void ControlUI::addAccessibleItem (int item)
{
    accessors.push_back (std::make_unique<ItemAccessor> (*this, item));
    addAndMakeVisible (*accessors.back());
    accessors.back()->setBounds (getLocalBounds());
}

void ControlUI::addListener (Listener* l)
{
    if (l != nullptr)
        listeners.add (l);
}

template <typename Call>
void ControlUI::callListeners (Call&& call)
{
    for (int i = listeners.size(); --i >= 0;)
        call (*listeners.getUnchecked (i));
}

void ControlUI::sendValueChanged (int index, double value)
{
    callListeners ([&] (Listener& l) { l.contValueChanged (this, index, value); });
}

void ControlUI::sendDragStarted (int index, double value)
{
    callListeners ([&] (Listener& l) { l.contDragStarted (this, index, value); });
}

void ControlUI::sendDragEnded (int index, double value)
{
    callListeners ([&] (Listener& l) { l.contDragEnded (this, index, value); });
}

void ControlUI::markPressedItem (int hoverItem)
{
    getProperties().set (ControlProperty::parameterIndex, ControlItem::parameterIndexBase + hoverItem);
}
