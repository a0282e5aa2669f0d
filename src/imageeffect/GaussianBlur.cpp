// The two dispatchers of GaussianBlur: per axis, choose the recursive pass (sigma > 1.5), the
// convolution pass (0.01 <= sigma <= 1.5) or nothing, and run the row pass before the column
// pass. The column pass reads dst once a row pass has run, src otherwise, so dst is never written
// when neither axis is blurred.

#include "imageeffect/GaussianBlur.h"
#include "util/WorkCeiling.h"

#include <limits>
#include <memory>

namespace Quor {
namespace ImageEffect {

const double GaussianBlur::s_PI = 3.141592653589793;
const double GaussianBlur::s_DoublePI = 6.283185307179586;

namespace {

// 7.519884823893001 is 3 sqrt(2 pi), so sigma = 0.5319 radius. In double, so that no float
// radius overflows.
double SigmaOf(float radius) {
    return (static_cast<double>(radius) * 4.0) / 7.519884823893001;
}

enum class AxisForm { None, Convolution, Recursive };

// An axis of one pixel has nothing to blur; NaN and infinite sigmas are skipped like tiny ones,
// so that the column pass never reads a dst that the row pass refused to write.
AxisForm FormOf(int size, double sigma) {
    if (size <= 1 || !(sigma >= 0.01) || !(sigma <= std::numeric_limits<double>::max()))
        return AxisForm::None;
    return sigma > 1.5 ? AxisForm::Recursive : AxisForm::Convolution;
}

constexpr int s_TableSize = 256;
constexpr int s_TableCount = 8;

} // namespace

int GaussianBlur::Blur(unsigned int* dst, unsigned int* src, int width, int height, float radiusX,
                       float radiusY) {
    if (width <= 0 || height <= 0)
        return 0;
    if (!Util::FitsWorkCeiling(width, height))
        return -1;
    unsigned char* out = reinterpret_cast<unsigned char*>(dst);
    unsigned char* in = reinterpret_cast<unsigned char*>(src);
    const unsigned h = static_cast<unsigned>(height), w = static_cast<unsigned>(width);
    const double sigmaX = SigmaOf(radiusX), sigmaY = SigmaOf(radiusY);
    const AxisForm formX = FormOf(width, sigmaX), formY = FormOf(height, sigmaY);
    if (formX != AxisForm::None) {
        const int result = formX == AxisForm::Recursive ? BlurX(out, in, h, w, sigmaX)
                                                        : BlurXConv(out, in, h, w, sigmaX);
        if (result != 0)
            return result;
        in = out;
    }
    if (formY == AxisForm::None)
        return 0;
    return formY == AxisForm::Recursive ? BlurY(out, in, h, w, sigmaY)
                                        : BlurYConv(out, in, h, w, sigmaY);
}

int GaussianBlur::BlurAlpha(unsigned int* dst, unsigned int* src, int width, int height,
                            float radiusX, float radiusY) {
    if (width <= 0 || height <= 0)
        return 0;
    if (!Util::FitsWorkCeiling(width, height))
        return -1;
    // Allocated once for both axes; each recursive pass refills them for its own sigma.
    std::unique_ptr<double[]> storage(new double[s_TableSize * s_TableCount]);
    double* t[s_TableCount];
    for (int i = 0; i < s_TableCount; ++i)
        t[i] = storage.get() + i * s_TableSize;
    unsigned char* out = reinterpret_cast<unsigned char*>(dst);
    unsigned char* in = reinterpret_cast<unsigned char*>(src);
    const unsigned h = static_cast<unsigned>(height), w = static_cast<unsigned>(width);
    const double sigmaX = SigmaOf(radiusX), sigmaY = SigmaOf(radiusY);
    const AxisForm formX = FormOf(width, sigmaX), formY = FormOf(height, sigmaY);
    if (formX != AxisForm::None) {
        const int result =
            formX == AxisForm::Recursive
                ? BlurXAlpha(out, in, h, w, sigmaX, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7])
                : BlurXAlphaConv(out, in, h, w, sigmaX);
        if (result != 0)
            return result;
        in = out;
    }
    if (formY == AxisForm::None)
        return 0;
    return formY == AxisForm::Recursive
               ? BlurYAlpha(out, in, h, w, sigmaY, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7])
               : BlurYAlphaConv(out, in, h, w, sigmaY);
}

} // namespace ImageEffect
} // namespace Quor
