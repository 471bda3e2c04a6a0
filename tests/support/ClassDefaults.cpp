/*
 * Walks a class's property table, compares each readable value with the default the table
 * declares, and collects the dotted names of those that differ. The instance form makes an object
 * with the class's factory and hands it to the same walk. The registry form repeats that for the
 * registered classes that have a factory and splits the names into known and unexpected ones. A
 * key of the known map must equal the whole collected text, class prefix included.
 */
#include "ClassDefaults.h"

#include "ui/Component.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace qx::test {
namespace {

void CollectMismatches(const TObject& obj, const TClassInfo& info, const std::string& prefix,
                       int depth, std::vector<std::string>& out) {
    // Bounds the recursion should sub-objects lead back to one another. The object itself is depth
    // 0, so a collected name has at most five property parts.
    constexpr int MaxSubObjectDepth = 4;
    for (const TPropInfo* p : info.AllProperties()) {
        if (!p->Readable) continue;
        std::string name = prefix + p->Name;
        if (p->Kind == TPropKind::Object && depth < MaxSubObjectDepth) {
            TPersistent* sub = p->GetObject(obj);
            if (sub && sub->ClassInfo())
                CollectMismatches(*sub, *sub->ClassInfo(), name + ".", depth + 1, out);
            continue;
        }
        if (!p->HasDefault) continue;
        switch (p->Kind) {
        case TPropKind::Float:
            if (p->GetFloat(obj) != p->DefaultFloat) out.push_back(name);
            break;
        case TPropKind::String:
            if (p->GetString(obj) != p->DefaultString) out.push_back(name);
            break;
        default:
            // The remaining kinds share the ordinal getter. Without one the default cannot be
            // compared, so the property is reported with a note instead of being passed over.
            if (p->GetOrd) {
                if (p->GetOrd(obj) != p->DefaultOrd) out.push_back(name);
            } else {
                out.push_back(name + " (default of a kind without one)");
            }
        }
    }
}

} // namespace

std::vector<std::string> DefaultMismatches(const TObject& obj, const TClassInfo& info,
                                           const std::string& prefix) {
    std::vector<std::string> out;
    CollectMismatches(obj, info, prefix, 0, out);
    return out;
}

std::vector<std::string> DefaultMismatches(const TClassInfo& info) {
    std::unique_ptr<TComponent> instance(info.Create(nullptr));
    if (instance->ClassInfo() != &info)
        return {info.Name + ": ClassInfo() gives " +
                (instance->ClassInfo() ? instance->ClassInfo()->Name : String("nothing"))};
    return DefaultMismatches(*instance, info, info.Name + ".");
}

std::vector<String> ExpectRegisteredDefaults(const std::map<std::string, std::string>& known) {
    std::vector<String> walked;
    std::vector<std::string> seen;
    for (const TClassInfo* info : RegisteredClasses()) {
        if (!info->Create) continue;
        walked.push_back(info->Name);
        std::vector<std::string> unknown;
        for (std::string& m : DefaultMismatches(*info)) {
            if (known.contains(m)) {
                seen.push_back(m);
            } else {
                unknown.push_back(std::move(m));
            }
        }
        EXPECT_EQ(unknown, std::vector<std::string>()) << info->Name;
    }
    // A known name that the walk did not meet fails as well, so the map cannot keep stale entries.
    for (const auto& [name, why] : known)
        EXPECT_NE(std::find(seen.begin(), seen.end(), name), seen.end())
            << name << " is no longer a difference (" << why << ")";
    return walked;
}

} // namespace qx::test
