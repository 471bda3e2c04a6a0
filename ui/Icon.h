#pragma once

#include "rtl/Types.h"
#include "win/Backend.h"

#include <memory>

namespace qx {

// An icon compiled into the program: the resources NAME (the picture) and NAME_MASK (its mask,
// white where the icon is transparent), of type ICON. Null when the program has none; a broken
// picture raises EInvalidGraphic.
std::shared_ptr<const IconImage> LoadIconResource(const String& name);

} // namespace qx
