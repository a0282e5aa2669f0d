// The entry points of the colour adjustments and the layer blend, each twice: as a native method
// of the Java class com.quorsoft.TestImageEffects.ImageEffects and as a flat function. Each is one
// frame (EntryFrame.h) around one ImageEffect operation; the arguments are turned into the
// operation's types here: sizes keep their 32 bits as unsigned int, a Java byte keeps its low
// 8 bits, a Java boolean is true when not 0, and four components become a Color, alpha first.
//
// Blend has a frame of its own, for two images: base is copied back, top never is, so that one
// buffer (or one Java array) given as both ends up holding the blended pixels. For the same
// reason a Java top array is released before base, whose elements are then committed last.

#include "jni/EntryFrame.h"
#include "jni/ImageEffects.h"

#include "color/Color.h"
#include "shape/ImageEffect.h"

#include <cstdint>
#include <vector>

using Quor::Shape::Render::Color;
using Quor::Shape::Render::ImageEffect;

namespace {

using Image = std::vector<unsigned int>;

// Java bytes are signed: -1 is component 255.
inline unsigned char Component(jbyte value) {
    return static_cast<unsigned char>(value);
}

// Blends the first nTop words of `topWords` over the first nBase words of `baseWords` and writes
// the result into `baseWords` only. Counts as PixelCount gives them, not negative.
void BlendWords(unsigned int* baseWords, std::int64_t nBase, int baseWidth, int baseHeight,
                const unsigned int* topWords, std::int64_t nTop, int topWidth, int topHeight,
                int style, float opacity) {
    Image base = Native::Frame::CopyIn(baseWords, nBase);
    Image top = Native::Frame::CopyIn(topWords, nTop);
    ImageEffect().Blend(base, static_cast<unsigned int>(baseWidth),
                        static_cast<unsigned int>(baseHeight), top,
                        static_cast<unsigned int>(topWidth), static_cast<unsigned int>(topHeight),
                        static_cast<ImageEffect::Style>(style), opacity);
    Native::Frame::CopyOut(base, baseWords, nBase);
}

} // namespace

// ---- Flat functions ----

unsigned int* AlphaModFix(unsigned int* pixels, int width, int height, float amount) {
    return Native::Frame::RunInPlace(pixels, width, height, [=](Image& image) {
        ImageEffect().AlphaModFix(image, width, height, amount);
    });
}

unsigned int* BiLevel(unsigned int* pixels, int width, int height, float threshold) {
    return Native::Frame::RunInPlace(pixels, width, height, [=](Image& image) {
        ImageEffect().BiLevel(image, width, height, threshold);
    });
}

unsigned int* Grayscale(unsigned int* pixels, int width, int height, bool light) {
    return Native::Frame::RunInPlace(pixels, width, height, [=](Image& image) {
        ImageEffect().Grayscale(image, width, height, light);
    });
}

unsigned int* Duotone(unsigned int* pixels, int width, int height, unsigned char color1A,
                      unsigned char color1R, unsigned char color1G, unsigned char color1B,
                      unsigned char color2A, unsigned char color2R, unsigned char color2G,
                      unsigned char color2B) {
    return Native::Frame::RunInPlace(pixels, width, height, [=](Image& image) {
        ImageEffect().Duotone(image, width, height, Color(color1A, color1R, color1G, color1B),
                              Color(color2A, color2R, color2G, color2B));
    });
}

unsigned int* ColorChange(unsigned int* pixels, int width, int height, unsigned char fromA,
                          unsigned char fromR, unsigned char fromG, unsigned char fromB,
                          unsigned char toA, unsigned char toR, unsigned char toG,
                          unsigned char toB, bool useAlpha) {
    return Native::Frame::RunInPlace(pixels, width, height, [=](Image& image) {
        ImageEffect().ColorChange(image, width, height, Color(fromA, fromR, fromG, fromB),
                                  Color(toA, toR, toG, toB), useAlpha);
    });
}

unsigned int* Luminance(unsigned int* pixels, int width, int height, float brightness,
                        float contrast) {
    return Native::Frame::RunInPlace(pixels, width, height, [=](Image& image) {
        ImageEffect().Luminance(image, width, height, brightness, contrast);
    });
}

unsigned int* Blend(unsigned int* base, int baseWidth, int baseHeight, unsigned int* top,
                    int topWidth, int topHeight, int style, float opacity) {
    const std::int64_t nBase = Native::Frame::InputPixelCount(baseWidth, baseHeight);
    const std::int64_t nTop = Native::Frame::InputPixelCount(topWidth, topHeight);
    if (nBase < 0 || nTop < 0 || (nBase > 0 && base == nullptr) || (nTop > 0 && top == nullptr))
        return base;
    BlendWords(base, nBase, baseWidth, baseHeight, top, nTop, topWidth, topHeight, style, opacity);
    return base;
}

// ---- Java native methods ----

extern "C" {

JNIEXPORT jintArray JNICALL Java_com_quorsoft_TestImageEffects_ImageEffects_AlphaModFix(
    JNIEnv* env, jclass, jintArray pixels, jint width, jint height, jfloat amount) {
    return Native::Frame::RunInPlace(env, pixels, width, height, [=](Image& image) {
        ImageEffect().AlphaModFix(image, width, height, amount);
    });
}

JNIEXPORT jintArray JNICALL Java_com_quorsoft_TestImageEffects_ImageEffects_BiLevel(
    JNIEnv* env, jclass, jintArray pixels, jint width, jint height, jfloat threshold) {
    return Native::Frame::RunInPlace(env, pixels, width, height, [=](Image& image) {
        ImageEffect().BiLevel(image, width, height, threshold);
    });
}

JNIEXPORT jintArray JNICALL Java_com_quorsoft_TestImageEffects_ImageEffects_Grayscale(
    JNIEnv* env, jclass, jintArray pixels, jint width, jint height, jboolean light) {
    return Native::Frame::RunInPlace(env, pixels, width, height, [=](Image& image) {
        ImageEffect().Grayscale(image, width, height, light != 0);
    });
}

JNIEXPORT jintArray JNICALL Java_com_quorsoft_TestImageEffects_ImageEffects_Duotone(
    JNIEnv* env, jclass, jintArray pixels, jint width, jint height, jbyte color1A, jbyte color1R,
    jbyte color1G, jbyte color1B, jbyte color2A, jbyte color2R, jbyte color2G, jbyte color2B) {
    return Native::Frame::RunInPlace(env, pixels, width, height, [=](Image& image) {
        ImageEffect().Duotone(
            image, width, height,
            Color(Component(color1A), Component(color1R), Component(color1G), Component(color1B)),
            Color(Component(color2A), Component(color2R), Component(color2G), Component(color2B)));
    });
}

JNIEXPORT jintArray JNICALL Java_com_quorsoft_TestImageEffects_ImageEffects_ColorChange(
    JNIEnv* env, jclass, jintArray pixels, jint width, jint height, jbyte fromA, jbyte fromR,
    jbyte fromG, jbyte fromB, jbyte toA, jbyte toR, jbyte toG, jbyte toB, jboolean useAlpha) {
    return Native::Frame::RunInPlace(env, pixels, width, height, [=](Image& image) {
        ImageEffect().ColorChange(
            image, width, height,
            Color(Component(fromA), Component(fromR), Component(fromG), Component(fromB)),
            Color(Component(toA), Component(toR), Component(toG), Component(toB)), useAlpha != 0);
    });
}

JNIEXPORT jintArray JNICALL Java_com_quorsoft_TestImageEffects_ImageEffects_Luminance(
    JNIEnv* env, jclass, jintArray pixels, jint width, jint height, jfloat brightness,
    jfloat contrast) {
    return Native::Frame::RunInPlace(env, pixels, width, height, [=](Image& image) {
        ImageEffect().Luminance(image, width, height, brightness, contrast);
    });
}

JNIEXPORT jintArray JNICALL Java_com_quorsoft_TestImageEffects_ImageEffects_Blend(
    JNIEnv* env, jclass, jintArray base, jint baseWidth, jint baseHeight, jintArray top,
    jint topWidth, jint topHeight, jint style, jfloat opacity) {
    if (base == nullptr || top == nullptr) {
        Native::Frame::ThrowNullPointer(env, base == nullptr ? "base is null" : "top is null");
        return nullptr;
    }
    return Native::Frame::Guarded(env, [&]() -> jintArray {
        Native::Frame::IntArrayElements baseElements(env, base);
        if (!baseElements.IsHeld())
            return nullptr;
        Native::Frame::IntArrayElements topElements(env, top);
        if (!topElements.IsHeld())
            return nullptr;
        const std::int64_t nBase = Native::Frame::PixelCount(baseWidth, baseHeight);
        const std::int64_t nTop = Native::Frame::PixelCount(topWidth, topHeight);
        // On every return top goes first: it is declared last, so it is also destroyed first.
        if (nBase < 0 || nTop < 0 || nBase > baseElements.Length() || nTop > topElements.Length())
            return base;
        Native::Frame::RequireInputWithinCeiling(nBase);
        Native::Frame::RequireInputWithinCeiling(nTop);
        BlendWords(baseElements.Words(), nBase, baseWidth, baseHeight, topElements.Words(), nTop,
                   topWidth, topHeight, style, opacity);
        topElements.Release();
        return base;
    });
}

} // extern "C"
