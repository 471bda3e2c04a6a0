#pragma once

#include "rtl/Types.h"

#include <string>
#include <string_view>
#include <sys/stat.h>

namespace qx {

// DOS error codes the file services report.
inline constexpr int DosErrFileNotFound = 2;
inline constexpr int DosErrPathNotFound = 3;
inline constexpr int DosErrTooManyOpenFiles = 4;
inline constexpr int DosErrAccessDenied = 5;
inline constexpr int DosErrNotEnoughMemory = 8; // also: a file larger than its reader takes
inline constexpr int DosErrInvalidAccess = 12;
inline constexpr int DosErrInvalidDrive = 15;
inline constexpr int DosErrNoMoreFiles = 18;
inline constexpr int DosErrReadBeyondEnd = 100;
inline constexpr int DosErrDiskFull = 101;
inline constexpr int DosErrFileNotAssigned = 102;
inline constexpr int DosErrFileNotOpen = 103;
inline constexpr int DosErrInvalidName = 123;
inline constexpr int DosErrNegativeSeek = 131;

// What the last component of a DOS name is for.
enum class TResolveMode {
    Existing, // an entry that must exist (file or folder)
    Create,   // a file or folder that may not exist yet; its folder must
    Search,   // a pattern with "*" and "?"; only the folder part is resolved
};

// A DOS name resolved onto the drive's host folder. Every component is matched against the host
// folder without regard to case (code page 1252 rules, the exact spelling preferred), so no name
// can reach outside the drive folder: ".." is resolved as text and stops at the root, and no
// component is ever handed to the host unmatched except the new name in Create mode. Symbolic
// links inside the drive folder are followed while they lead to a place inside it; a link that
// leads outside (or nowhere) is as if it were not there, and Create refuses to write through a
// dangling one (5).
struct THostPath {
    int Error = 0;       // DOS error code; the rest is valid only when 0
    char Drive = 0;      // 'C'
    std::string Root;    // the drive's host folder, a prefix of Host
    std::string Host;    // the host path (UTF-8); in Search mode the folder to search
    String DosDir;       // the folder, drive-relative, host spelling in cp1252: "\" or "\DEVKIT"
    String Name;         // last component: host spelling (Existing), as given or found (Create),
                         // the pattern (Search); empty for a folder name ending at "\" or the root
    bool Exists = false; // Create mode: the entry already exists
};

THostPath ResolveDosPath(std::string_view dosName, TResolveMode mode);
// The same in Existing mode, with the status of the entry found as the resolve saw it, links
// followed: a caller that needs it spares a lookup of its own. Its st_mode is 0 where the resolve
// failed or the name ends without an entry's name ("C:\", "A\..").
THostPath ResolveDosPath(std::string_view dosName, struct stat& status);
// While one lives, a folder ResolveDosPath remembers is checked against the disk at its first
// resolve only: for a run of resolves that takes the folders as they stand at its start, such as
// one paint of a list of files (the files themselves are still looked up each time). Scopes
// nest; a new one, and Renew, start the checks afresh.
class TFolderCheckScope {
public:
    TFolderCheckScope();
    ~TFolderCheckScope();
    TFolderCheckScope(const TFolderCheckScope&) = delete;
    TFolderCheckScope& operator=(const TFolderCheckScope&) = delete;
    // Every folder is checked again at its next resolve: for when other code may have run
    // meanwhile (a message loop under an error box).
    static void Renew();
};

// "C:\DEVKIT\WALK.WAV" of a resolved path (empty without a drive).
String DosFullName(const THostPath& path);

// Whether the real place of host (links resolved) is the drive folder root or lies inside its
// real place. False for a dangling link. realRoot caches the root's real place between calls
// with the same root: pass an empty string first.
bool LeadsInside(const std::string& root, const std::string& host, std::string& realRoot);

// A name the host may hold but no DOS path can spell back ("A\B.BMP", "A:B", "A*"): such
// entries are not listed.
bool IsDosSpellable(std::string_view hostName);

// A host errno as the nearest DOS error code.
int DosErrorFromErrno(int err);

} // namespace qx
