// The destination sizes that ImageEffects.h and the Java class state for Glow, Reflection and
// ReflectionEx, as formulas over the size queries, checked against the images the effects make
// over a table of pixel scales and radii (the Java queries answer as the flat ones do: see
// SizeQueriesTest). A formula that is off (the glow queries given the unscaled radius, the
// reflection queries given the effect's own blur) sizes a destination whose rows have the wrong
// length: the effect's image then lands in it as diagonal stripes.

#include "jni/ImageEffects.h"

#include "color/Color.h"
#include "shape/ImageEffect.h"
#include "util/Degree.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

using Quor::Shape::Render::Color;
using Quor::Shape::Render::EffectOffset;
using Quor::Shape::Render::ImageEffect;
using Quor::Shape::Render::RectAlignStyle;
using Quor::Type::RectImpl;
using Quor::Util::Degree;

namespace {

using Words = std::vector<unsigned int>;

constexpr int s_Width = 13, s_Height = 9;
const RectImpl<int> s_Rect = {true, 3, -2, s_Width, s_Height};

// Opaque words that differ from row to row and column to column, so that a row read with the
// wrong length shows.
Words Shape() {
    Words image(static_cast<std::size_t>(s_Width) * s_Height);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = 0xFF000000u | static_cast<unsigned int>(i * 0x010203u);
    return image;
}

struct PixelScale {
    float x, y;
};

// Pixel scales on both grids of the glow (both factors above 1, or not), with a zero factor and
// factors that make the float products round differently from the radius alone.
const PixelScale s_PixelScales[] = {{1, 1},    {2, 2},       {1.5f, 1}, {3, 1.25f},
                                    {0.5f, 2}, {2.5f, 0.3f}, {0, 1.75f}};
const float s_Radii[] = {0.2f, 1, 2.5f, 4.4f, 7};

// The geometry the reflections are given besides the blur: mirrored, scaled and skewed, so that a
// formula that passed them to the queries would size wrongly.
struct Placement {
    float scaleX, scaleY, skewX, skewY;
};
const Placement s_Placements[] = {{1, -1, 0, 0}, {0.7f, -1.2f, 15, 0}, {1.3f, 0.8f, 0, -20}};

std::string Describe(const PixelScale& s, float radius) {
    return "pixel scale " + std::to_string(s.x) + "," + std::to_string(s.y) + " radius " +
           std::to_string(radius);
}

} // namespace

// GetGlowWidth(x, y, width, height, radius x pixelScaleX) x GetGlowHeight(..., radius x
// pixelScaleY): the glow's image, with the shape a margin of (dstWidth - width) / 2 in, which is
// where the returned offset puts it.
TEST(SizingFormulaTest, GlowAtAnyPixelScale) {
    const Words shape = Shape();
    for (const PixelScale& s : s_PixelScales)
        for (float radius : s_Radii) {
            const std::string what = Describe(s, radius);
            const int dstWidth = GetGlowWidth(s_Rect.x, s_Rect.y, s_Width, s_Height, radius * s.x);
            const int dstHeight =
                GetGlowHeight(s_Rect.x, s_Rect.y, s_Width, s_Height, radius * s.y);

            Words image = shape;
            const EffectOffset at = ImageEffect().Glow(
                image, s_Width, s_Height, Color(255, 255, 215, 0), radius, s_Rect, {s.x, s.y});
            ASSERT_NE(image.size(), shape.size()) << what << ": no glow made";
            EXPECT_EQ(image.size(), static_cast<std::size_t>(dstWidth) * dstHeight) << what;
            EXPECT_EQ(-at.x - s_Rect.x, (dstWidth - s_Width) / 2) << what;
            EXPECT_EQ(-at.y - s_Rect.y, (dstHeight - s_Height) / 2) << what;
        }
}

// width x GetReflectionHeight(width, height, endPos, 1, 1, 0, 0, 0, 1, 1), whatever the blur,
// geometry and pixel scale: the strip is the bottom rows upside down, row for row.
TEST(SizingFormulaTest, ReflectionIgnoresBlurGeometryAndPixelScale) {
    const Words shape = Shape();
    for (const PixelScale& s : s_PixelScales)
        for (float blur : s_Radii)
            for (const Placement& p : s_Placements)
                for (float endPos : {1.0f, 0.6f, 0.25f}) {
                    const std::string what =
                        Describe(s, blur) + " endPos " + std::to_string(endPos);
                    const int rows =
                        GetReflectionHeight(s_Width, s_Height, endPos, 1, 1, 0, 0, 0, 1, 1);

                    // No fade (both ends opaque), so the rows come out as they went in.
                    Words image = shape;
                    ImageEffect().Reflection(image, s_Width, s_Height, blur, Degree(90.0f), 4.0f,
                                             RectAlignStyle::Bottom, 1.0f, 0.0f, 1.0f, endPos,
                                             Degree(90.0f), p.scaleX, p.scaleY, Degree(p.skewX),
                                             Degree(p.skewY), false, s_Rect, {s.x, s.y});
                    ASSERT_EQ(image.size(), static_cast<std::size_t>(s_Width) * rows) << what;
                    for (int row = 0; row < rows; ++row)
                        for (int x = 0; x < s_Width; ++x)
                            ASSERT_EQ(image[row * s_Width + x],
                                      shape[(s_Height - 1 - row) * s_Width + x])
                                << what << " at (" << x << ", " << row << ")";
                }
}

// GetReflectionWidth x GetOuterShadowHeight of ReflectionEx's own arguments: the outer shadow's
// size, the height not scaled by endPos.
TEST(SizingFormulaTest, ReflectionExHasTheOuterShadowSize) {
    const Words shape = Shape();
    for (const PixelScale& s : s_PixelScales)
        for (float blur : s_Radii)
            for (const Placement& p : s_Placements) {
                const std::string what = Describe(s, blur);
                const int dstWidth = GetReflectionWidth(s_Width, s_Height, p.scaleX, p.scaleY,
                                                        p.skewX, p.skewY, blur, s.x, s.y);
                const int dstHeight = GetOuterShadowHeight(s_Width, s_Height, p.scaleX, p.scaleY,
                                                           p.skewX, p.skewY, blur, s.x, s.y);
                Words image = shape;
                ImageEffect().ReflectionEx(image, s_Width, s_Height, blur, Degree(90.0f), 4.0f,
                                           RectAlignStyle::Bottom, 0.8f, 0.0f, 0.1f, 0.6f,
                                           Degree(90.0f), p.scaleX, p.scaleY, Degree(p.skewX),
                                           Degree(p.skewY), false, s_Rect, {s.x, s.y});
                EXPECT_EQ(image.size(), static_cast<std::size_t>(dstWidth) * dstHeight) << what;
            }
}
