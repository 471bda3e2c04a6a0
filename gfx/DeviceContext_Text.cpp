#include "gfx/DeviceContext.h"

#include "gfx/FreeTypeFont.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace qx {

namespace {

constexpr char PrefixChar = '&';
constexpr char CR = '\r';
constexpr char LF = '\n';

// Four pixels per store; GCC at -O2 leaves a plain fill loop scalar.
using PixelVec = Pixel __attribute__((vector_size(16)));
constexpr int Lanes = int(sizeof(PixelVec) / sizeof(Pixel));

inline void FillSpan(Pixel* p, int n, Pixel value) {
    const PixelVec v = PixelVec{} + value;
    int i = 0;
    for (; i + Lanes <= n; i += Lanes)
        std::memcpy(p + i, &v, sizeof v);
    for (; i < n; ++i)
        p[i] = value;
}

// Short runs dominate glyphs; a loop beats the vector set-up for them.
inline void FillRun(Pixel* p, int n, Pixel value) {
    if (n > 2 * Lanes) {
        FillSpan(p, n, value);
        return;
    }
    for (int i = 0; i < n; ++i)
        p[i] = value;
}

int ClampInt(std::int64_t v) {
    return int(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                        std::numeric_limits<int>::max()));
}

// Glyph ink of any font: FreeType fonts keep it themselves, others get it built once per use.
class InkSource {
public:
    explicit InkSource(const Font& font)
        : FFont(font), FCached(dynamic_cast<const FreeTypeFont*>(&font)) {}

    const GlyphInk& Ink(unsigned char c) {
        if (FCached) return FCached->Ink(c);
        if (!FLocal) FLocal = std::make_unique<std::array<std::unique_ptr<GlyphInk>, 256>>();
        std::unique_ptr<GlyphInk>& slot = (*FLocal)[c];
        if (!slot) {
            slot = std::make_unique<GlyphInk>();
            slot->Shape = FFont.GetGlyph(c);
            BuildInk(*slot);
        }
        return *slot;
    }
    int Advance(unsigned char c) { return Ink(c).Shape.Advance; }
    int Measure(unsigned char c) { return Ink(c).Shape.MeasuredAdvance; }

    TextLine Underline() const {
        if (FCached) return FCached->Underline();
        const TextMetrics& m = FFont.Metrics();
        return {std::clamp(m.Ascent + 1, 0, std::max(0, m.Height - 1)), 1};
    }
    TextLine StrikeOut() const {
        if (FCached) return FCached->StrikeOut();
        const TextMetrics& m = FFont.Metrics();
        return {std::clamp(m.Ascent - (m.Ascent - m.InternalLeading + 1) / 3, 0,
                           std::max(0, m.Height - 1)),
                1};
    }

private:
    const Font& FFont;
    const FreeTypeFont* FCached;
    std::unique_ptr<std::array<std::unique_ptr<GlyphInk>, 256>> FLocal;
};

const Font& FontOf(const FontRef& f) {
    return f ? *f : *Font::Default();
}

// Width of a text as measured: advances and the character extra after each character. The
// overhang of a synthesized face is left out, as the original's extents do (it reports it apart,
// in the metrics); drawn width adds it.
std::int64_t Extent(InkSource& ink, std::string_view text, int extra) {
    std::int64_t w = 0;
    for (unsigned char c : text)
        w += std::int64_t(ink.Measure(c)) + extra;
    return w;
}

// What a line covers when drawn: the wider of its measure and its placed advances, and the
// overhang.
std::int64_t DrawnExtent(InkSource& ink, const Font& font, std::string_view text, int extra) {
    std::int64_t placed = 0;
    for (unsigned char c : text)
        placed += std::int64_t(ink.Advance(c)) + extra;
    return std::max(placed, Extent(ink, text, extra)) +
           (text.empty() ? 0 : font.Metrics().Overhang);
}

// Draws lines of text into disjoint device rectangles that lie inside the surface.
class TextPainter {
public:
    TextPainter(Surface& s, std::span<const TRect> clip, const Font& font, InkSource& ink,
                int extra, Pixel fg, bool opaque, Pixel bg)
        : FSurface(s), FClip(clip), FFont(font), FInk(ink), FExtra(extra), FFg(fg), FOpaque(opaque),
          FBg(bg) {}

    // `marks` are the indices into text of characters underlined as prefixes.
    void Line(std::int64_t x, std::int64_t y, std::string_view text,
              std::span<const std::size_t> marks = {}) {
        if (FClip.empty()) return;
        const TextMetrics& m = FFont.Metrics();
        const std::int64_t width = DrawnExtent(FInk, FFont, text, FExtra);
        if (FOpaque) Fill(x, y, x + width, y + m.Height, FBg);
        for (const TRect& clip : FClip)
            Glyphs(clip, x, y, text);
        const LogFont& style = FFont.Request();
        if (style.Underline) Decorate(FInk.Underline(), x, y, x + width);
        if (style.StrikeOut) Decorate(FInk.StrikeOut(), x, y, x + width);
        if (!marks.empty()) {
            // A prefix's line lies just below the baseline in every face, and ends a pixel
            // before the next character (character extra included) begins.
            const int row = std::min(m.Ascent + 1, m.Height - 1);
            std::int64_t pen = x;
            std::size_t next = 0;
            for (std::size_t i = 0; i < text.size() && next < marks.size(); ++i) {
                // Placed by the measure, as the original places it.
                const int adv = FInk.Measure(static_cast<unsigned char>(text[i]));
                if (marks[next] == i) {
                    Fill(pen, y + row, pen + adv + FExtra - 1, y + row + 1, FFg);
                    ++next;
                }
                pen += std::int64_t(adv) + FExtra;
            }
        }
    }

private:
    void Decorate(TextLine line, std::int64_t x, std::int64_t y, std::int64_t right) {
        Fill(x, y + line.Top, right, y + line.Top + line.Thickness, FFg);
    }

    void Fill(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b, Pixel value) {
        for (const TRect& c : FClip) {
            const int x0 = ClampInt(std::max<std::int64_t>(l, c.Left));
            const int x1 = ClampInt(std::min<std::int64_t>(r, c.Right));
            const int y0 = ClampInt(std::max<std::int64_t>(t, c.Top));
            const int y1 = ClampInt(std::min<std::int64_t>(b, c.Bottom));
            if (x0 >= x1) continue;
            for (int y = y0; y < y1; ++y)
                FillSpan(FSurface.Row(y) + x0, x1 - x0, value);
        }
    }

    void Glyphs(const TRect& clip, std::int64_t x, std::int64_t y, std::string_view text) {
        Pixel* const base = FSurface.Data();
        const std::ptrdiff_t pitch = FSurface.Width();
        const Pixel fg = FFg;
        std::int64_t pen = x;
        for (unsigned char c : text) {
            const GlyphInk& g = FInk.Ink(c);
            const std::int64_t gx = pen;
            // With a character extra the original places each character by its measure.
            pen += std::int64_t(FExtra ? g.Shape.MeasuredAdvance : g.Shape.Advance) + FExtra;
            if (g.Runs.empty()) continue;
            const std::int64_t left = gx + g.Box.Left, right = gx + g.Box.Right;
            const std::int64_t top = y + g.Box.Top, bottom = y + g.Box.Bottom;
            if (right <= clip.Left || left >= clip.Right || bottom <= clip.Top ||
                top >= clip.Bottom)
                continue;
            // Inside the clip rectangle, so gx and y fit in int from here on.
            const int ox = int(gx), oy = int(y);
            if (left >= clip.Left && right <= clip.Right && top >= clip.Top &&
                bottom <= clip.Bottom) {
                for (const GlyphRun& run : g.Runs)
                    FillRun(base + (oy + run.Y) * pitch + ox + run.X, run.Len, fg);
                continue;
            }
            for (const GlyphRun& run : g.Runs) {
                const std::int64_t ry = y + run.Y;
                if (ry < clip.Top || ry >= clip.Bottom) continue;
                const std::int64_t x0 = std::max<std::int64_t>(gx + run.X, clip.Left);
                const std::int64_t x1 = std::min<std::int64_t>(gx + run.X + run.Len, clip.Right);
                if (x0 < x1) FillRun(base + ry * pitch + x0, int(x1 - x0), fg);
            }
        }
    }

    Surface& FSurface;
    std::span<const TRect> FClip;
    const Font& FFont;
    InkSource& FInk;
    int FExtra;
    Pixel FFg;
    bool FOpaque;
    Pixel FBg;
};

// Text with the prefix characters taken out, and where the underlined ones now stand.
struct PrefixedText {
    std::string Text;
    std::vector<std::size_t> Marks;
};

PrefixedText StripPrefixes(std::string_view s) {
    PrefixedText out;
    out.Text.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != PrefixChar) {
            out.Text += s[i];
            continue;
        }
        if (++i >= s.size()) break; // a lone prefix at the end shows nothing
        if (s[i] != PrefixChar) out.Marks.push_back(out.Text.size());
        out.Text += s[i];
    }
    return out;
}

struct TextSpan {
    std::size_t Begin = 0;
    std::size_t End = 0;
    // End of the spaces at a word break, which the line does not show but its measure counts.
    std::size_t MeasuredEnd = 0;
};

// Paragraphs between line breaks: CR LF and LF CR each end one line, as does a lone CR or LF.
void Paragraphs(std::string_view s, std::vector<TextSpan>& out) {
    out.clear();
    if (s.empty()) return;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != CR && s[i] != LF) continue;
        out.push_back({begin, i});
        if (i + 1 < s.size() && (s[i + 1] == CR || s[i + 1] == LF) && s[i + 1] != s[i]) ++i;
        begin = i + 1;
    }
    out.push_back({begin, s.size()});
}

// What DrawText works in, kept between calls: a clock's caption, drawn every second, then
// allocates nothing. Nothing DrawText calls draws text again.
constexpr std::size_t KeptCharacters = 4096;

struct DrawTextScratch {
    std::vector<std::int64_t> Cum;
    std::vector<TextSpan> Paragraphs;
    std::vector<TextSpan> Lines;
    std::vector<TRect> Clip;
    std::vector<std::size_t> Own;
};

// Breaks a paragraph between words so that each line fits `maxWidth`; a word wider than the
// line stands alone and overflows. The spaces at a break belong to no line.
void WrapParagraph(std::string_view s, TextSpan para, const std::vector<std::int64_t>& cum,
                   std::int64_t maxWidth, std::vector<TextSpan>& out) {
    auto width = [&](std::size_t a, std::size_t b) { return cum[b] - cum[a]; };
    std::size_t pos = para.Begin;
    do {
        const std::size_t start = pos;
        std::size_t i = start;
        while (i < para.End && s[i] == ' ')
            ++i;
        std::size_t fitEnd = std::string_view::npos, fitNext = para.End;
        while (i < para.End) {
            std::size_t j = i;
            while (j < para.End && s[j] != ' ')
                ++j;
            std::size_t k = j;
            while (k < para.End && s[k] == ' ')
                ++k;
            if (fitEnd != std::string_view::npos && width(start, j) > maxWidth) break;
            fitEnd = j;
            fitNext = k;
            i = k;
        }
        if (fitEnd == std::string_view::npos) fitEnd = para.End;
        std::size_t spaces = fitEnd;
        while (spaces < fitNext && s[spaces] == ' ')
            ++spaces;
        out.push_back({start, fitEnd, spaces});
        pos = fitNext;
    } while (pos < para.End);
}

} // namespace

void DeviceContext::TextOut(int x, int y, std::string_view text) {
    if (!FTarget || FClip.IsEmpty()) return;
    const Font& font = FontOf(FFont);
    InkSource ink(font);
    {
        // The cell, and the slant or doubling of a synthesized face on either side.
        const std::int64_t extent = DrawnExtent(ink, font, text, FCharExtra);
        const int margin = font.Metrics().Overhang + 1;
        Touch({ClampInt(std::int64_t(x) - margin), y, ClampInt(std::int64_t(x) + extent + margin),
               ClampInt(std::int64_t(y) + font.Metrics().Height)});
    }
    TextPainter painter(*FTarget, FClip.Rects(), font, ink, FCharExtra, ColorToPixel(FTextColor),
                        FBkMode == OPAQUE, ColorToPixel(FBkColor));
    painter.Line(std::int64_t(x) + FOrigin.X, std::int64_t(y) + FOrigin.Y, text);
}

TSize DeviceContext::TextExtent(std::string_view text) const {
    const Font& font = FontOf(FFont);
    InkSource ink(font);
    return {ClampInt(Extent(ink, text, FCharExtra)), font.Metrics().Height};
}

TextMetrics DeviceContext::GetTextMetrics() const {
    return FontOf(FFont).Metrics();
}

int DeviceContext::DrawText(std::string_view text, TRect& r, unsigned format) {
    const Font& font = FontOf(FFont);
    InkSource ink(font);
    const int cell = font.Metrics().Height;
    // Rectangles from callers may span the whole integer range.
    const std::int64_t rw = std::int64_t(r.Right) - r.Left;
    const std::int64_t rh = std::int64_t(r.Bottom) - r.Top;

    static thread_local DrawTextScratch scratch;
    // A long text's measures are not kept for the captions after it.
    if (scratch.Cum.capacity() > KeptCharacters) scratch = DrawTextScratch{};

    // Text without a prefix character is shown as it is.
    PrefixedText stripped;
    std::string_view s = text;
    if (!(format & DT_NOPREFIX) && text.find(PrefixChar) != std::string_view::npos) {
        stripped = StripPrefixes(text);
        s = stripped.Text;
    }

    std::vector<std::int64_t>& cum = scratch.Cum;
    cum.assign(s.size() + 1, 0);
    for (std::size_t i = 0; i < s.size(); ++i)
        cum[i + 1] = cum[i] + ink.Measure(static_cast<unsigned char>(s[i])) + FCharExtra;
    // Lines are measured, broken and aligned by their extents, without the overhang.

    std::vector<TextSpan>& lines = scratch.Lines;
    lines.clear();
    if (format & DT_SINGLELINE) {
        if (!s.empty()) lines.push_back({0, s.size()});
    } else {
        Paragraphs(s, scratch.Paragraphs);
        for (const TextSpan& para : scratch.Paragraphs) {
            if (format & DT_WORDBREAK)
                WrapParagraph(s, para, cum, rw, lines);
            else
                lines.push_back(para);
        }
    }
    auto width = [&](const TextSpan& l) { return cum[l.End] - cum[l.Begin]; };
    const int height = ClampInt(std::int64_t(lines.size()) * cell);

    std::int64_t y = r.Top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = r.Top + rh / 2 - cell / 2; // each half rounded down, as the original does
        else if (format & DT_BOTTOM)
            y = std::int64_t(r.Bottom) - cell;
    }
    if (format & DT_CALCRECT) {
        // The original measures a broken left-aligned line with its trailing spaces, and a
        // single line where it would stand, its offset counted into the height.
        const bool left = !(format & (DT_CENTER | DT_RIGHT));
        std::int64_t widest = 0;
        for (const TextSpan& l : lines)
            widest =
                std::max(widest, cum[left ? std::max(l.End, l.MeasuredEnd) : l.End] - cum[l.Begin]);
        const std::int64_t bottom = y + height;
        r.Right = ClampInt(r.Left + widest);
        r.Bottom = ClampInt(bottom);
        return ClampInt(bottom - r.Top);
    }
    if (!FTarget || FClip.IsEmpty() || lines.empty()) return height;

    Touch((format & DT_NOCLIP) ? ClipBox() : r);
    std::span<const TRect> clip = FClip.Rects();
    if (!(format & DT_NOCLIP)) {
        const TRect box = ToDevice(r);
        std::vector<TRect>& inside = scratch.Clip;
        inside.clear();
        for (const TRect& c : clip) {
            TRect part;
            if (IntersectRect(part, c, box)) inside.push_back(part);
        }
        clip = inside;
        if (clip.empty()) return height;
    }

    TextPainter painter(*FTarget, clip, font, ink, FCharExtra, ColorToPixel(FTextColor),
                        FBkMode == OPAQUE, ColorToPixel(FBkColor));
    std::span<const std::size_t> marks = stripped.Marks;
    for (const TextSpan& l : lines) {
        std::int64_t x = r.Left;
        if (format & DT_CENTER)
            x = r.Left + (rw - width(l)) / 2;
        else if (format & DT_RIGHT)
            x = std::int64_t(r.Right) - width(l);
        // The marks of this line, renumbered from its start.
        std::vector<std::size_t>& own = scratch.Own;
        own.clear();
        while (!marks.empty() && marks.front() < l.End) {
            if (marks.front() >= l.Begin) own.push_back(marks.front() - l.Begin);
            marks = marks.subspan(1);
        }
        painter.Line(x + FOrigin.X, y + FOrigin.Y, s.substr(l.Begin, l.End - l.Begin), own);
        y += cell;
    }
    return height;
}

} // namespace qx
