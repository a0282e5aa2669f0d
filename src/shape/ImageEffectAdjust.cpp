// The shape effects that keep the image where it is: six colour adjustments, each a checked
// hand-off to one per-pixel kernel, and the layer blend.
//
// Blend plan: refuse mismatched or unusable images, clamp the opacity once, pick the style once and
// run one pixel loop per style (the blend colour function is a template argument, so each loop is
// straight-line integer code). Per pair of pixels: the style's colour c of the base and top
// channels, the top's effective alpha e = opacity x A(top) truncated, then straight-alpha
// source-over of (c, e) onto the base with integer divisions that truncate.

#include "shape/ImageEffect.h"

#include "color/Color.h"
#include "color/PixelWord.h"
#include "imageeffect/Effector.h"
#include "shape/EffectBuffer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace Quor {
namespace Shape {
namespace Render {

namespace {

using Quor::ImageEffect::Effector;
using Quor::ImageEffect::PixelWord;

// The blend colours of the six styles, of a base channel b and a top channel t (bytes).
struct DarkenColor {
    static unsigned int Of(unsigned int b, unsigned int t) { return std::min(b, t); }
};
struct LightenColor {
    static unsigned int Of(unsigned int b, unsigned int t) { return std::max(b, t); }
};
struct MultiplyColor {
    static unsigned int Of(unsigned int b, unsigned int t) { return b * t / 255; }
};
struct HardLightColor {
    static unsigned int Of(unsigned int b, unsigned int t) {
        return t < 128 ? 2 * b * t / 255 : 255 - 2 * (255 - b) * (255 - t) / 255;
    }
};
struct ScreenColor {
    static unsigned int Of(unsigned int b, unsigned int t) {
        return 255 - (255 - b) * (255 - t) / 255;
    }
};
struct NormalColor {
    static unsigned int Of(unsigned int, unsigned int t) { return t; }
};

// Source-over of the blend colour with effective alpha e onto the base channel b, base alpha f;
// g = 255 e + f (255 - e) > 0. At most 2 x 255^3 in the numerator: fits 32 bits.
inline unsigned int Composite(unsigned int c, unsigned int b, unsigned int e, unsigned int f,
                              unsigned int g) {
    return (255 * e * c + f * (255 - e) * b) / g;
}

template <class BlendColor>
void BlendPixels(unsigned int* base, const unsigned int* top, std::size_t n, float opacity) {
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned int b = base[i], t = top[i];
        // opacity lies in [0, 1], so the truncated product is a byte.
        const unsigned int e =
            static_cast<unsigned int>(opacity * static_cast<float>(PixelWord::AlphaOf(t)));
        const unsigned int f = PixelWord::AlphaOf(b);
        const unsigned int g = 65025 - (255 - f) * (255 - e);
        if (g == 0)
            continue; // transparent base under a transparent top: keep the colour bytes too
        const unsigned int br = PixelWord::RedOf(b), bg = PixelWord::GreenOf(b),
                           bb = PixelWord::BlueOf(b);
        const unsigned int r = Composite(BlendColor::Of(br, PixelWord::RedOf(t)), br, e, f, g);
        const unsigned int gr = Composite(BlendColor::Of(bg, PixelWord::GreenOf(t)), bg, e, f, g);
        const unsigned int bl = Composite(BlendColor::Of(bb, PixelWord::BlueOf(t)), bb, e, f, g);
        base[i] = PixelWord::Pack(g / 255, r, gr, bl);
    }
}

// Whether an adjustment runs on the image: the vector must hold it (else nothing changes), and an
// image above the work ceiling throws std::bad_alloc before any pixel is touched.
bool Adjusts(const std::vector<unsigned int>& pixels, unsigned int width, unsigned int height) {
    if (!HoldsImage(pixels, width, height))
        return false;
    CheckedPixelCount(width, height);
    return true;
}

} // namespace

EffectOffset ImageEffect::AlphaModFix(std::vector<unsigned int>& pixels, unsigned int width,
                                      unsigned int height, float amount) {
    if (Adjusts(pixels, width, height) && amount != 1.0f)
        Effector::AlphaModFix(pixels.data(), static_cast<int>(width), static_cast<int>(height),
                              amount);
    return EffectOffset{0, 0};
}

EffectOffset ImageEffect::BiLevel(std::vector<unsigned int>& pixels, unsigned int width,
                                  unsigned int height, float threshold) {
    if (Adjusts(pixels, width, height))
        Effector::BiLevel(pixels.data(), static_cast<int>(width), static_cast<int>(height),
                          threshold);
    return EffectOffset{0, 0};
}

EffectOffset ImageEffect::Grayscale(std::vector<unsigned int>& pixels, unsigned int width,
                                    unsigned int height, bool light) {
    if (Adjusts(pixels, width, height))
        Effector::Grayscale(pixels.data(), static_cast<int>(width), static_cast<int>(height),
                            light);
    return EffectOffset{0, 0};
}

EffectOffset ImageEffect::Duotone(std::vector<unsigned int>& pixels, unsigned int width,
                                  unsigned int height, Color color1, Color color2) {
    if (Adjusts(pixels, width, height))
        Effector::Duotone(pixels.data(), static_cast<int>(width), static_cast<int>(height),
                          RgbWord(color1), RgbWord(color2));
    return EffectOffset{0, 0};
}

EffectOffset ImageEffect::ColorChange(std::vector<unsigned int>& pixels, unsigned int width,
                                      unsigned int height, Color from, Color to, bool useAlpha) {
    if (Adjusts(pixels, width, height))
        Effector::ColorChange(pixels.data(), static_cast<int>(width), static_cast<int>(height),
                              ColorWord(from), ColorWord(to), useAlpha);
    return EffectOffset{0, 0};
}

EffectOffset ImageEffect::Luminance(std::vector<unsigned int>& pixels, unsigned int width,
                                    unsigned int height, float brightness, float contrast) {
    if (Adjusts(pixels, width, height))
        Effector::Luminance(pixels.data(), static_cast<int>(width), static_cast<int>(height),
                            brightness, contrast);
    return EffectOffset{0, 0};
}

EffectOffset ImageEffect::Blend(std::vector<unsigned int>& base, unsigned int baseWidth,
                                unsigned int baseHeight, std::vector<unsigned int>& top,
                                unsigned int topWidth, unsigned int topHeight, Style style,
                                float opacity) {
    const EffectOffset none{0, 0};
    if (top.empty() || baseWidth != topWidth || baseHeight != topHeight ||
        static_cast<unsigned int>(style) > 5 || !HoldsImage(base, baseWidth, baseHeight) ||
        !HoldsImage(top, topWidth, topHeight))
        return none;
    // Above the work ceiling the blend is refused as if out of memory, both images unchanged.
    const std::size_t n = CheckedPixelCount(baseWidth, baseHeight);
    // Written as "not at least 0" so that NaN counts as 0.
    if (!(opacity >= 0.0f))
        opacity = 0.0f;
    else if (opacity > 1.0f)
        opacity = 1.0f;
    unsigned int* const b = base.data();
    const unsigned int* const t = top.data();
    switch (style) {
    case Darken:
        BlendPixels<DarkenColor>(b, t, n, opacity);
        break;
    case Lighten:
        BlendPixels<LightenColor>(b, t, n, opacity);
        break;
    case Multiply:
        BlendPixels<MultiplyColor>(b, t, n, opacity);
        break;
    case HardLight:
        BlendPixels<HardLightColor>(b, t, n, opacity);
        break;
    case Screen:
        BlendPixels<ScreenColor>(b, t, n, opacity);
        break;
    case Normal:
        BlendPixels<NormalColor>(b, t, n, opacity);
        break;
    }
    return none;
}

} // namespace Render
} // namespace Shape
} // namespace Quor
