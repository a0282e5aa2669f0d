#include "util/Degree.h"

#include "util/MathUtil.h"
#include "util/SaturatingCast.h"

#include <cmath>

namespace Quor {
namespace Util {

Degree::Degree(float degrees) : value(Constrain(degrees)) {}

Degree::~Degree() {}

float Degree::Constrain(float degrees) {
    if (!(degrees < 0.0f) && !(degrees > 360.0f))
        return degrees;
    const int turns = SaturatingCast<int>(degrees) / 360;
    // One rounding, so that the remainder of a large angle is exact.
    const float rest = std::fmaf(-static_cast<float>(turns), 360.0f, degrees);
    return rest < 0.0f ? rest + 360.0f : rest;
}

Degree Degree::ToDegree(float radians) {
    return Degree(static_cast<float>(static_cast<double>(radians) * MathUtil::s_RadianToDegree));
}

float Degree::ToRadian() const {
    return static_cast<float>(static_cast<double>(value) * MathUtil::s_DegreeToRadian);
}

Degree Degree::operator-() const {
    return Degree(-value);
}

Degree& Degree::operator=(float degrees) {
    value = Constrain(degrees);
    return *this;
}

void Degree::operator+=(const Degree& other) {
    value = Constrain(value + other.value);
}

void Degree::operator+=(float degrees) {
    value = Constrain(value + degrees);
}

void Degree::operator-=(const Degree& other) {
    value = Constrain(value - other.value);
}

void Degree::operator-=(float degrees) {
    value = Constrain(value - degrees);
}

void Degree::Normalize(const Degree& step) {
    const float s = step.value;
    const float t = (value + s * 0.5f) / s;
    const int n = SaturatingCast<int>(t);
    value = Constrain(static_cast<float>(n) * s);
    if (value == 360.0f)
        value = 0.0f;
}

void Degree::FlipWidth() {
    if (value >= 0.0f && value < 180.0f)
        value = 180.0f - value;
    else
        value = (360.0f - value) + 180.0f;
}

void Degree::Swap(Degree& other) {
    const float mine = value;
    value = other.value;
    other.value = mine;
}

float Degree::GetValue() const {
    return value;
}

} // namespace Util
} // namespace Quor
