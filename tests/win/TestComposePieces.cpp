// The screen composed as pieces straight from the windows' backing stores (what the desktop
// backend shows) must be the very picture the composed screen in memory is, after every change,
// and the pieces of one frame must tile the change: no pixel twice, none outside it.
#include "backends/headless/HeadlessBackend.h"
#include "win/WinApi.h"
#include "win/WindowSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace qx::test {
namespace {

// A colour no window and no desktop has: pixels no piece ever reached keep it.
constexpr Pixel Unreached = 0x00123456;

class PieceBackend : public HeadlessBackend {
public:
    bool TakesPieces() const override { return true; }
    void PresentPieces(const std::vector<ScreenPiece>& pieces, TSize screen) override {
        if (Picture.Width() != screen.cx || Picture.Height() != screen.cy)
            Picture.Resize(screen.cx, screen.cy, Unreached);
        Region frame;
        for (const ScreenPiece& p : pieces) {
            ASSERT_FALSE(frame.Intersects(p.Rect)) << "a pixel in two pieces of one frame";
            frame.Unite(p.Rect);
            ASSERT_TRUE(Contains(Picture.BoundsRect(), p.Rect)) << "a piece beyond the screen";
            for (int y = p.Rect.Top; y < p.Rect.Bottom; ++y)
                for (int x = p.Rect.Left; x < p.Rect.Right; ++x)
                    Picture.SetPixel(x, y,
                                     p.Source ? p.Source->GetPixel(p.SourceAt.X + x - p.Rect.Left,
                                                                   p.SourceAt.Y + y - p.Rect.Top)
                                              : p.Fill);
        }
        ++Frames;
    }
    Surface Picture;
    int Frames = 0;

private:
    static bool Contains(const TRect& outer, const TRect& r) {
        return r.Left >= outer.Left && r.Top >= outer.Top && r.Right <= outer.Right &&
               r.Bottom <= outer.Bottom;
    }
};

// Overlapping windows of three colours, then a part repainted, a window moved over another,
// one dragged by its caption (the tracking outline on the way), one minimized to an icon on
// the desktop and one destroyed; `shot` after every step.
void Scene(const std::function<void()>& shot) {
    const TColor colours[] = {clRed, clLime, clBlue};
    for (int i = 0; i < 3; ++i) {
        WNDCLASS cls;
        cls.ClassName = String("Piece") + char('A' + i);
        cls.WndProc = MakeWndProc(DefWindowProc);
        cls.Background = colours[i];
        RegisterClass(cls);
    }
    HWND a = CreateWindowEx(0, "PieceA", "A", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 300, 200,
                            NullWnd);
    HWND b = CreateWindowEx(0, "PieceB", "B", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 120, 260, 180,
                            NullWnd);
    HWND c = CreateWindowEx(0, "PieceC", "Drei", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 250, 200,
                            150, NullWnd);
    HeadlessBackend::Pump();
    shot();
    const TRect part{10, 10, 60, 40};
    InvalidateRect(a, &part, true);
    HeadlessBackend::Pump();
    shot();
    MoveWindow(c, 220, 60, 200, 150);
    HeadlessBackend::Pump();
    shot();
    // A caption drag: the tracking outline over the windows and the desktop, then the move.
    WindowSystem& ws = WindowSystem::Get();
    ws.InjectMouseButton(MouseButton::Left, true, {140, 40});
    ws.InjectMouseMove({170, 70});
    HeadlessBackend::Pump();
    shot();
    ws.InjectMouseMove({190, 95});
    HeadlessBackend::Pump();
    shot();
    ws.InjectMouseButton(MouseButton::Left, false, {190, 95});
    HeadlessBackend::Pump();
    shot();
    ShowWindow(b, SW_MINIMIZE);
    HeadlessBackend::Pump();
    shot();
    DestroyWindow(c);
    HeadlessBackend::Pump();
    shot();
    DestroyWindow(a);
    DestroyWindow(b);
}

TEST(ComposePieces, ShowTheComposedScreenAfterEveryChange) {
    std::vector<Surface> composed, pieced;
    WindowSystem::Start(std::make_unique<HeadlessBackend>());
    Scene([&] { composed.push_back(WindowSystem::Get().Screen()); });
    WindowSystem::Shutdown();

    auto backend = std::make_unique<PieceBackend>();
    PieceBackend& pieces = *backend;
    WindowSystem::Start(std::move(backend));
    EXPECT_TRUE(WindowSystem::Get().Screen().IsEmpty()) << "no screen kept in memory";
    EXPECT_EQ(WindowSystem::Get().ScreenRect(), (TRect{0, 0, 1024, 768}));
    Scene([&] { pieced.push_back(pieces.Picture); });
    const int frames = pieces.Frames; // the backend goes with the window system
    WindowSystem::Shutdown();

    ASSERT_EQ(composed.size(), pieced.size());
    EXPECT_EQ(frames, int(pieced.size())) << "one frame for each step";
    for (std::size_t i = 0; i < composed.size(); ++i) {
        ASSERT_EQ(pieced[i].Width(), composed[i].Width());
        int differing = 0;
        for (int y = 0; y < composed[i].Height(); ++y)
            for (int x = 0; x < composed[i].Width(); ++x)
                differing += composed[i].GetPixel(x, y) != pieced[i].GetPixel(x, y);
        EXPECT_EQ(differing, 0) << "pixels that differ after step " << i;
    }
}

} // namespace
} // namespace qx::test
