#include "rtl/FileSearch.h"

#include "rtl/HostPath.h"
#include "rtl/Strings.h"

#include <array>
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

// The attributes an entry's kind and name give: "." and ".." are folders, never hidden.
Integer KindAttributes(std::string_view hostName, mode_t mode) {
    Integer a = 0;
    if (S_ISDIR(mode))
        a |= faDirectory;
    else if (S_ISREG(mode))
        a |= faArchive;
    else
        a |= faSysFile; // devices, pipes, sockets: nothing a program should open as a file
    if (!hostName.empty() && hostName[0] == '.' && hostName != "." && hostName != "..")
        a |= faHidden;
    return a;
}

Integer AttributesOf(std::string_view hostName, const struct stat& st) {
    Integer a = KindAttributes(hostName, st.st_mode);
    if ((st.st_mode & 0222) == 0) a |= faReadOnly;
    return a;
}

// Code page 1252's upper case of every byte, so that a match folds case as it goes instead of
// copying both texts.
const std::array<unsigned char, 256>& UpperTable() {
    static const std::array<unsigned char, 256> table = [] {
        std::string all(256, '\0');
        for (int i = 0; i < 256; ++i)
            all[std::size_t(i)] = char(i);
        const String upper = AnsiUpperCase(all);
        std::array<unsigned char, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[std::size_t(i)] = static_cast<unsigned char>(upper[std::size_t(i)]);
        return t;
    }();
    return table;
}

// s in any case against m in upper case.
bool MatchUpper(std::string_view s, std::string_view m) {
    const std::array<unsigned char, 256>& up = UpperTable();
    auto same = [&](char mc, char sc) { return mc == char(up[static_cast<unsigned char>(sc)]); };
    // Greedy match with one backtrack point: linear in practice, never exponential.
    std::size_t si = 0, mi = 0, star = std::string_view::npos, mark = 0;
    while (si < s.size()) {
        if (mi < m.size() && (m[mi] == '?' || same(m[mi], s[si]))) {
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

// MatchesMask with the mask already in upper case.
bool MatchesUpperMask(std::string_view name, std::string_view m) {
    if (MatchUpper(name, m)) return true;
    // "NAME.*" also finds "NAME", as on DOS.
    if (m.size() >= 2 && m.compare(m.size() - 2, 2, ".*") == 0 &&
        name.find('.') == std::string_view::npos)
        return MatchUpper(name, m.substr(0, m.size() - 2));
    return false;
}

bool IsAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

} // namespace

struct TSearchState {
    std::unique_ptr<DIR, TDirCloser> Dir;
    std::string HostDir;
    std::string Root;     // the drive folder: links leading out of it are not listed
    std::string RealRoot; // its real place, found at the first link
    String Mask;          // upper case
    String Scratch;       // the code page 1252 spelling of a name that is not plain ASCII
    Integer Exclude = 0;
    int DotsLeft = 0; // "." and ".." still to report
    bool Done = false;
};

TSearchRec::TSearchRec() = default;
TSearchRec::~TSearchRec() = default;
TSearchRec::TSearchRec(TSearchRec&&) noexcept = default;
TSearchRec& TSearchRec::operator=(TSearchRec&&) noexcept = default;

bool MatchesMask(std::string_view name, std::string_view mask) {
    return MatchesUpperMask(name, AnsiUpperCase(mask));
}

namespace {

// The next entry the search admits, its code page 1252 name in `name` (valid until the next
// call): a name DOS can spell that matches the mask, no link leading out of the drive, no
// attribute the search excludes. With st the entry is looked at for its size and time; without,
// its kind in the folder answers where the folder tells it, so that only links and entries of
// file systems that do not tell cost a system call. The mask comes first: it turns most entries
// away before anything else is done for them.
bool NextEntry(TSearchState& s, std::string_view& name, Integer& attr, struct stat* st) {
    if (s.Done) return false;
    struct stat own;
    struct stat& info = st ? *st : own;
    while (s.DotsLeft > 0) {
        const char* dots = s.DotsLeft == 2 ? "." : "..";
        --s.DotsLeft;
        if (!MatchesUpperMask(dots, s.Mask)) continue;
        if (::stat((s.HostDir + "/" + dots).c_str(), &info) != 0) continue;
        attr = AttributesOf(dots, info);
        if (attr & s.Exclude) continue;
        name = dots;
        return true;
    }
    while (dirent* e = ::readdir(s.Dir.get())) {
        std::string_view n = e->d_name;
        if (n == "." || n == "..") continue;
        std::string_view ansi = n;
        if (!IsAscii(n)) {
            s.Scratch = Utf8ToAnsi(n);
            ansi = s.Scratch;
        }
        if (!MatchesUpperMask(ansi, s.Mask)) continue;
        // A name no DOS path spells back would show as another path.
        if (!IsDosSpellable(n)) continue;
        const bool told = e->d_type != DT_LNK && e->d_type != DT_UNKNOWN;
        if (st || !told) {
            // Broken links and entries that vanished meanwhile are skipped.
            if (::fstatat(::dirfd(s.Dir.get()), e->d_name, &info, 0) != 0) continue;
            if (!told) {
                struct stat lst;
                const std::string host = s.HostDir + "/" + e->d_name;
                if (::lstat(host.c_str(), &lst) != 0) continue;
                if (S_ISLNK(lst.st_mode) && !LeadsInside(s.Root, host, s.RealRoot)) continue;
            }
            attr = AttributesOf(n, info);
        } else {
            // Read-only is never excluded, so a names-only search need not know it.
            attr = KindAttributes(n, DTTOIF(e->d_type));
        }
        if (attr & s.Exclude) continue;
        name = ansi;
        return true;
    }
    s.Done = true;
    s.Dir.reset();
    return false;
}

int Advance(TSearchRec& rec) {
    if (!rec.FState) return DosErrNoMoreFiles;
    std::string_view name;
    Integer attr = 0;
    struct stat st;
    if (!NextEntry(*rec.FState, name, attr, &st)) return DosErrNoMoreFiles;
    rec.Name = String(name);
    rec.Attr = attr;
    rec.Size = S_ISDIR(st.st_mode) ? 0 : ClampSize(st.st_size);
    rec.Time = DosFileTime(st.st_mtime);
    return 0;
}

// The search of FindFirst, opened, before its first entry; an error code when there is none.
int OpenSearch(std::string_view pattern, Integer attrMask, std::unique_ptr<TSearchState>& out) {
    THostPath p = ResolveDosPath(pattern, TResolveMode::Search);
    if (p.Error) return p.Error;
    auto state = std::make_unique<TSearchState>();
    state->Dir.reset(::opendir(p.Host.c_str()));
    if (!state->Dir) return DosErrPathNotFound;
    state->HostDir = p.Host;
    state->Root = p.Root;
    state->Mask = AnsiUpperCase(p.Name);
    state->Exclude = Integer(faSpecial & ~attrMask);
    // DOS lists "." and ".." first, in every folder but the root.
    state->DotsLeft = p.DosDir != "\\" && (attrMask & faDirectory) ? 2 : 0;
    if (p.Name.empty()) state->Done = true;
    out = std::move(state);
    return 0;
}

} // namespace

int FindFirst(std::string_view pattern, Integer attrMask, TSearchRec& rec) {
    FindClose(rec);
    if (int err = OpenSearch(pattern, attrMask, rec.FState)) return err;
    int err = Advance(rec);
    if (err) FindClose(rec);
    return err;
}

int FindNames(std::string_view pattern, Integer attrMask, std::string_view prefix,
              std::vector<String>& names) {
    std::unique_ptr<TSearchState> state;
    if (int err = OpenSearch(pattern, attrMask, state)) {
        names.clear();
        return err;
    }
    // The strings names holds already take the new ones: a folder listed again into the same
    // vector costs an allocation only for a longer name.
    std::size_t count = 0;
    std::string_view name;
    Integer attr = 0;
    while (NextEntry(*state, name, attr, nullptr)) {
        if (count == names.size()) names.emplace_back();
        String& item = names[count++];
        item.reserve(prefix.size() + name.size());
        item.assign(prefix);
        item += name;
    }
    names.resize(count);
    return names.empty() ? DosErrNoMoreFiles : 0;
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
