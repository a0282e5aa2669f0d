// The displacement, rank, histogram and mean-shift filters: any offsets (also too few of them),
// jitters, block and window sizes, levels and radii, any image size.
#include "FuzzInput.h"

#include "imageeffect/Effector.h"

#include <cstdlib>
#include <new>

using Quor::ImageEffect::Effector;
using Quor::Type::PointImpl;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuorFuzz::FuzzInput in(data, size);
    const int filter = in.Byte() % 8;
    // Mean shift costs up to 100 iterations over a disc per pixel: smaller images there.
    const unsigned int width = in.Size(filter == 7 ? 16 : 64);
    const unsigned int height = in.Size(filter == 7 ? 16 : 64);
    // For mean shift the limit is 256 words, which is 16 x 16. Size can still return larger values
    // than its usual maximum, and those inputs are skipped here.
    const long long words =
        QuorFuzz::BufferWords(width, height, false, filter == 7 ? 256 : 1 << 16);
    if (words < 0)
        return 0;
    std::srand(in.Word());
    std::vector<unsigned int> pixels = in.Pixels(words);
    const std::vector<unsigned int> before = pixels;
    const bool empty = width == 0 || height == 0;
    bool done = false;
    try {
        switch (filter) {
        case 0: {
            // The number of offsets the filter needs, one for each pixel. An empty image needs
            // none.
            const long long claimed = empty ? 0 : static_cast<long long>(width) * height;
            const int missing = in.Byte() % 3; // 0: exactly enough, else fewer or more
            // For a 4 x 4 image the count is 16 when missing is 0, 12..15 when it is 1, and 16
            // plus an even number up to 510 when it is 2. On tiny images it can go below zero,
            // which the next line turns into an empty list.
            long long count = claimed + (missing == 1 ? -1 - in.Byte() % 4 : missing * in.Byte());
            std::vector<PointImpl<int>> offsets(count > 0 ? static_cast<size_t>(count) : 0);
            for (auto& o : offsets)
                o = {in.Coordinate(), in.Coordinate()};
            done = Effector::OffsetFilter(pixels.data(), width, height, offsets);
            // Too few offsets must be refused rather than read past the end. Surplus ones are
            // allowed.
            if (static_cast<long long>(offsets.size()) < claimed)
                QuorFuzz::Require(!done);
            break;
        }
        case 1:
            done = Effector::RandomJitter(pixels.data(), width, height, in.Amount(200));
            break;
        case 2: {
            // A block of 0 and blocks larger than the image both occur.
            const unsigned int block = in.Amount(80);
            done = Effector::Pixelate(pixels.data(), width, height, block, in.Flag());
            break;
        }
        case 3:
            done = Effector::Median(pixels.data(), width, height, in.Amount(12));
            break;
        case 4: {
            // Mostly a point inside the image, sometimes any point: one outside (always, on an
            // empty image) gives 0 without a read.
            const bool anywhere = empty || in.Flag();
            // anywhere is true for every empty image, so the remainder is never taken with a width
            // or height of 0.
            const unsigned int x = anywhere ? in.Word() : in.Word() % width;
            const unsigned int y = anywhere ? in.Word() : in.Word() % height;
            const unsigned int windowWidth = in.Amount(80), windowHeight = in.Amount(80);
            const unsigned int colour = Effector::MostFrequentColor(
                pixels.data(), width, height, x, y, windowWidth, windowHeight, in.Amount(300));
            // The point counts as outside as soon as one coordinate is. On an empty image this
            // always holds, because no unsigned value is below 0.
            if (x >= width || y >= height)
                QuorFuzz::Require(colour == 0);
            return 0;
        }
        // Both numbers run the same filter, which gives it twice the share of inputs.
        case 5:
        case 6: {
            const unsigned int windowWidth = in.Amount(12), windowHeight = in.Amount(12);
            const unsigned int levels = in.Amount(300);
            done =
                Effector::OilPaint(pixels.data(), width, height, windowWidth, windowHeight, levels);
            // 254 is the highest level count that may be accepted. The usual range runs to 300, so
            // 255..300 keep testing the refusal.
            if (levels > 254)
                QuorFuzz::Require(!done);
            break;
        }
        default: {
            // The usual radius is 0..6 to go with the small image, but Amount can still return any
            // 32-bit value.
            const unsigned int spatial = in.Amount(6);
            done = Effector::MeanShift(pixels.data(), width, height, spatial, in.Amount(300));
            break;
        }
        }
    } catch (const std::bad_alloc&) {
        // If memory runs out, the image must be as it was before the call, so a filter has to
        // finish its allocations before it writes.
        QuorFuzz::Require(pixels == before);
    }
    if (empty)
        QuorFuzz::Require(!done);
    // Covers every refusal, also those on images that are not empty: a filter that returns false
    // must not have changed a pixel.
    if (!done)
        QuorFuzz::Require(pixels == before);
    return 0;
}
