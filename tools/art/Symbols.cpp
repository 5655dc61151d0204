/*
 * Builds the vector paths for the button symbols, each fitted to a rectangle the caller chooses
 * and returned for the caller to stroke or fill. Symbols with both outlined and solid parts return
 * the outline. The solid part is added to a Path passed by reference, which the caller fills in
 * the same colour as the stroke.
 */
#include "Symbols.h"

namespace ovarn::art::symbols
{
using Rect = juce::Rectangle<float>;

juce::Path wave (Wave kind, Rect b)
{
    juce::Path p;
    const float x0 = b.getX(), w = b.getWidth(), top = b.getY(), bottom = b.getBottom();
    const float mid = b.getCentreY(), amp = b.getHeight() * 0.5f;
    // x maps a phase from 0 to 1 across the box's width.
    const auto x = [&] (float phase) { return x0 + w * phase; };

    switch (kind)
    {
        case Wave::sine:
        {
            p.startNewSubPath (x (0.0f), mid);
            // 48 segments trace one full period. Since y grows downward, subtracting the sine
            // makes the first half rise.
            for (int i = 1; i <= 48; ++i)
            {
                const float t = (float) i / 48.0f;
                p.lineTo (x (t), mid - amp * std::sin (t * juce::MathConstants<float>::twoPi));
            }
            break;
        }
        case Wave::triangle:
            p.startNewSubPath (x (0.0f), mid);
            p.lineTo (x (0.25f), top);
            p.lineTo (x (0.75f), bottom);
            p.lineTo (x (1.0f), mid);
            break;
        case Wave::saw:
            // The saw falls from the middle to the bottom, jumps to the top at half the width, and
            // falls back to the middle.
            p.startNewSubPath (x (0.0f), mid);
            p.lineTo (x (0.5f), bottom);
            p.lineTo (x (0.5f), top);
            p.lineTo (x (1.0f), mid);
            break;
        case Wave::square:
            p.startNewSubPath (x (0.0f), top);
            p.lineTo (x (0.5f), top);
            p.lineTo (x (0.5f), bottom);
            p.lineTo (x (1.0f), bottom);
            break;
        case Wave::randomSteps:
        {
            // Each level is a fraction of the height down from the top; for example, 0.8 in a
            // 6-pixel box sits 4.8 pixels below the top. Five steps each take a fifth of the
            // width.
            const float levels[] = { 0.35f, 0.0f, 0.8f, 0.55f, 1.0f };
            p.startNewSubPath (x (0.0f), top + levels[0] * b.getHeight());
            for (int i = 0; i < 5; ++i)
            {
                const float y = top + levels[i] * b.getHeight();
                // The first step starts where the subpath began, so only the later steps need a
                // vertical riser.
                if (i > 0)
                    p.lineTo (x ((float) i / 5.0f), y);
                p.lineTo (x ((float) (i + 1) / 5.0f), y);
            }
            break;
        }
        case Wave::smoothRandom:
        {
            const float levels[] = { 0.45f, 0.0f, 0.85f, 0.4f, 1.0f, 0.6f };
            p.startNewSubPath (x (0.0f), top + levels[0] * b.getHeight());
            for (int i = 1; i < 6; ++i)
            {
                // Five S-shaped segments, each a fifth of the width, ease from level i - 1 to
                // level i. Both control points sit at the segment's middle x, so every join is
                // flat.
                const float xa = x (((float) i - 0.5f) / 5.0f), xb = x ((float) i / 5.0f);
                const float ya = top + levels[i - 1] * b.getHeight(), yb = top + levels[i] * b.getHeight();
                p.cubicTo (xa, ya, xa, yb, xb, yb);
            }
            break;
        }
    }
    return p;
}

juce::Path retriggerArrow (Rect b, juce::Path& head)
{
    const auto c = b.getCentre();
    const float r = juce::jmin (b.getWidth(), b.getHeight()) * 0.5f;
    // The arc runs clockwise from 0.55 radians past 12 o'clock to 0.35 radians short of a full
    // turn, which leaves a gap near the top.
    const float start = 0.55f, end = juce::MathConstants<float>::twoPi - 0.35f;

    juce::Path arc;
    arc.addCentredArc (c.x, c.y, r, r, 0.0f, start, end, true);

    // arrow head at the arc's end, pointing along the direction of travel (clockwise)
    const auto tip = c.getPointOnCircumference (r, end + 0.55f);
    const auto outer = c.getPointOnCircumference (r + r * 0.5f, end - 0.15f);
    const auto inner = c.getPointOnCircumference (r - r * 0.5f, end - 0.15f);
    head.addTriangle (tip, outer, inner);
    return arc;
}

juce::Path metronome (Rect b, juce::Path& solid)
{
    const float w = b.getWidth(), h = b.getHeight();
    const float baseY = b.getBottom(), topY = b.getY();
    const float cx = b.getCentreX();

    juce::Path body;
    body.startNewSubPath (cx - w * 0.18f, topY);
    body.lineTo (cx + w * 0.18f, topY);
    body.lineTo (cx + w * 0.42f, baseY);
    body.lineTo (cx - w * 0.42f, baseY);
    body.closeSubPath();

    // pendulum leaning right from a pivot near the base, with its sliding weight
    const juce::Point<float> pivot (cx, baseY - h * 0.2f);
    const juce::Point<float> end (cx + w * 0.5f, topY + h * 0.05f);
    juce::Path rod;
    rod.startNewSubPath (pivot);
    rod.lineTo (end);
    // The rod is turned into an outline here, w * 0.1 wide, so the caller fills it along with the
    // weight.
    juce::PathStrokeType (w * 0.1f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (solid, rod);
    // The weight is a circle 0.24 w across, centred 62 % of the way from the pivot to the rod's
    // end.
    const auto weight = pivot + (end - pivot) * 0.62f;
    solid.addEllipse (weight.x - w * 0.12f, weight.y - w * 0.12f, w * 0.24f, w * 0.24f);
    return body;
}

juce::Path chainLink (Rect b, bool closed)
{
    // each link is a stadium (a rounded bar); closed links overlap in the middle, open ones
    // are pulled apart
    const float linkW = b.getWidth() * (closed ? 0.56f : 0.42f);
    const float linkH = b.getHeight();
    const float r = linkH * 0.5f;
    juce::Path p;

    // Closed links, each 0.56 of the width, overlap by 12 % of the box; open ones, each 0.42,
    // leave a 16 % gap.
    Rect left (b.getX(), b.getY(), linkW, linkH);
    Rect right (b.getRight() - linkW, b.getY(), linkW, linkH);
    if (closed)
    {
        p.addRoundedRectangle (left, r);
        p.addRoundedRectangle (right, r);
    }
    else
    {
        juce::Path l, rr;
        l.addRoundedRectangle (left, r);
        rr.addRoundedRectangle (right, r);
        // tilted away from each other, like a chain pulled apart
        p.addPath (l, juce::AffineTransform::rotation (0.3f, left.getCentreX(), left.getCentreY()));
        p.addPath (rr, juce::AffineTransform::rotation (-0.3f, right.getCentreX(), right.getCentreY()));
    }
    return p;
}

juce::Path triangle (Rect b, bool pointsUp)
{
    juce::Path p;
    // Either way the triangle fills the box, with its apex at the middle of the top edge when up
    // and of the bottom edge when down.
    if (pointsUp)
        p.addTriangle (b.getCentreX(), b.getY(), b.getRight(), b.getBottom(), b.getX(), b.getBottom());
    else
        p.addTriangle (b.getX(), b.getY(), b.getRight(), b.getY(), b.getCentreX(), b.getBottom());
    return p;
}
} // namespace ovarn::art::symbols
