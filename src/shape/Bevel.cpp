// The five bevel presets and the dispatch by kind.
//
// Plan: every preset is a fixed table of bands (see BevelPass) run in one or two stages.
// - Simple presets (round, angled, angular): one stage, the bands painted onto a copy of the
//   image, the image itself serving as their shape.
// - Inner presets (soft concave, gentle gradient): a slightly smaller copy of the image is shaded
//   by its own stage (each band taking the copy as the bands before it left it), laid back into
//   the image with the image's alpha as its mask, composited onto a copy of the image, and then
//   an outer stage of bands is painted over that as in the simple presets. The inner copy's size
//   is fixed by the image size alone, never by the pixel scale.
// Every stop (a size of 0, a short vector, a negative margin, an empty work layer) is decided, and
// every oversized count rejected, before the first buffer is allocated. The caller's vector is
// touched only by the last step, which hands it the finished image.
// Quirks kept on purpose: the kernels divide alpha products by 256, so every band lowers each
// colour byte of an opaque pixel by one level even where it leaves no colour.

#include "shape/ImageEffect.h"

#include "imageeffect/Effector.h"
#include "shape/BevelPass.h"
#include "shape/EffectBuffer.h"
#include "shape/EffectSteps.h"
#include "type/RectImpl.h"
#include "util/MathUtil.h"

#include <algorithm>
#include <cstdint>

namespace Quor {
namespace Shape {
namespace Render {

namespace {

using Quor::ImageEffect::Effector;
using Quor::Type::RectImpl;
using Quor::Util::MathUtil;

// A stage recipe: the unscaled blur radius and the bands in the order they are painted.
struct BandList {
    float blurRadius;
    const BevelBand* bands;
    std::size_t count;
};

template <std::size_t N> constexpr BandList Bands(float blurRadius, const BevelBand (&bands)[N]) {
    return {blurRadius, bands, N};
}

constexpr bool s_White = true;
constexpr bool s_Black = false;
constexpr bool s_Shifted = true;

// direction, colour, alpha, distance (the shifted flag only where set)
constexpr BevelBand s_RoundBands[] = {
    {225.0f, s_White, 255, 5.0f, false},
    {45.0f, s_Black, 255, 5.0f, false},
};
constexpr BevelBand s_AngledBands[] = {
    {225.0f, s_Black, 50, 5.0f, false},
    {225.0f, s_White, 100, 5.0f, s_Shifted},
    {45.0f, s_White, 100, 10.0f, false},
    {45.0f, s_Black, 200, 10.0f, false},
};
constexpr BevelBand s_AngularBands[] = {
    {180.0f, s_Black, 50, 8.0f, false}, {250.0f, s_White, 40, 8.0f, false},
    {0.0f, s_Black, 70, 8.0f, false},   {90.0f, s_Black, 70, 8.0f, false},
    {255.0f, s_White, 80, 8.0f, false}, {135.0f, s_Black, 40, 8.0f, false},
    {45.0f, s_Black, 40, 8.0f, false},  {295.0f, s_Black, 20, 8.0f, false},
};
constexpr BevelBand s_SoftConcaveInnerBands[] = {
    {225.0f, s_Black, 100, 10.0f, false},
    {45.0f, s_White, 170, 10.0f, false},
    {0.0f, s_Black, 70, 10.0f, false},
};
constexpr BevelBand s_SoftConcaveOuterBands[] = {
    {225.0f, s_Black, 80, 5.0f, false},
    {45.0f, s_Black, 150, 5.0f, false},
};
constexpr BevelBand s_GentleGradientInnerBands[] = {
    {225.0f, s_Black, 255, 5.0f, false},
    {45.0f, s_White, 200, 5.0f, false},
    {0.0f, s_Black, 100, 5.0f, false},
};
constexpr BevelBand s_GentleGradientOuterBands[] = {
    {225.0f, s_Black, 200, 5.0f, false},
    {45.0f, s_Black, 255, 5.0f, false},
};

// Where the inner copy of an inner preset lies in the image.
struct InnerPlacement {
    int width;
    int height;
    int x;
    int y;
};

// Checks what every preset needs before its stages: a non-empty image that the vector holds, of
// at most the work ceiling in pixels (more throws std::bad_alloc).
bool AcceptsImage(const std::vector<unsigned int>& pixels, unsigned int width,
                  unsigned int height) {
    if (width == 0 || height == 0 || !HoldsImage(pixels, width, height))
        return false;
    CheckedPixelCount(width, height);
    return true;
}

PixelBuffer CopyOfImage(const std::vector<unsigned int>& pixels, int width, int height) {
    const std::size_t count = CheckedPixelCount(width, height);
    return PixelBuffer(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(count));
}

void RunBands(const BevelStage& stage, const BandList& list,
              const std::pair<float, float>& pixelScale, unsigned int* target,
              unsigned int* shape) {
    BevelPass::RunStage(stage, list.bands, list.count, pixelScale, target, shape);
}

EffectOffset RunSimplePreset(std::vector<unsigned int>& pixels, unsigned int width,
                             unsigned int height, const std::pair<float, float>& pixelScale,
                             const BandList& list) {
    const EffectOffset none{0, 0};
    BevelStage stage;
    if (!AcceptsImage(pixels, width, height) ||
        !BevelPass::SetUpStage(width, height, list.blurRadius, pixelScale, stage))
        return none;

    PixelBuffer output = CopyOfImage(pixels, stage.width, stage.height);
    RunBands(stage, list, pixelScale, output.data(), pixels.data());
    InstallPixels(pixels, output);
    return none;
}

EffectOffset RunInnerPreset(std::vector<unsigned int>& pixels, unsigned int width,
                            unsigned int height, const std::pair<float, float>& pixelScale,
                            const InnerPlacement& inner, const BandList& innerList,
                            const BandList& outerList) {
    const EffectOffset none{0, 0};
    BevelStage innerStage, outerStage;
    if (!AcceptsImage(pixels, width, height) ||
        !BevelPass::SetUpStage(inner.width, inner.height, innerList.blurRadius, pixelScale,
                               innerStage) ||
        !BevelPass::SetUpStage(width, height, outerList.blurRadius, pixelScale, outerStage))
        return none;
    const int w = outerStage.width, h = outerStage.height;
    const RectImpl<int> whole{true, 0, 0, w, h};

    PixelBuffer overlay = CopyOfImage(pixels, w, h);
    {
        // The inner copy is a reduction or a plain copy of the image, shaded on its own.
        PixelBuffer shaded = NewPixelBuffer(inner.width, inner.height);
        ResampleOrThrow(shaded, inner.width, inner.height, pixels, w, h);
        RunBands(innerStage, innerList, pixelScale, shaded.data(), shaded.data());
        // Inside its footprint the overlay takes the shaded pixels, masked by the image's alpha.
        Effector::BlendAlphaMask(reinterpret_cast<unsigned char*>(overlay.data()), w, h,
                                 {true, inner.x, inner.y, w, h},
                                 reinterpret_cast<unsigned char*>(shaded.data()), inner.width,
                                 inner.height, {true, 0, 0, inner.width, inner.height});
    }
    PixelBuffer output = CopyOfImage(pixels, w, h);
    Effector::BlendNormal(reinterpret_cast<unsigned char*>(output.data()), w, h, whole,
                          reinterpret_cast<unsigned char*>(overlay.data()), w, h, whole);
    PixelBuffer().swap(overlay);

    RunBands(outerStage, outerList, pixelScale, output.data(), pixels.data());
    InstallPixels(pixels, output);
    return none;
}

// 98% of the image, rounded up (so images under 50 pixels keep their size), centred with the odd
// pixel on the left and top.
InnerPlacement SoftConcavePlacement(unsigned int width, unsigned int height) {
    InnerPlacement inner;
    inner.width = MathUtil::Ceil(static_cast<double>(width) * 0.98);
    inner.height = MathUtil::Ceil(static_cast<double>(height) * 0.98);
    inner.x = MathUtil::Ceil((static_cast<double>(width) - inner.width) * 0.5);
    inner.y = MathUtil::Ceil((static_cast<double>(height) - inner.height) * 0.5);
    return inner;
}

// Ten image pixels smaller at (5, 5). An image of 10 pixels or less along an axis leaves an empty
// inner copy (never a negative size), whose stage then changes nothing.
InnerPlacement GentleGradientPlacement(unsigned int width, unsigned int height) {
    InnerPlacement inner;
    inner.width = std::max(0, MathUtil::Ceil(static_cast<double>(width) - 10.0));
    inner.height = std::max(0, MathUtil::Ceil(static_cast<double>(height) - 10.0));
    inner.x = 5;
    inner.y = 5;
    return inner;
}

} // namespace

EffectOffset ImageEffect::Bevel(std::vector<unsigned int>& pixels, unsigned int width,
                                unsigned int height, int kind,
                                const std::pair<float, float>& pixelScale) const {
    switch (kind) {
    case 1:
        return BevelRound(pixels, width, height, pixelScale);
    case 2:
        return BevelGentleGradient(pixels, width, height, pixelScale);
    case 4:
        return BevelAngled(pixels, width, height, pixelScale);
    case 5:
        return BevelAngular(pixels, width, height, pixelScale);
    case 6:
        return BevelSoftConcave(pixels, width, height, pixelScale);
    default:
        return {0, 0};
    }
}

EffectOffset ImageEffect::BevelRound(std::vector<unsigned int>& pixels, unsigned int width,
                                     unsigned int height,
                                     const std::pair<float, float>& pixelScale) const {
    return RunSimplePreset(pixels, width, height, pixelScale, Bands(8.0f, s_RoundBands));
}

EffectOffset ImageEffect::BevelAngled(std::vector<unsigned int>& pixels, unsigned int width,
                                      unsigned int height,
                                      const std::pair<float, float>& pixelScale) const {
    return RunSimplePreset(pixels, width, height, pixelScale, Bands(4.0f, s_AngledBands));
}

EffectOffset ImageEffect::BevelAngular(std::vector<unsigned int>& pixels, unsigned int width,
                                       unsigned int height,
                                       const std::pair<float, float>& pixelScale) const {
    return RunSimplePreset(pixels, width, height, pixelScale, Bands(2.0f, s_AngularBands));
}

EffectOffset ImageEffect::BevelSoftConcave(std::vector<unsigned int>& pixels, unsigned int width,
                                           unsigned int height,
                                           const std::pair<float, float>& pixelScale) const {
    return RunInnerPreset(pixels, width, height, pixelScale, SoftConcavePlacement(width, height),
                          Bands(10.0f, s_SoftConcaveInnerBands),
                          Bands(2.0f, s_SoftConcaveOuterBands));
}

EffectOffset ImageEffect::BevelGentleGradient(std::vector<unsigned int>& pixels, unsigned int width,
                                              unsigned int height,
                                              const std::pair<float, float>& pixelScale) const {
    return RunInnerPreset(pixels, width, height, pixelScale, GentleGradientPlacement(width, height),
                          Bands(4.0f, s_GentleGradientInnerBands),
                          Bands(2.0f, s_GentleGradientOuterBands));
}

} // namespace Render
} // namespace Shape
} // namespace Quor
