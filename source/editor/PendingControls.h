#pragma once
// Minimal stand-ins for the control families that have not landed yet; each goes as soon as
// its real class arrives.
#include "ControlUI.h"

struct SimpleSliderBase : juce::Slider
{
    SimpleSliderBase (const juce::String& n, int format, bool rotary) : juce::Slider (n)
    {
        getProperties().set ("format", format);
        if (! rotary) getProperties().set ("isrotary", false);
        setSliderStyle (rotary ? Rotary : LinearHorizontal);
    }
};
struct PitchFader : SimpleSliderBase { explicit PitchFader (const juce::String& n) : SimpleSliderBase (n, 1, true) {} };
struct FormFader : SimpleSliderBase { explicit FormFader (const juce::String& n) : SimpleSliderBase (n, 1, true) {} };
struct PitchModFader : SimpleSliderBase { explicit PitchModFader (const juce::String& n) : SimpleSliderBase (n, 1, true) {} };
struct FormModFader : SimpleSliderBase { explicit FormModFader (const juce::String& n) : SimpleSliderBase (n, 13, true) {} };
struct LinkButton : juce::Button
{
    explicit LinkButton (const juce::String& n) : juce::Button (n) { setClickingTogglesState (true); getProperties().set ("format", 10); }
    void paintButton (juce::Graphics&, bool, bool) override {}
};
template <int First, int Count>
struct ItemsControl : ControlUI
{
    double v[Count] {};
    void setVal (int i, double x, bool n) override
    {
        if (i < First || i >= First + Count) return;
        v[i - First] = juce::jlimit (0.0, 1.0, x);
        if (n) sendValueChanged (i, v[i - First]);
    }
    juce::String getName (int i) const override { return i >= First && i < First + Count ? ControlItem::nameOf (i) : juce::String(); }
    int getFormat (int i) const override { return i >= First && i < First + Count ? ControlItem::formatOf (i) : 0; }
};
struct EnvUI : ItemsControl<1, 3> { void setValues (double a, double b, double c) { v[0] = a; v[1] = b; v[2] = c; } };
struct AmpUI : ItemsControl<9, 2> { void setValues (double a, double b) { v[0] = a; v[1] = b; } };
struct LfoCont : ItemsControl<4, 5> { void setValues (double a, double b, double c, bool d, bool e) { v[0] = a; v[1] = b; v[2] = c; v[3] = d; v[4] = e; } };
