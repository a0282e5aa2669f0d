// One bevel pass, on a work layer larger than the image by the stage's margins:
// - the layer is filled with the band colour, and where the shape (placed against the band's
//   displacement) covers it, its alpha falls with the shape's alpha: what remains is the colour
//   "beyond the edge" seen from each pixel after a step along the direction;
// - the layer's alpha is blurred at full size, then masked by the shape in its own place, so the
//   band stays inside the shape;
// - the layer's window over the image is composited source-over onto the target (the shifted
//   band is drawn moved by minus its displacement and cut off at the far edges).
// The layer is refilled whole by every band, so one buffer serves all the bands of a stage.
// Offsets are formed in 64 bits and clamped into int: a clamped offset still lies past every edge
// that the unclamped one did, so the kernels see the same (empty) overlap.

#include "shape/BevelPass.h"

#include "color/Color.h"
#include "imageeffect/Effector.h"
#include "shape/EffectSteps.h"
#include "type/RectImpl.h"
#include "util/Degree.h"
#include "util/MathUtil.h"
#include "util/SaturatingCast.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Quor {
namespace Shape {
namespace Render {

namespace {

using Quor::ImageEffect::Effector;
using Quor::Util::MathUtil;
using Quor::Util::SaturatingCast;

// Clamped to [-INT_MAX, INT_MAX], INT_MIN left out, so that negating the result is defined as
// well.
int ClampToSymmetricInt(int64_t value) {
    return static_cast<int>(std::min<int64_t>(std::max<int64_t>(value, -INT_MAX), INT_MAX));
}

unsigned int BandColorWord(const BevelBand& band) {
    const unsigned char level = band.white ? 255 : 0;
    return ColorWord(Color(band.alpha, level, level, level));
}

Quor::Type::RectImpl<int> BandTargetRect(const BevelStage& stage, bool shifted,
                                         Quor::Type::PointImpl<int> shift) {
    if (!shifted)
        return {true, 0, 0, stage.width, stage.height};
    return {true, ClampToSymmetricInt(-static_cast<int64_t>(shift.x)),
            ClampToSymmetricInt(-static_cast<int64_t>(shift.y)),
            ClampToSymmetricInt(static_cast<int64_t>(stage.width) + shift.x),
            ClampToSymmetricInt(static_cast<int64_t>(stage.height) + shift.y)};
}

void RunBand(const BevelStage& stage, const BevelBand& band,
             const std::pair<float, float>& pixelScale, unsigned int* target, unsigned int* shape,
             unsigned int* layer) {
    const Quor::Type::PointImpl<int> shift =
        BevelPass::GetDisplacement(band.direction, band.distance, pixelScale);
    const int ww = stage.workWidth, wh = stage.workHeight;

    Effector::CopyInverseAlphaImage(
        layer, ww, wh, shape, stage.width, stage.height,
        ClampToSymmetricInt(static_cast<int64_t>(stage.marginX) - shift.x),
        ClampToSymmetricInt(static_cast<int64_t>(stage.marginY) - shift.y), BandColorWord(band));
    if (stage.blurRadiusX > 0.0f || stage.blurRadiusY > 0.0f)
        BlurAlphaOrThrow(layer, ww, wh, stage.blurRadiusX, stage.blurRadiusY);
    Effector::MaskAlphaImage(layer, ww, wh, shape, stage.width, stage.height, stage.marginX,
                             stage.marginY);

    const Quor::Type::RectImpl<int> window{true, stage.marginX, stage.marginY, ww, wh};
    Effector::BlendNormal(reinterpret_cast<unsigned char*>(target), stage.width, stage.height,
                          BandTargetRect(stage, band.shifted, shift),
                          reinterpret_cast<unsigned char*>(layer), ww, wh, window);
}

} // namespace

Quor::Type::PointImpl<int> BevelPass::GetDisplacement(float direction, float distance,
                                                      const std::pair<float, float>& pixelScale) {
    const double angle = static_cast<double>(Quor::Util::Degree(direction).ToRadian());
    const double dx = (std::cos(angle) * distance) * static_cast<double>(pixelScale.first);
    const double dy = (std::sin(angle) * distance) * static_cast<double>(pixelScale.second);
    return {SaturatingCast<int>(dx), SaturatingCast<int>(dy)};
}

bool BevelPass::SetUpStage(int64_t width, int64_t height, float blurRadius,
                           const std::pair<float, float>& pixelScale, BevelStage& stage) {
    const float radiusX = blurRadius * pixelScale.first;
    const float radiusY = blurRadius * pixelScale.second;
    const int marginX = MathUtil::Ceil(static_cast<double>(radiusX));
    const int marginY = MathUtil::Ceil(static_cast<double>(radiusY));
    // A negative margin on one axis would put the layer's window outside the layer and can make
    // the work size negative: such a stage stops as when both are negative.
    if (marginX < 0 || marginY < 0)
        return false;
    const int64_t workWidth = width + 2 * static_cast<int64_t>(marginX);
    const int64_t workHeight = height + 2 * static_cast<int64_t>(marginY);
    if (workWidth == 0 || workHeight == 0)
        return false;
    // Both extents are at least 1 here, so each fits an int once their product does.
    CheckedPixelCount(workWidth, workHeight);
    stage = {static_cast<int>(width),     static_cast<int>(height),     marginX, marginY,
             static_cast<int>(workWidth), static_cast<int>(workHeight), radiusX, radiusY};
    return true;
}

void BevelPass::RunStage(const BevelStage& stage, const BevelBand* bands, std::size_t bandCount,
                         const std::pair<float, float>& pixelScale, unsigned int* target,
                         unsigned int* shape) {
    PixelBuffer layer = NewPixelBuffer(stage.workWidth, stage.workHeight);
    for (std::size_t i = 0; i < bandCount; ++i)
        RunBand(stage, bands[i], pixelScale, target, shape, layer.data());
}

} // namespace Render
} // namespace Shape
} // namespace Quor
