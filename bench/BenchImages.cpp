/*
 * Builds the deterministic test picture that the benchmarks share, together with the conversion,
 * counter and naming helpers they have in common. A picture is computed pixel by pixel from an
 * integer coverage count on the first request for its size, and later requests get the stored
 * copy. The names do more than label the output: the result tables look runs up by the same
 * strings, so a change of format affects registration and lookup together.
 */
#include "BenchSupport.h"

#include <cstdio>
#include <map>

namespace QuorBench {

const std::vector<double> s_BlurSigmas = {1.5, 6.0, 24.0, 96.0};
const std::vector<int> s_EffectSizes = {1024, 2048};
const std::vector<float> s_EffectPixelScales = {1.0f, 2.0f};

namespace {

// Coverage in sixteenths of pixel (x, y) by the ellipse, in integer eighths of a pixel.
int Coverage(int x, int y, int size) {
    const long long c = 4LL * size, r = 3LL * size;
    int count = 0;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            const long long dx = 8LL * x + 2 * i + 1 - c, dy = 8LL * y + 2 * j + 1 - c;
            if (dx * dx + dy * dy <= r * r)
                ++count;
        }
    return count;
}

Words MakeShape(int size) {
    Words image(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Integer division rounds down: 8 of 16 samples give 2040 / 16 = 127, and all 16 give
            // 255.
            const unsigned alpha = static_cast<unsigned>(Coverage(x, y, size)) * 255u / 16u;
            const unsigned r = (x * 37 + y * 11) & 255, g = (x * 5 + y * 29) & 255,
                           b = ((x ^ y) * 7) & 255;
            image[static_cast<std::size_t>(y) * size + x] =
                alpha == 0 ? 0x00FFFFFFu : alpha << 24 | r << 16 | g << 8 | b;
        }
    return image;
}

} // namespace

const Words& ShapeImage(int size) {
    // Map nodes stay in place on insertion, so references handed out earlier remain valid when
    // another size is added.
    static std::map<int, Words> images;
    auto found = images.find(size);
    if (found == images.end())
        found = images.emplace(size, MakeShape(size)).first;
    return found->second;
}

float RadiusForSigma(double sigma) {
    return static_cast<float>(sigma * 7.519884823893001 / 4.0);
}

void SetCounters(benchmark::State& state, double pixels, long long peakBytes,
                 long long outputBytes) {
    state.counters["px/s"] =
        benchmark::Counter(pixels, benchmark::Counter::kIsIterationInvariantRate);
    // A negative peak means that heap use was not measured, as in the peer runs, which report the
    // rate alone.
    if (peakBytes < 0)
        return;
    state.counters["peakMiB"] = static_cast<double>(peakBytes) / (1024.0 * 1024.0);
    if (outputBytes > 0)
        state.counters["peak/out"] =
            static_cast<double>(peakBytes) / static_cast<double>(outputBytes);
}

std::string SigmaName(double sigma) {
    char text[32];
    std::snprintf(text, sizeof text, "sigma%g", sigma);
    return text;
}

std::string EffectBenchName(const std::string& effect, int size, float pixelScale) {
    char text[96];
    std::snprintf(text, sizeof text, "%s/%d/ps%g", effect.c_str(), size,
                  static_cast<double>(pixelScale));
    return text;
}

} // namespace QuorBench
