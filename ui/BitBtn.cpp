/*
 * Draws a push button with a picture beside its caption and supplies the standard kinds from a
 * built-in table. SetKind takes a row of that table, sets caption, modal result and Default/Cancel
 * from it, and has LoadKindGlyph paint the picture from character art. Kind() works the other way:
 * it compares the live properties with the same table and answers bkCustom once they differ.
 * Changes to the glyph come back through its OnChange to GlyphChanged, which FSettingKind tells
 * apart from the button's own assignment. For painting, PaintContent measures glyph and caption,
 * CalcLayout places them, and DrawGlyph picks the image for the button's state.
 */
#include "ui/BitBtn.h"

#include "rtl/ScopeExit.h"
#include "rtl/Strings.h"
#include "ui/Canvas.h"
#include "ui/RegisterClasses.h"

#include <algorithm>
#include <string_view>

namespace qx {

namespace {

// The pictures of the standard kinds, as 16-colour pixel art: one character per pixel, rows
// from the top; missing rows and columns are background. The background is olive, the
// transparent colour of the classic pictures.
constexpr int KindGlyphSize = 18;
constexpr TColor KindBackground = clOlive;

// A character without a case, such as the '.' used as filler in the art, gives the background
// colour and so ends up transparent.
TColor ArtColor(char c) {
    switch (c) {
    case 'k': return clBlack;
    case 'm': return clMaroon;
    case 'G': return clGreen;
    case 'n': return clNavy;
    case 'p': return clPurple;
    case 't': return clTeal;
    case 'g': return clGray;
    case 's': return clSilver;
    case 'r': return clRed;
    case 'l': return clLime;
    case 'y': return clYellow;
    case 'b': return clBlue;
    case 'f': return clFuchsia;
    case 'c': return clAqua;
    case 'w': return clWhite;
    default: return KindBackground;
    }
}

// A row may have at most KindGlyphSize characters, which LoadKindGlyph asserts; rows past that
// number are skipped. The empty first rows move a picture down without spelling out background.
constexpr std::string_view DoorArt[] = {
    "",
    "...kkkkkkkkkkkk",
    "...kmmmmmmmmmmk",
    "...kmrrrrrrrrmk",
    "...kmrmmmmmmrmk",
    "...kmrmmmmmmrmk",
    "...kmrrrrrrrrmk",
    "...kmmmmmmmmmmk",
    "...kmmmmmmmyymk",
    "...kmmmmmmmyymk",
    "...kmrrrrrrrrmk",
    "...kmrmmmmmmrmk",
    "...kmrmmmmmmrmk",
    "...kmrrrrrrrrmk",
    "...kmmmmmmmmmmk",
    "..kkkkkkkkkkkkkk",
};
// Shared by bkOK and bkYes in InfoOf's table, so an edit here changes both buttons.
constexpr std::string_view CheckArt[] = {
    "",
    "",
    "..............GG",
    ".............GGG",
    "............GGG",
    "...........GGG",
    "..........GGG",
    "..GG.....GGG",
    "..GGG...GGG",
    "...GGG.GGG",
    "....GGGGG",
    ".....GGG",
    "......G",
};
// Shared by bkCancel and bkAbort.
constexpr std::string_view CrossArt[] = {
    "",
    "",
    "...rr.......rr",
    "...rrr.....rrr",
    "....rrr...rrr",
    ".....rrr.rrr",
    "......rrrrr",
    ".......rrr",
    "......rrrrr",
    ".....rrr.rrr",
    "....rrr...rrr",
    "...rrr.....rrr",
    "...rr.......rr",
};
constexpr std::string_view QuestionArt[] = {
    "",
    "",
    "......nnnnn",
    ".....nn...nn",
    ".....nn...nn",
    "..........nn",
    ".........nn",
    "........nn",
    "........nn",
    "",
    "........nn",
    "........nn",
};
constexpr std::string_view ForbiddenArt[] = {
    "",
    "",
    ".....rrrrrr",
    "...rrr....rrr",
    "..rr.......rrr",
    "..r.......rr.r",
    ".rr......rr..rr",
    ".r......rr....r",
    ".r.....rr.....r",
    ".r....rr......r",
    ".rr..rr......rr",
    "..r.rr.......r",
    "..rrr.......rr",
    "...rrr....rrr",
    ".....rrrrrr",
};
constexpr std::string_view RetryArt[] = {
    "",    "",    "......nnnnn",    "....nn.....nn.n", "...n.........nn", "...n........nnn", "..n",
    "..n", "..n", "...n.........n", "...n.........n",  "....nn.....nn",   "......nnnnn",
};
constexpr std::string_view ArrowArt[] = {
    "",
    "",
    "",
    "",
    "",
    "",
    "..........G",
    "..........GG",
    "..GGGGGGGGGGG",
    "..GGGGGGGGGGGG",
    "..GGGGGGGGGGG",
    "..........GG",
    "..........G",
};
constexpr std::string_view DoubleCheckArt[] = {
    "",
    "",
    ".............GG",
    "............GGG",
    "..........GGGG",
    "....GG...GGGGG",
    "....GGG.GGGGG",
    ".GG..GGGGGGG",
    ".GGG..GGGGG",
    "..GGG..GGG",
    "...GGGGGG",
    "....GGGG",
    ".....GG",
};

// One row of InfoOf's table. Art is a view of one of the constant arrays above, not a copy; an
// empty span means that the kind has no picture.
struct KindInfo {
    const char* Caption; // UTF-8
    TModalResult Result;
    std::span<const std::string_view> Art;
};

// The result of an "all" button, next after mrNo.
constexpr TModalResult AllResult = mrNo + 1;

// The rows are indexed by the enum's value, so they must stay in the order of TBitBtnKind, and a
// new kind needs its row at the same place.
const KindInfo& InfoOf(TBitBtnKind kind) {
    static const KindInfo infos[] = {
        {"", mrNone, {}},
        {"OK", mrOk, CheckArt},
        {"Abbrechen", mrCancel, CrossArt},
        {"&Hilfe", mrNone, QuestionArt},
        {"&Ja", mrYes, CheckArt},
        {"&Nein", mrNo, ForbiddenArt},
        {"&Schließen", mrNone, DoorArt},
        {"Abbrechen", mrAbort, CrossArt},
        {"&Wiederholen", mrRetry, RetryArt},
        {"&Ignorieren", mrIgnore, ArrowArt},
        {"&Alle", AllResult, DoubleCheckArt},
    };
    // The clamp keeps a value outside the enum from reading past the table: it gets the first or
    // the last row.
    return infos[std::clamp(int(kind), int(bkCustom), int(bkAll))];
}

// SetKind applies this and IsCancelKind, and Kind() checks against them. Both directions must use
// the same rule, or a freshly set kind would read back as bkCustom.
bool IsDefaultKind(TBitBtnKind k) {
    return k == bkOK || k == bkYes;
}
bool IsCancelKind(TBitBtnKind k) {
    return k == bkCancel || k == bkNo;
}

// Leaves out the top byte, so that two pixels of the same colour compare equal whatever that byte
// holds.
constexpr Pixel ColorBits = 0x00FFFFFF;
// Pixels at least this light (grey level 0..255) vanish from the greyed picture.
constexpr int GreyedLightLimit = 0xC0;

bool IsInk(Pixel p, Pixel transparent) {
    p &= ColorBits;
    if (p == transparent) return false;
    // Weighted grey level, with green counting most. Pure red gives 255 * 30 / 100 = 76 and is
    // ink; yellow gives 255 * 89 / 100 = 226 and vanishes, as does silver at exactly 192.
    const int level = (PixelRed(p) * 30 + PixelGreen(p) * 59 + PixelBlue(p) * 11) / 100;
    return level < GreyedLightLimit;
}

// The disabled look of an image: its dark parts embossed, light ones gone. `plot` is called
// for the highlight copy first, then for the shadow over it.
template <class Plot>
void Emboss(const Surface& img, const TRect& src, Pixel transparent, Plot plot) {
    const struct {
        int Offset;
        TColor Color;
    } passes[] = {{1, clBtnHighlight}, {0, clBtnShadow}};
    // An ink pixel at (3, 2) of src is plotted as highlight at (4, 3) and then as shadow at (3,
    // 2). The highlight stays visible where no shadow pixel covers it. It can land one pixel
    // beyond the size of src, so a plot with a fixed target must check its bounds.
    for (const auto& pass : passes)
        for (int y = src.Top; y < src.Bottom; ++y)
            for (int x = src.Left; x < src.Right; ++x)
                if (IsInk(img.GetPixel(x, y), transparent))
                    plot(x - src.Left + pass.Offset, y - src.Top + pass.Offset, pass.Color);
}

} // namespace

// The button owns the bitmap for its whole life; SetGlyph copies into it, so this handler stays
// attached.
TBitBtn::TBitBtn(TComponent* owner) : TButton(owner), FGlyph(std::make_unique<TBitmap>()) {
    FGlyph->OnChange = [this](TObject*) { GlyphChanged(); };
}

TBitBtn::~TBitBtn() {
    // The handler captures this, so it is detached before the teardown goes on; a later change
    // would otherwise call into a button that is partly destroyed.
    FGlyph->OnChange = nullptr;
}

const TClassInfo& TBitBtn::StaticClassInfo() {
    // Built once, on the first call. Each StoredWhen applies to the property before it, so Glyph
    // and NumGlyphs are written just for a custom button. The enum names stand in the order of
    // their values.
    static const TClassInfo info =
        ClassBuilder<TBitBtn, TButton>("TBitBtn")
            // A standard kind brings its own glyph and caption.
            .Object("Glyph", &TBitBtn::Glyph)
            .StoredWhen([](const TBitBtn& b) { return b.Kind() == bkCustom; })
            .Enum("Kind", &TBitBtn::Kind, &TBitBtn::SetKind,
                  {"bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo", "bkClose", "bkAbort",
                   "bkRetry", "bkIgnore", "bkAll"},
                  bkCustom)
            .Enum("Layout", &TBitBtn::Layout, &TBitBtn::SetLayout,
                  {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"}, DefaultLayout)
            .Int("Margin", &TBitBtn::Margin, &TBitBtn::SetMargin, DefaultMargin)
            .Int("NumGlyphs", &TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs, DefaultNumGlyphs)
            .StoredWhen([](const TBitBtn& b) { return b.Kind() == bkCustom; })
            .Int("Spacing", &TBitBtn::Spacing, &TBitBtn::SetSpacing, DefaultSpacing)
            .Build();
    return info;
}

void TBitBtn::SetNumGlyphs(TNumGlyphs n) {
    // The lower bound of 1 matters beyond tidiness: PaintContent divides the glyph's width by this
    // number.
    FNumGlyphs = std::clamp<TNumGlyphs>(n, 1, MaxNumGlyphs);
    Invalidate();
}

void TBitBtn::SetLayout(TButtonLayout l) {
    FLayout = l;
    Invalidate();
}

void TBitBtn::SetMargin(Integer m) {
    // Anything below -1 becomes -1, the value CalcLayout reads as automatic; SetSpacing does the
    // same.
    FMargin = std::max<Integer>(m, -1);
    Invalidate();
}

void TBitBtn::SetSpacing(Integer s) {
    FSpacing = std::max<Integer>(s, -1);
    Invalidate();
}

TBitBtnKind TBitBtn::Kind() const {
    if (FKind == bkCustom) return bkCustom;
    // FKind is what was last set, this is what still holds. A bkOK button whose Default is
    // switched off reads as bkCustom, and as bkOK again once Default is back on. A changed picture
    // is different: FModifiedGlyph stays set until SetKind applies a kind again.
    if (IsDefaultKind(FKind) != Default() || IsCancelKind(FKind) != Cancel() ||
        ModalResult() != InfoOf(FKind).Result || FModifiedGlyph)
        return bkCustom;
    return FKind;
}

bool TBitBtn::IsCaptionStored() const {
    const TBitBtnKind kind = Kind();
    // A caption equal to the kind's own need not be written, since SetKind brings it back on
    // loading.
    return kind == bkCustom || Caption() != A(InfoOf(kind).Caption);
}

void TBitBtn::SetKind(TBitBtnKind kind) {
    // Compared with Kind(), not FKind: a bkOK button whose ModalResult was changed reads as
    // bkCustom, so setting bkOK again gets past this line and restores everything. Setting
    // bkCustom on a standard button leaves its caption, picture and other settings as they are.
    if (kind == Kind()) return;
    if (kind != bkCustom) {
        const KindInfo& info = InfoOf(kind);
        SetDefault(IsDefaultKind(kind));
        SetCancel(IsCancelKind(kind));
        // A caption streamed in before the kind is kept.
        if (!Loading() || Caption().empty()) SetCaption(A(info.Caption));
        SetModalResult(info.Result);
        TBitmap picture;
        LoadKindGlyph(kind, picture);
        // Assign reports the change to GlyphChanged. Without the flag that would count as a
        // picture of the user's own, and Kind() would turn to bkCustom. The scope exit clears the
        // flag even if Assign throws.
        FSettingKind = true;
        auto reset = OnScopeExit([this] { FSettingKind = false; });
        FGlyph->Assign(&picture);
        // LoadKindGlyph puts the normal and the disabled image side by side.
        FNumGlyphs = 2;
        FModifiedGlyph = false;
    }
    FKind = kind;
    Invalidate();
}

// Makes a 36 x 18 picture: the art in the left half, its embossed copy in the right. A kind
// without art gives an empty bitmap.
void TBitBtn::LoadKindGlyph(TBitBtnKind kind, TBitmap& out) {
    const KindInfo& info = InfoOf(kind);
    if (info.Art.empty()) {
        out.SetSize(0, 0);
        return;
    }
    const int n = KindGlyphSize;
    out.SetSize(2 * n, n);
    Surface& img = out.Image();
    const Pixel background = ColorToPixel(KindBackground);
    // Filled first, because the art may leave out rows and the ends of rows.
    img.Fill(background);
    for (std::size_t y = 0; y < info.Art.size() && int(y) < n; ++y) {
        const std::string_view row = info.Art[y];
        QX_ASSERT(int(row.size()) <= n);
        for (std::size_t x = 0; x < row.size(); ++x)
            img.SetPixel(int(x), int(y), ColorToPixel(ArtColor(row[x])));
    }
    // Reads the left half and writes the right one, so the source does not change while it is
    // scanned. The check drops highlight pixels that the offset of 1 would push over the edge.
    Emboss(img, {0, 0, n, n}, background, [&](int x, int y, TColor color) {
        if (x < n && y < n) img.SetPixel(n + x, y, ColorToPixel(color));
    });
    // Writing through Image() reports nothing by itself.
    out.Modified();
}

void TBitBtn::GlyphChanged() {
    if (!FSettingKind) {
        FModifiedGlyph = true;
        // A picture given at run time says by its shape how many images it holds.
        const int w = FGlyph->Width(), h = FGlyph->Height();
        // A 32 x 16 picture counts as 2 images; 80 x 16 would be 5, more than MaxNumGlyphs, and
        // counts as 1. With 40 x 16 the width is no multiple of the height and the number stays.
        // While loading, the number is left to the streamed property.
        if (!Loading() && h > 0 && w % h == 0) {
            const int n = w / h;
            FNumGlyphs = TNumGlyphs(n >= 1 && n <= MaxNumGlyphs ? n : 1);
        }
    }
    Invalidate();
}

void TBitBtn::Click() {
    // Asks Kind(), so a close button that was altered into a custom one clicks like a plain
    // button. Without a parent form the ordinary click runs too.
    if (Kind() == bkClose)
        if (TForm* form = GetParentForm(this)) {
            form->Close();
            return;
        }
    TButton::Click();
}

// Centres both parts across the layout's direction, then shares out the room along it. With
// content 75 x 25, glyph 18 x 18, text 20 x 13, glyph left, margin -1 and spacing 4, the margin is
// (75 - 18 - 4 - 20 + 1) / 2 = 17: the glyph goes to (17, 4) and the text to (39, 6).
TBitBtn::TContentLayout TBitBtn::CalcLayout(const TRect& content, TSize glyph, TSize text,
                                            TButtonLayout layout, int margin, int spacing) {
    const int cw = content.Width(), ch = content.Height();
    const bool across = layout == blGlyphLeft || layout == blGlyphRight;
    TPoint g, t;
    if (across) {
        g.Y = (ch - glyph.cy + 1) / 2;
        t.Y = (ch - text.cy + 1) / 2;
    } else {
        g.X = (cw - glyph.cx + 1) / 2;
        t.X = (cw - text.cx + 1) / 2;
    }
    // Spacing separates two things; with one of them missing there is nothing to separate.
    if (text.cx == 0 || glyph.cx == 0) spacing = 0;
    const int room = across ? cw : ch;
    const int glyphLength = across ? glyph.cx : glyph.cy;
    const int textLength = across ? text.cx : text.cy;
    if (margin == -1) {
        if (spacing == -1) {
            // Both automatic: equal gaps before, between and after. In the 75 wide example (75 -
            // 18 - 20) / 3 = 12 puts the glyph at 12 and the text at 42.
            margin = (room - glyphLength - textLength) / 3;
            spacing = margin;
        } else {
            margin = (room - glyphLength - spacing - textLength + 1) / 2;
        }
    } else if (spacing == -1) {
        // Fixed margin, automatic spacing: the text is centred in what the glyph leaves. A margin
        // of 5 gives (75 - 5 - 18 - 20) / 2 = 16, so the text starts at 39.
        spacing = (room - margin - glyphLength - textLength) / 2;
    }
    switch (layout) {
    case blGlyphLeft:
        g.X = margin;
        t.X = g.X + glyph.cx + spacing;
        break;
    case blGlyphRight:
        // For right and bottom the margin counts from the far edge and the text is placed back
        // from the glyph.
        g.X = cw - margin - glyph.cx;
        t.X = g.X - spacing - text.cx;
        break;
    case blGlyphTop:
        g.Y = margin;
        t.Y = g.Y + glyph.cy + spacing;
        break;
    case blGlyphBottom:
        g.Y = ch - margin - glyph.cy;
        t.Y = g.Y - spacing - text.cy;
        break;
    }
    return {{content.Left + g.X, content.Top + g.Y},
            Bounds(content.Left + t.X, content.Top + t.Y, text.cx, text.cy)};
}

void TBitBtn::DrawGlyph(TCanvas* c, TPoint at, TSize size) {
    // PaintContent passes an empty size when there is nothing to draw; returning here also keeps
    // the pixel read below off an empty image.
    if (size.cx <= 0 || size.cy <= 0) return;
    const Surface& img = FGlyph->Image();
    const Pixel transparent = img.GetPixel(0, img.Height() - 1) & ColorBits;
    int index = 0;
    if (!Enabled()) {
        // With no disabled image of its own, the first image is embossed straight onto the canvas.
        // Disabled is tested before pressed and so wins over it.
        if (FNumGlyphs < 2) {
            HDC dc = c->Handle();
            Emboss(img, {0, 0, size.cx, size.cy}, transparent,
                   [&](int x, int y, TColor color) { dc->SetPixel(at.X + x, at.Y + y, color); });
            return;
        }
        index = 1;
    } else if (Down() && FNumGlyphs >= 3) {
        index = 2;
    }
    // With images 16 wide, the pressed one (index 2) starts at x = 32.
    const TRect src = Bounds(index * size.cx, 0, size.cx, size.cy);
    FGlyph->BrushCopyTo(*c->Handle(), Bounds(at.X, at.Y, size.cx, size.cy), src,
                        PixelToColor(transparent), clBtnFace);
}

void TBitBtn::PaintContent(TCanvas* c, const TRect& content) {
    TSize glyph;
    // Fewer columns than images would give a glyph of width 0. A remainder is ignored: 33 columns
    // for 2 images make each 16 wide.
    if (!FGlyph->Empty() && FGlyph->Width() >= FNumGlyphs)
        glyph = {FGlyph->Width() / FNumGlyphs, FGlyph->Height()};
    const TSize text = CaptionSize(c);
    const TContentLayout at = CalcLayout(content, glyph, text, FLayout, FMargin, FSpacing);
    DrawGlyph(c, at.GlyphPos, glyph);
    DrawCaption(c, at.TextRect);
    // The focus rectangle goes round the caption, or round the glyph when there is no caption.
    if (text.cx > 0)
        DrawFocus(c, at.TextRect);
    else if (glyph.cx > 0)
        DrawFocus(c, Bounds(at.GlyphPos.X, at.GlyphPos.Y, glyph.cx, glyph.cy));
}

} // namespace qx
