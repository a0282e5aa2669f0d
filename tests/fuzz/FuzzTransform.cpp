// Transformed bounds, the affine resampler and tiling: any factors and angles (0, -0, NaN,
// infinities, huge and tiny), any image and tile sizes.
#include "FuzzInput.h"

#include "imageeffect/Effector.h"
#include "util/Degree.h"

#include <cmath>
#include <new>
#include <stdexcept>

using Quor::ImageEffect::Effector;
using Quor::Type::PointImpl;
using Quor::Type::RectImpl;
using Quor::Util::Degree;

namespace {

// Buffer words for unsigned sizes that the call accepts even when empty: -1 to skip a claim too
// large to make.
long long UnsignedWords(unsigned int width, unsigned int height) {
    // An empty image still gets one word, so the vector's data() is a real pointer: 0 x 500 gives
    // 1, not 0. The call under test then meets the zero size itself and not a null buffer.
    if (width == 0 || height == 0)
        return 1;
    return QuorFuzz::BufferWords(width, height, false);
}

void FuzzGetBounds(QuorFuzz::FuzzInput& in) {
    RectImpl<float> bounds;
    bounds.valid = in.Flag();
    bounds.x = in.Float();
    bounds.y = in.Float();
    bounds.width = in.Float();
    bounds.height = in.Float();
    const float scaleX = in.Float(-4.0f, 4.0f), scaleY = in.Float(-4.0f, 4.0f);
    const Degree skewX(in.Float(-720.0f, 720.0f)), skewY(in.Float(-720.0f, 720.0f));
    const PointImpl<float> center = {in.Float(), in.Float()};
    const RectImpl<float> r = Effector::GetBounds(bounds, scaleX, scaleY, skewX, skewY, center);
    // The incoming flag is random, so the result must be marked valid whatever the input said.
    QuorFuzz::Require(r.valid);
    // Extents are max - min of the corners: never negative (NaN aside).
    QuorFuzz::Require(!(r.width < 0) && !(r.height < 0));
}

void FuzzTransformCall(QuorFuzz::FuzzInput& in) {
    const unsigned int dstWidth = in.Size(), dstHeight = in.Size();
    const unsigned int srcWidth = in.Size(), srcHeight = in.Size();
    const long long dstWords = UnsignedWords(dstWidth, dstHeight);
    const long long srcWords = UnsignedWords(srcWidth, srcHeight);
    // A negative count means the image is too large to allocate, so the input is dropped before
    // any vector is made.
    if (dstWords < 0 || srcWords < 0)
        return;
    std::vector<unsigned int> src = in.Pixels(srcWords);
    // The destination holds exactly the claimed number of words, so a write past its last pixel
    // leaves the heap block, where the address sanitizer sees it.
    std::vector<unsigned int> dst(static_cast<size_t>(dstWords));
    const float scaleX = in.Float(-4.0f, 4.0f), scaleY = in.Float(-4.0f, 4.0f);
    const Degree skewX(in.Float(-720.0f, 720.0f)), skewY(in.Float(-720.0f, 720.0f));
    const unsigned int background = in.Word();
    const bool prescaled = in.Flag();
    // Running out of memory is an accepted outcome here. Any other exception leaves the function
    // and ends the run as a crash.
    try {
        Effector::Transform(dst.data(), dstWidth, dstHeight, src.data(), srcWidth, srcHeight,
                            scaleX, scaleY, skewX, skewY, background, prescaled);
    } catch (const std::bad_alloc&) {
    }
}

void FuzzTexturize(QuorFuzz::FuzzInput& in) {
    const unsigned int width = in.Size(), height = in.Size();
    const unsigned int tileWidth = in.Size(16), tileHeight = in.Size(16);
    const long long tileWords = UnsignedWords(tileWidth, tileHeight);
    if (tileWords < 0)
        return;
    std::vector<unsigned int> tile = in.Pixels(tileWords);
    const float scaleX = in.Float(-2.0f, 8.0f), scaleY = in.Float(-2.0f, 8.0f);
    // The output vector starts with up to seven words that have nothing to do with the requested
    // size. A successful call must therefore resize it, and a failed one has contents that can be
    // compared.
    std::vector<unsigned int> pixels = in.Pixels(in.Byte() % 8);
    const std::vector<unsigned int> before = pixels;
    // One byte value in 256 selects the null tile, so most inputs still reach the tiling itself.
    const bool nullTile = in.Byte() == 3;
    // This stays false when the call throws, so an exception and a plain refusal both end in the
    // check that the output vector is unchanged.
    bool done = false;
    try {
        done = Effector::Texturize(pixels, width, height, nullTile ? nullptr : tile.data(),
                                   tileWidth, tileHeight, scaleX, scaleY);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    // The cast comes before the multiplication, so the product is formed in size_t and not in 32
    // bits.
    if (done)
        QuorFuzz::Require(pixels.size() == static_cast<size_t>(width) * height);
    else
        QuorFuzz::Require(pixels == before);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuorFuzz::FuzzInput in(data, size);
    // The remainder 0, 1 or 2 picks one of the three targets, which goes on reading from the same
    // input object.
    switch (in.Byte() % 3) {
    case 0:
        FuzzGetBounds(in);
        break;
    case 1:
        FuzzTransformCall(in);
        break;
    default:
        FuzzTexturize(in);
        break;
    }
    return 0;
}
