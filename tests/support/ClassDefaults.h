#pragma once

#include "ui/ClassRegistry.h"

#include <map>
#include <string>
#include <vector>

namespace qx::test {

// Every published default that `obj` does not have, as "Class.Prop" texts under `prefix`;
// sub-objects (Font.Height) are walked through their own tables.
std::vector<std::string> DefaultMismatches(const TObject& obj, const TClassInfo& info,
                                           const std::string& prefix);
// The same for a fresh instance that the class's factory makes; a class whose instance names
// another class info is one mismatch.
std::vector<std::string> DefaultMismatches(const TClassInfo& info);

// The walk over the class registry: every registered class with a factory has every stored
// default its table declares, but for the known differences ("Class.Prop" and why), each of
// which must still be one. Returns the names of the classes walked.
std::vector<String> ExpectRegisteredDefaults(const std::map<std::string, std::string>& known = {});

} // namespace qx::test
