// The per-pixel colour and alpha kernels: every size (refused ones must leave the buffer as it
// was), every amount, threshold and colour word.
#include "FuzzInput.h"

#include "imageeffect/Effector.h"

#include <limits>

using Quor::ImageEffect::Effector;

namespace {

// A refused call must not have written its buffer.
void RequireUnchangedIfRefused(bool refused, const std::vector<unsigned int>& before,
                               const std::vector<unsigned int>& after) {
    // Comparing the vectors covers every word, so a single changed pixel stops the run. For
    // accepted sizes nothing is asked of the contents.
    if (refused)
        QuorFuzz::Require(before == after);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuorFuzz::FuzzInput in(data, size);
    const int kernel = in.Byte() % 11;
    // The sizes stay signed here, so negative ones reach the kernels as they are.
    const int width = in.Size();
    const int height = in.Size();
    // Claims above INT32_MAX words are not skipped but run with a single word: 65536 x 65536 is
    // tried as a refusal. 1000 x 1000 is neither small enough to allocate nor refused, so that
    // input is dropped.
    const long long words = QuorFuzz::BufferWords(width, height, true);
    if (words < 0)
        return 0;
    // Has to agree with the refusal rule that BufferWords assumes, or a kernel would be run on one
    // word as if it were a full image. The product is widened first, since 65536 * 65536 would not
    // fit an int.
    const bool refused = width <= 0 || height <= 0 ||
                         static_cast<long long>(width) * height > std::numeric_limits<int>::max();
    std::vector<unsigned int> pixels = in.Pixels(words);
    const std::vector<unsigned int> before = pixels;
    unsigned int* p = pixels.data();
    switch (kernel) {
    case 0:
        // The range goes past 0..1 on both sides, so the result for a channel may need clamping.
        Effector::AlphaModFix(p, width, height, in.Float(-0.5f, 1.5f));
        break;
    case 1:
        Effector::AlphaFloor(p, width, height);
        break;
    case 2:
        Effector::AlphaCeil(p, width, height);
        break;
    case 3: {
        const unsigned int from = in.Word(), to = in.Word();
        Effector::ColorChange(p, width, height, from, to, in.Flag());
        break;
    }
    case 4:
        Effector::BiLevel(p, width, height, in.Float(-0.5f, 1.5f));
        break;
    case 5:
        Effector::Grayscale(p, width, height, in.Flag());
        break;
    case 6: {
        const float input = in.Float(-2.0f, 2.0f);
        // Three scalar functions share one sink. input is read beforehand and the sum holds only
        // one more read, so the open evaluation order of the operands does not matter.
        volatile float sink = Effector::GammaShift(input) + Effector::InverseGammaShift(input) +
                              Effector::UserGammaShift(input, in.Float(-8.0f, 8.0f));
        (void)sink;
        break;
    }
    case 7: {
        const unsigned int color1 = in.Word(), color2 = in.Word();
        Effector::Duotone(p, width, height, color1, color2);
        break;
    }
    case 8: {
        const float brightness = in.Float(-1.5f, 1.5f);
        Effector::Luminance(p, width, height, brightness, in.Float(-1.5f, 1.5f));
        break;
    }
    case 9: {
        // The single-pixel form leaves the buffer alone, so the check after the switch holds
        // trivially.
        const unsigned int pixel = in.Word();
        volatile unsigned int sink = Effector::Invert(pixel, in.Flag());
        (void)sink;
        break;
    }
    default: {
        // The image form takes unsigned sizes: negative ones arrive as huge values.
        const bool changed = Effector::Invert(p, static_cast<unsigned int>(width),
                                              static_cast<unsigned int>(height), in.Flag());
        // The result must be the exact opposite of refused. A width of -1 with a height of 1
        // arrives as 4294967295 x 1, which is above INT32_MAX and must give false.
        QuorFuzz::Require(changed != refused);
        break;
    }
    }
    RequireUnchangedIfRefused(refused, before, pixels);
    return 0;
}
