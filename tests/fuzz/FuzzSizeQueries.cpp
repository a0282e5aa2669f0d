// The size queries, the outer-shadow rectangle and the placement rectangle they rest on: any
// sizes, radii, factors, skews, fade ends, anchors and pixel scales. Every answer is computed
// through, so the sanitizers are the check here.
#include "FuzzInput.h"

#include "jni/ImageEffects.h"
#include "shape/ImageEffectUtil.h"
#include "util/Degree.h"

using Quor::Shape::Render::ImageEffectUtil;
using Quor::Shape::Render::RectAlignStyle;
using Quor::Type::RectImpl;
using Quor::Util::Degree;

namespace {

// Writing to a volatile object is a side effect the compiler has to keep, so the stored result
// must really be computed and no query can be optimised away as unused.
volatile int g_sinkInt;
volatile float g_sinkFloat;

// Braced initialisers are evaluated left to right, unlike function arguments, so given input bytes
// yield the same rectangle under any compiler. The third and fourth draws range below zero, so
// rectangles with negative extents are tried as well.
Native::Type::rectf Rect(QuorFuzz::FuzzInput& in) {
    return {in.Float(-100.0f, 100.0f), in.Float(-100.0f, 100.0f), in.Float(-100.0f, 100.0f),
            in.Float(-100.0f, 100.0f)};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuorFuzz::FuzzInput in(data, size);
    // The first byte picks the query. The values after it are drawn before the switch, in one
    // order for all queries, so reordering these lines changes what every stored input means.
    const int query = in.Byte() % 8;
    // No pixel buffer is allocated for these calls, only sizes are computed, so the limit can be
    // as high as 16384 a side.
    const int width = in.Size(1 << 14), height = in.Size(1 << 14);
    const float blur = in.Float(-8.0f, 64.0f);
    const float scaleX = in.Float(-4.0f, 4.0f), scaleY = in.Float(-4.0f, 4.0f);
    const float skewX = in.Float(-720.0f, 720.0f), skewY = in.Float(-720.0f, 720.0f);
    const float pixelScaleX = in.Float(-1.0f, 8.0f), pixelScaleY = in.Float(-1.0f, 8.0f);
    switch (query) {
    case 0:
        g_sinkInt = GetGlowWidth(in.Coordinate(), in.Coordinate(), width, height, blur);
        break;
    case 1:
        g_sinkInt = GetGlowHeight(in.Coordinate(), in.Coordinate(), width, height, blur);
        break;
    case 2:
        g_sinkInt = GetOuterShadowWidth(width, height, scaleX, scaleY, skewX, skewY, blur,
                                        pixelScaleX, pixelScaleY);
        break;
    case 3:
        g_sinkInt = GetOuterShadowHeight(width, height, scaleX, scaleY, skewX, skewY, blur,
                                         pixelScaleX, pixelScaleY);
        break;
    case 4:
        g_sinkInt = GetReflectionWidth(width, height, scaleX, scaleY, skewX, skewY, blur,
                                       pixelScaleX, pixelScaleY);
        break;
    case 5: {
        const float endPos = in.Float(-0.5f, 1.5f);
        const int h = GetReflectionHeight(width, height, endPos, scaleX, scaleY, skewX, skewY, blur,
                                          pixelScaleX, pixelScaleY);
        // A caller would size a buffer with this value, so it must not be negative even when the
        // fade end was drawn outside 0 to 1.
        QuorFuzz::Require(h >= 0);
        g_sinkInt = h;
        break;
    }
    case 6: {
        const Native::Type::rectf bounds = Rect(in), anchor = Rect(in);
        const float direction = in.Float(-720.0f, 720.0f), distance = in.Float(-64.0f, 64.0f);
        const Native::Type::rectf r =
            GetOuterShadowRect(bounds, anchor, blur, direction, distance, in.Choice(9), scaleX,
                               scaleY, skewX, skewY, pixelScaleX, pixelScaleY);
        // Adding the four fields makes each of them needed for the one stored value.
        g_sinkFloat = r.x + r.y + r.width + r.height;
        break;
    }
    default: {
        const Native::Type::rectf b = Rect(in), a = Rect(in);
        const RectImpl<float> bounds = {in.Flag(), b.x, b.y, b.width, b.height};
        const RectImpl<float> anchor = {in.Flag(), a.x, a.y, a.width, a.height};
        const Degree direction(in.Float(-720.0f, 720.0f));
        const float distance = in.Float(-64.0f, 64.0f);
        const auto align = static_cast<RectAlignStyle>(in.Choice(9));
        const RectImpl<float> r = ImageEffectUtil::GetRect(
            bounds, anchor, blur, direction, distance, align, scaleX, scaleY, Degree(skewX),
            Degree(skewY), {pixelScaleX, pixelScaleY});
        // The valid flags of both inputs are drawn at random, so this demands a valid result even
        // from rectangles marked invalid.
        QuorFuzz::Require(r.valid);
        g_sinkFloat = r.x + r.y + r.width + r.height;
        break;
    }
    }
    return 0;
}
