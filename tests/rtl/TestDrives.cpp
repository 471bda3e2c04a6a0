/*
 * Checks how DOS paths turn into host paths and how the current folder of each drive moves,
 * against the real tree that DriveFixture builds. Most tests change the folder with ChDir, then
 * compare the text from GetCurrentDir or the Host and Error fields from ResolveDosPath. The drive
 * table, the current folders, the environment and the working folder are state that calls share,
 * so the order of the steps within a test matters.
 */
#include "DriveFixture.h"

#include "rtl/Drives.h"
#include "rtl/Exceptions.h"
#include "rtl/FileSearch.h"
#include "rtl/HostPath.h"
#include "rtl/Strings.h"

#include <filesystem>
#include <fstream>

namespace qx {
namespace {

using test::DriveFixture;
using Drives = DriveFixture;

TEST_F(Drives, CurrentDirStartsAtTheRootAndFollowsChDir) {
    EXPECT_EQ(GetCurrentDir(), "C:\\");
    // Typed in the wrong case on purpose: the next check expects the spelling found on the disk,
    // not the one given here.
    ChDir("\\devkit\\IMAGES");
    EXPECT_EQ(GetCurrentDir(), "C:\\DevKit\\Images") << "the host's spelling";
    ChDir("buttons");
    EXPECT_EQ(GetCurrentDir(), "C:\\DevKit\\Images\\Buttons") << "relative to the current dir";
    ChDir("..\\..");
    EXPECT_EQ(GetCurrentDir(), "C:\\DevKit");
    // Three steps up from C:\DevKit, which is one level deep: the two that are left over are
    // dropped and raise no error.
    ChDir("C:..\\..\\..");
    EXPECT_EQ(GetCurrentDir(), "C:\\") << "stops at the root";
    // Forward slashes, a small drive letter and a trailing separator are all accepted.
    // CurrentDirOf gives the folder without its drive letter.
    EXPECT_TRUE(SetCurrentDir("c:/DEVKIT/"));
    EXPECT_EQ(CurrentDirOf('C'), "\\DevKit");
}

TEST_F(Drives, ChDirFailures) {
    struct Case {
        const char* dir;
        int code;
    } cases[] = {
        {"\\NOWHERE", 3}, {"\\WALK.WAV", 3},    {"Q:\\", 15},    {"1:\\", 15},
        {"\\A<B", 123},   {"\\DEVKIT\\*", 123}, {"\\x\"y", 123},
    };
    for (const Case& c : cases) {
        try {
            ChDir(c.dir);
            ADD_FAILURE() << c.dir << " should fail";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.ErrorCode(), c.code) << c.dir;
        }
        EXPECT_EQ(GetCurrentDir(), "C:\\") << "unchanged after " << c.dir;
        EXPECT_FALSE(SetCurrentDir(c.dir)) << c.dir;
    }
}

TEST_F(Drives, ExpandFileNameIsTextual) {
    ChDir("\\DEVKIT");
    struct Case {
        const char* name;
        const char* full;
    } cases[] = {
        {"walk.WAV", "C:\\DevKit\\walk.WAV"},
        {"..\\X", "C:\\X"},
        {"..\\..\\..\\X", "C:\\X"},
        {"\\PICS\\*.BMP", "C:\\PICS\\*.BMP"},
        {"C:FOO", "C:\\DevKit\\FOO"},
        {"c:/a/./b/../c", "C:\\a\\c"},
        {"IMAGES\\", "C:\\DevKit\\IMAGES\\"},
        {"D:FOO", "D:\\FOO"}, // other drives have their own current dir
        {".", "C:\\DevKit"},
        {"", "C:\\DevKit"},
    };
    // No lookup on the disk takes place for the name: PICS does not exist and wildcards pass
    // through. In "c:/a/./b/../c" the dot goes, "b/.." cancels out and the slashes turn, which
    // leaves C:\a\c. IMAGES keeps the case it was typed in, while DevKit has the disk's spelling
    // because it comes from the current folder.
    for (const Case& c : cases)
        EXPECT_EQ(ExpandFileName(c.name), c.full) << c.name;
}

TEST_F(Drives, NamesAreMatchedWithoutRegardToCase) {
    struct Case {
        const char* dos;
        const char* host;
    } cases[] = {
        {"walk.WAV", "WALK.WAV"},
        {"Walk.WAV", "WALK.WAV"},
        {"\\devkit\\images\\buttons\\abort.bmp", "DevKit/Images/Buttons/ABORT.BMP"},
        {"C:\\DEVKIT\\IMAGES\\BUTTONS\\ALARM.BMP", "DevKit/Images/Buttons/alarm.bmp"},
        {"C:/DevKit//Images\\BUTTONS/check.BMP", "DevKit/Images/Buttons/Check.Bmp"},
        {"\\DEVKIT\\.\\IMAGES\\..\\IMAGES\\BUTTONS\\NOTES.TXT", "DevKit/Images/Buttons/notes.txt"},
        {"\\..\\..\\README.txt", "Readme.TXT"},
    };
    // Host must come back in the disk's spelling whatever the case, the kind of slash, doubled
    // slashes or dot steps in the DOS name.
    for (const Case& c : cases) {
        THostPath p = ResolveDosPath(c.dos, TResolveMode::Existing);
        EXPECT_EQ(p.Error, 0) << c.dos;
        EXPECT_EQ(p.Host, Host(c.host)) << c.dos;
    }
    // cp1252 letters in the DOS name against a UTF-8 host name, in another case.
    THostPath p = ResolveDosPath(A("GRÜßE.TXT"), TResolveMode::Existing);
    // Two encodings meet here: Host stays UTF-8 so that the system can open it, while Name is
    // cp1252 like the DOS name.
    EXPECT_EQ(p.Host, Host("Grüße.txt")) << "ü matched against Ü";
    EXPECT_EQ(p.Name, A("Grüße.txt")) << "name in cp1252";
}

TEST_F(Drives, ExactSpellingIsPreferredAmongCaseVariants) {
    // Needs a host file system that tells case apart; elsewhere the three writes would land in one
    // file.
    WriteHostFile(Host("Twin.txt"), "a");
    WriteHostFile(Host("TWIN.TXT"), "b");
    WriteHostFile(Host("twin.txt"), "c");
    for (const char* n : {"Twin.txt", "TWIN.TXT", "twin.txt"})
        EXPECT_EQ(ResolveDosPath(n, TResolveMode::Existing).Host, Host(n)) << "exact " << n;
    // No exact spelling: the first in directory order wins.
    std::string first;
    // The order of a directory iterator is unspecified, so the expected winner is read from the
    // disk instead of being written down.
    for (const auto& e : std::filesystem::directory_iterator(FRoot)) {
        std::string n = e.path().filename().string();
        if (SameText(n, "twin.txt")) {
            first = n;
            break;
        }
    }
    EXPECT_EQ(ResolveDosPath("tWIN.TXT", TResolveMode::Existing).Host, Host(first));
}

TEST_F(Drives, ResolutionErrors) {
    std::string longName(256, 'A');
    // The length is given because a string made from the bare literal would end at the zero byte
    // and hold just "A".
    std::string nul("A\0B", 3);
    struct Case {
        std::string dos;
        TResolveMode mode;
        int code;
    } cases[] = {
        {"\\MISSING.TXT", TResolveMode::Existing, 2},
        {"\\NODIR\\WALK.WAV", TResolveMode::Existing, 3},
        {"\\WALK.WAV\\X", TResolveMode::Existing, 3},
        {"\\NODIR\\NEW.TXT", TResolveMode::Create, 3},
        {"\\NODIR\\*.*", TResolveMode::Search, 3},
        {"E:\\WALK.WAV", TResolveMode::Existing, 15},
        {"#:\\WALK.WAV", TResolveMode::Existing, 15},
        {"\\" + longName, TResolveMode::Create, 123},
        {"\\" + longName + "\\X", TResolveMode::Search, 123},
        {nul, TResolveMode::Create, 123},
        {"A<B", TResolveMode::Create, 123},
        {"A>B", TResolveMode::Create, 123},
        {"A|B", TResolveMode::Create, 123},
        {"A\"B", TResolveMode::Create, 123},
        {"\\DEV:KIT", TResolveMode::Existing, 123},
        {"WALK.*", TResolveMode::Existing, 123},
        {"\\DEV*\\X.BMP", TResolveMode::Search, 123},
        {"\x81.txt", TResolveMode::Create, 123},
    };
    // Code 2 is a missing last part, 3 a missing folder or a file used as one, 15 an unknown drive
    // and 123 a malformed name. Search mode takes wildcards in the last part, so "\NODIR\*.*"
    // fails with 3 for its folder, but "\DEV*\X.BMP" fails with 123. The byte 0x81 has no
    // character in cp1252.
    for (const Case& c : cases)
        EXPECT_EQ(ResolveDosPath(c.dos, c.mode).Error, c.code) << c.dos;
    EXPECT_EQ(ResolveDosPath("\\" + std::string(255, 'A'), TResolveMode::Create).Error, 0)
        << "255 bytes is the longest name";
}

TEST_F(Drives, CreateModeFindsTheFolderWithoutRegardToCase) {
    // Create mode still needs the parent folder to exist; just the last part may be missing, and
    // Exists tells the two outcomes apart.
    THostPath p = ResolveDosPath("\\DEVKIT\\images\\New.Txt", TResolveMode::Create);
    EXPECT_EQ(p.Error, 0);
    EXPECT_FALSE(p.Exists);
    EXPECT_EQ(p.Host, Host("DevKit/Images/New.Txt")) << "new name kept as given";
    p = ResolveDosPath("\\readme.txt", TResolveMode::Create);
    EXPECT_TRUE(p.Exists);
    EXPECT_EQ(p.Host, Host("Readme.TXT")) << "existing file found ignoring case";
}

TEST_F(Drives, HostilePathsNeverLeaveTheDriveFolder) {
    std::ifstream in(QX_TEST_DATA "/rtl/hostile-paths.txt");
    ASSERT_TRUE(in.good());
    std::string line;
    int lines = 0;
    // Starting two levels down makes relative lines climb from inside the tree and not from its
    // root.
    ChDir("\\DEVKIT\\IMAGES");
    for (; std::getline(in, line); ++lines) {
        EXPECT_FALSE(FileExists(line)) << line;
        for (TResolveMode m : {TResolveMode::Existing, TResolveMode::Create}) {
            THostPath p = ResolveDosPath(line, m);
            // A refusal is a good outcome. What does resolve must begin with the drive folder
            // (rfind at position 0 is a prefix test) and keep no step upwards.
            if (p.Error) continue;
            EXPECT_EQ(p.Host.rfind(FRoot + "/", 0), 0u) << line << " -> " << p.Host;
            EXPECT_EQ(p.Host.find("/.."), std::string::npos) << line << " -> " << p.Host;
        }
    }
    // Without this count an empty data file would let the loop pass with nothing checked.
    EXPECT_GT(lines, 10) << "the fixture file was read";
    EXPECT_TRUE(std::filesystem::exists(FTemp + "/outside/SECRET.TXT")) << "the target exists";
}

TEST_F(Drives, CreateAndRemoveDir) {
    EXPECT_TRUE(CreateDir("\\devkit\\NewDir"));
    EXPECT_TRUE(std::filesystem::is_directory(Host("DevKit/NewDir")));
    EXPECT_FALSE(CreateDir("\\DEVKIT\\newdir")) << "exists already, in another case";
    EXPECT_FALSE(CreateDir("\\NODIR\\X")) << "no parent";
    ChDir("\\DEVKIT\\NEWDIR");
    EXPECT_FALSE(RemoveDir("\\DEVKIT\\NEWDIR")) << "the current dir stays";
    EXPECT_FALSE(RemoveDir("\\DEVKIT")) << "nor a folder above it";
    // The folder can be removed once the current folder is no longer inside it.
    ChDir("\\");
    EXPECT_TRUE(RemoveDir("\\DEVKIT\\NEWDIR"));
    EXPECT_FALSE(std::filesystem::exists(Host("DevKit/NewDir")));
    EXPECT_FALSE(RemoveDir("\\DEVKIT\\NEWDIR")) << "gone";
}

TEST_F(Drives, SecondDriveHasItsOwnCurrentDir) {
    // The drive is accepted as "d:" here and as "D" below. An empty root takes the drive away,
    // after which its paths fail with 15.
    SetDriveRoot("d:", Host("DevKit"));
    ChDir("D:\\IMAGES");
    EXPECT_EQ(GetCurrentDir(), "D:\\Images") << "ChDir with a drive changes the drive";
    EXPECT_EQ(CurrentDirOf('C'), "\\") << "C keeps its own";
    EXPECT_TRUE(FileExists("BUTTONS\\ABORT.BMP")) << "relative to D's current dir";
    EXPECT_TRUE(FileExists("C:WALK.WAV")) << "relative to C's current dir";
    // D: is the current drive at this point, so the test returns to C: before removing it.
    ChDir("C:\\");
    SetDriveRoot("D", "");
    EXPECT_EQ(ResolveDosPath("D:\\X", TResolveMode::Create).Error, 15) << "removed";
}

} // namespace
} // namespace qx

namespace qx {
namespace {

// A program that names no drive finds its files in the folder QX_DRIVE_C names, else in its
// working folder.
TEST_F(DriveFixture, DriveCDefaultsToTheNamedFolderElseTheWorkingFolder) {
    // The working folder belongs to the whole process, so it is kept here and put back at the end.
    const std::filesystem::path oldCwd = std::filesystem::current_path();
    unsetenv(DriveFolderVariable);
    std::filesystem::current_path(Host("DevKit"));
    // Drops the fixture's mount. The variable and the working folder are set before each reset,
    // since the defaults are expected to follow them from there.
    ResetDrives();
    EXPECT_EQ(DriveRoot('C'), Host("DevKit")) << "the working folder";
    EXPECT_TRUE(FileExists("C:\\IMAGES\\BUTTONS\\ABORT.BMP")) << "found there by its DOS path";
    EXPECT_EQ(DriveRoot('D'), "") << "no other drive";
    EXPECT_FALSE(DriveCNamed()) << "left on the working folder";

    setenv(DriveFolderVariable, Host("DevKit/Images").c_str(), 1);
    ResetDrives();
    EXPECT_EQ(DriveRoot('C'), Host("DevKit/Images")) << "the folder QX_DRIVE_C names";
    EXPECT_TRUE(FileExists("\\BUTTONS\\ALARM.BMP"));
    EXPECT_TRUE(DriveCNamed()) << "named by the environment";
    SetDriveRoot("C", FRoot);
    EXPECT_EQ(DriveRoot('C'), FRoot) << "a program's own call goes first";
    EXPECT_TRUE(DriveCNamed());

    unsetenv(DriveFolderVariable);
    // Left in place, the working folder would lie in the scratch tree, which is deleted after the
    // test.
    std::filesystem::current_path(oldCwd);
    ResetDrives();
}

} // namespace
} // namespace qx
