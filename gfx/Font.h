#pragma once

#include "rtl/Types.h"

#include <compare>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qx {

// What a caller asks for: the face by name and a height as the original takes it (negative:
// character height in pixels, without internal leading; positive: cell height; 0: default).
struct LogFont {
    String FaceName;
    int Height = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 misreads the defaulted comparison
    friend auto operator<=>(const LogFont&, const LogFont&) = default;
};

struct TextMetrics {
    int Height = 0; // cell height: Ascent + Descent
    int Ascent = 0;
    int Descent = 0;
    int InternalLeading = 0;
    int ExternalLeading = 0;
    int AveCharWidth = 0;
    int MaxCharWidth = 0;
    int Overhang = 0; // extra width of synthesized bold or italic
};

// One character rendered monochrome. The mask has Width * Height bytes, 1 where ink is; it is
// placed at (Left, Top) relative to the character cell's top-left corner.
struct Glyph {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int Advance = 0; // where the next character is drawn
    // The advance text is measured with (extents, alignment, line breaks). Outline faces drawn
    // monochrome take Advance from the monochrome hinting but measure with the face's default
    // hinting, as the original does; the two differ by a pixel now and then.
    int MeasuredAdvance = 0;
    std::vector<std::uint8_t> Mask;
};

// A realised font: one face at one size and style, with its metrics and a glyph cache.
// Characters are code page 1252 bytes. Shared and immutable to callers; Create caches by
// request, so asking twice for the same LogFont is cheap.
class Font {
public:
    static std::shared_ptr<const Font> Create(const LogFont& request);
    // The face used when nothing else is set ("System", height 16).
    static std::shared_ptr<const Font> Default();

    virtual ~Font() = default;
    virtual const LogFont& Request() const = 0;
    // Name of the face actually used, after fallback.
    virtual const String& ActualFaceName() const = 0;
    virtual const TextMetrics& Metrics() const = 0;
    virtual const Glyph& GetGlyph(unsigned char c) const = 0;
    // Width of a string without character extra: the sum of the measured advances. Like the
    // original's extents it leaves out the overhang of a synthesized face (Metrics().Overhang).
    virtual int TextWidth(std::string_view s) const = 0;
};

using FontRef = std::shared_ptr<const Font>;

} // namespace qx
