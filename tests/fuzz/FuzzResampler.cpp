// The image resampler: whole resizes (also with their outcome) and the two single-axis
// enlargements, between any sizes, shrinking and enlarging, with refused sizes.
#include "FuzzInput.h"

#include "shape/ImageEffectUtil.h"

#include <new>

using Quor::Shape::Render::ImageEffectUtil;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuorFuzz::FuzzInput in(data, size);
    const int call = in.Byte() % 4;
    const int dstWidth = in.Size(), dstHeight = in.Size();
    const int srcWidth = in.Size(), srcHeight = in.Size();
    // Every size of 0 or less is refused: such a side gets one word.
    const long long dstWords = QuorFuzz::BufferWords(dstWidth, dstHeight, false);
    const long long srcWords = QuorFuzz::BufferWords(srcWidth, srcHeight, false);
    if (dstWords < 0 || srcWords < 0)
        return 0;
    std::vector<unsigned int> src = in.Pixels(srcWords);
    std::vector<unsigned int> dst = in.Pixels(dstWords);
    const std::vector<unsigned int> before = dst;
    auto* d = reinterpret_cast<unsigned char*>(dst.data());
    auto* s = reinterpret_cast<unsigned char*>(src.data());
    const bool refused = dstWidth <= 0 || dstHeight <= 0 || srcWidth <= 0 || srcHeight <= 0;
    try {
        switch (call) {
        case 0:
            QuorFuzz::Require(ImageEffectUtil::ResampleImage(d, dstWidth, dstHeight, s, srcWidth,
                                                             srcHeight) == 0);
            break;
        case 1: {
            const auto status =
                ImageEffectUtil::TryResampleImage(d, dstWidth, dstHeight, s, srcWidth, srcHeight);
            QuorFuzz::Require((status == ImageEffectUtil::ResampleStatus::Refused) == refused);
            if (status != ImageEffectUtil::ResampleStatus::Done)
                QuorFuzz::Require(dst == before);
            break;
        }
        case 2:
            // Reads the first dstWidth columns of srcHeight rows: refused when srcWidth < dstWidth.
            QuorFuzz::Require(ImageEffectUtil::EnlargeHeight(d, dstWidth, dstHeight, s, srcWidth,
                                                             srcHeight) == 0);
            if (srcWidth < dstWidth)
                QuorFuzz::Require(dst == before);
            break;
        default:
            QuorFuzz::Require(
                ImageEffectUtil::EnlargeWidth(d, dstWidth, dstHeight, s, srcWidth, srcHeight) == 0);
            if (srcHeight < dstHeight)
                QuorFuzz::Require(dst == before);
            break;
        }
    } catch (const std::bad_alloc&) {
        QuorFuzz::Require(dst == before);
    }
    if (refused)
        QuorFuzz::Require(dst == before);
    return 0;
}
