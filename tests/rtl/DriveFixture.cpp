/*
 * Gives each test its own host folder tree behind drive C: and turns the exception of a call into
 * a plain value to compare. SetUp writes the files first, then mounts the tree and makes its root
 * current. CodeOf and MessageOf catch EInOutError alone, so another exception type still reaches
 * the test.
 */
#include "DriveFixture.h"

#include "rtl/Drives.h"
#include "rtl/Exceptions.h"
#include "rtl/UntypedFile.h"

#include <filesystem>
#include <sys/stat.h>

namespace qx::test {

void DriveFixture::SetUp() {
    namespace fs = std::filesystem;
    fs::create_directories(Host("DevKit/Images/Buttons"));
    fs::create_directories(Host(".hid"));
    fs::create_directories(Host("Empty"));
    fs::create_directories(FTemp + "/outside");
    WriteHostFile(FTemp + "/outside/SECRET.TXT", "secret");
    // Not in alphabetical order, so that directory order is not sorted by chance.
    for (const char* n : {"notes.txt", "Check.Bmp", "ABORT.BMP", "alarm.bmp"})
        WriteHostFile(Host(std::string("DevKit/Images/Buttons/") + n), n);
    WriteHostFile(Host("WALK.WAV"), "0123456789");
    WriteHostFile(Host("Readme.TXT"), "readme");
    WriteHostFile(Host("ro.txt"), "locked");
    WriteHostFile(Host(".x"), "hidden");
    WriteHostFile(Host("Grüße.txt"), "gruss");
    // A failed ASSERT leaves SetUp here, before the mount, and googletest then skips the test
    // body.
    ASSERT_EQ(::chmod(Host("ro.txt").c_str(), 0444), 0);
    ASSERT_EQ(::mkfifo(Host("PIPE").c_str(), 0666), 0);
    FDrive.Mount(FRoot);
    ChDir("C:\\");
    // FileMode outlives a test, so it is set here and again in TearDown.
    FileMode = fmOpenReadWrite;
}

void DriveFixture::TearDown() {
    FileMode = fmOpenReadWrite;
}

int CodeOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const EInOutError& e) {
        EXPECT_FALSE(e.Message().empty()) << "code " << e.ErrorCode() << " has a message";
        return e.ErrorCode();
    }
    return 0;
}

std::string MessageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const EInOutError& e) {
        return e.Message();
    }
    return "";
}

} // namespace qx::test
