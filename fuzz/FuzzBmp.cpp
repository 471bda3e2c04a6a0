#include "gfx/Bmp.h"

#include "gfx/DeviceContext.h"
#include "rtl/Exceptions.h"

#include <cstddef>
#include <cstdint>

namespace {

// Above this many pixels the whole picture is not decoded for the comparison: it would only
// slow the search down.
constexpr std::uint64_t MaxComparedPixels = 1 << 20;

} // namespace

// Any input must end in a picture or in one of our exceptions; ASan and UBSan catch the rest.
// The thumbnail decode of the same input, at a size and in a stretch mode taken from its first
// bytes, must fail as the whole decode fails, or give what stretching the whole picture gives.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int w = size > 20 ? 1 + data[18] % 48 : 7;
    const int h = size > 22 ? 1 + data[22] % 48 : 5;
    const int modes[] = {qx::BLACKONWHITE, qx::WHITEONBLACK, qx::COLORONCOLOR};
    const int mode = modes[(size + (size > 19 ? data[19] : 0)) % 3];
    qx::Surface whole;
    bool wholeOk = false, tooLarge = false;
    try {
        qx::BmpInfo info;
        whole = qx::DecodeBmp({data, size}, &info);
        QX_ASSERT(whole.Width() == info.Width && whole.Height() == info.Height);
        wholeOk = true;
    } catch (const qx::Exception& e) {
        tooLarge = e.Message() == qx::LoadStr(qx::SBitmapTooLarge);
    }
    try {
        const qx::Surface thumb = qx::DecodeBmpScaled({data, size}, w, h, nullptr, mode);
        QX_ASSERT(thumb.Width() == w && thumb.Height() == h);
        QX_ASSERT(wholeOk || tooLarge);
        if (wholeOk &&
            std::uint64_t(whole.Width()) * std::uint64_t(whole.Height()) <= MaxComparedPixels) {
            qx::Surface want(w, h);
            qx::DeviceContext dc(&want);
            dc.SetStretchBltMode(mode);
            dc.StretchBlt(0, 0, w, h, qx::DeviceContext(&whole), 0, 0, whole.Width(),
                          whole.Height(), qx::SRCCOPY);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    QX_ASSERT(thumb.GetPixel(x, y) == want.GetPixel(x, y));
        }
    } catch (const qx::Exception&) {
        QX_ASSERT(!wholeOk);
    }
    return 0;
}
