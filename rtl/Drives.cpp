/*
 * Keeps one table of 26 drive letters, each with a host folder and a current folder, and does the
 * DOS folder calls on top of it. Drives() hands out that table, so the setters, the getters and
 * the name functions share its state. SplitDosName takes a name apart against it as text, and
 * ExpandFileName joins the parts again. The calls that change, make or remove a folder first get a
 * host path from ResolveDosPath. ChDir and SetCurrentDir move the current drive and folder only
 * once the host confirms that the target is a folder.
 */
#include "rtl/Drives.h"

#include "rtl/Exceptions.h"
#include "rtl/HostPath.h"
#include "rtl/Strings.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace qx {

namespace {

constexpr int DriveCount = 26;
constexpr std::size_t MaxComponent = 255;

struct TDriveTable {
    TDriveTable();
    // An empty root means that the drive does not exist.
    std::array<std::string, DriveCount> Roots;
    std::array<String, DriveCount> Dirs; // drive-relative, "" for the root
    char Current = 'C';
    bool CNamed = false;
};

// Maps a letter in either case to 0..25, so 'c' gives 2, and anything else to -1. The result
// indexes Roots and Dirs, so an unchecked letter has to be tested for -1 first.
int DriveIndex(char drive) {
    char d = drive >= 'a' && drive <= 'z' ? char(drive - 32) : drive;
    return d >= 'A' && d <= 'Z' ? d - 'A' : -1;
}

// Absolute, without "." and ".." and without a trailing "/".
std::string NormalRoot(const std::string& hostFolder) {
    if (hostFolder.empty()) return {};
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(hostFolder, ec).lexically_normal();
    std::string root = ec ? hostFolder : p.string();
    // Normalising keeps a trailing "/", so "/srv/c/" is cut here to "/srv/c"; the size test leaves
    // the host root "/" whole.
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    return root;
}

// A program of one's own has a drive C: before it names one.
TDriveTable::TDriveTable() {
    Roots[DriveIndex('C')] = NormalRoot(DefaultDriveFolder());
    const char* named = std::getenv(DriveFolderVariable);
    // An empty variable counts as unset, by the same test as in DefaultDriveFolder, so the flag
    // and the folder agree.
    CNamed = named && *named;
}

TDriveTable& Drives() {
    // Built on the first call, which is when the environment and the working folder are read.
    static TDriveTable table;
    return table;
}

bool IsSep(char c) {
    return c == '\\' || c == '/';
}

// Control characters, the characters DOS reserves, and the five bytes code page 1252 leaves
// unassigned (they have no host spelling).
bool IsForbidden(unsigned char c) {
    if (c < 0x20) return true;
    switch (c) {
    case '<':
    case '>':
    case '|':
    case '"':
    case ':':
    case 0x81:
    case 0x8D:
    case 0x8F:
    case 0x90:
    case 0x9D: return true;
    default: return false;
    }
}

// The full DOS name of a drive-relative folder.
String DriveDir(char drive, const String& dir) {
    String out(1, drive);
    out += ':';
    out += dir.empty() ? String("\\") : dir;
    return out;
}

} // namespace

bool ValidComponent(std::string_view s) {
    if (s.size() > MaxComponent) return false;
    for (unsigned char c : s)
        if (IsForbidden(c)) return false;
    return true;
}

std::string DefaultDriveFolder() {
    if (const char* named = std::getenv(DriveFolderVariable); named && *named) return named;
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    return ec ? std::string() : cwd.string();
}

void ResetDrives() {
    Drives() = TDriveTable();
}

// Builds a whole fresh table to read the environment and the working folder again, then takes over
// the entries of C: alone; the other drives and the current drive stay.
void ResetDriveC() {
    const TDriveTable fresh;
    const int c = DriveIndex('C');
    Drives().Roots[c] = fresh.Roots[c];
    Drives().Dirs[c].clear();
    Drives().CNamed = fresh.CNamed;
}

// A malformed drive aborts the program, so text typed by a user has to be checked before it comes
// here. Nothing tests whether the folder exists.
void SetDriveRoot(std::string_view drive, const std::string& hostFolder) {
    int i = drive.empty() ? -1 : DriveIndex(drive[0]);
    QX_ASSERT(i >= 0 && (drive.size() == 1 || (drive.size() == 2 && drive[1] == ':')));
    Drives().Roots[i] = NormalRoot(hostFolder);
    Drives().Dirs[i].clear();
    if (i == DriveIndex('C')) Drives().CNamed = true;
}

bool DriveCNamed() {
    return Drives().CNamed;
}

std::string DriveRoot(char drive) {
    int i = DriveIndex(drive);
    return i < 0 ? std::string() : Drives().Roots[i];
}

char CurrentDrive() {
    return Drives().Current;
}

// A letter without a drive also gives "\"; ask DriveRoot whether the drive exists.
String CurrentDirOf(char drive) {
    int i = DriveIndex(drive);
    if (i < 0 || Drives().Dirs[i].empty()) return "\\";
    return Drives().Dirs[i];
}

String GetCurrentDir() {
    char d = CurrentDrive();
    return DriveDir(d, Drives().Dirs[DriveIndex(d)]);
}

// Works on text alone, so a letter whose drive has no folder is no error here. With "\DEVKIT\SRC"
// current on C:, "C:..\WALK.WAV" starts with DEVKIT and SRC, loses SRC at ".." and ends as DEVKIT,
// WALK.WAV.
TDosName SplitDosName(std::string_view name) {
    TDosName r;
    TDriveTable& t = Drives();
    r.Drive = t.Current;
    if (name.size() >= 2 && name[1] == ':') {
        int i = DriveIndex(name[0]);
        if (i < 0) {
            r.Error = DosErrInvalidDrive;
            return r;
        }
        r.Drive = char('A' + i);
        name.remove_prefix(2);
    }
    if (name.empty() || !IsSep(name.front())) {
        // Relative: start from the drive's current folder (stored with "\" separators).
        const String& cur = t.Dirs[DriveIndex(r.Drive)];
        std::size_t p = 0;
        while (p < cur.size()) {
            std::size_t q = cur.find('\\', p);
            if (q == String::npos) q = cur.size();
            if (q > p) r.Parts.emplace_back(cur.substr(p, q - p));
            p = q + 1;
        }
    }
    r.TrailingSep = !name.empty() && IsSep(name.back());
    std::size_t p = 0;
    while (p < name.size()) {
        std::size_t q = p;
        while (q < name.size() && !IsSep(name[q]))
            ++q;
        std::string_view part = name.substr(p, q - p);
        p = q + 1;
        if (part.empty()) continue;
        if (part == ".") {
            r.EndsWithName = false;
        } else if (part == "..") {
            // The safe form: ".." at the root stays at the root.
            if (!r.Parts.empty()) r.Parts.pop_back();
            r.EndsWithName = false;
        } else {
            // A bad component sets the error but is still added, so that ExpandFileName can spell
            // the full name in ChDir's message.
            if (!ValidComponent(part) && r.Error == 0) r.Error = DosErrInvalidName;
            r.Parts.emplace_back(part);
            r.EndsWithName = true;
        }
    }
    return r;
}

String ExpandFileName(std::string_view fileName) {
    TDosName n = SplitDosName(fileName);
    String out;
    if (n.Error == DosErrInvalidDrive) return String(fileName); // nothing sensible to add
    out += n.Drive;
    out += ":\\";
    for (std::size_t i = 0; i < n.Parts.size(); ++i) {
        if (i > 0) out += '\\';
        out += n.Parts[i];
    }
    // The root already ends in "\", so a second one is added only after a component.
    if (n.TrailingSep && !n.Parts.empty()) out += '\\';
    return out;
}

namespace {

// The folder a resolved name stands for, drive-relative, "" for the root.
String ResolvedDir(const THostPath& r) {
    // The root has to become "" before the join: "\" and "SRC" would otherwise give "\\SRC".
    String dir = r.DosDir == "\\" ? String() : r.DosDir;
    if (!r.Name.empty()) dir += "\\" + r.Name;
    return dir;
}

// Returns 0 or a DOS error code. The table is written after the last check, so a failed change
// leaves the current drive and folder as they were.
int ChangeDir(std::string_view dir) {
    THostPath r = ResolveDosPath(dir, TResolveMode::Existing);
    if (r.Error) return r.Error == DosErrFileNotFound ? DosErrPathNotFound : r.Error;
    struct stat st;
    if (::stat(r.Host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return DosErrPathNotFound;
    Drives().Current = r.Drive;
    Drives().Dirs[DriveIndex(r.Drive)] = ResolvedDir(r);
    return 0;
}

} // namespace

void ChDir(std::string_view dir) {
    if (int err = ChangeDir(dir)) throw FileError(err, ExpandFileName(dir));
}

bool SetCurrentDir(std::string_view dir) {
    return ChangeDir(dir) == 0;
}

// A root has no name to create and an existing entry cannot be made again, so both fail before the
// host is asked.
bool CreateDir(std::string_view dir) {
    THostPath r = ResolveDosPath(dir, TResolveMode::Create);
    if (r.Error || r.Exists || r.Name.empty()) return false;
    return ::mkdir(r.Host.c_str(), 0777) == 0;
}

bool RemoveDir(std::string_view dir) {
    THostPath r = ResolveDosPath(dir, TResolveMode::Existing);
    if (r.Error || r.Name.empty()) return false;
    // DOS refuses to remove a drive's current folder or one above it.
    String target = ResolvedDir(r);
    const String& cur = Drives().Dirs[DriveIndex(r.Drive)];
    // Equal prefixes alone are not enough. With "\DEVKIT\SRC" current, "\DEVKIT" is refused
    // because a "\" follows the prefix, while "\DEV" is followed by "K" and may go. A current
    // folder shorter than the target never compares equal, which keeps the index below in range.
    String curPrefix = AnsiUpperCase(cur.substr(0, target.size()));
    if (curPrefix == AnsiUpperCase(target) &&
        (cur.size() == target.size() || cur[target.size()] == '\\'))
        return false;
    return ::rmdir(r.Host.c_str()) == 0;
}

} // namespace qx
