#include "DriveFixture.h"

#include "rtl/Exceptions.h"
#include "rtl/HostFile.h"
#include "rtl/Messages.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace qx {
namespace {

using test::CodeOf;
using test::DriveFixture;
using HostFile = DriveFixture;

THostPath Resolved(const char* dosName) {
    THostPath p = ResolveDosPath(dosName, TResolveMode::Existing);
    EXPECT_EQ(p.Error, 0) << dosName;
    return p;
}

std::string Text(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(HostFile, ReadsOrdinaryFilesAndRefusesEverythingElseAtOnce) {
    EXPECT_EQ(Text(ReadHostFile(Resolved("\\WALK.WAV"), 100)), "0123456789");
    EXPECT_EQ(Text(ReadHostFile(Resolved("\\WALK.WAV"), 10)), "0123456789") << "bound inclusive";
    struct Case {
        const char* name;
        int code;
        const char* why;
    } cases[] = {
        {"\\PIPE", 5, "a FIFO without a writer must neither block nor read as a file"},
        {"\\DEVKIT", 5, "a folder"},
        {"\\", 5, "the drive root"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CodeOf([&] { ReadHostFile(Resolved(c.name), 100); }), c.code) << c.why;
    EXPECT_EQ(CodeOf([&] { ReadHostFile(Host("PIPE"), 100); }), 5) << "a host path, too";
    EXPECT_EQ(CodeOf([&] { ReadHostFile(Host("MISSING"), 100); }), 2);
    EXPECT_EQ(CodeOf([&] { THostFile::Open(Resolved("\\PIPE"), O_WRONLY); }), 5)
        << "a FIFO opened for writing, with no reader";
    EXPECT_FALSE(THostFile::OpenIfRegular(Resolved("\\PIPE"), O_RDONLY).IsOpen())
        << "no file, and no error";
    EXPECT_FALSE(THostFile::OpenIfRegular(Resolved("\\DEVKIT"), O_RDWR).IsOpen());
}

TEST_F(HostFile, ALongerFileThanTheBoundIsAClearError) {
    try {
        ReadHostFile(Resolved("\\WALK.WAV"), 9);
        ADD_FAILURE() << "read past the bound";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode(), DosErrNotEnoughMemory);
        EXPECT_EQ(e.Message(), LoadStr(SFileTooLarge));
    }
}

// A read of a size taken at the open: the bound is checked against that size before anything
// is read; a file that is shorter now gives what is there.
TEST_F(HostFile, ReadAllOfAKnownSize) {
    struct stat st {};
    const THostFile f = THostFile::OpenIfRegular(Resolved("\\WALK.WAV"), O_RDONLY, &st);
    ASSERT_TRUE(f.IsOpen());
    EXPECT_EQ(st.st_size, 10);
    EXPECT_EQ(Text(f.ReadAll(100, std::uint64_t(st.st_size))), "0123456789");
    EXPECT_EQ(Text(f.ReadAll(100, 4)), "0123") << "only the size given";
    EXPECT_EQ(Text(f.ReadAll(100, 50)), "0123456789") << "shorter than the size given";
    EXPECT_EQ(CodeOf([&] { f.ReadAll(9, 10); }), 8) << "over the bound";
    struct stat none;
    std::memset(&none, 0xA5, sizeof none);
    EXPECT_FALSE(THostFile::OpenIfRegular(Resolved("\\DEVKIT"), O_RDONLY, &none).IsOpen());
    EXPECT_EQ(none.st_mode, 0u) << "no status for what is no file";
}

TEST_F(HostFile, ReadAllReadsFromTheStartAndWriteAllAppendsWhereItStands) {
    THostFile f = THostFile::Open(Resolved("\\README.TXT"), O_RDWR);
    ASSERT_EQ(::lseek(f.Handle(), 0, SEEK_END), 6);
    const std::string more = "+more";
    f.WriteAll({reinterpret_cast<const std::uint8_t*>(more.data()), more.size()});
    EXPECT_EQ(Text(f.ReadAll(100)), "readme+more");
    EXPECT_EQ(f.Size(), 11u);
}

// The name is resolved, then swapped for a link that leads out before the file is opened: the
// open itself stays beneath the drive folder.
TEST_F(HostFile, ALinkSwappedInAfterTheResolveIsNotFollowedOut) {
    const THostPath p = Resolved("\\README.TXT");
    ASSERT_EQ(std::remove(Host("Readme.TXT").c_str()), 0);
    ASSERT_EQ(::symlink((FTemp + "/outside/SECRET.TXT").c_str(), Host("Readme.TXT").c_str()), 0);
    EXPECT_EQ(CodeOf([&] { ReadHostFile(p, 100); }), 2) << "absolute link out";
    ASSERT_EQ(std::remove(Host("Readme.TXT").c_str()), 0);
    ASSERT_EQ(::symlink("../outside/SECRET.TXT", Host("Readme.TXT").c_str()), 0);
    EXPECT_EQ(CodeOf([&] { ReadHostFile(p, 100); }), 2) << "relative link out";
    ASSERT_EQ(std::remove(Host("Readme.TXT").c_str()), 0);
    ASSERT_EQ(::symlink(Host("WALK.WAV").c_str(), Host("Readme.TXT").c_str()), 0);
    EXPECT_EQ(Text(ReadHostFile(p, 100)), "0123456789") << "an absolute link that stays inside";
}

TEST_F(HostFile, WritingThroughALinkThatLeadsOutIsRefused) {
    ASSERT_EQ(::symlink((FTemp + "/outside/NEW.TXT").c_str(), Host("NEW.TXT").c_str()), 0);
    const THostPath p = ResolveDosPath("\\NEW.TXT", TResolveMode::Create);
    EXPECT_EQ(p.Error, DosErrAccessDenied) << "a dangling link is no new name";
    // Even a path resolved before the link appeared does not create outside.
    ASSERT_EQ(std::remove(Host("NEW.TXT").c_str()), 0);
    const THostPath q = ResolveDosPath("\\NEW.TXT", TResolveMode::Create);
    ASSERT_EQ(q.Error, 0);
    ASSERT_EQ(::symlink((FTemp + "/outside/NEW.TXT").c_str(), Host("NEW.TXT").c_str()), 0);
    EXPECT_NE(CodeOf([&] { THostFile::Open(q, O_WRONLY | O_CREAT | O_TRUNC); }), 0);
    EXPECT_FALSE(std::filesystem::exists(FTemp + "/outside/NEW.TXT"));
}

// Folders are remembered between resolves; what changes on the disk meanwhile is seen.
TEST_F(HostFile, ARememberedFolderThatChangedIsResolvedAgain) {
    const char* name = "\\DEVKIT\\IMAGES\\BUTTONS\\ABORT.BMP";
    EXPECT_EQ(Resolved(name).Host, Host("DevKit/Images/Buttons/ABORT.BMP"));
    namespace fs = std::filesystem;
    fs::rename(Host("DevKit"), Host("OldKit"));
    EXPECT_EQ(ResolveDosPath(name, TResolveMode::Existing).Error, DosErrPathNotFound)
        << "renamed away";
    fs::create_directories(Host("DEVKIT/IMAGES/BUTTONS"));
    WriteHostFile(Host("DEVKIT/IMAGES/BUTTONS/ABORT.BMP"), "new");
    EXPECT_EQ(Resolved(name).Host, Host("DEVKIT/IMAGES/BUTTONS/ABORT.BMP")) << "made anew";
    fs::remove_all(Host("DEVKIT"));
    fs::create_directories(FTemp + "/outside/IMAGES/BUTTONS");
    WriteHostFile(FTemp + "/outside/IMAGES/BUTTONS/ABORT.BMP", "outside");
    fs::create_directory_symlink(FTemp + "/outside", Host("DEVKIT"));
    EXPECT_EQ(ResolveDosPath(name, TResolveMode::Existing).Error, DosErrPathNotFound)
        << "a link out in its place is not followed";
}

// The resolve hands out the status of the entry it found, links followed, and nothing where it
// found none.
TEST_F(HostFile, TheResolveGivesTheStatusOfTheEntryItFound) {
    ASSERT_EQ(::symlink("WALK.WAV", Host("LINK.WAV").c_str()), 0);
    ASSERT_EQ(::symlink((FTemp + "/outside/SECRET.TXT").c_str(), Host("OUT.TXT").c_str()), 0);
    struct Case {
        const char* name;
        const char* host; // what stat must agree with; null: no entry
    } cases[] = {
        {"\\WALK.WAV", "WALK.WAV"},
        {"\\walk.wav", "WALK.WAV"},
        {"\\DEVKIT\\IMAGES\\BUTTONS\\check.bmp", "DevKit/Images/Buttons/Check.Bmp"},
        {"\\LINK.WAV", "WALK.WAV"}, // a link inside: the file it leads to
        {"\\DEVKIT", "DevKit"},
        {"\\OUT.TXT", nullptr}, // a link out of the drive is not there
        {"\\MISSING.BMP", nullptr},
        {"\\NOWHERE\\X.BMP", nullptr},
        {"\\", nullptr},
        {"\\DEVKIT\\..", nullptr},
    };
    for (const Case& c : cases) {
        struct stat got;
        std::memset(&got, 0xA5, sizeof got);
        const THostPath p = ResolveDosPath(c.name, got);
        const THostPath plain = ResolveDosPath(c.name, TResolveMode::Existing);
        EXPECT_EQ(p.Error, plain.Error) << c.name;
        EXPECT_EQ(p.Host, plain.Host) << c.name;
        if (!c.host) {
            EXPECT_EQ(got.st_mode, 0u) << c.name;
            continue;
        }
        struct stat want {};
        ASSERT_EQ(::stat(Host(c.host).c_str(), &want), 0) << c.host;
        EXPECT_EQ(got.st_ino, want.st_ino) << c.name;
        EXPECT_EQ(got.st_dev, want.st_dev) << c.name;
        EXPECT_EQ(got.st_mode, want.st_mode) << c.name;
        EXPECT_EQ(got.st_size, want.st_size) << c.name;
        EXPECT_EQ(got.st_mtim.tv_nsec, want.st_mtim.tv_nsec) << c.name;
    }
}

// Inside a folder-check scope a remembered folder is looked at once; its files are still
// looked up every time. A new scope, Renew and the end of the scope see a changed folder.
TEST_F(HostFile, AFolderCheckScopeLooksAtEachFolderOnce) {
    namespace fs = std::filesystem;
    const char* name = "\\DEVKIT\\IMAGES\\BUTTONS\\ABORT.BMP";
    const char* added = "\\DEVKIT\\IMAGES\\BUTTONS\\ADDED.BMP";
    const std::string old = Host("DevKit/Images/Buttons/ABORT.BMP");
    const std::string made = Host("DEVKIT/IMAGES/BUTTONS/ABORT.BMP");
    // Each case replaces the folder inside a scope, then ends its trust in its own way.
    enum class End { Renew, NewScope, ScopeEnds };
    for (const End end : {End::Renew, End::NewScope, End::ScopeEnds}) {
        SCOPED_TRACE(int(end));
        fs::remove_all(Host("DEVKIT"));
        fs::create_directories(Host("DevKit/Images/Buttons"));
        WriteHostFile(old, "old");
        // Only a folder unchanged for a second is remembered.
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        EXPECT_EQ(Resolved(name).Host, old); // remembered from here on
        {
            const TFolderCheckScope scope;
            EXPECT_EQ(Resolved(name).Host, old);
            WriteHostFile(Host("DevKit/Images/Buttons/ADDED.BMP"), "new");
            EXPECT_EQ(Resolved(added).Host, Host("DevKit/Images/Buttons/ADDED.BMP"))
                << "a file added is found at once";
            fs::remove(Host("DevKit/Images/Buttons/ADDED.BMP"));
            EXPECT_EQ(ResolveDosPath(added, TResolveMode::Existing).Error, DosErrFileNotFound)
                << "a file removed is gone at once";
            fs::rename(Host("DevKit"), Host("OldKit"));
            fs::create_directories(Host("DEVKIT/IMAGES/BUTTONS"));
            WriteHostFile(made, "new");
            if (end == End::Renew) {
                TFolderCheckScope::Renew();
                EXPECT_EQ(Resolved(name).Host, made) << "after Renew";
            } else if (end == End::NewScope) {
                const TFolderCheckScope inner;
                EXPECT_EQ(Resolved(name).Host, made) << "in a new scope";
            } else {
                EXPECT_EQ(ResolveDosPath(name, TResolveMode::Existing).Error, DosErrFileNotFound)
                    << "the folder as it stood when the scope looked at it";
            }
        }
        EXPECT_EQ(Resolved(name).Host, made) << "after the scope";
        fs::remove_all(Host("OldKit"));
    }
    // A link out of the drive put in the folder's place is not followed at the next check.
    EXPECT_EQ(Resolved(name).Host, made);
    {
        const TFolderCheckScope scope;
        EXPECT_EQ(Resolved(name).Host, made);
        fs::remove_all(Host("DEVKIT"));
        fs::create_directories(FTemp + "/outside/IMAGES/BUTTONS");
        WriteHostFile(FTemp + "/outside/IMAGES/BUTTONS/ABORT.BMP", "outside");
        fs::create_directory_symlink(FTemp + "/outside", Host("DEVKIT"));
        TFolderCheckScope::Renew();
        EXPECT_EQ(ResolveDosPath(name, TResolveMode::Existing).Error, DosErrPathNotFound);
    }
}

} // namespace
} // namespace qx
