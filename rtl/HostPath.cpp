#include "rtl/HostPath.h"

#include "rtl/Drives.h"
#include "rtl/Strings.h"

#include <cerrno>
#include <dirent.h>
#include <optional>
#include <sys/stat.h>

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

// The host entry in folder dir that is named like `name` (code page 1252) without regard to
// case: the exact spelling if it exists, else the first match in directory order.
std::optional<std::string> FindEntry(const std::string& dir, const String& name) {
    std::string exact = AnsiToUtf8(name);
    struct stat st;
    if (::lstat(Join(dir, exact).c_str(), &st) == 0) return exact;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return std::nullopt;
    std::optional<std::string> found;
    while (dirent* e = ::readdir(d)) {
        std::string_view n = e->d_name;
        if (n == "." || n == "..") continue;
        // Host names that code page 1252 cannot spell turn into "?", which no valid DOS
        // component holds, so they never match by accident.
        if (SameText(Utf8ToAnsi(n), name)) {
            found = std::string(n);
            break;
        }
    }
    ::closedir(d);
    return found;
}

} // namespace

THostPath ResolveDosPath(std::string_view dosName, TResolveMode mode) {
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
    if (!IsDir(host)) {
        r.Error = DosErrPathNotFound;
        return r;
    }
    for (std::size_t i = 0; i < folderParts; ++i) {
        std::optional<std::string> e = FindEntry(host, n.Parts[i]);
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
    if (r.DosDir.empty()) r.DosDir.push_back('\\');

    switch (mode) {
    case TResolveMode::Existing:
        if (!name.empty()) {
            std::optional<std::string> e = FindEntry(host, name);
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
        }
        r.Exists = true;
        break;
    case TResolveMode::Create:
        if (!name.empty()) {
            std::optional<std::string> e = FindEntry(host, name);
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

int DosErrorFromErrno(int err) {
    switch (err) {
    case ENOENT: return DosErrFileNotFound;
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

} // namespace qx
