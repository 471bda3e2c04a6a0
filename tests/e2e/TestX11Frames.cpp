// What the window through Xlib shows after frames that send only what changed, read back
// from the X server. Apart from TestSdlBackend.cpp: the X11 headers' macros (None, Status)
// collide with our names.
#include "backends/sdl/X11Backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

namespace qx {
namespace {

constexpr TSize ScreenSize{64, 48};

// The window's pixels as the server has them, through a connection of the test's own.
class WindowReader {
public:
    WindowReader() : FDisplay(XOpenDisplay(nullptr)) {}
    ~WindowReader() {
        if (FDisplay) XCloseDisplay(FDisplay);
    }
    WindowReader(const WindowReader&) = delete;
    WindowReader& operator=(const WindowReader&) = delete;

    bool Open() const { return FDisplay != nullptr; }

    // The top-level window of that size that is ours (the newest).
    Window Find() {
        Window root = DefaultRootWindow(FDisplay), parent = 0, *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (XQueryTree(FDisplay, root, &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count; ++i) {
                XWindowAttributes a{};
                if (XGetWindowAttributes(FDisplay, children[i], &a) && a.map_state == IsViewable &&
                    a.width == ScreenSize.cx && a.height == ScreenSize.cy &&
                    a.c_class == InputOutput)
                    found = children[i];
            }
            XFree(children);
        }
        return found;
    }

    std::vector<Pixel> Pixels(Window w) {
        std::vector<Pixel> out;
        XImage* img = XGetImage(FDisplay, w, 0, 0, unsigned(ScreenSize.cx), unsigned(ScreenSize.cy),
                                AllPlanes, ZPixmap);
        if (!img) return out;
        for (int y = 0; y < ScreenSize.cy; ++y)
            for (int x = 0; x < ScreenSize.cx; ++x)
                out.push_back(Pixel(XGetPixel(img, x, y) & 0xFFFFFF));
        XDestroyImage(img);
        return out;
    }

private:
    Display* FDisplay;
};

void Paint(Surface& s, const TRect& r, Pixel p) {
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            s.Row(y)[x] = p;
}

// The window shows the composed screen after every frame: a piece sent again sends only its
// changed pixels, also when they change in several places, not at all when nothing changed,
// and whole again once another piece painted over part of it.
TEST(X11Backend, FramesOfChangedPixelsShowTheWholeScreen) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    std::unique_ptr<X11Backend> backend = X11Backend::Open(ScreenSize);
    ASSERT_TRUE(backend) << "Xlib cannot show the window on this display";
    WindowReader reader;
    ASSERT_TRUE(reader.Open());
    Window w = 0;
    for (int i = 0; i < 100 && !w; ++i) {
        backend->PollInput();
        w = reader.Find();
        if (!w) usleep(10000);
    }
    ASSERT_NE(w, Window(0)) << "the window did not appear";

    Surface backing(ScreenSize.cx, ScreenSize.cy);
    Paint(backing, {0, 0, ScreenSize.cx, ScreenSize.cy}, 0x336699);
    const TRect panel{4, 4, 44, 20};
    const ScreenPiece panelPiece{panel, &backing, panel.TopLeft(), 0};
    const ScreenPiece desktopPiece{{0, 0, ScreenSize.cx, 6}, nullptr, {}, 0xC0C0C0};
    struct Change {
        TRect Rect;
        Pixel Color;
    };
    struct Step {
        const char* What;
        std::vector<Change> Changes; // painted in the backing before the frame
        std::vector<ScreenPiece> Pieces;
    } steps[] = {
        {"first frame", {}, {panelPiece}},
        {"one digit changed", {{{30, 8, 34, 16}, 0xFFFFFF}}, {panelPiece}},
        {"changes in two places", {{{6, 6, 8, 8}, 0x00FF00}, {{40, 18, 43, 20}, 0}}, {panelPiece}},
        {"changes reaching further left further down",
         {{{36, 5, 38, 7}, 0x0000FF}, {{20, 9, 22, 10}, 0x00FFFF}, {{5, 17, 7, 19}, 0xFFFF00}},
         {panelPiece}},
        {"nothing changed", {}, {panelPiece}},
        {"the desktop over the panel's top rows", {}, {desktopPiece}},
        {"the panel again, unchanged, after that", {}, {panelPiece}},
        {"a change after that", {{{10, 10, 12, 19}, 0xFF0000}}, {panelPiece}},
    };
    // The margins and the rest of the screen are never sent: black, the window's background.
    std::vector<Pixel> expected(std::size_t(ScreenSize.cx) * std::size_t(ScreenSize.cy), 0);
    for (const Step& step : steps) {
        for (const Change& c : step.Changes)
            Paint(backing, c.Rect, c.Color);
        backend->PresentPieces(step.Pieces, ScreenSize);
        for (const ScreenPiece& p : step.Pieces)
            for (int y = p.Rect.Top; y < p.Rect.Bottom; ++y)
                for (int x = p.Rect.Left; x < p.Rect.Right; ++x)
                    expected[std::size_t(y) * std::size_t(ScreenSize.cx) + std::size_t(x)] =
                        p.Source ? p.Source->Row(p.SourceAt.Y + y -
                                                 p.Rect.Top)[p.SourceAt.X + x - p.Rect.Left] &
                                       0xFFFFFF
                                 : p.Fill;
        // The server takes the frame in its own time: read until it shows, for a second.
        std::vector<Pixel> shown;
        for (int i = 0; i < 100; ++i) {
            shown = reader.Pixels(w);
            if (shown == expected) break;
            usleep(10000);
        }
        EXPECT_EQ(shown, expected) << step.What;
    }
}

} // namespace
} // namespace qx
