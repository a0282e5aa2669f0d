// The entry points of the shape effects, each twice: as a native method of the Java class
// com.quorsoft.TestImageEffects.ImageEffects and as a flat function (the flat bevel is Bevel2,
// and ReflectionEx is flat only).
//
// Soft edge, bevel and inner shadow keep the image size and run in the in-place frames; glow,
// outer shadow and the reflections make a new image of another size, which the two-buffer frames
// (EntryFrame.h) copy into the caller's destination before returning the effect's offset. The
// arguments become the effect's types here, as for the adjustments: sizes keep their 32 bits as
// unsigned int, a Java byte keeps its low 8 bits, four components become a Color (alpha first),
// angles become Degree values, the shape rectangle a valid RectImpl<int>, the two pixel-scale
// floats a pair, and align a RectAlignStyle with the same value.

#include "jni/EntryFrame.h"
#include "jni/ImageEffects.h"

#include "color/Color.h"
#include "shape/ImageEffect.h"
#include "util/Degree.h"

#include <utility>
#include <vector>

using Quor::Shape::Render::Color;
using Quor::Shape::Render::EffectOffset;
using Quor::Shape::Render::ImageEffect;
using Quor::Shape::Render::RectAlignStyle;
using Quor::Type::RectImpl;
using Quor::Util::Degree;

namespace {

using Image = std::vector<unsigned int>;
using PixelScale = std::pair<float, float>;

// Java bytes are signed: -1 is component 255.
inline unsigned char Component(jbyte value) {
    return static_cast<unsigned char>(value);
}

// The conversion is modulo 2^32: 640 stays 640 and -1 becomes 4294967295. No sign test is made
// here.
inline unsigned int Size(int value) {
    return static_cast<unsigned int>(value);
}

// The leading true is the rectangle's valid flag. Position and extents follow in the order x, y,
// width, height and keep their signs.
inline RectImpl<int> ShapeRect(int x, int y, int width, int height) {
    return {true, x, y, width, height};
}

// No range check: a number that matches no enumerator is passed on as it is, so the callee is the
// one that has to cope with it.
inline RectAlignStyle Align(int align) {
    return static_cast<RectAlignStyle>(align);
}

// The operations, with the arguments already converted; shared by both forms of each entry point.

EffectOffset RunSoftEdge(Image& image, int width, int height, float radius, float pixelScaleX,
                         float pixelScaleY) {
    // Each call uses its own temporary ImageEffect, so no member state carries over from one call
    // to the next. The effect changes image through the reference, and the returned offset is left
    // to the caller to use or drop.
    return ImageEffect().SoftEdge(image, Size(width), Size(height), radius,
                                  PixelScale(pixelScaleX, pixelScaleY));
}

EffectOffset RunBevel(Image& image, int width, int height, int kind, float pixelScaleX,
                      float pixelScaleY) {
    // On a const object only const members can be called, so overload resolution cannot pick a
    // non-const Bevel here.
    const ImageEffect effect;
    // kind goes through as a plain int, neither checked nor turned into an enum.
    return effect.Bevel(image, Size(width), Size(height), kind,
                        PixelScale(pixelScaleX, pixelScaleY));
}

// Of the three floats after the color only direction is an angle, in degrees; blurRadius and
// distance are passed on unscaled, with the pixel scale beside them as a separate argument.
EffectOffset RunInnerShadow(Image& image, int width, int height, const Color& color,
                            float blurRadius, float direction, float distance, float pixelScaleX,
                            float pixelScaleY) {
    return ImageEffect().InnerShadow(image, Size(width), Size(height), color, blurRadius,
                                     Degree(direction), distance,
                                     PixelScale(pixelScaleX, pixelScaleY));
}

// The image size and the shape rectangle are separate here because the two callers differ: the
// flat Glow passes the rectangle's extents for both, while the Java method passes a width and
// height of its own.
EffectOffset RunGlow(Image& image, int width, int height, const Color& color, float radius,
                     int rectX, int rectY, int rectWidth, int rectHeight, float pixelScaleX,
                     float pixelScaleY) {
    return ImageEffect().Glow(image, Size(width), Size(height), color, radius,
                              ShapeRect(rectX, rectY, rectWidth, rectHeight),
                              PixelScale(pixelScaleX, pixelScaleY));
}

// direction, skewX and skewY are all degrees and are wrapped in Degree, whereas scaleX and scaleY
// are plain factors. With this many neighbouring floats the compiler cannot catch two swapped
// arguments, so the order must match at both call sites.
EffectOffset RunOuterShadow(Image& image, int width, int height, const Color& color,
                            float blurRadius, float direction, float distance, int align,
                            float scaleX, float scaleY, float skewX, float skewY, bool reservedFlag,
                            int rectX, int rectY, int rectWidth, int rectHeight, float pixelScaleX,
                            float pixelScaleY) {
    return ImageEffect().OuterShadow(
        image, Size(width), Size(height), color, blurRadius, Degree(direction), distance,
        Align(align), scaleX, scaleY, Degree(skewX), Degree(skewY), reservedFlag,
        ShapeRect(rectX, rectY, rectWidth, rectHeight), PixelScale(pixelScaleX, pixelScaleY));
}

// The parameters of both reflections, in their order after the image size.
struct ReflectionArgs {
    // Three initializer lists fill this struct by position: those in the flat Reflection, the flat
    // ReflectionEx and the Java Reflection. Moving a member means changing all three. The braces
    // reject an int variable placed where a float belongs, but two swapped floats compile
    // silently.
    float blurRadius;
    float direction;
    float distance;
    int align;
    // The fade is given as alternating alpha and position, start pair first, and RunReflection
    // passes the four values on in this same order.
    float startAlpha;
    float startPos;
    float endAlpha;
    float endPos;
    // Degrees, like direction, skewX and skewY; RunReflection wraps these four in Degree and
    // leaves the other floats plain.
    float fadeDirection;
    float scaleX;
    float scaleY;
    float skewX;
    float skewY;
    bool reservedFlag;
    int rectX;
    int rectY;
    int rectWidth;
    int rectHeight;
    float pixelScaleX;
    float pixelScaleY;
};

// One body serves both reflections, so the long argument list is converted in a single place;
// transformed chooses ReflectionEx when true and Reflection when false.
EffectOffset RunReflection(Image& image, int width, int height, const ReflectionArgs& a,
                           bool transformed) {
    // Not const, since a pointer to a non-const member function could not be applied to a const
    // object.
    ImageEffect effect;
    // The conditional needs a single type for its two branches, so both members must keep matching
    // signatures and neither may be overloaded. A parameter added to just one of them stops this
    // line from compiling.
    const auto operation = transformed ? &ImageEffect::ReflectionEx : &ImageEffect::Reflection;
    return (effect.*operation)(image, Size(width), Size(height), a.blurRadius, Degree(a.direction),
                               a.distance, Align(a.align), a.startAlpha, a.startPos, a.endAlpha,
                               a.endPos, Degree(a.fadeDirection), a.scaleX, a.scaleY,
                               Degree(a.skewX), Degree(a.skewY), a.reservedFlag,
                               ShapeRect(a.rectX, a.rectY, a.rectWidth, a.rectHeight),
                               PixelScale(a.pixelScaleX, a.pixelScaleY));
}

} // namespace

// ---- Flat functions ----

unsigned int* SoftEdge(unsigned int* pixels, int width, int height, float radius, float pixelScaleX,
                       float pixelScaleY) {
    // The lambda captures the arguments by value and fits them to the frame, which supplies only
    // the image. RunSoftEdge's offset is dropped, because this form returns a pixel pointer and
    // has no place for it.
    return Native::Frame::RunInPlace(pixels, width, height, [=](Image& image) {
        RunSoftEdge(image, width, height, radius, pixelScaleX, pixelScaleY);
    });
}

unsigned int* Bevel2(unsigned int* pixels, int width, int height, int kind, float pixelScaleX,
                     float pixelScaleY) {
    // Apart from its name this matches the Java Bevel: both end in RunBevel with the same
    // arguments, so a change made there reaches both.
    return Native::Frame::RunInPlace(pixels, width, height, [=](Image& image) {
        RunBevel(image, width, height, kind, pixelScaleX, pixelScaleY);
    });
}

// The channels are already unsigned here, so they go straight into Color, alpha first, without the
// Component step of the Java form.
unsigned int* InnerShadow(unsigned int* pixels, int width, int height, unsigned char colorA,
                          unsigned char colorR, unsigned char colorG, unsigned char colorB,
                          float blurRadius, float direction, float distance, float pixelScaleX,
                          float pixelScaleY) {
    return Native::Frame::RunInPlace(pixels, width, height, [=](Image& image) {
        RunInnerShadow(image, width, height, Color(colorA, colorR, colorG, colorB), blurRadius,
                       direction, distance, pixelScaleX, pixelScaleY);
    });
}

// There is no separate source size: rectWidth and rectHeight serve as both the size of src and the
// extents of the shape rectangle. With a rectangle of 10, 5, 100, 50, src is taken as 100 x 50
// pixels, and 10, 5 only places the shape. dstWidth and dstHeight describe dst alone.
Native::Type::pointf Glow(unsigned int* dst, unsigned int* src, int dstWidth, int dstHeight,
                          unsigned char colorA, unsigned char colorR, unsigned char colorG,
                          unsigned char colorB, float radius, int rectX, int rectY, int rectWidth,
                          int rectHeight, float pixelScaleX, float pixelScaleY) {
    return Native::Frame::RunIntoDestination(
        dst, dstWidth, dstHeight, src, rectWidth, rectHeight, [=](Image& image) {
            // Unlike the in-place lambdas this one must return the offset, from which the frame
            // makes the function's result.
            return RunGlow(image, rectWidth, rectHeight, Color(colorA, colorR, colorG, colorB),
                           radius, rectX, rectY, rectWidth, rectHeight, pixelScaleX, pixelScaleY);
        });
}

// As in Glow, src has the size of the rectangle. GetOuterShadowWidth and GetOuterShadowHeight,
// called with rectWidth, rectHeight and the same scales, skews, blur radius and pixel scales, give
// the size of the effect's output, so a caller can size dst before this call.
Native::Type::pointf OuterShadow(unsigned int* dst, unsigned int* src, int dstWidth, int dstHeight,
                                 unsigned char colorA, unsigned char colorR, unsigned char colorG,
                                 unsigned char colorB, float blurRadius, float direction,
                                 float distance, int align, float scaleX, float scaleY, float skewX,
                                 float skewY, bool reservedFlag, int rectX, int rectY,
                                 int rectWidth, int rectHeight, float pixelScaleX,
                                 float pixelScaleY) {
    return Native::Frame::RunIntoDestination(
        dst, dstWidth, dstHeight, src, rectWidth, rectHeight, [=](Image& image) {
            return RunOuterShadow(image, rectWidth, rectHeight,
                                  Color(colorA, colorR, colorG, colorB), blurRadius, direction,
                                  distance, align, scaleX, scaleY, skewX, skewY, reservedFlag,
                                  rectX, rectY, rectWidth, rectHeight, pixelScaleX, pixelScaleY);
        });
}

Native::Type::pointf Reflection(unsigned int* dst, unsigned int* src, int dstWidth, int dstHeight,
                                float blurRadius, float direction, float distance, int align,
                                float startAlpha, float startPos, float endAlpha, float endPos,
                                float fadeDirection, float scaleX, float scaleY, float skewX,
                                float skewY, bool reservedFlag, int rectX, int rectY, int rectWidth,
                                int rectHeight, float pixelScaleX, float pixelScaleY) {
    // Filled by position in the order of ReflectionArgs, which here is also the order of this
    // function's own parameters from blurRadius on.
    const ReflectionArgs args = {blurRadius, direction, distance,   align,         startAlpha,
                                 startPos,   endAlpha,  endPos,     fadeDirection, scaleX,
                                 scaleY,     skewX,     skewY,      reservedFlag,  rectX,
                                 rectY,      rectWidth, rectHeight, pixelScaleX,   pixelScaleY};
    // Capturing by reference avoids copying the twenty values of args. args is a local, so this
    // relies on the frame running the lambda before it returns and not keeping it.
    return Native::Frame::RunIntoDestination(
        dst, dstWidth, dstHeight, src, rectWidth, rectHeight,
        [&](Image& image) { return RunReflection(image, rectWidth, rectHeight, args, false); });
}

// Takes the same parameters as Reflection and differs only in the final true given to
// RunReflection, so the two should be changed together.
Native::Type::pointf ReflectionEx(unsigned int* dst, unsigned int* src, int dstWidth, int dstHeight,
                                  float blurRadius, float direction, float distance, int align,
                                  float startAlpha, float startPos, float endAlpha, float endPos,
                                  float fadeDirection, float scaleX, float scaleY, float skewX,
                                  float skewY, bool reservedFlag, int rectX, int rectY,
                                  int rectWidth, int rectHeight, float pixelScaleX,
                                  float pixelScaleY) {
    const ReflectionArgs args = {blurRadius, direction, distance,   align,         startAlpha,
                                 startPos,   endAlpha,  endPos,     fadeDirection, scaleX,
                                 scaleY,     skewX,     skewY,      reservedFlag,  rectX,
                                 rectY,      rectWidth, rectHeight, pixelScaleX,   pixelScaleY};
    // The true selects ImageEffect::ReflectionEx; no other call in these entry points reaches that
    // operation.
    return Native::Frame::RunIntoDestination(
        dst, dstWidth, dstHeight, src, rectWidth, rectHeight,
        [&](Image& image) { return RunReflection(image, rectWidth, rectHeight, args, true); });
}

// ---- Java native methods ----

extern "C" {

// The exported name spells out package, class and method, and the JVM looks natives up by it
// unless they are registered explicitly; renaming either side alone breaks the link. The unnamed
// jclass shows that the Java method is static. Passing env first selects the frame overload for
// Java arrays.
JNIEXPORT jintArray JNICALL Java_com_quorsoft_TestImageEffects_ImageEffects_SoftEdge(
    JNIEnv* env, jclass, jintArray pixels, jint width, jint height, jfloat radius,
    jfloat pixelScaleX, jfloat pixelScaleY) {
    return Native::Frame::RunInPlace(env, pixels, width, height, [=](Image& image) {
        RunSoftEdge(image, width, height, radius, pixelScaleX, pixelScaleY);
    });
}

JNIEXPORT jintArray JNICALL Java_com_quorsoft_TestImageEffects_ImageEffects_Bevel(
    JNIEnv* env, jclass, jintArray pixels, jint width, jint height, jint kind, jfloat pixelScaleX,
    jfloat pixelScaleY) {
    return Native::Frame::RunInPlace(env, pixels, width, height, [=](Image& image) {
        RunBevel(image, width, height, kind, pixelScaleX, pixelScaleY);
    });
}

// Each channel goes through Component because a Java byte runs from -128 to 127: a
// half-transparent alpha of 128 arrives as -128 and is turned back into 128.
JNIEXPORT jintArray JNICALL Java_com_quorsoft_TestImageEffects_ImageEffects_InnerShadow(
    JNIEnv* env, jclass, jintArray pixels, jint width, jint height, jbyte colorA, jbyte colorR,
    jbyte colorG, jbyte colorB, jfloat blurRadius, jfloat direction, jfloat distance,
    jfloat pixelScaleX, jfloat pixelScaleY) {
    return Native::Frame::RunInPlace(env, pixels, width, height, [=](Image& image) {
        RunInnerShadow(
            image, width, height,
            Color(Component(colorA), Component(colorR), Component(colorG), Component(colorB)),
            blurRadius, direction, distance, pixelScaleX, pixelScaleY);
    });
}

// Unlike the flat Glow, this takes the source size as width and height, apart from the rectangle,
// so the shape may cover just a part of the image. No destination size is passed; the frame gets
// only the dst array itself.
JNIEXPORT jintArray JNICALL Java_com_quorsoft_TestImageEffects_ImageEffects_Glow(
    JNIEnv* env, jclass, jintArray dst, jintArray src, jint width, jint height, jbyte colorA,
    jbyte colorR, jbyte colorG, jbyte colorB, jfloat radius, jint rectX, jint rectY, jint rectWidth,
    jint rectHeight, jfloat pixelScaleX, jfloat pixelScaleY) {
    return Native::Frame::RunIntoDestination(env, dst, src, width, height, [=](Image& image) {
        return RunGlow(
            image, width, height,
            Color(Component(colorA), Component(colorR), Component(colorG), Component(colorB)),
            radius, rectX, rectY, rectWidth, rectHeight, pixelScaleX, pixelScaleY);
    });
}

// jboolean is an unsigned 8-bit integer, so comparing reservedFlag with 0 makes every nonzero
// value true. As in the Java Glow, the image size comes from width and height and not from the
// rectangle.
JNIEXPORT jintArray JNICALL Java_com_quorsoft_TestImageEffects_ImageEffects_OuterShadow(
    JNIEnv* env, jclass, jintArray dst, jintArray src, jint width, jint height, jbyte colorA,
    jbyte colorR, jbyte colorG, jbyte colorB, jfloat blurRadius, jfloat direction, jfloat distance,
    jint align, jfloat scaleX, jfloat scaleY, jfloat skewX, jfloat skewY, jboolean reservedFlag,
    jint rectX, jint rectY, jint rectWidth, jint rectHeight, jfloat pixelScaleX,
    jfloat pixelScaleY) {
    return Native::Frame::RunIntoDestination(env, dst, src, width, height, [=](Image& image) {
        return RunOuterShadow(
            image, width, height,
            Color(Component(colorA), Component(colorR), Component(colorG), Component(colorB)),
            blurRadius, direction, distance, align, scaleX, scaleY, skewX, skewY, reservedFlag != 0,
            rectX, rectY, rectWidth, rectHeight, pixelScaleX, pixelScaleY);
    });
}

// The Java GetReflectionHeight gives the output height for this operation as height times endPos,
// truncated: a height of 101 with endPos 0.5 gives 50.5 and so 50.
JNIEXPORT jintArray JNICALL Java_com_quorsoft_TestImageEffects_ImageEffects_Reflection(
    JNIEnv* env, jclass, jintArray dst, jintArray src, jint width, jint height, jfloat blurRadius,
    jfloat direction, jfloat distance, jint align, jfloat startAlpha, jfloat startPos,
    jfloat endAlpha, jfloat endPos, jfloat fadeDirection, jfloat scaleX, jfloat scaleY,
    jfloat skewX, jfloat skewY, jboolean reservedFlag, jint rectX, jint rectY, jint rectWidth,
    jint rectHeight, jfloat pixelScaleX, jfloat pixelScaleY) {
    // Besides mapping nonzero to true, the comparison of reservedFlag with 0 is needed to compile:
    // braces do not allow the narrowing from jboolean to bool.
    const ReflectionArgs args = {blurRadius,    direction,
                                 distance,      align,
                                 startAlpha,    startPos,
                                 endAlpha,      endPos,
                                 fadeDirection, scaleX,
                                 scaleY,        skewX,
                                 skewY,         reservedFlag != 0,
                                 rectX,         rectY,
                                 rectWidth,     rectHeight,
                                 pixelScaleX,   pixelScaleY};
    // args is captured by reference, as in the flat form, and must outlive the call. The false
    // selects the plain Reflection.
    return Native::Frame::RunIntoDestination(env, dst, src, width, height, [&](Image& image) {
        return RunReflection(image, width, height, args, false);
    });
}

} // extern "C"
