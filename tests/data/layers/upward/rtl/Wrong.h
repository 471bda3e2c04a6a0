#pragma once

#include "gfx/Color.h" // the deliberately wrong include: upwards

namespace fixture {
struct Base {};
} // namespace fixture
