/*
 * Draws the pitch and formant rings and the link button from vector paths and cached images.
 * SemitoneFader sets each ring up as a 0..1 rotary slider with no text box and stores its format
 * code in the component properties for getTextFromValue. During a drag it swaps the snapping
 * interval: one semitone, or one cent with shift held, then back to one cent on mouse up. The four
 * subclasses differ in rotary range, format code, hit area and painting, which goes through
 * paintLargeKnob or paintHalfRing. LinkButton picks one of three images from its toggle and hover
 * state.
 */
#include "editor/PitchFaders.h"
#include "editor/EditorLayout.h"
#include "BinaryData.h"
#include <cmath>

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;

    using ControlPaint::roundStroke;
    using ControlPaint::vertical;

    /** The large knobs: a bar from 12 o'clock to the value and a dot with a thin black rim on
        an inner ring. */
    void paintLargeKnob (juce::Graphics& g, const juce::Slider& s, juce::uint32 top, juce::uint32 bottom)
    {
        const auto w = (float) s.getWidth(), h = (float) s.getHeight();
        const auto gradient = vertical (top, 0.0f, bottom, 0.75f * h);
        namespace P = ovarn::layout::panel;   // the radii the panel art grooves and caps are drawn for
        const auto a = w * 0.5f, r = a - (float) P::knobArcInset;
        // 1.5π turns the 0..1 value into a 270° sweep, and subtracting 3π/4 centres it. A value of
        // 0 gives -135°, 0.5 gives 0 (12 o'clock) and 1 gives +135°, with angles measured
        // clockwise from 12 o'clock.
        const auto angle = (float) s.getValue() * pi * 1.5f - 2.3561945f;

        juce::Path arc, pointer;
        // The arc runs from 12 o'clock to the value, so it grows to the left or right of centre.
        arc.addCentredArc (a, a, r, r, 0.0f, 0.0f, angle, true);
        const auto pointerRadius = a - (float) P::knobPointerInset;
        // This arc is only 0.002 rad long; the round stroke caps turn it into a dot.
        pointer.addCentredArc (a, a, pointerRadius, pointerRadius, 0.0f, angle + 0.001f, angle - 0.001f, true);

        g.setColour (juce::Colours::black);
        // The black pass is 0.1 wider than the gradient pass drawn over it, which leaves a 0.05
        // rim on each side.
        g.strokePath (pointer, roundStroke (6.1f));
        g.setGradientFill (gradient);
        g.strokePath (arc, roundStroke (4.0f));
        g.strokePath (pointer, roundStroke (6.0f));
    }

    /** The half rings: a bar from the half's middle to the value and a dot at its end. */
    void paintHalfRing (juce::Graphics& g, const juce::Slider& s, const juce::ColourGradient& gradient,
                        float span, float offset, float rotation)
    {
        const auto a = (float) s.getWidth() * 0.5f, r = a - (float) ovarn::layout::panel::modRingInset;
        // The offset is half of π * span, so 0.5 lands at the middle of the half ring. For the
        // pitch ring, 0.93π gives about ±84° around that middle.
        const auto angle = (float) s.getValue() * pi * span - offset;

        juce::Path arc, dot;
        // rotation turns the whole arc about the centre; π moves the zero point from 12 o'clock to
        // 6 o'clock.
        arc.addCentredArc (a, a, r, r, rotation, 0.0f, angle, true);
        dot.addCentredArc (a, a, r, r, rotation, angle + 0.001f, angle - 0.001f, true);

        g.setGradientFill (gradient);
        g.strokePath (arc, roundStroke (4.0f));
        g.strokePath (dot, roundStroke (9.0f));
    }
}

//==============================================================================
SemitoneFader::SemitoneFader (const juce::String& name, int format, float startAngle, float endAngle)
{
    setName (name);
    setTitle (name);
    setSliderStyle (Rotary);
    setTextBoxStyle (NoTextBox, true, 0, 0);
    setRange (0.0, 1.0, 0.0);
    // true stops the drag at the ends instead of wrapping round.
    setRotaryParameters (startAngle, endAngle, true);
    setRepaintsOnMouseActivity (true);
    getProperties().set (ControlProperty::format, format);
}

SemitoneFader::~SemitoneFader() = default;

void SemitoneFader::setDragStep (const juce::MouseEvent& e)
{
    // A coarser step snaps the current value to it, silently.
    setRange (0.0, 1.0, e.mods.isShiftDown() ? centStep : semitoneStep);
}

void SemitoneFader::mouseDown (const juce::MouseEvent& e)
{
    // Context clicks return before Slider::mouseDown, so they start no drag and change no value.
    if (ControlMouse::isContextClick (e))
    {
        ControlMouse::reannounce (*this);
        return;
    }

    setDragStep (e);
    Slider::mouseDown (e);
}

void SemitoneFader::mouseDrag (const juce::MouseEvent& e)
{
    // The step is re-read on every drag event, so pressing or releasing shift mid-drag changes it
    // at once.
    setDragStep (e);
    Slider::mouseDrag (e);
}

void SemitoneFader::mouseUp (const juce::MouseEvent& e)
{
    // Back to the fine step, so values that arrive between gestures are kept to the cent rather
    // than snapped to semitones.
    setRange (0.0, 1.0, centStep);
    Slider::mouseUp (e);
}

juce::String SemitoneFader::getTextFromValue (double v)
{
    return formatValueText (ControlProperty::readFormat (*this), v);
}

int SemitoneFader::distanceFromCentre (int x, int y) const
{
    const int c = getWidth() / 2;
    // Both axes are measured from width / 2. With width 100, the point (80, 90) lies hypot(30, 40)
    // = 50 away, and the hit tests reject it because they need less than 50.
    return (int) std::hypot ((double) (x - c), (double) (y - c));
}

//==============================================================================
PitchFader::PitchFader (const juce::String& name)
    : SemitoneFader (name, FormatCode::semitones, 3.926991f, 8.63938f) {}
PitchFader::~PitchFader() = default;

bool PitchFader::hitTest (int x, int y)    { return distanceFromCentre (x, y) < getWidth() / 2; }
void PitchFader::paint (juce::Graphics& g) { paintLargeKnob (g, *this, 0xff93ff66, 0xff44f2ca); }

FormFader::FormFader (const juce::String& name)
    : SemitoneFader (name, FormatCode::semitones, 3.926991f, 8.63938f) {}
FormFader::~FormFader() = default;

bool FormFader::hitTest (int x, int y)    { return distanceFromCentre (x, y) < getWidth() / 2; }
void FormFader::paint (juce::Graphics& g) { paintLargeKnob (g, *this, 0xfff76b1c, 0xfffa61c6); }

//==============================================================================
PitchModFader::PitchModFader (const juce::String& name)
    : SemitoneFader (name, FormatCode::semitones, 4.712389f, 7.853982f) {}
PitchModFader::~PitchModFader() = default;

bool PitchModFader::hitTest (int x, int y)
{
    // Only the upper half counts; a point on the middle row belongs to neither half ring.
    return distanceFromCentre (x, y) < getWidth() / 2 && y < getHeight() / 2;
}

void PitchModFader::paint (juce::Graphics& g)  { drawFader (g, isMouseOverOrDragging()); }
juce::String PitchModFader::getTooltip()        { return getName(); }

void PitchModFader::drawFader (juce::Graphics& g, bool highlighted) const
{
    const auto h = (float) getHeight();
    const auto gradient = highlighted ? vertical (0xffdcffcd, 0.0f, 0xfff8fffd, 0.75f * h)
                                      : vertical (0xff93ff66, 0.0f, 0xff44f2ca, 0.75f * h);
    // A green gradient from the top down to three quarters of the height, in paler colours while
    // highlighted.
    paintHalfRing (g, *this, gradient, 0.93f, 1.4608406f, 0.0f);
}

FormModFader::FormModFader (const juce::String& name)
    : SemitoneFader (name, FormatCode::semitonesInverted, 1.5707964f, 4.712389f) {}
FormModFader::~FormModFader() = default;

bool FormModFader::hitTest (int x, int y)
{
    return distanceFromCentre (x, y) < getWidth() / 2 && y > getHeight() / 2;
}

void FormModFader::paint (juce::Graphics& g)  { drawFader (g, isMouseOverOrDragging()); }
juce::String FormModFader::getTooltip()        { return getName(); }

void FormModFader::drawFader (juce::Graphics& g, bool highlighted) const
{
    const auto h = (float) getHeight();
    const auto gradient = highlighted ? vertical (0xffffc5e4, 0.5f * h, 0xfffff7f7, h)
                                      : vertical (0xffff2da3, 0.5f * h, 0xffff8f4f, h);
    // The gradient spans the lower half, from the middle down to the bottom edge.
    paintHalfRing (g, *this, gradient, 0.88f, 1.3823009f, pi);
}

//==============================================================================
LinkButton::LinkButton (const juce::String& name)
    : ToggleImageButton (name)
{
    setTitle (name);
    getProperties().set (ControlProperty::format, FormatCode::onOff);
    setClickingTogglesState (true);

    offHoverImage = juce::ImageCache::getFromMemory (BinaryData::broken_link_hover2x_png, BinaryData::broken_link_hover2x_pngSize);
    onImage       = juce::ImageCache::getFromMemory (BinaryData::link2x_png, BinaryData::link2x_pngSize);
    onHoverImage  = juce::ImageCache::getFromMemory (BinaryData::link_hover2x_png, BinaryData::link_hover2x_pngSize);
}

LinkButton::~LinkButton() = default;

void LinkButton::paintButton (juce::Graphics& g, bool isMouseOver, bool)
{
    const auto on = getToggleState();
    // Off and not hovered yields no image, which leaves the panel art beneath visible.
    const juce::Image* image = on ? (isMouseOver ? &onHoverImage : &onImage)
                                  : (isMouseOver ? &offHoverImage : nullptr);
    if (image != nullptr)
    {
        // the art is drawn at twice its on-screen size; filter it well when shown at 1x
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImageTransformed (*image, juce::AffineTransform::scale (0.5f));
    }
}

juce::String LinkButton::getTooltip() { return getName(); }
