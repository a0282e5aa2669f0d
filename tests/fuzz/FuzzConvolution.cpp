// The convolution kernel and the neighbourhood filters: any weights, divisors and offsets, every
// edge-detection type and out-of-range ones, any radii and levels, any image size.
#include "FuzzInput.h"

#include "imageeffect/ConvolutionMatrix.h"
#include "imageeffect/Effector.h"
#include "util/Matrix3.h"

#include <new>

using Quor::ImageEffect::ConvolutionMatrix;
using Quor::ImageEffect::Effector;

namespace {

// Half of the weights are any 32-bit value, so sums in the kernel can leave the int range. The
// others are a Coordinate divided by 8: the usual -96..96 becomes -12..12, and INT32_MIN becomes
// -268435456.
int Weight(QuorFuzz::FuzzInput& in) {
    return in.Flag() ? static_cast<int>(in.Word()) : in.Coordinate() / 8;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuorFuzz::FuzzInput in(data, size);
    const int filter = in.Byte() % 8;
    // Size returns an int, so a negative result turns into a huge unsigned value here: -1 becomes
    // 4294967295.
    const unsigned int width = in.Size(), height = in.Size();
    // A claim of more than 65536 pixels gives -1 and the input is skipped. An empty image still
    // gets one word, so the filter is handed a real pointer and a stray write to that word shows
    // up in the comparison with before.
    const long long words = QuorFuzz::BufferWords(width, height, false);
    if (words < 0)
        return 0;
    std::vector<unsigned int> pixels = in.Pixels(words);
    std::vector<unsigned int> out(pixels.size());
    const std::vector<unsigned int> before = pixels;
    const bool empty = width == 0 || height == 0;
    bool done = false;
    try {
        switch (filter) {
        case 0: {
            int m[9];
            for (int& w : m)
                w = Weight(in);
            // The remainder keeps its sign and lies in -3..3, so zero comes up often: 8 % 4 is 0
            // and -5 % 4 is -1.
            const int divisor = in.Flag() ? in.Coordinate() % 4 : Weight(in);
            ConvolutionMatrix matrix(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], divisor,
                                     Weight(in));
            done = Effector::Convolute(pixels.data(), width, height, matrix);
            // A zero divisor has to be refused. The check on !done at the end then also demands
            // untouched pixels.
            if (divisor == 0)
                QuorFuzz::Require(!done);
            break;
        }
        case 1: {
            // Bytes below 240 give -1..3 and the rest any 32-bit value, so types on both sides of
            // the valid ones are tried.
            const auto type = static_cast<Effector::EdgeDetectType>(in.Choice(3));
            done = Effector::EdgeDetect(pixels.data(), width, height, type, in.Amount(300));
            if (type != Effector::Sobel && type != Effector::Prewitt && type != Effector::Kirsch)
                QuorFuzz::Require(!done);
            break;
        }
        case 2:
            done = Effector::Difference(pixels.data(), width, height, in.Amount(300));
            break;
        case 3: {
            // The usual radius goes up to 80 while the usual side ends at 64, so the blur window
            // can be wider than the whole image.
            const unsigned int radius = in.Amount(80);
            const bool inPlace = in.Flag();
            done = Effector::BoxBlur(inPlace ? pixels.data() : out.data(), pixels.data(), width,
                                     height, radius);
            break;
        }
        case 4:
        case 5: {
            const unsigned int radius = in.Amount(80);
            // One half of the runs reads and writes the same buffer. In the other half pixels is
            // only the source, and the checks at the end compare that source.
            unsigned int* d = in.Flag() ? pixels.data() : out.data();
            done = filter == 4
                       ? Effector::BoxBlurHorizontal(d, pixels.data(), width, height, radius)
                       : Effector::BoxBlurVertical(d, pixels.data(), width, height, radius);
            break;
        }
        case 6: {
            // The kernel alone, on windows of any float values.
            ConvolutionMatrix matrix(Weight(in), Weight(in), Weight(in), Weight(in), Weight(in),
                                     Weight(in), Weight(in), Weight(in), Weight(in), Weight(in),
                                     Weight(in));
            float w[9];
            for (float& f : w)
                f = in.Float(-300.0f, 300.0f);
            const Quor::Util::Matrix3 window(w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8]);
            // The volatile store keeps the compiler from dropping a call whose result is not used.
            volatile int sink = matrix.GetCalc(window);
            (void)sink;
            return 0;
        }
        default:
            done = Effector::Transpose(pixels.data(), width, height);
            break;
        }
    } catch (const std::bad_alloc&) {
        // A failed allocation may end the call, but not after part of the image has been written.
        // done is still false here, because the assignment was never reached.
        QuorFuzz::Require(pixels == before);
    }
    if (empty)
        QuorFuzz::Require(!done && pixels == before);
    if (!done)
        QuorFuzz::Require(pixels == before);
    return 0;
}
