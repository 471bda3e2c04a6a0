#include "gfx/FreeTypeFont.h"

#include "rtl/Strings.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_WINFONTS_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>

namespace qx {

// FreeType's library object, shared by every font so that it outlives the last face.
class LibraryHandle {
public:
    LibraryHandle() {
        if (FT_Init_FreeType(&FLib) != 0) FLib = nullptr;
    }
    ~LibraryHandle() {
        if (FLib) FT_Done_FreeType(FLib);
    }
    LibraryHandle(const LibraryHandle&) = delete;
    LibraryHandle& operator=(const LibraryHandle&) = delete;
    FT_Library Get() const { return FLib; }

private:
    FT_Library FLib = nullptr;
};

namespace {

// Far beyond any control's font, small enough that 256 glyphs stay a few megabytes each.
constexpr int MaxPixelHeight = 512;
// An outline face asked for with height 0 gets this em size (12 points at 96 dpi).
constexpr int DefaultEmPixels = 16;
// Shear of a synthesized outline italic: x += y * tan(12 degrees), in 16.16.
constexpr FT_Fixed ItalicShear = 0x3671;
constexpr int GrayThreshold = 128;

std::shared_ptr<LibraryHandle> Library() {
    static const std::shared_ptr<LibraryHandle> lib = std::make_shared<LibraryHandle>();
    return lib->Get() ? lib : nullptr;
}

FT_Face OpenFace(FT_Library lib, const std::string& path, long index) {
    FT_Face face = nullptr;
    if (path.empty() || FT_New_Face(lib, path.c_str(), index, &face) != 0) return nullptr;
    return face;
}

// The rendered bitmap as one byte per pixel, 1 for ink.
std::vector<std::uint8_t> MaskOf(FT_Library lib, const FT_Bitmap& src) {
    const int w = int(src.width);
    const int h = int(src.rows);
    std::vector<std::uint8_t> mask(std::size_t(w) * std::size_t(h), 0);
    if (w == 0 || h == 0) return mask;
    auto fromRows = [&](const FT_Bitmap& b, auto inkAt) {
        for (int y = 0; y < h; ++y) {
            const unsigned char* row = b.pitch >= 0
                                           ? b.buffer + std::ptrdiff_t(y) * b.pitch
                                           : b.buffer + std::ptrdiff_t(h - 1 - y) * -b.pitch;
            for (int x = 0; x < w; ++x)
                mask[std::size_t(y) * w + x] = inkAt(row, x) ? 1 : 0;
        }
    };
    if (src.pixel_mode == FT_PIXEL_MODE_MONO) {
        fromRows(src, [](const unsigned char* row, int x) {
            return (row[x >> 3] >> (7 - (x & 7))) & 1;
        });
    } else if (src.pixel_mode == FT_PIXEL_MODE_GRAY) {
        const int half = std::max(1, (src.num_grays - 1) / 2 + 1);
        fromRows(src, [half](const unsigned char* row, int x) { return row[x] >= half; });
    } else {
        FT_Bitmap gray;
        FT_Bitmap_Init(&gray);
        if (FT_Bitmap_Convert(lib, &src, &gray, 1) == 0 && int(gray.width) == w &&
            int(gray.rows) == h) {
            const int levels = gray.num_grays > 1 ? gray.num_grays : 256;
            const int half = std::max(1, levels * GrayThreshold / 256);
            fromRows(gray, [half](const unsigned char* row, int x) { return row[x] >= half; });
        }
        FT_Bitmap_Done(lib, &gray);
    }
    return mask;
}

// An outline rasterised into the box of whole pixels round its ink: the left and bottom edges
// rounded down, the right and top ones up (of the hinted metrics; of the outline itself when
// sheared, since the metrics are not). FT_Render_Glyph instead rounds a monochrome box to pixel
// centres, which clips a drop-out pixel just outside it; the rasteriser then sets the pixel
// beside it inside the box, so a thin serif's end moves one column. The reference GDI renders
// through its own box as here, and so keeps those pixels where they fall.
void RenderOutline(FT_Library lib, FT_GlyphSlot slot, bool sheared, int ascent, Glyph& g) {
    FT_BBox box;
    if (sheared) {
        FT_Outline_Get_CBox(&slot->outline, &box);
    } else {
        const FT_Glyph_Metrics& m = slot->metrics;
        box = {m.horiBearingX, m.horiBearingY - m.height, m.horiBearingX + m.width, m.horiBearingY};
    }
    box.xMin &= -64;
    box.yMin &= -64;
    box.xMax = (box.xMax + 63) & -64;
    box.yMax = (box.yMax + 63) & -64;
    const int w = int((box.xMax - box.xMin) >> 6);
    const int h = int((box.yMax - box.yMin) >> 6);
    g.Left = int(box.xMin >> 6);
    g.Top = ascent - int(box.yMax >> 6);
    if (w <= 0 || h <= 0 || w > 4 * MaxPixelHeight || h > 4 * MaxPixelHeight) return;
    const int pitch = (w + 7) / 8;
    std::vector<unsigned char> bits(std::size_t(pitch) * std::size_t(h), 0);
    FT_Bitmap target;
    FT_Bitmap_Init(&target);
    target.width = unsigned(w);
    target.rows = unsigned(h);
    target.pitch = pitch;
    target.pixel_mode = FT_PIXEL_MODE_MONO;
    target.num_grays = 2;
    target.buffer = bits.data();
    FT_Outline_Translate(&slot->outline, -box.xMin, -box.yMin);
    if (FT_Outline_Get_Bitmap(lib, &slot->outline, &target) != 0) return;
    g.Width = w;
    g.Height = h;
    g.Mask = MaskOf(lib, target);
}

// Rows sheared to the right, the more the higher they sit in the cell (bottom row unmoved).
void ShearRows(Glyph& g, int cellHeight) {
    if (g.Width == 0 || g.Height == 0) return;
    auto shift = [&](int row) { return std::max(0, (cellHeight - 1 - (g.Top + row)) / 2); };
    const int minShift = shift(g.Height - 1);
    const int maxShift = shift(0);
    const int w = g.Width + maxShift - minShift;
    std::vector<std::uint8_t> out(std::size_t(w) * g.Height, 0);
    for (int y = 0; y < g.Height; ++y) {
        const int d = shift(y) - minShift;
        std::copy_n(g.Mask.begin() + std::ptrdiff_t(y) * g.Width, g.Width,
                    out.begin() + std::ptrdiff_t(y) * w + d);
    }
    g.Left += minShift;
    g.Width = w;
    g.Mask = std::move(out);
}

// Each glyph drawn twice, one pixel apart.
void Embolden(Glyph& g) {
    if (g.Width > 0 && g.Height > 0) {
        const int w = g.Width + 1;
        std::vector<std::uint8_t> out(std::size_t(w) * g.Height, 0);
        for (int y = 0; y < g.Height; ++y)
            for (int x = 0; x < g.Width; ++x)
                if (g.Mask[std::size_t(y) * g.Width + x]) {
                    out[std::size_t(y) * w + x] = 1;
                    out[std::size_t(y) * w + x + 1] = 1;
                }
        g.Width = w;
        g.Mask = std::move(out);
    }
    ++g.Advance;
    ++g.MeasuredAdvance;
}

int Round(double v) {
    return int(std::lround(v));
}

} // namespace

void BuildInk(GlyphInk& ink) {
    const Glyph& g = ink.Shape;
    ink.Runs.clear();
    ink.Box = {};
    bool any = false;
    for (int y = 0; y < g.Height; ++y) {
        const std::uint8_t* row = g.Mask.data() + std::size_t(y) * g.Width;
        for (int x = 0; x < g.Width;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            int end = x;
            while (end < g.Width && row[end])
                ++end;
            ink.Runs.push_back(
                {std::int16_t(g.Top + y), std::int16_t(g.Left + x), std::int16_t(end - x)});
            const TRect r{g.Left + x, g.Top + y, g.Left + end, g.Top + y + 1};
            ink.Box =
                any ? TRect{std::min(ink.Box.Left, r.Left), std::min(ink.Box.Top, r.Top),
                            std::max(ink.Box.Right, r.Right), std::max(ink.Box.Bottom, r.Bottom)}
                    : r;
            any = true;
            x = end;
        }
    }
}

std::vector<BitmapSize> FreeTypeFont::BitmapSizes(const std::string& path) {
    // Files do not change while the program runs; each is read once.
    static std::map<std::string, std::vector<BitmapSize>> known;
    if (auto it = known.find(path); it != known.end()) return it->second;
    std::vector<BitmapSize> sizes;
    if (auto lib = Library()) {
        if (FT_Face probe = OpenFace(lib->Get(), path, -1)) {
            const long count = probe->num_faces;
            FT_Done_Face(probe);
            for (long i = 0; i < count; ++i) {
                FT_Face f = OpenFace(lib->Get(), path, i);
                if (!f) continue;
                FT_WinFNT_HeaderRec h;
                if (FT_Get_WinFNT_Header(f, &h) == 0 && h.pixel_height > 0 &&
                    h.internal_leading < h.pixel_height)
                    sizes.push_back({i, h.pixel_height, h.internal_leading, h.weight});
                FT_Done_Face(f);
            }
        }
    }
    std::sort(sizes.begin(), sizes.end(),
              [](const BitmapSize& a, const BitmapSize& b) { return a.Height < b.Height; });
    known[path] = sizes;
    return sizes;
}

std::shared_ptr<FreeTypeFont> FreeTypeFont::Open(const LogFont& request, const FaceFile& file) {
    std::shared_ptr<FreeTypeFont> font(new FreeTypeFont(request, file));
    if (!font->FLibrary) return nullptr;
    font->FFace = OpenFace(font->FLibrary->Get(), file.Path, file.Index);
    if (!font->FFace || !font->Realise()) return nullptr;
    return font;
}

FreeTypeFont::FreeTypeFont(const LogFont& request, const FaceFile& file)
    : FRequest(request), FSpec(file), FLibrary(Library()) {}

FreeTypeFont::~FreeTypeFont() {
    if (FFace) FT_Done_Face(FFace);
}

bool FreeTypeFont::Realise() {
    if (!(FSpec.Bitmap ? RealiseBitmap() : RealiseOutline())) return false;
    if (FSpec.SynthBold) {
        ++FMetrics.AveCharWidth;
        ++FMetrics.MaxCharWidth;
        ++FMetrics.Overhang;
    }
    if (FSpec.SynthItalic) FMetrics.Overhang += (FMetrics.Height - 1) / 2;
    auto clampLine = [&](TextLine& l) {
        l.Thickness = std::clamp(l.Thickness, 1, FMetrics.Height);
        l.Top = std::clamp(l.Top, 0, FMetrics.Height - l.Thickness);
    };
    clampLine(FUnderline);
    clampLine(FStrikeOut);
    return true;
}

bool FreeTypeFont::RealiseBitmap() {
    FT_WinFNT_HeaderRec h;
    if (FFace->num_charmaps < 1 || FT_Get_WinFNT_Header(FFace, &h) != 0 || h.pixel_height == 0 ||
        h.ascent > h.pixel_height)
        return false;
    // The only character map is not selected by default; once it is, codes are code page bytes.
    if (FT_Set_Charmap(FFace, FFace->charmaps[0]) != 0) return false;
    if (FFace->num_fixed_sizes > 0) FT_Select_Size(FFace, 0);
    FMetrics.Height = h.pixel_height;
    FMetrics.Ascent = h.ascent;
    FMetrics.Descent = h.pixel_height - h.ascent;
    FMetrics.InternalLeading = h.internal_leading;
    FMetrics.ExternalLeading = h.external_leading;
    FMetrics.AveCharWidth = h.avg_width;
    FMetrics.MaxCharWidth = h.max_width;
    const int charAscent = FMetrics.Ascent - FMetrics.InternalLeading;
    FUnderline = {FMetrics.Ascent + 1, 1};
    FStrikeOut = {FMetrics.Ascent - (charAscent + 1) / 3, 1};
    return true;
}

bool FreeTypeFont::RealiseOutline() {
    if (!FT_IS_SCALABLE(FFace) || FFace->units_per_EM == 0) return false;
    FT_Select_Charmap(FFace, FT_ENCODING_UNICODE);
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(FFace, FT_SFNT_OS2));
    const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(FFace, FT_SFNT_POST));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(FFace, FT_SFNT_HHEA));
    const double upem = FFace->units_per_EM;
    double winAscent = os2 && os2->usWinAscent ? os2->usWinAscent : FFace->ascender;
    double winDescent = os2 && os2->usWinAscent ? os2->usWinDescent : -FFace->descender;
    if (winAscent + winDescent <= 0) {
        winAscent = upem;
        winDescent = 0;
    }

    // Negative: the em is the character height; positive: the cell is; 0: the default em.
    const std::int64_t h = FSpec.Height;
    double em = DefaultEmPixels;
    if (h < 0)
        em = double(std::min<std::int64_t>(-h, MaxPixelHeight));
    else if (h > 0)
        em = double(std::min<std::int64_t>(h, MaxPixelHeight)) * upem / (winAscent + winDescent);
    em = std::max(em, 1.0);
    const FT_F26Dot6 em64 = std::max<FT_F26Dot6>(64, FT_F26Dot6(std::lround(em * 64)));
    if (FT_Set_Char_Size(FFace, 0, em64, 72, 72) != 0) return false;
    const double scale = double(em64) / 64.0 / upem;

    if (FSpec.SynthItalic) {
        FT_Matrix shear{0x10000, ItalicShear, 0, 0x10000};
        FT_Set_Transform(FFace, &shear, nullptr);
    }

    FMetrics.Ascent = Round(winAscent * scale);
    FMetrics.Descent = h > 0 ? int(std::min<std::int64_t>(h, MaxPixelHeight)) - FMetrics.Ascent
                             : Round(winDescent * scale);
    FMetrics.Descent = std::max(FMetrics.Descent, 0);
    FMetrics.Height = std::max(1, FMetrics.Ascent + FMetrics.Descent);
    // What the face's Windows ascent and descent hold beyond the em, scaled on its own.
    FMetrics.InternalLeading =
        std::clamp(Round((winAscent + winDescent - upem) * scale), 0, FMetrics.Height);
    // The line spacing the face's designer asked for beyond the cell.
    if (hhea)
        FMetrics.ExternalLeading = std::max(
            0, Round((hhea->Line_Gap + hhea->Ascender - hhea->Descender - winAscent - winDescent) *
                     scale));
    FMetrics.AveCharWidth = os2 ? std::max(1, Round(os2->xAvgCharWidth * scale)) : Round(em / 2);
    // The width of the face's bounding box, as the original reports it.
    FMetrics.MaxCharWidth = std::max(1, Round(double(FFace->bbox.xMax - FFace->bbox.xMin) * scale));
    if (post) {
        const int thick = std::max(1, Round(post->underlineThickness * scale));
        FUnderline = {FMetrics.Ascent - Round(post->underlinePosition * scale) - thick / 2, thick};
    } else {
        FUnderline = {FMetrics.Ascent + 1, 1};
    }
    if (os2 && os2->yStrikeoutSize > 0)
        FStrikeOut = {FMetrics.Ascent - Round(os2->yStrikeoutPosition * scale),
                      std::max(1, Round(os2->yStrikeoutSize * scale))};
    else
        FStrikeOut = {FMetrics.Ascent - FMetrics.Ascent / 3, 1};
    return true;
}

const GlyphInk& FreeTypeFont::LoadGlyph(unsigned char c) const {
    auto ink = std::make_unique<GlyphInk>();
    Glyph& g = ink->Shape;
    const FT_ULong code = FSpec.Bitmap ? FT_ULong(c) : FT_ULong(AnsiToUnicode(c));
    // Index 0 is the face's default character (a box, or the bitmap font's default glyph).
    const FT_UInt index = code ? FT_Get_Char_Index(FFace, code) : 0;
    int measured = -1;
    if (!FSpec.Bitmap && FT_Load_Glyph(FFace, index, FT_LOAD_DEFAULT) == 0)
        measured = int((FFace->glyph->advance.x + 32) >> 6);
    if (FT_Load_Glyph(FFace, index, FT_LOAD_TARGET_MONO) == 0) {
        FT_GlyphSlot slot = FFace->glyph;
        g.Advance = int((slot->advance.x + 32) >> 6);
        g.MeasuredAdvance = measured >= 0 ? measured : g.Advance;
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            RenderOutline(FLibrary->Get(), slot, FSpec.SynthItalic, FMetrics.Ascent, g);
        } else if (slot->format == FT_GLYPH_FORMAT_BITMAP ||
                   FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) == 0) {
            g.Width = int(slot->bitmap.width);
            g.Height = int(slot->bitmap.rows);
            g.Left = slot->bitmap_left;
            g.Top = FMetrics.Ascent - slot->bitmap_top;
            g.Mask = MaskOf(FLibrary->Get(), slot->bitmap);
        }
        if (g.Mask.size() != std::size_t(g.Width) * std::size_t(g.Height)) {
            g.Width = g.Height = 0;
            g.Mask.clear();
        }
    }
    if (FSpec.Bitmap && FSpec.SynthItalic) ShearRows(g, FMetrics.Height);
    if (FSpec.SynthBold) Embolden(g);
    BuildInk(*ink);
    FGlyphs[c] = std::move(ink);
    return *FGlyphs[c];
}

int FreeTypeFont::TextWidth(std::string_view s) const {
    std::int64_t w = 0;
    for (unsigned char c : s)
        w += Ink(c).Shape.MeasuredAdvance;
    return int(std::clamp<std::int64_t>(w, 0, std::numeric_limits<int>::max()));
}

} // namespace qx
