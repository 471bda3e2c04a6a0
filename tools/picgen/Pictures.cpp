#include "tools/picgen/Pictures.h"

#include "gfx/Bmp.h"
#include "gfx/Color.h"
#include "gfx/DeviceContext.h"

#include <filesystem>
#include <functional>

namespace qx::picgen {
namespace {

// The size of the control's default pictures and of their 24-bit copies in the demo.
constexpr int SwitchWidth = 28, SwitchHeight = 41;
constexpr int DogSide = 34;
constexpr TPoint DogOrigin{0, 3}; // the figure sits in the middle
constexpr int WindowSide = 24;
constexpr int PhoneWidth = 35, PhoneHeight = 33;
constexpr int IconSide = 32;

// The demo's true-colour copies of the switch use these greys where the 16-colour ones have
// 192 and 128, so that they are not the same file merely converted.
constexpr std::uint8_t TrueLightGrey = 191, TrueDarkGrey = 127;

// A colour no picture uses, standing for "nothing drawn yet" while a silhouette is built.
constexpr Pixel Key = 0x010203;

void Pen(DeviceContext& dc, TColor color, int width = 1) {
    dc.SetPen({color, width, PenStyle::Solid, PenMode::Copy});
}
void NoPen(DeviceContext& dc) {
    dc.SetPen({clBlack, 1, PenStyle::Clear, PenMode::Copy});
}
void Fill(DeviceContext& dc, TColor color) {
    dc.SetBrush({color, BrushStyle::Solid});
}
void Line(DeviceContext& dc, int x1, int y1, int x2, int y2) {
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
    dc.SetPixel(x2, y2, dc.Pen().Color); // LineTo leaves out its end point
}

// Shapes drawn by `draw` in one colour become one figure with a one-pixel outline around the
// whole of it, without lines where its parts overlap; the figure is then put onto `target`.
void Silhouette(Surface& target, TColor fill, TColor outline,
                const std::function<void(DeviceContext&)>& draw) {
    Surface layer(target.Width(), target.Height(), Key);
    DeviceContext dc(&layer);
    NoPen(dc);
    Fill(dc, fill);
    draw(dc);
    const Surface shape = layer;
    const Pixel ink = ColorToPixel(outline);
    for (int y = 0; y < layer.Height(); ++y) {
        for (int x = 0; x < layer.Width(); ++x) {
            if (shape.GetPixel(x, y) != Key) continue;
            const bool edge = (x > 0 && shape.GetPixel(x - 1, y) != Key) ||
                              (x + 1 < shape.Width() && shape.GetPixel(x + 1, y) != Key) ||
                              (y > 0 && shape.GetPixel(x, y - 1) != Key) ||
                              (y + 1 < shape.Height() && shape.GetPixel(x, y + 1) != Key);
            if (edge) layer.SetPixel(x, y, ink);
        }
    }
    for (int y = 0; y < layer.Height(); ++y)
        for (int x = 0; x < layer.Width(); ++x)
            if (layer.GetPixel(x, y) != Key) target.SetPixel(x, y, layer.GetPixel(x, y));
}

// The rocker switch of the two-state button: seen from the front in a black and white double
// frame; the half that is tipped towards the viewer is light, the other lies back in shadow.
Surface RockerSwitch(bool on) {
    Surface s(SwitchWidth, SwitchHeight, ColorToPixel(clSilver));
    DeviceContext dc(&s);
    dc.FrameRect({1, 1, 27, 40}, clBlack);
    dc.FrameRect({2, 2, 26, 39}, clWhite);
    dc.FrameRect({4, 4, 24, 37}, clGray); // the opening the rocker sits in
    dc.FrameRect({5, 5, 23, 36}, clBlack);

    const TRect upper{6, 6, 22, 21}, lower{6, 21, 22, 35};
    const TRect tipped = on ? upper : lower, back = on ? lower : upper;
    dc.FillRect(back, clGray);
    dc.FillRect(tipped, clSilver);
    if (on) {
        // The upper half stands out: lit from above, its lower edge throws a shadow.
        dc.FillRect({6, 6, 22, 7}, clWhite);
        dc.FillRect({6, 6, 7, 19}, clWhite);
        dc.FillRect({6, 18, 22, 21}, clBlack);
        dc.FillRect({7, 18, 21, 19}, clGray);
    } else {
        // The lower half stands out: its upper edge catches the light.
        dc.FillRect({6, 21, 22, 24}, clWhite);
        dc.FillRect({6, 24, 7, 35}, clWhite);
        dc.FillRect({6, 20, 22, 21}, clBlack);
        dc.FillRect({21, 24, 22, 35}, clGray);
    }
    const TRect lamp = on ? TRect{9, 24, 19, 33} : TRect{9, 25, 19, 34};
    Pen(dc, clBlack);
    Fill(dc, on ? clRed : clSilver);
    dc.Ellipse(lamp);
    if (on) dc.SetPixel(12, 26, clWhite); // the glint of a lit lamp
    return s;
}

// The same picture with the greys the true-colour copies use.
Surface TrueColorCopy(const Surface& s) {
    Surface out = s;
    for (int y = 0; y < out.Height(); ++y) {
        for (int x = 0; x < out.Width(); ++x) {
            const Pixel p = out.GetPixel(x, y);
            if (p == ColorToPixel(clSilver))
                out.SetPixel(x, y, MakePixel(TrueLightGrey, TrueLightGrey, TrueLightGrey));
            else if (p == ColorToPixel(clGray))
                out.SetPixel(x, y, MakePixel(TrueDarkGrey, TrueDarkGrey, TrueDarkGrey));
        }
    }
    return out;
}

// A grey cartoon dog leaping to the left with a red collar, on white.
Surface Dog() {
    Surface s(DogSide, DogSide, ColorToPixel(clWhite));
    Silhouette(s, clGray, clBlack, [](DeviceContext& dc) {
        dc.SetOrigin(DogOrigin);
        dc.Ellipse({12, 11, 29, 21}); // body
        dc.Ellipse({9, 9, 19, 19});   // chest
        const TPoint neck[] = {{8, 8}, {13, 6}, {16, 11}, {11, 14}};
        dc.Polygon(neck);
        dc.Ellipse({3, 2, 13, 11}); // head
        dc.Ellipse({0, 6, 8, 11});  // muzzle
        Pen(dc, clGray, 3);
        Line(dc, 13, 16, 5, 21); // front legs stretched forward
        Line(dc, 15, 17, 7, 24);
        Line(dc, 24, 18, 31, 23); // hind legs stretched back
        Line(dc, 22, 19, 28, 27);
        Pen(dc, clGray, 2);
        Line(dc, 27, 13, 31, 7); // tail up
    });
    DeviceContext dc(&s);
    dc.SetOrigin(DogOrigin);
    Pen(dc, clBlack);
    Fill(dc, clBlack);
    const TPoint ear[] = {{9, 3}, {15, -1}, {13, 5}}; // pricked, blown back
    dc.Polygon(ear);
    dc.SetPixel(6, 5, clBlack); // eye
    dc.SetPixel(7, 5, clBlack);
    dc.SetPixel(0, 7, clBlack); // nose
    dc.SetPixel(1, 7, clBlack);
    dc.SetPixel(1, 6, clBlack);
    dc.SetPixel(3, 10, clBlack); // mouth
    dc.SetPixel(4, 10, clBlack);
    Pen(dc, clRed, 2);
    Line(dc, 12, 8, 10, 13); // collar
    Pen(dc, clSilver);
    Line(dc, 17, 12, 25, 12); // light on the back
    return s;
}

// A small window with an olive frame: a white-framed red picture above a blue one and a
// scroll bar along the right side, on grey.
Surface Window() {
    Surface s(WindowSide, WindowSide, ColorToPixel(clGray));
    DeviceContext dc(&s);
    dc.FrameRect({1, 1, 23, 23}, clBlack);
    dc.FrameRect({2, 2, 22, 22}, clOlive);
    dc.FrameRect({3, 3, 21, 21}, clOlive);
    dc.FillRect({4, 4, 20, 20}, clSilver);
    // The pictures, each in a white frame.
    dc.FillRect({5, 5, 14, 12}, clWhite);
    dc.FillRect({6, 6, 13, 11}, clRed);
    dc.FillRect({5, 13, 14, 20}, clWhite);
    dc.FillRect({6, 14, 13, 19}, clBlue);
    // The scroll bar: arrows in boxes at both ends, the thumb between.
    dc.FillRect({15, 4, 16, 20}, clBlack);
    dc.FillRect({17, 5, 19, 6}, clBlack);
    dc.FillRect({16, 6, 20, 7}, clBlack);
    dc.FillRect({16, 8, 20, 9}, clBlack);
    dc.FrameRect({16, 11, 20, 14}, clBlack);
    dc.FillRect({16, 15, 20, 16}, clBlack);
    dc.FillRect({16, 17, 20, 18}, clBlack);
    dc.FillRect({17, 18, 19, 19}, clBlack);
    return s;
}

// The telephone of the LED button: red and ringing, or grey and crossed out.
Surface Telephone(bool ringing) {
    Surface s(PhoneWidth, PhoneHeight, ColorToPixel(clSilver));
    const TColor body = ringing ? clRed : clGray;
    // The base with the cradle forks.
    Silhouette(s, body, clBlack, [](DeviceContext& dc) {
        const TPoint base[] = {{4, 31}, {9, 17}, {26, 17}, {31, 31}};
        dc.Polygon(base);
        dc.FillRect({10, 14, 13, 18}, dc.Brush().Color);
        dc.FillRect({22, 14, 25, 18}, dc.Brush().Color);
    });
    // The receiver lying on the forks: a grip with the ear and mouth pieces at its ends.
    Silhouette(s, body, clBlack, [](DeviceContext& dc) {
        dc.FillRect({8, 6, 27, 10}, dc.Brush().Color);
        dc.Ellipse({3, 6, 12, 14});
        dc.Ellipse({23, 6, 32, 14});
    });
    DeviceContext dc(&s);
    // The dial: a white ring with its finger holes around a centre.
    Pen(dc, clBlack);
    Fill(dc, clWhite);
    dc.Ellipse({11, 19, 24, 31});
    Fill(dc, body);
    dc.Ellipse({15, 23, 20, 27});
    const TPoint holes[] = {{17, 20}, {20, 21}, {22, 24}, {21, 28}, {14, 28}, {13, 24}, {14, 21}};
    for (TPoint h : holes)
        dc.SetPixel(h.X, h.Y, clBlack);
    if (ringing) {
        // Strokes of the ringing beside both ends of the receiver.
        Pen(dc, clBlack);
        Line(dc, 1, 4, 0, 6);
        Line(dc, 2, 8, 0, 10);
        Line(dc, 1, 12, 0, 14);
        Line(dc, 33, 4, 34, 6);
        Line(dc, 32, 8, 34, 10);
        Line(dc, 33, 12, 34, 14);
    } else {
        Pen(dc, clRed, 3);
        Line(dc, 3, 2, 31, 30);
        Line(dc, 31, 2, 3, 30);
    }
    return s;
}

// The program's icon: a switch-like "Q" on a blue disc with a red LED. Transparent pixels are
// black here and set in the mask.
Surface Icon() {
    Surface s(IconSide, IconSide, Key);
    Silhouette(s, clNavy, clBlack, [](DeviceContext& dc) { dc.Ellipse({1, 1, 31, 31}); });
    DeviceContext dc(&s);
    Pen(dc, clYellow, 3);
    Fill(dc, clNavy);
    dc.Ellipse({7, 6, 25, 25});
    Line(dc, 18, 19, 25, 26); // the tail of the Q
    Pen(dc, clBlack);
    Fill(dc, clRed);
    dc.Ellipse({21, 3, 28, 10});
    dc.SetPixel(23, 5, clWhite);
    return s;
}

// The AND mask of an icon: white where it is transparent, black where the picture shows.
Surface IconMask(Surface& icon) {
    Surface mask(icon.Width(), icon.Height(), ColorToPixel(clBlack));
    for (int y = 0; y < icon.Height(); ++y) {
        for (int x = 0; x < icon.Width(); ++x) {
            if (icon.GetPixel(x, y) != Key) continue;
            mask.SetPixel(x, y, ColorToPixel(clWhite));
            icon.SetPixel(x, y, ColorToPixel(clBlack));
        }
    }
    return mask;
}

} // namespace

std::vector<Picture> MakePictures() {
    std::vector<Picture> out;
    const Surface on = RockerSwitch(true), off = RockerSwitch(false);
    out.push_back({"QXBTNON.bmp", on, 4});
    out.push_back({"QXBTNOFF.bmp", off, 4});
    out.push_back({"DOG.bmp", Dog(), 4});
    out.push_back({"WINDOW.bmp", Window(), 4});
    out.push_back({"BTNON24.bmp", TrueColorCopy(on), 24});
    out.push_back({"BTNOFF24.bmp", TrueColorCopy(off), 24});
    out.push_back({"PHONERING.bmp", Telephone(true), 4});
    out.push_back({"PHONEOFF.bmp", Telephone(false), 4});
    Surface icon = Icon();
    Surface mask = IconMask(icon);
    out.push_back({"MAINICON.bmp", std::move(icon), 4});
    out.push_back({"MAINICON_MASK.bmp", std::move(mask), 1});
    return out;
}

std::span<const Pixel> PaletteOf(const Picture& picture) {
    if (picture.BitsPerPixel == 4) return Vga16Palette;
    return {};
}

std::vector<std::uint8_t> Encode(const Picture& picture) {
    return EncodeBmp(picture.Image, picture.BitsPerPixel, PaletteOf(picture));
}

std::vector<std::string> WritePictures(const std::string& folder) {
    std::vector<std::string> written;
    for (const Picture& p : MakePictures()) {
        const std::string path = (std::filesystem::path(folder) / p.FileName).string();
        SaveBmpFile(p.Image, path, p.BitsPerPixel, PaletteOf(p));
        written.push_back(path);
    }
    return written;
}

} // namespace qx::picgen
