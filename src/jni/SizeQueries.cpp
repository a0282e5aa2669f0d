// The size queries, as flat functions and as Java native methods, and GetOuterShadowRect.
//
// The queries give the caller the output size of the effects that grow the image before it
// sizes their destination, so they must agree with the effects bit for bit: the outer shadow and
// reflection sizes come from GetTransformedSize, the very function those effects size their
// output with. What is added here is kept free of overflow: integer sums are formed in 64 bits
// and saturated at the int limits, every float-to-int conversion saturates (NaN gives 0), and a
// negative transformed height counts as 0 rather than as a huge unsigned value.
//
// GetOuterShadowRect follows ImageEffectUtil::GetRect but moves the rectangle in single
// precision (cosf and sinf), so its corner may differ from GetRect's in the last bits.

#include "jni/ImageEffects.h"

#include "imageeffect/Effector.h"
#include "shape/RectAlignStyle.h"
#include "shape/TransformedSize.h"
#include "util/Degree.h"
#include "util/MathUtil.h"
#include "util/SaturatingCast.h"

#include <jni.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

using Quor::ImageEffect::Effector;
using Quor::Shape::Render::GetAlignPoint;
using Quor::Shape::Render::GetTransformedSize;
using Quor::Shape::Render::RectAlignStyle;
using Quor::Shape::Render::TransformedSize;
using Quor::Type::RectImpl;
using Quor::Util::Degree;
using Quor::Util::MathUtil;
using Quor::Util::SaturatingCast;
using Quor::Util::SaturatingNarrow;

namespace {

// extent + 2 x Ceil(radius): each Ceil is at most 2^31 in size, so the sum fits in 64 bits.
int GrownByGlow(int extent, float radius) {
    return SaturatingNarrow<int>(std::int64_t{extent} + 2 * std::int64_t{MathUtil::Ceil(radius)});
}

TransformedSize Transformed(int width, int height, float scaleX, float scaleY, float skewX,
                            float skewY, float blurRadius, float pixelScaleX, float pixelScaleY) {
    return GetTransformedSize(width, height, scaleX, scaleY, Degree(skewX), Degree(skewY),
                              blurRadius, {pixelScaleX, pixelScaleY});
}

// (unsigned)((float)H x endPos) with H < 0 taken as 0, saturated at INT32_MAX for the int result.
int ScaledReflectionHeight(int transformedHeight, float endPos) {
    const unsigned int height = static_cast<unsigned int>(std::max(transformedHeight, 0));
    const unsigned int scaled = SaturatingCast<unsigned int>(static_cast<float>(height) * endPos);
    return static_cast<int>(std::min<unsigned int>(scaled, std::numeric_limits<int>::max()));
}

} // namespace

// ---- Flat functions ----

int GetGlowWidth(int, int, int width, int, float radius) {
    return GrownByGlow(width, radius);
}

int GetGlowHeight(int, int, int, int height, float radius) {
    return GrownByGlow(height, radius);
}

int GetOuterShadowWidth(int width, int height, float scaleX, float scaleY, float skewX, float skewY,
                        float blurRadius, float pixelScaleX, float pixelScaleY) {
    return Transformed(width, height, scaleX, scaleY, skewX, skewY, blurRadius, pixelScaleX,
                       pixelScaleY)
        .width;
}

int GetOuterShadowHeight(int width, int height, float scaleX, float scaleY, float skewX,
                         float skewY, float blurRadius, float pixelScaleX, float pixelScaleY) {
    return Transformed(width, height, scaleX, scaleY, skewX, skewY, blurRadius, pixelScaleX,
                       pixelScaleY)
        .height;
}

int GetReflectionWidth(int width, int height, float scaleX, float scaleY, float skewX, float skewY,
                       float blurRadius, float pixelScaleX, float pixelScaleY) {
    return GetOuterShadowWidth(width, height, scaleX, scaleY, skewX, skewY, blurRadius, pixelScaleX,
                               pixelScaleY);
}

int GetReflectionHeight(int width, int height, float endPos, float scaleX, float scaleY,
                        float skewX, float skewY, float blurRadius, float pixelScaleX,
                        float pixelScaleY) {
    return ScaledReflectionHeight(GetOuterShadowHeight(width, height, scaleX, scaleY, skewX, skewY,
                                                       blurRadius, pixelScaleX, pixelScaleY),
                                  endPos);
}

Native::Type::rectf GetOuterShadowRect(Native::Type::rectf bounds, Native::Type::rectf anchorRect,
                                       float blurRadius, float direction, float distance, int align,
                                       float scaleX, float scaleY, float skewX, float skewY,
                                       float pixelScaleX, float pixelScaleY) {
    const RectImpl<float> image = {true, bounds.x, bounds.y, bounds.width, bounds.height};
    const RectImpl<float> anchor = {true, anchorRect.x, anchorRect.y, anchorRect.width,
                                    anchorRect.height};
    RectImpl<float> r =
        Effector::GetBounds(image, scaleX, scaleY, -Degree(skewX), -Degree(skewY),
                            GetAlignPoint(anchor, static_cast<RectAlignStyle>(align)));
    if (pixelScaleX * distance != 0.0f || pixelScaleY * distance != 0.0f) {
        const float theta = Degree(direction).ToRadian();
        // The float overloads: cosf and sinf.
        r.x = r.x + pixelScaleX * (std::cos(theta) * distance);
        r.y = r.y + pixelScaleY * (std::sin(theta) * distance);
    }
    const float mx = static_cast<float>(MathUtil::Ceil(pixelScaleX * blurRadius));
    const float my = static_cast<float>(MathUtil::Ceil(pixelScaleY * blurRadius));
    // GetBounds gives non-negative extents, so growing needs no sign test; 2 x m is exact.
    return {r.x - mx, r.y - my, r.width + 2.0f * mx, r.height + 2.0f * my};
}

// ---- Java native methods ----

extern "C" {

JNIEXPORT jint JNICALL Java_com_quorsoft_TestImageEffects_ImageEffects_GetGlowWidth(
    JNIEnv*, jclass, jint x, jint y, jint width, jint height, jfloat radius) {
    return GetGlowWidth(x, y, width, height, radius);
}

JNIEXPORT jint JNICALL Java_com_quorsoft_TestImageEffects_ImageEffects_GetGlowHeight(
    JNIEnv*, jclass, jint x, jint y, jint width, jint height, jfloat radius) {
    return GetGlowHeight(x, y, width, height, radius);
}

JNIEXPORT jint JNICALL Java_com_quorsoft_TestImageEffects_ImageEffects_GetOuterShadowWidth(
    JNIEnv*, jclass, jint width, jint height, jfloat scaleX, jfloat scaleY, jfloat skewX,
    jfloat skewY, jfloat blurRadius, jfloat pixelScaleX, jfloat pixelScaleY) {
    return GetOuterShadowWidth(width, height, scaleX, scaleY, skewX, skewY, blurRadius, pixelScaleX,
                               pixelScaleY);
}

JNIEXPORT jint JNICALL Java_com_quorsoft_TestImageEffects_ImageEffects_GetOuterShadowHeight(
    JNIEnv*, jclass, jint width, jint height, jfloat scaleX, jfloat scaleY, jfloat skewX,
    jfloat skewY, jfloat blurRadius, jfloat pixelScaleX, jfloat pixelScaleY) {
    return GetOuterShadowHeight(width, height, scaleX, scaleY, skewX, skewY, blurRadius,
                                pixelScaleX, pixelScaleY);
}

JNIEXPORT jint JNICALL Java_com_quorsoft_TestImageEffects_ImageEffects_GetReflectionWidth(
    JNIEnv*, jclass, jint width, jint height, jfloat scaleX, jfloat scaleY, jfloat skewX,
    jfloat skewY, jfloat blurRadius, jfloat pixelScaleX, jfloat pixelScaleY) {
    return GetReflectionWidth(width, height, scaleX, scaleY, skewX, skewY, blurRadius, pixelScaleX,
                              pixelScaleY);
}

// Reflection's output height: the image height times endPos, truncated toward zero; unlike the
// flat query it does not depend on the transform or the blur margin.
JNIEXPORT jint JNICALL Java_com_quorsoft_TestImageEffects_ImageEffects_GetReflectionHeight(
    JNIEnv*, jclass, jint, jint height, jfloat endPos, jfloat, jfloat, jfloat, jfloat, jfloat,
    jfloat, jfloat) {
    return SaturatingCast<int>(static_cast<float>(height) * endPos);
}

} // extern "C"
