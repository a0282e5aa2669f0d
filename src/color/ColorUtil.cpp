// Conversions between the colour values.
//
// The float conversions (HSL, normalised RGB) run in single precision in a fixed order of
// operations, so that every platform gives the same bytes; the two multiply-adds of HSL to RGB are
// fused on purpose (one rounding each). A fraction becomes a byte through MathUtil::Round of the
// single-precision product with 255, widened to double, halves away from zero.
//
// CMYK to RGB subtracts both inks from 255. ToCmyk never produces an ink sum above 255, but a
// caller may build such a colour itself: its channel is 0 (no light left), not the wrapped byte.

#include "color/ColorUtil.h"

#include "color/Fraction.h"
#include "color/GrayscaleTable.h"
#include "util/MathUtil.h"

#include <cmath>

namespace Quor {
namespace Shape {
namespace Render {

namespace {

using Quor::ImageEffect::GrayscaleTable;
using Quor::Util::Degree;
using Quor::Util::MathUtil;

unsigned char InkToLight(unsigned char ink, unsigned char black) {
    const int light = 255 - ink - black;
    return static_cast<unsigned char>(light < 0 ? 0 : light);
}

// fraction must be in [0, 1] or NaN (which gives 0).
unsigned char FractionToByte(float fraction) {
    return static_cast<unsigned char>(MathUtil::Round(static_cast<double>(fraction * 255.0f)));
}

float AtMostOne(float x) {
    return x > 1.0f ? 1.0f : x;
}

// The share of one channel before saturation and luminance, from the hue's distance to the
// channel's own sector.
struct HueFractions {
    float red;
    float green;
    float blue;
};

HueFractions FractionsOfHue(float h) {
    if (h < 120.0f)
        return {AtMostOne((120.0f - h) / 60.0f), AtMostOne(h / 60.0f), 0.0f};
    if (h < 240.0f)
        return {0.0f, AtMostOne((240.0f - h) / 60.0f), AtMostOne((h - 120.0f) / 60.0f)};
    return {AtMostOne((h - 240.0f) / 60.0f), 0.0f, AtMostOne((360.0f - h) / 60.0f)};
}

float ChannelOfHsl(float fraction, float s, float l) {
    const float spread = std::fmaf(fraction, 2.0f * s, 1.0f - s);
    if (l < 0.5f)
        return l * spread;
    return std::fmaf(1.0f - l, spread, 2.0f * l) - 1.0f;
}

unsigned int LumaSum(const Color& color) {
    const GrayscaleTable& table = GrayscaleTable::GetInstance();
    return table[GrayscaleTable::s_RedRow + color.GetR()] +
           table[GrayscaleTable::s_GreenRow + color.GetG()] +
           table[GrayscaleTable::s_BlueRow + color.GetB()];
}

void SetGray(Color& color, unsigned int gray) {
    const unsigned char g = static_cast<unsigned char>(gray);
    color.SetRgb(Rgb{g, g, g});
}

} // namespace

Rgb ColorUtil::ToRgb(const Cmyk& cmyk) {
    return Rgb{InkToLight(cmyk.c, cmyk.k), InkToLight(cmyk.m, cmyk.k), InkToLight(cmyk.y, cmyk.k)};
}

Rgb ColorUtil::ToRgb(const Hsl& hsl, float satScale, float lumScale) {
    const float h = hsl.GetHue().GetValue();
    const float s = hsl.GetSat() * satScale;
    const float l = hsl.GetLum() * lumScale;
    const HueFractions f = FractionsOfHue(h);
    return Rgb{FractionToByte(Fraction::Clamp(ChannelOfHsl(f.red, s, l))),
               FractionToByte(Fraction::Clamp(ChannelOfHsl(f.green, s, l))),
               FractionToByte(Fraction::Clamp(ChannelOfHsl(f.blue, s, l)))};
}

Rgb ColorUtil::ToRgb(const ScRgb& scRgb) {
    return Rgb{FractionToByte(scRgb.GetR()), FractionToByte(scRgb.GetG()),
               FractionToByte(scRgb.GetB())};
}

Rgb ColorUtil::ToRgb(unsigned int dword) {
    return Rgb{static_cast<unsigned char>(dword), static_cast<unsigned char>(dword >> 8),
               static_cast<unsigned char>(dword >> 16)};
}

Cmyk ColorUtil::ToCmyk(const Rgb& rgb) {
    const int r = 255 - rgb.r;
    const int g = 255 - rgb.g;
    const int b = 255 - rgb.b;
    int k = r < g ? r : g;
    k = b < k ? b : k;
    return Cmyk{static_cast<unsigned char>(r - k), static_cast<unsigned char>(g - k),
                static_cast<unsigned char>(b - k), static_cast<unsigned char>(k)};
}

Hsl ColorUtil::ToHsl(const Rgb& rgb) {
    const float r = rgb.r / 255.0f;
    const float g = rgb.g / 255.0f;
    const float b = rgb.b / 255.0f;
    float max = r > g ? r : g;
    max = b > max ? b : max;
    float min = r < g ? r : g;
    min = b < min ? b : min;
    const float l = (min + max) * 0.5f;
    const float d = max - min;

    float s = 0.0f;
    if (l > 0.0f && l < 0.5f)
        s = d / (2.0f * l);
    else if (l >= 0.5f && l < 1.0f)
        s = d / (2.0f - 2.0f * l);

    // The sector offset is constrained by the Degree before it is scaled by 60, so a negative
    // offset is first raised by 360; 360 * 60 being a whole number of turns, the hue is unchanged.
    Degree hue(0.0f);
    if (d > 0.0f) {
        if (r == max && g != max)
            hue = (g - b) / d;
        else if (g == max && b != max)
            hue = (b - r) / d + 2.0f;
        else if (b == max && r != max)
            hue = (r - g) / d + 4.0f;
        hue = hue.GetValue() * 60.0f;
    }

    Hsl hsl;
    hsl.Init(hue, s, l);
    return hsl;
}

Hsl ColorUtil::ToHsl(const Cmyk& cmyk) {
    return ToHsl(ToRgb(cmyk));
}

Hsl ColorUtil::ToHsl(const Color& color) {
    return ToHsl(color.GetRgb());
}

ScRgb ColorUtil::ToScRgb(const Rgb& rgb) {
    ScRgb scRgb;
    scRgb.Init(rgb.r / 255.0f, rgb.g / 255.0f, rgb.b / 255.0f);
    return scRgb;
}

unsigned int ColorUtil::ToDWord(Rgb rgb) {
    return static_cast<unsigned int>(rgb.r) | (static_cast<unsigned int>(rgb.g) << 8) |
           (static_cast<unsigned int>(rgb.b) << 16);
}

unsigned int ColorUtil::ToDWord(const Color& color) {
    return ToDWord(color.GetRgb());
}

void ColorUtil::ToGray(Color& color) {
    SetGray(color, LumaSum(color) >> 10);
}

void ColorUtil::ToLightGray(Color& color) {
    SetGray(color, (LumaSum(color) >> 11) + 128);
}

void ColorUtil::ToInverseGray(Color& color) {
    SetGray(color, 255 - (LumaSum(color) >> 10));
}

} // namespace Render
} // namespace Shape
} // namespace Quor
