// The flat shape-effect functions: any image and destination sizes (negative, zero, overflowing),
// null buffers, the source as its own destination, any radii, angles, distances, factors, skews,
// fade parameters, kinds and anchors, and any pixel scale. Nothing is skipped as too costly: the
// work ceiling bounds every buffer, and the run's memory and time limits (CMakeLists.txt) catch a
// call that still asks for too much.
#include "FuzzInput.h"

#include "jni/ImageEffects.h"
#include "util/WorkCeiling.h"

#include <limits>
#include <new>

namespace {

// Floats of the effects: mostly ordinary values of the given range, sometimes the special ones.
struct Arguments {
    explicit Arguments(QuorFuzz::FuzzInput& in) : in(in) {}
    float Radius() { return in.Float(-4.0f, 24.0f); }
    float Angle() { return in.Float(-720.0f, 720.0f); }
    float Distance() { return in.Float(-32.0f, 32.0f); }
    float Factor() { return in.Float(-3.0f, 3.0f); }
    float Skew() { return in.Float(-89.0f, 89.0f); }
    float Fraction() { return in.Float(-0.5f, 1.5f); }
    float PixelScale() { return in.Float(-1.0f, 4.0f); }
    QuorFuzz::FuzzInput& in;
};

// A destination of more than INT32_MAX words, or a negative size, is refused.
bool Refused(int width, int height) {
    return width < 0 || height < 0 ||
           static_cast<long long>(width) * height > std::numeric_limits<int>::max();
}

// A source or in-place image is refused above the work ceiling as well.
bool RefusedInput(int width, int height) {
    return Refused(width, height) ||
           static_cast<long long>(width) * height > Quor::Util::s_MaxWorkWords;
}

// Words to hand a call for a width x height input: one word when the call refuses it (so that the
// refusal reads nothing and is handed a real pointer), else as BufferWords.
long long InputWords(int width, int height) {
    if (width > 0 && height > 0 && RefusedInput(width, height))
        return 1;
    return QuorFuzz::BufferWords(width, height, true);
}

void FuzzInPlace(QuorFuzz::FuzzInput& in, int entry) {
    Arguments a(in);
    const int width = in.Size(32), height = in.Size(32);
    const long long words = InputWords(width, height);
    if (words < 0)
        return;
    std::vector<unsigned int> pixels = in.Pixels(words);
    const std::vector<unsigned int> before = pixels;
    unsigned int* p = in.Byte() == 9 ? nullptr : pixels.data();
    const float scaleX = a.PixelScale(), scaleY = a.PixelScale();
    unsigned int* result = nullptr;
    bool threw = false;
    try {
        if (entry == 0) {
            const float radius = a.Radius();
            result = SoftEdge(p, width, height, radius, scaleX, scaleY);
        } else if (entry == 1) {
            result = Bevel2(p, width, height, in.Choice(7), scaleX, scaleY);
        } else {
            unsigned char c[4];
            for (auto& b : c)
                b = in.Byte();
            const float blur = a.Radius(), direction = a.Angle(), distance = a.Distance();
            result = InnerShadow(p, width, height, c[0], c[1], c[2], c[3], blur, direction,
                                 distance, scaleX, scaleY);
        }
        QuorFuzz::Require(result == p);
    } catch (const std::bad_alloc&) {
        threw = true;
    }
    if (threw || RefusedInput(width, height) || width == 0 || height == 0 || p == nullptr)
        QuorFuzz::Require(pixels == before);
}

void FuzzTwoBuffers(QuorFuzz::FuzzInput& in, int entry) {
    Arguments a(in);
    const int rectWidth = in.Size(32), rectHeight = in.Size(32);
    const int rectX = in.Coordinate(), rectY = in.Coordinate();
    const long long srcWords = InputWords(rectWidth, rectHeight);
    if (srcWords < 0)
        return;
    std::vector<unsigned int> src = in.Pixels(srcWords);
    const std::vector<unsigned int> srcBefore = src;
    // The destination: the source itself, or a buffer of any size (most often about the size of
    // the effect image).
    const int target = in.Byte() % 4;
    int dstWidth = rectWidth, dstHeight = rectHeight;
    if (target >= 2) {
        // Past INT_MAX any negative size will do.
        const auto grown = [&](int extent) {
            const long long n = static_cast<long long>(extent) + in.Byte() % 64;
            return n > std::numeric_limits<int>::max() ? -1 : static_cast<int>(n);
        };
        dstWidth = target == 2 ? in.Size(96) : grown(rectWidth);
        dstHeight = target == 2 ? in.Size(96) : grown(rectHeight);
    }
    const long long dstWords = QuorFuzz::BufferWords(dstWidth, dstHeight, true);
    if (dstWords < 0)
        return;
    std::vector<unsigned int> dstImage = in.Pixels(dstWords);
    unsigned int* s = in.Byte() == 9 ? nullptr : src.data();
    unsigned int* d = target == 0 ? s : (in.Byte() == 9 ? nullptr : dstImage.data());
    if (target == 0) {
        dstWidth = rectWidth;
        dstHeight = rectHeight;
    }
    const float scaleX = a.PixelScale(), scaleY = a.PixelScale();
    unsigned char c[4];
    for (auto& b : c)
        b = in.Byte();
    const std::vector<unsigned int> dstBefore = dstImage;
    Native::Type::pointf offset = {1.0f, 1.0f};
    try {
        if (entry == 3) {
            const float radius = a.Radius();
            offset = Glow(d, s, dstWidth, dstHeight, c[0], c[1], c[2], c[3], radius, rectX, rectY,
                          rectWidth, rectHeight, scaleX, scaleY);
        } else if (entry == 4) {
            const float blur = a.Radius(), direction = a.Angle(), distance = a.Distance();
            const int align = in.Choice(9);
            const float fx = a.Factor(), fy = a.Factor(), kx = a.Skew(), ky = a.Skew();
            offset = OuterShadow(d, s, dstWidth, dstHeight, c[0], c[1], c[2], c[3], blur, direction,
                                 distance, align, fx, fy, kx, ky, in.Flag(), rectX, rectY,
                                 rectWidth, rectHeight, scaleX, scaleY);
        } else {
            const float blur = a.Radius(), direction = a.Angle(), distance = a.Distance();
            const int align = in.Choice(9);
            const float startAlpha = a.Fraction(), startPos = a.Fraction(), endAlpha = a.Fraction(),
                        endPos = a.Fraction(), fade = a.Angle();
            const float fx = a.Factor(), fy = a.Factor(), kx = a.Skew(), ky = a.Skew();
            const bool reserved = in.Flag();
            if (entry == 5)
                offset = Reflection(d, s, dstWidth, dstHeight, blur, direction, distance, align,
                                    startAlpha, startPos, endAlpha, endPos, fade, fx, fy, kx, ky,
                                    reserved, rectX, rectY, rectWidth, rectHeight, scaleX, scaleY);
            else
                offset =
                    ReflectionEx(d, s, dstWidth, dstHeight, blur, direction, distance, align,
                                 startAlpha, startPos, endAlpha, endPos, fade, fx, fy, kx, ky,
                                 reserved, rectX, rectY, rectWidth, rectHeight, scaleX, scaleY);
        }
    } catch (const std::bad_alloc&) {
    }
    // The source is only read, unless it is also the destination.
    if (target != 0)
        QuorFuzz::Require(src == srcBefore);
    // Refused: nothing read or written, (0, 0) returned.
    const bool refused = RefusedInput(rectWidth, rectHeight) || Refused(dstWidth, dstHeight) ||
                         (s == nullptr && rectWidth > 0 && rectHeight > 0);
    if (refused) {
        QuorFuzz::Require(offset.x == 0.0f && offset.y == 0.0f);
        QuorFuzz::Require(src == srcBefore && dstImage == dstBefore);
    }
    if (d == nullptr && target != 0)
        QuorFuzz::Require(dstImage == dstBefore);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuorFuzz::FuzzInput in(data, size);
    const int entry = in.Byte() % 7;
    if (entry < 3)
        FuzzInPlace(in, entry);
    else
        FuzzTwoBuffers(in, entry);
    return 0;
}
