#include "gfx/DeviceContext.h"

namespace qx {

void DeviceContext::TextOut(int, int, std::string_view) {}

TSize DeviceContext::TextExtent(std::string_view) const {
    return {};
}

TextMetrics DeviceContext::GetTextMetrics() const {
    return {};
}

int DeviceContext::DrawText(std::string_view, TRect&, unsigned) {
    return 0;
}

} // namespace qx
