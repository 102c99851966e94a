// Saves one window of the X display as a small JPEG (or a PNG, when the
// output's name ends in ".png"): its pixels reduced by a whole factor, each
// pixel of the picture the mean of a square of the window's.
//
//   windowshot WINDOW_ID OUTPUT.jpg [FACTOR] [QUALITY]
//
// WINDOW_ID as xdotool prints it (decimal); FACTOR 2 and QUALITY 80 when
// left out.

#include <X11/Xlib.h>   // the display, the window's image
#include <X11/Xutil.h>  // XGetPixel, XDestroyImage

#include <cstdio>   // std::fprintf, std::fopen
#include <cstdlib>  // std::strtoul, std::atoi
#include <string>   // the encoded bytes

#include "Bitmap.h"      // the reduced picture
#include "JpegWriter.h"  // its file
#include "PngWriter.h"   // or that

namespace {

// The mean of the factor x factor window pixels that make picture pixel
// (x, y).
Color meanOfSquare(XImage* image, int x, int y, int factor) {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    for (int dy = 0; dy < factor; ++dy) {
        for (int dx = 0; dx < factor; ++dx) {
            const unsigned long pixel = XGetPixel(image, x * factor + dx, y * factor + dy);
            red += static_cast<float>((pixel & image->red_mask) >> 16);
            green += static_cast<float>((pixel & image->green_mask) >> 8);
            blue += static_cast<float>(pixel & image->blue_mask);
        }
    }
    const float scale = 1.0f / (255.0f * static_cast<float>(factor * factor));
    return {red * scale, green * scale, blue * scale, 1.0f};
}

bool endsWith(const std::string& text, const std::string& ending) {
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

bool writeFile(const std::string& path, const std::string& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: windowshot WINDOW_ID OUTPUT.jpg [FACTOR] [QUALITY]\n");
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 10);
    const int factor = argc > 3 ? std::atoi(argv[3]) : 2;
    const int quality = argc > 4 ? std::atoi(argv[4]) : 80;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr || factor < 1) {
        std::fprintf(stderr, "windowshot: no display, or a factor below 1\n");
        return 1;
    }
    XWindowAttributes attributes;
    XImage* image = nullptr;
    if (XGetWindowAttributes(display, window, &attributes)) {
        image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                          static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    }
    // The masks below assume 8 bits per colour, as a 24-bit display has.
    if (image == nullptr || image->red_mask != 0xff0000 || image->blue_mask != 0xff) {
        std::fprintf(stderr, "windowshot: cannot read window %s as 24-bit colour\n", argv[1]);
        return 1;
    }
    Bitmap picture(attributes.width / factor, attributes.height / factor, 3);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.set(x, y, meanOfSquare(image, x, y, factor));
        }
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    const std::string path = argv[2];
    const std::string bytes =
        endsWith(path, ".png") ? PngWriter::encode(picture) : JpegWriter::encode(picture, quality);
    if (!writeFile(path, bytes)) {
        std::fprintf(stderr, "windowshot: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
