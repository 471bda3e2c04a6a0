/*
 * Declares an empty Color that builds on Base from rtl.
 */
#pragma once

#include "rtl/Base.h"

#include <vector>

namespace fixture {
struct Color : Base {};
} // namespace fixture
