// The motion blur (in place, from a copy, into a second buffer) at any angle and length, and the
// pixel averaging and bilinear sampling it is built on.
#include "FuzzInput.h"

#include "imageeffect/Effector.h"
#include "imageeffect/PixelUtil.h"

#include <new>

using Quor::ImageEffect::Effector;
using Quor::ImageEffect::PixelUtil;

// The first byte picks the call and the next reads give the image size. Later reads depend on that
// choice, so moving or adding one changes what an existing input stands for.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuorFuzz::FuzzInput in(data, size);
    const int call = in.Byte() % 4;
    const unsigned int width = in.Size(), height = in.Size();
    const long long words = QuorFuzz::BufferWords(width, height, false);
    if (words < 0)
        return 0;
    std::vector<unsigned int> pixels = in.Pixels(words);
    const std::vector<unsigned int> before = pixels;
    switch (call) {
    case 0: {
        // The usual range ends at 400, so angles past a full turn are common, and Amount sometimes
        // gives values near the top of 32 bits.
        const unsigned int angle = in.Amount(400);
        // (length + 1) x 1.5 samples per pixel: long segments on small images only.
        unsigned int length = in.Amount(100);
        // Bounds the work of one run to about 4 million length steps. With 64 x 64 = 4096 words a
        // length of 1024 is kept, as the product is exactly 1u << 22, while 1025 becomes 1025 %
        // 128 = 1. The product is taken in 64 bits so that a huge length cannot wrap below the
        // bound.
        if (static_cast<unsigned long long>(length) * words > 1u << 22)
            length %= 128;
        const bool centered = in.Flag();
        const int source = in.Byte() % 3; // null, the destination itself, or a second image
        // Filled even when source does not select it, and of the same size as pixels, so it can
        // stand in for the destination image.
        std::vector<unsigned int> src = in.Pixels(pixels.size());
        const unsigned int* s = source == 0 ? nullptr : source == 1 ? pixels.data() : src.data();
        bool done = false;
        try {
            done = Effector::MotionBlur(pixels.data(), s, width, height, angle, length, centered);
        } catch (const std::bad_alloc&) {
            QuorFuzz::Require(pixels == before);
        }
        if (width == 0 || height == 0)
            QuorFuzz::Require(!done && pixels == before);
        break;
    }
    case 1: {
        // The remainder is at most pixels.size(), so Blend is never told of more words than the
        // buffer holds. An empty image has one word and gives a count of 0 or 1.
        const unsigned int count = in.Byte() % (pixels.size() + 1);
        const bool null = in.Byte() == 5;
        volatile unsigned int sink = PixelUtil::Blend(null ? nullptr : pixels.data(), count);
        (void)sink;
        break;
    }
    case 2: {
        unsigned int s[4], w[4];
        for (int i = 0; i < 4; ++i) {
            s[i] = in.Word();
            // The modulus includes the upper end: ordinary weights are 0..65536, the others any
            // 32-bit value.
            w[i] = in.Flag() ? in.Word() : in.Word() % 65537;
        }
        volatile unsigned int sink =
            PixelUtil::BlendColors4W16IP(s[0], w[0], s[1], w[1], s[2], w[2], s[3], w[3]);
        (void)sink;
        break;
    }
    default: {
        // The range reaches past the usual sides of 0..64 at both ends, and Float adds NaN and
        // infinities. Braces evaluate left to right, so x is read before y.
        const Quor::Type::PointImpl<float> point = {in.Float(-8.0f, 72.0f), in.Float(-8.0f, 72.0f)};
        const bool null = in.Byte() == 5;
        volatile unsigned int sink =
            PixelUtil::GetBiLerpPixel(null ? nullptr : pixels.data(), width, height, point);
        (void)sink;
        break;
    }
    }
    return 0;
}
