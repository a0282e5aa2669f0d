/*
 * Forwards Effector's Gaussian blurs to GaussianBlur with no checks of its own, handing back the
 * int result unchanged.
 */
#include "imageeffect/Effector.h"
#include "imageeffect/GaussianBlur.h"

namespace Quor {
namespace ImageEffect {

int Effector::Blur(unsigned int* dst, unsigned int* src, int width, int height, float radiusX,
                   float radiusY) {
    return GaussianBlur::Blur(dst, src, width, height, radiusX, radiusY);
}

int Effector::BlurAlpha(unsigned int* dst, unsigned int* src, int width, int height, float radiusX,
                        float radiusY) {
    // Keep the argument order: dst and src, or radiusX and radiusY, would still compile if
    // swapped.
    return GaussianBlur::BlurAlpha(dst, src, width, height, radiusX, radiusY);
}

} // namespace ImageEffect
} // namespace Quor
