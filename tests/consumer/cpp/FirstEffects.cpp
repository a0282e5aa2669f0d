// A first program against libquorimageEffects_p: greys two pixels with a flat function and with
// the exported class, then draws a glow at pixel scale 2 into a destination sized by the size
// queries.

#include "jni/ImageEffects.h"
#include "shape/ImageEffect.h"

#include <cstdio>
#include <vector>

int main() {
    // Pixels are 0xAARRGGBB words with straight alpha: opaque red, half-transparent green.
    unsigned int pixels[2] = {0xFFFF0000u, 0x8000FF00u};
    Grayscale(pixels, 2, 1, false);
    std::printf("grey: %08X %08X\n", pixels[0], pixels[1]);

    std::vector<unsigned int> image = {0xFFFF0000u, 0x8000FF00u};
    Quor::Shape::Render::ImageEffect().Grayscale(image, 2, 1, false);
    std::printf("grey: %08X %08X\n", image[0], image[1]);

    // The glow's margin is ceil(radius x pixel scale) on each side: the queries take the product.
    const int width = 4, height = 3;
    const float radius = 2.5f, scaleX = 2.0f, scaleY = 2.0f;
    std::vector<unsigned int> shape(width * height, 0xFF3060C0u);
    const int glowWidth = GetGlowWidth(0, 0, width, height, radius * scaleX);
    const int glowHeight = GetGlowHeight(0, 0, width, height, radius * scaleY);
    std::vector<unsigned int> glow(glowWidth * glowHeight);
    const Native::Type::pointf at = Glow(glow.data(), shape.data(), glowWidth, glowHeight, 255, 255,
                                         215, 0, radius, 0, 0, width, height, scaleX, scaleY);
    std::printf("glow: %d x %d at (%g, %g), centre %08X\n", glowWidth, glowHeight, at.x, at.y,
                glow[(glowHeight / 2) * glowWidth + glowWidth / 2]);
    return 0;
}
