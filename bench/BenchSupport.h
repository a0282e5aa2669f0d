#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace QuorBench {

using Words = std::vector<unsigned int>;

// A size x size image of an anti-aliased ellipse (radii 3/8 of the side, 4 x 4 supersampled
// coverage as alpha) in varying colours on transparent white: the shape every benchmark works on.
// Made once per size and kept.
const Words& ShapeImage(int size);

// radius = sigma x 7.519884823893001 / 4, the inverse of the blur's sigma = radius x 4 / 3 sqrt(2
// pi).
float RadiusForSigma(double sigma);

// Sets the counters every benchmark reports: pixels per second over `pixels` pixels a call and,
// when peakBytes >= 0, the peak extra heap of one call in MiB and as a multiple of outputBytes.
void SetCounters(benchmark::State& state, double pixels, long long peakBytes,
                 long long outputBytes);

// Registration, called from main in this order.
void RegisterKernelBenchmarks();
void RegisterShapeEffectBenchmarks();
void RegisterPeerBenchmarks(); // defined only when OpenCV is found

// The sigmas of the blur benchmarks and the sizes and pixel scales of the shape effects.
extern const std::vector<double> s_BlurSigmas;
extern const std::vector<int> s_EffectSizes;
extern const std::vector<float> s_EffectPixelScales;
// The typical shape-effect parameters: blur radius and distance in unscaled pixels.
constexpr float s_EffectBlurRadius = 20.0f;
constexpr float s_EffectDistance = 10.0f;
// The blur benchmarks' image side, and the transform's parameters.
constexpr int s_BlurSize = 2048;
constexpr int s_ResampleSmall = 512;
constexpr float s_TransformScaleX = 0.8f;
constexpr float s_TransformScaleY = 1.2f;
constexpr float s_TransformSkew = 20.0f;

// Names shared by the benchmarks and the ratio table.
std::string SigmaName(double sigma);
std::string EffectBenchName(const std::string& effect, int size, float pixelScale);

} // namespace QuorBench
