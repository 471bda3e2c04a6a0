#include "DriveFixture.h"

#include "rtl/Exceptions.h"
#include "rtl/HostFile.h"
#include "rtl/Messages.h"

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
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

} // namespace
} // namespace qx
