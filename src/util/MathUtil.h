#pragma once

#include "type/PointImpl.h"
#include "util/Degree.h"

namespace Quor {
namespace Util {

// Rounding and angle helpers. Every conversion to int saturates at the int limits and turns NaN
// into 0.
class MathUtil {
public:
    static const double s_Pi;
    // The single-precision value of 3.141592 widened to double; not pi.
    static const double s_PI;
    static const double s_DegreeToRadian;
    static const double s_RadianToDegree;

    // Direction from start to end, measured from +x towards +y, in [0, 360).
    static Degree GetSeta(const Quor::Type::PointImpl<float>& start,
                          const Quor::Type::PointImpl<float>& end);
    // Angle of the vector (x, y) in degrees, in (-90, 270].
    static float ArcTan(float x, float y);
    // Nearest int, halves away from zero.
    static int Round(double x);
    static int Ceil(double x);
    static int Floor(double x);
    // start + fraction * (end - start) per coordinate, the multiply-add fused.
    static Quor::Type::PointImpl<float> Lerp(Quor::Type::PointImpl<float> start,
                                             Quor::Type::PointImpl<float> end, float fraction);
    // circleRadius times twice 3.141592 (not 2 pi).
    static float GetCircleOutline(float circleRadius);
};

} // namespace Util
} // namespace Quor
