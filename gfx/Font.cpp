#include "gfx/Font.h"

namespace qx {

std::shared_ptr<const Font> Font::Create(const LogFont&) {
    return nullptr;
}

std::shared_ptr<const Font> Font::Default() {
    return nullptr;
}

} // namespace qx
