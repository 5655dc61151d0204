/*
 * Builds a six-column sheet of the LFO panel and writes it as lfo.png. The panel shows three
 * states as a whole; its curve view is then drawn alone for each of the six shapes and for hovered
 * zones, extreme rates and tempo sync. Last comes each button in three looks. All cells share one
 * panel, and each lambda calls setValues before painting, so no cell depends on the one rendered
 * before it.
 */
#include "ControlSheet.h"
#include "editor/LfoPanel.h"

// The LFO panel: the whole panel in a few states, the curve view with each shape, hovered
// zones, extreme rates and tempo sync, and every button in its looks.
namespace ovarn::snapshots
{
static void writeLfo (const juce::File& folder)
{
    ControlSheet sheet (6);

    LfoCont panel;
    // Only the size matters to the cells, since paintEntireComponent draws in the panel's own
    // coordinates; 170 × 248 matches the cell size passed to sheet.add.
    panel.setBounds (21, 304, 170, 248);
    struct PanelState { double fade, rate, shape; bool retrig, sync; const char* caption; };
    const PanelState panelStates[] = {
        { 0.0, 0.0, 0.0, false, false, "Panel at rest (all 0)" },
        { 0.3, 0.5, 0.4, true, false, "Panel: saw, retrigger on" },
        { 0.2, 0.5, 0.8, false, true, "Panel: random, tempo on" },
    };
    for (auto s : panelStates)
        sheet.add (s.caption, 170, 248, [&panel, s] (juce::Graphics& g)
        {
            panel.setValues (s.fade, s.rate, s.shape, s.retrig, s.sync);
            // Sends the pointer out of the curve view so that a hover left by an earlier cell does
            // not show in the whole-panel picture.
            panel.getCurveView().mouseExit (pointerAt (panel.getCurveView(), -5, -5));
            panel.paintEntireComponent (g, false);
        });

    auto& view = panel.getCurveView();
    const char* shapeNames[] = { "sine", "triangle", "saw", "square", "random", "slew" };
    for (int k = 0; k < 6; ++k)
        sheet.add (juce::String ("View: ") + shapeNames[k] + ", rate 0.5, fade 0.3", 102, 55, [&panel, &view, k] (juce::Graphics& g)
        {
            // k / 5.0 spreads the shape value over 0, 0.2, 0.4, 0.6, 0.8 and 1 for k from 0 to 5,
            // one step per name in shapeNames.
            panel.setValues (0.3, 0.5, k / 5.0, false, false);
            view.drawView (g, 0);
        });

    struct ViewState { double fade, rate, shape; bool sync; int hover; const char* caption; };
    const ViewState viewStates[] = {
        { 0.4, 0.35, 0.0, false, 4, "View: Fade hovered" },
        { 0.4, 0.35, 0.0, false, 5, "View: Rate hovered" },
        { 0.0, 0.01, 0.2, false, 0, "View: slowest rate (0.01)" },
        { 0.0, 1.0, 0.0, false, 0, "View: fastest rate (1)" },
        { 1.0, 0.6, 0.6, false, 0, "View: fade 1" },
        { 0.1, 0.52, 0.2, true, 0, "View: tempo on, rate 0.52 (13/26)" },
    };
    for (auto s : viewStates)
        sheet.add (s.caption, 102, 55, [&panel, &view, s] (juce::Graphics& g)
        {
            panel.setValues (s.fade, s.rate, s.shape, false, s.sync);
            // The hover code comes from the table: 4 and 5 are the cells captioned Fade and Rate
            // hovered, and 0 is used where the caption names no hover.
            view.drawView (g, s.hover);
        });

    LfoButton* buttons[] = { &panel.getShapeButton (0), &panel.getShapeButton (1), &panel.getShapeButton (2),
                             &panel.getShapeButton (3), &panel.getShapeButton (4), &panel.getShapeButton (5),
                             &panel.getTrigButton(), &panel.getTempoButton() };
    for (auto* b : buttons)
    {
        const auto w = b->getWidth(), h = b->getHeight();
        // Three button-sized images side by side with 4-pixel gaps: w + 4 + w + 4 + w gives the
        // width 3w + 8.
        sheet.add (b->getName() + " hovered / on / on pressed", w * 3 + 8, h, [b, w] (juce::Graphics& g)
        {
            // The three looks are hovered while off, on at rest, and on while hovered and pressed;
            // the saved toggle state is put back afterwards.
            const bool wasOn = b->getToggleState();
            b->setToggleState (false, juce::dontSendNotification);
            b->paintButton (g, true, false);
            b->setToggleState (true, juce::dontSendNotification);
            g.setOrigin (w + 4, 0);
            b->paintButton (g, false, false);
            // setOrigin adds to the origin already set, so this second call puts the third image
            // at x = 2w + 8, ending exactly at the cell's 3w + 8.
            g.setOrigin (w + 4, 0);
            b->paintButton (g, true, true);
            b->setToggleState (wasOn, juce::dontSendNotification);
        });
    }

    sheet.write (folder.getChildFile ("lfo.png"));
}

static SnapshotRegistration lfo ("controls-lfo", writeLfo);
} // namespace ovarn::snapshots
