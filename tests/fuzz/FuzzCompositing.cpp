// Gradient alpha, the four placement kernels and the two compositing kernels: images of any size,
// sources placed anywhere (offsets up to the int limits), rectangles with any corner and extents.
#include "FuzzInput.h"

#include "imageeffect/Effector.h"

#include <new>

using Quor::ImageEffect::Effector;
using Quor::Type::RectImpl;

namespace {

// A buffer for one side of a placement: the claimed words, or one word when the size is empty
// (such a side gives an empty overlap).
bool MakeImage(QuorFuzz::FuzzInput& in, int& width, int& height,
               std::vector<unsigned int>& pixels) {
    // Width, height and pixels are taken from the input in this order, and the sizes are handed
    // back even when the function returns false. The caller then has to stop, because pixels has
    // not been filled.
    width = in.Size();
    height = in.Size();
    const long long words = QuorFuzz::BufferWords(width, height, false);
    if (words < 0)
        return false;
    pixels = in.Pixels(words);
    return true;
}

// No field is constrained: extents may be negative and corners may lie outside the image, so the
// kernels have to do the clipping themselves. The valid flag varies independently of the numbers.
RectImpl<int> MakeRect(QuorFuzz::FuzzInput& in) {
    RectImpl<int> r;
    r.valid = in.Flag();
    r.x = in.Coordinate();
    r.y = in.Coordinate();
    r.width = in.Coordinate();
    r.height = in.Coordinate();
    return r;
}

// The blend kernels take bytes, so the word buffer is viewed as bytes without a copy and stays
// owned by the vector.
unsigned char* Bytes(std::vector<unsigned int>& pixels, bool null) {
    return null ? nullptr : reinterpret_cast<unsigned char*>(pixels.data());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuorFuzz::FuzzInput in(data, size);
    // 0 is the gradient, which needs no source image, 1 to 4 are the placement kernels, and 5 and
    // 6 are the two blends handled in the default case.
    const int kernel = in.Byte() % 7;
    int dstWidth, dstHeight, srcWidth, srcHeight;
    std::vector<unsigned int> dst, src;
    if (!MakeImage(in, dstWidth, dstHeight, dst))
        return 0;
    unsigned int* d = dst.data();
    if (kernel == 0) {
        // Separate declarators are evaluated from left to right, so each input value reaches the
        // same parameter with every compiler.
        const int x0 = in.Coordinate(), y0 = in.Coordinate(), x1 = in.Coordinate(),
                  y1 = in.Coordinate();
        const int alpha0 = in.Coordinate(), alpha1 = in.Coordinate();
        const std::vector<unsigned int> before = dst;
        try {
            QuorFuzz::Require(Effector::AddGradientAlpha(d, dstWidth, dstHeight, x0, y0, x1, y1,
                                                         alpha0, alpha1) == 0);
        } catch (const std::bad_alloc&) {
            // Running out of memory is accepted, but only if it happens before the first pixel is
            // written.
            QuorFuzz::Require(dst == before);
        }
        return 0;
    }
    if (!MakeImage(in, srcWidth, srcHeight, src))
        return 0;
    unsigned int* s = in.Flag() ? d : src.data(); // the source may be the destination itself
    // When the source is the destination, it must take over its sizes as well: the sizes read for
    // src could describe more words than dst holds.
    if (s == d) {
        srcWidth = dstWidth;
        srcHeight = dstHeight;
    }
    switch (kernel) {
    case 1: {
        // Read before the call because C++ leaves the evaluation order of arguments open. With at
        // most one read inside an argument list, a saved input replays the same way everywhere;
        // the cases below follow the same rule.
        const int x = in.Coordinate();
        QuorFuzz::Require(Effector::CopyAlpha(d, dstWidth, dstHeight, s, srcWidth, srcHeight, x,
                                              in.Coordinate()) == 0);
        break;
    }
    case 2: {
        const int x = in.Coordinate(), y = in.Coordinate();
        QuorFuzz::Require(Effector::CopyAlphaImage(d, dstWidth, dstHeight, s, srcWidth, srcHeight,
                                                   x, y, in.Word()) == 0);
        break;
    }
    case 3: {
        const int x = in.Coordinate(), y = in.Coordinate();
        QuorFuzz::Require(Effector::CopyInverseAlphaImage(d, dstWidth, dstHeight, s, srcWidth,
                                                          srcHeight, x, y, in.Word()) == 0);
        break;
    }
    case 4: {
        const int x = in.Coordinate();
        QuorFuzz::Require(Effector::MaskAlphaImage(d, dstWidth, dstHeight, s, srcWidth, srcHeight,
                                                   x, in.Coordinate()) == 0);
        break;
    }
    default: {
        const RectImpl<int> dstRect = MakeRect(in), srcRect = MakeRect(in);
        // Each buffer is null for one byte value in 256, so that null is exercised while the other
        // inputs still reach the blending. The sizes and rectangles stay as read, so a null buffer
        // can come with a non-empty size.
        const bool nullDst = in.Byte() == 7, nullSrc = in.Byte() == 7;
        // Keeps the aliasing chosen above, because the blends are given vectors and not the
        // pointers d and s.
        std::vector<unsigned int>& srcImage = s == d ? dst : src;
        if (kernel == 5)
            Effector::BlendNormal(Bytes(dst, nullDst), dstWidth, dstHeight, dstRect,
                                  Bytes(srcImage, nullSrc), srcWidth, srcHeight, srcRect);
        else
            Effector::BlendAlphaMask(Bytes(dst, nullDst), dstWidth, dstHeight, dstRect,
                                     Bytes(srcImage, nullSrc), srcWidth, srcHeight, srcRect);
        break;
    }
    }
    return 0;
}
