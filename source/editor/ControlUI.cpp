/*
 * Implements the helpers the drawn controls share and the ControlUI base class. Item names and
 * format codes come from two small tables indexed directly by item number, and the property
 * readers return fixed defaults when a property is absent. ControlUI keeps a plain listener array
 * and calls it through one template for value, drag-start and drag-end notifications. For
 * accessibility, each item gets an invisible ItemAccessor child covering the control. Its handler
 * reads and writes the value through the owner's virtual getVal, setVal and getFormat, so a
 * subclass only has to implement those.
 */
#include "editor/ControlUI.h"
#include "editor/DisplayFormat.h"
#include <cmath>
#include <sstream>

//==============================================================================
namespace ControlItem
{
    juce::String nameOf (int item)
    {
        // Slot 0 stands for none, so these entries must stay in the enum's order from 1 (envDelay)
        // to 10 (ampRelease).
        static const char* const names[] = { "", "Delay", "Curve", "Decay", "Fade", "Rate",
                                             "Shape", "Retrig", "Tempo", "Attack", "Release" };
        // Any index outside first..last, for example 0 or 11, gives an empty name rather than
        // reading past the table.
        return item >= first && item <= last ? names[item] : "";
    }

    int formatOf (int item)
    {
        // These are FormatCode values per item. For example, item 1 (delay) gives 6, timeSquare;
        // item 5 (rate) gives 4, rateHz; and item 7 (retrig) gives 10, onOff.
        static const int formats[] = { 0, 6, 0, 6, 6, 4, 5, 10, 10, 2, 2 };
        return item >= first && item <= last ? formats[item] : 0;
    }
}

//==============================================================================
namespace ControlProperty
{
    // Each default here matches the one documented beside its identifier in the header.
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
        // Either flag counts on its own, so a ctrl plus left-button press is still a context
        // click.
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
        // For example, a value of 0.3 in 0..1 moves silently to 0 and then back to 0.3. A value
        // already at the minimum moves to 1 instead, so the second call is always a real change.
        const auto away = value != slider.getMinimum() ? slider.getMinimum() : slider.getMaximum();
        slider.setValue (away, juce::dontSendNotification);
        // The synchronous notification means listeners have run before this function returns.
        slider.setValue (value, juce::sendNotificationSync);
    }

    float ratio (float numerator, float denominator)
    {
        // A NaN denominator fails the > 0 test, so zero, negative and NaN denominators all give 0,
        // as does an infinite or NaN numerator: ratio (5, 0) is 0.
        if (! (denominator > 0.0f) || ! std::isfinite (numerator))
            return 0.0f;
        return numerator / denominator;
    }

    double clampOr (double value, double lo, double hi, double fallback)
    {
        // NaN is tested first so that it becomes the fallback. Infinities still end up at lo or
        // hi.
        if (std::isnan (value))
            return fallback;
        return juce::jlimit (lo, hi, value);
    }
}

namespace ControlPaint
{
    juce::ColourGradient vertical (juce::uint32 top, float topY, juce::uint32 bottom, float bottomY)
    {
        // Both points share x = 0, so the colour changes only with y; false makes it linear rather
        // than radial.
        return { juce::Colour (top), 0.0f, topY, juce::Colour (bottom), 0.0f, bottomY, false };
    }

    juce::ColourGradient valueBlue (float height, bool highlighted)
    {
        return highlighted ? vertical (0xffe9f9ff, 0.0f, 0xffadd0ff, height)
                           : vertical (0xff62d3ff, 0.0f, 0xff007eff, height);
    }

    juce::PathStrokeType roundStroke (float width, juce::PathStrokeType::EndCapStyle end)
    {
        return { width, juce::PathStrokeType::curved, end };
    }
}

//==============================================================================
void ToggleImageButton::mouseDown (const juce::MouseEvent& e)
{
    // A context click never reaches Button, so it can neither press nor toggle the button. The
    // drag and up handlers below apply the same filter.
    if (! ControlMouse::isContextClick (e))
        Button::mouseDown (e);
}

void ToggleImageButton::mouseDrag (const juce::MouseEvent& e)
{
    if (! ControlMouse::isContextClick (e))
        Button::mouseDrag (e);
}

void ToggleImageButton::mouseUp (const juce::MouseEvent& e)
{
    if (! ControlMouse::isContextClick (e))
        Button::mouseUp (e);
}

//==============================================================================
juce::String generalNumberText (double v)
{
    std::ostringstream s;
    // -0.0 compares equal to 0.0, so it is printed as +0.0. The stream's default precision gives
    // up to six significant digits.
    s << (v == 0.0 ? 0.0 : v); // no "-0"
    return s.str();
}

juce::String formatValueText (int formatCode, double x)
{
    return DisplayFormat::valueToText (formatCode, x);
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
        void setValueAsString (const juce::String& text) override { setValue (DisplayFormat::textToValue (owner.getFormat (item), text)); }
        // The range is always the normalised 0..1 with a 0.01 step, whatever unit the value text
        // shows.
        AccessibleValueRange getRange() const override { return { { 0.0, 1.0 }, 0.01 }; }

        // Setting the value is bracketed as drag start, set with notification, then drag end. This
        // way listeners see one complete gesture, the same as a mouse edit. The end value passed
        // is always 0.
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
    // The title is read once from the owner's virtual getName, which is why the owner must already
    // be fully constructed.
    setTitle (owner.getName (item));
    // Passing clicks through lets every mouse event land on the owning control beneath.
    setInterceptsMouseClicks (false, false);
    setVisible (true);
}

// This keeps the accessor covering the whole owner after every resize.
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
    // The children are detached before the vector member releases them at the end of destruction.
    for (auto& a : accessors)
        removeChildComponent (a.get());
}

double ControlUI::getVal (int) const { return 0.0; }

std::unique_ptr<juce::AccessibilityHandler> ControlUI::createAccessibilityHandler()
{
    // The control itself is a group; its items appear as the ItemAccessor children.
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::group);
}

void ControlUI::addAccessibleItem (int item)
{
    // The vector owns the accessor; the component tree only refers to it.
    accessors.push_back (std::make_unique<ItemAccessor> (*this, item));
    addAndMakeVisible (*accessors.back());
    // Bounds are set now because parentSizeChanged only fires on later resizes.
    accessors.back()->setBounds (getLocalBounds());
}

void ControlUI::addListener (Listener* l)
{
    // Null listeners are dropped, but duplicates are not checked.
    if (l != nullptr)
        listeners.add (l);
}

template <typename Call>
void ControlUI::callListeners (Call&& call)
{
    // Iteration runs from the last element down to 0, giving the newest-first order the header
    // promises.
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
    // For example, hover item 3 gives 16, and no hover (0) gives 13.
    getProperties().set (ControlProperty::parameterIndex, ControlItem::parameterIndexBase + hoverItem);
}
