#include "rtl/FileSearch.h"

#include "rtl/HostPath.h"
#include "rtl/Strings.h"

#include <climits>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace qx {

namespace {

constexpr int DosEpochYear = 1980;
constexpr int DosLastYear = 2107; // 7 bits of years
constexpr Integer faSpecial = faHidden | faSysFile | faDirectory;

struct TDirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

// DOS packs the local time of day and the date into 32 bits, seconds in steps of two.
Longint DosFileTime(time_t t) {
    std::tm tm{};
    if (!::localtime_r(&t, &tm)) return 0;
    int year = tm.tm_year + 1900;
    if (year < DosEpochYear) return (1 << 5 | 1) << 16; // 1980-01-01 00:00:00
    if (year > DosLastYear) {
        year = DosLastYear;
        tm = std::tm{};
        tm.tm_mon = 11;
        tm.tm_mday = 31;
        tm.tm_hour = 23;
        tm.tm_min = 59;
        tm.tm_sec = 58;
    }
    Cardinal date = Cardinal(year - DosEpochYear) << 9 | Cardinal(tm.tm_mon + 1) << 5 | tm.tm_mday;
    Cardinal time = Cardinal(tm.tm_hour) << 11 | Cardinal(tm.tm_min) << 5 | tm.tm_sec / 2;
    return Longint(date << 16 | time);
}

Longint ClampSize(off_t size) {
    return size > INT32_MAX ? INT32_MAX : Longint(size);
}

// "." and ".." are folders, never hidden.
Integer AttributesOf(std::string_view hostName, const struct stat& st) {
    Integer a = 0;
    if (S_ISDIR(st.st_mode))
        a |= faDirectory;
    else if (S_ISREG(st.st_mode))
        a |= faArchive;
    else
        a |= faSysFile; // devices, pipes, sockets: nothing a program should open as a file
    if ((st.st_mode & 0222) == 0) a |= faReadOnly;
    if (!hostName.empty() && hostName[0] == '.' && hostName != "." && hostName != "..")
        a |= faHidden;
    return a;
}

bool MatchUpper(std::string_view s, std::string_view m) {
    // Greedy match with one backtrack point: linear in practice, never exponential.
    std::size_t si = 0, mi = 0, star = std::string_view::npos, mark = 0;
    while (si < s.size()) {
        if (mi < m.size() && (m[mi] == '?' || m[mi] == s[si])) {
            ++si;
            ++mi;
        } else if (mi < m.size() && m[mi] == '*') {
            star = mi++;
            mark = si;
        } else if (star != std::string_view::npos) {
            mi = star + 1;
            si = ++mark;
        } else {
            return false;
        }
    }
    while (mi < m.size() && m[mi] == '*')
        ++mi;
    return mi == m.size();
}

} // namespace

struct TSearchState {
    std::unique_ptr<DIR, TDirCloser> Dir;
    std::string HostDir;
    std::string Root;     // the drive folder: links leading out of it are not listed
    std::string RealRoot; // its real place, found at the first link
    String Mask;          // upper case
    Integer Exclude = 0;
    int DotsLeft = 0; // "." and ".." still to report
    bool Done = false;
};

TSearchRec::TSearchRec() = default;
TSearchRec::~TSearchRec() = default;
TSearchRec::TSearchRec(TSearchRec&&) noexcept = default;
TSearchRec& TSearchRec::operator=(TSearchRec&&) noexcept = default;

bool MatchesMask(std::string_view name, std::string_view mask) {
    String s = AnsiUpperCase(name), m = AnsiUpperCase(mask);
    if (MatchUpper(s, m)) return true;
    // "NAME.*" also finds "NAME", as on DOS.
    if (m.size() >= 2 && m.compare(m.size() - 2, 2, ".*") == 0 && s.find('.') == String::npos)
        return MatchUpper(s, std::string_view(m).substr(0, m.size() - 2));
    return false;
}

namespace {

bool Fill(TSearchRec& rec, std::string_view hostName, const struct stat& st) {
    TSearchState& s = *rec.FState;
    Integer attr = AttributesOf(hostName, st);
    if (attr & s.Exclude) return false;
    String name = Utf8ToAnsi(hostName);
    if (!MatchesMask(name, s.Mask)) return false;
    rec.Name = std::move(name);
    rec.Attr = attr;
    rec.Size = S_ISDIR(st.st_mode) ? 0 : ClampSize(st.st_size);
    rec.Time = DosFileTime(st.st_mtime);
    return true;
}

int Advance(TSearchRec& rec) {
    if (!rec.FState || rec.FState->Done) return DosErrNoMoreFiles;
    TSearchState& s = *rec.FState;
    struct stat st;
    while (s.DotsLeft > 0) {
        const char* dots = s.DotsLeft == 2 ? "." : "..";
        --s.DotsLeft;
        if (::stat((s.HostDir + "/" + dots).c_str(), &st) == 0 && Fill(rec, dots, st)) return 0;
    }
    while (dirent* e = ::readdir(s.Dir.get())) {
        std::string_view n = e->d_name;
        if (n == "." || n == "..") continue;
        // A name no DOS path spells back would show as another path.
        if (!IsDosSpellable(n)) continue;
        // Broken links and entries that vanished meanwhile are skipped.
        if (::fstatat(::dirfd(s.Dir.get()), e->d_name, &st, 0) != 0) continue;
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            struct stat lst;
            const std::string host = s.HostDir + "/" + e->d_name;
            if (::lstat(host.c_str(), &lst) != 0) continue;
            if (S_ISLNK(lst.st_mode) && !LeadsInside(s.Root, host, s.RealRoot)) continue;
        }
        if (Fill(rec, n, st)) return 0;
    }
    s.Done = true;
    s.Dir.reset();
    return DosErrNoMoreFiles;
}

} // namespace

int FindFirst(std::string_view pattern, Integer attrMask, TSearchRec& rec) {
    FindClose(rec);
    THostPath p = ResolveDosPath(pattern, TResolveMode::Search);
    if (p.Error) return p.Error;
    auto state = std::make_unique<TSearchState>();
    state->Dir.reset(::opendir(p.Host.c_str()));
    if (!state->Dir) return DosErrPathNotFound;
    state->HostDir = p.Host;
    state->Root = p.Root;
    state->Mask = p.Name;
    state->Exclude = Integer(faSpecial & ~attrMask);
    // DOS lists "." and ".." first, in every folder but the root.
    state->DotsLeft = p.DosDir != "\\" && (attrMask & faDirectory) ? 2 : 0;
    if (p.Name.empty()) state->Done = true;
    rec.FState = std::move(state);
    int err = Advance(rec);
    if (err) FindClose(rec);
    return err;
}

int FindNext(TSearchRec& rec) {
    return Advance(rec);
}

void FindClose(TSearchRec& rec) {
    rec.FState.reset();
}

namespace {

// Attributes of an existing entry named without wildcards, -1 when there is none.
int AttrOf(std::string_view fileName) {
    THostPath p = ResolveDosPath(fileName, TResolveMode::Existing);
    if (p.Error) return -1;
    struct stat st;
    if (::stat(p.Host.c_str(), &st) != 0) return -1;
    std::string leaf = p.Name.empty() ? std::string() : AnsiToUtf8(p.Name);
    return AttributesOf(leaf, st);
}

} // namespace

bool FileExists(std::string_view fileName) {
    int a = AttrOf(fileName);
    return a >= 0 && (a & faSpecial) == 0;
}

bool DirectoryExists(std::string_view dir) {
    int a = AttrOf(dir);
    return a >= 0 && (a & faDirectory) != 0;
}

int FileGetAttr(std::string_view fileName) {
    return AttrOf(fileName);
}

} // namespace qx
