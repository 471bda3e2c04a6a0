/*
 * Keeps a program-wide map of resources under upper-cased type and name; registering and lookup
 * both build their keys with MakeKey, which is what makes case irrelevant. FindResource reduces
 * the entry found to its bytes, so a missing resource and an empty one look alike there.
 */
#include "rtl/Resources.h"

#include "rtl/Strings.h"

#include <map>
#include <utility>

namespace qx {

namespace {

using Key = std::pair<String, String>;

// Filled during static initialisation from other translation units, hence a function-local
// static rather than a namespace-scope one.
std::map<Key, TResourceEntry>& Table() {
    static std::map<Key, TResourceEntry> table;
    return table;
}

Key MakeKey(const String& type, const String& name) {
    return {AnsiUpperCase(type), AnsiUpperCase(name)};
}

} // namespace

void RegisterResource(const String& type, const String& name, std::span<const std::uint8_t> data,
                      const String& fileName) {
    Table()[MakeKey(type, name)] = {data, fileName};
}

std::span<const std::uint8_t> FindResource(const String& type, const String& name) {
    const TResourceEntry* entry = FindResourceEntry(type, name);
    return entry ? entry->Data : std::span<const std::uint8_t>();
}

// Map entries do not move, so the pointer survives later registrations; registering the same key
// again changes the entry it points to.
const TResourceEntry* FindResourceEntry(const String& type, const String& name) {
    auto& table = Table();
    auto it = table.find(MakeKey(type, name));
    return it == table.end() ? nullptr : &it->second;
}

} // namespace qx
