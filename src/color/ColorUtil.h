#pragma once

#include "color/Cmyk.h"
#include "color/Color.h"
#include "color/Hsl.h"
#include "color/Rgb.h"
#include "color/ScRgb.h"

namespace Quor {
namespace Shape {
namespace Render {

// Conversions between the colour values. All functions are total on their inputs.
class ColorUtil {
public:
    // 255 - c - k and the like; a channel whose ink sum exceeds 255 is 0.
    static Rgb ToRgb(const Cmyk& cmyk);
    // HSL to RGB with sat and lum scaled by the two factors (not clamped before use); each
    // channel is clamped to [0, 1] before it becomes a byte, and NaN gives 0.
    static Rgb ToRgb(const Hsl& hsl, float satScale, float lumScale);
    // Each channel rounded from x * 255, halves away from zero; NaN gives 0.
    static Rgb ToRgb(const ScRgb& scRgb);
    // From the word 0x??BBGGRR: red in the low byte; the top byte is ignored.
    static Rgb ToRgb(unsigned int dword);

    // The black that the three inks share goes to k, so at least one of c, m, y is 0.
    static Cmyk ToCmyk(const Rgb& rgb);

    static Hsl ToHsl(const Rgb& rgb);
    static Hsl ToHsl(const Cmyk& cmyk);
    static Hsl ToHsl(const Color& color);

    // Each channel / 255 in single precision, no gamma.
    static ScRgb ToScRgb(const Rgb& rgb);

    // The word 0x00BBGGRR (red in the low byte); not the 0xAARRGGBB pixel word of the kernels.
    static unsigned int ToDWord(Rgb rgb);
    static unsigned int ToDWord(const Color& color);

    // Replace the colour by a grey from the luma table: the luma, (luma sum >> 11) + 128, or
    // 255 - luma. The colour becomes RGB and keeps its alpha.
    static void ToGray(Color& color);
    static void ToLightGray(Color& color);
    static void ToInverseGray(Color& color);
};

} // namespace Render
} // namespace Shape
} // namespace Quor
