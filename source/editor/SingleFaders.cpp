/*
 * Implements the editor's single-value sliders: a linear base with a crossfade bar and a wet bar
 * drawn on it, a small rotary knob, and a three-zone stepper used for the pitch-wheel ranges and
 * the voice count. All of them start from the same continuous 0..1 setup. The linear faders and
 * the knob pass context clicks to ControlMouse, which re-announces the value instead of moving it.
 * Value text comes from formatValueText with the format code stored in each slider's properties.
 * The stepper pauses an outside polling timer from press to release, and it sets a flag so that
 * the drag and release after an arrow click never reach the base Slider.
 */
#include "editor/SingleFaders.h"
#include "editor/EditorLayout.h"
#include "BinaryData.h"
#include <cmath>

namespace
{
    using ControlPaint::roundStroke;
    using ControlPaint::vertical;

    /** Settings every single-value slider starts with: 0..1, no text box, named for tooltips
        and assistive technology. */
    void initialise (juce::Slider& s, const juce::String& name, juce::Slider::SliderStyle style)
    {
        s.setName (name);
        s.setTitle (name);
        s.setSliderStyle (style);
        s.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        s.setRange (0.0, 1.0, 0.0);
        // This is needed because LinearFader::paint highlights on hover, and without it the
        // control would not redraw when the mouse enters or leaves.
        s.setRepaintsOnMouseActivity (true);
    }

    juce::Image loadImage (const char* data, int size)
    {
        return juce::ImageCache::getFromMemory (data, size);
    }
}

//==============================================================================
LinearFader::LinearFader (const juce::String& name, SliderStyle style)
{
    initialise (*this, name, style);
    getProperties().set (ControlProperty::isRotary, false);
    getProperties().set (ControlProperty::format, FormatCode::percent);
}

LinearFader::~LinearFader() = default;

void LinearFader::mouseDown (const juce::MouseEvent& e)
{
    // A context click never reaches Slider, so it can neither start a drag nor change the value.
    if (ControlMouse::isContextClick (e))
        ControlMouse::reannounce (*this);
    else if (! getLocalBounds().isEmpty()) // a linear drag over no pixels would divide by zero
        Slider::mouseDown (e);
}

void LinearFader::paint (juce::Graphics& g)
{
    drawFader (g, isMouseOverOrDragging());
}

juce::String LinearFader::getTooltip()                 { return getName(); }
juce::String LinearFader::getTextFromValue (double v)  { return formatValueText (ControlProperty::readFormat (*this), v); }

//==============================================================================
SmoothFader::SmoothFader (const juce::String& name) : LinearFader (name, LinearHorizontal) {}
SmoothFader::~SmoothFader() = default;

void SmoothFader::drawFader (juce::Graphics& g, bool active) const
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    // q is the value's x position: with w = 200 and a value of 0.25 it is 50, and everything below
    // is split at that x.
    const auto q = (float) getValue() * w;

    juce::Path rampUp, rampDown;
    // The first triangle runs from the top-left corner down to (q, h), the second from the
    // bottom-left corner up to (q, 0). Between 0 and q the two overlap in a lower wedge, where the
    // translucent fills add up, and leave an upper wedge empty.
    rampUp.addTriangle (0.0f, 0.0f, q, h, 0.0f, h);
    rampDown.addTriangle (0.0f, h, q, 0.0f, q, h);

    const auto hover = vertical (0x8862d3ff, 0.0f, 0x88007eff, h);
    const auto normal = vertical (0x5562d3ff, 0.0f, 0x55007eff, h);

    g.setGradientFill (active ? hover : normal);
    g.fillPath (rampUp);
    g.fillPath (rampDown);

    g.setGradientFill (normal);
    g.fillRect (juce::Rectangle<float> (q, 0.0f, w - q, h));

    if (active)
    {
        g.setGradientFill (ControlPaint::valueBlue (h, true));
        g.fillRect (juce::Rectangle<float> (q - 2.0f, 0.0f, 4.0f, h));
        g.fillEllipse (q - 4.5f, h * 0.5f - 4.5f, 9.0f, 9.0f);
    }
}

//==============================================================================
WetFader::WetFader (const juce::String& name) : LinearFader (name, LinearBarVertical) {}
WetFader::~WetFader() = default;

void WetFader::drawFader (juce::Graphics& g, bool active) const
{
    const auto h = (float) getHeight();
    // The 9 pixels kept out of the travel are the knob's diameter, so a 4.5-pixel half knob fits
    // at each end.
    const auto b = h - 9.0f;
    // top is the y of the knob's centre: with h = 109, b is 100, and a value of 0.3 gives 100 - 30
    // + 4.5 = 74.5. A value of 0 puts it at 104.5 and a value of 1 at 4.5.
    const auto top = b - (float) getValue() * b + 4.5f;

    juce::Path track;
    track.startNewSubPath (4.5f, 4.5f);
    track.lineTo (4.5f, 4.5f + b);
    g.setColour (juce::Colour (0xff303030));
    g.strokePath (track, roundStroke (3.0f));

    juce::Path level;
    level.startNewSubPath (4.5f, 4.5f + b);
    level.lineTo (4.5f, top);
    g.setGradientFill (ControlPaint::valueBlue (h, active));
    g.strokePath (level, roundStroke (3.0f));
    g.fillEllipse (0.0f, top - 4.5f, 9.0f, 9.0f);
}

//==============================================================================
UPknob::UPknob (const juce::String& name)
{
    initialise (*this, name, Rotary);
}

UPknob::~UPknob() = default;

void UPknob::mouseDown (const juce::MouseEvent& e)
{
    if (ControlMouse::isContextClick (e))
        ControlMouse::reannounce (*this);
    else
        Slider::mouseDown (e);
}

bool UPknob::hitTest (int x, int y)
{
    // The hit area is a disc of radius width/2 centred at (c, c), with the width used for both
    // axes. With a width of 30, the corner point (3, 3) is about 16.97 from the centre, truncates
    // to 16, and is outside.
    const int c = getWidth() / 2;
    return (int) std::hypot ((double) (x - c), (double) (y - c)) < c;
}

void UPknob::paint (juce::Graphics& g)
{
    const auto a = (float) getWidth() * 0.5f;
    const auto r = a - (float) ovarn::layout::panel::smallKnobDotInset;

    juce::Path dot;
    // The start and end angles differ by only 0.002 radians, so the round-capped stroke draws a
    // dot at radius r. Rotating by value times 1.5 pi moves the dot through 270 degrees as the
    // value goes from 0 to 1.
    dot.addCentredArc (a, a, r, r, (float) getValue() * juce::MathConstants<float>::pi * 1.5f,
                       3.927991f, 3.925991f, true);

    g.setColour (juce::Colours::black);
    g.strokePath (dot, roundStroke (3.6f));
    g.setColour (juce::Colour (0xff62bdff));
    g.strokePath (dot, roundStroke (3.5f));
}

juce::String UPknob::getTextFromValue (double v)  { return formatValueText (ControlProperty::readFormat (*this), v); }

//==============================================================================
PWfader::PWfader (const juce::String& name)
{
    initialise (*this, name, RotaryVerticalDrag);
    getProperties().set (ControlProperty::isRotary, false);
    setMouseDragSensitivity (150);

    upImage      = loadImage (BinaryData::icn_triangle_up_regular2x_png,   BinaryData::icn_triangle_up_regular2x_pngSize);
    upLitImage   = loadImage (BinaryData::icn_triangle_up_down2x_png,      BinaryData::icn_triangle_up_down2x_pngSize);
    downImage    = loadImage (BinaryData::icn_triangle_down_regular2x_png, BinaryData::icn_triangle_down_regular2x_pngSize);
    downLitImage = loadImage (BinaryData::icn_triangle_down_hover2x_png,   BinaryData::icn_triangle_down_hover2x_pngSize);
}

PWfader::~PWfader() = default;

void PWfader::makePolyFader (juce::Timer* timer)
{
    pollTimer = timer;
    setChangeNotificationOnlyOnRelease (true);
    getProperties().set (ControlProperty::format, FormatCode::voiceCount);
    setRange (0.0, 1.0, polyStep);
}

int PWfader::zoneAt (int y) const
{
    const int third = getHeight() / 3;
    // middleZone plus 1 is upZone and plus 2 is downZone. With a height of 60, third is 20, so y =
    // 10 gives 2, y = 45 gives 3, and y from 20 to 40 gives 1.
    return middleZone + (y < third ? 1 : 0) + (y > 2 * third ? 2 : 0);
}

void PWfader::mouseEnter (const juce::MouseEvent& e)
{
    zone = zoneAt (e.getPosition().y);
    Slider::mouseEnter (e);
}

void PWfader::mouseMove (const juce::MouseEvent& e)
{
    zone = zoneAt (e.getPosition().y);
    repaint();
    Slider::mouseMove (e);
}

void PWfader::mouseExit (const juce::MouseEvent& e)
{
    zone = noZone;
    Slider::mouseExit (e);
}

void PWfader::mouseDown (const juce::MouseEvent& e)
{
    if (pollTimer != nullptr)
        pollTimer->stopTimer();

    zone = zoneAt (e.getPosition().y);

    if (zone == upZone || zone == downZone)
    {
        // The range clamps the step and snaps it to the slider's interval, so on the voice
        // count every click moves by exactly one voice.
        const auto step = zone == upZone ? arrowStep : -arrowStep;
        setValue (getValue() + step, juce::sendNotificationSync);
        // The base Slider never saw this press, so the flag keeps the drag and release that follow
        // away from it.
        arrowClicked = true;
        return;
    }

    Slider::mouseDown (e);
}

void PWfader::mouseDrag (const juce::MouseEvent& e)
{
    if (! arrowClicked)
        Slider::mouseDrag (e);
}

void PWfader::mouseUp (const juce::MouseEvent& e)
{
    if (arrowClicked)
        arrowClicked = false;
    else
        Slider::mouseUp (e);

    if (pollTimer != nullptr)
        pollTimer->startTimer (100);
}

// Left empty so that Slider's own double-click handling never runs on this control.
void PWfader::mouseDoubleClick (const juce::MouseEvent&) {}

juce::String PWfader::getValueText() const
{
    const auto v = getValue();

    if (pollTimer != nullptr)
    {
        // A value of 0.5 gives 16 voices, 1/32 gives 1, which is shown as Mono, 0 gives Legato,
        // and 1 gives 32.
        const auto n = (int) std::trunc (v * 32.0);
        return n >= 2 ? juce::String (n) : n == 1 ? "Mono" : "Legato";
    }

    const bool down = ControlProperty::readFormat (*this) == FormatCode::wheelDown;
    // A value of 0.5 shows 12 on an up fader and -12 on a down fader; each arrow click adds 1/24,
    // which is one semitone.
    return generalNumberText (24.0 * v - (down ? 24.0 : 0.0));
}

juce::String PWfader::getCaption() const
{
    if (pollTimer != nullptr)
        return {};
    return ControlProperty::readFormat (*this) == FormatCode::wheelDown ? "DN" : "UP";
}

void PWfader::paint (juce::Graphics& g)
{
    namespace S = ovarn::layout::stepper;   // the rows the panel art prints the stepper's boxes for
    const int w = getWidth(), h = getHeight();

    if (zone > noZone)
    {
        const auto placement = juce::RectanglePlacement::centred;
        const auto arrowX = (float) (w / 2 - S::arrowW / 2);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (zone == upZone ? upLitImage : upImage,
                     juce::Rectangle<float> (arrowX, 0.0f, (float) S::arrowW, (float) S::arrowH), placement);
        g.drawImage (zone == downZone ? downLitImage : downImage,
                     juce::Rectangle<float> (arrowX, (float) (h - S::arrowH), (float) S::arrowW, (float) S::arrowH), placement);
    }
    else if (pollTimer == nullptr)
    {
        g.setColour (juce::Colour (0xff767676));
        g.setFont (juce::Font().withPointHeight (8.0f));
        g.drawText (getCaption(), 0, h - S::captionRowFromBottom, w, S::captionRowFromBottom, juce::Justification::centred, false);
    }

    g.setColour (juce::Colour (0xff484848));
    g.setFont (juce::Font().withPointHeight (10.0f));
    g.drawText (getValueText(), 0, S::valueRowY, w, S::valueRowH, juce::Justification::centred, false);
}

juce::String PWfader::getTextFromValue (double v)
{
    return formatValueText (ControlProperty::readFormat (*this), v);
}
