// The picture demo window, built from its form description on the headless screen.
#include "components/QxPicBox.h"
#include "demo/Main.h"
#include "demo/Picbox.h"
#include "demo/Varuzev.h"
#include "gfx/Bmp.h"
#include "rtl/Drives.h"
#include "rtl/FileNames.h"
#include "rtl/FileSearch.h"
#include "rtl/Strings.h"
#include "ui/Application.h"
#include "ui/BitBtn.h"
#include "ui/Strings.h"

#include "DemoFixture.h"
#include "support/ScratchDrive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace qx::test {

namespace {

namespace fs = std::filesystem;

// A drive of its own: the button folder with three pictures, another folder with two and
// one without any.
class PicboxWindowTest : public DemoTest {
protected:
    // The files are written before the window opens, because the boxes fill themselves at that
    // moment.
    void SetUp() override {
        UiTest::SetUp();
        Picture(Root + "/DEVKIT/IMAGES/BUTTONS/ABORT.BMP");
        Picture(Root + "/DEVKIT/IMAGES/BUTTONS/ALARM.BMP");
        Picture(Root + "/DEVKIT/IMAGES/BUTTONS/CLOCK.BMP");
        Picture(Root + "/OTHER/ONE.BMP");
        Picture(Root + "/OTHER/TWO.BMP");
        fs::create_directories(Root + "/EMPTY");
        // Gives the folder a file that can be chosen in the open dialog without being a bitmap.
        std::ofstream(Root + "/EMPTY/README.TXT") << "keine Bilder";
        Drive.Mount();
        ShowMain();
        Pics = ShowWindow<TfrmQxPicBox>();
    }
    void TearDown() override {
        // The window is gone before the base teardown; the scratch drive is a member and lasts
        // until the fixture itself is destroyed.
        Pics.reset();
        UiTest::TearDown();
    }
    // Writes a small one-colour bitmap and creates the folders on the way to it.
    static void Picture(const std::string& path) {
        fs::create_directories(fs::path(path).parent_path());
        Surface s(8, 8, 0x00FF00);
        auto bytes = EncodeBmp(s, 4);
        // Binary mode keeps the stream from translating line ends inside the picture's bytes.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // The names FindFirst gives for a pattern, in the host's order.
    static std::vector<String> Listed(const String& pattern) {
        // Left unsorted, because the tests compare the boxes' order with it and not only their
        // contents.
        std::vector<String> names;
        TSearchRec r;
        // FindFirst and FindNext return 0 while there is a match. The found name has no folder, so
        // the pattern's own folder is put in front, with or without a drive as the pattern had it.
        for (int rc = FindFirst(pattern, faAnyFile, r); rc == 0; rc = FindNext(r))
            names.push_back(ExtractFilePath(pattern) + r.Name);
        FindClose(r);
        return names;
    }
    static std::vector<String> ItemsOf(TQxPicBox* box) {
        std::vector<String> v;
        for (int i = 0; i < box->Items()->Count(); ++i)
            v.push_back(box->Items()->Strings(i));
        return v;
    }
    // The messages add up over the whole test, so callers expect running totals: 1 after the first
    // box, 2 after the second.
    std::vector<std::string> Messages() {
        std::vector<std::string> v;
        for (auto& m : Application()->ShownMessages())
            v.push_back(m.Text);
        return v;
    }
    // Runs `act`; a message box it shows (modal: its own loop waits) is closed with Enter,
    // which clicks its OK button, when the program next waits.
    void ClosingBoxes(const std::function<void()>& act) {
        // Called when the program has nothing left to do, which is also the case while a modal box
        // waits inside `act`. Without it, `act` would not come back from such a box.
        Backend().OnIdle = [this] {
            System().InjectKey(VK_RETURN, true);
            System().InjectKey(VK_RETURN, false);
            return true;
        };
        act();
        // Pumped while the handler is still set, so a box that only opens from messages `act` left
        // behind is closed too.
        Pump();
        // Left in place, the handler would go on pressing Enter at later waits, outside this call.
        Backend().OnIdle = nullptr;
    }
    // Must stay declared before Root, whose initializer asks it for the folder; members are
    // initialized in the order of their declaration.
    ScratchDrive Drive{"qxpicbox"};
    const std::string Root = Drive.Folder().string();
    std::unique_ptr<TfrmQxPicBox> Pics;
};

} // namespace

TEST_F(PicboxWindowTest, OpensWithTheBoxesFilledInDirectoryOrderAndTheCloseButtonFocused) {
    std::vector<String> expected = Listed("\\DEVKIT\\IMAGES\\BUTTONS\\*.BMP");
    // Makes sure the comparison below is not between two empty lists.
    ASSERT_EQ(expected.size(), 3u);
    for (TQxPicBox* box : {Pics->QxPicBox1, Pics->QxPicBox2, Pics->QxPicBox3})
        EXPECT_EQ(ItemsOf(box), expected) << box->Name() << ": the stored list is replaced";
    EXPECT_EQ(TWinControl::FromHandle(GetFocus()), Pics->OKBtn);
    EXPECT_EQ(GetWindowRect(Pics->Handle()).Width(), 632 + 8) << "a dialog frame around 632";
}

TEST_F(PicboxWindowTest, DoubleClickOrEnterShowsTheItemsPath) {
    TQxPicBox* box = Pics->QxPicBox2;
    // Index 1 is the second item, and the click goes to the middle of its cell.
    TRect cell = box->ItemRect(1);
    TPoint p = box->ClientToScreen({(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2});
    // Two presses and releases at one point with no time run between them make the double click.
    ClosingBoxes([&] {
        System().InjectMouseButton(MouseButton::Left, true, p);
        System().InjectMouseButton(MouseButton::Left, false, p);
        System().InjectMouseButton(MouseButton::Left, true, p);
        System().InjectMouseButton(MouseButton::Left, false, p);
    });
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], box->Items()->Strings(1));
    EXPECT_EQ(Messages()[0].rfind("\\DEVKIT\\IMAGES\\BUTTONS\\", 0), 0u) << "the full stored path";

    // Enter in the first box shows its item; in the others nothing.
    Pics->QxPicBox1->SetItemIndex(2);
    // The key goes to the focused control, so selecting an item alone would not be enough.
    Pics->QxPicBox1->SetFocus();
    ClosingBoxes([&] { Key(VK_RETURN); });
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[1], Pics->QxPicBox1->Items()->Strings(2));
    Pics->QxPicBox3->SetItemIndex(0);
    Pics->QxPicBox3->SetFocus();
    ClosingBoxes([&] { Key(VK_RETURN); });
    EXPECT_EQ(Messages().size(), 2u) << "no key handler on the third box";
}

TEST_F(PicboxWindowTest, EnterWithNoItemSelectedShowsTheIndexErrorAndTheWindowStays) {
    // With -1 nothing is selected, so Enter makes the box's handler ask for an item that does not
    // exist. The error must end up in a message box and not close the window.
    Pics->QxPicBox1->SetItemIndex(-1);
    Pics->QxPicBox1->SetFocus();
    ClosingBoxes([&] { Key(VK_RETURN); });
    ASSERT_EQ(Messages().size(), 1u);
    // The message is converted to UTF-8 to compare with the literal, which contains umlauts.
    EXPECT_EQ(AnsiToUtf8(Messages()[0]), "Listenindex außerhalb des zulässigen Bereichs");
    EXPECT_TRUE(Pics->Visible());
    Pics->QxPicBox1->SetItemIndex(0);
    ClosingBoxes([&] { Key(VK_RETURN); });
    EXPECT_EQ(Messages().size(), 2u) << "the window goes on working";
}

TEST_F(PicboxWindowTest, ChoosingAFileInAnotherFolderRefillsAllThree) {
    // The open dialog is modal: type a path into its name field and press Enter.
    auto chooseInDialog = [&](const char* path) {
        bool typed = false;
        Backend().OnIdle = [&] {
            // The path must be typed only once: a later wait could come when the dialog is already
            // closed, and the keys would then go to the window behind it.
            if (typed) return false;
            typed = true;
            // The cast keeps a character above 127 from turning negative on the way.
            for (const char* c = path; *c; ++c)
                System().InjectChar(static_cast<unsigned char>(*c));
            System().InjectKey(VK_RETURN, true);
            System().InjectKey(VK_RETURN, false);
            return true;
        };
        Click(Pics->BitBtn1->ClientToScreen({50, 16}));
        Pump();
        // The handler refers to `typed` and `path`, which end with this call, so it has to be
        // removed before returning.
        Backend().OnIdle = nullptr;
    };
    chooseInDialog("\\OTHER\\TWO.BMP");
    // Items chosen through the dialog carry the drive letter, unlike those from opening, so this
    // pattern starts with C:.
    std::vector<String> other = Listed("C:\\OTHER\\*.BMP");
    ASSERT_EQ(other.size(), 2u);
    for (TQxPicBox* box : {Pics->QxPicBox1, Pics->QxPicBox2, Pics->QxPicBox3})
        EXPECT_EQ(ItemsOf(box), other)
            << box->Name() << ": which file was chosen makes no difference";
    // Keeps the next click on the same button from counting as a double click.
    Backend().RunFor(600);
    chooseInDialog("\\EMPTY\\README.TXT");
    for (TQxPicBox* box : {Pics->QxPicBox1, Pics->QxPicBox2, Pics->QxPicBox3})
        EXPECT_EQ(box->Items()->Count(), 0)
            << box->Name() << ": a folder without bitmaps empties it";
}

// Broken pictures are found by all three boxes, some by only one of them, some while another
// box's error box is open: each is reported once per opening of the window, none is dropped.
TEST_F(PicboxWindowTest, EachBrokenFileIsReportedOnceWhicheverBoxFindsIt) {
    // The window from SetUp is dropped, because the broken files have to be in the folder before a
    // window opens and reads it.
    Pics.reset();
    const fs::path buttons = fs::path(Root) / "DEVKIT" / "IMAGES" / "BUTTONS";
    const fs::path other = fs::path(Root) / "OTHER";
    const fs::path bmp = fs::path(QX_TEST_DATA) / "bmp";
    // These two go into the folder all three boxes list; the next two go into a folder no box
    // lists on opening, and are added by hand to one box each.
    fs::copy_file(bmp / "bad-truncated-info-header.bmp", buttons / "SHORT.BMP");
    fs::copy_file(bmp / "bad-signature.bmp", buttons / "NOSIG.BMP");
    fs::copy_file(bmp / "bad-header-size-41.bmp", other / "HEAD41.BMP");
    fs::copy_file(bmp / "bad-bpp-3.bmp", other / "BPP3.BMP");
    const MsgId everywhere[] = {SBmpFileTooShort, SBmpNoSignature};
    for (int opening = 1; opening <= 2; ++opening) {
        ClosingBoxes([&] {
            // Built by hand instead of with ShowWindow, because the extra items must be added
            // between construction and Show. It happens inside ClosingBoxes so that an error box
            // raised this early is closed as well.
            Pics.reset(new TfrmQxPicBox(frmMain));
            // One broken file only the second box lists, one only the third.
            Pics->QxPicBox2->Items()->Add("\\OTHER\\HEAD41.BMP");
            Pics->QxPicBox3->Items()->Add("\\OTHER\\BPP3.BMP");
            Pics->Show();
            Pump();
            // Repaints bring none back.
            for (TQxPicBox* box : {Pics->QxPicBox1, Pics->QxPicBox2, Pics->QxPicBox3})
                box->Invalidate();
            // Lets the repaints happen while boxes are still being closed, so a second report
            // would be counted and not block the test.
            Pump();
        });
        const std::vector<std::string> shown = Messages();
        // The messages of both rounds add up, so each text is expected once after the first
        // opening and twice after the second.
        for (MsgId m : everywhere)
            EXPECT_EQ(std::count(shown.begin(), shown.end(), LoadStr(m)), opening)
                << "a file all three boxes list, once at opening " << opening;
        EXPECT_EQ(std::count(shown.begin(), shown.end(), LoadStr(SBmpBadHeader)), opening)
            << "the second box's own, opening " << opening;
        EXPECT_EQ(std::count(shown.begin(), shown.end(), LoadStr(SBmpBadBitCount)), opening)
            << "the third box's own, opening " << opening;
        // Two shared files and two single ones make 4 per opening, so 4 and then 8. If each box
        // reported for itself, it would be 2 x 3 + 2 = 8 per opening.
        EXPECT_EQ(shown.size(), 4u * opening) << "nothing else";
        EXPECT_EQ(Application()->ErrorLog().size(), shown.size()) << "every failure shown";
        // Destroyed before the next round builds its window; the reset above would otherwise
        // create the new one while the old one still exists.
        Pics.reset();
    }
}

} // namespace qx::test
