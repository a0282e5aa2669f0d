#pragma once

namespace Quor {
namespace Shape {
namespace Render {

// Red, green and blue as fractions. Init and the setters clamp each value into [0, 1]; NaN is
// stored unchanged. Not initialised until Init is called.
class ScRgb {
public:
    void Init(float r, float g, float b);

    void SetR(float r);
    void SetG(float g);
    void SetB(float b);
    float GetR() const;
    float GetG() const;
    float GetB() const;

    // Exact float equality, so a NaN field makes two values unequal.
    bool operator==(const ScRgb& other) const;
    bool operator!=(const ScRgb& other) const;
    // Lexicographic on r, g, b, descending: true when this value's first differing field is the
    // greater. Fields that compare neither less nor greater (NaN) count as equal.
    bool operator<(const ScRgb& other) const;

private:
    float r;
    float g;
    float b;
};

} // namespace Render
} // namespace Shape
} // namespace Quor
