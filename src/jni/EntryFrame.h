#pragma once

// The frame that every effect entry point shares, for Java native methods and flat functions.
//
// Plan: an entry point copies the caller's pixels into a working vector, runs one ImageEffect
// operation on it and copies the result back. The pieces here make every path of that safe:
// - pixel counts are formed in 64 bits; a negative size or more than INT32_MAX words is refused
//   and the caller's storage comes back unchanged; an input image above the work ceiling
//   (Util::s_MaxWorkWords) is refused before it is copied, by a flat function as such and by a
//   Java method with OutOfMemoryError, the way each reports running out of memory;
// - a Java array is held by IntArrayElements, which always releases it with mode 0, on every path
//   (refusal, exception, normal return); arrays shorter than width x height are refused, longer
//   ones have only their first width x height words processed;
// - a null Java array raises NullPointerException before any JNI call touches it;
// - no C++ exception crosses into the virtual machine: Guarded turns any of them into a pending
//   java.lang.OutOfMemoryError once every array has been released (nothing has been written into
//   the arrays at that point, as copy-out runs only after the operation has returned);
// - the flat frames let std::bad_alloc pass to their C++ caller with the buffer unchanged.
// The two-buffer frames (effects that make a larger image) read a source, write the effect image
// into a separate destination sized by the caller, and return the effect's offset.

#include <jni.h>

#include "jni/NativeTypes.h"
#include "util/WorkCeiling.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace Native {
namespace Frame {

// Words of a width x height image formed in 64 bits; -1 when refused (a negative size, or more
// than INT32_MAX words). Zero sizes give 0.
inline std::int64_t PixelCount(std::int64_t width, std::int64_t height) {
    if (width < 0 || height < 0)
        return -1;
    const std::int64_t n = width * height; // both at most 2^32: no overflow
    return n > INT32_MAX ? -1 : n;
}

// Words of a width x height input image, which the frame copies into a working vector: as
// PixelCount, and -1 as well above the work ceiling.
inline std::int64_t InputPixelCount(std::int64_t width, std::int64_t height) {
    const std::int64_t n = PixelCount(width, height);
    return n > Quor::Util::s_MaxWorkWords ? -1 : n;
}

// For the Java frames: an input of n words (at most its array's length) that is above the work
// ceiling throws std::bad_alloc, which Guarded turns into OutOfMemoryError, the array unchanged.
inline void RequireInputWithinCeiling(std::int64_t n) {
    if (n > Quor::Util::s_MaxWorkWords)
        throw std::bad_alloc();
}

// A new working vector holding words[0] ... words[count - 1] (none when count <= 0). May throw
// std::bad_alloc.
inline std::vector<unsigned int> CopyIn(const unsigned int* words, std::int64_t count) {
    std::vector<unsigned int> image;
    if (count > 0)
        image.assign(words, words + count);
    return image;
}

// Copies the first min(count, image size) words of `image` into words[0], words[1], ...; words
// beyond them keep their values. Nothing when count <= 0 (`words` may then be null).
inline void CopyOut(const std::vector<unsigned int>& image, unsigned int* words,
                    std::int64_t count) {
    if (count <= 0 || image.empty())
        return;
    const std::size_t n = std::min(static_cast<std::size_t>(count), image.size());
    std::memcpy(words, image.data(), n * sizeof(unsigned int));
}

// In-place frame of a flat function: `operation(image)` runs on a copy of the width x height words
// of `pixels`, which are then written back. Refused, with nothing read or written, for a refused
// input pixel count or a null `pixels` holding a positive count. Returns `pixels`.
template <class Operation>
unsigned int* RunInPlace(unsigned int* pixels, int width, int height, Operation&& operation) {
    const std::int64_t n = InputPixelCount(width, height);
    if (n < 0 || (n > 0 && pixels == nullptr))
        return pixels;
    std::vector<unsigned int> image = CopyIn(pixels, n);
    operation(image);
    CopyOut(image, pixels, n);
    return pixels;
}

// Two-buffer frame of a flat function: `operation(image)` runs on a copy of the srcWidth x
// srcHeight words of `src` and returns the effect's offset (anything with int members x and y);
// the image it leaves is then written into the first dstWidth x dstHeight words of `dst`, at most
// as many words as it holds. Returns the offset as floats. Refused, with nothing read or written
// and (0, 0) returned, for a refused pixel count on either side (the source's as an input count)
// or a null `src` holding a positive count; a null `dst` is written nothing and the offset is
// still returned. `dst` and `src` may be the same buffer.
template <class Operation>
Native::Type::pointf RunIntoDestination(unsigned int* dst, int dstWidth, int dstHeight,
                                        const unsigned int* src, int srcWidth, int srcHeight,
                                        Operation&& operation) {
    const std::int64_t nSrc = InputPixelCount(srcWidth, srcHeight);
    const std::int64_t nDst = PixelCount(dstWidth, dstHeight);
    if (nSrc < 0 || nDst < 0 || (nSrc > 0 && src == nullptr))
        return {0.0f, 0.0f};
    std::vector<unsigned int> image = CopyIn(src, nSrc);
    const auto offset = operation(image);
    if (dst != nullptr)
        CopyOut(image, dst, nDst);
    return {static_cast<float>(offset.x), static_cast<float>(offset.y)};
}

// Raise a Java exception of the class, unless one is already pending.
void ThrowNullPointer(JNIEnv* env, const char* message);
void ThrowOutOfMemory(JNIEnv* env, const char* message);

// The elements of a Java int[] for the length of one call: reads the length, then the elements
// (null is-copy pointer), and releases them with mode 0 exactly once, at Release() or at the end
// of its scope. `array` must not be null. When the elements cannot be had, IsHeld() is false and
// an exception is pending.
class IntArrayElements {
public:
    IntArrayElements(JNIEnv* env, jintArray array)
        : env(env), array(array), length(env->GetArrayLength(array)),
          elements(env->GetIntArrayElements(array, nullptr)) {}
    ~IntArrayElements() { Release(); }
    IntArrayElements(const IntArrayElements&) = delete;
    IntArrayElements& operator=(const IntArrayElements&) = delete;

    bool IsHeld() const { return elements != nullptr; }
    jsize Length() const { return length; }
    // The elements as pixel words; int and unsigned int may alias each other.
    unsigned int* Words() const { return reinterpret_cast<unsigned int*>(elements); }
    // Commits the elements to the array and lets them go; later calls do nothing.
    void Release() {
        if (elements != nullptr) {
            env->ReleaseIntArrayElements(array, elements, 0);
            elements = nullptr;
        }
    }

private:
    JNIEnv* env;
    jintArray array;
    jsize length;
    jint* elements;
};

// Runs `body` and returns its result; when it throws anything (std::bad_alloc, a vector's length
// error, or any other exception), returns a value-initialised result (null) with
// java.lang.OutOfMemoryError pending. Every IntArrayElements inside `body` has been released by
// then, by unwinding.
template <class Body> auto Guarded(JNIEnv* env, Body&& body) noexcept -> decltype(body()) {
    try {
        return body();
    } catch (...) {
        ThrowOutOfMemory(env, "image effect: out of memory");
    }
    return decltype(body()){};
}

// In-place frame of a Java method: `operation(image)` runs on a copy of the first width x height
// elements of `pixels`, which are then written back. A null `pixels` raises NullPointerException
// and returns null; an array shorter than width x height or a refused pixel count comes back
// unchanged; a failure to get the elements returns null with its exception pending. Otherwise
// returns `pixels` itself.
template <class Operation>
jintArray RunInPlace(JNIEnv* env, jintArray pixels, jint width, jint height,
                     Operation&& operation) {
    if (pixels == nullptr) {
        ThrowNullPointer(env, "pixels is null");
        return nullptr;
    }
    return Guarded(env, [&]() -> jintArray {
        IntArrayElements elements(env, pixels);
        if (!elements.IsHeld())
            return nullptr;
        const std::int64_t n = PixelCount(width, height);
        if (n < 0 || n > elements.Length())
            return pixels;
        RequireInputWithinCeiling(n);
        std::vector<unsigned int> image = CopyIn(elements.Words(), n);
        operation(image);
        CopyOut(image, elements.Words(), n);
        return pixels;
    });
}

// A new Java int[] {x, y}; null with an exception pending when it cannot be made or filled.
jintArray NewOffset(JNIEnv* env, int x, int y);

// Two-array frame of a Java method: `operation(image)` runs on a copy of the first width x height
// elements of `src` and returns the effect's offset (int members x and y); the image it leaves is
// then written into `dst` from index 0, at most dst's length and the image's words. `src` is
// released before `dst`, so that one array given as both ends up holding the image. Returns a new
// array {x, y}, also {0, 0} when the effect made no new image. A null array raises
// NullPointerException and returns null; a `src` shorter than width x height or a refused pixel
// count leaves `dst` unchanged and returns {0, 0}; a failure to get elements or to make the
// result returns null with its exception pending.
template <class Operation>
jintArray RunIntoDestination(JNIEnv* env, jintArray dst, jintArray src, jint width, jint height,
                             Operation&& operation) {
    if (dst == nullptr || src == nullptr) {
        ThrowNullPointer(env, dst == nullptr ? "dst is null" : "src is null");
        return nullptr;
    }
    return Guarded(env, [&]() -> jintArray {
        int x = 0, y = 0;
        {
            IntArrayElements source(env, src);
            if (!source.IsHeld())
                return nullptr;
            const std::int64_t n = PixelCount(width, height);
            if (n >= 0 && n <= source.Length()) {
                RequireInputWithinCeiling(n);
                std::vector<unsigned int> image = CopyIn(source.Words(), n);
                const auto offset = operation(image);
                IntArrayElements destination(env, dst);
                if (!destination.IsHeld())
                    return nullptr;
                CopyOut(image, destination.Words(), destination.Length());
                source.Release();
                destination.Release();
                x = offset.x;
                y = offset.y;
            }
        }
        return NewOffset(env, x, y);
    });
}

} // namespace Frame
} // namespace Native
