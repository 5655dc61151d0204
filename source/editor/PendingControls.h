#pragma once
// Minimal stand-ins for the control families that have not landed yet; each goes as soon as
// its real class arrives.
#include "ControlUI.h"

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
struct LfoCont : ItemsControl<4, 5> { void setValues (double a, double b, double c, bool d, bool e) { v[0] = a; v[1] = b; v[2] = c; v[3] = d; v[4] = e; } };
