#pragma once

#include "gfx/Font.h"
#include "gfx/Geometry.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct FT_FaceRec_;

namespace qx {

// One horizontal stretch of ink, relative to the character cell's top-left corner.
struct GlyphRun {
    std::int16_t Y = 0;
    std::int16_t X = 0;
    std::int16_t Len = 0;
};

// A glyph with its ink as runs, built once so that drawing only fills stretches of pixels.
// Box is the ink's bounding box in cell coordinates (empty for a blank glyph).
struct GlyphInk {
    Glyph Shape;
    std::vector<GlyphRun> Runs;
    TRect Box;
};

// Builds the runs and the box of a glyph's mask.
void BuildInk(GlyphInk& ink);

// A horizontal line of the cell (underline, strikeout): top row and thickness.
struct TextLine {
    int Top = 0;
    int Thickness = 1;
};

// How a face is to be realised; Font::Create works this out from the request.
struct FaceFile {
    String Name; // the face as the program knows it
    std::string Path;
    long Index = 0;
    bool Bitmap = false;
    bool SynthBold = false;
    bool SynthItalic = false;
    // Outline faces only: the requested height (negative: em size, positive: cell height).
    int Height = 0;
};

// One fixed size of a bitmap font file: its face index and character cell.
struct BitmapSize {
    long Index = 0;
    int Height = 0;
    int InternalLeading = 0;
    int Weight = 0;
};

class LibraryHandle;

// A font realised through FreeType: a Windows bitmap face (code page bytes index its only
// character map) or an outline face (looked up by Unicode), rendered monochrome. Glyphs are
// rendered on first use and kept, so a warm glyph costs an array lookup.
class FreeTypeFont : public Font {
public:
    // Throws nothing: returns null when the file cannot be read as a font.
    static std::shared_ptr<FreeTypeFont> Open(const LogFont& request, const FaceFile& file);
    // The sizes in a bitmap font file, or none when it is missing or no bitmap font.
    static std::vector<BitmapSize> BitmapSizes(const std::string& path);

    FreeTypeFont(const FreeTypeFont&) = delete;
    FreeTypeFont& operator=(const FreeTypeFont&) = delete;
    ~FreeTypeFont() override;

    const LogFont& Request() const override { return FRequest; }
    const String& ActualFaceName() const override { return FSpec.Name; }
    const TextMetrics& Metrics() const override { return FMetrics; }
    const Glyph& GetGlyph(unsigned char c) const override { return Ink(c).Shape; }
    int TextWidth(std::string_view s) const override;

    const GlyphInk& Ink(unsigned char c) const {
        const GlyphInk* g = FGlyphs[c].get();
        return g ? *g : LoadGlyph(c);
    }
    bool IsBitmap() const { return FSpec.Bitmap; }
    TextLine Underline() const { return FUnderline; }
    TextLine StrikeOut() const { return FStrikeOut; }

private:
    FreeTypeFont(const LogFont& request, const FaceFile& file);
    bool Realise();
    bool RealiseBitmap();
    bool RealiseOutline();
    const GlyphInk& LoadGlyph(unsigned char c) const;

    LogFont FRequest;
    FaceFile FSpec;
    std::shared_ptr<LibraryHandle> FLibrary;
    FT_FaceRec_* FFace = nullptr;
    TextMetrics FMetrics;
    TextLine FUnderline;
    TextLine FStrikeOut;
    mutable std::array<std::unique_ptr<GlyphInk>, 256> FGlyphs;
};

} // namespace qx
