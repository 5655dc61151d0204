// Pictures of the look: the panel art at 1x and 2x, the panel with every layout bound outlined,
// a contact sheet of every button image in each state over the panel, and a popup menu and an
// alert box drawn by the look and feel.

#include "Snapshots.h"
#include "BinaryData.h"
#include "editor/EditorLayout.h"
#include "editor/OvarnLnF.h"
#include <tuple>

namespace ovarn::snapshots
{
namespace
{
namespace L = ovarn::layout;

// Returns the named BinaryData resource decoded through the ImageCache, or a null Image when no
// resource has that name.
juce::Image embedded (const char* resource)
{
    int size = 0;
    const char* data = BinaryData::getNamedResource (resource, size);
    return data != nullptr ? juce::ImageCache::getFromMemory (data, size) : juce::Image();
}

/** The panel as the window shows it: the art drawn at half size, then scaled by `scale`. */
juce::Image windowPanel (float scale)
{
    // The body art is drawn at half scale, so that it maps onto window pixels before the outer
    // scale applies; with a scale of 2 the art is drawn at its own resolution.
    const auto body = embedded ("body2x_png");
    juce::Image image (juce::Image::ARGB, juce::roundToInt (L::windowWidth * scale),
                       juce::roundToInt (L::windowHeight * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    g.drawImageTransformed (body, juce::AffineTransform::scale (0.5f));
    return image;
}

juce::Rectangle<float> toRect (L::Box b) { return { (float) b.x, (float) b.y, (float) b.w, (float) b.h }; }

// Writes the panel at 2x with each layout box outlined, coloured by kind: controls, LFO and
// envelope rings, labels, and boxes nested in other controls.
void outlinePanel (const juce::File& folder)
{
    constexpr float scale = 2.0f;
    auto image = windowPanel (scale);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    // The font height is given in window pixels, so the names print 12 pixels high in the 2x
    // image.
    g.setFont (juce::Font (OvarnLnF::createEmbeddedTypeface()).withHeight (6.0f));

    // A round box also gets a circle as wide as the box, drawn from its top; its rectangle is
    // always drawn. An empty name draws the outline alone.
    const auto outline = [&] (L::Box b, juce::Colour colour, const char* name, bool round) {
        const auto r = toRect (b);
        g.setColour (colour);
        if (round)
            g.drawEllipse (r.withHeight (r.getWidth()), 0.5f);
        g.drawRect (r, 0.5f);
        g.drawText (name, r.translated (1.0f, 0.5f).withHeight (7.0f), juce::Justification::topLeft, false);
    };

    const juce::Colour control (0xffff4d6d), ring (0xffffb020), label (0xff4dff88), child (0xff4dd2ff);
    outline (L::pitchKnob, control, "Pitch", true);
    outline (L::formantKnob, control, "Formant", true);
    outline (L::linkButton, control, "Link", false);
    outline (L::linkImage, child, "", false);
    outline (L::loopDisplay, control, "Loop display", false);
    outline (L::crossfadeBar, control, "Crossfade", false);
    outline (L::pitchLfoRing, ring, "Pitch LFO", true);
    outline (L::formantLfoRing, ring, "", true);
    outline (L::pitchEnvRing, ring, "Pitch Env", true);
    outline (L::formantEnvRing, ring, "", true);
    outline (L::lfoPanel, control, "LFO panel", false);
    outline (L::envEditor, control, "Envelope", false);
    outline (L::ampEditor, control, "Amp envelope", false);
    outline (L::wetBar, control, "", false);
    outline (L::polySelector, control, "Poly", false);
    outline (L::glideKnob, control, "", true);
    outline (L::delayKnob, control, "", true);
    outline (L::wheelUp, control, "", false);
    outline (L::wheelDown, control, "", false);
    outline (L::presetsButton, control, "", false);
    outline (L::versionLabel, label, "v1.01", false);

    // These boxes are given relative to the LFO panel and are placed with L::within before they
    // are outlined in window coordinates.
    for (auto b : { L::lfo::trigButton, L::lfo::tempoButton, L::lfo::sinButton, L::lfo::triButton,
                    L::lfo::sawButton, L::lfo::sqrButton, L::lfo::rndButton, L::lfo::slwButton })
        outline (L::within (L::lfoPanel, b), child, "", true);
    outline (L::within (L::lfoPanel, L::lfo::curveView), child, "curve", false);

    for (auto b : { L::pitchLabel, L::formantLabel, L::wheelLabel, L::glideLabel, L::crossfadeLabel,
                    L::delayLabel, L::polyLabel, L::envLabel, L::lfoLabel, L::ampLabel })
        outline (b, label, "", false);

    writePng (image, folder.getChildFile ("panel-outlined-2x.png"));
}

//==============================================================================
// Contact sheet: each button's spot cut from the panel (its resting look), then the same spot
// with each state's image drawn over it as the control draws it (half size, at its origin).
struct SheetRow
{
    // Shown at the left of the row.
    const char* title;
    // The box in window pixels that is cut from the panel and that the state images are drawn
    // over.
    L::Box spot;
    // An empty resource leaves the cell as the bare crop, that is, the resting look printed on the
    // panel.
    std::vector<std::pair<const char*, const char*>> states; // caption, resource ("" = resting)
};

juce::Image contactSheet()
{
    // Both wheel rows take a box of arrowW × arrowH centred horizontally on wheelUp's box, one at
    // its top edge and one ending at its bottom edge.
    const std::vector<SheetRow> rows = {
        { "Presets", L::presetsButton, { { "rest", "" }, { "over", "icn_preset_hover2x_png" }, { "down", "icn_preset_down2x_png" } } },
        { "Link", L::linkImage, { { "off", "" }, { "off, over", "broken_link_hover2x_png" }, { "on", "link2x_png" }, { "on, over", "link_hover2x_png" } } },
        { "Retrigger", L::within (L::lfoPanel, L::lfo::trigButton), { { "off", "" }, { "over", "btn_rtrig_hover2x_png" }, { "on", "btn_rtrig_selected2x_png" } } },
        { "Tempo", L::within (L::lfoPanel, L::lfo::tempoButton), { { "off", "" }, { "over", "btn_tempo_hover2x_png" }, { "on", "btn_tempo_selected2x_png" } } },
        { "Sine", L::within (L::lfoPanel, L::lfo::sinButton), { { "off", "" }, { "over", "btn_sine_hover2x_png" }, { "on", "btn_sine_selected2x_png" } } },
        { "Triangle", L::within (L::lfoPanel, L::lfo::triButton), { { "off", "" }, { "over", "btn_triangle_hover2x_png" }, { "on", "btn_triangle_selected2x_png" } } },
        { "Saw", L::within (L::lfoPanel, L::lfo::sawButton), { { "off", "" }, { "over", "btn_saw_hover2x_png" }, { "on", "btn_saw_selected2x_png" } } },
        { "Square", L::within (L::lfoPanel, L::lfo::sqrButton), { { "off", "" }, { "over", "btn_square_hover2x_png" }, { "on", "btn_square_selected2x_png" } } },
        { "Random", L::within (L::lfoPanel, L::lfo::rndButton), { { "off", "" }, { "over", "btn_rndm_sqr_hover2x_png" }, { "on", "btn_rndm_sqr_selected2x_png" } } },
        { "Slew", L::within (L::lfoPanel, L::lfo::slwButton), { { "off", "" }, { "over", "btn_rndm_sine_hover2x_png" }, { "on", "btn_rndm_sine_selected2x_png" } } },
        { "Wheel up", { L::wheelUp.x + L::wheelUp.w / 2 - L::stepper::arrowW / 2, L::wheelUp.y, L::stepper::arrowW, L::stepper::arrowH }, { { "rest", "" }, { "grey", "icn_triangle_up_regular2x_png" }, { "lit", "icn_triangle_up_down2x_png" } } },
        { "Wheel down", { L::wheelUp.x + L::wheelUp.w / 2 - L::stepper::arrowW / 2, L::wheelUp.bottom() - L::stepper::arrowH, L::stepper::arrowW, L::stepper::arrowH }, { { "rest", "" }, { "grey", "icn_triangle_down_regular2x_png" }, { "lit", "icn_triangle_down_hover2x_png" } } },
    };

    constexpr float zoom = 4.0f;      // window pixels to sheet pixels: 2x art shown twice as big
    constexpr int cell = 150, titleW = 110;
    const auto panel = windowPanel (zoom);
    const auto face = OvarnLnF::createEmbeddedTypeface();
    // The crop adds 3 pixels on each side, which is the +6, and is zoomed; 24 more leaves room for
    // the state caption. For example, a spot 20 high gives 26 × 4 + 24 = 128.
    const auto rowHeight = [&] (const SheetRow& row) { return (row.spot.h + 6) * (int) zoom + 24; };
    // 34 covers the title strip; rows start at 30.
    int sheetHeight = 34;
    for (const auto& row : rows)
        sheetHeight += rowHeight (row);

    // Four cells fit the widest row, Link, which has four states.
    juce::Image sheet (juce::Image::ARGB, titleW + 4 * cell + 10, sheetHeight, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff101113));
    g.setColour (juce::Colour (0xffc8ccd0));
    g.setFont (juce::Font (face).withHeight (16.0f));
    g.drawText ("Button images over the panel, at 4x the window's size", 10, 4, sheet.getWidth() - 20, 22,
                juce::Justification::centredLeft);

    int top = 30;
    for (const auto& row : rows)
    {
        const int rowH = rowHeight (row);
        g.setColour (juce::Colour (0xffc8ccd0));
        g.setFont (juce::Font (face).withHeight (15.0f));
        g.drawText (row.title, 10, top, titleW - 10, rowH - 16, juce::Justification::centredLeft);

        // Growing the spot by 3 pixels on each side shows a margin of panel around the button.
        const auto spot = L::expanded (row.spot, 3);
        const auto crop = panel.getClippedImage ({ juce::roundToInt (spot.x * zoom), juce::roundToInt (spot.y * zoom),
                                                   juce::roundToInt (spot.w * zoom), juce::roundToInt (spot.h * zoom) });
        for (size_t s = 0; s < row.states.size(); ++s)
        {
            const int left = titleW + cell * (int) s;
            // Centres the crop horizontally in its cell.
            const float x0 = (float) left + ((float) cell - (float) crop.getWidth()) * 0.5f;
            const float y0 = (float) top + 2.0f;
            g.drawImageAt (crop, (int) x0, (int) y0);

            const juce::String resource (row.states[s].second);
            if (resource.isNotEmpty())
            {
                const auto image = embedded (resource.toRawUTF8());
                // The overlay's origin skips the 3-pixel margin, so the image lands on the spot's
                // own origin. It is scaled by zoom × 0.5 because the images are 2x art; at a zoom
                // of 4 each image pixel covers 2 sheet pixels.
                const float ox = x0 + 3.0f * zoom, oy = y0 + 3.0f * zoom;
                g.drawImageTransformed (image, juce::AffineTransform::scale (zoom * 0.5f).translated (ox, oy));
            }
            g.setColour (juce::Colour (0xff8c949d));
            g.setFont (juce::Font (face).withHeight (13.0f));
            g.drawText (row.states[s].first, left, top + rowH - 20, cell, 14, juce::Justification::centred);
        }
        top += rowH;
    }
    return sheet;
}

//==============================================================================
juce::Image popupMenu (OvarnLnF& look)
{
    struct Item { const char* text; bool header, separator, ticked, highlighted, submenu; };
    const Item items[] = {
        { "Save preset...", false, false, false, false, false },
        { "Load bank...", false, false, false, false, false },
        { "", false, true, false, false, false },
        { "Factory bank", true, false, false, false, false },
        { "Init", false, false, true, false, false },
        { "Formant drop", false, false, false, true, false },
        { "Helium", false, false, false, false, false },
        { "Slow vibrato", false, false, false, false, false },
        { "MIDI learn", false, false, false, false, true },
    };
    // The height is 4 pixels of padding above and below, plus 22 per item and 8 per separator: 8 +
    // 8 × 22 + 8 = 192 for these nine entries.
    constexpr int width = 200;
    int height = 8;
    for (const auto& item : items)
        height += item.separator ? 8 : 22;

    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    look.drawPopupMenuBackground (g, width, height);
    int y = 4;
    for (const auto& item : items)
    {
        const int h = item.separator ? 8 : 22;
        const juce::Rectangle<int> area (1, y, width - 2, h);
        if (item.header)
        {
            look.drawPopupMenuSectionHeader (g, area, item.text);
        }
        else
        {
            // The arguments are, in order: a separator flag, active always true, then highlighted,
            // ticked and submenu, then the text, with no shortcut, icon or text colour.
            look.drawPopupMenuItem (g, area, item.separator, true, item.highlighted, item.ticked, item.submenu,
                                    item.text, {}, nullptr, nullptr);
        }
        y += h;
    }
    return image;
}

/** An alert box as the look draws the bank error: an AlertWindow needs a display, so its
    parts are painted here from the same colours, fonts and icon. */
class AlertPreview : public juce::Component
{
public:
    // The OK button is 80 × 28, centred horizontally, with its top 42 pixels above the bottom
    // edge.
    AlertPreview()
    {
        addAndMakeVisible (ok);
        setSize (420, 150);
        ok.setBounds (getWidth() / 2 - 40, getHeight() - 42, 80, 28);
    }

    void paint (juce::Graphics& g) override
    {
        auto& look = getLookAndFeel();
        g.fillAll (look.findColour (juce::AlertWindow::backgroundColourId));

        // The warning sign is a rounded triangle with the "!" glyph outlines added to the same
        // path. Turning off non-zero winding makes the glyph cut a hole through the triangle.
        juce::Path icon;
        icon.addTriangle (65.0f, 0.0f, 130.0f, 130.0f, 0.0f, 130.0f);
        icon = icon.createPathWithRoundedCorners (5.0f);
        juce::GlyphArrangement ga;
        ga.addFittedText (juce::Font (117.0f, juce::Font::bold), "!", 0.0f, 0.0f, 130.0f, 130.0f, juce::Justification::centred, false);
        ga.createPath (icon);
        icon.setUsingNonZeroWinding (false);
        g.setColour (juce::Colour (0x55ff5555));
        // Moved up and left by 13 so that the sign partly overhangs the box's top-left corner,
        // under the text.
        g.fillPath (icon, juce::AffineTransform::translation (-13.0f, -13.0f));

        juce::AttributedString text;
        text.append ("Bank not loaded\n\n", look.getAlertWindowTitleFont(), look.findColour (juce::AlertWindow::textColourId));
        text.append ("The file is not a bank of presets.", look.getAlertWindowMessageFont(), look.findColour (juce::AlertWindow::textColourId));
        juce::TextLayout layout;
        // The text is laid out in the width that is left after a 90-pixel left margin and 20
        // pixels on the right.
        layout.createLayout (text, (float) getWidth() - 110.0f);
        layout.draw (g, { 90.0f, 18.0f, (float) getWidth() - 110.0f, 80.0f });

        g.setColour (look.findColour (juce::AlertWindow::outlineColourId));
        g.drawRect (getLocalBounds(), 1);
    }

private:
    juce::TextButton ok { "OK" };
};

/** The panel with the read-outs' resting text as the window's labels set it (their fonts and
    colours), and a value in each stepper, to judge the print's legibility at 1x. */
juce::Image panelWithReadouts (float scale)
{
    // An unshown component that holds the labels. The vector owns the labels and must outlive
    // paintEntireComponent, because the component only references them.
    juce::Component window;
    window.setSize (L::windowWidth, L::windowHeight);
    std::vector<std::unique_ptr<juce::Label>> labels;

    // A colour of 0 keeps the label's default text colour, which comes from the look set as
    // default in writeLook.
    const auto add = [&] (L::Box box, const char* text, float points, juce::uint32 colour, bool centred) {
        auto label = std::make_unique<juce::Label> (juce::String(), text);
        label->setFont (juce::Font (points).withPointHeight (points));
        if (colour != 0)
            label->setColour (juce::Label::textColourId, juce::Colour (colour));
        label->setJustificationType (centred ? juce::Justification::centred : juce::Justification::centredLeft);
        label->setBounds (box.x, box.y, box.w, box.h);
        window.addAndMakeVisible (*label);
        labels.push_back (std::move (label));
    };

    const juce::uint32 scheme1 = 0xff767676, scheme2 = 0xffc1c1c1;
    // Each label box takes its layout position and width with a fixed height of 16.
    add ({ L::pitchLabel.x, L::pitchLabel.y, L::pitchLabel.w, 16 }, "PITCH", 11.0f, 0, true);
    add ({ L::formantLabel.x, L::formantLabel.y, L::formantLabel.w, 16 }, "FORMANT", 11.0f, 0, true);
    add ({ L::crossfadeLabel.x, L::crossfadeLabel.y, L::crossfadeLabel.w, 16 }, "X-FADE", 11.0f, scheme2, true);
    add ({ L::lfoLabel.x, L::lfoLabel.y, L::lfoLabel.w, 16 }, "LFO", 12.0f, scheme2, true);
    add ({ L::lfoLabel.x, L::lfoLabel.y + 87, L::lfoLabel.w, 16 }, "1/8 t", 11.0f, 0xffaaaaaa, true);
    add ({ L::envLabel.x, L::envLabel.y, L::envLabel.w, 16 }, "ENV", 12.0f, scheme2, true);
    add ({ L::ampLabel.x, L::ampLabel.y, L::ampLabel.w, 16 }, "AMP", 12.0f, scheme2, true);
    add ({ L::polyLabel.x, L::polyLabel.y, L::polyLabel.w, 16 }, "POLY", 9.0f, scheme1, true);
    add ({ L::glideLabel.x, L::glideLabel.y, L::glideLabel.w, 16 }, "GLIDE", 9.0f, scheme1, true);
    add ({ L::delayLabel.x, L::delayLabel.y, L::delayLabel.w, 16 }, "DELAY", 9.0f, scheme1, true);
    add ({ L::wheelLabel.x, L::wheelLabel.y, L::wheelLabel.w, 16 }, "PITCH W", 9.0f, scheme1, true);
    add (L::versionLabel, "v1.01", 10.0f, 0xff989898, false);

    // the steppers' own text: value rows and the wheel captions
    for (auto [box, value, caption] : { std::tuple { L::polySelector, "Legato", "" },
                                        std::tuple { L::wheelUp, "2", "UP" },
                                        std::tuple { L::wheelDown, "-12", "DN" } })
    {
        // The value text sits in the stepper's value row. The caption row, measured from the box's
        // bottom, is added only when the caption string is not empty, as with Poly here.
        add ({ box.x, box.y + L::stepper::valueRowY, box.w, L::stepper::valueRowH }, value, 10.0f, 0xff484848, true);
        if (*caption != 0)
            add ({ box.x, box.bottom() - L::stepper::captionRowFromBottom, box.w, 8 }, caption, 8.0f, 0xff767676, true);
    }
    // Removes the labels' default borders so the text is placed against the box edges.
    for (auto& label : labels)
        label->setBorderSize ({});

    auto image = windowPanel (scale);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    // Drawn under the same scale as the panel, so the labels land on the art at any scale.
    window.paintEntireComponent (g, false);
    return image;
}

/** Close-ups of the panel at 4x the window's size (the 2x art shown twice as big). */
void writeDetails (const juce::File& folder)
{
    // Crop boxes are in window pixels, multiplied by zoom and truncated to whole pixels.
    constexpr float zoom = 4.0f;
    const auto panel = windowPanel (zoom);
    const auto crop = [&] (L::Box area, const char* name) {
        const auto image = panel.getClippedImage ({ (int) (area.x * zoom), (int) (area.y * zoom),
                                                    (int) (area.w * zoom), (int) (area.h * zoom) });
        // createCopy writes a separate image rather than a view into the whole zoomed panel.
        writePng (image.createCopy(), folder.getChildFile (name));
    };
    crop ({ 8, 0, 185, 210 }, "detail-pitch-knob-4x.png");
    crop ({ 8, 296, 185, 200 }, "detail-lfo-ring-4x.png");
    crop ({ 8, 460, 355, 223 }, "detail-amp-and-bottom-row-4x.png");
}

void writeLook (const juce::File& folder)
{
    // While OvarnLnF is the default look, the labels, the alert preview and its button all draw
    // with it. The typeface cache is cleared before and after so that fonts cached under another
    // look are not reused.
    OvarnLnF look;
    juce::Typeface::clearTypefaceCache();
    juce::LookAndFeel::setDefaultLookAndFeel (&look);

    writePng (windowPanel (1.0f), folder.getChildFile ("panel-1x.png"));
    writePng (windowPanel (2.0f), folder.getChildFile ("panel-2x.png"));
    outlinePanel (folder);
    writeDetails (folder);
    writePng (panelWithReadouts (1.0f), folder.getChildFile ("panel-with-readouts-1x.png"));
    writePng (panelWithReadouts (2.0f), folder.getChildFile ("panel-with-readouts-2x.png"));
    writePng (contactSheet(), folder.getChildFile ("buttons-contact-sheet.png"));
    writePng (popupMenu (look), folder.getChildFile ("popup-menu.png"));
    {
        // The tooltip is drawn straight into a 120 × 26 image through the look's drawTooltip.
        juce::Image tooltip (juce::Image::ARGB, 120, 26, true);
        juce::Graphics g (tooltip);
        look.drawTooltip (g, "Pitch LFO", tooltip.getWidth(), tooltip.getHeight());
        writePng (tooltip, folder.getChildFile ("tooltip.png"));
    }
    {
        AlertPreview alert;
        // A 2.0 scale makes a 2x picture of the 420 × 150 preview.
        writePng (paintComponent (alert, 2.0f), folder.getChildFile ("alert-box-2x.png"));
    }

    // The default is reset before look goes out of scope at the end of this function.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    juce::Typeface::clearTypefaceCache();
}

// Registers writeLook under the name "look" when the program loads.
const SnapshotRegistration registration ("look", writeLook);
} // namespace
} // namespace ovarn::snapshots
