// ovarn-screen-grab: writes a rectangle of the X screen as a PNG, so that a test running the
// Standalone on a virtual display can leave a picture of what it showed.
//   ovarn-screen-grab <x> <y> <width> <height> <file.png>

#include <juce_graphics/juce_graphics.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdio>
#include <cstdlib>

// Copies a rectangle of the X root window into a PNG file; the five arguments are the rectangle's
// x, y, width and height in screen pixels, then the output path. A wrong argument count, or a
// width or height outside 1 to 8192, exits with 2, while a missing display, a rectangle XGetImage
// cannot read, or an unwritable file exits with 1. Each pixel is split into red, green and blue by
// masking with the image's channel masks and shifting down by 16, 8 and 0 bits. The path is
// resolved against the working directory, its folder is created, and any old file is deleted
// first, since JUCE's FileOutputStream appends to an existing file.
int main (int argc, char** argv)
{
    if (argc != 6)
    {
        std::fprintf (stderr, "usage: ovarn-screen-grab <x> <y> <width> <height> <file.png>\n");
        return 2;
    }

    const int x = std::atoi (argv[1]), y = std::atoi (argv[2]);
    const int w = std::atoi (argv[3]), h = std::atoi (argv[4]);
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192)
    {
        std::fprintf (stderr, "ovarn-screen-grab: bad size\n");
        return 2;
    }

    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
    {
        std::fprintf (stderr, "ovarn-screen-grab: no X display\n");
        return 1;
    }

    XImage* grabbed = XGetImage (display, DefaultRootWindow (display), x, y, (unsigned) w, (unsigned) h, AllPlanes, ZPixmap);
    if (grabbed == nullptr)
    {
        XCloseDisplay (display);
        std::fprintf (stderr, "ovarn-screen-grab: the rectangle is not on the screen\n");
        return 1;
    }

    juce::Image image (juce::Image::RGB, w, h, false);
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column)
        {
            const auto pixel = XGetPixel (grabbed, column, row);
            image.setPixelAt (column, row, juce::Colour ((juce::uint8) ((pixel & grabbed->red_mask) >> 16),
                                                         (juce::uint8) ((pixel & grabbed->green_mask) >> 8),
                                                         (juce::uint8) (pixel & grabbed->blue_mask)));
        }

    XDestroyImage (grabbed);
    XCloseDisplay (display);

    const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile (argv[5]);
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    if (! out.openedOk() || ! png.writeImageToStream (image, out))
    {
        std::fprintf (stderr, "ovarn-screen-grab: cannot write %s\n", argv[5]);
        return 1;
    }
    return 0;
}
