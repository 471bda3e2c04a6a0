/*
 * Checks when invalidate, repaint and update requests lead to painting and erasing, and which clip
 * rectangle and device context a control's canvas uses. The fixture nests a red graphic control in
 * a white windowed host, so a screen pixel tells which of the two painted it. The host flags the
 * time it spends in its paint message, and the child's Paint reads that flag to learn whether it
 * runs inside it. Counters read before Pump show immediate painting and those read after it show
 * deferred painting, so they are reset ahead of a measured step.
 */
#include "support/UiFixture.h"
#include "ui/Canvas.h"
#include "ui/ControlCanvas.h"
#include "ui/CustomControl.h"
#include "ui/GraphicControl.h"

namespace qx::test {
namespace {

// A windowed control that counts its paints and background erases.
class TCountingCustom : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    int Paints = 0, Erases = 0;
    // True while the inherited WMPaint runs; TCountingGraphic reads it through its parent.
    bool InPaintMessage = false;
    TRect PaintClip;

protected:
    void Paint() override {
        ++Paints;
        // Taken before drawing, this is the clip the paint began with. It keeps the value of the
        // latest paint, since Reset leaves it alone.
        PaintClip = Canvas()->ClipRect();
        Canvas()->Brush()->SetColor(clWhite);
        Canvas()->FillRect(ClientRect());
    }
    void WMEraseBkgnd(TMessage& m) override {
        // Counts the message itself, whether or not the inherited handler fills anything.
        ++Erases;
        TCustomControl::WMEraseBkgnd(m);
    }
    void WMPaint(TMessage& m) override {
        // The flag has to enclose the inherited call, because that is where the host and its
        // graphic children get painted.
        InPaintMessage = true;
        TCustomControl::WMPaint(m);
        InPaintMessage = false;
    }
};

class TCountingGraphic : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    int Paints = 0, PaintsInParent = 0;

protected:
    void Paint() override {
        ++Paints;
        // The cast gives null for a missing parent or one of another class, and then just the
        // plain count goes up.
        if (auto* p = dynamic_cast<TCountingCustom*>(Parent()); p && p->InPaintMessage)
            ++PaintsInParent;
        Canvas()->Brush()->SetColor(clRed);
        Canvas()->FillRect({0, 0, Width(), Height()});
    }
};

class RedrawTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Form = NewForm(200, 150);
        Host = new TCountingCustom(Form);
        Host->SetBounds(10, 10, 100, 80);
        Host->SetParent(Form);
        Graphic = new TCountingGraphic(Form);
        // In host coordinates the child covers columns 20 to 49 and rows 20 to 39; the pixel and
        // clip checks below build on these numbers.
        Graphic->SetBounds(20, 20, 30, 20);
        Graphic->SetParent(Host);
        Pump();
        // Drops the counts of the first paint, so tests start from zero.
        Reset();
    }
    void Reset() { Host->Paints = Host->Erases = Graphic->Paints = Graphic->PaintsInParent = 0; }
    TForm* Form = nullptr;
    TCountingCustom* Host = nullptr;
    TCountingGraphic* Graphic = nullptr;
};

TEST_F(RedrawTest, GraphicControlIsPaintedInsideItsParentsPaint) {
    Host->Invalidate();
    Pump();
    EXPECT_EQ(Graphic->Paints, 1);
    EXPECT_EQ(Graphic->PaintsInParent, 1);
    TPoint o = Host->ClientToScreen({0, 0});
    // The screen image is composed from the windows first, so that GetPixel sees what was just
    // painted.
    System().Compose();
    EXPECT_EQ(System().Screen().GetPixel(o.X + 25, o.Y + 25), 0xFF0000u) << "inside the control";
    // Columns 19 and 50 are the nearest ones outside the child and must show the host's white.
    EXPECT_EQ(System().Screen().GetPixel(o.X + 19, o.Y + 25), 0xFFFFFFu) << "left of it";
    EXPECT_EQ(System().Screen().GetPixel(o.X + 50, o.Y + 25), 0xFFFFFFu) << "right of it";
}

TEST_F(RedrawTest, RequestsPaintWhenTheySay) {
    struct Case {
        const char* Name;
        bool Graphic;
        bool Opaque;
        void (TControl::*Request)();
        int PaintsBefore; // paints of the target before the queue runs
        int ErasesBefore; // background erases of the host window before the queue runs
        int HostPaintsBefore;
    };
    // A graphic control that is not opaque needs the host's background beneath it, so its Repaint
    // makes the host erase and paint at once. With csOpaque it paints alone and the host's counts
    // stay at 0. Invalidate leaves all counts at 0 until the queue runs.
    const Case cases[] = {
        {"graphic Invalidate", true, false, &TControl::Invalidate, 0, 0, 0},
        {"graphic Repaint", true, false, &TControl::Repaint, 1, 1, 1},
        {"graphic opaque Invalidate", true, true, &TControl::Invalidate, 0, 0, 0},
        {"graphic opaque Repaint", true, true, &TControl::Repaint, 1, 0, 0},
        {"custom Invalidate", false, false, &TControl::Invalidate, 0, 0, 0},
        {"custom Repaint", false, false, &TControl::Repaint, 1, 1, 1},
        {"custom opaque Repaint", false, true, &TControl::Repaint, 1, 0, 1},
    };
    for (const Case& c : cases) {
        // The cast gives both branches a common type, which the conditional operator needs for two
        // unrelated pointer classes.
        TControl* target = c.Graphic ? static_cast<TControl*>(Graphic) : Host;
        TControlStyle style = target->ControlStyle();
        // The bit is forced on or off, so a case does not depend on the control's default style.
        target->SetControlStyle(c.Opaque ? style | csOpaque : style & ~TControlStyle(csOpaque));
        Reset();
        (target->*c.Request)();
        int paints = c.Graphic ? Graphic->Paints : Host->Paints;
        EXPECT_EQ(paints, c.PaintsBefore) << c.Name;
        EXPECT_EQ(Host->Erases, c.ErasesBefore) << c.Name;
        // For a custom target the host is the target itself, and its paints were compared above.
        if (c.Graphic) {
            EXPECT_EQ(Host->Paints, c.HostPaintsBefore) << c.Name;
        }
        Pump();
        paints = c.Graphic ? Graphic->Paints : Host->Paints;
        // After Invalidate this is the deferred paint; after Repaint it shows that nothing was
        // left pending to paint a second time.
        EXPECT_EQ(paints, 1) << c.Name << ": painted once in all";
        // The controls are shared by all cases, so the style is put back.
        target->SetControlStyle(style);
    }
}

TEST_F(RedrawTest, InvalidateEraseFollowsOpaque) {
    Host->Invalidate();
    Pump();
    EXPECT_EQ(Host->Erases, 1) << "not opaque: background erased";
    Reset();
    Host->SetControlStyle(Host->ControlStyle() | csOpaque);
    Host->Invalidate();
    Pump();
    EXPECT_EQ(Host->Erases, 0) << "opaque: no erase";
    EXPECT_EQ(Host->Paints, 1);
}

TEST_F(RedrawTest, UpdatePaintsWhatIsPending) {
    Host->Update();
    EXPECT_EQ(Host->Paints, 0) << "nothing pending";
    Host->Invalidate();
    // There is no Pump here: Update itself must paint the pending area, including the graphic
    // child inside it.
    Host->Update();
    EXPECT_EQ(Host->Paints, 1);
    EXPECT_EQ(Graphic->Paints, 1);
}

TEST_F(RedrawTest, ClipRectOutsidePaintingIsTheWholeControl) {
    // The rectangle is in the control's own coordinates, so it starts at 0,0 although the child
    // sits at 20,20 in the host.
    EXPECT_EQ(Graphic->Canvas()->ClipRect(), TRect(0, 0, 30, 20)) << "graphic control";
    EXPECT_EQ(Host->Canvas()->ClipRect(), TRect(0, 0, 100, 80)) << "custom control";
    Host->Invalidate();
    Pump(); // after a paint the canvases take their own contexts again
    EXPECT_EQ(Host->Canvas()->ClipRect(), TRect(0, 0, 100, 80));
    EXPECT_EQ(Graphic->Canvas()->ClipRect(), TRect(0, 0, 30, 20));
}

TEST_F(RedrawTest, GraphicCanvasDrawsOnItsControlOnly) {
    Graphic->Canvas()->Brush()->SetColor(clLime);
    // The rectangle goes past the 30 by 20 control on all four sides, so the clip alone keeps the
    // lime inside.
    Graphic->Canvas()->FillRect({-10, -10, 100, 100});
    TControlCanvas::FreeDeviceContexts(); // as the idle application does: the screen sees it
    System().Compose();
    TPoint o = Graphic->ClientToScreen({0, 0});
    EXPECT_EQ(System().Screen().GetPixel(o.X, o.Y), 0x00FF00u) << "inside";
    EXPECT_EQ(System().Screen().GetPixel(o.X + 30, o.Y), 0xFFFFFFu) << "clipped at the right";
    EXPECT_EQ(System().Screen().GetPixel(o.X - 1, o.Y), 0xFFFFFFu) << "clipped at the left";
}

TEST_F(RedrawTest, ClipRectLeavesOutWhatAnotherWindowCovers) {
    // Another form over the host from x 36 of its client area on.
    TForm* other = NewForm(100, 300);
    const TPoint host = Host->ClientToScreen({0, 0});
    // The other form spans the host's full height, so what stays visible is a plain rectangle.
    other->SetBounds(host.X + 36, 0, 200, 400);
    Pump();
    // The form must be in front to cover anything; otherwise the clip checks below would mean
    // nothing.
    ASSERT_TRUE(other->Active());
    EXPECT_EQ(Host->Canvas()->ClipRect(), TRect(0, 0, 36, 80)) << "custom control";
    // The child starts at host column 20, so 36 - 20 = 16 of its columns stay visible.
    EXPECT_EQ(Graphic->Canvas()->ClipRect(), TRect(0, 0, 16, 20)) << "graphic control";
    Reset();
    Host->Invalidate();
    Pump();
    EXPECT_EQ(Host->Paints, 1);
    EXPECT_EQ(Host->PaintClip, TRect(0, 0, 36, 80)) << "painting is clipped the same way";

    // Moved away, it uncovers the rest, which alone is painted.
    Reset();
    other->SetBounds(600, 0, 200, 400);
    Pump();
    EXPECT_EQ(Host->Paints, 1);
    // The clip is the uncovered strip, from column 36 to the right edge, and not the whole host.
    EXPECT_EQ(Host->PaintClip, TRect(36, 0, 100, 80));
    EXPECT_EQ(Host->Canvas()->ClipRect(), TRect(0, 0, 100, 80));
}

TEST_F(RedrawTest, KeptContextsAreFreedWhenIdle) {
    // Reading a pixel makes a canvas take a device context and keep it, so the two canvases hold
    // two.
    Graphic->Canvas()->Pixels(0, 0);
    Host->Canvas()->Pixels(0, 0);
    EXPECT_EQ(TControlCanvas::HeldContexts(), 2);
    TControlCanvas::FreeDeviceContexts();
    EXPECT_EQ(TControlCanvas::HeldContexts(), 0);
    // Takes one context again, so that the move has something to release.
    Graphic->Canvas()->Pixels(0, 0);
    Graphic->SetLeft(22); // a move gives them back too
    EXPECT_EQ(TControlCanvas::HeldContexts(), 0);
}

} // namespace
} // namespace qx::test
