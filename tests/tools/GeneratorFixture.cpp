/*
 * Reads a file's bytes whole and keeps a temporary folder that lasts as long as its object.
 */
#include "GeneratorFixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace qx::test {

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TempFolder::TempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data())) FPath = pattern;
}

TempFolder::~TempFolder() {
    // With an error code, remove_all reports a failed removal there instead of throwing a
    // filesystem error from the destructor.
    std::error_code ec;
    if (!FPath.empty()) std::filesystem::remove_all(FPath, ec);
}

} // namespace qx::test
