#pragma once

namespace Quor {
namespace Util {

// An angle in degrees, kept in [0, 360] with both ends included: 360 stays 360 while 720 becomes
// 0. Every constructor, assignment and arithmetic operator brings its result into that range. A
// positive angle turns the x axis towards the y axis, which is clockwise on screen.
class Degree {
public:
    explicit Degree(float degrees);
    Degree(const Degree& other) = default;
    ~Degree();

    // The angle brought into [0, 360]; values already in range, NaN and (when no integer can hold
    // them) huge values come back unchanged.
    static float Constrain(float degrees);
    static Degree ToDegree(float radians);

    float GetValue() const;
    float ToRadian() const;

    Degree operator-() const;
    Degree& operator=(float degrees);
    Degree& operator=(const Degree& other) = default;
    void operator+=(const Degree& other);
    void operator+=(float degrees);
    void operator-=(const Degree& other);
    void operator-=(float degrees);

    // Snaps the angle to the nearest multiple of step (halves up); the full turn becomes 0.
    void Normalize(const Degree& step);
    // Mirrors the angle about the vertical axis, without constraining the result.
    void FlipWidth();
    void Swap(Degree& other);

private:
    float value;
};

} // namespace Util
} // namespace Quor
