/*
 * Drives the LFO section of the editor. LfoCont holds the fade, rate, shape, retrigger and sync
 * values. LfoUI, the curve view, holds references to those same fields, so both read and write one
 * shared state. Shape and toggle clicks arrive in buttonClicked, drags in the curve view's mouse
 * handlers and typed or host values in setVal; each reports through sendValueChanged and then
 * calls makepath to redraw the curve. setValues is the silent path: it stores polled values and
 * sets the buttons' toggles without notifying anyone.
 */
#include "editor/LfoPanel.h"
#include "editor/EditorLayout.h"
#include "BinaryData.h"
#include <cmath>

namespace
{
    namespace L = ovarn::layout;

    // Copies a layout box into a JUCE rectangle field by field.
    juce::Rectangle<int> rect (L::Box b) { return { b.x, b.y, b.w, b.h }; }

    // One stroke built once and shared by the waveform and both fade edges.
    const juce::PathStrokeType roundStroke = ControlPaint::roundStroke (3.0f);

    // JUCE's ImageCache keeps decoded images, so loading the same embedded data twice reuses one
    // image.
    juce::Image image (const char* data, int size) { return juce::ImageCache::getFromMemory (data, size); }

    // The values match what shapeIndexFor returns (0 to 5) and the shape buttons' order, so that
    // index picks the branch in addWave.
    enum Shape { sine = 0, triangle, saw, square, randomSteps, slew };
}

//==============================================================================
LfoButton::LfoButton (const juce::String& name)
    : ToggleImageButton (name)
{
    // Tags the button with the on/off format, for code that reads ControlProperty formats to show
    // or parse its value.
    getProperties().set (ControlProperty::format, FormatCode::onOff);
    setClickingTogglesState (true);
}

LfoButton::~LfoButton() = default;

void LfoButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    // An on button shows its selected image and goes dark while pressed; an off button lights
    // up while pressed.
    const bool on = getToggleState();
    // Traced: on and pressed gives null (dark); on and not pressed gives the selected image; off
    // and pressed gives the selected image (lit); off, not pressed and under the mouse gives the
    // hover image; otherwise null.
    const juce::Image* toDraw = on != isButtonDown ? &selectedImage
                              : (isMouseOver && ! isButtonDown && ! on) ? &hoverImage : nullptr;
    // An image whose embedded data did not decode is invalid and is skipped.
    if (toDraw != nullptr && toDraw->isValid())
    {
        // the art is drawn at twice its on-screen size; filter it well when shown at 1x
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        // Halving maps the double-size art onto the button's own bounds.
        g.drawImageTransformed (*toDraw, juce::AffineTransform::scale (0.5f));
    }
}

// The tooltip is the button's name, e.g. "sin" or "trig".
juce::String LfoButton::getTooltip() { return getName(); }

//==============================================================================
LfoUI::LfoUI (double& shapeRef, double& fadeRef, double& rateRef, bool& syncRef, bool& retrigRef, LfoCont* ownerToUse)
    : shape (shapeRef), fade (fadeRef), rate (rateRef), sync (syncRef), retrig (retrigRef), owner (ownerToUse)
{
    // Not opaque, so the panel art behind the curve shows through.
    setOpaque (false);
    // fade and rate are LfoCont members declared before curveView, so they are already initialised
    // when this runs.
    fadeAtPress = fade;
    rateAtPress = rate;
}

LfoUI::~LfoUI() = default;

float LfoUI::cyclesFor (double r, bool synced)
{
    auto rf = (float) r;
    if (synced)
        rf = (float) std::trunc (r * 26.0) / 26.0f;
    if (! std::isfinite (rf))
        rf = 0.0f;
    return juce::jmax (0.002f, rf * rf * 27.5625f);
}

int LfoUI::extraCyclesFor (float cycles)
{
    // Adding 0.49 and truncating rounds 0.51 up to 1 and 0.5 down to 0. Since extra + 1 > cycles,
    // the drawn cycles always reach the right edge; 6.89 cycles, for instance, gives 7 extra, so 8
    // cycles are drawn.
    return (int) std::trunc (cycles + 0.49);
}

double LfoUI::nextRandom (juce::uint32& a, juce::uint32& b)
{
    // The value is taken from b before the state advances, so the first call returns the seed's b
    // scaled as a signed number to about ±1.
    const auto v = (double) (juce::int32) b * randomScale;
    const auto oldB = b;
    // Unsigned arithmetic, so the wraparound in the sum is well defined.
    a ^= b;
    b = a + oldB;
    return v;
}

void LfoUI::addWave (int shapeIndex, int extraCycles, float half, float h)
{
    // amp leaves a 2-pixel margin, matching the 2 and h − 2 limits that the other shapes use.
    const auto mid = h * 0.5f;
    const auto amp = mid - 2.0f;
    const auto pi = juce::MathConstants<float>::pi;

    // Square and both random shapes start at the top-left corner; sine, triangle and saw start on
    // the midline.
    if (shapeIndex == square || shapeIndex == randomSteps || shapeIndex == slew)
        wavePath.startNewSubPath (0.0f, 0.0f);
    else
        wavePath.startNewSubPath (0.0f, mid);

    // Reseeded at every rebuild, so the random shapes keep the same steps when the rate or size
    // changes.
    randomA = 0x67452301;
    randomB = 0xefcdab89;

    for (int cycle = 0; cycle <= extraCycles; ++cycle)
    {
        // i counts half-cycles, so cycle c starts at x = 2c · half.
        const auto i = (float) (2 * cycle);
        switch (shapeIndex)
        {
            case sine:
                // JUCE measures arc angles clockwise from 12 o'clock. The first arc runs from 9 to
                // 3 o'clock over the top (the upper hump); the second runs back over the bottom
                // (the lower hump). Both join the current point, since startAsNewSubPath is false.
                wavePath.addArc (i * half, 2.0f, half, h - 4.0f, -pi * 0.5f, pi * 0.5f, false);
                wavePath.addArc ((i + 1.0f) * half, 2.0f, half, h - 4.0f, pi * 1.5f, pi * 0.5f, false);
                break;
            case triangle:
                // Peak at a quarter cycle, trough at three quarters; the next cycle's line climbs
                // from there.
                wavePath.lineTo ((i + 0.5f) * half, 2.0f);
                wavePath.lineTo ((i + 1.5f) * half, h - 2.0f);
                break;
            case saw:
                // Ramps down to the bottom, then jumps straight up at each odd multiple of half,
                // so every ramp after the first spans a whole cycle.
                wavePath.lineTo ((i + 1.0f) * half, h - 2.0f);
                wavePath.lineTo ((i + 1.0f) * half, 2.0f);
                break;
            case square:
            {
                // Edges at the quarter and three-quarter points of the cycle.
                const auto a = (i + 0.5f) * half, b = (i + 1.5f) * half;
                wavePath.lineTo (a, 2.0f);
                wavePath.lineTo (a, h - 2.0f);
                wavePath.lineTo (b, h - 2.0f);
                wavePath.lineTo (b, 2.0f);
                break;
            }
            case randomSteps:
            case slew:
            {
                // The level spans about 0 to 2 · amp. Example: h = 60 gives amp = 28, so a random
                // value of 0.5 gives y = 42.
                const auto y = (float) nextRandom (randomA, randomB) * amp + amp;
                if (shapeIndex == randomSteps)
                {
                    // Holds one level across the whole cycle, two half-widths.
                    wavePath.lineTo (i * half, y);
                    wavePath.lineTo ((i + 2.0f) * half, y);
                }
                else
                {
                    // The control point sits at the cycle's start at the new level, so the curve
                    // bends from the previous level into the new one.
                    wavePath.quadraticTo (i * half, y, (i + 2.0f) * half, y);
                }
                break;
            }
            default: break;
        }
    }
}

void LfoUI::makepath()
{
    const auto w = (float) getWidth(), h = (float) getHeight();

    wavePath.clear();
    const auto cycles = cyclesFor (rate, sync);
    const auto extra = extraCyclesFor (cycles);
    // Example: w = 200 and 6.89 cycles give half ≈ 14.5 pixels.
    const auto half = w / (2.0f * cycles);
    const auto mid = h * 0.5f;

    // Keeps the boundary 10 pixels inside each side: fade 0 gives 10, fade 1 gives w − 10, and
    // fade 0.5 with w = 200 gives 100.
    fadeX = (w - 20.0f) * (float) fade + 10.0f;

    fadeArea.clear();
    // The shaded area is closed on the left; its right side is notched in to fadeX / 2 at
    // mid-height.
    fadeArea.startNewSubPath (0.0f, 0.0f);
    fadeArea.lineTo (fadeX, 0.0f);
    fadeArea.lineTo (fadeX * 0.5f, mid);
    fadeArea.lineTo (fadeX, h);
    fadeArea.lineTo (0.0f, h);
    fadeArea.closeSubPath();

    fadeEdgeUpper.clear();
    // The upper edge runs along the midline to the notch, then up to the boundary's top.
    fadeEdgeUpper.startNewSubPath (0.0f, mid);
    fadeEdgeUpper.lineTo (fadeX * 0.5f, mid);
    fadeEdgeUpper.lineTo (fadeX, 0.0f);

    fadeEdgeLower.clear();
    fadeEdgeLower.startNewSubPath (fadeX, h);
    fadeEdgeLower.lineTo (fadeX * 0.5f, mid);

    // Reads the shared shape value, so a shape change only needs a makepath call to show.
    addWave (LfoCont::shapeIndexFor (shape), extra, half, h);
    repaint();
}

void LfoUI::resized()
{
    // Built here as well as on every value change, so the view is never empty on first show.
    makepath();
}

void LfoUI::setHover (int item)
{
    // Repaints on every call, even when the item is unchanged.
    hoverItem = item;
    repaint();
}

void LfoUI::mouseMove (const juce::MouseEvent& e)  { setHover (fadeX > e.position.x ? ControlItem::lfoFade : ControlItem::lfoRate); }
void LfoUI::mouseEnter (const juce::MouseEvent& e) { setHover (fadeX > e.position.x ? ControlItem::lfoFade : ControlItem::lfoRate); }
void LfoUI::mouseExit (const juce::MouseEvent&)    { setHover (ControlItem::none); }

// Painting goes through drawView so any hover state can be rendered on demand.
void LfoUI::paint (juce::Graphics& g) { drawView (g, hoverItem); }

void LfoUI::drawView (juce::Graphics& g, int highlightedItem) const
{
    const auto h = (float) getHeight();
    // The waveform is highlighted only while the rate is hovered.
    g.setGradientFill (ControlPaint::valueBlue (h, highlightedItem == ControlItem::lfoRate));
    g.strokePath (wavePath, roundStroke);

    // Filled after the wave, so the shading lies over the wave's start.
    g.setGradientFill (ControlPaint::vertical (0xcc0084ad, 0.0f, 0xcc004399, h));
    g.fillPath (fadeArea);

    // The fade edges are stroked only while the fade is hovered.
    if (highlightedItem == ControlItem::lfoFade)
    {
        g.setGradientFill (ControlPaint::valueBlue (h, true));
        g.strokePath (fadeEdgeUpper, roundStroke);
        g.strokePath (fadeEdgeLower, roundStroke);
    }
}

juce::String LfoUI::getTooltip()
{
    // With no item hovered, the owner's getName gets an index outside fade..sync and returns an
    // empty string.
    return owner != nullptr ? owner->getName (hoverItem) : juce::String();
}

void LfoUI::mouseDown (const juce::MouseEvent& e)
{
    // Set on every press, even when nothing is hovered.
    getProperties().set (ControlProperty::parameterIndex, ControlItem::parameterIndexBase + hoverItem);
    const bool owned = hoverItem == ControlItem::lfoFade || hoverItem == ControlItem::lfoRate;
    // When nothing is hovered this takes rate, but owned is then false and the value is not sent.
    const auto value = hoverItem == ControlItem::lfoFade ? fade : rate;

    // A left press records the x position and both starting values, so a drag applies offsets from
    // the press rather than stacking them.
    if (ControlMouse::hasLeftButton (e))
    {
        pressX = e.position.x;
        fadeAtPress = fade;
        rateAtPress = rate;
        if (owned && owner != nullptr)
            owner->sendDragStarted (hoverItem, value);
        makepath();
    }
    else if (owned && owner != nullptr)
    {
        // Any other button reports the current value without starting a drag.
        owner->sendValueChanged (hoverItem, value);
    }
}

void LfoUI::mouseDrag (const juce::MouseEvent& e)
{
    if (! ControlMouse::hasLeftButton (e))
        return;

    // The offset is limited to ±1, so one drag can change a value by at most the whole range.
    const auto dx = (double) juce::jlimit (-1.0f, 1.0f, ControlMouse::ratio (e.position.x - pressX, (float) getWidth()));

    if (hoverItem == ControlItem::lfoFade)
    {
        // The fade is the press value plus the offset, with the press value passed as clampOr's
        // fallback.
        fade = ControlMouse::clampOr (fadeAtPress + dx, 0.0, 1.0, fadeAtPress);
        if (owner != nullptr)
            owner->sendValueChanged (hoverItem, fade);
    }
    else if (hoverItem == ControlItem::lfoRate)
    {
        // Dragging right lowers the rate, stretching the waveform under the pointer.
        rate = ControlMouse::clampOr (rateAtPress - dx, LfoCont::minimumRate, 1.0, rateAtPress);
        if (owner != nullptr)
            owner->sendValueChanged (hoverItem, rate);
    }

    // Rebuilt on each left-button drag, so the shape follows the pointer.
    makepath();
}

void LfoUI::mouseUp (const juce::MouseEvent& e)
{
    // The drag end is reported only for a left-button release on fade or rate, and it carries 0.0,
    // not the current value.
    if (ControlMouse::hasLeftButton (e) && owner != nullptr
        && (hoverItem == ControlItem::lfoFade || hoverItem == ControlItem::lfoRate))
        owner->sendDragEnded (hoverItem, 0.0);
}

// Empty overrides: double-clicks do nothing, and wheel moves no longer pass to the parent as the
// Component default would.
void LfoUI::mouseDoubleClick (const juce::MouseEvent&) {}
void LfoUI::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) {}

//==============================================================================
namespace
{
    struct ButtonLayout
    {
        const char* title;
        // radio identifies the button in buttonClicked (1 to 6 shapes, 7 retrigger, 8 tempo);
        // parameterIndex is stored as a property on it.
        int radio, parameterIndex;
        L::Box bounds;   // within the panel, as the panel art prints it
        // Embedded image data and byte count for each state.
        const char* hover; int hoverSize;
        const char* selected; int selectedSize;
    };

    // In the order of getShapeButton, then "trig" and "tempo".
    const ButtonLayout buttonLayouts[] = {
        { "LFO shape sine",     1, 19, L::lfo::sinButton, BinaryData::btn_sine_hover2x_png, BinaryData::btn_sine_hover2x_pngSize,
                                                          BinaryData::btn_sine_selected2x_png, BinaryData::btn_sine_selected2x_pngSize },
        { "LFO shape triangle", 2, 19, L::lfo::triButton, BinaryData::btn_triangle_hover2x_png, BinaryData::btn_triangle_hover2x_pngSize,
                                                          BinaryData::btn_triangle_selected2x_png, BinaryData::btn_triangle_selected2x_pngSize },
        { "LFO shape saw",      3, 19, L::lfo::sawButton, BinaryData::btn_saw_hover2x_png, BinaryData::btn_saw_hover2x_pngSize,
                                                          BinaryData::btn_saw_selected2x_png, BinaryData::btn_saw_selected2x_pngSize },
        { "LFO shape square",   4, 19, L::lfo::sqrButton, BinaryData::btn_square_hover2x_png, BinaryData::btn_square_hover2x_pngSize,
                                                          BinaryData::btn_square_selected2x_png, BinaryData::btn_square_selected2x_pngSize },
        { "LFO shape random",   5, 19, L::lfo::rndButton, BinaryData::btn_rndm_sqr_hover2x_png, BinaryData::btn_rndm_sqr_hover2x_pngSize,
                                                          BinaryData::btn_rndm_sqr_selected2x_png, BinaryData::btn_rndm_sqr_selected2x_pngSize },
        { "LFO shape slew",     6, 19, L::lfo::slwButton, BinaryData::btn_rndm_sine_hover2x_png, BinaryData::btn_rndm_sine_hover2x_pngSize,
                                                          BinaryData::btn_rndm_sine_selected2x_png, BinaryData::btn_rndm_sine_selected2x_pngSize },
        { "LFO retrigger",      7, 20, L::lfo::trigButton, BinaryData::btn_rtrig_hover2x_png, BinaryData::btn_rtrig_hover2x_pngSize,
                                                           BinaryData::btn_rtrig_selected2x_png, BinaryData::btn_rtrig_selected2x_pngSize },
        { "LFO tempo sync",     8, 21, L::lfo::tempoButton, BinaryData::btn_tempo_hover2x_png, BinaryData::btn_tempo_hover2x_pngSize,
                                                            BinaryData::btn_tempo_selected2x_png, BinaryData::btn_tempo_selected2x_pngSize },
    };

}

LfoCont::LfoCont()
{
    setOpaque (false);
    setInterceptsMouseClicks (false, true);
    setTitle ("LFO");

    // Must match the order of buttonLayouts, because both are indexed by the same i.
    LfoButton* buttons[] = { &sinButton, &triButton, &sawButton, &sqrButton, &rndButton, &slwButton, &trigButton, &tempoButton };

    for (size_t i = 0; i < std::size (buttons); ++i)
    {
        auto& b = *buttons[i];
        const auto& layout = buttonLayouts[i];
        b.hoverImage = image (layout.hover, layout.hoverSize);
        b.selectedImage = image (layout.selected, layout.selectedSize);
        b.setTitle (layout.title);
    }

    // The first six are the shapes; in one radio group, turning one on turns the others off.
    for (size_t i = 0; i < 6; ++i)
        buttons[i]->setRadioGroupId (shapeRadioGroup);

    for (auto* b : buttons)
        b->addListener (this);

    for (size_t i = 0; i < std::size (buttons); ++i)
    {
        auto& b = *buttons[i];
        // buttonClicked reads this radio code back to tell which button was clicked.
        b.getProperties().set (ControlProperty::radio, buttonLayouts[i].radio);
        addAndMakeVisible (b);
        b.getProperties().set (ControlProperty::parameterIndex, buttonLayouts[i].parameterIndex);
    }

    addAndMakeVisible (curveView);
    // mouseDown overwrites this with the base plus the hovered item.
    curveView.getProperties().set (ControlProperty::parameterIndex, 17);

    addAccessibleItem (ControlItem::lfoFade);
    addAccessibleItem (ControlItem::lfoRate);
}

LfoCont::~LfoCont()
{
    // Removes this listener from all eight buttons, the same set added in the constructor.
    for (auto* b : { &trigButton, &tempoButton, &sinButton, &triButton, &sawButton, &sqrButton, &rndButton, &slwButton })
        b->removeListener (this);
}

LfoButton& LfoCont::getShapeButton (int index) noexcept
{
    LfoButton* shapes[] = { &sinButton, &triButton, &sawButton, &sqrButton, &rndButton, &slwButton };
    // Out-of-range indices clamp: −3 gives sin and 9 gives slw.
    return *shapes[juce::jlimit (0, 5, index)];
}

void LfoCont::resized()
{
    for (int i = 0; i < 6; ++i)
        getShapeButton (i).setBounds (rect (buttonLayouts[i].bounds));
    // Entries 6 and 7 of the table are "trig" and "tempo".
    trigButton.setBounds (rect (buttonLayouts[6].bounds));
    tempoButton.setBounds (rect (buttonLayouts[7].bounds));
    curveView.setBounds (rect (L::lfo::curveView));
}

int LfoCont::shapeIndexFor (double s)
{
    // Zero, negatives and NaN all select sin.
    if (! (s > 0.0)) // also catches a value that is not a number
        return 0;
    // Inverts buttonClicked's (r − 1)/5: 0.2 → 1.2 → 1 (tri), 0.6 → 3.6 → 3 (sqr), and 1.0 → 6,
    // which clamps to 5 (slw).
    return juce::jmin ((int) std::trunc (juce::jmin (s, 1.0) * 6.0), 5);
}

void LfoCont::setVal (int index, double value, bool notify)
{
    // stored is what was kept after the range check, so listeners hear the value in use; booleans
    // are sent as 1 or 0.
    double stored = 0.0;
    bool owned = true;

    switch (index)
    {
        case ControlItem::lfoFade:   stored = fade  = ControlMouse::clampOr (value, 0.0, 1.0, fade); break;
        case ControlItem::lfoRate:   stored = rate  = ControlMouse::clampOr (value, minimumRate, 1.0, rate); break;
        case ControlItem::lfoShape:  stored = shape = ControlMouse::clampOr (value, 0.0, 1.0, shape); break;
        case ControlItem::lfoRetrig: retrig = value > 0.0; stored = retrig ? 1.0 : 0.0; break;
        case ControlItem::lfoSync:   sync = value > 0.0;   stored = sync ? 1.0 : 0.0; break;
        // An index outside the five items is not announced, but the curve is still rebuilt.
        default: owned = false; break;
    }

    if (owned && notify)
        sendValueChanged (index, stored);

    curveView.makepath();
}

double LfoCont::getVal (int index) const
{
    switch (index)
    {
        case ControlItem::lfoFade:   return fade;
        case ControlItem::lfoRate:   return rate;
        case ControlItem::lfoShape:  return shape;
        // Booleans are reported as 1 or 0; unknown indices give 0.
        case ControlItem::lfoRetrig: return retrig ? 1.0 : 0.0;
        case ControlItem::lfoSync:   return sync ? 1.0 : 0.0;
        default: return 0.0;
    }
}

juce::String LfoCont::getName (int index) const
{
    // Relies on the items being numbered consecutively from fade to sync.
    return index >= ControlItem::lfoFade && index <= ControlItem::lfoSync ? ControlItem::nameOf (index) : juce::String();
}

int LfoCont::getFormat (int index) const
{
    if (index == ControlItem::lfoRate)
        return sync ? FormatCode::tempoDivision : FormatCode::rateHz;
    return index >= ControlItem::lfoFade && index <= ControlItem::lfoSync ? ControlItem::formatOf (index) : 0;
}

void LfoCont::buttonClicked (juce::Button* button)
{
    const int r = ControlProperty::readRadio (*button);
    const bool on = button->getToggleState();

    // Only a shape button turning on sets the shape; one reporting off is ignored.
    if (r >= 1 && r <= 6 && on)
    {
        // Example: r = 1 (sin) gives 0, r = 3 (saw) gives 0.4 and r = 6 (slw) gives 1.0.
        shape = (r - 1) / 5.0;
        sendValueChanged (ControlItem::lfoShape, shape);
    }
    else if (r == 8)
    {
        sync = on;
        sendValueChanged (ControlItem::lfoSync, on ? 1.0 : 0.0);
    }
    else if (r == 7)
    {
        retrig = on;
        sendValueChanged (ControlItem::lfoRetrig, on ? 1.0 : 0.0);
    }

    curveView.makepath();
}

void LfoCont::setValues (double newFade, double newRate, double newShape, bool newRetrig, bool newSync)
{
    // Kept in the items' ranges before comparing, so that an out-of-range parameter does not
    // redraw the panel at every poll.
    newFade = ControlMouse::clampOr (newFade, 0.0, 1.0, fade);
    newRate = ControlMouse::clampOr (newRate, minimumRate, 1.0, rate);
    newShape = ControlMouse::clampOr (newShape, 0.0, 1.0, shape);

    if (newFade == fade && newRate == rate && newShape == shape && newRetrig == retrig && newSync == sync)
        return;

    fade = newFade;
    rate = newRate;
    shape = newShape;
    retrig = newRetrig;
    sync = newSync;
    curveView.makepath();

    // dontSendNotification keeps buttonClicked from running, so polled values are not sent back
    // out.
    trigButton.setToggleState (retrig, juce::dontSendNotification);
    tempoButton.setToggleState (sync, juce::dontSendNotification);
    // Turning the selected shape on turns the rest of its radio group off.
    getShapeButton (shapeIndexFor (shape)).setToggleState (true, juce::dontSendNotification);
}
