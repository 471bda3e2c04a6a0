/*
 * Drives TQxGrabBar, a splitter bar between two windows, through real window messages and injected
 * mouse input on a headless window system. The fixture builds a group box with panel A above the
 * bar and panel B below it; NewBar adds the bar, links the panels and counts OnMove. Press, MoveTo
 * and Release then play a drag, while the tests read bounds, the drag rectangle, the cursor clip
 * and screen pixels. Further tests cover the hook the bar places on its parent's window procedure,
 * which lets it follow the parent's size and has to come off cleanly in whatever order bars go.
 */
#include "components/QxGrabBar.h"

#include "backends/headless/HeadlessBackend.h"
#include "support/UiFixture.h"
#include "ui/Application.h"
#include "ui/ClassRegistry.h"
#include "ui/ControlCanvas.h"
#include "ui/Form.h"
#include "ui/FormReader.h"
#include "ui/GroupBox.h"
#include "ui/Panel.h"
#include "ui/RegisterClasses.h"
#include "ui/Screen.h"
#include "win/WinApi.h"
#include "win/WindowSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qx::test {
namespace {

constexpr TColor ColourA = clWhite;
constexpr TColor ColourB = clLime;

TColor Inverted(TColor c) {
    // The mask drops the high byte that ~ sets, leaving a plain 24-bit colour. White 0xFFFFFF
    // becomes 0 and lime 0x00FF00 becomes 0xFF00FF, so feedback over either panel is easy to tell
    // from the panel itself.
    return ~c & 0xFFFFFF;
}

// A group box that records what its children look like when it handles its own WM_SIZE.
class TSpyGroupBox : public TGroupBox {
public:
    using TGroupBox::TGroupBox;
    TControl* Watched = nullptr;
    std::vector<TRect> SeenAtSize;

protected:
    void WMSize(TMessage& m) override {
        // Recorded before the inherited handling, so an entry shows the state left by whatever ran
        // ahead of the box's own procedure, such as a bar's hook. Nothing is recorded while
        // Watched is null.
        if (Watched) SeenAtSize.push_back(Watched->BoundsRect());
        TGroupBox::WMSize(m);
    }
};

// The demo's arrangement: a 161 x 241 group box, a window above the bar and one below it.
class QxGrabBarTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Form = NewFormAt(Bounds(50, 50, 500, 320), false);
        Form->Show();
        Box = new TSpyGroupBox(Form);
        Box->SetBounds(280, 8, 161, 241);
        Box->SetParent(Form);
        // The panels leave rows 96 to 100 free for the bar: A ends at 18 + 78 = 96 and B starts at
        // 101 and ends at 239. Many expected numbers below come from these edges.
        A = NewPanel(Bounds(2, 18, 157, 78), ColourA);
        B = NewPanel(Bounds(2, 101, 157, 138), ColourB);
        Pump();
    }

    TPanel* NewPanel(const TRect& r, TColor colour) {
        auto* p = new TPanel(Form);
        // Without a bevel a panel is one flat colour right up to its edge, which the pixel checks
        // next to the bar and the feedback rely on.
        p->SetBevelOuter(bvNone);
        p->SetColor(colour);
        p->SetBoundsRect(r);
        p->SetParent(Box);
        return p;
    }

    TQxGrabBar* NewBar(bool withWindows = true) {
        auto* bar = new TQxGrabBar(Form);
        // The position is set before the parent, so the bar already has its Top when it gets a
        // client area to span. The windows follow after that, and linking them lays them out
        // against the bar.
        bar->SetTop(96);
        bar->SetParent(Box);
        if (withWindows) {
            bar->SetWindowA(A);
            bar->SetWindowB(B);
        }
        bar->OnMove = [this](TObject* sender) {
            ++Moves;
            MoveSender = sender;
        };
        Pump();
        return bar;
    }

    // The screen as it is now, at a point of the group box's client area.
    TColor BoxPixel(int x, int y) { return AtNow(Box, x, y); }
    // Goes by the bar's present position. During a drag the bar itself stays put until the
    // release, so this still reads the place where the drag began.
    TColor BarPixel(TQxGrabBar* bar, int x, int y) {
        return BoxPixel(bar->Left() + x, bar->Top() + y);
    }

    // Injected mouse input takes screen coordinates, while the tests think in the group box's
    // client coordinates.
    TPoint OnBox(int x, int y) { return Box->ClientToScreen({x, y}); }
    void Press(TPoint p, MouseButton b = MouseButton::Left) {
        // The cursor is moved first, so the press reaches the window under p and a drag starts
        // from there.
        System().InjectMouseMove(p);
        System().InjectMouseButton(b, true, p);
        Pump();
    }
    void MoveTo(TPoint p) {
        System().InjectMouseMove(p);
        Pump();
    }
    void Release(TPoint p, MouseButton b = MouseButton::Left) {
        System().InjectMouseButton(b, false, p);
        Pump();
    }

    TForm* Form = nullptr;
    TSpyGroupBox* Box = nullptr;
    TPanel* A = nullptr;
    TPanel* B = nullptr;
    // Counts OnMove calls of bars made by NewBar; MoveSender keeps the sender of the last one.
    int Moves = 0;
    TObject* MoveSender = nullptr;
};

TEST_F(QxGrabBarTest, NewBarIsAFivePixelHorizontalBarWithoutHook) {
    auto* bar = new TQxGrabBar(Form);
    EXPECT_EQ(bar->Style(), qxgbHorizontal);
    EXPECT_EQ(bar->Thickness(), 5);
    EXPECT_EQ(bar->Width(), 5);
    EXPECT_EQ(bar->Height(), 5);
    EXPECT_EQ(bar->Cursor(), crVSplit);
    EXPECT_EQ(bar->BorderStyle(), bsSingle);
    EXPECT_EQ(bar->WindowA(), nullptr);
    EXPECT_EQ(bar->WindowB(), nullptr);
    EXPECT_EQ(System().LiveHooks(), 0) << "no parent, no hook";
}

TEST_F(QxGrabBarTest, DemoGeometryComesFromTheBarsStoredPosition) {
    // The description names TGroupBox and TPanel besides the bar, so the framework classes have to
    // be registered before it is read.
    RegisterFrameworkClasses();
    RegisterClass(TQxGrabBar::StaticClassInfo());
    TForm* f = nullptr;
    Application()->CreateForm(f);
    // Upper (height 10) and Lower (top 150) deliberately do not touch the bar. Loading must lay
    // them out: Upper grows to 96 - 18 = 78, and Lower keeps its bottom at 150 + 89 = 239, so from
    // top 101 it is 138 high.
    ReadComponent(f,
                  "object F: TForm\n"
                  "  object GroupBox2: TGroupBox\n"
                  "    Left = 280\n    Top = 8\n    Width = 161\n    Height = 241\n"
                  "    object Upper: TPanel\n"
                  "      Left = 2\n      Top = 18\n      Width = 157\n      Height = 10\n"
                  "    end\n"
                  "    object Lower: TPanel\n"
                  "      Left = 2\n      Top = 150\n      Width = 157\n      Height = 89\n"
                  "    end\n"
                  "    object QxGrabBar1: TQxGrabBar\n"
                  "      Left = 0\n      Top = 96\n      Width = 161\n      Height = 5\n"
                  "      Hint = 'Verschiebe mich'\n      Thickness = 5\n"
                  "      WindowA = Upper\n      WindowB = Lower\n"
                  "      ParentShowHint = False\n      ShowHint = True\n"
                  "    end\n"
                  "  end\n"
                  "end\n",
                  "Extra.dfm");
    auto* bar = dynamic_cast<TQxGrabBar*>(f->FindComponent("QxGrabBar1"));
    auto* upper = dynamic_cast<TControl*>(f->FindComponent("Upper"));
    auto* lower = dynamic_cast<TControl*>(f->FindComponent("Lower"));
    ASSERT_TRUE(bar && upper && lower);
    EXPECT_EQ(bar->BoundsRect(), Bounds(0, 96, 161, 5));
    EXPECT_EQ(upper->BoundsRect(), Bounds(2, 18, 157, 78)) << "ends at the bar";
    EXPECT_EQ(lower->BoundsRect(), Bounds(2, 101, 157, 138)) << "starts after it, keeps its bottom";
    UnRegisterClass(TQxGrabBar::StaticClassInfo());
}

TEST_F(QxGrabBarTest, PaintsItsOutlineAndLightLines) {
    TQxGrabBar* bar = NewBar();
    EXPECT_EQ(bar->BoundsRect(), Bounds(0, 96, 161, 5)) << "spans the client width";
    EXPECT_EQ(bar->Color(), Box->Color()) << "the parent's colour";
    const TColor face = ColorToRGB(Box->Color());
    // The outline takes the outermost pixels, columns 0 and 160 and rows 0 and 4. The light lines
    // lie one pixel further in, which leaves row 2 as plain face; that is why other tests read the
    // bar's colour at (80, 2).
    EXPECT_EQ(BarPixel(bar, 0, 0), clBlack) << "outline in the window frame colour";
    EXPECT_EQ(BarPixel(bar, 160, 4), clBlack);
    EXPECT_EQ(BarPixel(bar, 1, 1), clWhite) << "light top-left";
    EXPECT_EQ(BarPixel(bar, 1, 3), clWhite) << "bottom-left corner stays white";
    EXPECT_EQ(BarPixel(bar, 158, 1), clWhite);
    EXPECT_EQ(BarPixel(bar, 159, 1), clGray) << "top-right corner is grey";
    EXPECT_EQ(BarPixel(bar, 2, 3), clGray) << "shadow bottom";
    EXPECT_EQ(BarPixel(bar, 80, 2), face) << "face inside";
    // Both settings go: the border style carries the outline and Ctl3D the light lines. The points
    // cover an outline corner, two light-line corners and the middle.
    bar->SetBorderStyle(bsNone);
    bar->SetCtl3D(false);
    Pump();
    for (TPoint p : {TPoint{0, 0}, TPoint{1, 1}, TPoint{159, 1}, TPoint{80, 2}})
        EXPECT_EQ(BarPixel(bar, p.X, p.Y), face) << "plain face at " << p.X << "," << p.Y;
}

TEST_F(QxGrabBarTest, DragShowsInvertedFeedbackOverTheWindowsThenMovesTheBar) {
    TQxGrabBar* bar = NewBar();
    ASSERT_EQ(BoxPixel(80, 50), ColourA);
    ASSERT_EQ(BoxPixel(80, 150), ColourB);
    const TColor barFace = BarPixel(bar, 80, 2);

    // Row 98 is the middle of the bar, 96 + 5 div 2, so centring the feedback on the cursor puts
    // it exactly over the bar.
    Press(OnBox(80, 98));
    EXPECT_EQ(bar->DragRect(), Bounds(0, 96, 161, 5)) << "feedback on the bar itself";
    EXPECT_EQ(BarPixel(bar, 80, 2), Inverted(barFace));

    MoveTo(OnBox(80, 50));
    // 50 - 5 div 2 = 48, so the feedback covers rows 48 to 52. Rows 47 and 53 are the nearest ones
    // that must keep the panel's colour.
    EXPECT_EQ(bar->DragRect(), Bounds(0, 48, 161, 5)) << "centred on the cursor";
    EXPECT_EQ(BoxPixel(80, 50), Inverted(ColourA)) << "over WindowA";
    EXPECT_EQ(BoxPixel(80, 47), ColourA) << "just above the feedback";
    EXPECT_EQ(BoxPixel(80, 53), ColourA) << "just below it";
    EXPECT_EQ(BarPixel(bar, 80, 2), barFace) << "the old feedback is gone";

    MoveTo(OnBox(80, 150));
    EXPECT_EQ(BoxPixel(80, 150), Inverted(ColourB)) << "over WindowB";
    EXPECT_EQ(BoxPixel(80, 50), ColourA);

    MoveTo(OnBox(80, 60));
    EXPECT_EQ(Moves, 0) << "nothing before the release";
    Release(OnBox(80, 60));
    EXPECT_EQ(Moves, 1);
    EXPECT_EQ(MoveSender, bar);
    EXPECT_TRUE(bar->DragRect().IsEmpty());
    // The release at row 60 puts the top at 58. A then gets 58 - 18 = 40 rows, and B runs from 63
    // to its fixed bottom at 239, which is 176 rows.
    EXPECT_EQ(bar->BoundsRect(), Bounds(0, 58, 161, 5));
    EXPECT_EQ(A->BoundsRect(), Bounds(2, 18, 157, 40)) << "WindowA ends at the bar";
    EXPECT_EQ(B->BoundsRect(), Bounds(2, 63, 157, 176)) << "WindowB starts after it";
    EXPECT_FALSE(GetClipCursor()) << "the cursor is free again";
    Pump();
    EXPECT_EQ(BoxPixel(80, 60), barFace) << "the bar shows at its new place";
    EXPECT_EQ(BoxPixel(80, 98), ColourB) << "no feedback left where it was";
    EXPECT_EQ(BoxPixel(80, 150), ColourB);
}

TEST_F(QxGrabBarTest, PressAndReleaseWithoutMovingRedrawsTheBarAndFiresOnMove) {
    TQxGrabBar* bar = NewBar();
    const TColor barFace = BarPixel(bar, 80, 2);
    Press(OnBox(80, 98));
    EXPECT_EQ(BarPixel(bar, 80, 2), Inverted(barFace)) << "feedback drawn";
    EXPECT_TRUE(GetClipCursor()) << "confined";
    Release(OnBox(80, 98));
    // The release has to take away the inverted feedback even though the bar's bounds do not
    // change and no move would cause a repaint.
    EXPECT_EQ(BarPixel(bar, 80, 2), barFace) << "feedback removed, bar redrawn at once";
    EXPECT_EQ(bar->Top(), 96);
    EXPECT_EQ(A->Height(), 78);
    EXPECT_EQ(Moves, 1) << "every left release fires";
}

TEST_F(QxGrabBarTest, RightButtonNeitherDragsNorFiresOnMove) {
    TQxGrabBar* bar = NewBar();
    const TColor barFace = BarPixel(bar, 80, 2);
    Press(OnBox(80, 98), MouseButton::Right);
    EXPECT_TRUE(bar->DragRect().IsEmpty());
    EXPECT_FALSE(GetClipCursor());
    EXPECT_EQ(BarPixel(bar, 80, 2), barFace);
    Release(OnBox(80, 98), MouseButton::Right);
    EXPECT_EQ(Moves, 0);
    EXPECT_EQ(bar->Top(), 96);
}

TEST_F(QxGrabBarTest, ThicknessAndWindowSetters) {
    TQxGrabBar* bar = NewBar();
    bar->SetThickness(-1);
    EXPECT_EQ(bar->Thickness(), 5) << "negative: ignored";
    bar->SetThickness(8);
    EXPECT_EQ(bar->Height(), 8);
    // The top edge stays at 96 and the bar grows downwards, so B starts at 96 + 8 = 104. At
    // thickness 0 it starts at 96 and is 239 - 96 = 143 high.
    EXPECT_EQ(B->Top(), 104) << "WindowB follows the thicker bar";
    bar->SetThickness(0);
    EXPECT_EQ(bar->Height(), 0) << "zero is accepted";
    EXPECT_EQ(B->BoundsRect(), Bounds(2, 96, 157, 143));

    bar->SetWindowA(bar);
    EXPECT_EQ(bar->WindowA(), A) << "the bar itself is ignored";
    // Puts A out of step on purpose: a re-layout would set the height back to 78, so 30 afterwards
    // proves that none took place.
    A->SetHeight(30);
    bar->SetWindowA(A);
    EXPECT_EQ(A->Height(), 30) << "the present value: no re-layout";
    bar->SetWindowB(bar);
    EXPECT_EQ(bar->WindowB(), B);
}

TEST_F(QxGrabBarTest, FreeingAWindowClearsItsReference) {
    TQxGrabBar* bar = NewBar();
    // A belongs to the same owner as the bar, so this covers the notification within one owner.
    // The fixture's A must not be used after this.
    delete A;
    EXPECT_EQ(bar->WindowA(), nullptr);
    EXPECT_EQ(bar->WindowB(), B) << "unchanged";
    bar->SetTop(120);
    EXPECT_EQ(B->Top(), 125) << "the re-layout skips the missing window";

    // A window owned elsewhere is told through a free notification.
    TForm* other = nullptr;
    Application()->CreateForm(other);
    auto* p = new TPanel(other);
    p->SetParent(Box);
    bar->SetWindowB(p);
    delete p;
    EXPECT_EQ(bar->WindowB(), nullptr);
}

TEST_F(QxGrabBarTest, ParentResizeReSpansAndReLaysOutBeforeTheParentsOwnHandling) {
    TQxGrabBar* bar = NewBar();
    Box->Watched = bar;
    // Drops sizes recorded earlier, so that front() is the first one of the resize below. Had the
    // box run before the hook, that entry would still show the width 161.
    Box->SeenAtSize.clear();
    A->SetHeight(30); // out of step with the bar
    // Only the width changes, yet A must get its height back: the bar lays out its windows after a
    // parent resize whether or not its own Top moved.
    Box->SetWidth(201);
    ASSERT_FALSE(Box->SeenAtSize.empty());
    EXPECT_EQ(Box->SeenAtSize.front(), Bounds(0, 96, 201, 5)) << "re-spanned before the box saw it";
    EXPECT_EQ(bar->Width(), 201);
    EXPECT_EQ(A->Height(), 78) << "re-laid out";
}

TEST_F(QxGrabBarTest, MinimizedParentChangesNothing) {
    TQxGrabBar* bar = NewBar();
    A->SetHeight(30);
    SendMessage(Box->Handle(), WM_SIZE, SIZE_MINIMIZED, 0);
    EXPECT_EQ(A->Height(), 30) << "no re-layout for a minimized parent";
    EXPECT_EQ(bar->BoundsRect(), Bounds(0, 96, 161, 5));
    // The box still has this size, so it is the message itself, and not a difference in size, that
    // makes the bar lay out its windows again.
    SendMessage(Box->Handle(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(161, 241));
    EXPECT_EQ(A->Height(), 78) << "any other size change re-lays out";
}

TEST_F(QxGrabBarTest, SwitchingStyleAtRunTime) {
    TQxGrabBar* bar = NewBar(false);
    // Has no lasting effect on a horizontal bar, which spans from the left edge; after the switch
    // the vertical bar stands at 0. Set again as a vertical bar, 40 stays.
    bar->SetLeft(40);
    bar->SetStyle(qxgbVertical);
    EXPECT_EQ(bar->Cursor(), crHSplit);
    EXPECT_EQ(bar->Thickness(), 5) << "the old height";
    EXPECT_EQ(bar->BoundsRect(), Bounds(0, 0, 5, 241)) << "full client height at its left";
    bar->SetLeft(40);
    EXPECT_EQ(bar->BoundsRect(), Bounds(40, 0, 5, 241));
    bar->SetStyle(qxgbVertical);
    EXPECT_EQ(bar->Left(), 40) << "the same style: nothing";
    bar->SetStyle(qxgbHorizontal);
    EXPECT_EQ(bar->Cursor(), crVSplit);
    // The former Top of 96 does not come back. The bar takes over the Top of 0 it had as a
    // vertical bar.
    EXPECT_EQ(bar->BoundsRect(), Bounds(0, 0, 161, 5));
}

TEST_F(QxGrabBarTest, VerticalBarLaysOutLeftAndRightWindows) {
    TPanel* left = NewPanel(Bounds(2, 18, 20, 221), ColourA);
    TPanel* right = NewPanel(Bounds(90, 18, 69, 221), ColourB);
    TQxGrabBar* bar = NewBar(false);
    bar->SetStyle(qxgbVertical);
    // The bar is placed before the windows are linked, so they are laid out once for x = 60: left
    // gets 60 - 2 = 58 columns, and right runs from 65 to its old right edge 90 + 69 = 159, which
    // is 94.
    bar->SetLeft(60);
    bar->SetWindowA(left);
    bar->SetWindowB(right);
    EXPECT_EQ(left->BoundsRect(), Bounds(2, 18, 58, 221));
    EXPECT_EQ(right->BoundsRect(), Bounds(65, 18, 94, 221)) << "keeps its right edge at 159";
    Press(OnBox(62, 120));
    MoveTo(OnBox(100, 120));
    EXPECT_EQ(bar->DragRect(), Bounds(98, 0, 5, 241));
    Release(OnBox(100, 120));
    EXPECT_EQ(bar->Left(), 98);
    EXPECT_EQ(left->Width(), 96);
    EXPECT_EQ(right->BoundsRect(), Bounds(103, 18, 56, 221));
}

TEST_F(QxGrabBarTest, TwoBarsUnhookInEitherOrder) {
    // The procedure before any bar exists. Getting exactly this one back after both bars are gone
    // shows that neither left anything in the chain.
    const WNDPROC original = GetWindowProc(Box->Handle());
    for (bool firstHookedGoesFirst : {true, false}) {
        TQxGrabBar* first = NewBar(false);
        TQxGrabBar* second = NewBar(false);
        second->SetTop(150);
        EXPECT_EQ(System().LiveHooks(), 1) << "one hooked window";
        Box->SetWidth(171);
        EXPECT_EQ(first->Width(), 171);
        EXPECT_EQ(second->Width(), 171);

        TQxGrabBar* gone = firstHookedGoesFirst ? first : second;
        TQxGrabBar* stays = firstHookedGoesFirst ? second : first;
        // In one round the bar hooked first goes, in the other the one hooked last. The remaining
        // bar must keep following the box in both cases, although the two share one hooked window.
        delete gone;
        Box->SetWidth(181);
        EXPECT_EQ(stays->Width(), 181) << "the other hook still sees the parent's messages";
        EXPECT_EQ(Box->ClientWidth(), 181) << "and the parent still handles them";
        delete stays;
        EXPECT_EQ(GetWindowProc(Box->Handle()), original)
            << (firstHookedGoesFirst ? "first" : "second") << " unhooked first";
        EXPECT_EQ(System().LiveHooks(), 0);
        // Restores the width for the next round. A keeps its 157 throughout, because these bars
        // have no linked windows.
        Box->SetWidth(161);
        EXPECT_EQ(A->Width(), 157);
    }
}

TEST_F(QxGrabBarTest, ANewParentTakesTheHookAlong) {
    const WNDPROC boxProc = GetWindowProc(Box->Handle());
    TQxGrabBar* bar = NewBar(false);
    // Makes sure the hook is really there; without this the comparison after the change of parent
    // would hold even if the bar had never hooked anything.
    ASSERT_NE(GetWindowProc(Box->Handle()), boxProc);
    bar->SetParent(Form);
    EXPECT_EQ(GetWindowProc(Box->Handle()), boxProc) << "the old parent is unhooked";
    EXPECT_EQ(bar->Width(), Form->ClientWidth()) << "spans the new parent";
    Form->SetWidth(Form->Width() + 30);
    EXPECT_EQ(bar->Width(), Form->ClientWidth()) << "and follows its size";
    bar->SetParent(nullptr);
    EXPECT_EQ(System().LiveHooks(), 0);
}

TEST_F(QxGrabBarTest, AProcedureOfSomeoneElseAboveKeepsTheChain) {
    const WNDPROC original = GetWindowProc(Box->Handle());
    TQxGrabBar* bar = NewBar(false);
    int seen = 0;
    // Holds the bar's procedure as the foreign one's next link. The lambda captures it by
    // reference, so it has to stay set as long as the foreign procedure is on the window.
    WNDPROC below = GetWindowProc(Box->Handle());
    WNDPROC foreign = MakeWndProc([&seen, &below](HWND h, UINT msg, WPARAM w, LPARAM l) {
        if (msg == WM_SIZE) ++seen;
        return CallWindowProc(below, h, msg, w, l);
    });
    SetWindowProc(Box->Handle(), foreign);
    // The bar's procedure is no longer the topmost one. Putting back what lay below it would cut
    // the foreign procedure out, so the window must be left as it is.
    delete bar;
    EXPECT_EQ(GetWindowProc(Box->Handle()), foreign) << "left alone";
    // The spy needs a watched control to record anything; here just the number of entries matters,
    // and one entry means the message arrived once.
    Box->Watched = A;
    Box->SeenAtSize.clear();
    Box->SetWidth(171);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(Box->SeenAtSize.size(), 1u) << "the message still reaches the box through the bar's "
                                             "procedure, which only passes it on now";
    // Takes the foreign procedure off the window before below is cleared and before the locals it
    // refers to go out of scope. Only then is the original procedure put back.
    SetWindowProc(Box->Handle(), below);
    below.reset();
    SetWindowProc(Box->Handle(), original);
}

TEST_F(QxGrabBarTest, LosingTheCaptureEndsTheDrag) {
    TQxGrabBar* bar = NewBar();
    const TColor barFace = BarPixel(bar, 80, 2);
    Press(OnBox(80, 98));
    MoveTo(OnBox(80, 50));
    ASSERT_EQ(BoxPixel(80, 50), Inverted(ColourA));
    ASSERT_TRUE(GetClipCursor());
    // Takes the capture away in the middle of a drag, with no button release. The bar has to clean
    // up on that message alone: free the cursor, drop the drag rectangle and remove the feedback.
    SetCapture(Form->Handle());
    EXPECT_FALSE(GetClipCursor()) << "the cursor is free";
    EXPECT_TRUE(bar->DragRect().IsEmpty());
    EXPECT_EQ(BoxPixel(80, 50), ColourA) << "the feedback is gone";
    EXPECT_EQ(BarPixel(bar, 80, 2), barFace);
    ReleaseCapture();
    Release(OnBox(80, 50));
    EXPECT_EQ(bar->Top(), 96) << "the bar did not move";
    EXPECT_EQ(Moves, 0) << "the release went elsewhere";
}

TEST_F(QxGrabBarTest, CancelModeEndsTheDragToo) {
    TQxGrabBar* bar = NewBar();
    Press(OnBox(80, 98));
    MoveTo(OnBox(80, 150));
    SendMessage(bar->Handle(), WM_CANCELMODE);
    EXPECT_FALSE(GetClipCursor());
    EXPECT_EQ(BoxPixel(80, 150), ColourB);
    EXPECT_FALSE(bar->MouseCapture());
    // The button is still down as far as the input goes, but the drag is over, so this release
    // must not move the bar to row 150.
    Release(OnBox(80, 150));
    EXPECT_EQ(bar->Top(), 96);
}

TEST_F(QxGrabBarTest, DragStopsWhereAWindowWouldGetANegativeSize) {
    TQxGrabBar* bar = NewBar();
    Press(OnBox(80, 98));
    const TPoint o = Box->ClientOrigin();
    ASSERT_TRUE(GetClipCursor());
    // The bar's top may run from A's top 18 to B's bottom less the thickness, 239 - 5 = 234. The
    // cursor sits 2 below the top, which gives rows 20 to 236; the extra 1 is there because a
    // rectangle's bottom is exclusive.
    EXPECT_EQ(*GetClipCursor(), (TRect{o.X, o.Y + 18 + 2, o.X + 161, o.Y + 234 + 2 + 1}))
        << "the cursor keeps the bar's top within WindowA's top and WindowB's bottom";
    MoveTo(OnBox(80, -40));
    EXPECT_EQ(bar->DragRect().Top, 18);
    MoveTo(OnBox(80, 400));
    EXPECT_EQ(bar->DragRect().Top, 234);
    Release(OnBox(80, 400));
    EXPECT_EQ(bar->Top(), 234);
    // At the lower limit A takes 234 - 18 = 216 rows and B starts at 239, its own bottom, so
    // nothing is left of it.
    EXPECT_EQ(A->Height(), 216);
    EXPECT_EQ(B->BoundsRect(), Bounds(2, 239, 157, 0)) << "empty, not negative";

    // Messages the cursor confinement cannot stop: a move reported outside the range.
    Press(OnBox(80, 236));
    // The position is relative to the bar, whose top is at 234, so -230 means row 4 of the box.
    // Centring gives a top of 2, which the drag code itself has to raise to 18.
    SendMessage(bar->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, -230));
    EXPECT_EQ(bar->DragRect().Top, 18);
    Release(OnBox(80, 20));
    EXPECT_EQ(A->Height(), 0);
}

TEST_F(QxGrabBarTest, WithoutWindowsTheDragRangeIsTheClientArea) {
    TQxGrabBar* bar = NewBar(false);
    Press(OnBox(80, 98));
    const TPoint o = Box->ClientOrigin();
    EXPECT_EQ(*GetClipCursor(), (TRect{o.X, o.Y + 2, o.X + 161, o.Y + 240}))
        << "in by half the thickness at the near edge, one less at the far one";
    MoveTo(OnBox(80, 500));
    // The last row the cursor can reach is 239, one before the exclusive bottom of 240, and 239 -
    // 2 = 237.
    EXPECT_EQ(bar->DragRect().Top, 237);
    Release(OnBox(80, 500));
    EXPECT_EQ(bar->Top(), 237);
}

TEST_F(QxGrabBarTest, WithoutParentAReleaseStillFiresOnMove) {
    auto* bar = new TQxGrabBar(Form);
    bar->OnMove = [this](TObject*) { ++Moves; };
    // Perform hands the message straight to the bar, which has no parent here and so no place in a
    // window. A move without a press before it must not start a drag, while the button release
    // fires OnMove even so.
    bar->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(3, 30));
    EXPECT_TRUE(bar->DragRect().IsEmpty());
    bar->Perform(WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(Moves, 1);
}

} // namespace
} // namespace qx::test
