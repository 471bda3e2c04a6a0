// Symbolic links in the drive folder, through every way the program reaches a file: a link
// that stays inside works, one that leads outside (or nowhere) is as if it were not there.
#include "support/ScratchDrive.h"
#include "support/UiFixture.h"

#include "gfx/Bmp.h"
#include "rtl/Drives.h"
#include "rtl/Exceptions.h"
#include "rtl/FileSearch.h"
#include "rtl/UntypedFile.h"
#include "ui/Bitmap.h"
#include "ui/FileCtrls.h"
#include "ui/Form.h"
#include "win/Sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace qx::test {
namespace {

namespace fs = std::filesystem;

//   <tmp>/drive                the drive root
//     WALK.WAV PIC.BMP         ordinary files
//     SUB\PIC2.BMP             a folder
//     IN -> SUB                a relative link that stays inside
//     ABSIN.BMP -> <drive>/PIC.BMP   an absolute one that stays inside
//     OUT -> <tmp>/outside     links that lead outside
//     UP -> ../outside
//     LEAK.WAV, LEAK.BMP -> <tmp>/outside/SECRET.*
//     A\B.BMP                  a host name with a backslash
//   <tmp>/outside/SECRET.WAV SECRET.BMP
class DriveLinks : public UiTest {
protected:
    // The whole tree is laid out on the host first, then mounted, and ChDir comes last because C:
    // has to stand for this folder before it can be entered. Tests can therefore use paths such as
    // \PIC.BMP without naming a drive.
    void SetUp() override {
        UiTest::SetUp();
        const fs::path drive = Temp / "drive", outside = Temp / "outside";
        fs::create_directories(drive / "SUB");
        fs::create_directories(outside);
        const fs::path walk = fs::path(QX_SOURCE_DIR) / "resources" / "drive" / "WALK.WAV";
        fs::copy_file(walk, drive / "WALK.WAV");
        fs::copy_file(walk, outside / "SECRET.WAV");
        const Surface picture(3, 2, ColorToPixel(clRed));
        // The backslash is an ordinary character to the host, so the last path makes one file
        // named A\B.BMP directly in the drive folder. A DOS path cannot spell that name, since it
        // would mean B.BMP in a folder A.
        for (const fs::path& p : {drive / "PIC.BMP", drive / "SUB" / "PIC2.BMP",
                                  outside / "SECRET.BMP", drive / "A\\B.BMP"})
            SaveBmpFile(picture, p.string(), 24);
        // A relative target is resolved from the folder that holds the link, so this one means
        // drive/SUB.
        fs::create_directory_symlink("SUB", drive / "IN");
        fs::create_symlink(drive / "PIC.BMP", drive / "ABSIN.BMP");
        fs::create_directory_symlink(outside, drive / "OUT");
        // Resolved from the drive folder, this reaches the same place as OUT. The two links differ
        // only in having a relative or an absolute target, and both have to be refused.
        fs::create_directory_symlink("../outside", drive / "UP");
        fs::create_symlink(outside / "SECRET.WAV", drive / "LEAK.WAV");
        fs::create_symlink(outside / "SECRET.BMP", drive / "LEAK.BMP");
        Drive.Mount(drive);
        ChDir("C:\\");
    }
    void TearDown() override { UiTest::TearDown(); }

    // Returns the matches sorted, as the host promises no order. The loop ends on the first
    // nonzero code whatever it means, so an empty result can be "no match" as well as "no such
    // folder"; a test that needs the difference calls FindFirst itself.
    std::vector<String> Found(const String& pattern) {
        std::vector<String> names;
        TSearchRec rec;
        for (int r = FindFirst(pattern, faAnyFile, rec); r == 0; r = FindNext(rec))
            names.push_back(rec.Name);
        FindClose(rec);
        std::sort(names.begin(), names.end());
        return names;
    }

    // Must stay above Temp: members are initialised in the order of declaration, and Temp is bound
    // to this object's folder.
    ScratchDrive Drive{"qx-links"};
    const fs::path& Temp = Drive.Folder();
};

// The DOS code the call raised, 0 when it did not raise.
int CodeOf(const std::function<void()>& call) {
    // Only EInOutError is turned into a number. Another exception type passes through and fails
    // the test, so it can't be mistaken for a DOS code.
    try {
        call();
    } catch (const EInOutError& e) {
        return e.ErrorCode();
    }
    return 0;
}

struct LinkCase {
    const char* Name;
    int Code; // what opening it gives: 0 opens, 2 file not found, 3 path not found
};

// The code depends on where the link stands in the path. In \OUT\SECRET.BMP it is a folder on the
// way, so the path is not found (3); in \LEAK.BMP the root is found and just the last name is
// missing (2).
const LinkCase PictureCases[] = {
    {"\\PIC.BMP", 0},         {"\\IN\\PIC2.BMP", 0},   {"\\ABSIN.BMP", 0},
    {"\\OUT\\SECRET.BMP", 3}, {"\\UP\\SECRET.BMP", 3}, {"\\LEAK.BMP", 2},
};

TEST_F(DriveLinks, PicturesAndUntypedFilesOpenOnlyInsideTheDrive) {
    for (const LinkCase& c : PictureCases) {
        EXPECT_EQ(CodeOf([&] { TBitmap().LoadFromFile(c.Name); }), c.Code) << "picture " << c.Name;
        // FileMode is a global that Reset reads when it opens the file, so it is set before the
        // call. It stays at read-only until the line after the loop puts read-write back.
        EXPECT_EQ(CodeOf([&] {
                      TFile f;
                      AssignFile(f, c.Name);
                      FileMode = fmOpenRead;
                      Reset(f);
                  }),
                  c.Code)
            << "untyped file " << c.Name;
        EXPECT_EQ(FileExists(c.Name), c.Code == 0) << c.Name;
    }
    FileMode = fmOpenReadWrite;
    // Rewrite would create the file, so the host folder is looked at afterwards too: the error
    // code alone would not show that nothing was left behind.
    EXPECT_EQ(CodeOf([] {
                  TFile f;
                  AssignFile(f, "\\OUT\\NEW.TXT");
                  Rewrite(f);
              }),
              3)
        << "nothing is created outside";
    EXPECT_FALSE(fs::exists(Temp / "outside" / "NEW.TXT"));
    // Writing gives 5, access denied, where reading the same link gave 2. The name is taken by the
    // link, so a new file can't simply be made in its place.
    EXPECT_EQ(CodeOf([] { TBitmap().SaveToFile("\\LEAK.BMP"); }), 5)
        << "nor written through a link that leads out";
}

TEST_F(DriveLinks, SoundsPlayOnlyFromInsideTheDrive) {
    const struct {
        const char* Name;
        bool Plays;
    } cases[] = {{"\\WALK.WAV", true},
                 {"\\LEAK.WAV", false},
                 {"\\OUT\\SECRET.WAV", false},
                 {"\\UP\\SECRET.WAV", false}};
    for (const auto& c : cases) {
        // Clears what the previous case recorded, so the count below is this case's alone: one
        // record if it played, none if it was refused.
        Backend().Recorder().ClearRecords();
        // SND_SYNC returns only when the sound is over, and SND_NODEFAULT keeps a missing file
        // from being replaced by the system's default sound, which would count as playing.
        EXPECT_EQ(sndPlaySound(c.Name, SND_SYNC | SND_NODEFAULT), c.Plays) << c.Name;
        EXPECT_EQ(Backend().Recorder().Records().size(), c.Plays ? 1u : 0u) << c.Name;
    }
}

TEST_F(DriveLinks, SearchesAndListsShowNeitherLinksOutNorUnspellableNames) {
    const std::vector<String> root = {"ABSIN.BMP", "IN", "PIC.BMP", "SUB", "WALK.WAV"};
    EXPECT_EQ(Found("\\*.*"), root) << "no OUT, UP, LEAK.*, nor A\\B.BMP";
    EXPECT_EQ(Found("\\IN\\*.BMP"), std::vector<String>{"PIC2.BMP"});
    EXPECT_TRUE(Found("\\OUT\\*.*").empty());
    TSearchRec rec;
    // Asks for the code itself, which the empty result of Found for OUT can't show: a folder link
    // that leads out is a missing path, not an empty folder.
    EXPECT_EQ(FindFirst("\\UP\\*.*", faAnyFile, rec), DosErrPathNotFound);
    FindClose(rec);

    TForm* form = NewForm(300, 240);
    auto* files = new TFileListBox(form);
    files->SetParent(form);
    files->SetDirectory("C:\\");
    std::vector<String> listed = files->Items()->Lines();
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<String>{"ABSIN.BMP", "PIC.BMP", "WALK.WAV"}));
    auto* dirs = new TDirectoryListBox(form);
    dirs->SetParent(form);
    dirs->SetDirectory("C:\\");
    // This list also holds entries for the path, so single names are counted in it instead of
    // comparing the whole list.
    const std::vector<String> folders = dirs->Items()->Lines();
    for (const char* out : {"OUT", "UP"})
        EXPECT_EQ(std::count(folders.begin(), folders.end(), String(out)), 0) << out;
    EXPECT_EQ(std::count(folders.begin(), folders.end(), String("IN")), 1);
    EXPECT_THROW(dirs->SetDirectory("C:\\OUT"), EInOutError);
}

} // namespace
} // namespace qx::test
