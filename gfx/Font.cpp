#include "gfx/Font.h"

#include "gfx/FreeTypeFont.h"
#include "rtl/Exceptions.h"
#include "rtl/Strings.h"

#include <fontconfig/fontconfig.h>

#include <cstdint>
#include <map>
#include <optional>

namespace qx {

namespace {

// Height 0 asks for a face's default size: a bitmap face's smallest, an outline face at a
// 16-pixel em. Italic bitmap faces are synthesized by shearing the rows, bold ones by drawing
// each glyph twice a pixel apart; outline faces use the real bold and italic files.

// The faces the forms name. Bitmap faces are the code page 1252 Windows fonts of the wine font
// package; outline faces map to the metric-compatible Liberation families.
enum class FaceKind { Bitmap, Outline };

struct KnownFace {
    const char* Name;
    FaceKind Kind;
    const char* Source; // bitmap: file in BitmapFontDir; outline: fontconfig family
    const char* Stem;   // outline: file name stem in OutlineFontDir, tried before fontconfig
};

constexpr KnownFace KnownFaces[] = {
    {"System", FaceKind::Bitmap, "vgasys.fon", nullptr},
    {"MS Sans Serif", FaceKind::Bitmap, "sserife.fon", nullptr},
    {"Small Fonts", FaceKind::Bitmap, "smalle.fon", nullptr},
    {"Times New Roman", FaceKind::Outline, "Liberation Serif", "LiberationSerif"},
    {"Arial", FaceKind::Outline, "Liberation Sans", "LiberationSans"},
    {"Courier New", FaceKind::Outline, "Liberation Mono", "LiberationMono"},
};

// Older names of the same faces that programs of the time still used.
constexpr std::pair<const char*, const char*> FaceAliases[] = {
    {"Helv", "MS Sans Serif"}, {"Tms Rmn", "Times New Roman"}, {"Times", "Times New Roman"},
    {"Helvetica", "Arial"},    {"Courier", "Courier New"},
};

constexpr const char* BitmapFontDir = "/usr/share/wine/fonts/";
constexpr const char* OutlineFontDir = "/usr/share/fonts/truetype/liberation2/";
constexpr const char* DefaultFaceName = "System";
// The last resort when the bitmap fonts are missing.
constexpr const char* FallbackOutlineFace = "Arial";
constexpr int DefaultFontHeight = 16;
// Weight from which a bitmap face counts as bold already (the system font is 700).
constexpr int BoldWeight = 600;
// A shorter name could stand for too many faces to count as a near match.
constexpr std::size_t MinPrefixLength = 4;
// Realised fonts kept for reuse; past this the cache starts afresh (fonts in use stay alive).
constexpr std::size_t MaxCachedFonts = 256;

const KnownFace* FindKnown(std::string_view name) {
    for (const KnownFace& f : KnownFaces)
        if (SameText(name, f.Name)) return &f;
    return nullptr;
}

// Exact name or an older alias.
const KnownFace* KnownOrAlias(std::string_view name) {
    if (const KnownFace* f = FindKnown(name)) return f;
    for (const auto& [alias, face] : FaceAliases)
        if (SameText(name, alias)) return FindKnown(face);
    return nullptr;
}

// A name that starts the other: "Small Font", "Arial Black".
const KnownFace* NearestKnown(std::string_view name) {
    for (const KnownFace& f : KnownFaces) {
        const std::string_view known = f.Name;
        if (name.size() >= MinPrefixLength && name.size() < known.size() &&
            SameText(known.substr(0, name.size()), name))
            return &f;
        if (name.size() > known.size() && SameText(name.substr(0, known.size()), known) &&
            name[known.size()] == ' ')
            return &f;
    }
    return nullptr;
}

struct FcHit {
    std::string Path;
    long Index = 0;
    bool Bold = false;
    bool Italic = false;
};

// Loaded on first need, once, and given back at exit: fontconfig keeps parts of a live
// configuration where a leak checker cannot see them.
class FontConfigHandle {
public:
    FontConfigHandle() : FConfig(FcInitLoadConfigAndFonts()) {}
    ~FontConfigHandle() {
        if (FConfig) FcConfigDestroy(FConfig);
    }
    FontConfigHandle(const FontConfigHandle&) = delete;
    FontConfigHandle& operator=(const FontConfigHandle&) = delete;
    FcConfig* Get() const { return FConfig; }

private:
    FcConfig* FConfig;
};

FcConfig* FontConfig() {
    static const FontConfigHandle config;
    return config.Get();
}

// The installed file of a family, only when fontconfig has that very family (its best match
// for anything else would be some unrelated default face).
std::optional<FcHit> MatchFamily(const std::string& familyUtf8, bool bold, bool italic) {
    FcConfig* config = FontConfig();
    if (!config) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return std::nullopt;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyUtf8.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;

    std::optional<FcHit> hit;
    FcChar8* family = nullptr;
    bool sameFamily = false;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i)
        if (SameText(Utf8ToAnsi(reinterpret_cast<const char*>(family)), Utf8ToAnsi(familyUtf8)))
            sameFamily = true;
    FcChar8* file = nullptr;
    if (sameFamily && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcHit h;
        h.Path = reinterpret_cast<const char*>(file);
        int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) h.Index = index;
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        h.Bold = weight >= FC_WEIGHT_DEMIBOLD;
        h.Italic = slant != FC_SLANT_ROMAN;
        hit = h;
    }
    FcPatternDestroy(match);
    return hit;
}

// Like the classic mapper: the largest size not above the request, else the smallest.
// Negative heights ask for the character height (cell minus internal leading).
std::optional<FaceFile> BitmapSpec(const KnownFace& face, const LogFont& request) {
    const std::string path = std::string(BitmapFontDir) + face.Source;
    const std::vector<BitmapSize> sizes = FreeTypeFont::BitmapSizes(path);
    if (sizes.empty()) return std::nullopt;
    const bool byCharHeight = request.Height < 0;
    const std::int64_t want = byCharHeight ? -std::int64_t(request.Height) : request.Height;
    auto metric = [&](const BitmapSize& s) {
        return byCharHeight ? s.Height - s.InternalLeading : s.Height;
    };
    const BitmapSize* best = nullptr;
    if (request.Height != 0)
        for (const BitmapSize& s : sizes)
            if (metric(s) <= want && (!best || metric(s) > metric(*best))) best = &s;
    if (!best)
        for (const BitmapSize& s : sizes)
            if (!best || metric(s) < metric(*best)) best = &s;
    FaceFile file;
    file.Name = face.Name;
    file.Path = path;
    file.Index = best->Index;
    file.Bitmap = true;
    // Bitmap fonts of the time came in one weight and no italic: the rest is synthesized.
    file.SynthBold = request.Bold && best->Weight < BoldWeight;
    file.SynthItalic = request.Italic;
    return file;
}

// The face's file found by fontconfig; empty (and never opened) when it knows no such family.
FaceFile MatchedSpec(const String& name, const std::string& familyUtf8, const LogFont& request) {
    FaceFile file;
    file.Name = name;
    file.Height = request.Height;
    if (auto hit = MatchFamily(familyUtf8, request.Bold, request.Italic)) {
        file.Path = hit->Path;
        file.Index = hit->Index;
        file.SynthBold = request.Bold && !hit->Bold;
        file.SynthItalic = request.Italic && !hit->Italic;
    }
    return file;
}

// One of our outline faces straight from its file: every family has all four styles.
FaceFile DirectSpec(const KnownFace& face, const LogFont& request) {
    const char* style = request.Bold ? (request.Italic ? "-BoldItalic" : "-Bold")
                                     : (request.Italic ? "-Italic" : "-Regular");
    FaceFile file;
    file.Name = face.Name;
    file.Height = request.Height;
    file.Path = std::string(OutlineFontDir) + face.Stem + style + ".ttf";
    return file;
}

// Candidates are tried in order and worked out only when the one before failed: starting
// fontconfig reads its whole configuration (tens of milliseconds and a megabyte), so it is
// asked only for names none of our own files answer.
class Realiser {
public:
    explicit Realiser(const LogFont& request) : FRequest(request) {}

    bool TryFile(const FaceFile& file) {
        if (!file.Path.empty()) FFont = FreeTypeFont::Open(FRequest, file);
        return bool(FFont);
    }

    bool TryKnown(const KnownFace* face) {
        if (!face) return false;
        if (face->Kind == FaceKind::Bitmap) {
            auto file = BitmapSpec(*face, FRequest);
            return file && TryFile(*file);
        }
        return TryFile(DirectSpec(*face, FRequest)) ||
               TryFile(MatchedSpec(face->Name, face->Source, FRequest));
    }

    std::shared_ptr<const Font> Result() const { return FFont; }

private:
    const LogFont& FRequest;
    std::shared_ptr<const Font> FFont;
};

std::shared_ptr<const Font> Realise(const LogFont& request) {
    Realiser r(request);
    bool found = false;
    if (const KnownFace* known = KnownOrAlias(request.FaceName)) {
        found = r.TryKnown(known);
    } else if (!request.FaceName.empty()) {
        // Any other face installed under exactly that name, else the nearest of ours.
        found = r.TryFile(MatchedSpec(request.FaceName, AnsiToUtf8(request.FaceName), request)) ||
                r.TryKnown(NearestKnown(request.FaceName));
    }
    // Without the bitmap fonts installed, an outline face still lets text show.
    found = found || r.TryKnown(FindKnown(DefaultFaceName)) ||
            r.TryKnown(FindKnown(FallbackOutlineFace));
    if (!found) throw EInvalidOperation(LoadStr(SFontNotFound));
    return r.Result();
}

} // namespace

std::shared_ptr<const Font> Font::Create(const LogFont& request) {
    static std::map<LogFont, std::shared_ptr<const Font>> cache;
    if (auto it = cache.find(request); it != cache.end()) return it->second;
    auto font = Realise(request);
    if (cache.size() >= MaxCachedFonts) cache.clear();
    cache.emplace(request, font);
    return font;
}

std::shared_ptr<const Font> Font::Default() {
    static const std::shared_ptr<const Font> font =
        Create(LogFont{DefaultFaceName, DefaultFontHeight});
    return font;
}

} // namespace qx
