#pragma once

#include "rtl/Types.h"

#include <cstdint>
#include <span>

namespace qx {

// The resources compiled into the program (form descriptions, pictures, sounds), by type and
// name, both without regard to case. The generated sources of qx_add_resources (see
// cmake/Resources.cmake) register theirs while the program starts; the bytes must live as long
// as the program. Registering a type and name again replaces the earlier entry.
void RegisterResource(const String& type, const String& name, std::span<const std::uint8_t> data,
                      const String& fileName = String());

// Empty when there is no such resource.
std::span<const std::uint8_t> FindResource(const String& type, const String& name);

struct TResourceEntry {
    std::span<const std::uint8_t> Data;
    String FileName; // the file it was made from, without folders; empty when not known
};

// Null when there is no such resource; an empty one is there with no bytes.
const TResourceEntry* FindResourceEntry(const String& type, const String& name);

} // namespace qx
