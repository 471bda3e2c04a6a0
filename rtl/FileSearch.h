#pragma once

#include "rtl/Types.h"

#include <memory>
#include <string_view>
#include <vector>

namespace qx {

// File attributes as DOS reports them.
inline constexpr Integer faReadOnly = 0x01;
inline constexpr Integer faHidden = 0x02;
inline constexpr Integer faSysFile = 0x04;
inline constexpr Integer faVolumeID = 0x08;
inline constexpr Integer faDirectory = 0x10;
inline constexpr Integer faArchive = 0x20;
inline constexpr Integer faAnyFile = 0x3F;

struct TSearchState;

// One entry found by FindFirst/FindNext. Holds the open search; FindClose (or the destructor)
// ends it.
struct TSearchRec {
    Longint Time = 0; // DOS packed date and time of the last change
    Longint Size = 0; // bytes, at most 2^31 - 1 (bigger files report that)
    Integer Attr = 0;
    String Name; // the host's name in code page 1252

    TSearchRec();
    ~TSearchRec();
    TSearchRec(TSearchRec&&) noexcept;
    TSearchRec& operator=(TSearchRec&&) noexcept;
    TSearchRec(const TSearchRec&) = delete;
    TSearchRec& operator=(const TSearchRec&) = delete;

    std::unique_ptr<TSearchState> FState;
};

// 0 when an entry was found, else a DOS error code: 18 no (more) matching entries, 3 folder not
// found, 15 invalid drive, 123 invalid name. Entries come in the host folder's order. Hidden,
// system and folder entries are returned only when attrMask holds their attribute; "." and ".."
// come first in folders other than the drive root. Volume labels are never reported.
int FindFirst(std::string_view pattern, Integer attrMask, TSearchRec& rec);
int FindNext(TSearchRec& rec);
void FindClose(TSearchRec& rec);
// The names FindFirst and FindNext find, in the same order, each behind prefix, into names
// (what it held before is replaced); the same result codes. Without sizes and times the folder is
// read in one pass, and only the entries whose kind the folder does not tell (links, some file
// systems) are looked up.
int FindNames(std::string_view pattern, Integer attrMask, std::string_view prefix,
              std::vector<String>& names);

// DOS wildcard match without regard to case: "*" any run, "?" one character; a trailing ".*"
// also matches a name without a dot ("*.*" matches every name).
bool MatchesMask(std::string_view name, std::string_view mask);

// An ordinary file of that name exists: read-only and archive files count, folders, hidden and
// system files do not. Wildcards never match.
bool FileExists(std::string_view fileName);
bool DirectoryExists(std::string_view dir);
// The entry's attributes, -1 when it does not exist.
int FileGetAttr(std::string_view fileName);

} // namespace qx
