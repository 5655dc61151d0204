// The committed panel art under the window's controls: sampled at the layout table's own
// positions, the art shows a dark groove under every value arc, a dark screen under every
// control that draws lines, and a light window under every dark read-out text.

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include "BinaryData.h"
#include "editor/EditorLayout.h"

namespace
{
namespace L = ovarn::layout;

class PanelArt : public ::testing::Test
{
protected:
    /** Brightness of the art under a window position (the art is at twice the size). */
    float brightnessAt (juce::Point<float> p) const
    {
        return panel.getPixelAt (juce::roundToInt (p.x * 2.0f), juce::roundToInt (p.y * 2.0f)).getPerceivedBrightness();
    }

    static juce::Point<float> centreOf (L::Box b) { return { (float) b.x + (float) b.w * 0.5f, (float) b.y + (float) b.h * 0.5f }; }
    static juce::Point<float> roundCentre (L::Box b) { return { (float) b.x + (float) b.w * 0.5f, (float) b.y + (float) b.w * 0.5f }; }

    const juce::Image panel = juce::ImageCache::getFromMemory (BinaryData::body2x_png, BinaryData::body2x_pngSize);
    static constexpr float dark = 0.1f, light = 0.5f;
};
} // namespace

TEST_F (PanelArt, LargeKnobArcsRunInAGroove)
{
    for (auto knob : { L::pitchKnob, L::formantKnob })
    {
        const auto c = roundCentre (knob);
        const float radius = (float) knob.w * 0.5f - (float) L::panel::knobArcInset;
        for (float degrees = -130.0f; degrees <= 130.0f; degrees += 10.0f)
            EXPECT_LT (brightnessAt (c.getPointOnCircumference (radius, juce::degreesToRadians (degrees))), dark)
                << "knob at " << knob.x << ", angle " << degrees;

        // and the pointer's circle lies on the raised cap, not in the groove
        EXPECT_GT (brightnessAt (c.getPointOnCircumference ((float) knob.w * 0.5f - (float) L::panel::knobPointerInset, 0.0f)), dark);
    }
}

TEST_F (PanelArt, ModulationRingsRunInGroovesOverTheirHalves)
{
    const float pi = juce::MathConstants<float>::pi;
    for (auto [pitchRing, formantRing] : { std::pair { L::pitchLfoRing, L::formantLfoRing },
                                           std::pair { L::pitchEnvRing, L::formantEnvRing } })
    {
        const float r = (float) pitchRing.w * 0.5f - (float) L::panel::modRingInset;
        for (float f = -1.0f; f <= 1.0f; f += 0.125f)
        {
            EXPECT_LT (brightnessAt (roundCentre (pitchRing).getPointOnCircumference (r, f * pi * 0.93f * 0.5f)), dark) << f;
            EXPECT_LT (brightnessAt (roundCentre (formantRing).getPointOnCircumference (r, pi + f * pi * 0.88f * 0.5f)), dark) << f;
        }
    }
}

TEST_F (PanelArt, LineDrawingControlsSitOnDarkScreens)
{
    const L::Box screens[] = { L::crossfadeBar, L::envEditor, L::ampEditor, L::loopDisplay, L::wetBar,
                               L::within (L::lfoPanel, L::lfo::curveView) };
    for (auto box : screens)
    {
        // points spread over the box, off the faint graticule lines of the screens
        for (auto [fx, fy] : { std::pair { 0.45f, 0.4f }, { 0.3f, 0.35f }, { 0.7f, 0.35f }, { 0.3f, 0.65f }, { 0.7f, 0.65f } })
        {
            const juce::Point<float> p ((float) box.x + (float) box.w * fx, (float) box.y + (float) box.h * fy);
            EXPECT_LT (brightnessAt (p), dark) << "box at " << box.x << ", " << box.y;
        }
    }
}

TEST_F (PanelArt, DarkReadoutTextHasALightWindow)
{
    // the big knobs' read-outs and the steppers' values are set in a dark grey
    EXPECT_GT (brightnessAt (centreOf ({ L::pitchLabel.x, L::pitchLabel.y, L::pitchLabel.w, 16 })), light);
    EXPECT_GT (brightnessAt (centreOf ({ L::formantLabel.x, L::formantLabel.y, L::formantLabel.w, 16 })), light);
    for (auto stepper : { L::polySelector, L::wheelUp, L::wheelDown })
        EXPECT_GT (brightnessAt ({ (float) stepper.centreX(), (float) (stepper.y + L::stepper::valueRowY + L::stepper::valueRowH / 2) }), light)
            << "stepper at " << stepper.x;
}

TEST_F (PanelArt, LightReadoutTextStandsOnDarkPanel)
{
    // the section read-outs are light grey: no light window under them
    for (auto label : { L::crossfadeLabel, L::lfoLabel, L::envLabel, L::ampLabel, L::polyLabel, L::glideLabel })
        EXPECT_LT (brightnessAt (centreOf ({ label.x, label.y, label.w, 16 })), 0.3f) << "label at " << label.x;
}
