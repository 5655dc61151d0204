/*
 * Lists every image the plug-in embeds, pairing each file name and pixel size with a function that
 * draws it. The drawing functions work in window units, and render scales the graphics by artScale
 * before calling them, so each piece fills its pixel size at twice its window size. catalogue()
 * builds the list on first use and returns the same vector afterwards. The names and sizes listed
 * here line up with the resource test's table, where the dot in each name is written as an
 * underscore.
 */
#include "ArtCatalogue.h"
#include "ButtonArt.h"
#include "PanelArt.h"
#include "editor/EditorLayout.h"

namespace ovarn::art
{
namespace
{
// Pixels per window unit. windowBox divides by it and render multiplies by it, so both stay
// consistent only while they share this one value.
constexpr float artScale = 2.0f;

ArtPiece piece (const char* name, int width, int height, std::function<void (juce::Graphics&)> paint)
{
    return { name, width, height, std::move (paint) };
}

// Turns a pixel size into the window-unit box the drawing code fills; for example, 46x32 pixels
// become a 23x16 box.
Rect windowBox (int pixelWidth, int pixelHeight)
{
    return { 0.0f, 0.0f, (float) pixelWidth / artScale, (float) pixelHeight / artScale };
}

// Builds a square piece. The lambda copies size, look and draw, because it is stored in the
// catalogue and called long after this function returns.
ArtPiece lfoButton (const char* name, int size, ButtonLook look, std::function<void (Graphics&, Rect, ButtonLook)> draw)
{
    return piece (name, size, size, [=] (Graphics& g) { draw (g, windowBox (size, size), look); });
}

// Every wave button is 44 pixels square, which is a 22-unit box.
ArtPiece shapeButton (const char* name, symbols::Wave wave, ButtonLook look)
{
    return lfoButton (name, 44, look, [wave] (Graphics& g, Rect r, ButtonLook l) { drawShapeButton (g, r, wave, l); });
}

std::vector<ArtPiece> makeCatalogue()
{
    using symbols::Wave;
    const auto hover = ButtonLook::hover, selected = ButtonLook::selected;
    // The panel is twice the layout's window size, so at 2x it covers the whole window.
    const int panelW = ovarn::layout::windowWidth * 2, panelH = ovarn::layout::windowHeight * 2;

    // The link pieces pass a width (24 or 22) rather than a box; each is half the piece's pixel
    // width, 48 or 44.
    return {
        piece ("body2x.png", panelW, panelH, [] (Graphics& g) { paintPanel (g); }),

        piece ("icn_preset_hover2x.png", 46, 32, [] (Graphics& g) { drawPresetsKey (g, windowBox (46, 32), KeyLook::hover); }),
        piece ("icn_preset_down2x.png", 46, 32, [] (Graphics& g) { drawPresetsKey (g, windowBox (46, 32), KeyLook::down); }),

        piece ("broken_link_hover2x.png", 48, 20, [] (Graphics& g) { drawLink (g, 24.0f, LinkLook::hoverOpen); }),
        piece ("link_hover2x.png", 48, 20, [] (Graphics& g) { drawLink (g, 24.0f, LinkLook::closedDark); }),
        piece ("link2x.png", 44, 20, [] (Graphics& g) { drawLink (g, 22.0f, LinkLook::closedLight); }),

        piece ("icn_triangle_up_regular2x.png", 24, 14, [] (Graphics& g) { drawStepperArrow (g, windowBox (24, 14), true, false); }),
        piece ("icn_triangle_up_down2x.png", 24, 14, [] (Graphics& g) { drawStepperArrow (g, windowBox (24, 14), true, true); }),
        piece ("icn_triangle_down_regular2x.png", 24, 14, [] (Graphics& g) { drawStepperArrow (g, windowBox (24, 14), false, false); }),
        piece ("icn_triangle_down_hover2x.png", 24, 14, [] (Graphics& g) { drawStepperArrow (g, windowBox (24, 14), false, true); }),

        shapeButton ("btn_sine_hover2x.png", Wave::sine, hover),
        shapeButton ("btn_sine_selected2x.png", Wave::sine, selected),
        shapeButton ("btn_triangle_hover2x.png", Wave::triangle, hover),
        shapeButton ("btn_triangle_selected2x.png", Wave::triangle, selected),
        shapeButton ("btn_saw_hover2x.png", Wave::saw, hover),
        shapeButton ("btn_saw_selected2x.png", Wave::saw, selected),
        shapeButton ("btn_square_hover2x.png", Wave::square, hover),
        shapeButton ("btn_square_selected2x.png", Wave::square, selected),
        shapeButton ("btn_rndm_sqr_hover2x.png", Wave::randomSteps, hover),
        shapeButton ("btn_rndm_sqr_selected2x.png", Wave::randomSteps, selected),
        shapeButton ("btn_rndm_sine_hover2x.png", Wave::smoothRandom, hover),
        shapeButton ("btn_rndm_sine_selected2x.png", Wave::smoothRandom, selected),

        lfoButton ("btn_rtrig_hover2x.png", 52, hover, drawRetriggerButton),
        lfoButton ("btn_rtrig_selected2x.png", 52, selected, drawRetriggerButton),
        lfoButton ("btn_tempo_hover2x.png", 52, hover, drawTempoButton),
        lfoButton ("btn_tempo_selected2x.png", 52, selected, drawTempoButton),
    };
}
} // namespace

const std::vector<ArtPiece>& catalogue()
{
    // A function-local static is initialised once, on the first call, even when several threads
    // call at the same time; every later call returns this same vector.
    static const auto all = makeCatalogue();
    return all;
}

juce::Image render (const ArtPiece& p)
{
    // Passing true clears the image to transparent, so anything the paint function leaves
    // untouched stays transparent. The button corner test relies on this.
    juce::Image image (juce::Image::ARGB, p.width, p.height, true);
    Graphics g (image);
    // The scale is set before painting, so the piece draws in window units and lands at twice that
    // many pixels.
    g.addTransform (juce::AffineTransform::scale (artScale));
    p.paint (g);
    return image;
}
} // namespace ovarn::art
