// Every shape effect on a 1024 x 1024 and a 2048 x 2048 shape at typical parameters (blur radius
// 20, distance 10, pixel scales 1 and 2). An effect replaces the vector it is given, so each
// iteration starts from a fresh copy of the shape, made while the timer is paused. Pixels per
// second count the output image; the peak is that of one call, the new image included.
// Two more rows show the bound that the work ceiling puts on one call: the costliest calls it
// still allows, each with its largest buffer just under the ceiling.

#include "BenchSupport.h"
#include "PeakMemory.h"

#include "color/Color.h"
#include "shape/ImageEffect.h"
#include "util/Degree.h"

#include <functional>
#include <utility>

namespace QuorBench {

namespace {

using Quor::Shape::Render::Color;
using Quor::Shape::Render::ImageEffect;
using Quor::Shape::Render::RectAlignStyle;
using Quor::Util::Degree;
using Scale = std::pair<float, float>;
using Effect = std::function<void(Words&, unsigned size, const Scale&)>;

void RegisterEffect(const std::string& name, Effect effect) {
    for (int size : s_EffectSizes)
        for (float ps : s_EffectPixelScales)
            benchmark::RegisterBenchmark(
                EffectBenchName(name, size, ps).c_str(),
                [=](benchmark::State& state) {
                    const Words& input = ShapeImage(size);
                    const Scale scale{ps, ps};
                    Words image = input;
                    const long long peak =
                        MeasurePeak([&] { effect(image, static_cast<unsigned>(size), scale); });
                    const double outputPixels = static_cast<double>(image.size());
                    for (auto _ : state) {
                        state.PauseTiming();
                        image = input;
                        state.ResumeTiming();
                        effect(image, static_cast<unsigned>(size), scale);
                        benchmark::DoNotOptimize(image.data());
                        benchmark::ClobberMemory();
                    }
                    SetCounters(state, outputPixels, peak,
                                static_cast<long long>(outputPixels * 4));
                })
                ->Unit(benchmark::kMillisecond);
}

Quor::Type::RectImpl<int> ShapeRect(unsigned size) {
    return {true, 0, 0, static_cast<int>(size), static_cast<int>(size)};
}

const Color s_ShadowColor(160, 0, 0, 0);

// One call on a 16 x 12 shape, timed with its peak heap.
void RegisterCeilingCall(const std::string& name, std::function<void(Words&)> call) {
    benchmark::RegisterBenchmark(name.c_str(),
                                 [=](benchmark::State& state) {
                                     Words input(16 * 12, 0xFF808080u);
                                     Words image = input;
                                     const long long peak = MeasurePeak([&] { call(image); });
                                     const double outputPixels = static_cast<double>(image.size());
                                     for (auto _ : state) {
                                         state.PauseTiming();
                                         image = input;
                                         state.ResumeTiming();
                                         call(image);
                                         benchmark::DoNotOptimize(image.data());
                                     }
                                     SetCounters(state, outputPixels, peak,
                                                 static_cast<long long>(outputPixels * 4));
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}

void RegisterCeilingBenchmarks() {
    // Radius 5785: an output of 11586 x 11582 words, the largest square glow under 2^27 words.
    RegisterCeilingCall("AtCeiling/Glow_r5785", [](Words& p) {
        ImageEffect().Glow(p, 16, 12, Color(200, 255, 220, 0), 5785.0f, {true, 0, 0, 16, 12},
                           {1.0f, 1.0f});
    });
    // The angular bevel runs eight bands over its work layer (blur radius 2 x pixel scale); a
    // pixel scale of 2,890 makes it 16 + 2 x 5,780 = 11,576 words wide and 11,572 high:
    // 133,957,472 words, just under 2^27. (A layer one row high and 2^27 wide is refused: the
    // blur's scratch for a line that long passes the ceiling.)
    RegisterCeilingCall("AtCeiling/Bevel5_ps2890", [](Words& p) {
        ImageEffect().Bevel(p, 16, 12, 5, {2890.0f, 2890.0f});
    });
}

} // namespace

void RegisterShapeEffectBenchmarks() {
    RegisterCeilingBenchmarks();
    RegisterEffect("SoftEdge", [](Words& p, unsigned size, const Scale& s) {
        ImageEffect().SoftEdge(p, size, size, s_EffectBlurRadius, s);
    });
    RegisterEffect("Glow", [](Words& p, unsigned size, const Scale& s) {
        ImageEffect().Glow(p, size, size, Color(200, 255, 220, 0), s_EffectBlurRadius,
                           ShapeRect(size), s);
    });
    for (int kind : {1, 2, 4, 5, 6})
        RegisterEffect("Bevel" + std::to_string(kind),
                       [kind](Words& p, unsigned size, const Scale& s) {
                           ImageEffect().Bevel(p, size, size, kind, s);
                       });
    RegisterEffect("InnerShadow", [](Words& p, unsigned size, const Scale& s) {
        ImageEffect().InnerShadow(p, size, size, s_ShadowColor, s_EffectBlurRadius, Degree(45.0f),
                                  s_EffectDistance, s);
    });
    RegisterEffect("OuterShadow", [](Words& p, unsigned size, const Scale& s) {
        ImageEffect().OuterShadow(p, size, size, s_ShadowColor, s_EffectBlurRadius, Degree(45.0f),
                                  s_EffectDistance, RectAlignStyle::Center, 1.0f, 1.0f,
                                  Degree(0.0f), Degree(0.0f), false, ShapeRect(size), s);
    });
    RegisterEffect("Reflection", [](Words& p, unsigned size, const Scale& s) {
        ImageEffect().Reflection(p, size, size, s_EffectBlurRadius, Degree(90.0f), s_EffectDistance,
                                 RectAlignStyle::Bottom, 0.5f, 0.0f, 0.0f, 0.5f, Degree(90.0f),
                                 1.0f, 1.0f, Degree(0.0f), Degree(0.0f), false, ShapeRect(size), s);
    });
    RegisterEffect("ReflectionEx", [](Words& p, unsigned size, const Scale& s) {
        ImageEffect().ReflectionEx(p, size, size, s_EffectBlurRadius, Degree(90.0f),
                                   s_EffectDistance, RectAlignStyle::Bottom, 0.5f, 0.0f, 0.0f, 0.5f,
                                   Degree(90.0f), 1.0f, 1.0f, Degree(0.0f), Degree(0.0f), false,
                                   ShapeRect(size), s);
    });
}

} // namespace QuorBench
