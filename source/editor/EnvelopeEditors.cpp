/*
 * Draws and edits the two envelope editors. DrawnEnvelope lights the item found under the pointer
 * on each move. On a left press it has the subclass remember the press and announces a drag start.
 * EnvUI and AmpUI hold their values, rebuild paths, handles and split positions in makepath, and
 * paint them. A drag sets a value from its value at press plus the pointer's horizontal travel as
 * a fraction of the width, reports it with sendValueChanged and redraws; a press acts on the item
 * lit by the last move or enter.
 */
#include "editor/EnvelopeEditors.h"

namespace
{
    void strokeWith (juce::Graphics& g, const juce::Path& p, bool highlighted, float h,
                     juce::PathStrokeType::EndCapStyle cap = juce::PathStrokeType::rounded)
    {
        g.setGradientFill (ControlPaint::valueBlue (h, highlighted));
        g.strokePath (p, ControlPaint::roundStroke (3.0f, cap));
    }

    /** The horizontal drag over the control's width, limited to one width either way. */
    float widthFraction (float offset, float width)
    {
        // Bounding means one drag moves a value by at most the whole 0..1 range either way.
        return juce::jlimit (-1.0f, 1.0f, ControlMouse::ratio (offset, width));
    }

    // Keeps values in 0..1; every caller passes the value already held, or held at press, as
    // clampOr's fallback.
    double unit (double v, double fallback) { return ControlMouse::clampOr (v, 0.0, 1.0, fallback); }
}

//==============================================================================
void DrawnEnvelope::setHover (int item)
{
    hoverItem = item;
    repaint();
}

void DrawnEnvelope::mouseMove (const juce::MouseEvent& e)  { setHover (itemAt (e.position.x)); }
void DrawnEnvelope::mouseEnter (const juce::MouseEvent& e) { setHover (itemAt (e.position.x)); }
void DrawnEnvelope::mouseExit (const juce::MouseEvent&)    { setHover (ControlItem::none); }

void DrawnEnvelope::mouseDown (const juce::MouseEvent& e)
{
    // The press acts on the item lit by the last move or enter, not on a fresh hit test of this
    // event.
    markPressedItem (hoverItem);
    auto* value = valueOf (hoverItem);

    if (ControlMouse::hasLeftButton (e))
    {
        rememberPress (e);
        if (value != nullptr)
            sendDragStarted (hoverItem, *value);
    }
    else if (value != nullptr)
    {
        // A non-left press only re-sends the current value; no drag begins.
        sendValueChanged (hoverItem, *value);
    }
}

void DrawnEnvelope::mouseUp (const juce::MouseEvent& e)
{
    // Only an item whose drag was announced is ended, so begin and end stay paired.
    if (ControlMouse::hasLeftButton (e) && valueOf (hoverItem) != nullptr)
        sendDragEnded (hoverItem, 0.0);
}

void DrawnEnvelope::resized() { makepath(); }

double DrawnEnvelope::getVal (int index) const
{
    // valueOf is non-const, so const is cast away only to read. An item of another editor reads as
    // 0.
    auto* v = const_cast<DrawnEnvelope*> (this)->valueOf (index);
    return v != nullptr ? *v : 0.0;
}

void DrawnEnvelope::setVal (int index, double value, bool notify)
{
    if (auto* v = valueOf (index))
    {
        *v = unit (value, *v);
        if (notify)
            sendValueChanged (index, *v);
    }
    // The path is rebuilt even when index names no item of this editor.
    makepath();
}

juce::String DrawnEnvelope::getTooltip() { return getName (hoverItem); }

//==============================================================================
EnvUI::EnvUI()
{
    setOpaque (false);
    setTitle ("Envelope");
    for (int item : { ControlItem::envDelay, ControlItem::envCurve, ControlItem::envDecay })
        addAccessibleItem (item);
}

EnvUI::~EnvUI() = default;

double* EnvUI::valueOf (int item) noexcept
{
    switch (item)
    {
        case ControlItem::envDelay: return &delay;
        case ControlItem::envCurve: return &curve;
        case ControlItem::envDecay: return &decay;
        default: return nullptr;
    }
}

juce::String EnvUI::getName (int index) const
{
    return index >= ControlItem::envDelay && index <= ControlItem::envDecay ? ControlItem::nameOf (index) : juce::String();
}

int EnvUI::getFormat (int index) const
{
    return index >= ControlItem::envDelay && index <= ControlItem::envDecay ? ControlItem::formatOf (index) : 0;
}

void EnvUI::setValues (double newDelay, double newCurve, double newDecay)
{
    // An unchanged poll returns before makepath, so polling does not repaint each time.
    if (newDelay == delay && newCurve == curve && newDecay == decay)
        return;

    delay = unit (newDelay, delay);
    curve = unit (newCurve, curve);
    decay = unit (newDecay, decay);
    makepath();
}

void EnvUI::makepath()
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    // For a 112 × 65 editor, span = (112 - 38) / 2 = 37 and bottom = 55. Delay 0.5 puts delayEndX
    // at 18.5 + 16 = 34.5, and decay 1 then puts decayEndX at 37 + 34.5 + 6 = 77.5. With both at 1
    // the rise ends at 96, still left of the flat top's end at w - 10 = 102.
    const auto span = (w - 18.0f - 20.0f) * 0.5f;
    const auto bottom = h - 10.0f;

    delayEndX = (float) delay * span + 6.0f + 10.0f;
    decayEndX = (float) decay * span + delayEndX + 6.0f;

    delayPath.clear();
    delayPath.startNewSubPath (10.0f, bottom);
    delayPath.lineTo (delayEndX, bottom);

    const auto half = (decayEndX - delayEndX) * 0.5f;
    const auto mid = bottom * 0.5f;
    const auto c = (float) curve;
    curvePath.clear();
    curvePath.startNewSubPath (delayEndX, bottom);
    // The control point moves from the rise's middle at half height (curve 0) to the rise's
    // bottom-right corner (curve 1). The rise changes from a near-straight line to one that stays
    // low and climbs late.
    curvePath.quadraticTo (delayEndX + half + c * half, mid * c + mid, decayEndX, 10.0f);

    decayPath.clear();
    decayPath.startNewSubPath (decayEndX, 10.0f);
    decayPath.lineTo (w - 10.0f, 10.0f);

    delayHandle = { delayEndX - 4.5f, bottom - 4.5f, 9.0f, 9.0f };
    // The handle's x is the curve's point at t = 0.5: a quarter of the start, half the control and
    // a quarter of the end. Its y follows the same rule but takes 0 for the end's 10.
    curveHandle = { delayEndX + half + 0.5f * c * half - 4.0f, 0.25f * bottom * c + mid - 4.0f, 9.0f, 9.0f };
    decayHandle = { decayEndX - 4.5f, 5.5f, 9.0f, 9.0f };

    repaint();
}

int EnvUI::itemAt (float x) const noexcept
{
    // A pointer exactly at delayEndX belongs to the curve, and one at decayEndX to the decay.
    return x < delayEndX ? ControlItem::envDelay : x < decayEndX ? ControlItem::envCurve : ControlItem::envDecay;
}

void EnvUI::paint (juce::Graphics& g)
{
    const auto h = (float) getHeight();
    strokeWith (g, delayPath, hoverItem == ControlItem::envDelay, h);
    strokeWith (g, decayPath, hoverItem == ControlItem::envDecay, h);
    strokeWith (g, curvePath, hoverItem == ControlItem::envCurve, h, juce::PathStrokeType::butt);

    // Only the hovered item's handle is drawn.
    const juce::Rectangle<float>* handle = hoverItem == ControlItem::envDelay ? &delayHandle
                                         : hoverItem == ControlItem::envCurve ? &curveHandle
                                         : hoverItem == ControlItem::envDecay ? &decayHandle : nullptr;
    if (handle != nullptr)
    {
        g.setGradientFill (ControlPaint::valueBlue (h, true));
        g.fillEllipse (*handle);
    }
}

void EnvUI::rememberPress (const juce::MouseEvent& e)
{
    pressX = e.position.x;
    pressY = e.position.y;
    delayAtPress = delay;
    decayAtPress = decay;
    curveAtPress = curve;
}

void EnvUI::mouseDrag (const juce::MouseEvent& e)
{
    if (! ControlMouse::hasLeftButton (e))
        return;

    const auto w = (float) getWidth();
    // Travel is measured from the press and added to the values saved then. Returning the pointer
    // to the press point restores the value.
    const auto dx = widthFraction (e.position.x - pressX, w);

    switch (hoverItem)
    {
        case ControlItem::envDelay: delay = unit (delayAtPress + dx, delayAtPress); break;
        case ControlItem::envDecay: decay = unit (decayAtPress + dx, decayAtPress); break;
        case ControlItem::envCurve:
        {
            // The curve also follows the vertical movement, scaled by the width as well.
            const auto dy = widthFraction (e.position.y - pressY, w);
            // Dragging down or right raises the curve, and the sum of both fractions is still held
            // in 0..1.
            curve = unit (curveAtPress + dx + dy, curveAtPress);
            break;
        }
        default: break;
    }

    // An item outside the three gives no value and so no notification, but the path is still
    // rebuilt.
    if (auto* value = valueOf (hoverItem))
        sendValueChanged (hoverItem, *value);

    makepath();
}

//==============================================================================
AmpUI::AmpUI()
{
    setOpaque (false);
    setTitle ("Amplitude envelope");
    for (int item : { ControlItem::ampAttack, ControlItem::ampRelease })
        addAccessibleItem (item);
    makepath();
}

AmpUI::~AmpUI() = default;

double* AmpUI::valueOf (int item) noexcept
{
    switch (item)
    {
        case ControlItem::ampAttack:  return &attack;
        case ControlItem::ampRelease: return &release;
        default: return nullptr;
    }
}

juce::String AmpUI::getName (int index) const
{
    return index == ControlItem::ampAttack || index == ControlItem::ampRelease ? ControlItem::nameOf (index) : juce::String();
}

// Attack and release share one format, whatever the index.
int AmpUI::getFormat (int) const { return FormatCode::timeQuartic; }

void AmpUI::setValues (double newAttack, double newRelease)
{
    if (newAttack == attack && newRelease == release)
        return;

    attack = unit (newAttack, attack);
    release = unit (newRelease, release);
    makepath();
}

void AmpUI::makepath()
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    // For a 134 × 54 editor, span = 67 - 19.5 = 47.5 and bottom = 45. Attack 0 puts the top at
    // attackX = 9.5 and splitX at 19.5. Attack and release at 1 give attackX = 57 and releaseX =
    // 47.5 + 5 + 57 + 20 = 129.5, inside the width.
    const auto span = w * 0.5f - 4.5f - 15.0f;
    const auto bottom = h - 9.0f;

    const auto attackX = (float) attack * span + 4.5f + 5.0f;
    // The split between the attack and release items sits halfway along the 20-pixel sustain.
    splitX = attackX + 10.0f;
    const auto releaseX = (float) release * span + 5.0f + attackX + 20.0f;

    attackPath.clear();
    attackPath.startNewSubPath (4.5f, bottom);
    // With the control point at the top-left, the attack leaves the bottom heading straight up and
    // bends into the top.
    attackPath.quadraticTo (4.5f, 4.5f, attackX, 4.5f);

    sustainPath.clear();
    sustainPath.startNewSubPath (attackX, 4.5f);
    sustainPath.lineTo (attackX + 20.0f, 4.5f);

    releasePath.clear();
    releasePath.startNewSubPath (attackX + 20.0f, 4.5f);
    // Mirrored: the release leaves the sustain heading straight down and bends into the bottom at
    // releaseX.
    releasePath.quadraticTo (attackX + 20.0f, bottom, releaseX, bottom);

    attackHandle = { attackX - 4.5f, 0.0f, 9.0f, 9.0f };
    releaseHandle = { releaseX - 4.5f, bottom - 4.5f, 9.0f, 9.0f };

    repaint();
}

int AmpUI::itemAt (float x) const noexcept
{
    return splitX > x ? ControlItem::ampAttack : ControlItem::ampRelease;
}

void AmpUI::paint (juce::Graphics& g)
{
    const auto h = (float) getHeight();
    // The sustain has no item and is never lit.
    strokeWith (g, sustainPath, false, h);
    strokeWith (g, attackPath, hoverItem == ControlItem::ampAttack, h);
    strokeWith (g, releasePath, hoverItem == ControlItem::ampRelease, h);

    if (hoverItem == ControlItem::ampAttack || hoverItem == ControlItem::ampRelease)
    {
        g.setGradientFill (ControlPaint::valueBlue (h, true));
        g.fillEllipse (hoverItem == ControlItem::ampRelease ? releaseHandle : attackHandle);
    }
}

void AmpUI::rememberPress (const juce::MouseEvent& e)
{
    pressX = e.position.x;
    attackAtPress = attack;
    // Only x is remembered, since the amplitude items have no vertical drag.
    releaseAtPress = release;
}

void AmpUI::mouseDrag (const juce::MouseEvent& e)
{
    if (! ControlMouse::hasLeftButton (e))
        return;

    // Not limited to one width: a long drag simply runs into the end of the range.
    const auto d = ControlMouse::ratio (e.position.x - pressX, (float) getWidth());

    if (hoverItem == ControlItem::ampAttack)
        attack = unit (attackAtPress + d, attackAtPress);
    else if (hoverItem == ControlItem::ampRelease)
        release = unit (releaseAtPress + d, releaseAtPress);

    if (auto* value = valueOf (hoverItem))
        sendValueChanged (hoverItem, *value);

    makepath();
}

// Sets the hovered item to resetValue and reports it. With no hovered item nothing is stored, but
// the path is still rebuilt.
void AmpUI::mouseDoubleClick (const juce::MouseEvent&)
{
    if (auto* value = valueOf (hoverItem))
    {
        *value = resetValue;
        sendValueChanged (hoverItem, resetValue);
    }
    makepath();
}

