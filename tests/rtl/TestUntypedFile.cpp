/*
 * Drives untyped files through their life: AssignFile names one, Reset or Rewrite opens it, the
 * block and position calls work in records, CloseFile or the destructor ends it. Failures arrive
 * as exceptions; CodeOf turns them into the DOS error code, with 0 for none, and MessageOf into
 * the text. FileMode is a global that Reset reads when it opens, so the tests set it beforehand.
 * The names are DOS paths on the fixture's drive, while Host gives the matching host path.
 */
#include "DriveFixture.h"

#include "rtl/Drives.h"
#include "rtl/Exceptions.h"
#include "rtl/UntypedFile.h"

#include <climits>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

namespace qx {
namespace {

using test::CodeOf;
using test::DriveFixture;
using UntypedFile = DriveFixture;

// POSIX open returns the lowest free number, so opening and closing at once tells what the next
// open will get. A file opened in between takes that number and moves the answer up; the same
// answer as before means it was given back.
int NextFreeDescriptor() {
    int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ::close(fd);
    return fd;
}

TEST_F(UntypedFile, ResetInEachModeAndItsErrors) {
    struct Case {
        const char* name;
        Byte mode;
        int code;
        const char* why;
    } cases[] = {
        {"\\WALK.WAV", 2, 0, "read/write"},
        {"walk.wav", 0, 0, "read only, any case"},
        {"\\Walk.Wav", 1, 0, "write only"},
        {"\\RO.TXT", 0, 0, "read-only file read"},
        {"\\RO.TXT", 2, 5, "read-only file in read/write mode, even as root"},
        {"\\RO.TXT", 1, 5, "read-only file in write mode"},
        {"\\MISSING.WAV", 0, 2, "no such file"},
        {"\\NODIR\\WALK.WAV", 0, 3, "no such folder"},
        {"\\WALK.WAV\\X", 0, 3, "a file used as a folder"},
        {"\\WALK.WAV\\", 0, 3, "a file named as a folder"},
        {"Q:\\WALK.WAV", 0, 15, "no such drive"},
        {"\\A|B", 0, 123, "forbidden character"},
        {"\\DEVKIT", 0, 5, "a folder"},
        {"\\", 0, 5, "the root"},
        {"\\PIPE", 0, 5, "a FIFO must neither hang nor open"},
        {"\\WALK.WAV", 3, 12, "an access code DOS does not know"},
        {"\\WALK.WAV", 0x40, 0, "sharing bits are ignored"},
    };
    for (const Case& c : cases) {
        // A new file for each case, so that one left open by a successful Reset is closed before
        // the next.
        TFile f;
        AssignFile(f, c.name);
        FileMode = c.mode;
        EXPECT_EQ(CodeOf([&] { Reset(f); }), c.code) << c.name << ": " << c.why;
        EXPECT_EQ(f.IsOpen(), c.code == 0) << c.name;
    }
}

TEST_F(UntypedFile, OperationsOnAClosedFileGive103) {
    TFile f;
    char buf[4];
    // The calls hold f by reference and run later, when it has a name but has not been opened.
    std::function<void()> calls[] = {
        [&] { FileSize(f); },  [&] { FilePos(f); },           [&] { Seek(f, 0); },
        [&] { Eof(f); },       [&] { BlockRead(f, buf, 1); }, [&] { BlockWrite(f, buf, 1); },
        [&] { CloseFile(f); },
    };
    AssignFile(f, "\\WALK.WAV");
    for (auto& call : calls)
        EXPECT_EQ(CodeOf(call), 103);
    // Without a name the error is 102, distinct from the 103 of a file that is named but not open.
    TFile never;
    EXPECT_EQ(CodeOf([&] { Reset(never); }), 102) << "not assigned";
    Reset(f);
    CloseFile(f);
    EXPECT_EQ(CodeOf([&] { CloseFile(f); }), 103) << "closed twice";
}

TEST_F(UntypedFile, SeekEofAndBlockRead) {
    TFile f;
    AssignFile(f, "\\WALK.WAV"); // "0123456789"
    FileMode = fmOpenRead;
    Reset(f, 3);
    // The file has 10 bytes: 10 / 3 leaves 3 whole records, and the last byte is not counted.
    // Positions below count records as well.
    EXPECT_EQ(FileSize(f), 3) << "whole records of 3 bytes";
    char buf[16] = {};
    BlockRead(f, buf, 2);
    EXPECT_EQ(std::string(buf, 6), "012345");
    EXPECT_EQ(FilePos(f), 2);
    EXPECT_FALSE(Eof(f));
    // Starts at -1 so that a count that was never written cannot pass for a result.
    Longint got = -1;
    // Asks for 6 bytes with 4 left from byte 6 on. With a count argument a short read is reported
    // there instead of raising 100.
    BlockRead(f, buf, 2, &got);
    EXPECT_EQ(got, 1) << "one whole record left, then a partial one";
    EXPECT_TRUE(Eof(f));
    Seek(f, 1);
    // Record 1 starts at byte 3, so 7 bytes are left where 9 are asked for.
    EXPECT_EQ(CodeOf([&] { BlockRead(f, buf, 3); }), 100) << "fewer than asked, no count";
    Seek(f, 100);
    EXPECT_TRUE(Eof(f)) << "past the end";
    EXPECT_EQ(FilePos(f), 100);
    EXPECT_EQ(CodeOf([&] { BlockRead(f, buf, 1); }), 100) << "reading past the end";
    BlockRead(f, buf, 1, &got);
    EXPECT_EQ(got, 0);
    // Asking for no records raises nothing, even past the end.
    BlockRead(f, buf, 0);
    EXPECT_EQ(CodeOf([&] { Seek(f, -1); }), 131) << "negative position";
    EXPECT_EQ(CodeOf([&] { BlockWrite(f, buf, 1); }), 5) << "opened for reading";
    CloseFile(f);
    FileMode = fmOpenWrite;
    Reset(f);
    EXPECT_EQ(CodeOf([&] { BlockRead(f, buf, 1); }), 5) << "opened for writing";
}

TEST_F(UntypedFile, RewriteCreatesOrTruncates) {
    TFile f;
    AssignFile(f, "\\devkit\\OUT.DAT");
    FileMode = fmOpenRead; // Rewrite always opens for reading and writing
    Rewrite(f, 2);
    // Three records of two bytes; record 1 therefore starts at byte 2 and holds "cd".
    BlockWrite(f, "abcdef", 3);
    EXPECT_EQ(FileSize(f), 3);
    Seek(f, 1);
    char buf[4] = {};
    BlockRead(f, buf, 1);
    EXPECT_EQ(std::string(buf, 2), "cd");
    CloseFile(f);
    AssignFile(f, "\\DEVKIT\\out.dat");
    Rewrite(f);
    EXPECT_EQ(FileSize(f), 0) << "the same file, found ignoring case, truncated";
    CloseFile(f);
    struct Case {
        const char* name;
        // The codes differ from those of Reset in places: the root gives 3 here but 5 there.
        int code;
    } cases[] = {{"\\RO.TXT", 5},   {"\\DEVKIT", 5}, {"\\NODIR\\X", 3},
                 {"\\DEVKIT\\", 5}, {"\\", 3},       {"\\*.X", 123}};
    for (const Case& c : cases) {
        AssignFile(f, c.name);
        EXPECT_EQ(CodeOf([&] { Rewrite(f); }), c.code) << c.name;
    }
}

TEST_F(UntypedFile, SizeOfBigFilesIsClamped) {
    int fd = ::open(Host("BIG.DAT").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // Extends the file without writing data. The LL makes the shift 64 bits wide; 3 GiB is
    // 3221225472, above the Longint limit of 2147483647, while a quarter of it, 805306368, fits.
    bool sparse = ::ftruncate(fd, 3LL << 30) == 0;
    ::close(fd);
    if (!sparse) GTEST_SKIP() << "the temp folder cannot hold a 3 GiB sparse file";
    TFile f;
    AssignFile(f, "\\BIG.DAT");
    FileMode = fmOpenRead;
    Reset(f);
    EXPECT_EQ(FileSize(f), INT32_MAX) << "3 GiB in bytes does not fit a Longint";
    Reset(f, 4);
    EXPECT_EQ(FileSize(f), Longint((3LL << 30) / 4)) << "in records it does";
}

TEST_F(UntypedFile, DescriptorsAreReleased) {
    // Taken before anything is opened, as the mark that each later probe is measured against.
    int before = NextFreeDescriptor();
    {
        TFile f;
        AssignFile(f, "\\WALK.WAV");
        Reset(f);
        EXPECT_NE(NextFreeDescriptor(), before) << "open";
        char buf[64];
        EXPECT_EQ(CodeOf([&] { BlockRead(f, buf, 64); }), 100);
    }
    EXPECT_EQ(NextFreeDescriptor(), before) << "closed by the destructor after the exception";
    TFile f;
    AssignFile(f, "\\WALK.WAV");
    Reset(f);
    // If the first descriptor were lost here, the last probe would give a higher number.
    Reset(f); // reopening closes first
    AssignFile(f, "\\README.TXT");
    EXPECT_EQ(NextFreeDescriptor(), before) << "AssignFile closes the open file";
}

TEST_F(UntypedFile, TooManyOpenFilesGives4) {
    // Raise one exception while descriptors are left: under UBSan the first type check of an
    // exception object fails when none is.
    EXPECT_EQ(CodeOf([] { throw EInOutError(2); }), 2);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    rlimit low = old;
    // The limit is one above the highest number allowed. If the next free number is 5, then 0 to 4
    // are taken and a limit of 5 leaves none.
    low.rlim_cur = rlim_t(NextFreeDescriptor()); // no descriptor left
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    TFile f;
    AssignFile(f, "\\WALK.WAV");
    int code = CodeOf([&] { Reset(f); });
    // The limit is restored before the code is checked, so that a failing check can be reported
    // and later tests can open files again.
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &old), 0);
    EXPECT_EQ(code, 4);
}

} // namespace
} // namespace qx

namespace qx {
namespace {

using UntypedFile = test::DriveFixture;
using test::MessageOf;

// Every file error says which file: its DOS name and, where the name led somewhere, the host path.
TEST_F(UntypedFile, FileErrorsNameTheDosPathAndTheHostPath) {
    TFile f;
    AssignFile(f, "\\nope.txt");
    EXPECT_EQ(MessageOf([&] { Reset(f); }),
              "Datei nicht gefunden: C:\\nope.txt (C: = " + FRoot + ")")
        << "not found: the drive's folder";
    AssignFile(f, "\\PIPE");
    EXPECT_EQ(MessageOf([&] { Reset(f); }), "Zugriff verweigert: C:\\PIPE (" + Host("PIPE") + ")")
        << "a FIFO is no file";
    AssignFile(f, "\\NOWHERE\\x.txt");
    // rfind with position 0 matches only at the start, so this checks the beginning of the message
    // and leaves the rest open.
    EXPECT_EQ(MessageOf([&] { Reset(f); }).rfind("Pfad nicht gefunden: C:\\NOWHERE\\x.txt", 0), 0u);
    AssignFile(f, "walk.wav");
    Reset(f);
    char buf[20];
    // The DOS name keeps the case it was assigned with, the host path that of the file on disk.
    // The literal is split after \xFC because "be" would otherwise be read as more hex digits.
    EXPECT_EQ(MessageOf([&] { BlockRead(f, buf, 20); }),
              "Lesen \xFC"
              "ber das Dateiende hinaus: C:\\walk.wav (" +
                  Host("WALK.WAV") + ")")
        << "read past the end names the file it read";
    CloseFile(f);
    // A failed change of folder is reported in the same form, though no file variable is involved.
    EXPECT_EQ(MessageOf([&] { ChDir("\\NOWHERE"); }),
              "Pfad nicht gefunden: C:\\NOWHERE (C: = " + FRoot + ")");
}

} // namespace
} // namespace qx
