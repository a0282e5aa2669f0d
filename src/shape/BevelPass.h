#pragma once

// The building block of the bevel presets: one pass lays a blurred band of one colour inside the
// edges of a shape that face one direction, and composites it onto a target image. A preset is a
// fixed list of passes run in one or two stages (runs of passes sharing a target, a shape and a
// blur radius).

#include "shape/EffectBuffer.h"
#include "type/PointImpl.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace Quor {
namespace Shape {
namespace Render {

// The fixed parameters of one pass of a preset table.
struct BevelBand {
    float direction;     // degrees: 0 points right, 90 down (y grows downwards)
    bool white;          // white (255, 255, 255), else black
    unsigned char alpha; // the band colour's alpha
    float distance;      // unscaled pixels: how deep the band reaches inside the edge
    bool shifted;        // drawn moved against its displacement (one pass of the angled preset)
};

// The values shared by every pass of one stage over a width x height target and shape.
struct BevelStage {
    int width;
    int height;
    int marginX; // room around the image so the blur sees the colour continue past the border
    int marginY;
    int workWidth; // the work layer: width + 2 marginX by height + 2 marginY
    int workHeight;
    float blurRadiusX; // blur radius x pixel-scale factor, in single precision
    float blurRadiusY;
};

class BevelPass {
public:
    // The band's displacement (dx, dy): (cos(a) x distance) x fx and (sin(a) x distance) x fy in
    // double precision, a being the direction in radians as a float, each truncated toward zero
    // with saturation (NaN gives 0).
    static Quor::Type::PointImpl<int> GetDisplacement(float direction, float distance,
                                                      const std::pair<float, float>& pixelScale);

    // Sets up a stage over a width x height image (within the work ceiling) with the unscaled
    // blurRadius (> 0): margins Ceil(blurRadius x f) per axis. Returns false, the stage unusable,
    // when either margin is negative or the work layer has no pixels. Throws std::bad_alloc when
    // the work layer would hold more pixels than the work ceiling.
    static bool SetUpStage(int64_t width, int64_t height, float blurRadius,
                           const std::pair<float, float>& pixelScale, BevelStage& stage);

    // Runs the bands of one stage in order onto target, with shape as their shape; both hold
    // stage.width x stage.height words and may be the same buffer (each band then takes the
    // target as the bands before it left it). The work layer is allocated once for the stage and
    // refilled by every band. Throws std::bad_alloc when out of memory; target may then be
    // partly written.
    static void RunStage(const BevelStage& stage, const BevelBand* bands, std::size_t bandCount,
                         const std::pair<float, float>& pixelScale, unsigned int* target,
                         unsigned int* shape);
};

} // namespace Render
} // namespace Shape
} // namespace Quor
