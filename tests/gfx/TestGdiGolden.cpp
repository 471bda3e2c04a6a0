// The drawing cases of tests/golden/gdi/cases.txt replayed on the canvas and compared pixel for
// pixel with the pictures the Win32 GDI drew of them (tools/gdiref), and their measurements
// line for line with metrics.txt.
#include "gfx/Bmp.h"
#include "gfx/DeviceContext.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace qx {
namespace {

// Ends in a slash so that file names can be appended directly.
const std::string GoldenDir = std::string(QX_SOURCE_DIR) + "/tests/golden/gdi/";

struct Command {
    // Counted from 1 in cases.txt and shown in the trace when a command fails.
    int Line = 0;
    std::vector<std::string> Words; // a "quoted text" is one word, without its quotes
};

// One picture to replay: the commands run in file order on a canvas of this size. The name also
// selects the reference bitmap and the lines of metrics.txt, so it must be the same in all three
// places.
struct Case {
    std::string Name;
    int Width = 0;
    int Height = 0;
    std::vector<Command> Commands;
};

// Splits a line at blanks, keeping quoted text together: text 4 5 "a # b" gives the four words
// text, 4, 5 and a # b. A carriage return counts as a blank, so files with Windows line ends read
// the same.
std::vector<std::string> Tokenize(const std::string& line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        // A # starts a comment only where a word could begin; inside quotes or in the middle of a
        // word it is ordinary text. Colors are therefore written without a leading #.
        if (i >= line.size() || line[i] == '#') break;
        if (line[i] == '"') {
            const std::size_t end = line.find('"', i + 1);
            // An empty pair of quotes still adds an empty word, which keeps the argument positions
            // right. If the closing quote is absent, the length is huge and substr cuts it to the
            // rest of the line.
            out.push_back(line.substr(i + 1, end - i - 1));
            i = end == std::string::npos ? line.size() : end + 1;
            continue;
        }
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r')
            ++j;
        out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

std::vector<Case> LoadCases() {
    std::vector<Case> cases;
    std::ifstream in(GoldenDir + "cases.txt");
    std::string line;
    // Blank and comment lines are counted too, so the number matches the one an editor shows.
    for (int n = 1; std::getline(in, line); ++n) {
        std::vector<std::string> words = Tokenize(line);
        if (words.empty()) continue;
        // A case line with the wrong number of words is not a header. It becomes a command of the
        // case before it, and Replay then reports it as unknown.
        if (words[0] == "case" && words.size() == 4) {
            cases.push_back(
                {words[1], std::atoi(words[2].c_str()), std::atoi(words[3].c_str()), {}});
            continue;
        }
        // Commands ahead of the first header have no case to belong to and are dropped.
        if (!cases.empty()) cases.back().Commands.push_back({n, std::move(words)});
    }
    return cases;
}

// Loaded once on first use, so an index from CaseIndices means the same case in CaseName and in
// the test body.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = LoadCases();
    return cases;
}

// The reference measurements by case: the lines of metrics.txt without the case name.
std::map<std::string, std::vector<std::string>> LoadMetrics() {
    std::map<std::string, std::vector<std::string>> out;
    std::ifstream in(GoldenDir + "metrics.txt");
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        // Only the first space splits, so quoted text with spaces stays whole. Lines of one case
        // keep their file order, which must be the order of its measuring commands.
        out[line.substr(0, space)].push_back(line.substr(space + 1));
    }
    return out;
}

// Reads RRGGBB, so FF8000 becomes 0xFF8000; the mask drops anything above 24 bits. Text that is
// not hexadecimal gives 0, which is black.
Pixel Rgb(const std::string& hex) {
    return Pixel(std::strtoul(hex.c_str(), nullptr, 16)) & 0xFFFFFF;
}

TColor Color(const std::string& hex) {
    return PixelToColor(Rgb(hex));
}

int Num(const std::string& s) {
    return std::atoi(s.c_str());
}

// The source pictures of the stretch cases, as tools/gdiref builds them.
Pixel SourcePixel(const std::string& kind, int x, int y, int w, int h) {
    // Pixel (1, 0) gets red 58, green 5 and blue 29. The factors 41 and 67 are odd, so red repeats
    // only after 256 columns and green after 256 rows, and a source pixel taken from the wrong
    // place shows up in the comparison.
    if (kind == "grid")
        return Pixel(((x * 41 + 17) & 0xFF) << 16 | ((y * 67 + 5) & 0xFF) << 8 |
                     (((x ^ y) * 29) & 0xFF));
    // Thin black lines on white at columns 0, 3, 6 and rows 1, 5, 9. Shrinking can lose or keep
    // such lines depending on the stretch mode; the dots below are the opposite, single white
    // pixels on black.
    if (kind == "bars") return (x % 3 == 0 || y % 4 == 1) ? 0x000000 : 0xFFFFFF;
    if (kind == "dots") return (x % 3 == 1 && y % 2 == 0) ? 0xFFFFFF : 0x000000;
    if (kind == "frame") {
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return 0xFF0000;
        // A dark block around the center: with w = 24 and h = 16 it covers columns 9 to 15 and
        // rows 5 to 11.
        if (std::abs(x - w / 2) < w / 6 && std::abs(y - h / 2) < h / 4) return 0x202020;
        return 0xF0F0E0;
    }
    ADD_FAILURE() << "unknown source kind " << kind;
    return 0;
}

PenStyle Style(const std::string& s) {
    static const std::map<std::string, PenStyle> names = {
        {"solid", PenStyle::Solid}, {"dash", PenStyle::Dash},
        {"dot", PenStyle::Dot},     {"dashdot", PenStyle::DashDot},
        {"null", PenStyle::Clear},  {"insideframe", PenStyle::InsideFrame}};
    auto it = names.find(s);
    if (it != names.end()) return it->second;
    // An unknown name fails the test but does not stop it; the solid pen lets the remaining
    // commands run and report as well.
    ADD_FAILURE() << "unknown pen style " << s;
    return PenStyle::Solid;
}

// Turns a list such as center|vcenter|singleline into the combined DT_ bits. Unknown names are
// reported and add nothing.
unsigned DrawFlags(const std::string& s) {
    static const std::map<std::string, unsigned> names = {{"left", DT_LEFT},
                                                          {"center", DT_CENTER},
                                                          {"right", DT_RIGHT},
                                                          {"vcenter", DT_VCENTER},
                                                          {"bottom", DT_BOTTOM},
                                                          {"wordbreak", DT_WORDBREAK},
                                                          {"singleline", DT_SINGLELINE},
                                                          {"noprefix", DT_NOPREFIX}};
    unsigned flags = 0;
    std::stringstream words(s);
    std::string w;
    while (std::getline(words, w, '|')) {
        auto it = names.find(w);
        if (it == names.end())
            ADD_FAILURE() << "unknown flag " << w;
        else
            flags |= it->second;
    }
    return flags;
}

// Replays a case on `canvas`; the measurements come back as metrics.txt writes them.
std::vector<std::string> Replay(const Case& c, Surface& canvas) {
    std::vector<std::string> measured;
    // A new context for each replay, so no pen, font or text color carries over from another case.
    DeviceContext dc(&canvas);
    // Declared before sourceDc, which points at it, so that it is destroyed after it.
    Surface source;
    DeviceContext sourceDc;
    char buf[512];
    PenMode mix = PenMode::Copy; // the mix mode belongs to the context, the pen carries ours
    for (const Command& cmd : c.Commands) {
        const std::vector<std::string>& w = cmd.Words;
        // LoadCases leaves out lines without words, so there is a first word to read.
        const std::string& op = w[0];
        SCOPED_TRACE("cases.txt line " + std::to_string(cmd.Line));
        // The least number of words, counting the command itself: pen needs a width and a color,
        // and its style is an optional fourth word.
        static const std::map<std::string, std::size_t> arity = {
            {"pen", 3},   {"brush", 2},   {"nobrush", 1}, {"line", 5},        {"rect", 5},
            {"fill", 6},  {"source", 4},  {"mode", 2},    {"stretch", 9},     {"font", 3},
            {"extra", 2}, {"color", 2},   {"bkcolor", 2}, {"transparent", 1}, {"text", 4},
            {"draw", 7},  {"calc", 7},    {"extent", 2},  {"metrics", 1},     {"ellipse", 5},
            {"rop2", 2},  {"polygon", 5}, {"polyline", 5}};
        const auto known = arity.find(op);
        // Must come before the branches below, which index the words unchecked. Extra words pass,
        // since some commands take optional ones.
        if (known == arity.end() || w.size() < known->second) {
            ADD_FAILURE() << "unknown command or too few arguments: " << op;
            continue;
        }
        if (op == "pen") {
            // The file gives the width before the color: pen 2 FF0000 dash is a dashed red pen two
            // pixels wide. Passing mix keeps an earlier rop2 in force for the new pen.
            dc.SetPen({Color(w[2]), Num(w[1]), w.size() > 3 ? Style(w[3]) : PenStyle::Solid, mix});
        } else if (op == "rop2") {
            // Any other word selects Copy, which is how a case returns to normal drawing.
            mix = w[1] == "xor"      ? PenMode::Xor
                  : w[1] == "notxor" ? PenMode::NotXor
                  : w[1] == "not"    ? PenMode::Not
                                     : PenMode::Copy;
            // Sets the current pen again with just its mode changed, so rop2 also works on a pen
            // chosen before it.
            PenDesc pen = dc.Pen();
            pen.Mode = mix;
            dc.SetPen(pen);
        } else if (op == "brush") {
            dc.SetBrush({Color(w[1])});
        } else if (op == "nobrush") {
            dc.SetBrush({clWhite, BrushStyle::Clear});
        } else if (op == "line") {
            dc.MoveTo(Num(w[1]), Num(w[2]));
            dc.LineTo(Num(w[3]), Num(w[4]));
        } else if (op == "ellipse") {
            dc.Ellipse({Num(w[1]), Num(w[2]), Num(w[3]), Num(w[4])});
        } else if (op == "polygon" || op == "polyline") {
            std::vector<TPoint> points;
            // Takes the words in pairs, so polyline 0 0 9 5 gives the points (0, 0) and (9, 5). A
            // coordinate left without a partner is ignored.
            for (std::size_t i = 1; i + 1 < w.size(); i += 2)
                points.push_back({Num(w[i]), Num(w[i + 1])});
            if (op == "polygon")
                dc.Polygon(points);
            else
                dc.Polyline(points);
        } else if (op == "rect") {
            dc.Rectangle({Num(w[1]), Num(w[2]), Num(w[3]), Num(w[4])});
        } else if (op == "fill") {
            dc.FillRect({Num(w[1]), Num(w[2]), Num(w[3]), Num(w[4])}, Color(w[5]));
        } else if (op == "source") {
            const int sw = Num(w[2]), sh = Num(w[3]);
            source = Surface(sw, sh);
            for (int y = 0; y < sh; ++y)
                for (int x = 0; x < sw; ++x)
                    source.SetPixel(x, y, SourcePixel(w[1], x, y, sw, sh));
            // Rebuilt after the surface is replaced, so the context starts out from the new
            // picture.
            sourceDc = DeviceContext(&source);
        } else if (op == "mode") {
            dc.SetStretchBltMode(w[1] == "BLACKONWHITE"   ? BLACKONWHITE
                                 : w[1] == "WHITEONBLACK" ? WHITEONBLACK
                                                          : COLORONCOLOR);
        } else if (op == "stretch") {
            dc.StretchBlt(Num(w[1]), Num(w[2]), Num(w[3]), Num(w[4]), sourceDc, Num(w[5]),
                          Num(w[6]), Num(w[7]), Num(w[8]));
        } else if (op == "font") {
            LogFont f{w[1], Num(w[2])};
            for (std::size_t i = 3; i < w.size(); ++i) {
                // The style words may come in either order, and a later word does not switch off
                // an earlier one.
                f.Bold = f.Bold || w[i] == "bold";
                f.Italic = f.Italic || w[i] == "italic";
            }
            dc.SetFont(Font::Create(f));
        } else if (op == "extra") {
            dc.SetTextCharacterExtra(Num(w[1]));
        } else if (op == "color") {
            dc.SetTextColor(Color(w[1]));
        } else if (op == "bkcolor") {
            dc.SetBkColor(Color(w[1]));
        } else if (op == "transparent") {
            // No command switches back, so this holds until the case ends.
            dc.SetBkMode(TRANSPARENT);
        } else if (op == "text") {
            dc.TextOut(Num(w[1]), Num(w[2]), w[3]);
        } else if ((op == "draw" || op == "calc")) {
            TRect r{Num(w[1]), Num(w[2]), Num(w[3]), Num(w[4])};
            const bool calc = op == "calc";
            // The words are the rectangle, then the flags, then the text. DT_CALCRECT makes
            // DrawText measure without drawing and write the resulting rectangle back into r, so r
            // must be printed after this call.
            const int h =
                dc.DrawText(w[6], r, DrawFlags(w[5]) | (calc ? unsigned(DT_CALCRECT) : 0u));
            std::snprintf(buf, sizeof buf, "calc \"%s\" %d %d %d %d %d", w[6].c_str(), r.Left,
                          r.Top, r.Right, r.Bottom, h);
            // A draw command is judged by its pixels alone and leaves no measurement.
            if (calc) measured.push_back(buf);
        } else if (op == "extent") {
            const TSize s = dc.TextExtent(w[1]);
            std::snprintf(buf, sizeof buf, "extent \"%s\" %d %d", w[1].c_str(), s.cx, s.cy);
            measured.push_back(buf);
        } else if (op == "metrics") {
            const TextMetrics m = dc.GetTextMetrics();
            // Compared as text with metrics.txt, so the order of the fields and the spacing must
            // match that file exactly.
            std::snprintf(buf, sizeof buf,
                          "metrics height=%d ascent=%d descent=%d internal=%d external=%d ave=%d "
                          "max=%d overhang=%d",
                          m.Height, m.Ascent, m.Descent, m.InternalLeading, m.ExternalLeading,
                          m.AveCharWidth, m.MaxCharWidth, m.Overhang);
            measured.push_back(buf);
        }
    }
    return measured;
}

class GdiGolden : public ::testing::TestWithParam<std::size_t> {};

TEST_P(GdiGolden, MatchesTheReference) {
    const Case& c = Cases()[GetParam()];
    static const auto metrics = LoadMetrics();
    // White, the same background the reference pictures must have where nothing is drawn.
    Surface canvas(c.Width, c.Height, 0xFFFFFF);
    const std::vector<std::string> measured = Replay(c, canvas);

    BmpInfo info;
    const Surface ref = LoadBmpFile(GoldenDir + c.Name + ".bmp", &info);
    // A different size ends the test here, before the loop reads the reference at coordinates
    // taken from the case.
    ASSERT_EQ(ref.Width(), c.Width);
    ASSERT_EQ(ref.Height(), c.Height);
    int differ = 0;
    std::ostringstream where;
    for (int y = 0; y < c.Height; ++y)
        for (int x = 0; x < c.Width; ++x) {
            const Pixel ours = canvas.GetPixel(x, y), theirs = ref.GetPixel(x, y);
            if (ours == theirs) continue;
            // Every differing pixel is counted, but only the first eight are described, to keep
            // the message readable.
            if (++differ <= 8)
                where << " (" << x << "," << y << ") ours " << std::hex << ours << " gdi " << theirs
                      << std::dec;
        }
    if (differ) {
        // QX_GOLDEN_OUT names a folder to put our drawing of a differing case in.
        if (const char* dir = std::getenv("QX_GOLDEN_OUT"))
            SaveBmpFile(canvas, std::string(dir) + "/" + c.Name + ".bmp", 24);
    }
    EXPECT_EQ(differ, 0) << differ << " of " << c.Width * c.Height
                         << " pixels differ:" << where.str();

    const auto it = metrics.find(c.Name);
    // A case without lines in metrics.txt must measure nothing, so an unexpected measurement fails
    // too.
    const std::vector<std::string> expected =
        it == metrics.end() ? std::vector<std::string>{} : it->second;
    EXPECT_EQ(measured, expected);
}

// Google Test accepts only letters, digits and underscores here and needs unique names, so the
// case names in cases.txt must follow that.
std::string CaseName(const ::testing::TestParamInfo<std::size_t>& info) {
    return Cases()[info.param].Name;
}

std::vector<std::size_t> CaseIndices() {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < Cases().size(); ++i)
        out.push_back(i);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Reference, GdiGolden, ::testing::ValuesIn(CaseIndices()), CaseName);

TEST(GdiGoldenTable, HasEveryKindOfCase) {
    // A table that failed to load would pass with no cases at all.
    int lines = 0, stretches = 0, texts = 0, ellipses = 0, styled = 0, mirrors = 0, polygons = 0,
        mixes = 0;
    for (const Case& c : Cases()) {
        // Searching backwards from position 0 can match only at the start, so a polyline case is
        // not counted as a line case.
        auto is = [&](const char* prefix) { return c.Name.rfind(prefix, 0) == 0; };
        lines += is("line") || is("wide");
        stretches += is("stretch");
        texts += is("text") || is("draw");
        ellipses += is("ellipse");
        styled += is("pen_");
        mirrors += is("mirror");
        polygons += is("polygon") || is("polyline");
        mixes += is("mix_");
    }
    // Lower bounds, not exact counts, so cases can be added without touching this test.
    EXPECT_GT(lines, 50);
    EXPECT_GT(stretches, 50);
    EXPECT_GT(texts, 50);
    EXPECT_GT(ellipses, 50);
    EXPECT_GT(styled, 40);
    EXPECT_GT(mirrors, 30);
    EXPECT_GT(polygons, 15);
    EXPECT_GT(mixes, 20);
}

} // namespace
} // namespace qx
