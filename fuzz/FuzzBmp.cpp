#include "gfx/Bmp.h"

#include "rtl/Exceptions.h"

#include <cstddef>
#include <cstdint>

// Any input must end in a picture or in one of our exceptions; ASan and UBSan catch the rest.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        qx::BmpInfo info;
        const qx::Surface s = qx::DecodeBmp({data, size}, &info);
        QX_ASSERT(s.Width() == info.Width && s.Height() == info.Height);
    } catch (const qx::Exception&) {
    }
    return 0;
}
