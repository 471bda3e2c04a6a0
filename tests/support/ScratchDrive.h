#pragma once

// Scratch folders on the host, drive C: on one of them, and host files read and written whole.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qx::test {

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);
// The same as text; empty for a file that cannot be read.
std::string ReadText(const std::filesystem::path& path);
// Writes `content` as the whole file, making the folders on the way.
void WriteHostFile(const std::filesystem::path& path, const std::string& content);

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

// Drive C: on a scratch folder for the length of a test. The folder is made at once (a folder
// that cannot be made throws, so that no test writes elsewhere); Mount names it, or a folder
// inside it, drive C:. At the end drive C: is put back as it was before Mount (unnamed on the
// default folder, or on the folder that was named) and the folder is removed.
class ScratchDrive {
public:
    explicit ScratchDrive(const std::string& prefix);
    ~ScratchDrive();
    ScratchDrive(const ScratchDrive&) = delete;
    ScratchDrive& operator=(const ScratchDrive&) = delete;

    // The scratch folder.
    const std::filesystem::path& Folder() const { return FFolder.Path(); }
    // Drive C: on `root` (the scratch folder when empty), at its root.
    void Mount(const std::filesystem::path& root = {});

private:
    TempFolder FFolder;
    bool FMounted = false;
    bool FWasNamed = false;
    std::string FOldRoot;
};

} // namespace qx::test
