#pragma once

#include "type/PointImpl.h"
#include "type/RectImpl.h"

#include <vector>

namespace Quor {
namespace Util {
class Degree;
class Matrix3;
class Transform2D;
} // namespace Util
namespace Shape {
namespace Render {
class Color;
} // namespace Render
} // namespace Shape

namespace ImageEffect {

// Static kernels over caller-owned buffers of 0xAARRGGBB words (straight alpha, stride = width).
class Effector {
public:
    // ---- Per-pixel colour and alpha kernels ----

    // ---- Alpha masks, gradient alpha and compositing ----

    // ---- Gaussian blur ----

    // ---- Transformed bounds, affine resampling and tiling ----

    // ---- Convolution and neighbourhood filters ----

    // ---- Displacement, rank, histogram and mean-shift filters ----

    // ---- Noise, dots, levels and tint filters ----

    // ---- Motion blur ----
};

} // namespace ImageEffect
} // namespace Quor
