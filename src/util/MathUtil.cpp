#include "util/MathUtil.h"

#include "util/SaturatingCast.h"

#include <cmath>

namespace Quor {
namespace Util {

const double MathUtil::s_Pi = 3.141592653589793;
const double MathUtil::s_PI = static_cast<double>(3.141592f);
const double MathUtil::s_DegreeToRadian = 0.017453292519943295;
const double MathUtil::s_RadianToDegree = 57.29577951308232;

Degree MathUtil::GetSeta(const Quor::Type::PointImpl<float>& start,
                         const Quor::Type::PointImpl<float>& end) {
    const double dx = static_cast<double>(end.x - start.x);
    const double dy = static_cast<double>(end.y - start.y);
    if (dx == 0.0) {
        if (dy > 0.0)
            return Degree(90.0f);
        if (dy < 0.0)
            return Degree(270.0f);
        return Degree(0.0f);
    }
    Degree result = Degree::ToDegree(static_cast<float>(std::atan(dy / dx)));
    if (dx < 0.0)
        result += Degree(180.0f);
    return result;
}

float MathUtil::ArcTan(float x, float y) {
    if (x == 0.0f)
        return y < 0.0f ? 270.0f : 90.0f;
    if (y == 0.0f)
        return x >= 0.0f ? 0.0f : 180.0f;
    const float ratio = std::fabs(y / x);
    const float c = static_cast<float>(std::atan(static_cast<double>(ratio)) * 57.29577951308232);
    if (x > 0.0f)
        return y > 0.0f ? c : -c;
    return y > 0.0f ? 180.0f - c : 180.0f + c;
}

int MathUtil::Round(double x) {
    return x >= 0.0 ? SaturatingCast<int>(x + 0.5) : SaturatingCast<int>(x - 0.5);
}

int MathUtil::Ceil(double x) {
    return SaturatingCast<int>(std::ceil(x));
}

int MathUtil::Floor(double x) {
    return SaturatingCast<int>(std::floor(x));
}

Quor::Type::PointImpl<float> MathUtil::Lerp(Quor::Type::PointImpl<float> start,
                                            Quor::Type::PointImpl<float> end, float fraction) {
    return {std::fmaf(fraction, end.x - start.x, start.x),
            std::fmaf(fraction, end.y - start.y, start.y)};
}

// 6.283184 is twice 3.141592 (bits 0x40C90FD8), not the float nearest 2 pi (6.2831855, bits
// 0x40C90FDB). The exported function has always given outlines with this constant (radius 1 gives
// 6.283184), so callers that compare or cache its results keep getting the same floats.
float MathUtil::GetCircleOutline(float circleRadius) {
    return circleRadius * 6.283184f;
}

} // namespace Util
} // namespace Quor
