#include "rtl/HostPath.h"

#include "rtl/Drives.h"
#include "rtl/Strings.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace qx {

namespace {

std::string Join(const std::string& dir, const std::string& name) {
    return !dir.empty() && dir.back() == '/' ? dir + name : dir + "/" + name;
}

bool HasWildcard(std::string_view s) {
    return s.find_first_of("*?") != std::string_view::npos;
}

bool IsDir(const std::string& host) {
    struct stat st;
    return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Where a resolve stands: the drive folder and, once a link was met, its real place.
struct TDriveScope {
    const std::string& Root;
    std::string RealRoot;

    // An entry that is no link, or a link that stays inside the drive.
    bool Admits(const std::string& host, const struct stat& lst) {
        return !S_ISLNK(lst.st_mode) || LeadsInside(Root, host, RealRoot);
    }
};

// The host entry in folder dir that is named like `name` (code page 1252) without regard to
// case: the exact spelling if it exists, else the first match in directory order. Links that
// lead outside the drive are passed over. st: the entry's lstat.
std::optional<std::string> FindEntry(TDriveScope& scope, const std::string& dir, const String& name,
                                     struct stat& st) {
    std::string exact = AnsiToUtf8(name);
    const std::string exactHost = Join(dir, exact);
    if (::lstat(exactHost.c_str(), &st) == 0 && scope.Admits(exactHost, st)) return exact;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return std::nullopt;
    std::optional<std::string> found;
    while (dirent* e = ::readdir(d)) {
        std::string_view n = e->d_name;
        if (n == "." || n == "..") continue;
        // Host names that code page 1252 cannot spell turn into "?", which no valid DOS
        // component holds, so they never match by accident.
        if (!SameText(Utf8ToAnsi(n), name)) continue;
        const std::string host = Join(dir, std::string(n));
        if (::lstat(host.c_str(), &st) != 0 || !scope.Admits(host, st)) continue;
        found = std::string(n);
        break;
    }
    ::closedir(d);
    return found;
}

// Folders resolved before, by drive folder and DOS folder as written: a resolve costs a stat
// and a lookup per folder on the way, and a picture box resolves its one folder for every item
// it paints. An entry is used while its host path still names the same folder: device, inode
// and the time of its last change. The inode alone is not enough: a folder removed and another
// made (outside the drive, say, behind a link swapped in on the way) may get the same number.
// So a folder is remembered only when its last change lay a whole second back; any folder made
// after that has a later change time, whatever the clock's granularity.
struct TFolderMemo {
    std::string Key; // the drive folder, a NUL, the folder components
    std::string Host;
    String DosDir;
    dev_t Device = 0;
    ino_t Inode = 0;
    timespec Changed{};
    std::uint64_t CheckedIn = 0; // the folder-check scope it was last checked in
};

// The folder-check scopes open now, and the number of the current one (0: none yet).
struct TCheckScopes {
    int Open = 0;
    std::uint64_t Current = 0;
};

TCheckScopes& CheckScopes() {
    static TCheckScopes scopes;
    return scopes;
}

constexpr long NanosPerSecond = 1000000000;

bool SameFolder(const TFolderMemo& m, const struct stat& st) {
    return S_ISDIR(st.st_mode) && st.st_dev == m.Device && st.st_ino == m.Inode &&
           st.st_ctim.tv_sec == m.Changed.tv_sec && st.st_ctim.tv_nsec == m.Changed.tv_nsec;
}
constexpr std::size_t FolderMemoEntries = 16;

std::vector<TFolderMemo>& FolderMemo() {
    static std::vector<TFolderMemo> memo;
    return memo;
}

std::string MemoKey(const std::string& root, const std::vector<String>& parts, std::size_t n) {
    std::string key = root;
    key += '\0';
    for (std::size_t i = 0; i < n; ++i) {
        key += '\\';
        key += parts[i];
    }
    return key;
}

// The remembered folder, moved to the front; null when there is none or it changed.
const TFolderMemo* RememberedFolder(const std::string& key) {
    std::vector<TFolderMemo>& memo = FolderMemo();
    const TCheckScopes& scopes = CheckScopes();
    for (std::size_t i = 0; i < memo.size(); ++i) {
        if (memo[i].Key != key) continue;
        const bool checked = scopes.Open > 0 && memo[i].CheckedIn == scopes.Current;
        struct stat st;
        if (!checked && (::stat(memo[i].Host.c_str(), &st) != 0 || !SameFolder(memo[i], st))) {
            memo.erase(memo.begin() + std::ptrdiff_t(i));
            return nullptr;
        }
        if (scopes.Open > 0) memo[i].CheckedIn = scopes.Current;
        std::rotate(memo.begin(), memo.begin() + std::ptrdiff_t(i),
                    memo.begin() + std::ptrdiff_t(i) + 1);
        return &memo.front();
    }
    return nullptr;
}

void RememberFolder(std::string key, const std::string& host, const String& dosDir) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    struct stat st;
    if (::stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
    const long long age = (long long)(now.tv_sec - st.st_ctim.tv_sec) * NanosPerSecond +
                          (now.tv_nsec - st.st_ctim.tv_nsec);
    if (age <= NanosPerSecond) return;
    std::vector<TFolderMemo>& memo = FolderMemo();
    if (memo.size() >= FolderMemoEntries) memo.pop_back();
    const TCheckScopes& scopes = CheckScopes();
    memo.insert(memo.begin(), {std::move(key), host, dosDir, st.st_dev, st.st_ino, st.st_ctim,
                               scopes.Open > 0 ? scopes.Current : 0});
}

// status, when given, receives the status of the entry found in Existing mode.
THostPath Resolve(std::string_view dosName, TResolveMode mode, struct stat* status) {
    THostPath r;
    // A search for "." or ".." looks for those entries, as on DOS, instead of moving up.
    std::string_view dots;
    if (mode == TResolveMode::Search) {
        std::size_t cut = dosName.find_last_of("\\/:");
        std::string_view tail = dosName.substr(cut == std::string_view::npos ? 0 : cut + 1);
        if (tail == "." || tail == "..") {
            dots = tail;
            dosName.remove_suffix(tail.size());
        }
    }
    TDosName n = SplitDosName(dosName);
    r.Drive = n.Drive;
    if (n.Error) {
        r.Error = n.Error;
        return r;
    }
    std::string host = DriveRoot(n.Drive);
    if (host.empty()) {
        r.Error = DosErrInvalidDrive;
        return r;
    }
    r.Root = host;
    TDriveScope scope{r.Root, {}};
    bool hasName = n.EndsWithName && !(mode == TResolveMode::Search && n.TrailingSep);
    if (!dots.empty()) hasName = false;
    std::size_t folderParts = n.Parts.size() - (hasName ? 1 : 0);
    String name = hasName ? n.Parts.back() : String(dots);
    for (std::size_t i = 0; i < folderParts; ++i)
        if (HasWildcard(n.Parts[i])) {
            r.Error = DosErrInvalidName;
            return r;
        }
    if (mode != TResolveMode::Search && HasWildcard(name)) {
        r.Error = DosErrInvalidName;
        return r;
    }
    std::string key = folderParts > 0 ? MemoKey(host, n.Parts, folderParts) : std::string();
    if (const TFolderMemo* known = folderParts > 0 ? RememberedFolder(key) : nullptr) {
        host = known->Host;
        r.DosDir = known->DosDir;
    } else {
        if (!IsDir(host)) {
            r.Error = DosErrPathNotFound;
            return r;
        }
        for (std::size_t i = 0; i < folderParts; ++i) {
            struct stat st;
            std::optional<std::string> e = FindEntry(scope, host, n.Parts[i], st);
            if (!e) {
                r.Error = DosErrPathNotFound;
                return r;
            }
            host = Join(host, *e);
            if (!IsDir(host)) {
                r.Error = DosErrPathNotFound;
                return r;
            }
            r.DosDir += '\\';
            r.DosDir += Utf8ToAnsi(*e);
        }
        if (folderParts > 0) RememberFolder(std::move(key), host, r.DosDir);
    }
    if (r.DosDir.empty()) r.DosDir.push_back('\\');

    switch (mode) {
    case TResolveMode::Existing:
        if (!name.empty()) {
            struct stat st;
            std::optional<std::string> e = FindEntry(scope, host, name, st);
            if (!e) {
                r.Error = DosErrFileNotFound;
                return r;
            }
            host = Join(host, *e);
            r.Name = Utf8ToAnsi(*e);
            if (n.TrailingSep && !IsDir(host)) {
                r.Error = DosErrPathNotFound; // "WALK.WAV\" names a folder
                return r;
            }
            // A link admitted leads inside the drive: what it leads to is the entry.
            if (status && (!S_ISLNK(st.st_mode) || ::stat(host.c_str(), &st) == 0)) *status = st;
        }
        r.Exists = true;
        break;
    case TResolveMode::Create:
        if (!name.empty()) {
            struct stat st;
            std::optional<std::string> e = FindEntry(scope, host, name, st);
            // A link that was passed over: writing through it would create outside the drive.
            if (!e && ::lstat(Join(host, AnsiToUtf8(name)).c_str(), &st) == 0) {
                r.Error = DosErrAccessDenied;
                return r;
            }
            r.Exists = e.has_value();
            host = Join(host, e ? *e : AnsiToUtf8(name));
            r.Name = e ? Utf8ToAnsi(*e) : name;
        }
        break;
    case TResolveMode::Search: r.Name = name; break;
    }
    r.Host = std::move(host);
    return r;
}

} // namespace

TFolderCheckScope::TFolderCheckScope() {
    TCheckScopes& scopes = CheckScopes();
    ++scopes.Open;
    ++scopes.Current;
}

TFolderCheckScope::~TFolderCheckScope() {
    --CheckScopes().Open;
}

void TFolderCheckScope::Renew() {
    ++CheckScopes().Current;
}

THostPath ResolveDosPath(std::string_view dosName, TResolveMode mode) {
    return Resolve(dosName, mode, nullptr);
}

THostPath ResolveDosPath(std::string_view dosName, struct stat& status) {
    status = {};
    THostPath r = Resolve(dosName, TResolveMode::Existing, &status);
    if (r.Error) status = {};
    return r;
}

bool LeadsInside(const std::string& root, const std::string& host, std::string& realRoot) {
    char buf[PATH_MAX];
    if (realRoot.empty()) {
        if (!::realpath(root.c_str(), buf)) return false;
        realRoot = buf;
    }
    if (!::realpath(host.c_str(), buf)) return false;
    const std::string_view real = buf;
    if (real == realRoot) return true;
    const std::string_view base = realRoot == "/" ? std::string_view() : realRoot;
    return real.size() > base.size() && real.substr(0, base.size()) == base &&
           real[base.size()] == '/';
}

// What SplitDosName makes of "\\" and the name, without building it: one component, no
// separator or "*" in it, none of the forbidden characters. A plain ASCII name is its own code
// page 1252 spelling, so the listing of a large folder copies nothing for it.
bool IsDosSpellable(std::string_view hostName) {
    String converted;
    std::string_view name = hostName;
    if (std::any_of(hostName.begin(), hostName.end(),
                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
        converted = Utf8ToAnsi(hostName);
        name = converted;
    }
    if (name.empty() || name == "." || name == "..") return false;
    if (name.find_first_of("\\/*") != std::string_view::npos) return false;
    return ValidComponent(name);
}

int DosErrorFromErrno(int err) {
    switch (err) {
    case ENOENT:
    case EXDEV: return DosErrFileNotFound; // EXDEV: a link that leaves the drive
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG: return DosErrPathNotFound;
    case EMFILE:
    case ENFILE: return DosErrTooManyOpenFiles;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return DosErrDiskFull;
    case EINVAL: return DosErrInvalidName;
    default: return DosErrAccessDenied; // EACCES, EPERM, EROFS, EISDIR, EBUSY, ETXTBSY, ...
    }
}

String DosFullName(const THostPath& path) {
    if (!path.Drive) return {};
    String out = String(1, path.Drive) + ":" + (path.DosDir.empty() ? String("\\") : path.DosDir);
    if (!path.Name.empty()) {
        if (out.back() != '\\') out += '\\';
        out += path.Name;
    }
    return out;
}

} // namespace qx
