/*
 * Checks file searches by pattern and attribute mask, and the questions about single files,
 * against DriveFixture's tree. FindAll runs a whole FindFirst, FindNext and FindClose cycle and
 * collects the results; Readdir supplies the host's own listing to compare the order with. The
 * last test holds FindNames to the results of FindAll, so a change in search rules has to reach
 * both ways of listing.
 */
#include "DriveFixture.h"

#include "rtl/Drives.h"
#include "rtl/FileSearch.h"
#include "rtl/Strings.h"

#include <algorithm>
#include <climits>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qx {
namespace {

using test::DriveFixture;
using FileSearch = DriveFixture;

// Holds copies of the two fields the tests compare, because one search record is filled again for
// each entry found.
struct TFound {
    String Name;
    Integer Attr;
    bool operator==(const TFound&) const = default;
};

// Collects every match in the order it is reported. The code of FindFirst goes out through
// firstResult when that is given, since an empty list alone cannot tell "nothing matched" (18)
// from a bad folder (3) or drive (15). FindClose runs even when FindFirst failed.
std::vector<TFound> FindAll(std::string_view pattern, Integer mask, int* firstResult = nullptr) {
    std::vector<TFound> out;
    TSearchRec sr;
    int r = FindFirst(pattern, mask, sr);
    if (firstResult) *firstResult = r;
    while (r == 0) {
        out.push_back({sr.Name, sr.Attr});
        r = FindNext(sr);
    }
    FindClose(sr);
    return out;
}

std::vector<String> Names(const std::vector<TFound>& v) {
    std::vector<String> out;
    for (const TFound& f : v)
        out.push_back(f.Name);
    return out;
}

// The host's own listing, "." and ".." left out.
std::vector<String> Readdir(const std::string& dir) {
    // Names are turned into cp1252 because search results come in that encoding, and they are left
    // unsorted because their order is what gets compared. A folder that cannot be opened gives an
    // empty list.
    std::vector<String> out;
    DIR* d = ::opendir(dir.c_str());
    while (dirent* e = d ? ::readdir(d) : nullptr) {
        std::string n = e->d_name;
        if (n != "." && n != "..") out.push_back(Utf8ToAnsi(n));
    }
    if (d) ::closedir(d);
    return out;
}

bool EndsWithIgnoringCase(const String& s, const String& tail) {
    // The length test has to come first: for a name shorter than the tail the unsigned subtraction
    // would wrap round and substr would throw.
    return s.size() >= tail.size() && SameText(s.substr(s.size() - tail.size()), tail);
}

TEST(MatchesMask, Wildcards) {
    struct Case {
        const char* name;
        const char* mask;
        bool match;
    } cases[] = {
        {"ABORT.BMP", "*.BMP", true},
        {"abort.bmp", "*.BMP", true},
        {"Check.Bmp", "*.bMp", true},
        {"ABORT.BMPX", "*.BMP", false},
        {"ABORT", "*.*", true},
        {"ABORT", "ABORT.*", true},
        {"ABORT.BMP", "A?ORT.*", true},
        {"ABORT.BMP", "A?.BMP", false},
        {"AB", "A?", true},
        {"A", "A?", false},
        {"NOTES.TXT", "*", true},
        {"", "*", true},
        {"X.TAR.GZ", "*.GZ", true},
        {"aXbXc", "a*b*c", true},
        {"aXbXd", "a*b*c", false},
        {"\xE4rger.txt", "\xC4*", true}, // ärger against Ä*
        {".", "*.*", true},
        {"..", "*.*", true},
        {".x", "*.*", true},
    };
    // "*.*" also takes names without a dot, and "?" stands for exactly one character. With
    // "A?.BMP" the "?" takes the B of ABORT.BMP, then the dot meets an O and the match fails. In
    // "aXbXc" each star of "a*b*c" takes one X.
    for (const Case& c : cases)
        EXPECT_EQ(MatchesMask(c.name, c.mask), c.match) << c.name << " ~ " << c.mask;
}

TEST_F(FileSearch, PatternsFindFilesInDirectoryOrder) {
    std::vector<String> host = Readdir(Host("DevKit/Images/Buttons"));
    std::vector<String> bmps, fiveLetterBmps;
    for (const String& n : host)
        if (EndsWithIgnoringCase(n, ".BMP")) {
            bmps.push_back(n);
            // Nine bytes are five letters and the four of ".BMP". ABORT, alarm and Check all have
            // five, so both lists hold three names.
            if (n.size() == 9) fiveLetterBmps.push_back(n);
        }
    ASSERT_EQ(bmps.size(), 3u) << "fixture";
    ASSERT_EQ(fiveLetterBmps.size(), 3u) << "fixture";
    EXPECT_EQ(Names(FindAll("\\DEVKIT\\IMAGES\\BUTTONS\\*.BMP", 0)), bmps) << "the host's order";
    EXPECT_EQ(Names(FindAll("c:\\devkit\\images\\buttons\\*.bmp", 0)), bmps) << "any case";
    std::vector<String> all = {".", ".."};
    // The host listing was taken without the dot entries, so they are put in front, where the
    // search is expected to report them.
    all.insert(all.end(), host.begin(), host.end());
    EXPECT_EQ(Names(FindAll("\\DEVKIT\\IMAGES\\BUTTONS\\*.*", faAnyFile)), all)
        << "dots first, then the host's order";
    EXPECT_EQ(Names(FindAll("\\DevKit\\Images\\Buttons\\?????.BMP", 0)), fiveLetterBmps);
    EXPECT_TRUE(FindAll("\\DevKit\\Images\\Buttons\\????.BMP", 0).empty()) << "? is one character";
    EXPECT_EQ(Names(FindAll("\\DevKit\\Images\\Buttons\\N*", 0)), std::vector<String>{"notes.txt"});
    ChDir("\\DEVKIT\\IMAGES");
    EXPECT_EQ(Names(FindAll("BUTTONS\\*.BMP", 0)), bmps) << "relative to the current dir";
}

TEST_F(FileSearch, AttributeMaskSelectsFoldersAndHiddenEntries) {
    auto rootNames = [](Integer mask) {
        std::vector<String> n = Names(FindAll("\\*.*", mask));
        // Sorted because this test is about which entries a mask selects; the order has its own
        // test.
        std::sort(n.begin(), n.end());
        return n;
    };
    using V = std::vector<String>;
    String gruesse = A("Grüße.txt");
    V files = {"Readme.TXT", "WALK.WAV", gruesse, "ro.txt"};
    // Adds the ordinary files to the extra names, as they are expected under every mask.
    auto with = [&](V extra) {
        extra.insert(extra.end(), files.begin(), files.end());
        std::sort(extra.begin(), extra.end());
        return extra;
    };
    EXPECT_EQ(rootNames(0), with({})) << "normal and read-only files only";
    EXPECT_EQ(rootNames(faReadOnly | faArchive), with({})) << "these bits select nothing more";
    // An entry needs all its special bits in the mask: .hid is both a folder and hidden, so it
    // appears just when both are asked for.
    EXPECT_EQ(rootNames(faHidden), with({".x"})) << "hidden file, not the hidden folder";
    EXPECT_EQ(rootNames(faDirectory), with({"DevKit", "Empty"})) << "no dots at the root";
    EXPECT_EQ(rootNames(faDirectory | faHidden), with({".hid", ".x", "DevKit", "Empty"}));
    EXPECT_EQ(rootNames(faSysFile), with({"PIPE"})) << "a FIFO counts as a system file";
    // The five besides the ordinary files are .hid, .x, DevKit, Empty and PIPE, which makes nine.
    EXPECT_EQ(rootNames(faAnyFile).size(), files.size() + 5) << "everything";
}

TEST_F(FileSearch, AttributesOfEntries) {
    struct Case {
        const char* pattern;
        Integer mask;
        Integer attr;
    } cases[] = {
        {"\\WALK.WAV", 0, faArchive},
        {"\\RO.TXT", 0, faArchive | faReadOnly},
        {"\\.X", faHidden, faArchive | faHidden},
        {"\\DEVKIT", faDirectory, faDirectory},
        {"\\.HID", faDirectory | faHidden, faDirectory | faHidden},
        {"\\EMPTY\\.", faDirectory, faDirectory},
        {"\\EMPTY\\..", faDirectory, faDirectory},
    };
    // Patterns without wildcards find one entry each, and the mask has to admit its special bits.
    // Below the root "." and ".." can be looked up by name and count as folders.
    for (const Case& c : cases) {
        std::vector<TFound> f = FindAll(c.pattern, c.mask);
        ASSERT_EQ(f.size(), 1u) << c.pattern;
        EXPECT_EQ(f[0].Attr, c.attr) << c.pattern;
    }
}

TEST_F(FileSearch, ResultCodes) {
    struct Case {
        const char* pattern;
        Integer mask;
        int code;
    } cases[] = {
        {"\\*.XYZ", faAnyFile, 18},      {"\\NODIR\\*.*", faAnyFile, 3},
        {"\\EMPTY\\*.*", 0, 18},         {"Q:\\*.*", faAnyFile, 15},
        {"\\A|B\\*.*", faAnyFile, 123},  {"\\DEVKIT\\", faAnyFile, 18},
        {"\\WALK.WAV\\*", faAnyFile, 3}, {"\\..", faDirectory, 18}, // no dots at the root
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so a result that was not stored shows up.
        int r = -1;
        EXPECT_TRUE(FindAll(c.pattern, c.mask, &r).empty()) << c.pattern;
        EXPECT_EQ(r, c.code) << c.pattern;
    }
    // The same pattern gave 18 with mask 0 above: the dot entries are folders and need
    // faDirectory.
    EXPECT_EQ(FindAll("\\EMPTY\\*.*", faDirectory).size(), 2u) << "only . and ..";
}

TEST_F(FileSearch, FindNextAfterTheEndKeepsReporting18) {
    TSearchRec sr;
    ASSERT_EQ(FindFirst("\\WALK.WAV", 0, sr), 0);
    EXPECT_EQ(sr.Name, "WALK.WAV");
    EXPECT_EQ(sr.Size, 10);
    // The single match is used up, so the first call already reports the end, and repeating it
    // must not restart or fail differently.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(FindNext(sr), 18) << "call " << i;
    FindClose(sr);
    EXPECT_EQ(FindNext(sr), 18) << "after FindClose";
    TSearchRec fresh;
    EXPECT_EQ(FindNext(fresh), 18) << "without FindFirst";
}

TEST_F(FileSearch, TimeIsPackedDosLocalTime) {
    std::tm tm{};
    tm.tm_year = 2021 - 1900;
    // Months count from 0 in std::tm, so 2 is March.
    tm.tm_mon = 2;
    tm.tm_mday = 4;
    tm.tm_hour = 19;
    tm.tm_min = 52;
    tm.tm_sec = 33;
    // Lets mktime work out whether summer time applies, as the time is meant as local.
    tm.tm_isdst = -1;
    timespec ts[2] = {{std::mktime(&tm), 0}, {std::mktime(&tm), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, Host("WALK.WAV").c_str(), ts, 0), 0);
    TSearchRec sr;
    ASSERT_EQ(FindFirst("\\WALK.WAV", 0, sr), 0);
    // The date packs years since 1980, month and day: 41 << 9 | 3 << 5 | 4 is 21092. The time
    // packs hour, minute and half seconds: 19 << 11 | 52 << 5 | 16 is 40592. Halving drops the odd
    // second, so 33 reads back as 32.
    Cardinal date = (2021 - 1980) << 9 | 3 << 5 | 4, time = 19 << 11 | 52 << 5 | 33 / 2;
    EXPECT_EQ(Cardinal(sr.Time), date << 16 | time) << "2021-03-04 19:52:32";
}

TEST_F(FileSearch, SizeIsClampedTo32Bits) {
    int fd = ::open(Host("BIG.DAT").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // The LL matters: 3 << 30 is 3221225472, which does not fit an int. That same excess over
    // 2147483647 is what makes Size stop at its limit.
    bool sparse = ::ftruncate(fd, 3LL << 30) == 0; // 3 GiB, no blocks used
    ::close(fd);
    if (!sparse) GTEST_SKIP() << "the temp folder cannot hold a 3 GiB sparse file";
    TSearchRec sr;
    ASSERT_EQ(FindFirst("\\big.dat", 0, sr), 0);
    EXPECT_EQ(sr.Size, INT32_MAX) << "bigger than a Longint";
}

TEST_F(FileSearch, FileExistsOnlyForOrdinaryFiles) {
    struct Case {
        const char* name;
        bool exists;
    } cases[] = {
        {"\\WALK.WAV", true},
        {"walk.wav", true},
        {"\\RO.TXT", true},
        {"\\devkit\\images\\buttons\\CHECK.BMP", true},
        {"\\.X", false},     // hidden
        {"\\DEVKIT", false}, // folder
        {"\\PIPE", false},   // system
        {"\\*.WAV", false},  // wildcards never match
        {"\\WAL?.WAV", false},
        {"\\MISSING", false},
        {"Q:\\WALK.WAV", false},
        {"\\A<B", false},
        {"", false},
        {"\\", false},
    };
    // The current folder is the root here, so a bare name and one with a leading backslash mean
    // the same file. Bad drives and malformed names give false and raise nothing.
    for (const Case& c : cases)
        EXPECT_EQ(FileExists(c.name), c.exists) << c.name;
    EXPECT_TRUE(FileExists(A("\\grüße.TXT"))) << "cp1252 name";
    EXPECT_TRUE(DirectoryExists("\\devkit\\IMAGES"));
    EXPECT_TRUE(DirectoryExists("C:\\"));
    EXPECT_TRUE(DirectoryExists("\\.HID")) << "hidden folders are folders";
    EXPECT_FALSE(DirectoryExists("\\WALK.WAV"));
    EXPECT_EQ(FileGetAttr("\\RO.TXT"), faReadOnly | faArchive);
    // A missing file gives -1, which has every bit set, so compare with it before testing single
    // attributes.
    EXPECT_EQ(FileGetAttr("\\NONE"), -1);
}

TEST_F(FileSearch, ReadOnlyComesFromTheModeBitsEvenForRoot) {
    struct Case {
        mode_t mode;
        bool readOnly;
    } cases[] = {{0444, true},  {0400, true},  {0000, true},
                 {0644, false}, {0464, false}, {0446, false}};
    // One write bit for owner, group or others is enough to make the file writable: 0464 and 0446
    // are not read-only although the owner cannot write. Asking the system for access instead
    // would answer differently for root, who may write regardless of the mode.
    for (const Case& c : cases) {
        ASSERT_EQ(::chmod(Host("WALK.WAV").c_str(), c.mode), 0);
        EXPECT_EQ((FileGetAttr("\\WALK.WAV") & faReadOnly) != 0, c.readOnly) << std::oct << c.mode;
    }
}

// The names-only listing finds what FindFirst and FindNext find, in their order, also where
// only a look at the entry tells: links inside the drive, out of it and dangling, a FIFO.
TEST_F(FileSearch, FindNamesFindsWhatFindFirstFinds) {
    // The four links are one to a file inside the drive, one to a file outside, one to nothing and
    // one to a folder inside. The name alone does not tell them apart.
    ASSERT_EQ(::symlink(Host("WALK.WAV").c_str(), Host("INSIDE.WAV").c_str()), 0);
    ASSERT_EQ(::symlink((FTemp + "/outside/SECRET.TXT").c_str(), Host("OUT.TXT").c_str()), 0);
    ASSERT_EQ(::symlink(Host("GONE.TXT").c_str(), Host("DANGLING.TXT").c_str()), 0);
    ASSERT_EQ(::symlink(Host("DevKit").c_str(), Host("DIRLINK").c_str()), 0);
    const struct {
        const char* Pattern;
        Integer Mask;
    } cases[] = {
        {"\\*.*", 0},
        {"\\*.*", faAnyFile},
        {"\\*.*", faHidden},
        {"\\*.*", faDirectory},
        {"\\*.*", faSysFile},
        {"\\*.WAV", faAnyFile},
        {"\\*.txt", faReadOnly},
        {"\\DEVKIT\\IMAGES\\BUTTONS\\*.*", faAnyFile},
        {"\\DEVKIT\\IMAGES\\BUTTONS\\*.BMP", 0},
        {"\\DEVKIT\\IMAGES\\BUTTONS\\.", faDirectory},
        {"\\DEVKIT\\IMAGES\\BUTTONS\\?????.BMP", 0},
        {"\\DEVKIT\\*.*", 0},
        {"\\Gr*", 0},
        {"\\NOWHERE\\*.*", faAnyFile},
        {"\\*.ZIP", faAnyFile},
        {"\\DEVKIT\\", faAnyFile},
    };
    // One vector also takes every listing in turn: what the one before left, longer, shorter
    // or more, never shows.
    std::vector<String> reused = {"STALE", std::string(300, 'X'), "", "S"};
    // FindAll serves as the reference: its names, each with the "C:" prefix that FindNames is
    // asked to put in front, must come back in the same order. The return code must equal that of
    // FindFirst, also for a missing folder or no match, where the vector has to end up empty.
    for (const auto& c : cases) {
        int first = 0;
        std::vector<String> expected;
        for (const String& n : Names(FindAll(c.Pattern, c.Mask, &first)))
            expected.push_back("C:" + n);
        std::vector<String> names = {"STALE"};
        const int result = FindNames(c.Pattern, c.Mask, "C:", names);
        EXPECT_EQ(names, expected) << c.Pattern << " " << c.Mask;
        EXPECT_EQ(result, first) << c.Pattern << " " << c.Mask;
        EXPECT_EQ(FindNames(c.Pattern, c.Mask, "C:", reused), first) << c.Pattern;
        EXPECT_EQ(reused, expected) << "into a used vector: " << c.Pattern << " " << c.Mask;
    }
    // Guards against both listings agreeing merely because they found nothing.
    EXPECT_FALSE(Names(FindAll("\\*.*", faAnyFile)).empty()) << "fixture";
}

} // namespace
} // namespace qx
