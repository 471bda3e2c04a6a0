/*
 * Checks the folder list and the file list against a small tree of real files mounted as drive C:.
 * Both lists start in the program's current folder, so tests call ChDir before they create one.
 * The names come in the order the host returns them, so expected lists are read from the same
 * folder at run time and rows are looked up by name. Clicks and pixel checks rely on rows of 16
 * pixels.
 */
#include "rtl/Drives.h"
#include "rtl/Exceptions.h"
#include "support/ScratchDrive.h"
#include "support/UiFixture.h"
#include "ui/FileCtrls.h"

#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace qx::test {
namespace {

// Drive C: on a fresh temporary folder:
//   DEVKIT\IMAGES\BUTTONS, DEVKIT\DOCS, DEVKIT\.SVN (hidden), DEVKIT\README.TXT
//   FILES with A.TXT, B.BMP, C.DAT (read-only), .HIDDEN and the folder SUB
class FileCtrlsTest : public UiTest {
protected:
    // The tree is complete before the drive is mounted and the form made. "DevKit" is in mixed
    // case on purpose: tests enter it as DEVKIT or devkit and expect the spelling on the disk
    // back.
    void SetUp() override {
        UiTest::SetUp();
        fs::create_directories(Root / "DevKit" / "IMAGES" / "BUTTONS");
        fs::create_directories(Root / "DevKit" / "DOCS");
        fs::create_directories(Root / "DevKit" / ".SVN");
        Touch(Root / "DevKit" / "README.TXT");
        fs::create_directories(Root / "FILES" / "SUB");
        for (const char* name : {"A.TXT", "B.BMP", "C.DAT", ".HIDDEN"})
            Touch(Root / "FILES" / name);
        ::chmod((Root / "FILES" / "C.DAT").c_str(), 0444);
        Drive.Mount();
        Form = NewForm(300, 240);
    }
    void TearDown() override {
        UiTest::TearDown();
        // Makes C.DAT writable again while the scratch folder still exists: TearDown runs before
        // the fixture's members are destroyed.
        fs::permissions(Root / "FILES" / "C.DAT", fs::perms::owner_all);
    }
    // The temporary stream is closed at the end of the statement, so the file is complete on
    // return.
    static void Touch(const fs::path& p) { std::ofstream(p) << "x"; }
    // The host's order of a folder's entries, kept as the predicate says.
    template <class Pred> std::vector<String> HostOrder(const fs::path& dir, Pred keep) {
        // The host promises no order for a folder's entries, so they are returned unsorted, just
        // as the iterator gives them. Sorting here would break the comparison with the lists,
        // which don't sort either.
        std::vector<String> names;
        for (const auto& e : fs::directory_iterator(dir))
            if (keep(e)) names.push_back(e.path().filename().string());
        return names;
    }
    std::vector<String> ItemsOf(TCustomListBox* l) { return l->Items()->Lines(); }
    // Lists made one after the other get the same bounds and cover each other, so with two of them
    // only their contents should be tested, not clicks or pixels.
    template <class L> L* NewList() {
        auto* l = new L(Form);
        l->SetBounds(10, 10, 157, 120);
        l->SetParent(Form);
        Pump();
        return l;
    }

    // Must be declared before Root, which refers to its folder.
    ScratchDrive Drive{"qx-filectrls"};
    const fs::path& Root = Drive.Folder();
    TForm* Form = nullptr;
};

TEST_F(FileCtrlsTest, FolderListShowsThePathThenTheSubfoldersInHostOrder) {
    // Lower case here against "DevKit" below shows that the list reports the spelling on the disk,
    // not the one that was typed.
    ChDir("\\devkit");
    auto* d = NewList<TDirectoryListBox>();
    EXPECT_EQ(d->Directory(), "C:\\DevKit");
    // The list begins with the path itself, one row per level from the root down, and the
    // subfolders follow. Here rows 0 and 1 are the path, so the current folder is row 1.
    std::vector<String> expected{"C:\\", "DevKit"};
    for (const String& n : HostOrder(Root / "DevKit", [](const fs::directory_entry& e) {
             return e.is_directory() && e.path().filename().string()[0] != '.';
         }))
        expected.push_back(n);
    EXPECT_EQ(ItemsOf(d), expected) << "no files, no hidden folders, the disk's order";
    EXPECT_EQ(d->ItemIndex(), 1) << "the current folder is selected";
    EXPECT_EQ(d->GetItemPath(0), "C:\\");
    EXPECT_EQ(d->GetItemPath(1), "C:\\DevKit");
    EXPECT_EQ(d->Style(), lbOwnerDrawFixed);
    EXPECT_EQ(d->ItemHeight(), 16);
}

TEST_F(FileCtrlsTest, DoubleClickOrEnterChangesTheFolder) {
    ChDir("\\DEVKIT");
    auto* d = NewList<TDirectoryListBox>();
    int changes = 0;
    d->OnChange = [&](TObject* s) {
        EXPECT_EQ(s, d);
        ++changes;
    };
    const int images = d->Items()->IndexOf("IMAGES");
    ASSERT_GE(images, 2);
    // The middle of the row: for row 2 that is y = 2 * 16 + 8 = 40.
    const TPoint p = d->ClientToScreen({30, images * 16 + 8});
    // Two clicks at one point make the double click. The first just selects the row, which is why
    // OnChange is counted once and not twice.
    Click(p);
    Click(p);
    EXPECT_EQ(d->Directory(), "C:\\DevKit\\IMAGES");
    EXPECT_EQ(ItemsOf(d), (std::vector<String>{"C:\\", "DevKit", "IMAGES", "BUTTONS"}));
    EXPECT_EQ(d->ItemIndex(), 2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(GetCurrentDir(), "C:\\DevKit") << "the program's folder stays";

    d->SetFocus();
    d->SetItemIndex(0);
    Key(VK_RETURN);
    EXPECT_EQ(d->Directory(), "C:\\") << "Enter opens the root";
    EXPECT_EQ(changes, 2);
    EXPECT_NE(d->Items()->IndexOf("DevKit"), -1);
    EXPECT_NE(d->Items()->IndexOf("FILES"), -1);

    EXPECT_THROW(d->SetDirectory("\\NOWHERE"), EInOutError);
    try {
        // EXPECT_THROW gives no access to the exception, so a second call with the drive spelled
        // out catches it to read the code. The folder checked afterwards shows that a failed
        // change leaves the list where it was.
        d->SetDirectory("C:\\NOWHERE");
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode(), 3) << "path not found";
    }
    EXPECT_EQ(d->Directory(), "C:\\");
}

TEST_F(FileCtrlsTest, FolderPicturesOpenOnThePathClosedBelow) {
    ChDir("\\DEVKIT");
    auto* d = NewList<TDirectoryListBox>();
    // White occurs in neither the outline nor the body of the pictures, so a white pixel means
    // that nothing was drawn there.
    d->SetColor(clWhite);
    // Item 0 at level 0: its picture from x = 2; a subfolder item at level 2 from x = 18. The
    // folder bodies are yellow with a black outline; the picture's background is not drawn.
    EXPECT_EQ(At(d, 2 + 1, 16 * 0 + 8), clBlack) << "the open folder's left outline";
    EXPECT_EQ(At(d, 2 + 5, 16 * 0 + 6), clYellow) << "its back";
    EXPECT_EQ(At(d, 2 + 0, 16 * 0 + 8), clWhite) << "background left of the picture";
    // The first row below the path C:\, DevKit. Each level moves the picture 8 pixels to the
    // right: x = 2, 10 and 18 for levels 0, 1 and 2.
    const int sub = 2;
    EXPECT_EQ(At(d, 18 + 8, 16 * sub + 10), clYellow) << "a closed folder's body";
    EXPECT_EQ(At(d, 18 + 1, 16 * sub + 10), clBlack) << "its outline";
    EXPECT_EQ(At(d, 18 + 10, 16 * sub + 2), clWhite) << "beside its tab";
    // The open folder's flap crosses the body; a closed one has none.
    EXPECT_EQ(At(d, 10 + 8, 16 * 1 + 7), clBlack) << "the flap's top edge (level 1)";
    // The same place in the picture as in the check above, 8 across and 7 down: black where the
    // open folder has its flap, yellow where the closed one has only its body.
    EXPECT_EQ(At(d, 18 + 8, 16 * sub + 7), clYellow) << "no flap on a closed folder";
}

TEST_F(FileCtrlsTest, FolderListTellsItsFileList) {
    ChDir("\\DEVKIT");
    auto* d = NewList<TDirectoryListBox>();
    auto* f = NewList<TFileListBox>();
    EXPECT_EQ(d->FileList(), nullptr) << "independent by default";
    EXPECT_EQ(ItemsOf(f), std::vector<String>{"README.TXT"});
    d->SetDirectory("\\FILES");
    EXPECT_EQ(f->Directory(), "C:\\DevKit") << "not told without FileList";
    // Connecting the two passes the folder on at once, without waiting for the next change.
    d->SetFileList(f);
    EXPECT_EQ(f->Directory(), "C:\\FILES");
    d->SetDirectory("\\DEVKIT");
    EXPECT_EQ(f->Directory(), "C:\\DevKit");
    // The folder list has to drop its pointer when the file list goes. If it kept it, the
    // SetDirectory below would reach into freed memory.
    delete f;
    EXPECT_EQ(d->FileList(), nullptr) << "the freed list is forgotten";
    EXPECT_NO_THROW(d->SetDirectory("\\"));
}

TEST_F(FileCtrlsTest, FileListShowsTheNormalFilesInHostOrder) {
    ChDir("\\FILES");
    auto* f = NewList<TFileListBox>();
    EXPECT_EQ(f->Mask(), "*.*");
    EXPECT_FALSE(f->ShowGlyphs());
    EXPECT_EQ(f->Directory(), "C:\\FILES");
    const auto expected = HostOrder(Root / "FILES", [](const fs::directory_entry& e) {
        return e.is_regular_file() && e.path().filename().string()[0] != '.';
    });
    // Makes sure the host's own listing holds the three files, so the comparison can't succeed on
    // two lists that lack the same one.
    ASSERT_EQ(expected.size(), 3u) << "A.TXT, B.BMP and the read-only C.DAT";
    EXPECT_EQ(ItemsOf(f), expected) << "no folder, no hidden file, the disk's order";

    struct Case {
        const char* Mask;
        std::vector<String> Names;
    };
    const Case cases[] = {
        {"*.BMP", {"B.BMP"}}, {"*.bmp", {"B.BMP"}}, {"?.DAT", {"C.DAT"}},
        {"*.NONE", {}},       {"..\\*.*", {}}, // a pattern with a folder lists nothing elsewhere
        {"C:*.*", {}},        {"SUB", {}},     // a folder matching by name is no file
    };
    for (const Case& c : cases) {
        f->SetMask(c.Mask);
        EXPECT_EQ(ItemsOf(f), c.Names) << c.Mask;
    }
    // Each pattern matches one file, so the result shows the order of the patterns whatever order
    // the host uses. The space after the semicolon is not part of the second pattern.
    f->SetMask("*.DAT; *.TXT");
    EXPECT_EQ(ItemsOf(f), (std::vector<String>{"C.DAT", "A.TXT"})) << "patterns in turn";
}

TEST_F(FileCtrlsTest, FileNameIsTheSelectedFilesPath) {
    ChDir("\\FILES");
    auto* f = NewList<TFileListBox>();
    int changes = 0;
    f->OnChange = [&](TObject*) { ++changes; };
    EXPECT_EQ(f->FileName(), "");
    // The row is looked up because it depends on the host's order.
    const int b = f->Items()->IndexOf("B.BMP");
    Click(f->ClientToScreen({20, b * 16 + 8}));
    EXPECT_EQ(f->FileName(), "C:\\FILES\\B.BMP");
    EXPECT_EQ(changes, 1);
    // Setting a full path changes the folder first and then selects the file in it. The folder
    // comes back as it is spelled on the disk, DevKit for DEVKIT.
    f->SetFileName("C:\\DEVKIT\\README.TXT");
    EXPECT_EQ(f->Directory(), "C:\\DevKit");
    EXPECT_EQ(f->FileName(), "C:\\DevKit\\README.TXT");
    EXPECT_THROW(f->SetDirectory("\\FILES\\A.TXT"), EInOutError) << "a file is no folder";
}

TEST_F(FileCtrlsTest, FileGlyphsWhenAsked) {
    ChDir("\\FILES");
    auto* f = NewList<TFileListBox>();
    // Silver differs from both the white page and its black outline, so each of the three can be
    // told apart.
    f->SetColor(clSilver);
    // Row 1 lies above the letters of the name, which starts at x = 2 without a picture.
    EXPECT_EQ(At(f, 2 + 6, 1), clSilver) << "no picture by default";
    f->SetShowGlyphs(true);
    EXPECT_EQ(At(f, 2 + 6, 1), clBlack) << "the page's top edge";
    EXPECT_EQ(At(f, 2 + 6, 8), clWhite) << "the page";
    EXPECT_EQ(At(f, 2 + 3, 8), clBlack) << "its left edge";
}

} // namespace
} // namespace qx::test
