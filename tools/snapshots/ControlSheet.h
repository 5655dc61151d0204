#pragma once

#include "Snapshots.h"

// A contact sheet for the custom controls: each cell shows one control in one state, drawn at
// twice its size (as on a high-density screen) over a patch of the dark panel, with a caption.
namespace ovarn::snapshots
{
class ControlSheet
{
public:
    using Draw = std::function<void (juce::Graphics&)>;

    explicit ControlSheet (int columnsToUse) : columns (columnsToUse) {}

    /** A cell of w × h control pixels; draw paints in control coordinates. backdrop is the
        panel colour behind it. */
    void add (juce::String caption, int w, int h, Draw draw, juce::Colour backdrop = panel)
    {
        cells.push_back ({ std::move (caption), w, h, std::move (draw), backdrop });
    }

    /** A cell that paints the whole component (and its children) as it is. */
    void add (juce::String caption, juce::Component& c, juce::Colour backdrop = panel)
    {
        add (std::move (caption), c.getWidth(), c.getHeight(), [&c] (juce::Graphics& g) { c.paintEntireComponent (g, false); }, backdrop);
    }

    juce::Image render() const
    {
        int cellW = 0, cellH = 0;
        for (auto& c : cells)
        {
            cellW = juce::jmax (cellW, c.w * scale + 2 * margin);
            cellH = juce::jmax (cellH, c.h * scale + 2 * margin + captionHeight);
        }
        const int rows = ((int) cells.size() + columns - 1) / columns;
        juce::Image sheet (juce::Image::ARGB, juce::jmax (1, cellW * columns), juce::jmax (1, cellH * rows), true);
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xff101012));

        for (size_t i = 0; i < cells.size(); ++i)
        {
            const auto& c = cells[i];
            const int x0 = (int) (i % (size_t) columns) * cellW, y0 = (int) (i / (size_t) columns) * cellH;
            juce::Rectangle<int> area (x0 + margin, y0 + margin, c.w * scale, c.h * scale);

            g.setColour (c.backdrop);
            g.fillRect (area.expanded (margin / 2));

            {
                juce::Graphics::ScopedSaveState state (g);
                g.reduceClipRegion (area);
                g.addTransform (juce::AffineTransform::scale ((float) scale).translated ((float) area.getX(), (float) area.getY()));
                c.draw (g);
            }

            g.setColour (juce::Colour (0xffb0b0b0));
            g.setFont (13.0f);
            g.drawFittedText (c.caption, x0 + 4, area.getBottom() + margin / 2 + 2, cellW - 8, captionHeight - 4,
                              juce::Justification::centredTop, 2);
        }
        return sheet;
    }

    void write (const juce::File& file) const { writePng (render(), file); }

    static inline const juce::Colour panel { 0xff1e1f22 };
    static inline const juce::Colour lightKey { 0xffd9dadc };

private:
    struct Cell
    {
        juce::String caption;
        int w, h;
        Draw draw;
        juce::Colour backdrop;
    };

    static constexpr int scale = 2, margin = 16, captionHeight = 36;
    int columns;
    std::vector<Cell> cells;
};

/** A simulated pointer event at (x, y) on a component, with the given modifier flags. */
inline juce::MouseEvent pointerAt (juce::Component& c, float x, float y, int flags = 0)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (source, { x, y }, juce::ModifierKeys (flags), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &c, &c, now, { x, y }, now, 1, false);
}
} // namespace ovarn::snapshots
