#include "gfx/DeviceContext.h"

namespace qx {

void DeviceContext::BitBlt(int, int, int, int, const DeviceContext&, int, int, std::uint32_t) {}
void DeviceContext::StretchBlt(int, int, int, int, const DeviceContext&, int, int, int, int,
                               std::uint32_t) {}

} // namespace qx
