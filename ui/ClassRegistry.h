#pragma once

#include "rtl/Types.h"

namespace qx {

class TComponent;

// The published side of a class: its name, its base class, how to create an instance, and its
// published properties in declaration order. (Extended by the form reader.)
struct TClassInfo {
    String Name;
    const TClassInfo* Parent = nullptr;
};

} // namespace qx
