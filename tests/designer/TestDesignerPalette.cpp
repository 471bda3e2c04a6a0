// The palette pictures (generated, committed, compiled in), the palette's tabs and buttons,
// and the component tree.
#include "backends/headless/HeadlessBackend.h"
#include "components/RegisterComponents.h"
#include "designer/ComponentTree.h"
#include "designer/Palette.h"
#include "gfx/Bmp.h"
#include "rtl/Resources.h"
#include "rtl/Strings.h"
#include "support/ScratchDrive.h"
#include "tools/palgen/PalettePictures.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/ClassRegistry.h"
#include "ui/GroupBox.h"
#include "ui/ListBox.h"
#include "ui/Screen.h"
#include "ui/SpeedButton.h"
#include "ui/Timer.h"
#include "win/WindowSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace qx::test {
namespace {

namespace fs = std::filesystem;

// Built on the source directory given at compile time, so the tests find the committed pictures
// whatever the working directory is.
const fs::path PaletteFolder = fs::path(QX_SOURCE_DIR) / "resources" / "designer";

TEST(PalettePictures, RegeneratingGivesTheCommittedFiles) {
    // The generator writes into a scratch folder, so the committed pictures stay as they are and
    // can serve as the reference.
    test::TempFolder temp("qx-palgen");
    ASSERT_FALSE(temp.Path().empty());
    const std::vector<std::string> written = palgen::WritePalettePictures(temp.Path().string());
    // The names are collected on both sides because the byte comparison alone walks only the files
    // just written. A committed picture whose class is no longer placeable would slip through it.
    std::set<std::string> made, committed;
    for (const std::string& path : written) {
        const std::string name = fs::path(path).filename().string();
        made.insert(name);
        EXPECT_EQ(ReadBytes(path), ReadBytes(PaletteFolder / name))
            << name << " differs from what qx-palgen makes now: run the target "
            << "regenerate-palette-pictures and commit";
    }
    for (const fs::directory_entry& e : fs::directory_iterator(PaletteFolder))
        committed.insert(e.path().filename().string());
    EXPECT_EQ(made, committed) << "one committed picture per placeable class, no others";
}

TEST(PalettePictures, OnePerPlaceableClassEach24By24In16DistinctColours) {
    RegisterComponentClasses();
    const std::vector<const TClassInfo*> classes = palgen::PlaceableClasses();
    std::set<String> names;
    // Gathered in a set, so count() below gives exactly 0 or 1 for a name.
    for (const TClassInfo* c : classes)
        names.insert(c->Name);
    for (const char* absent : {"TForm", "TMenuItem", "TComponent", "TControl", "TWinControl",
                               "TCustomPanel", "TMenu", "TCommonDialog", "TCustomListBox"})
        EXPECT_EQ(names.count(absent), 0u) << absent << " is not placed from the palette";
    for (const char* present : {"TButton", "TTimer", "TMainMenu", "TOpenDialog", "TQxPanel",
                                "TQxPicBox", "TFileListBox", "TSpeedButton"})
        EXPECT_EQ(names.count(present), 1u) << present;

    // Keyed by the whole pixel content: a second class with the same picture finds the key taken,
    // emplace leaves the first entry in place, and the failure message can name the class that
    // came first.
    std::map<std::vector<Pixel>, String> seen;
    for (const TClassInfo* c : classes) {
        BmpInfo info;
        const Surface s =
            LoadBmpFile((PaletteFolder / (std::string(c->Name) + ".bmp")).string(), &info);
        // The size checks must stop the test here, because the copy below reads 24 * 24 = 576
        // pixels in one run and would go past the end of a smaller surface. That 24 is written
        // out, so it has to change together with PaletteSide.
        ASSERT_EQ(s.Width(), palgen::PaletteSide) << c->Name;
        ASSERT_EQ(s.Height(), palgen::PaletteSide) << c->Name;
        // Four bits per pixel allow 16 colours at most.
        EXPECT_EQ(info.BitsPerPixel, 4) << c->Name;
        std::vector<Pixel> pixels(s.Data(), s.Data() + 24 * 24);
        // Counts the pixels that differ from palette entry 7, which is taken as the background.
        // The 60 demanded are about a tenth of the 576, so an empty or nearly empty picture fails.
        int ink = 0;
        for (Pixel p : pixels)
            ink += p != Vga16Palette[7];
        EXPECT_GE(ink, 60) << c->Name << ": a visible figure";
        const auto [it, fresh] = seen.emplace(pixels, c->Name);
        EXPECT_TRUE(fresh) << c->Name << " looks like " << it->second;
    }
}

// The palette on the headless screen.
class PaletteTest : public ::testing::Test {
protected:
    // The window system comes first, since the forms run on it, and the classes are registered
    // before the palette is built. The pump at the end lets the pending messages of showing the
    // form be handled before a test looks at positions or clicks.
    void SetUp() override {
        WindowSystem::Start(std::make_unique<HeadlessBackend>());
        RegisterComponentClasses();
        Application()->CreateForm(FForm);
        FForm->SetBounds(10, 10, 600, 300);
        FPalette = new TComponentPalette(FForm);
        FPalette->SetParent(FForm);
        FPalette->SetAlign(alTop);
        FForm->Show();
        HeadlessBackend::Pump();
    }
    // Taken down in the reverse order: the application and the screen go while the window system
    // is still there.
    void TearDown() override {
        TApplication::Shutdown();
        TScreen::Shutdown();
        WindowSystem::Shutdown();
    }
    // Clicks the middle of the control by screen position, not by calling it, so the control has
    // to be visible and uncovered: a button on another tab must have its tab shown first. The pump
    // makes sure the handlers have run on return.
    void ClickControl(TControl* c) {
        const TPoint p = c->ClientToScreen({c->Width() / 2, c->Height() / 2});
        WindowSystem::Get().InjectMouseMove(p);
        WindowSystem::Get().InjectMouseButton(MouseButton::Left, true, p);
        WindowSystem::Get().InjectMouseButton(MouseButton::Left, false, p);
        HeadlessBackend::Pump();
    }

    // Neither pointer is deleted by the fixture: CreateForm fills in the form, and the palette has
    // that form as its owner.
    TForm* FForm = nullptr;
    TComponentPalette* FPalette = nullptr;
};

TEST_F(PaletteTest, OffersEveryPlaceableClassWithItsPictureAndHint) {
    const std::vector<const TClassInfo*> offered = FPalette->Classes();
    const std::vector<const TClassInfo*> placeable = palgen::PlaceableClasses();
    // Compared as sets, so the order does not count here; the tab test checks it for the Standard
    // tab.
    EXPECT_EQ(std::set<const TClassInfo*>(offered.begin(), offered.end()),
              std::set<const TClassInfo*>(placeable.begin(), placeable.end()));
    for (const TClassInfo* c : offered) {
        TSpeedButton* b = FPalette->ButtonOf(c->Name);
        ASSERT_TRUE(b) << c->Name;
        EXPECT_EQ(b->Hint(), c->Name);
        EXPECT_EQ(b->Glyph()->Width(), 24) << c->Name << ": its compiled-in picture";
        // The resource is looked up by the class name in capitals, TButton as TBUTTON. Its bytes
        // must equal the whole committed file, headers included, which also catches a program
        // built with older pictures.
        const std::span<const std::uint8_t> res =
            FindResource(PaletteResourceType, AnsiUpperCase(c->Name));
        EXPECT_EQ(std::vector<std::uint8_t>(res.begin(), res.end()),
                  ReadBytes(PaletteFolder / (std::string(c->Name) + ".bmp")))
            << c->Name;
    }
}

TEST_F(PaletteTest, TabsGroupTheClassesAsTheClassicPalette) {
    struct Case {
        const char* Class;
        const char* Tab;
    };
    const Case cases[] = {
        {"TMainMenu", "Standard"},       {"TLabel", "Standard"},     {"TGroupBox", "Standard"},
        {"TPanel", "Standard"},          {"TScrollBar", "Standard"}, {"TBitBtn", "Additional"},
        {"TSpeedButton", "Additional"},  {"TTimer", "System"},       {"TFileListBox", "System"},
        {"TDirectoryListBox", "System"}, {"TOpenDialog", "Dialogs"}, {"TQxGauge", "QxTools"},
        {"TQxAnimate", "QxTools"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PaletteTabOf(c.Class), c.Tab) << c.Class;
    // Each comparison adds 0 or 1, so the sum is the number of offered classes on that tab.
    int pack = 0;
    for (const TClassInfo* c : FPalette->Classes())
        pack += PaletteTabOf(c->Name) == "QxTools";
    EXPECT_EQ(pack, 8) << "the eight controls of the pack";
    // A class the tab table does not know lands on Additional.
    EXPECT_EQ(PaletteTabOf("TSomethingNew"), "Additional");
    // Filled in the order of Classes(), so the comparison below fixes the sequence within the tab
    // as well as its members.
    std::vector<String> standard;
    for (const TClassInfo* c : FPalette->Classes())
        if (PaletteTabOf(c->Name) == "Standard") standard.push_back(c->Name);
    EXPECT_EQ(standard,
              (std::vector<String>{"TMainMenu", "TPopupMenu", "TLabel", "TEdit", "TMemo", "TButton",
                                   "TCheckBox", "TListBox", "TScrollBar", "TGroupBox", "TPanel"}));
    // Left to right in that order.
    EXPECT_LT(FPalette->ButtonOf("TMainMenu")->Left(), FPalette->ButtonOf("TLabel")->Left());
    EXPECT_LT(FPalette->ButtonOf("TGroupBox")->Left(), FPalette->ButtonOf("TPanel")->Left());
}

TEST_F(PaletteTest, ClickingATabThenAButtonChoosesItsClassTheArrowGoesBack) {
    EXPECT_EQ(FPalette->PlacingClass(), nullptr);
    EXPECT_TRUE(FPalette->ArrowButton()->Down());
    std::vector<const TClassInfo*> chosen;
    FPalette->OnSelect = [&](const TClassInfo* c) { chosen.push_back(c); };

    // Fetched while its tab is hidden and used again after the switch: changing tabs shows and
    // hides the same buttons.
    TSpeedButton* gauge = FPalette->ButtonOf("TQxGauge");
    EXPECT_FALSE(gauge->Visible()) << "on a tab not shown";
    ClickControl(FPalette->TabButton("QxTools"));
    EXPECT_EQ(FPalette->CurrentTab(), "QxTools");
    ASSERT_TRUE(gauge->Visible());
    EXPECT_FALSE(FPalette->ButtonOf("TButton")->Visible());
    ClickControl(gauge);
    EXPECT_EQ(FPalette->PlacingClass(), FindClass("TQxGauge"));
    EXPECT_TRUE(gauge->Down());
    EXPECT_FALSE(FPalette->ArrowButton()->Down());
    ClickControl(FPalette->ArrowButton());
    EXPECT_EQ(FPalette->PlacingClass(), nullptr);
    EXPECT_FALSE(gauge->Down());
    // Exactly two reports: changing the tab announces nothing, the button reports its class and
    // the arrow reports null. The size is asserted first because the elements are indexed next.
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0], FindClass("TQxGauge"));
    EXPECT_EQ(chosen[1], nullptr);

    // Selecting by name brings the class's tab to the front by itself; a class that is not
    // placeable is refused with false.
    EXPECT_TRUE(FPalette->SelectClass("TTimer"));
    EXPECT_EQ(FPalette->CurrentTab(), "System");
    EXPECT_FALSE(FPalette->SelectClass("TForm"));
}

TEST_F(PaletteTest, ComponentTreeListsByParentAndSelectsWhatIsClicked) {
    TForm* design = new TForm(FForm);
    design->SetName("frmDesign");
    auto* box = new TGroupBox(design);
    box->SetName("grpBox");
    box->SetParent(design);
    auto* hidden = new TButton(design);
    hidden->SetName("btnHidden");
    hidden->SetParent(box);
    // An invisible button and, below, one of a single pixel can hardly be clicked on the form
    // itself, yet both must be listed and selectable in the tree.
    hidden->SetVisible(false);
    auto* tiny = new TButton(design);
    tiny->SetName("btnTiny");
    tiny->SetParent(design);
    tiny->SetBounds(0, 0, 1, 1);
    auto* timer = new TTimer(design);
    timer->SetName("tmrTick");

    TComponentTree* tree = nullptr;
    Application()->CreateForm(tree);
    // The palette's form ends at 10 + 600 = 610, so the tree at 620 is not covered and the clicks
    // reach its list.
    tree->SetBounds(620, 10, 200, 300);
    tree->SetRoot(design);
    tree->Show();
    HeadlessBackend::Pump();
    // Two spaces of indent per level of parent: btnHidden sits in grpBox and gets four. The timer
    // has no parent and follows the controls, directly under the root.
    EXPECT_EQ(tree->Lines(), (std::vector<String>{"frmDesign: TForm", "  grpBox: TGroupBox",
                                                  "    btnHidden: TButton", "  btnTiny: TButton",
                                                  "  tmrTick: TTimer"}));
    std::vector<TComponent*> selected;
    tree->OnSelect = [&](TComponent* c) { selected.push_back(c); };
    TListBox* list = tree->List();
    const int itemHeight = list->ItemHeight();
    for (int line : {2, 3, 4}) {
        const TPoint p = list->ClientToScreen({20, line * itemHeight + itemHeight / 2});
        WindowSystem::Get().InjectMouseMove(p);
        WindowSystem::Get().InjectMouseButton(MouseButton::Left, true, p);
        WindowSystem::Get().InjectMouseButton(MouseButton::Left, false, p);
        HeadlessBackend::Pump();
    }
    EXPECT_EQ(selected, (std::vector<TComponent*>{hidden, tiny, timer}));

    // The group box is the second line, hence index 1.
    tree->SetSelection({box});
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(selected.size(), 3u) << "highlighting from outside fires nothing";
    delete hidden;
    // The five lines become four once the deleted button is left out.
    tree->Rebuild();
    EXPECT_EQ(tree->Lines().size(), 4u);
    // No Rebuild follows this time: the tree has to empty itself when its root is deleted.
    delete design;
    EXPECT_TRUE(tree->Lines().empty()) << "the form gone, the tree forgets it";

    // A root let go of and deleted afterwards is no longer linked to the tree either way.
    auto* other = new TForm(FForm);
    // The form is deleted before the tree, so a link left on either side would be followed into
    // freed memory.
    tree->SetRoot(other);
    tree->SetRoot(nullptr);
    delete other;
    delete tree; // would walk its notification list into the deleted form
}

} // namespace
} // namespace qx::test
