// The noise, dot, grid, level, recolour and portrait filters: any ranges, greys, percentages,
// cell sizes, level counts, regions, colours and tint factors, any image size.
#include "FuzzInput.h"

#include "imageeffect/Effector.h"

#include <cstdlib>
#include <new>

using Quor::ImageEffect::Effector;
using Quor::Type::RectImpl;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuorFuzz::FuzzInput in(data, size);
    const int filter = in.Byte() % 10;
    // Both are read as int and stored unsigned, so a negative size arrives as a huge one. Paired
    // with any side but 0 it claims too many pixels and the input is skipped below.
    const unsigned int width = in.Size(), height = in.Size();
    const long long words = QuorFuzz::BufferWords(width, height, false);
    if (words < 0)
        return 0;
    // The seed is part of the input, so whatever std::rand yields during the call is the same when
    // that input is replayed.
    std::srand(in.Word());
    std::vector<unsigned int> pixels = in.Pixels(words);
    const std::vector<unsigned int> before = pixels;
    const bool empty = width == 0 || height == 0;
    bool done = false;
    try {
        switch (filter) {
        case 0: {
            const unsigned int pixel = in.Word();
            volatile unsigned int sink = Effector::Noise(pixel, in.Amount(600));
            (void)sink;
            // The single-pixel form never sees the image, so there is nothing for the checks after
            // the switch to compare.
            return 0;
        }
        case 1:
            done = Effector::Noise(pixels.data(), width, height, in.Amount(600));
            break;
        case 2: {
            // The two bounds are drawn independently, so low may be greater than high.
            const unsigned int pixel = in.Word(), low = in.Amount(300), high = in.Amount(300);
            volatile unsigned int sink = Effector::PutDot(pixel, low, high, in.Flag());
            (void)sink;
            return 0;
        }
        case 3: {
            // These are read in statements of their own because C++ leaves the order of evaluating
            // arguments open. With a single read left in the call, the same bytes give the same
            // arguments under every compiler.
            const unsigned int percent = in.Amount(120), grey1 = in.Amount(300),
                               grey2 = in.Amount(300);
            done =
                Effector::RandomDot(pixels.data(), width, height, percent, grey1, grey2, in.Flag());
            break;
        }
        case 4: {
            // A cell can be 0 or larger than the image, as the usual range is 0..80 and the usual
            // side at most 64.
            const unsigned int cell = in.Amount(80), strength = in.Amount(300);
            done = Effector::EmbossGrid(pixels.data(), width, height, cell, strength, in.Flag());
            break;
        }
        case 5: {
            // The table belongs to the caller and is released with delete[] below. It must never
            // be null, whatever the level count.
            unsigned char* levels = Effector::CreateLevels(in.Amount(300));
            QuorFuzz::Require(levels != nullptr);
            // Reads both ends of the table, which therefore needs at least 256 entries for every
            // count, 0 included.
            volatile unsigned char sink = levels[0] ^ levels[255];
            (void)sink;
            delete[] levels;
            return 0;
        }
        case 6: {
            const unsigned int r = in.Amount(300), g = in.Amount(300), b = in.Amount(300);
            done = Effector::Posterize(pixels.data(), width, height, r, g, b);
            break;
        }
        case 7: {
            RectImpl<int> region;
            // The fields are independent: a region may be marked invalid, have a negative size,
            // lie outside the image, or have an x near INT32_MAX so that x + width does not fit an
            // int.
            region.valid = in.Flag();
            region.x = in.Coordinate();
            region.y = in.Coordinate();
            region.width = in.Coordinate();
            region.height = in.Coordinate();
            const unsigned int from = in.Word();
            done = Effector::Recolor(pixels.data(), width, height, region, from, in.Word());
            break;
        }
        default: {
            const bool ownSource = in.Flag();
            // Filled whether or not it is used, so the tint factors come from the same place in
            // the input for either value of ownSource.
            std::vector<unsigned int> src = in.Pixels(pixels.size());
            const unsigned int* s = ownSource ? src.data() : nullptr;
            const float red = in.Float(-2.0f, 4.0f), blue = in.Float(-2.0f, 4.0f);
            // Filters 8 and 9 both arrive here. Only TestPortrait takes a third factor, which is
            // read last, after red and blue.
            if (filter == 8)
                done = Effector::Portrait(pixels.data(), s, width, height, red, blue);
            else
                done = Effector::TestPortrait(pixels.data(), s, width, height, red,
                                              in.Float(-2.0f, 4.0f), blue);
            break;
        }
        }
    } catch (const std::bad_alloc&) {
        QuorFuzz::Require(pixels == before);
    }
    // An empty image must be reported as not done, and its one spare word must keep its value.
    if (empty)
        QuorFuzz::Require(!done && pixels == before);
    return 0;
}
