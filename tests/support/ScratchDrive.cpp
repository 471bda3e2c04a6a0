/*
 * Gives a test a temporary host folder with drive C: on it, and reads and writes host files whole.
 * Mount saves the drive's state before redirecting it; the destructor restores the drive first,
 * and the folder goes after that, when its member is destroyed.
 */
#include "ScratchDrive.h"

#include "rtl/Drives.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace qx::test {

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteHostFile(const std::filesystem::path& path, const std::string& content) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << content;
    if (!out.good()) throw std::runtime_error("cannot write " + path.string());
}

TempFolder::TempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp fills in the six X's in place, so the pattern is a real folder's name only on
    // success; otherwise FPath stays empty.
    if (::mkdtemp(pattern.data())) FPath = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    if (!FPath.empty()) std::filesystem::remove_all(FPath, ec);
}

ScratchDrive::ScratchDrive(const std::string& prefix) : FFolder(prefix) {
    if (FFolder.Path().empty()) throw std::runtime_error("no scratch folder for " + prefix);
}

ScratchDrive::~ScratchDrive() {
    if (!FMounted) return;
    if (FWasNamed) {
        SetDriveRoot("C", FOldRoot);
    } else {
        ResetDriveC();
    }
}

void ScratchDrive::Mount(const std::filesystem::path& root) {
    // Only the first Mount saves the old state; a later one would record the scratch root as the
    // root to restore.
    if (!FMounted) {
        FWasNamed = DriveCNamed();
        FOldRoot = DriveRoot('C');
        FMounted = true;
    }
    SetDriveRoot("C", (root.empty() ? Folder() : root).string());
}

} // namespace qx::test
