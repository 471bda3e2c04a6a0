#pragma once

// What the tests of the resource generators share: reading a file whole, and a scratch folder
// to regenerate into.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qx::test {

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);

// A fresh folder under the system's temporary one, removed again at the end; empty when it
// could not be made.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return FPath; }

private:
    std::filesystem::path FPath;
};

} // namespace qx::test
