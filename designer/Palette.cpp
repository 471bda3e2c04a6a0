/*
 * Builds a speed button for each registered class that IsPaletteClass accepts and shows them one
 * tab at a time, next to an arrow button. The constructor makes the buttons up front, sorts them
 * by the table and opens the first tab; a later change of tab just moves, shows and hides them.
 * Clicks on a class or on the arrow, and the calls SelectArrow and SelectClass, all end in
 * ChooseButton, which records the class to place and tells OnSelect. Tab buttons form group 1, the
 * arrow and the class buttons group 2, so changing tabs leaves the pending class alone.
 */
#include "designer/Palette.h"

#include "rtl/Resources.h"
#include "rtl/Strings.h"
#include "ui/Bitmap.h"
#include "ui/Brush.h"
#include "ui/Canvas.h"
#include "ui/ClassRegistry.h"
#include "ui/Form.h"
#include "ui/Menus.h"
#include "ui/SpeedButton.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace qx {
namespace {

// A row does two jobs: its text names the tab, and its position gives the order within that tab,
// so moving a row reorders the palette.
struct TabEntry {
    std::string_view ClassName;
    const char* Tab;
};

// As the classic palette grouped them.
constexpr TabEntry TabTable[] = {
    {"TMainMenu", "Standard"},       {"TPopupMenu", "Standard"}, {"TLabel", "Standard"},
    {"TEdit", "Standard"},           {"TMemo", "Standard"},      {"TButton", "Standard"},
    {"TCheckBox", "Standard"},       {"TListBox", "Standard"},   {"TScrollBar", "Standard"},
    {"TGroupBox", "Standard"},       {"TPanel", "Standard"},     {"TBitBtn", "Additional"},
    {"TSpeedButton", "Additional"},  {"TTimer", "System"},       {"TFileListBox", "System"},
    {"TDirectoryListBox", "System"}, {"TOpenDialog", "Dialogs"}, {"TColorDialog", "Dialogs"},
    {"TFontDialog", "Dialogs"},      {"TQxPanel", "QxTools"},    {"TQxBiBtn", "QxTools"},
    {"TQxWAV", "QxTools"},           {"TQxGauge", "QxTools"},    {"TQxGrabBar", "QxTools"},
    {"TQx3dLabel", "QxTools"},       {"TQxAnimate", "QxTools"},  {"TQxPicBox", "QxTools"},
};

constexpr int Gap = 2;
constexpr int ArrowWidth = 28;

// The arrow of "back to selecting", drawn as the classic mouse pointer on silver.
void DrawArrow(TBitmap& bmp) {
    static const char* const rows[] = {
        "k.........", "kk........", "kwk.......", "kwwk......", "kwwwk.....", "kwwwwk....",
        "kwwwwwk...", "kwwwwwwk..", "kwwwwwwwk.", "kwwwwkkkkk", "kwwkwwk...", "kwk.kwwk..",
        "kk..kwwk..", "k....kwwk.", ".....kwwk.", "......kk..",
    };
    bmp.SetSize(16, 16);
    TCanvas* c = bmp.Canvas();
    c->Brush()->SetColor(clSilver);
    c->FillRect({0, 0, 16, 16});
    // The picture is 10 pixels wide and lands in columns 4 to 13 of the 16; a dot leaves the
    // silver background showing.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 10; ++x)
            if (rows[y][x] != '.') c->SetPixel(4 + x, y, rows[y][x] == 'k' ? clBlack : clWhite);
}

} // namespace

const std::vector<String>& PaletteTabs() {
    static const std::vector<String> tabs = {"Standard", "Additional", "System", "Dialogs",
                                             "QxTools"};
    return tabs;
}

// The place of a class on its tab: as the table lists them, unknown ones after.
std::size_t TablePlace(std::string_view className) {
    // The index serves as a sort key: TMainMenu gives 0, TPopupMenu 1, and a class that is not
    // listed gives 27, the size of the table.
    for (std::size_t i = 0; i < std::size(TabTable); ++i)
        if (SameText(TabTable[i].ClassName, className)) return i;
    return std::size(TabTable);
}

String PaletteTabOf(std::string_view className) {
    for (const TabEntry& e : TabTable)
        if (SameText(e.ClassName, className)) return e.Tab;
    return "Additional";
}

bool IsPaletteClass(const TClassInfo& info) {
    // InheritsFrom shuts out every form class, while the two address comparisons shut out exactly
    // one class each; a class derived from TMenuItem would still be offered.
    return info.Create && !info.InheritsFrom(TForm::StaticClassInfo()) &&
           &info != &TMenuItem::StaticClassInfo() && &info != &TComponent::StaticClassInfo();
}

TComponentPalette::TComponentPalette(TComponent* owner) : TPanel(owner) {
    SetBevelOuter(bvNone);
    SetCaption("");
    // 20 + 28 + 3 * 2 = 54: tabs from 2 to 22, buttons from 24 to 52, and a gap left below.
    SetHeight(TabHeight + ButtonSide + 3 * Gap);
    SetShowHint(true);

    FArrow = new TSpeedButton(this);
    FArrow->SetParent(this);
    FArrow->SetBounds(Gap, TabHeight + 2 * Gap, ArrowWidth, ButtonSide);
    FArrow->SetGroupIndex(2);
    FArrow->SetDown(true);
    FArrow->SetHint("Select");
    TBitmap arrow;
    DrawArrow(arrow);
    FArrow->SetGlyph(&arrow);
    FArrow->OnClick = [this](TObject*) { ChooseButton(FArrow, nullptr); };

    int tabX = Gap;
    for (const String& tab : PaletteTabs()) {
        auto* b = new TSpeedButton(this);
        b->SetParent(this);
        b->SetCaption(tab);
        // The width is estimated from the length of the text, not measured: "Standard" has 8
        // characters and gets 12 + 56 = 68 pixels.
        const int w = 12 + 7 * int(tab.size());
        b->SetBounds(tabX, Gap, w, TabHeight);
        b->SetGroupIndex(1);
        tabX += w;
        b->OnClick = [this, tab](TObject*) { ShowTab(tab); };
        FTabs.push_back({tab, b});
    }

    for (const TClassInfo* info : RegisteredClasses()) {
        if (!IsPaletteClass(*info)) continue;
        auto* b = new TSpeedButton(this);
        b->SetParent(this);
        b->SetGroupIndex(2);
        b->SetHint(info->Name);
        // Hidden and without bounds until ShowTab places the buttons of its tab.
        b->SetVisible(false);
        const std::span<const std::uint8_t> picture =
            FindResource(PaletteResourceType, AnsiUpperCase(info->Name));
        if (!picture.empty()) {
            TBitmap glyph;
            glyph.LoadFromBytes(picture);
            b->SetGlyph(&glyph);
        } else {
            // Skips the leading letter, so "TTimer" becomes "Tim".
            b->SetCaption(info->Name.substr(1, 3)); // no picture: the name still tells it
        }
        // Keeps the raw info pointer, as FEntries does, so the registered class info must outlive
        // the palette.
        b->OnClick = [this, b, info](TObject*) { ChooseButton(b, info); };
        FEntries.push_back({info, PaletteTabOf(info->Name), b});
    }
    // Unlisted classes compare equal, and the stable sort leaves them in the order of
    // registration, after the listed ones.
    std::stable_sort(FEntries.begin(), FEntries.end(), [](const Entry& a, const Entry& b) {
        return TablePlace(a.Class->Name) < TablePlace(b.Class->Name);
    });
    ShowTab(PaletteTabs().front());
}

void TComponentPalette::ShowTab(const String& tab) {
    FCurrentTab = tab;
    for (auto& [name, button] : FTabs)
        if (name == tab) button->SetDown(true);
    // The first class button starts at 2 + 28 + 4 = 34, right of the arrow, and the next at 62. A
    // tab name that matches nothing hides all class buttons.
    int x = Gap + ArrowWidth + 2 * Gap;
    for (const Entry& e : FEntries) {
        const bool shown = e.Tab == tab;
        if (shown) {
            e.Button->SetBounds(x, TabHeight + 2 * Gap, ButtonSide, ButtonSide);
            x += ButtonSide;
        }
        e.Button->SetVisible(shown);
    }
}

void TComponentPalette::ChooseButton(TSpeedButton* button, const TClassInfo* cls) {
    button->SetDown(true);
    // Set before the callback, so that a handler asking PlacingClass already sees the new choice.
    FPlacing = cls;
    if (OnSelect) OnSelect(cls);
}

void TComponentPalette::SelectArrow() {
    ChooseButton(FArrow, nullptr);
}

bool TComponentPalette::SelectClass(std::string_view className) {
    for (const Entry& e : FEntries) {
        if (!SameText(e.Class->Name, className)) continue;
        // The tab is opened first so that the pressed button can be seen; an unknown name changes
        // nothing.
        ShowTab(e.Tab);
        ChooseButton(e.Button, e.Class);
        return true;
    }
    return false;
}

TSpeedButton* TComponentPalette::ButtonOf(std::string_view className) const {
    for (const Entry& e : FEntries)
        if (SameText(e.Class->Name, className)) return e.Button;
    return nullptr;
}

TSpeedButton* TComponentPalette::TabButton(const String& tab) const {
    for (auto& [name, button] : FTabs)
        if (name == tab) return button;
    return nullptr;
}

std::vector<const TClassInfo*> TComponentPalette::Classes() const {
    std::vector<const TClassInfo*> classes;
    // FEntries is sorted by table place alone, and the outer loop groups it by tab, which brings
    // unlisted classes in behind the listed ones of "Additional".
    for (const String& tab : PaletteTabs())
        for (const Entry& e : FEntries)
            if (e.Tab == tab) classes.push_back(e.Class);
    return classes;
}

} // namespace qx
