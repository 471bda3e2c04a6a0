#pragma once

#include "tools/btngen/GlyphPad.h"

#include <functional>
#include <vector>

namespace qx::btngen {

struct ButtonDrawing {
    const char* Name; // as the picture demo window's list has it, upper case
    std::function<void(GlyphPad&)> Draw;
};

// One drawing per button picture, in the order of the stored list.
const std::vector<ButtonDrawing>& ButtonDrawings();

} // namespace qx::btngen
