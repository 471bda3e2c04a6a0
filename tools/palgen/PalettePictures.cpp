/*
 * Draws the designer's palette pictures with pixel-drawing calls and saves them as bitmaps. Each
 * picture is a function that paints onto a silver GlyphPad, and the Drawings table ties those
 * functions to class names. MakePalettePictures registers the classes, filters them through
 * IsPlaceable, looks up a drawing by name and runs it on a fresh pad; WritePalettePictures saves
 * the results. The drawing functions share no mutable state, but within one function the order of
 * calls matters, because later shapes paint over earlier ones. Coordinates are fixed for a
 * 24-pixel square, running from 0 to 23.
 */
#include "tools/palgen/PalettePictures.h"

#include "components/RegisterComponents.h"
#include "gfx/Bmp.h"
#include "rtl/Exceptions.h"
#include "tools/btngen/GlyphPad.h"
#include "ui/ClassRegistry.h"
#include "ui/Form.h"
#include "ui/Menus.h"

#include <filesystem>
#include <functional>

namespace qx::palgen {
namespace {

using btngen::GlyphPad;
using namespace btngen::ink;

// ---------------------------------------------------------------------------------------------
// Parts several pictures share, so that a list, a button face or a window looks the same
// wherever it appears.

// A white field with a sunken edge, as edits and lists have.
void Field(GlyphPad& p, int x0, int y0, int x1, int y1) {
    // The white box goes first, since the edge lines are painted over it. The two dark lines run
    // only along the top and left, so contents should start at x0 + 2, y0 + 2.
    p.Box(x0, y0, x1, y1, White);
    p.HLine(x0, x1, y0, Gray);
    p.VLine(x0, y0, y1, Gray);
    p.HLine(x0 + 1, x1 - 1, y0 + 1, Black);
    p.VLine(x0 + 1, y0 + 1, y1 - 1, Black);
}

// A raised button face with a black outline.
void Face(GlyphPad& p, int x0, int y0, int x1, int y1) {
    p.Box(x0, y0, x1, y1, Silver, Black);
    // The white lines stop at x1 - 2 and y1 - 2, leaving the top right and bottom left inner
    // corners to the gray shadow. The highlight and the shadow therefore never overlap.
    p.HLine(x0 + 1, x1 - 2, y0 + 1, White);
    p.VLine(x0 + 1, y0 + 1, y1 - 2, White);
    p.HLine(x0 + 1, x1 - 1, y1 - 1, Gray);
    p.VLine(x1 - 1, y0 + 1, y1 - 1, Gray);
}

// Rows of text in a list, every other one shorter, the chosen one navy.
void ListRows(GlyphPad& p, int x0, int y0, int x1, int y1, int chosen) {
    // y is the middle of a row and rows are 3 pixels apart, so the chosen row's three-pixel bar
    // fits without touching its neighbours' text. ListBox passes 4 to 21, which gives rows at 4,
    // 7, 10, 13, 16 and 19; with chosen = 2 the bar covers 9 to 11.
    for (int i = 0, y = y0; y + 1 <= y1; ++i, y += 3) {
        if (i == chosen) {
            p.Box(x0, y - 1, x1, y + 1, Navy);
            p.HLine(x0 + 1, x1 - 2, y, White);
        } else {
            p.HLine(x0 + 1, i % 2 ? x1 - 4 : x1 - 1, y, Black);
        }
    }
}

// An arrow head of a scroll bar, pointing up (dy < 0) or down, left (dx < 0) or right.
void ArrowHead(GlyphPad& p, int cx, int cy, int dx, int dy) {
    // (cx, cy) is the tip, and each step away from it widens the head by one pixel on both sides.
    // With cx = 3, cy = 11 and dx = -1, columns 3, 4 and 5 are 1, 3 and 5 pixels high.
    for (int i = 0; i < 3; ++i) {
        if (dy != 0) p.HLine(cx - i, cx + i, cy + (dy < 0 ? i : -i), Black);
        if (dx != 0) p.VLine(cx + (dx < 0 ? i : -i), cy - i, cy + i, Black);
    }
}

// The outline of a folder is the union of two rectangles: the body, starting one row below y0, and
// a tab over roughly the left third. For x0 = 3 and x1 = 14 the tab spans columns 4 to 6, as 11 /
// 3 is cut to 3.
void FolderShape(GlyphPad& p, int x0, int y0, int x1, int y1, Pixel body) {
    p.Blob(
        [=](int x, int y) {
            return (x >= x0 && x <= x1 && y >= y0 + 1 && y <= y1) ||
                   (x >= x0 + 1 && x <= x0 + (x1 - x0) / 3 && y >= y0 && y <= y0 + 1);
        },
        body, Black);
}

void SmallPage(GlyphPad& p, int x0, int y0, int x1, int y1) {
    p.Box(x0, y0, x1, y1, White, Black);
    p.Dot(x1, y0, Silver);
    p.Dot(x1 - 1, y0 + 1, Black);
    // Text lines sit on every second row and keep two pixels from either side. On the
    // five-pixel-wide pages of FileListBox that leaves a single dot, at y0 + 2.
    for (int y = y0 + 2; y < y1; y += 2)
        p.HLine(x0 + 2, x1 - 2, y, Gray);
}

// A small dialog window: navy title bar, silver body.
void Window(GlyphPad& p, int x0, int y0, int x1, int y1) {
    // The title bar takes the three rows below the outline, so a dialog's own contents have to
    // start at y0 + 4 or lower. With y0 = 1 that is row 5, where OpenDialog puts its arrow.
    p.Box(x0, y0, x1, y1, Silver, Black);
    p.Box(x0 + 1, y0 + 1, x1 - 1, y0 + 3, Navy);
}

// ---------------------------------------------------------------------------------------------
// The framework's classes.

void MainMenu(GlyphPad& p) {
    p.Box(1, 2, 22, 21, White, Black);
    p.Box(2, 3, 21, 5, Navy);
    p.HLine(2, 21, 6, Black);
    p.Art(3, 7, {"kkk.kkk.kkk"});
    p.Box(2, 9, 11, 20, Silver, Black);
    p.Box(3, 12, 10, 14, Navy);
    // The item at row 13 lies in the middle of the navy bar on rows 12 to 14, so it is white;
    // moving the bar means changing the row tested here too.
    for (int y : {10, 13, 16, 18})
        p.HLine(4, 9, y, y == 13 ? White : Black);
}

void PopupMenu(GlyphPad& p) {
    p.Box(5, 4, 20, 21, Silver, Black);
    p.HLine(6, 19, 20, Gray);
    p.VLine(19, 5, 20, Gray);
    p.Box(6, 9, 18, 11, Navy);
    for (int y : {6, 10, 14, 17})
        p.HLine(8, 16, y, y == 10 ? White : Black);
    // The mouse pointer comes last because it overlaps the menu's left edge.
    p.Art(1, 1, {"k", "kk", "kwk", "kwwk", "kwwwk", "kwwkk", "kkwk", "k.kwk", "...k"});
}

void Label(GlyphPad& p) {
    p.Art(5, 3,
          {
              "......kk......",
              "......kk......",
              ".....kkkk.....",
              ".....k..k.....",
              "....kk..kk....",
              "....k....k....",
              "...kk....kk...",
              "...kkkkkkkk...",
              "..kk......kk..",
              "..k........k..",
              ".kk........kk.",
              "kkk........kkk",
          });
    p.HLine(2, 21, 19, Black);
}

void Edit(GlyphPad& p) {
    Field(p, 1, 6, 22, 17);
    p.Art(4, 9,
          {
              ".......k.....",
              ".......k.....",
              ".kkk...kkk...",
              "....k..k..k..",
              ".kkkk..k..k..",
              "k...k..k..k..",
              ".kkkk..kkk...",
          });
    p.VLine(17, 8, 15, Black);
}

void Memo(GlyphPad& p) {
    Field(p, 1, 1, 22, 22);
    p.Box(17, 2, 21, 21, Silver);
    p.VLine(17, 2, 21, Black);
    ArrowHead(p, 19, 4, 0, -1);
    ArrowHead(p, 19, 19, 0, 1);
    // Stepping by 3 flips the parity of y each time, so long and short lines alternate: rows 5, 11
    // and 17 reach column 14, rows 8 and 14 only column 11.
    for (int y = 5; y <= 19; y += 3)
        p.HLine(4, y % 2 ? 14 : 11, y, Black);
}

// "OK" in the pictures' own letters (the pad's font has neither).
void Ok(GlyphPad& p, int x, int y) {
    p.Art(x, y, {".kk..k..k", "k..k.k.k.", "k..k.kk..", "k..k.k.k.", ".kk..k..k"});
}

void Button(GlyphPad& p) {
    Face(p, 1, 5, 22, 18);
    Ok(p, 7, 9);
}

void CheckBox(GlyphPad& p) {
    Field(p, 2, 6, 13, 17);
    p.Art(5, 9, {"......k", ".....kk", "k...kkk", "kk.kkk.", "kkkkk..", ".kkk...", "..k...."});
    p.HLine(16, 22, 10, Black);
    p.HLine(16, 20, 13, Black);
}

void ListBox(GlyphPad& p) {
    Field(p, 1, 1, 22, 22);
    ListRows(p, 3, 4, 20, 21, 2);
}

void ScrollBar(GlyphPad& p) {
    p.Box(0, 7, 23, 16, Silver, Black);
    p.Box(1, 8, 22, 15, Silver);
    // A checkerboard for the track: even rows start at column 8, odd rows at 9. The thumb is drawn
    // last and covers columns 10 to 15, so the pattern stays visible in columns 8 and 9.
    for (int y = 8; y <= 15; ++y)
        for (int x = 8 + y % 2; x <= 15; x += 2)
            p.Dot(x, y, White);
    Face(p, 0, 7, 7, 16);
    Face(p, 16, 7, 23, 16);
    ArrowHead(p, 3, 11, -1, 0);
    ArrowHead(p, 20, 11, 1, 0);
    Face(p, 10, 7, 15, 16);
}

void GroupBox(GlyphPad& p) {
    // Two frames one pixel apart, gray then white, look like an etched groove. The silver box then
    // cuts a gap in the top lines for the caption, so it has to come after the frames and before
    // the text.
    p.Frame(1, 6, 22, 21, Gray);
    p.Frame(2, 7, 23, 22, White);
    p.Box(4, 3, 12, 9, Silver);
    p.Text(5, 4, "AB", Black);
}

void Panel(GlyphPad& p) {
    p.Box(1, 3, 22, 20, Silver);
    p.HLine(1, 22, 3, White);
    p.VLine(1, 3, 20, White);
    p.HLine(1, 22, 20, Gray);
    p.VLine(22, 3, 20, Gray);
    p.HLine(1, 22, 21, Black);
    p.VLine(23, 3, 21, Black);
    // The inner rectangle swaps the colours of the outer edge, gray at the top left and white at
    // the bottom right, which makes it look sunken inside a raised panel.
    p.HLine(5, 18, 8, Gray);
    p.HLine(5, 18, 15, White);
    p.VLine(5, 8, 15, Gray);
    p.VLine(18, 8, 15, White);
}

void BitBtn(GlyphPad& p) {
    Face(p, 0, 5, 23, 18);
    p.Art(3, 8, {"......g", ".....gg", "g...ggg", "gg.ggg.", "ggggg..", ".ggg...", "..g...."});
    Ok(p, 12, 9);
}

void SpeedButton(GlyphPad& p) {
    Face(p, 3, 3, 20, 20);
    p.Art(7, 6,
          {
              ".....kk",
              "....kyk",
              "...kyk.",
              "..kyykk",
              ".kyyyyk",
              "kkkyyk.",
              "..kyk..",
              ".kyk...",
              ".kk....",
              "kk.....",
          });
}

void Timer(GlyphPad& p) {
    p.Box(10, 1, 13, 2, Gray, Black);
    p.Oval(3, 3, 20, 20, White, Black);
    for (int i = 0; i < 12; ++i) {
        // Offsets of the twelve hours from the centre, clockwise from the top; only every third
        // one is drawn.
        static const int dx[] = {0, 4, 7, 8, 7, 4, 0, -4, -7, -8, -7, -4};
        static const int dy[] = {-8, -7, -4, 0, 4, 7, 8, 7, 4, 0, -4, -7};
        if (i % 3 == 0)
            p.Dot(11 + dx[i] * 7 / 8 + (dx[i] > 0), 11 + dy[i] * 7 / 8 + (dy[i] > 0), Black);
    }
    p.Line(11, 12, 11, 6, Black);
    p.Line(12, 12, 16, 12, Red);
    p.Dot(11, 12, Black);
}

void DirectoryListBox(GlyphPad& p) {
    Field(p, 1, 1, 22, 22);
    FolderShape(p, 3, 3, 10, 8, Yellow);
    // The tree line and its branches: each branch meets the left side of a folder at column 8, so
    // moving a folder means moving its branch.
    p.VLine(6, 9, 17, Gray);
    FolderShape(p, 8, 10, 15, 15, Yellow);
    p.HLine(6, 7, 13, Gray);
    FolderShape(p, 8, 16, 15, 21, Olive);
    p.HLine(6, 7, 18, Gray);
}

void FileListBox(GlyphPad& p) {
    Field(p, 1, 1, 22, 22);
    for (int y : {3, 10, 17}) {
        SmallPage(p, 3, y, 7, y + 4);
        p.HLine(10, y == 10 ? 17 : 20, y + 2, Black);
    }
}

void OpenDialog(GlyphPad& p) {
    Window(p, 0, 1, 23, 22);
    FolderShape(p, 3, 8, 14, 18, Olive);
    // The yellow front flap is painted over the lower part of the olive folder, which makes the
    // folder look open.
    p.Poly({{3, 18}, {6, 12}, {18, 12}, {15, 18}}, Yellow, Black);
    p.Art(15, 5, {"..k..", ".kkk.", "kkkkk", "..k..", "..k..", "..k.."});
}

void ColorDialog(GlyphPad& p) {
    Window(p, 0, 1, 23, 22);
    const Pixel colours[] = {Red, Lime, Blue, Yellow, Fuchsia, Aqua, Maroon, Green, Navy};
    // i % 3 picks the column and i / 3 the row, with steps of 6 and 5 that leave one pixel between
    // swatches. Swatch 4 is in the middle, from (9, 11) to (13, 14).
    for (int i = 0; i < 9; ++i)
        p.Box(3 + i % 3 * 6, 6 + i / 3 * 5, 7 + i % 3 * 6, 9 + i / 3 * 5, colours[i], Black);
}

void FontDialog(GlyphPad& p) {
    Window(p, 0, 1, 23, 22);
    p.Art(3, 6,
          {
              "kkkkkkk.......",
              ".kk...k.......",
              ".kk...........",
              ".kk..k........",
              ".kkkkk...nnnnn",
              ".kk..k....nn.n",
              ".kk.......nn..",
              ".kk.......nnnn",
              "kkkk......nn..",
              "..........nn..",
              ".........nnnn.",
          });
    p.HLine(3, 20, 19, Gray);
}

// ---------------------------------------------------------------------------------------------
// The pack's controls.

// The clock panel: a sunken panel showing the time.
void QxPanel(GlyphPad& p) {
    p.Box(0, 6, 23, 17, Silver);
    p.HLine(0, 23, 6, Gray);
    p.VLine(0, 6, 17, Gray);
    p.HLine(0, 23, 17, White);
    p.VLine(23, 6, 17, White);
    p.Box(2, 8, 21, 15, Black);
    p.Text(3, 9, "12:5", Lime);
    p.Dot(19, 9, Lime);
}

// The two-state button: a face with a lit red LED.
void QxBiBtn(GlyphPad& p) {
    Face(p, 1, 3, 22, 20);
    p.Oval(5, 8, 11, 14, Red, Black);
    p.Dot(7, 10, White);
    p.HLine(14, 19, 10, Black);
    p.HLine(14, 18, 13, Black);
}

// The WAV control: a waveform in a dark field.
void QxWAV(GlyphPad& p) {
    p.Box(0, 3, 23, 20, Black);
    p.HLine(1, 22, 11, Green);
    // One amplitude for each column from 1 to 22, so the table and the loop bounds must change
    // together. Values above 8 would leave the dark field, whose top row is 3.
    static const int amp[] = {1, 2, 4, 6, 7, 5, 3, 6, 8, 7, 4, 2, 3, 5, 4, 2, 1, 2, 3, 2, 1, 1};
    // Every third column is one pixel shorter at the bottom, so the wave is not a perfect mirror
    // image. Column 9 has amplitude 8 and runs from 3 to 18.
    for (int x = 1; x <= 22; ++x)
        p.VLine(x, 11 - amp[x - 1], 11 + amp[x - 1] - (x % 3 == 0), Lime);
}

// The gauge: segments, the first ones lit.
void QxGauge(GlyphPad& p) {
    p.Box(0, 6, 23, 17, Black);
    // Segments are two pixels wide with one between them, from columns 2-3 for the first to 20-21
    // for the last.
    for (int i = 0; i < 7; ++i)
        p.Box(2 + i * 3, 8, 3 + i * 3, 15, i < 4 ? Lime : Green);
    p.Dot(22, 6, Gray);
}

// The grab bar: a thin upright bar with grip dots between two panes.
void QxGrabBar(GlyphPad& p) {
    p.Box(1, 1, 8, 22, White, Black);
    p.Box(15, 1, 22, 22, White, Black);
    p.Box(10, 0, 13, 23, Silver);
    p.VLine(10, 0, 23, White);
    p.VLine(13, 0, 23, Gray);
    // Each grip is a gray dot with a white one diagonally below it, filling rows 8 to 15 in four
    // pairs.
    for (int y = 8; y <= 15; y += 2) {
        p.Dot(11, y, Gray);
        p.Dot(12, y + 1, White);
    }
    ArrowHead(p, 3, 11, -1, 0);
    ArrowHead(p, 20, 11, 1, 0);
}

// The 3D label: a letter with its shadow.
void Qx3dLabel(GlyphPad& p) {
    static const std::initializer_list<std::string_view> letter = {
        "kkkkkkkkkk", "kkkkkkkkkk", "....kk....", "....kk....", "....kk....", "....kk....",
        "....kk....", "....kk....", "....kk....", "....kk....", "....kk....", "....kk...."};
    // The letter is first drawn on a scratch pad, and just its black pixels are copied in gray, so
    // the rest of the target is kept. The shadow lies 3 pixels right of and below the front letter
    // and must be drawn first, as the two overlap.
    GlyphPad shadow(PaletteSide, PaletteSide, Silver);
    shadow.Art(9, 7, letter);
    for (int y = 0; y < PaletteSide; ++y)
        for (int x = 0; x < PaletteSide; ++x)
            if (shadow.At(x, y) == Black) p.Dot(x, y, Gray);
    GlyphPad front(PaletteSide, PaletteSide, Silver);
    front.Art(6, 4, letter);
    for (int y = 0; y < PaletteSide; ++y)
        for (int x = 0; x < PaletteSide; ++x)
            if (front.At(x, y) == Black) p.Dot(x, y, x < 8 || y < 6 ? White : Navy);
    // The finished letter has a white crossbar on rows 4 and 5 and a two-pixel stem, white in
    // column 10 and navy in column 11.
    p.Box(6, 4, 15, 5, White);
    p.Box(10, 6, 11, 15, Navy);
    p.VLine(10, 6, 15, White);
}

// The animation: a film strip with a walking figure.
void QxAnimate(GlyphPad& p) {
    p.Box(0, 2, 23, 21, Black);
    // Film holes, two pixels wide at a step of 3. The last starts at 22 and ends at 23, the pad's
    // edge.
    for (int x = 1; x <= 22; x += 3) {
        p.Box(x, 3, x + 1, 4, White);
        p.Box(x, 19, x + 1, 20, White);
    }
    p.Box(1, 6, 22, 17, Teal);
    p.VLine(12, 6, 17, Black);
    p.Oval(5, 7, 7, 9, Yellow);
    p.Line(6, 10, 6, 13, Yellow);
    // Legs apart in the left frame and together in the right one give two phases of a step.
    p.Line(6, 13, 4, 16, Yellow);
    p.Line(6, 13, 8, 16, Yellow);
    p.Oval(16, 7, 18, 9, Yellow);
    p.Line(17, 10, 17, 13, Yellow);
    p.Line(17, 13, 17, 16, Yellow);
}

// The picture box: a list of small pictures.
void QxPicBox(GlyphPad& p) {
    Field(p, 1, 1, 22, 22);
    p.Box(3, 4, 10, 10, Aqua, Black);
    p.Poly({{4, 9}, {6, 6}, {8, 9}}, Green);
    p.Oval(7, 5, 9, 7, Yellow);
    p.HLine(13, 20, 7, Black);
    p.Box(3, 13, 20, 20, Navy);
    p.Box(4, 14, 10, 19, Red, White);
    p.HLine(13, 19, 16, White);
}

// ClassName must match the registered class name exactly, as it is compared as is. The names are
// literals, so the views stay valid.
struct Drawing {
    std::string_view ClassName;
    void (*Draw)(GlyphPad&);
};

// Every class the palette may show, whether registered in this program or not.
constexpr Drawing Drawings[] = {
    {"TMainMenu", MainMenu},
    {"TPopupMenu", PopupMenu},
    {"TLabel", Label},
    {"TEdit", Edit},
    {"TMemo", Memo},
    {"TButton", Button},
    {"TCheckBox", CheckBox},
    {"TListBox", ListBox},
    {"TScrollBar", ScrollBar},
    {"TGroupBox", GroupBox},
    {"TPanel", Panel},
    {"TBitBtn", BitBtn},
    {"TSpeedButton", SpeedButton},
    {"TTimer", Timer},
    {"TFileListBox", FileListBox},
    {"TDirectoryListBox", DirectoryListBox},
    {"TOpenDialog", OpenDialog},
    {"TColorDialog", ColorDialog},
    {"TFontDialog", FontDialog},
    {"TQxPanel", QxPanel},
    {"TQxBiBtn", QxBiBtn},
    {"TQxWAV", QxWAV},
    {"TQxGauge", QxGauge},
    {"TQxGrabBar", QxGrabBar},
    {"TQx3dLabel", Qx3dLabel},
    {"TQxAnimate", QxAnimate},
    {"TQxPicBox", QxPicBox},
};

// Searches the table in order and returns a pointer into it, valid for the whole run, or null for
// an unknown name. Callers must test for null before drawing.
const Drawing* FindDrawing(std::string_view className) {
    for (const Drawing& d : Drawings)
        if (d.ClassName == className) return &d;
    return nullptr;
}

} // namespace

// Forms are excluded along with their descendants, but TMenuItem and TComponent only by identity:
// a creatable class derived from either can still be placed.
bool IsPlaceable(const TClassInfo& info) {
    return info.Create && !info.InheritsFrom(TForm::StaticClassInfo()) &&
           &info != &TMenuItem::StaticClassInfo() && &info != &TComponent::StaticClassInfo();
}

// Sees just what is registered at the time of the call and registers nothing itself. The result
// holds plain pointers and owns none of the class records.
std::vector<const TClassInfo*> PlaceableClasses() {
    std::vector<const TClassInfo*> classes;
    for (const TClassInfo* info : RegisteredClasses())
        if (IsPlaceable(*info)) classes.push_back(info);
    return classes;
}

bool HasDrawing(std::string_view className) {
    return FindDrawing(className) != nullptr;
}

std::vector<btngen::NamedPicture> MakePalettePictures() {
    // Must come before PlaceableClasses, which would otherwise miss the classes registered here.
    RegisterComponentClasses();
    std::vector<btngen::NamedPicture> pictures;
    for (const TClassInfo* info : PlaceableClasses()) {
        const Drawing* d = FindDrawing(info->Name);
        if (!d) throw EInvalidOperation("no palette picture drawn for " + info->Name);
        // A new pad for each class, so nothing of one picture shows through in the next.
        GlyphPad pad(PaletteSide, PaletteSide, Silver);
        d->Draw(pad);
        pictures.push_back({std::string(info->Name) + ".bmp", pad.Image()});
    }
    return pictures;
}

std::vector<std::string> WritePalettePictures(const std::string& folder) {
    std::vector<std::string> written;
    // The whole set is made before the first file is written, so a class without a drawing raises
    // its exception while the folder is still untouched.
    for (const btngen::NamedPicture& p : MakePalettePictures()) {
        const std::string path = (std::filesystem::path(folder) / p.FileName).string();
        // Four bits per pixel can index just 16 colours, so drawings have to keep to the colours
        // of Vga16Palette.
        SaveBmpFile(p.Image, path, 4, Vga16Palette);
        // A path is listed once its save has returned. If a save throws, the list is lost but
        // files saved earlier remain.
        written.push_back(path);
    }
    return written;
}

} // namespace qx::palgen
