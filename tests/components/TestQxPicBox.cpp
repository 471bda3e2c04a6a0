/*
 * Shows TQxPicBox list boxes on a headless form, with a scratch folder as drive C, and checks
 * their cells pixel by pixel: the thumbnail of the item's file, a green cross if the file is too
 * big, a red one if it is missing, empty or no ordinary file. Typically a test writes bitmaps,
 * builds a box with NewBox, which paints before it returns, changes a property or a file and reads
 * pixels with At at places that Cell::Pic works out. The rest covers filling Items from
 * PicPattern, the published properties, remembered listings and pictures, and the reporting of
 * unreadable bitmaps.
 */
#include "components/QxPicBox.h"

#include "backends/headless/HeadlessBackend.h"
#include "gfx/Bmp.h"
#include "gfx/DeviceContext.h"
#include "rtl/Drives.h"
#include "rtl/FileSearch.h"
#include "rtl/Strings.h"
#include "rtl/UntypedFile.h"
#include "support/ClassDefaults.h"
#include "support/ScratchDrive.h"
#include "support/UiFixture.h"
#include "ui/Application.h"
#include "ui/Bitmap.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/ClassRegistry.h"
#include "ui/Font.h"
#include "ui/Form.h"
#include "ui/FormReader.h"
#include "ui/Screen.h"
#include "win/WinApi.h"
#include "win/WindowSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace qx::test {
namespace {

namespace fs = std::filesystem;

// These three colours differ from each other and from the red and green of the crosses and the
// white and gray of the bevel, so a single pixel tells which layer lies on top.
constexpr TColor PicColor = clNavy;   // the pictures' own colour
constexpr TColor BackColor = clOlive; // the background picture's
constexpr TColor ListColor = clSilver;
// A box of one column whose cells are ListW - 4 wide (the sunken edge) and CellH high.
constexpr int ListW = 64;
// Two whole cells of 40 plus 4 for the sunken edge, so items 0 and 1 are both fully visible.
constexpr int ListH = 84;
constexpr int CellH = 40;

Surface Solid(int w, int h, TColor c) {
    return Surface(w, h, ColorToPixel(c));
}

// The window system on the headless backend with a visible form, and drive C on a fresh
// temporary folder.
class QxPicBoxTest : public UiTest {
protected:
    void SetUp() override {
        Drive.Mount();
        // FileMode is global to the program. A test that changes it must not pass the change on to
        // the next one, so TearDown puts the old value back.
        OldFileMode = FileMode;
        UiTest::SetUp();
        Form = NewFormAt(Bounds(100, 100, 300, 200));
    }
    void TearDown() override {
        // The windows go first, while drive C is still there: Drive is a member and lasts until
        // the fixture itself is destroyed.
        UiTest::TearDown();
        FileMode = OldFileMode;
    }

    void WriteBmp(const fs::path& rel, const Surface& s) {
        // Makes the folders on the way, so a test can name PICS/ONE.BMP straight away. For a file
        // in the root the parent is Dir itself, and an existing folder is left alone.
        fs::create_directories((Dir / rel).parent_path());
        SaveBmpFile(s, (Dir / rel).string(), 24);
    }
    // The content is filler and not a bitmap, for files that just need to exist or to have a
    // certain size.
    void WriteBytes(const fs::path& rel, std::size_t n, char fill = 'x') {
        fs::create_directories((Dir / rel).parent_path());
        std::ofstream out(Dir / rel, std::ios::binary);
        out << std::string(n, fill);
    }
    Longint SizeOf(const fs::path& rel) { return Longint(fs::file_size(Dir / rel)); }

    // A visible box of one column with the given items, painted.
    template <class Box = TQxPicBox>
    Box* NewBox(std::vector<String> items, int w = ListW, int h = ListH) {
        auto* b = new Box(Form);
        b->SetBounds(10, 10, w, h);
        b->SetColor(ListColor);
        b->SetItemHeight(CellH);
        for (const String& s : items)
            b->Items()->Add(s);
        // The parent comes last, so colour, item height and items are in place before the box is
        // first shown. The Pump then paints it, and pixels can be read as soon as NewBox returns.
        b->SetParent(Form);
        Pump();
        return b;
    }
    // Repaints the whole box now.
    void Repaint(TQxPicBox* b) {
        // Needed after changes that the box doesn't repaint for by itself, such as a file written
        // again or a new Border or Caption.
        b->Invalidate();
        Pump();
    }
    // The names FindFirst reports for the pattern, in its order.
    std::vector<String> Found(const String& pattern, Integer attr) {
        std::vector<String> names;
        TSearchRec rec;
        // FindFirst and FindNext return 0 as long as they find an entry. The names carry no
        // folder, so a caller who compares them with Items has to put the path in front.
        for (int r = FindFirst(pattern, attr, rec); r == 0; r = FindNext(rec))
            names.push_back(rec.Name);
        FindClose(rec);
        return names;
    }

    ScratchDrive Drive{"qx-picbox"};
    // Refers into Drive, so Drive must stay declared before it: members are initialised in the
    // order of their declaration.
    const fs::path& Dir = Drive.Folder();
    Byte OldFileMode = 0;
    TForm* Form = nullptr;
};

// The cell of item 0 in a box of ListW: 60 wide, CellH high; the thumbnail 40 x 40 by
// default, bounded to the cell height: P = (10, 0, 50, 40).
struct Cell {
    static constexpr int W = ListW - 4;
    // Centres a thumbnail of pw by ph in the cell; right and bottom are exclusive. Pic(33, 15)
    // gives left (60 - 33) / 2 = 13 and top (40 - 15) / 2 = 12, so the rectangle is 13, 12, 46,
    // 27.
    static TRect Pic(int pw, int ph) {
        const int left = (W - pw) / 2, top = (CellH - ph) / 2;
        return {left, top, left + pw, top + ph};
    }
};

TEST_F(QxPicBoxTest, StateAfterTheConstructor) {
    auto* b = new TQxPicBox(Form);
    EXPECT_EQ(b->Width(), 121);
    EXPECT_EQ(b->Height(), 97);
    EXPECT_EQ(b->Style(), lbOwnerDrawFixed);
    EXPECT_EQ(b->ItemHeight(), 50);
    EXPECT_EQ(b->Columns(), 0);
    EXPECT_EQ(b->Color(), clWindow);
    EXPECT_EQ(b->PicHeight(), 40);
    EXPECT_EQ(b->PicWidth(), 40);
    EXPECT_EQ(b->PicMaxSize(), 100000);
    EXPECT_FALSE(b->Border());
    EXPECT_FALSE(b->Caption());
    EXPECT_TRUE(b->PicPattern().empty());
    EXPECT_EQ(b->Items()->Count(), 0);
    // A box without a background has an empty bitmap and not a null pointer, so code that uses
    // BacKPic has to ask Empty().
    ASSERT_NE(b->BacKPic(), nullptr);
    EXPECT_TRUE(b->BacKPic()->Empty()) << "an empty background picture";
    EXPECT_TRUE(b->TabStop());
}

TEST_F(QxPicBoxTest, PublishedPropertiesInOrderWithTheirDefaults) {
    const TClassInfo& info = TQxPicBox::StaticClassInfo();
    std::vector<String> names;
    for (const TPropInfo& p : info.Properties)
        names.push_back(p.Name);
    // The whole list is compared, so a property added, dropped or moved in the class needs the
    // same change here.
    const std::vector<String> expected = {
        "Items",      "ItemHeight", "Columns",    "Color",      "ShowHint",   "Font",
        "BacKPic",    "Border",     "Caption",    "PicPattern", "PicHeight",  "PicWidth",
        "PicMaxSize", "OnClick",    "OnDblClick", "OnKeyDown",  "OnKeyPress", "OnKeyUp"};
    EXPECT_EQ(names, expected) << "declaration order";
    for (const char* always :
         {"ItemHeight", "Border", "Caption", "PicHeight", "PicWidth", "PicMaxSize"})
        EXPECT_FALSE(info.FindProperty(always)->HasDefault) << always << " is always written";
    const TPropInfo* columns = info.FindProperty("Columns");
    EXPECT_TRUE(columns->HasDefault);
    EXPECT_EQ(columns->DefaultOrd, 0);
    // Caption switches the drawing of the file name in the cell on and off, unlike the text that a
    // Caption is in other controls.
    EXPECT_EQ(info.FindProperty("Caption")->Kind, TPropKind::Boolean) << "not a text";
    EXPECT_EQ(info.FindProperty("BacKPic")->Kind, TPropKind::Object);
    EXPECT_EQ(info.FindProperty("Items")->Kind, TPropKind::Object);
}

TEST_F(QxPicBoxTest, EveryStoredDefaultIsWhatAFreshBoxHas) {
    auto* b = new TQxPicBox(Form);
    const TClassInfo& info = TQxPicBox::StaticClassInfo();
    EXPECT_EQ(b->ClassInfo(), &info);
    // A declared default that differs from what the constructor sets would be left out when the
    // box is written, and the box would come back with another value when loaded.
    EXPECT_EQ(DefaultMismatches(*b, info, ""), std::vector<std::string>()) << "on its form";
    const auto all = info.AllProperties();
    // Guards the comparison above, which would pass without testing anything if no readable
    // property declared a default.
    EXPECT_GE(std::count_if(all.begin(), all.end(),
                            [](const TPropInfo* p) { return p->HasDefault && p->Readable; }),
              4)
        << "Columns, Color, ShowHint and PicPattern at least";
}

TEST_F(QxPicBoxTest, LoadsFromAFormDescriptionAndThePatternReplacesTheStoredItems) {
    WriteBmp("PICS/ONE.BMP", Solid(4, 4, PicColor));
    RegisterClass(TQxPicBox::StaticClassInfo());
    TBitmap plate;
    plate.SetSize(2, 2);
    plate.Image().Fill(ColorToPixel(BackColor));
    String hex;
    // The form text holds binary data as two hexadecimal digits a byte, the high half first: 0x4D
    // becomes 4 and then D.
    for (std::uint8_t byte : plate.Data()) {
        static const char digits[] = "0123456789ABCDEF";
        hex += digits[byte >> 4];
        hex += digits[byte & 0xF];
    }
    // Items come before PicPattern here, so the stored list has already been read when the pattern
    // is set and replaces it. The pattern asks for GIF files but finds ONE.BMP, because the box
    // rewrites the extension to BMP.
    const String text = "object Form1: TForm\n"
                        "  object QxPicBox1: TQxPicBox\n"
                        "    Left = 8\n    Top = 8\n    Width = 120\n    Height = 90\n"
                        "    Items.Strings = (\n      'C:\\OLD.BMP'\n      'C:\\OLDER.BMP')\n"
                        "    ItemHeight = 44\n    Columns = 2\n"
                        "    BacKPic.Data = {" +
                        hex +
                        "}\n"
                        "    Border = True\n    Caption = False\n"
                        "    PicPattern = 'C:\\PICS\\*.GIF'\n"
                        "    PicHeight = 30\n    PicWidth = 31\n    PicMaxSize = 5000\n"
                        "  end\n"
                        "end\n";
    ReadComponent(Form, text, "Picbox.dfm");
    auto* b = dynamic_cast<TQxPicBox*>(Form->FindComponent("QxPicBox1"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Items()->Lines(), std::vector<String>{"C:\\PICS\\ONE.BMP"})
        << "the stored list is replaced by what the pattern finds";
    EXPECT_EQ(b->PicPattern(), "C:\\PICS\\*.BMP");
    EXPECT_EQ(b->ItemHeight(), 44);
    EXPECT_EQ(b->Columns(), 2);
    EXPECT_TRUE(b->Border());
    EXPECT_FALSE(b->Caption());
    EXPECT_EQ(b->PicMaxSize(), 5000);
    EXPECT_EQ(b->BacKPic()->Image(), plate.Image()) << "the background picture's data";
    // The class registry is shared by the whole program, so the class is taken out again for the
    // tests that follow.
    UnRegisterClass(TQxPicBox::StaticClassInfo());
}

TEST_F(QxPicBoxTest, PatternRewriting) {
    WriteBmp("PICS/ONE.BMP", Solid(4, 4, PicColor));
    WriteBmp("PICS/TWO.BMP", Solid(4, 4, PicColor));
    WriteBytes("PICS/NOTE.GIF", 10);
    WriteBmp("A.B/INSIDE.BMP", Solid(4, 4, PicColor));
    WriteBmp("A.BMP", Solid(4, 4, PicColor));
    // A file whose entire name is BMP, for the case in which the pattern shrinks to just that.
    WriteBytes("BMP", 10);
    // The stored pattern is the given one up to and including its first dot, followed by BMP. In
    // C:\A.B\*.BMP the first dot is the folder's, which leaves C:\A.BMP and loses the rest;
    // without a dot nothing is kept, and BMP alone remains.
    const struct {
        const char* Given;
        const char* Stored;
        std::vector<String> Items;
    } cases[] = {
        {"C:\\PICS\\*.GIF", "C:\\PICS\\*.BMP", {"C:\\PICS\\ONE.BMP", "C:\\PICS\\TWO.BMP"}},
        {"C:\\PICS\\*.", "C:\\PICS\\*.BMP", {"C:\\PICS\\ONE.BMP", "C:\\PICS\\TWO.BMP"}},
        {"C:\\A.B\\*.BMP", "C:\\A.BMP", {"C:\\A.BMP"}},
        {"C:\\PICS\\*", "BMP", {"BMP"}},
        {"C:\\NOWHERE\\*.BMP", "C:\\NOWHERE\\*.BMP", {}},
    };
    auto* b = new TQxPicBox(Form);
    for (const auto& c : cases) {
        // An entry that no pattern finds, to show that the list is cleared even when the search
        // comes back empty, as in the NOWHERE case.
        b->Items()->Add("C:\\STALE.BMP");
        b->SetPicPattern(c.Given);
        EXPECT_EQ(b->PicPattern(), c.Stored) << c.Given;
        // Sorted for the comparison because a fill keeps the order of the directory, which differs
        // from one file system to another.
        std::vector<String> items = b->Items()->Lines();
        std::sort(items.begin(), items.end());
        EXPECT_EQ(items, c.Items) << c.Given << ": the list is cleared, then filled";
    }
}

// The boxes of a window share the listing of a folder unchanged for a while; any change to
// the folder is seen by the next fill, however soon it comes.
TEST_F(QxPicBoxTest, AFillSeesEveryChangeOfTheFolder) {
    WriteBmp("PICS/A.BMP", Solid(2, 2, PicColor));
    const auto longAgo = fs::last_write_time(Dir / "PICS") - std::chrono::hours(1);
    // A folder changed just now isn't remembered, so its time is set an hour back. Otherwise the
    // second box would search afresh in any case and the sharing would go untested.
    fs::last_write_time(Dir / "PICS", longAgo);
    TQxPicBox* first = NewBox({});
    TQxPicBox* second = NewBox({});
    first->SetPicPattern("C:\\PICS\\*.BMP");
    second->SetPicPattern("C:\\PICS\\*.BMP");
    EXPECT_EQ(second->Items()->Lines(), std::vector<String>{"C:\\PICS\\A.BMP"});
    WriteBmp("PICS/B.BMP", Solid(2, 2, PicColor));
    second->SetPicPattern("C:\\PICS\\*.BMP");
    EXPECT_EQ(second->Items()->Count(), 2) << "a file added";
    // Follows directly on the fill, so the folder changes twice within a moment, and a check that
    // counts in whole seconds could miss the second change.
    fs::remove(Dir / "PICS" / "A.BMP");
    first->SetPicPattern("C:\\PICS\\*.BMP");
    EXPECT_EQ(first->Items()->Lines(), std::vector<String>{"C:\\PICS\\B.BMP"})
        << "a file removed at once after";
    first->SetPicPattern("c:\\pics\\*.bmp");
    EXPECT_EQ(first->Items()->Lines(), std::vector<String>{"c:\\pics\\B.BMP"})
        << "each pattern its own spelling";
}

// A remembered listing is not used for a folder whose entries changed behind a modification
// time set back to what it was, nor for another folder in its place, nor across a change made
// within the same second.
TEST_F(QxPicBoxTest, AFillSeesAChangeBehindARestoredTimeAndAFolderReplaced) {
    WriteBmp("PICS/A.BMP", Solid(2, 2, PicColor));
    const auto longAgo = fs::last_write_time(Dir / "PICS") - std::chrono::hours(1);
    fs::last_write_time(Dir / "PICS", longAgo);
    TQxPicBox* b = NewBox({});
    const String pattern = "C:\\PICS\\*.BMP";
    b->SetPicPattern(pattern);
    EXPECT_EQ(b->Items()->Lines(), std::vector<String>{"C:\\PICS\\A.BMP"});
    fs::rename(Dir / "PICS" / "A.BMP", Dir / "PICS" / "C.BMP");
    // Renaming A.BMP moved the folder's modification time, and this undoes it. A listing judged by
    // that time alone would still offer A.BMP.
    fs::last_write_time(Dir / "PICS", longAgo);
    b->SetPicPattern(pattern);
    EXPECT_EQ(b->Items()->Lines(), std::vector<String>{"C:\\PICS\\C.BMP"})
        << "renamed, the modification time set back";
    fs::rename(Dir / "PICS", Dir / "OLDPICS");
    WriteBmp("PICS/D.BMP", Solid(2, 2, PicColor));
    // Path and modification time now match those of the folder that was moved away, so the two
    // together aren't enough to recognise a remembered listing.
    fs::last_write_time(Dir / "PICS", longAgo);
    b->SetPicPattern(pattern);
    EXPECT_EQ(b->Items()->Lines(), std::vector<String>{"C:\\PICS\\D.BMP"})
        << "another folder of the same times in its place";
    // A folder changed just now: its listing is not remembered, so a change in the same
    // second, which may leave both times as they were, is seen.
    WriteBmp("NEW/E.BMP", Solid(2, 2, PicColor));
    b->SetPicPattern("C:\\NEW\\*.BMP");
    WriteBmp("NEW/F.BMP", Solid(2, 2, PicColor));
    b->SetPicPattern("C:\\NEW\\*.BMP");
    EXPECT_EQ(b->Items()->Count(), 2) << "a file added in the same second";
}

TEST_F(QxPicBoxTest, EmptyPatternLeavesTheItems) {
    WriteBmp("PICS/ONE.BMP", Solid(4, 4, PicColor));
    auto* b = new TQxPicBox(Form);
    b->SetPicPattern("C:\\PICS\\*.BMP");
    b->Items()->Add("C:\\MINE.BMP");
    // An empty pattern is stored but neither clears nor searches, so items added by hand stay. A
    // pattern that finds nothing is different: it empties the list.
    b->SetPicPattern("");
    EXPECT_EQ(b->PicPattern(), "");
    EXPECT_EQ(b->Items()->Lines(), (std::vector<String>{"C:\\PICS\\ONE.BMP", "C:\\MINE.BMP"}));
}

TEST_F(QxPicBoxTest, LongPatternIsAShortString) {
    const String pattern = "C:\\" + String(300, 'X');
    auto* b = new TQxPicBox(Form);
    b->SetPicPattern(pattern);
    EXPECT_EQ(b->PicPattern(), "BMP") << "no dot within the first 255 characters";
    // The dot is character 254: 3 for the drive, 250 letters and the dot itself. Adding BMP would
    // make 257 characters, and the limit of 255 leaves room for the B alone.
    const String dotted = "C:\\" + String(250, 'Y') + ".GIF";
    b->SetPicPattern(dotted);
    EXPECT_EQ(b->PicPattern().size(), 255u);
    EXPECT_EQ(b->PicPattern(), dotted.substr(0, 254) + "B") << "cut after the new extension";
}

TEST_F(QxPicBoxTest, FillsInDirectoryOrderWithFoldersAndHiddenFiles) {
    // Written in an order that isn't alphabetical, so that a box which sorted its items would be
    // likely to differ from the directory's own order.
    for (const char* n : {"ZED.BMP", "ALPHA.BMP", "MID.BMP", "KEY.BMP", "B.BMP"})
        WriteBmp(fs::path("PICS") / n, Solid(4, 4, PicColor));
    fs::create_directories(Dir / "PICS" / "SUB.BMP");
    WriteBytes("PICS/.HIDDEN.BMP", 10);
    auto* b = new TQxPicBox(Form);
    b->SetPicPattern("C:\\PICS\\*.BMP");
    std::vector<String> expected;
    // The same search made directly, with folders and hidden files included, gives the order to
    // expect on whatever file system the test runs.
    for (const String& n : Found("C:\\PICS\\*.BMP", faAnyFile))
        expected.push_back("C:\\PICS\\" + n);
    EXPECT_EQ(b->Items()->Lines(), expected) << "the file system's order, not sorted";
    EXPECT_EQ(b->Items()->Count(), 7) << "five files, a folder and a hidden file";
    EXPECT_GE(b->Items()->IndexOf("C:\\PICS\\SUB.BMP"), 0) << "the folder is listed";
    EXPECT_GE(b->Items()->IndexOf("C:\\PICS\\.HIDDEN.BMP"), 0) << "the hidden file is listed";

    // Setting the same pattern again searches again.
    WriteBmp("PICS/NEW.BMP", Solid(4, 4, PicColor));
    b->SetPicPattern("C:\\PICS\\*.BMP");
    EXPECT_EQ(b->Items()->Count(), 8);
}

TEST_F(QxPicBoxTest, SizeRuleChoosesPictureOrCross) {
    WriteBmp("PIC.BMP", Solid(8, 8, PicColor));
    WriteBytes("EMPTY.BMP", 0);
    WriteBytes(".HID.BMP", 100);
    fs::create_directories(Dir / "DIR.BMP");
    const Longint size = SizeOf("PIC.BMP");
    // An ordinary file is shown if it has fewer bytes than PicMaxSize and gets the green cross
    // from that size on. Whatever is empty, missing, hidden or a folder gets the red one. The kind
    // is decided before the size: .HID.BMP has 100 bytes against a limit of 1 and is still red.
    const struct {
        const char* Item;
        Longint MaxSize;
        TColor Centre;
    } cases[] = {
        {"C:\\PIC.BMP", size, clGreen},      // exactly PicMaxSize bytes
        {"C:\\PIC.BMP", size + 1, PicColor}, // one byte less than PicMaxSize
        {"C:\\EMPTY.BMP", 100, clRed},
        {"C:\\MISSING.BMP", 100, clRed},
        {"C:\\DIR.BMP", 100, clRed},
        {"C:\\.HID.BMP", 1, clRed},  // not an ordinary file: never opened
        {"C:\\PIC.BMP", 0, clGreen}, // bounded to 1
    };
    for (const auto& c : cases) {
        TQxPicBox* b = NewBox({c.Item});
        b->SetPicMaxSize(c.MaxSize);
        // NewBox has already painted with the default limit of 100000, so the new limit needs a
        // paint of its own.
        Repaint(b);
        const TRect p = Cell::Pic(40, CellH);
        // With P at 10, 0, 50, 40 this is the point 30, 20, where the two diagonals meet, so a
        // cross shows its colour here just as a picture would.
        const int cx = (p.Left + p.Right) / 2, cy = (p.Top + p.Bottom) / 2;
        EXPECT_EQ(At(b, cx, cy), c.Centre) << c.Item << " with " << c.MaxSize;
        if (c.Centre == PicColor) {
            EXPECT_EQ(At(b, p.Left, p.Top + 1), PicColor) << c.Item << ": the whole rectangle";
        } else {
            // Three rows below the top the diagonals are still near the left and right edges, so
            // the middle column must show the list's colour. A filled rectangle would fail here.
            EXPECT_EQ(At(b, cx, p.Top + 3), ListColor) << c.Item << ": off the diagonals";
            EXPECT_EQ(At(b, p.Left + 3, p.Top + 3), c.Centre) << c.Item << ": on a diagonal";
            EXPECT_EQ(At(b, p.Right - 4, p.Top + 3), c.Centre) << c.Item << ": the other one";
        }
        EXPECT_EQ(At(b, p.Left - 2, cy), ListColor) << c.Item << ": outside the rectangle";
        EXPECT_TRUE(Application()->ShownMessages().empty()) << c.Item << ": no error";
        delete b;
    }
}

TEST_F(QxPicBoxTest, CrossIsDrawnWithATwoPixelPenThatStays) {
    TQxPicBox* b = NewBox({"C:\\MISSING.BMP"});
    const TRect p = Cell::Pic(40, CellH);
    // The same diagonals drawn with the library's pen on a bitmap of the cell's size.
    TBitmap ref;
    ref.SetSize(Cell::W, CellH);
    ref.Canvas()->Brush()->SetColor(ListColor);
    ref.Canvas()->FillRect({0, 0, Cell::W, CellH});
    ref.Canvas()->Pen()->SetColor(clRed);
    ref.Canvas()->Pen()->SetWidth(2);
    ref.Canvas()->MoveTo(p.Left, p.Top);
    ref.Canvas()->LineTo(p.Right, p.Bottom);
    ref.Canvas()->MoveTo(p.Right, p.Top);
    ref.Canvas()->LineTo(p.Left, p.Bottom);
    int differing = 0, red = 0;
    for (int y = 0; y < CellH; ++y)
        for (int x = 0; x < Cell::W; ++x) {
            const TColor c = At(b, x, y);
            // The comparison counts as 0 or 1, so this adds up the differing pixels and a failure
            // gives one number instead of a message for each pixel.
            differing += c != ref.Canvas()->Pixels(x, y);
            red += c == clRed;
        }
    EXPECT_EQ(differing, 0) << "the two diagonals of P with a 2-pixel pen";
    // Two one-pixel diagonals over 40 rows colour about 80 pixels and two-pixel ones about 160.
    // The limit of 120 lies halfway between.
    EXPECT_GT(red, 2 * 40 + 40) << "thicker than one pixel";
    EXPECT_EQ(b->Canvas()->Pen()->Color(), clRed) << "the pen keeps its colour";
    EXPECT_EQ(b->Canvas()->Pen()->Width(), 2);
}

TEST_F(QxPicBoxTest, PicMaxSizeBounds) {
    // The limit is held within 1 and 1000000 by the setter itself, whereas the thumbnail's width
    // and height are stored as given and bounded when the box paints.
    const struct {
        Longint Given, Stored;
    } cases[] = {{0, 1},
                 {-5, 1},
                 {1, 1},
                 {99, 99},
                 {1000000, 1000000},
                 {1000001, 1000000},
                 {2000000000, 1000000}};
    auto* b = new TQxPicBox(Form);
    for (const auto& c : cases) {
        b->SetPicMaxSize(c.Given);
        EXPECT_EQ(b->PicMaxSize(), c.Stored) << c.Given;
    }
}

TEST_F(QxPicBoxTest, ThumbnailBoundsAreWrittenBackAtThePaint) {
    // The height is bounded to 10 and ItemHeight, the width to 10 and the box's outer width
    // divided by its columns, with 0 columns counting as one: 369 / 5 gives 73 and 100 / 3 gives
    // 33. The lower bound comes first, so a height of 5 in items of 8 is raised to 10 and then cut
    // to 8.
    const struct {
        int ItemHeight, Columns, Width;
        Integer PicHeight, PicWidth;
        Integer PaintedHeight, PaintedWidth;
    } cases[] = {
        {50, 0, 121, 5, 40, 10, 40},   {50, 0, 121, 80, 40, 50, 40},
        {50, 5, 369, 40, 100, 40, 73}, {50, 0, 105, 40, 200, 40, 105},
        {50, 0, 121, 40, 3, 40, 10},   {8, 0, 121, 5, 40, 8, 40}, // the lower bound first
        {50, 3, 100, 40, 40, 40, 33},  {50, 0, 121, -7, -7, 10, 10},
    };
    for (const auto& c : cases) {
        auto* b = new TQxPicBox(Form);
        b->SetBounds(10, 10, c.Width, 100);
        b->SetItemHeight(c.ItemHeight);
        b->SetColumns(c.Columns);
        b->Items()->Add("C:\\MISSING.BMP");
        // The box has no parent yet, so these setters have nothing to paint and the values stay as
        // given. Setting the parent before them would bound them at once.
        b->SetPicHeight(c.PicHeight);
        b->SetPicWidth(c.PicWidth);
        EXPECT_EQ(b->PicHeight(), c.PicHeight) << "stored unchanged until painted";
        EXPECT_EQ(b->PicWidth(), c.PicWidth);
        b->SetParent(Form);
        Pump();
        EXPECT_EQ(b->PicHeight(), c.PaintedHeight) << c.PicHeight << " in " << c.ItemHeight;
        EXPECT_EQ(b->PicWidth(), c.PaintedWidth)
            << c.PicWidth << " in " << c.Width << " / " << c.Columns;
        delete b;
    }
}

TEST_F(QxPicBoxTest, SettingPicSizeRepaintsAtOnce) {
    TQxPicBox* b = NewBox({"C:\\MISSING.BMP"});
    // No Pump follows on purpose: the setter itself has to repaint, and that paint raises the 4 to
    // the lower bound of 10.
    b->SetPicHeight(4);
    EXPECT_EQ(b->PicHeight(), 10) << "Refresh painted before the setter returned";
}

TEST_F(QxPicBoxTest, PictureIsCentredAndStretched) {
    // Four quadrants of their own colours show where each part of the picture went.
    Surface q(2, 2);
    q.SetPixel(0, 0, ColorToPixel(clRed));
    q.SetPixel(1, 0, ColorToPixel(clLime));
    q.SetPixel(0, 1, ColorToPixel(clBlue));
    q.SetPixel(1, 1, ColorToPixel(clYellow));
    WriteBmp("Q.BMP", q);
    // The same arrangement at 40 by 40, so that the picture also has to shrink. It is red at the
    // top left, blue below it and lime on the right.
    Surface big(40, 40, ColorToPixel(clRed));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (x >= 20 || y >= 20) big.SetPixel(x, y, ColorToPixel(x >= 20 ? clLime : clBlue));
    WriteBmp("BIG.BMP", big);
    // The sizes are 10 or more, or the box would change them. At 33 by 15 the space left over is
    // odd, so the truncation in the centring shows as well.
    const struct {
        const char* Item;
        Integer W, H;
    } cases[] = {{"C:\\Q.BMP", 20, 10}, {"C:\\Q.BMP", 33, 15}, {"C:\\BIG.BMP", 12, 10}};
    for (const auto& c : cases) {
        TQxPicBox* b = NewBox({c.Item});
        b->SetPicWidth(c.W);
        b->SetPicHeight(c.H);
        const TRect p = Cell::Pic(c.W, c.H);
        EXPECT_EQ(At(b, p.Left, p.Top), clRed) << c.Item << " " << c.W << ": top left";
        EXPECT_EQ(At(b, p.Right - 1, p.Top), clLime) << c.Item << " " << c.W << ": top right";
        EXPECT_EQ(At(b, p.Left, p.Bottom - 1), clBlue) << c.Item << " " << c.W;
        // From here on the pixels just outside each edge are checked; right and bottom are
        // exclusive, so those columns and rows themselves must still have the list's colour.
        EXPECT_EQ(At(b, p.Left - 1, p.Top), ListColor) << c.Item << " " << c.W << ": left of";
        EXPECT_EQ(At(b, p.Right, p.Bottom - 1), ListColor) << c.Item << " " << c.W;
        EXPECT_EQ(At(b, p.Left, p.Top - 1), ListColor) << c.Item << " " << c.W << ": above";
        EXPECT_EQ(At(b, p.Left, p.Bottom), ListColor) << c.Item << " " << c.W << ": below";
        delete b;
    }
}

// A box whose paints stretch in Mode, as a handler that sets it on the canvas would have them.
class TModePicBox : public TQxPicBox {
public:
    using TQxPicBox::TQxPicBox;
    int Mode = BLACKONWHITE;

protected:
    void DrawItem(int index, const TRect& rect, TOwnerDrawState state) override {
        // Has to come before the inherited DrawItem, which does the stretching and must take the
        // mode it finds on the canvas instead of setting its own.
        Canvas()->Handle()->SetStretchBltMode(Mode);
        TQxPicBox::DrawItem(index, rect, state);
    }
};

// The thumbnail is decoded at its own size; it shows what stretching the whole decoded picture
// into P shows, for pictures of every kind, grown and shrunk, in a copy mode that is not a
// plain copy too, and in the stretch mode the canvas has.
TEST_F(QxPicBoxTest, ThumbnailIsTheWholePictureStretched) {
    // The factors keep the values within a byte, with at most 12 * 19 = 228 and 6 * 37 = 222. So
    // each pixel has a colour of its own, and one taken from the wrong place shows.
    Surface stripes(13, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x)
            stripes.SetPixel(x, y, MakePixel(std::uint8_t(x * 19), std::uint8_t(y * 37), 0x80));
    WriteBmp("STRIPES.BMP", stripes);
    Surface tall(3, 90);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 3; ++x)
            tall.SetPixel(x, y, MakePixel(std::uint8_t(y * 2), std::uint8_t(x * 80), 7));
    WriteBmp("TALL.BMP", tall);
    // Bitmaps stored in other ways than WriteBmp stores them, so that decoding at the thumbnail's
    // size is checked for more than one format.
    const fs::path corpus = fs::path(QX_SOURCE_DIR) / "fuzz" / "corpus" / "bmp";
    fs::copy_file(corpus / "rle8-4x3.bmp", Dir / "RLE8.BMP");
    fs::copy_file(corpus / "rle4-5x2.bmp", Dir / "RLE4.BMP");
    fs::copy_file(corpus / "mono-8x2.bmp", Dir / "MONO.BMP");
    const struct {
        const char* Item;
        Integer W, H;
    } cases[] = {{"C:\\STRIPES.BMP", 40, 40}, {"C:\\STRIPES.BMP", 11, 10},
                 {"C:\\TALL.BMP", 17, 33},    {"C:\\RLE8.BMP", 37, 23},
                 {"C:\\RLE4.BMP", 12, 40},    {"C:\\MONO.BMP", 30, 13}};
    // 0: the canvas's own mode, left as every new context has it.
    for (const int mode : {0, int(WHITEONBLACK), int(COLORONCOLOR)})
        for (const std::uint32_t rop : {std::uint32_t(SRCCOPY), std::uint32_t(SRCINVERT)}) {
            for (const auto& c : cases) {
                TQxPicBox* b = nullptr;
                if (mode == 0) {
                    b = NewBox({c.Item});
                } else {
                    auto* m = NewBox<TModePicBox>({c.Item});
                    m->Mode = mode;
                    b = m;
                }
                // Set before the sizes, because their setters repaint and those paints have to use
                // the new copy mode. The same goes for Mode, which NewBox could not yet know in
                // its first paint.
                b->Canvas()->SetCopyMode(rop);
                b->SetPicWidth(c.W);
                b->SetPicHeight(c.H);
                Pump();
                const TRect p = Cell::Pic(c.W, c.H);
                // What the cell held before the thumbnail, and the whole picture stretched on it
                // (sizes of 10 or more: the box bounds smaller ones).
                Surface want(c.W, c.H, ColorToPixel(ListColor));
                Surface whole = DecodeBmp(ReadBytes(Dir / (c.Item + 3)));
                DeviceContext dc(&want);
                // The reference must stretch in the same mode as the box. For 0 both keep the mode
                // that a new context starts with.
                if (mode != 0) dc.SetStretchBltMode(mode);
                dc.StretchBlt(0, 0, c.W, c.H, DeviceContext(&whole), 0, 0, whole.Width(),
                              whole.Height(), rop);
                System().Compose();
                int wrong = 0;
                for (int y = 0; y < c.H; ++y)
                    for (int x = 0; x < c.W; ++x) {
                        const TPoint at = b->ClientToScreen({p.Left + x, p.Top + y});
                        wrong += System().Screen().GetPixel(at.X, at.Y) != want.GetPixel(x, y);
                    }
                EXPECT_EQ(wrong, 0) << c.Item << " onto " << c.W << "x" << c.H << ", rop " << rop
                                    << ", stretch mode " << mode;
                EXPECT_TRUE(Application()->ErrorLog().empty()) << c.Item;
                delete b;
            }
        }
}

// 122 bytes that claim 32768 x 2048 pixels: shown as a thumbnail like any other picture.
TEST_F(QxPicBoxTest, AHugeClaimOfATinyFileCostsOnlyTheThumbnail) {
    // The claim comes to 32768 * 2048 = 67108864 pixels, while the thumbnail has 1600. The size
    // rule doesn't help, as 122 bytes are far below PicMaxSize, so the decoder itself must not
    // make room for the whole picture.
    fs::copy_file(fs::path(QX_TEST_DATA) / "bmp" / "rle8-claims-32768x2048.bmp", Dir / "HUGE.BMP");
    TQxPicBox* b = NewBox({"C:\\HUGE.BMP"});
    const TRect p = Cell::Pic(40, CellH);
    EXPECT_TRUE(Application()->ErrorLog().empty());
    EXPECT_EQ(At(b, p.Left + 20, p.Top + 20), clBlack) << "palette entry 0 where no run lies";
    EXPECT_EQ(At(b, p.Left - 1, p.Top + 20), ListColor) << "within P only";
}

TEST_F(QxPicBoxTest, CentringTruncatesTowardZero) {
    // A thumbnail 3 pixels wider than the cell: (60 - 63) div 2 is -1, not -2.
    Surface ramp(63, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 63; ++x)
            ramp.SetPixel(x, y, MakePixel(std::uint8_t(4 * x), 0, 0));
    WriteBmp("RAMP.BMP", ramp);
    TQxPicBox* b = NewBox({"C:\\RAMP.BMP"});
    b->SetPicWidth(63);
    // The width is bounded by the outer width of 64 and not by the cell's 60, which is how a
    // thumbnail can be wider than its cell.
    ASSERT_EQ(b->PicWidth(), 63) << "within the outer width of 64";
    // With the left edge at -1, column 0 of the cell shows column 1 of the picture, whose red is
    // 4. Rounding down to -2 would show column 2 with a red of 8.
    EXPECT_EQ(At(b, 0, CellH / 2), PixelToColor(MakePixel(4, 0, 0))) << "column 1 at the edge";
}

TEST_F(QxPicBoxTest, LayersFromBackgroundToBevel) {
    WriteBmp("P.BMP", Solid(4, 4, PicColor));
    // A long name in a narrow cell: its text background reaches under the bevel.
    WriteBmp("LONGNAMEX.BMP", Solid(4, 4, PicColor));
    TQxPicBox* b = NewBox({"C:\\LONGNAMEX.BMP", "C:\\P.BMP"});
    TBitmap plate;
    plate.SetSize(2, 2);
    plate.Image().Fill(ColorToPixel(BackColor));
    b->SetBacKPic(&plate);
    b->SetPicHeight(CellH); // the picture runs under the caption
    b->SetCaption(true);
    b->SetBorder(true);
    Repaint(b);
    const TRect p = Cell::Pic(40, CellH);
    const int textH = b->Canvas()->TextHeight("P.BMP");
    const int textW = b->Canvas()->TextWidth("P.BMP");
    // The caption's text ends two pixels above the bottom of the cell, just clear of the bevel.
    const int captionTop = CellH - textH - 2;
    // Item 1, in the second cell.
    const int top = CellH;
    // The point is inside the two-pixel bevel and left of the picture, which starts at column 10,
    // so the background is all that can show here.
    EXPECT_EQ(At(b, 3, top + 3), BackColor) << "the background picture fills the cell";
    EXPECT_EQ(At(b, p.Left + 1, top + 5), PicColor) << "the picture over the background";
    ASSERT_LT(textW, Cell::W - 6) << "the fixture's short name must fit inside the bevel";
    const int textLeft = (Cell::W - textW) / 2;
    // The top row of the text cell is the font's leading: only the text's background.
    EXPECT_EQ(At(b, std::max(textLeft, int(p.Left)), top + captionTop), ListColor)
        << "the caption's background over the picture";
    // The column before the text falls outside the picture if the text is wide and inside it if
    // the text is narrow, so the expected colour follows the measured width.
    EXPECT_EQ(At(b, textLeft - 1, top + captionTop), textLeft - 1 < p.Left ? BackColor : PicColor)
        << "left of the text";
    EXPECT_EQ(At(b, 0, top), clWhite) << "the bevel on top: white top left";
    EXPECT_EQ(At(b, 1, top + 1), clWhite);
    EXPECT_EQ(At(b, Cell::W - 1, top + CellH - 1), clGray) << "gray bottom right";
    EXPECT_EQ(At(b, Cell::W - 2, top + 20), clGray);
    EXPECT_EQ(At(b, 2, top + 20), BackColor) << "two pixels of bevel";

    // Item 0: the text is wider than the cell, and the bevel lies over it.
    const int longW = b->Canvas()->TextWidth("LONGNAMEX.BMP");
    ASSERT_GT(longW, Cell::W) << "the fixture's name must overflow";
    // Centred text wider than the cell starts left of column 0, so its background covers the edge
    // columns, and white here proves that the bevel is drawn after it.
    EXPECT_EQ(At(b, 0, captionTop), clWhite) << "the bevel over the caption";
    EXPECT_EQ(At(b, 2, captionTop), ListColor) << "inside the bevel, the caption's background";
}

// Every cell shows the background as stretching it onto that cell gives, growing and
// shrinking, also in a repaint of part of a cell and after the picture changed.
TEST_F(QxPicBoxTest, BackgroundIsStretchedOntoEveryCell) {
    TQxPicBox* b = NewBox({"C:\\MISSING.BMP", "C:\\GONE.BMP"});
    // The smallest allowed thumbnail keeps the red cross small, so as much of the background as
    // possible can be compared.
    b->SetPicWidth(TQxPicBox::MinPicSize);
    b->SetPicHeight(TQxPicBox::MinPicSize);
    const TRect cross = Cell::Pic(TQxPicBox::MinPicSize, TQxPicBox::MinPicSize);
    // Neighbouring pixels differ, so a background shifted by one pixel is noticed. The seed
    // changes the colours but not the size.
    auto patterned = [](int w, int h, int seed) {
        Surface s(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                s.SetPixel(x, y,
                           MakePixel(std::uint8_t(x * 37 + seed), std::uint8_t(y * 53),
                                     std::uint8_t((x ^ y) * 11 + seed)));
        return s;
    };
    // The cells as the screen shows them, beside the background stretched onto a cell.
    auto check = [&](const Surface& background, const char* what) {
        Surface source = background;
        DeviceContext from(&source);
        Surface expected(Cell::W, CellH, 0);
        DeviceContext to(&expected);
        to.StretchBlt(0, 0, Cell::W, CellH, from, 0, 0, source.Width(), source.Height(), SRCCOPY);
        // After InvalidateRect this Pump is what paints the part. After a Repaint the box is
        // already up to date.
        Pump();
        System().Compose();
        int wrong = 0;
        for (int cell = 0; cell < 2; ++cell)
            for (int y = 0; y < CellH; ++y)
                for (int x = 0; x < Cell::W; ++x) {
                    // Clear of the cross and its two-pixel pen.
                    if (x >= cross.Left - 2 && x < cross.Right + 2 && y >= cross.Top - 2 &&
                        y < cross.Bottom + 2)
                        continue;
                    const TPoint p = b->ClientToScreen({x, cell * CellH + y});
                    wrong += System().Screen().GetPixel(p.X, p.Y) != expected.GetPixel(x, y);
                }
        EXPECT_EQ(wrong, 0) << what;
    };
    // The sizes grow both ways, shrink both ways, fit the cell of 60 by 40 exactly, and shrink in
    // width while growing in height.
    for (const TSize size : {TSize{7, 9}, TSize{90, 55}, TSize{Cell::W, CellH}, TSize{150, 20}}) {
        TBitmap plate;
        plate.SetSize(size.cx, size.cy);
        plate.Image() = patterned(size.cx, size.cy, 0);
        b->SetBacKPic(&plate);
        Repaint(b);
        check(plate.Image(), "whole paint");
        // Part of the second cell, off the cell's corner.
        const TRect part{5, CellH + 7, 31, CellH + 29};
        InvalidateRect(b->Handle(), &part, false);
        check(plate.Image(), "part of a cell");
        // The same size as before with other colours, so a stretched background kept from the last
        // paint and recognised by its size alone would be found out.
        plate.Image() = patterned(size.cx, size.cy, 99);
        b->SetBacKPic(&plate);
        Repaint(b);
        check(plate.Image(), "another picture of the same size");
    }
}

// Repaints may show a picture decoded before, but only while its file is as it was: any
// change, however soon, and a change of the thumbnail's size show at the next paint.
TEST_F(QxPicBoxTest, ARepaintShowsEveryChangeOfAPicture) {
    WriteBmp("OLD.BMP", Solid(4, 4, PicColor));
    // Written before the wait, so that this file is old as well when it is renamed over the other
    // one further down.
    WriteBmp("OTHER.BMP", Solid(4, 4, clMaroon));
    // Files last changed more than a second ago may be remembered.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    TQxPicBox* b = NewBox({"C:\\OLD.BMP"});
    const TRect p = Cell::Pic(40, CellH);
    const int midX = (p.Left + p.Right) / 2, midY = (p.Top + p.Bottom) / 2;
    EXPECT_EQ(At(b, midX, midY), PicColor);
    Repaint(b);
    EXPECT_EQ(At(b, midX, midY), PicColor) << "unchanged";
    // The new file has the same dimensions and so the same length as the old one, and the size
    // alone doesn't give the change away.
    WriteBmp("OLD.BMP", Solid(4, 4, clTeal));
    Repaint(b);
    EXPECT_EQ(At(b, midX, midY), clTeal) << "written again at once";
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    Repaint(b);
    // A renamed file keeps its own modification time, here older than that of the file it
    // replaces. Looking just for a newer time would miss the change.
    fs::rename(Dir / "OTHER.BMP", Dir / "OLD.BMP");
    Repaint(b);
    EXPECT_EQ(At(b, midX, midY), clMaroon) << "another file renamed over it";
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    Repaint(b);
    fs::resize_file(Dir / "OLD.BMP", 0);
    Repaint(b);
    EXPECT_EQ(At(b, midX, midY), clRed) << "emptied: the red cross";
    WriteBmp("OLD.BMP", Solid(4, 4, PicColor));
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    Repaint(b);
    b->SetPicWidth(20);
    // The new thumbnail covers columns 20 to 39. Column 18, read next, belonged to the old one at
    // 10 to 49, so it shows whether the old picture was cleared away.
    const TRect narrow = Cell::Pic(20, CellH);
    EXPECT_EQ(At(b, narrow.Left - 2, midY), ListColor) << "a new thumbnail size";
    EXPECT_EQ(At(b, narrow.Left + 1, midY), PicColor);
    fs::remove(Dir / "OLD.BMP");
    Repaint(b);
    EXPECT_EQ(At(b, midX, midY), clRed) << "removed";
    EXPECT_TRUE(Application()->ErrorLog().empty());
}

// A paint looks at the items' folder once; the next paint sees the folder replaced by
// another, and an item that a link out of the drive took the place of is a failure.
TEST_F(QxPicBoxTest, APaintSeesTheFolderAsItIsNow) {
    WriteBmp("IMG/A.BMP", Solid(4, 4, PicColor));
    // A folder unchanged for a second is remembered between resolves.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    TQxPicBox* b = NewBox({"C:\\IMG\\A.BMP"});
    const TRect p = Cell::Pic(40, CellH);
    const int midX = (p.Left + p.Right) / 2, midY = (p.Top + p.Bottom) / 2;
    EXPECT_EQ(At(b, midX, midY), PicColor);
    Repaint(b);
    fs::rename(Dir / "IMG", Dir / "OLDIMG");
    // Made with lower-case names while the item says C:\IMG\A.BMP: paths on the drive are matched
    // without regard to case, so this is the item's file now.
    WriteBmp("img/a.bmp", Solid(4, 4, clTeal));
    Repaint(b);
    EXPECT_EQ(At(b, midX, midY), clTeal) << "the folder made in its place";
    fs::remove_all(Dir / "img");
    Repaint(b);
    EXPECT_EQ(At(b, midX, midY), clRed) << "no folder: the red cross";
    const TempFolder outside("qx-picbox-out");
    SaveBmpFile(Solid(4, 4, clMaroon), (outside.Path() / "A.BMP").string(), 24);
    // The link bears the name of the item's folder and leads to a valid A.BMP in maroon. A box
    // that followed it would show that colour instead of the red cross.
    fs::create_directory_symlink(outside.Path(), Dir / "IMG");
    Repaint(b);
    EXPECT_EQ(At(b, midX, midY), clRed) << "never a picture from outside the drive";
    EXPECT_TRUE(Application()->ErrorLog().empty());
}

TEST_F(QxPicBoxTest, SelectedFocusedCaptionIsOnTheHighlight) {
    WriteBmp("PIC.BMP", Solid(4, 4, PicColor));
    // The same file twice, so the two cells can differ in nothing but the selection.
    TQxPicBox* b = NewBox({"C:\\PIC.BMP", "C:\\PIC.BMP"});
    b->SetCaption(true);
    b->SetPicHeight(10);
    // The focus is set before the selection because a selected item is drawn just while the box
    // has the focus, as SelectedItemWithoutTheFocusIsNotRedrawn shows.
    b->SetFocus();
    b->SetItemIndex(1);
    Pump();
    const int captionTop = CellH - b->Canvas()->TextHeight("PIC.BMP") - 2;
    const int textLeft = (Cell::W - b->Canvas()->TextWidth("PIC.BMP")) / 2;
    // The text cell's left column is background in every face the tests use.
    EXPECT_EQ(At(b, textLeft, CellH + captionTop + 1), ColorToRGB(clHighlight))
        << "the selected item's name on the highlight";
    EXPECT_EQ(At(b, textLeft, captionTop + 1), ListColor) << "the other one on the list colour";
}

TEST_F(QxPicBoxTest, SelectedItemWithoutTheFocusIsNotRedrawn) {
    WriteBmp("PIC.BMP", Solid(4, 4, PicColor));
    TQxPicBox* b = NewBox({"C:\\PIC.BMP", "C:\\MISSING.BMP"});
    auto* other = new TButton(Form);
    other->SetBounds(200, 10, 50, 25);
    other->SetParent(Form);
    b->SetFocus();
    b->SetItemIndex(0);
    Pump();
    // Changed without a repaint: only a redraw of an item shows it.
    b->SetBorder(true);
    EXPECT_EQ(At(b, 0, 0), ListColor) << "no bevel before a redraw";
    // Taking the focus away changes the look of the selected item, and the box must leave the cell
    // untouched then. Clearing it without drawing would wipe out the picture that is checked next.
    other->SetFocus();
    Pump();
    EXPECT_EQ(At(b, 0, 0), ListColor) << "the item, selected without the focus, is not redrawn";
    EXPECT_EQ(At(b, 20, 20), PicColor) << "and keeps its last drawing";
    b->SetFocus();
    Pump();
    EXPECT_EQ(At(b, 0, 0), clWhite) << "with the focus back it is drawn, bevel and all";

    // A disabled list draws none of its items.
    b->SetEnabled(false);
    b->SetBorder(false);
    // The repaint clears the box to its own colour. As no item is drawn after that, the picture
    // and the cross both disappear.
    Repaint(b);
    EXPECT_EQ(At(b, 20, 20), ListColor) << "disabled: only the list's background";
}

TEST_F(QxPicBoxTest, ReadOnlyBitmapIsShownWhateverTheFileMode) {
    WriteBmp("RO.BMP", Solid(8, 8, PicColor));
    fs::permissions(Dir / "RO.BMP",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const Byte modes[] = {fmOpenReadWrite, fmOpenWrite, Byte(fmOpenReadWrite | 0x40)};
    for (Byte mode : modes) {
        // FileMode decides how Reset opens an untyped file. The box must read the picture whatever
        // it says, and leave it unchanged.
        FileMode = mode;
        TQxPicBox* b = NewBox({"C:\\RO.BMP"});
        EXPECT_EQ(At(b, 20, 20), PicColor) << "mode " << int(mode) << ": the picture";
        EXPECT_TRUE(Application()->ErrorLog().empty()) << "mode " << int(mode) << ": no error";
        EXPECT_EQ(FileMode, mode) << "the program's mode stays as it was";
        delete b;
    }
    // The mode itself still counts for everyone else.
    FileMode = fmOpenReadWrite;
    TFile f;
    AssignFile(f, "C:\\RO.BMP");
    // The counterpart to the loop above: opened for reading and writing, the same file is refused.
    // Without this check the file might simply not be read-only, and the loop would prove nothing.
    EXPECT_THROW(Reset(f), EInOutError);
}

TEST_F(QxPicBoxTest, InvalidBitmapGivesOneErrorBoxAndTheWindowStaysUsable) {
    fs::copy_file(fs::path(QX_TEST_DATA) / "picbox" / "TRUNCATED.BMP", Dir / "BAD.BMP");
    fs::copy_file(fs::path(QX_TEST_DATA) / "picbox" / "TRUNCATED.BMP", Dir / "WORSE.BMP");
    WriteBmp("PIC.BMP", Solid(4, 4, PicColor));
    AnswerBoxes(Form);
    // Built by hand and not with NewBox, because Caption, Border and OnClick have to be set before
    // the first paint, the one that fails and brings up the box.
    auto* b = new TQxPicBox(Form);
    b->SetBounds(10, 10, ListW, ListH);
    b->SetColor(ListColor);
    b->SetItemHeight(CellH);
    b->SetCaption(true);
    b->SetBorder(true);
    b->Items()->Add("C:\\BAD.BMP");
    b->Items()->Add("C:\\PIC.BMP");
    int clicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    b->SetParent(Form);
    Pump();
    ASSERT_EQ(Application()->ShownMessages().size(), 1u) << "the error box";
    ASSERT_EQ(Application()->ErrorLog().size(), 1u);
    // Each failure is reported once. If every paint reported it again, closing the error box would
    // uncover the list, repaint it and bring up the next box without end.
    for (int i = 0; i < 3; ++i)
        Repaint(b);
    EXPECT_EQ(Application()->ShownMessages().size(), 1u) << "closing it did not bring it back";
    // The failure ends the drawing of this item, so the bevel, which comes last, is missing too.
    // The item after it must still be drawn in full.
    EXPECT_EQ(At(b, 0, 0), ListColor) << "the failed item: no bevel";
    EXPECT_EQ(At(b, 20, 20), ListColor) << "and no picture";
    EXPECT_EQ(At(b, 20, CellH + 20), PicColor) << "the other item is drawn";
    EXPECT_EQ(At(b, 0, CellH), clWhite) << "with its bevel";

    // The window goes on working.
    EXPECT_TRUE(IsWindowEnabled(Form->Handle()));
    Click(b->ClientToScreen({20, CellH + 5}));
    EXPECT_EQ(b->ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
    Click(b->ClientToScreen({20, 5}));
    EXPECT_EQ(b->ItemIndex(), 0) << "the failed item can be selected";
    EXPECT_EQ(Application()->ShownMessages().size(), 1u) << "drawing it selected stays quiet";

    // Another file in the item is a new failure, worth a new report.
    b->Items()->SetStrings(0, "C:\\WORSE.BMP");
    Pump();
    EXPECT_EQ(Application()->ShownMessages().size(), 2u) << "a changed item text";
    Repaint(b);
    EXPECT_EQ(Application()->ShownMessages().size(), 2u);
    // So is a new fill.
    b->SetPicPattern("C:\\WORSE.BMP");
    Pump();
    EXPECT_EQ(Application()->ShownMessages().size(), 3u) << "a new PicPattern fill";
    // A repaired file is drawn; should it break again, it is reported again.
    WriteBmp("WORSE.BMP", Solid(4, 4, PicColor));
    Repaint(b);
    EXPECT_EQ(At(b, 20, 20), PicColor) << "the repaired picture";
    fs::copy_file(fs::path(QX_TEST_DATA) / "picbox" / "TRUNCATED.BMP", Dir / "WORSE.BMP",
                  fs::copy_options::overwrite_existing);
    Repaint(b);
    EXPECT_EQ(Application()->ShownMessages().size(), 4u) << "broken again";
}

TEST_F(QxPicBoxTest, HostileFilesFailAsTheBitmapReaderFails) {
    // Each is reported with the message LoadFromFile gives for it.
    for (const char* name : {"TRUNCATED.BMP", "BAREDIB.BMP", "TEXT.BMP"}) {
        fs::copy_file(fs::path(QX_TEST_DATA) / "picbox" / name, Dir / name,
                      fs::copy_options::overwrite_existing);
        const String dosName = String("C:\\") + name;
        String expected;
        try {
            // The expected message comes from the bitmap reader itself, so the test needs no
            // change if the wording does.
            TBitmap().LoadFromFile(dosName);
            ADD_FAILURE() << name << " must not load";
        } catch (const Exception& e) {
            expected = e.Message();
        }
        AnswerBoxes(Form);
        // The log runs on through the loop, so each file is measured against the count before its
        // own box.
        const std::size_t before = Application()->ErrorLog().size();
        TQxPicBox* b = NewBox({dosName});
        ASSERT_EQ(Application()->ErrorLog().size(), before + 1) << name << ": one report";
        EXPECT_EQ(Application()->ErrorLog().back(), expected) << name;
        delete b;
    }
}

TEST_F(QxPicBoxTest, PipeNamedLikeAPictureIsARedCrossWithoutWaiting) {
    // Opening a named pipe for reading normally waits until someone opens it for writing, and
    // nobody does here. The box has to look at the kind of file first, or the test would hang in
    // NewBox.
    ASSERT_EQ(::mkfifo((Dir / "PIPE.BMP").c_str(), 0644), 0);
    TQxPicBox* b = NewBox({"C:\\PIPE.BMP"});
    const TRect p = Cell::Pic(40, CellH);
    EXPECT_EQ(At(b, (p.Left + p.Right) / 2, (p.Top + p.Bottom) / 2), clRed)
        << "no ordinary file, and no writer waited for";
    EXPECT_TRUE(Application()->ErrorLog().empty());
}

TEST_F(QxPicBoxTest, EmptyBackgroundPicturePaintsNothing) {
    TQxPicBox* b = NewBox({"C:\\MISSING.BMP"});
    // Column 2 lies left of the thumbnail's first column, 10, so a background drawn by mistake
    // would be seen here and not be hidden by the cross.
    EXPECT_EQ(At(b, 2, 2), ListColor) << "the list's colour shows through";
    EXPECT_TRUE(Application()->ErrorLog().empty());
}

TEST_F(QxPicBoxTest, BorderAndCaptionShowOnlyAtTheNextPaint) {
    TQxPicBox* b = NewBox({"C:\\MISSING.BMP"});
    // Unlike SetPicWidth and SetPicHeight, this setter doesn't repaint, so a program that wants
    // the change seen at once has to invalidate the box itself.
    b->SetBorder(true);
    EXPECT_EQ(At(b, 0, 0), ListColor) << "stored only";
    Repaint(b);
    EXPECT_EQ(At(b, 0, 0), clWhite) << "shown by the next paint";
}

} // namespace
} // namespace qx::test
