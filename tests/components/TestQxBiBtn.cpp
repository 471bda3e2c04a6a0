/*
 * Checks an on/off button that shows a picture, captions and a blinking LED, by driving it on the
 * headless backend and reading back the pixels it leaves on the screen. A fixture opens one form
 * per test and puts buttons on it; its helpers then look for a picture or a text at an exact
 * place. Clicks are injected as mouse input, and blinks come from moving the backend's clock
 * forward, so the results do not depend on real time. Tests with an LED rely on the order of their
 * steps, because the blink phase carries over from one step to the next.
 */
#include "components/Qxbibtn.h"

#include "backends/headless/HeadlessBackend.h"
#include "rtl/Exceptions.h"
#include "support/UiFixture.h"
#include "ui/Application.h"
#include "ui/Bitmap.h"
#include "ui/Canvas.h"
#include "ui/ControlCanvas.h"
#include "ui/Font.h"
#include "ui/Form.h"
#include "ui/FormReader.h"
#include "ui/Panel.h"
#include "ui/Screen.h"
#include "ui/Timer.h"
#include "win/WinApi.h"
#include "win/WindowSystem.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

namespace qx::test {
namespace {

// The message in the program's code page, 1252.
const String OutOfTimers = "Nicht gen\xFCgend Timer verf\xFCgbar";
const Pixel FacePixel = ColorToPixel(clBtnFace);
// The LED's two colours: RedPixel while the button is on and the blink phase is True, MaroonPixel
// while the phase is False or the button is off.
const Pixel RedPixel = ColorToPixel(clRed);
const Pixel MaroonPixel = ColorToPixel(clMaroon);

// A button that records every copy of its composed face onto the window, and what the window
// showed just before it.
class TWatchedBiBtn : public TQxBiBtn {
public:
    using TQxBiBtn::TQxBiBtn;
    // Counts from construction, so the paints done while NewButton() pumps are in it already.
    // Tests set it to 0 or compare it with an earlier reading.
    int FaceCopies = 0;
    // Colours the client area had when the face was about to be copied.
    std::set<TColor> ColoursBeforeCopy;

protected:
    // The window is read before the inherited call, as that call is what puts the face there. The
    // set is cleared on each copy and so describes the latest paint alone.
    void DrawFace(TBitmap* face) override {
        ++FaceCopies;
        ColoursBeforeCopy.clear();
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x)
                ColoursBeforeCopy.insert(Canvas()->Pixels(x, y));
        TQxBiBtn::DrawFace(face);
    }
};

// A picture whose every pixel has its own colour, so that it can only be found at one place.
std::unique_ptr<TBitmap> PatternPicture(int w, int h, std::uint8_t blue) {
    auto b = std::make_unique<TBitmap>();
    b->SetSize(w, h);
    // Red depends on the column and green on the row, which makes each pair unique. The largest
    // picture here, 35 x 33, reaches red 16 + 6 * 34 = 220 and green 8 + 5 * 32 = 168, so neither
    // wraps past 255. Blue is the same all over and tells one picture from another.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b->Image().SetPixel(x, y,
                                MakePixel(std::uint8_t(16 + 6 * x), std::uint8_t(8 + 5 * y), blue));
    b->Modified();
    return b;
}

// The window system on the headless backend with a visible form to put buttons on.
class QxBiBtnTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Form = NewFormAt(Bounds(100, 100, 300, 200));
    }

    // The form is passed to the constructor as the owner, so a test need not delete the button.
    // The closing Pump() gets the first paint done before the test starts to look or count. Every
    // button made here lands at (10, 10), so a second one would cover the first.
    template <class T = TQxBiBtn> T* NewButton(int w, int h) {
        auto* b = new T(Form);
        b->SetBounds(10, 10, w, h);
        b->SetParent(Form);
        Pump();
        return b;
    }

    // Where the picture shows on the control: every one of its pixels that lies on the
    // control matches there (at least half of it must lie on it).
    std::optional<TPoint> FindPicture(TControl* c, const Surface& picture) {
        ComposeScreen();
        const TPoint o = c->ClientToScreen({0, 0});
        const Surface& screen = System().Screen();
        std::optional<TPoint> found;
        // The offsets start below zero so that a picture larger than the control, or cut off at an
        // edge, can still be found. For a picture 33 high on a control 30 high, dy runs from -16
        // to 14, which takes in the expected -1.
        for (int dy = -picture.Height() / 2; dy <= c->Height() - picture.Height() / 2; ++dy) {
            for (int dx = -picture.Width() / 2; dx <= c->Width() - picture.Width() / 2; ++dx) {
                bool match = true;
                for (int y = 0; y < picture.Height() && match; ++y) {
                    for (int x = 0; x < picture.Width() && match; ++x) {
                        const int cx = dx + x, cy = dy + y;
                        // Picture pixels that fall outside the control are skipped, not counted as
                        // a mismatch; whatever the screen shows there belongs to something else.
                        if (cx < 0 || cy < 0 || cx >= c->Width() || cy >= c->Height()) continue;
                        match = screen.GetPixel(o.X + cx, o.Y + cy) == picture.GetPixel(x, y);
                    }
                }
                if (match) {
                    // A second match gives the same empty result as no match, so a test that
                    // compares with a point fails in both cases.
                    if (found) return std::nullopt; // not one place
                    found = TPoint{dx, dy};
                }
            }
        }
        return found;
    }

    // Whether `text` in the button's font stands with its cell at (x, y): the cell matches a
    // reference drawing and the column left of it is bare face.
    bool TextAt(TQxBiBtn* b, const String& text, int x, int y, TColor color = clWindowText) {
        // The reference is drawn at the same size and position as the text expected on the button,
        // so both can be compared with the same coordinates.
        TBitmap ref;
        ref.SetSize(b->Width(), b->Height());
        TCanvas* c = ref.Canvas();
        c->SetFont(b->Font());
        c->Font()->SetColor(color);
        c->Brush()->SetColor(clBtnFace);
        c->FillRect({0, 0, b->Width(), b->Height()});
        c->TextOut(x, y, text);
        const TSize size = c->TextExtent(text);
        // Set once the reference has a pixel that differs from the face. Without it a text that
        // leaves no mark, such as an empty one, would match a bare button and pass.
        bool ink = false;
        for (int yy = y; yy < y + size.cy; ++yy) {
            // Looks one column to the left of the cell, so x must be at least 1.
            if (PixelAtNow(b, x - 1, yy) != FacePixel) return false;
            for (int xx = x; xx < x + size.cx; ++xx) {
                const Pixel want = ref.Image().GetPixel(xx, yy);
                ink = ink || want != FacePixel;
                if (PixelAtNow(b, xx, yy) != want) return false;
            }
        }
        return ink;
    }

    // The top of a text cell centred in the button's height, measured in the button's own font.
    // The division drops the half: a cell 13 high on a button 50 high starts at (50 - 13) / 2 =
    // 18.
    static int TextTop(TQxBiBtn* b, const String& text) {
        TBitmap ref;
        ref.Canvas()->SetFont(b->Font());
        return (b->Height() - ref.Canvas()->TextHeight(text)) / 2;
    }

    // Finds the blink timer as the first TTimer among the components the button owns, since the
    // tests have no direct access to it. Returns null if there is none.
    static TTimer* TimerOf(TQxBiBtn* b) {
        for (TComponent* c : b->Components())
            if (auto* t = dynamic_cast<TTimer*>(c)) return t;
        return nullptr;
    }

    // Set anew in SetUp() for each test; it serves as both owner and parent of the buttons.
    TForm* Form = nullptr;
};

TEST_F(QxBiBtnTest, NewButtonIsOffWithBorderAndCentredDefaultPicture) {
    TQxBiBtn* b = NewButton(100, 50);
    // NewButton() has already set bounds and a parent on the first button, so the constructor's
    // own defaults are read from a second one that has neither.
    auto* fresh = new TQxBiBtn(Form);
    EXPECT_EQ(fresh->Width(), 100) << "width from the constructor";
    EXPECT_EQ(fresh->Height(), 50) << "height from the constructor";
    EXPECT_FALSE(fresh->Value());
    EXPECT_TRUE(fresh->Border());
    EXPECT_FALSE(fresh->LED());
    EXPECT_EQ(fresh->LEDInterval(), 500);
    EXPECT_TRUE(fresh->Caption().empty() && fresh->CaptionOn().empty() &&
                fresh->CaptionOff().empty())
        << "no captions";
    EXPECT_FALSE(fresh->TabStop());
    EXPECT_EQ(fresh->TabOrder(), -1) << "the published default of a button on no parent";
    ASSERT_NE(TimerOf(fresh), nullptr);
    EXPECT_FALSE(TimerOf(fresh)->Running()) << "the blink timer waits for the button to be on";
    EXPECT_EQ(TimerOf(fresh)->Interval(), 500);

    TBitmap on, off;
    on.LoadFromResourceName("QXBTNON");
    off.LoadFromResourceName("QXBTNOFF");
    // The positions expected below are worked out from this size, so the test stops here if the
    // size is different.
    ASSERT_EQ(off.Width(), 28) << "the pack's pictures are compiled in";
    ASSERT_EQ(off.Height(), 41);
    EXPECT_EQ(b->PictureON()->Image(), on.Image()) << "default ON picture";
    EXPECT_EQ(b->PictureOFF()->Image(), off.Image()) << "default OFF picture";
    // The height leaves an odd remainder: 50 - 41 = 9, and 9 div 2 is 4, with the spare row below
    // the picture.
    EXPECT_EQ(FindPicture(b, off.Image()), (TPoint{36, 4})) << "(100 - 28) div 2, (50 - 41) div 2";
    EXPECT_EQ(PixelAtNow(b, 0, 0), ColorToPixel(clBlack)) << "black frame";
    EXPECT_EQ(PixelAtNow(b, 1, 1), ColorToPixel(clWhite)) << "raised bevel, light side";
    // The black frame takes column 99 and row 49, which puts the dark side of the bevel at 98 and
    // 48.
    EXPECT_EQ(PixelAtNow(b, 98, 48), ColorToPixel(clGray)) << "raised bevel, dark side";
    EXPECT_EQ(PixelAtNow(b, 2, 25), FacePixel) << "face inside the bevel";
}

TEST_F(QxBiBtnTest, CaptionsFollowThePictureAndTheState) {
    TQxBiBtn* b = NewButton(89, 50);
    b->SetCaptionOn("On");
    b->SetCaptionOff("Off");
    Pump();
    // With a caption the picture is no longer centred, which would put it at (89 - 28) div 2 = 30.
    // It stands 5 from the left, and the caption follows 10 after its right edge.
    EXPECT_EQ(FindPicture(b, b->PictureOFF()->Image()), (TPoint{5, 4}));
    EXPECT_TRUE(TextAt(b, "Off", 43, TextTop(b, "Off"))) << "5 + 28 + 10";
    // Starts out false, so the check after the click also fails if OnClick did not run at all.
    bool seen = false;
    b->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, b);
        seen = b->Value();
    };
    Click(b->ClientToScreen({20, 20}));
    EXPECT_TRUE(seen) << "OnClick sees the new value";
    EXPECT_EQ(FindPicture(b, b->PictureON()->Image()), (TPoint{5, 4}));
    EXPECT_TRUE(TextAt(b, "On", 43, TextTop(b, "On")));
}

TEST_F(QxBiBtnTest, FixedCaptionStaysWhilePictureChanges) {
    TQxBiBtn* b = NewButton(89, 50);
    // The plain caption takes precedence over both state captions, which are set as well to show
    // that neither replaces it.
    b->SetCaption("Fix");
    b->SetCaptionOn("On");
    b->SetCaptionOff("Off");
    Pump();
    EXPECT_TRUE(TextAt(b, "Fix", 43, TextTop(b, "Fix"))) << "off";
    Click(b->ClientToScreen({20, 20}));
    EXPECT_EQ(FindPicture(b, b->PictureON()->Image()), (TPoint{5, 4}));
    EXPECT_TRUE(TextAt(b, "Fix", 43, TextTop(b, "Fix"))) << "on";
}

TEST_F(QxBiBtnTest, LEDButtonLayout) {
    TQxBiBtn* b = NewButton(57, 49);
    // The two patterns differ in blue alone, which is enough to keep the ON picture from matching
    // where the OFF picture is expected.
    const auto on = PatternPicture(35, 33, 40), off = PatternPicture(35, 33, 90);
    b->SetPictureON(on.get());
    b->SetPictureOFF(off.get());
    b->SetLED(true);
    Pump();
    // The LED takes a strip 15 wide at the left and the picture is centred in the rest: 57 - 15 -
    // 35 = 7, 7 div 2 = 3, and 3 + 15 = 18. Vertically it is (49 - 33) div 2 = 8.
    EXPECT_EQ(FindPicture(b, off->Image()), (TPoint{18, 8})) << "(57 - 15 - 35) div 2 + 15";
    // The LED rectangle (5, 5)-(15, 44): a sunken bevel round steady dark red.
    EXPECT_EQ(PixelAtNow(b, 5, 20), ColorToPixel(clGray)) << "left edge";
    EXPECT_EQ(PixelAtNow(b, 10, 5), ColorToPixel(clGray)) << "top edge";
    // The right and bottom of the rectangle are exclusive, so its last column is 14 and its last
    // row 43; column 15 and row 44 are face again.
    EXPECT_EQ(PixelAtNow(b, 14, 20), ColorToPixel(clWhite)) << "right edge";
    EXPECT_EQ(PixelAtNow(b, 10, 43), ColorToPixel(clWhite)) << "bottom edge";
    EXPECT_EQ(PixelAtNow(b, 10, 20), MaroonPixel) << "off: dark red";
    EXPECT_EQ(PixelAtNow(b, 4, 20), FacePixel) << "left of the LED";
    EXPECT_EQ(PixelAtNow(b, 15, 20), FacePixel) << "right of the LED";
    EXPECT_EQ(PixelAtNow(b, 10, 44), FacePixel) << "below the LED";
    EXPECT_EQ(b->Brush()->Color(), clBtnFace) << "the LED sets the background brush";
    // The corners of the one-pixel sunken frame, as the classic 3D frame draws them.
    const struct {
        int X, Y;
        TColor Color;
        const char* What;
    } corners[] = {{5, 5, clGray, "top-left"},
                   {14, 5, clWhite, "top-right"},
                   {5, 43, clGray, "bottom-left"},
                   {14, 43, clWhite, "bottom-right"},
                   {6, 6, clMaroon, "just inside the top-left corner"},
                   {13, 42, clMaroon, "just inside the bottom-right corner"}};
    // The two mixed corners show which edge wins where a dark and a light one meet: the light
    // right edge at the top right, the dark left edge at the bottom left.
    for (const auto& c : corners)
        EXPECT_EQ(PixelAtNow(b, c.X, c.Y), ColorToPixel(c.Color)) << c.What;
}

TEST_F(QxBiBtnTest, ClicksToggle) {
    TQxBiBtn* b = NewButton(100, 50);
    int clicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    const TPoint p = b->ClientToScreen({50, 25});
    Click(p);
    EXPECT_TRUE(b->Value());
    EXPECT_TRUE(TimerOf(b)->Running()) << "the timer runs while on";
    Backend().SetNow(Backend().NowMs() + 2000); // no double click
    Click(p);
    EXPECT_FALSE(b->Value());
    EXPECT_FALSE(TimerOf(b)->Running());
    EXPECT_EQ(clicks, 2);

    // The clock moves on before the pair, so its first press does not join the previous click. It
    // then stands still between the two presses, which makes the second one a double click.
    Backend().SetNow(Backend().NowMs() + 2000);
    System().InjectMouseMove(p);
    System().InjectMouseButton(MouseButton::Left, true, p);
    System().InjectMouseButton(MouseButton::Left, false, p);
    System().InjectMouseButton(MouseButton::Left, true, p);
    System().InjectMouseButton(MouseButton::Left, false, p);
    Pump();
    EXPECT_TRUE(b->Value()) << "a double click toggles once";
    EXPECT_EQ(clicks, 3);

    Backend().SetNow(Backend().NowMs() + 2000);
    // 50 pixels past the right edge of the button, which is 100 wide.
    const TPoint outside = b->ClientToScreen({150, 25});
    System().InjectMouseMove(p);
    System().InjectMouseButton(MouseButton::Left, true, p);
    System().InjectMouseMove(outside);
    System().InjectMouseButton(MouseButton::Left, false, outside);
    Pump();
    EXPECT_TRUE(b->Value()) << "released outside: no toggle";
    EXPECT_EQ(clicks, 3);
}

// A program may delete the button, or the form it sits on, in the button's own OnClick; the
// click's toggle (its timer started) goes with it, and the program goes on.
TEST_F(QxBiBtnTest, DeletedInItsOwnClickAloneOrWithItsForm) {
    for (const bool wholeForm : {false, true}) {
        auto* dialog = new TForm(Application());
        dialog->SetBounds(420, 100, 200, 120);
        dialog->Show();
        auto* b = new TQxBiBtn(dialog);
        b->SetBounds(10, 10, 100, 50);
        b->SetParent(dialog);
        b->SetLED(true);
        Pump();
        int clicks = 0;
        b->OnClick = [&](TObject*) {
            // Counted before the delete, because the button holds this handler and takes it along;
            // nothing captured is used afterwards.
            ++clicks;
            if (wholeForm)
                delete dialog;
            else
                delete b;
        };
        // Taken while the button is off and its timer idle. The click starts the timer, so the
        // count is back at this number only if the deletion also stopped it.
        const int timers = System().LiveTimers();
        Backend().SetNow(Backend().NowMs() + 2000);
        Click(b->ClientToScreen({50, 25}));
        EXPECT_EQ(clicks, 1) << wholeForm;
        EXPECT_TRUE(Application()->ErrorLog().empty()) << wholeForm;
        EXPECT_EQ(System().LiveTimers(), timers) << wholeForm << ": the timer the click started";
        if (!wholeForm) {
            // The button must have left its owner's list, or deleting the dialog next would delete
            // it a second time.
            EXPECT_EQ(dialog->ComponentCount(), 0);
            delete dialog;
        }
        EXPECT_EQ(Screen()->FormCount(), 1) << wholeForm;
        // Two blink intervals of 500 ms, time enough for a leftover timer to fire on the deleted
        // button.
        Backend().RunFor(1000);
    }
}

TEST_F(QxBiBtnTest, ValueByCodeFiresNoClick) {
    TQxBiBtn* b = NewButton(100, 50);
    int clicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    b->SetValue(true);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(TimerOf(b)->Running());
    EXPECT_EQ(FindPicture(b, b->PictureON()->Image()), (TPoint{36, 4}))
        << "repainted before the setter returns";
}

TEST_F(QxBiBtnTest, SameValueRepaintsWithoutRestartingTheTimer) {
    auto* b = NewButton<TWatchedBiBtn>(57, 49);
    b->SetLED(true);
    b->SetValue(true);
    EXPECT_EQ(PixelAtNow(b, 10, 20), MaroonPixel) << "the phase starts False";
    // 300 ms here and 200 ms after the repeated SetValue() make up one interval of 500 ms. Had the
    // repeat restarted the timer, the first tick would come at 800 ms and the LED would still be
    // dark.
    Backend().RunFor(300);
    const int copies = b->FaceCopies;
    b->SetValue(true);
    EXPECT_EQ(b->FaceCopies, copies + 1) << "repainted";
    Backend().RunFor(200);
    EXPECT_EQ(PixelAtNow(b, 10, 20), RedPixel) << "500 ms after switching on, not after the repeat";

    b->SetLEDInterval(500);
    // The tick at 500 ms has passed since the last count, so this also shows that a blink does not
    // copy the whole face again.
    EXPECT_EQ(b->FaceCopies, copies + 1) << "the same interval: no repaint";
    Backend().RunFor(500);
    EXPECT_EQ(PixelAtNow(b, 10, 20), MaroonPixel) << "nor a restart";
}

TEST_F(QxBiBtnTest, BlinksWhileOn) {
    TQxBiBtn* b = NewButton(57, 49);
    b->SetLED(true);
    b->SetValue(true);
    // Each step adds to the clock, giving checks at 499, 500, 999, 1000 and 1500 ms. The pairs
    // around 500 and 1000 pin each change to the exact millisecond.
    const struct {
        int Ms;
        Pixel Colour;
    } steps[] = {
        {499, MaroonPixel}, {1, RedPixel}, {499, RedPixel}, {1, MaroonPixel}, {500, RedPixel}};
    int t = 0;
    for (const auto& s : steps) {
        Backend().RunFor(std::uint64_t(s.Ms));
        t += s.Ms;
        EXPECT_EQ(PixelAtNow(b, 10, 20), s.Colour) << "at " << t << " ms";
    }
    b->SetValue(false);
    EXPECT_EQ(PixelAtNow(b, 10, 20), MaroonPixel) << "off: steady dark red";
    // Three intervals pass while off. The phase is True after the tick at 1500 ms, and three more
    // flips would leave it False, so the red seen on switching on again shows that none took
    // place.
    Backend().RunFor(1500);
    EXPECT_EQ(PixelAtNow(b, 10, 20), MaroonPixel) << "still";
    b->SetValue(true);
    EXPECT_EQ(PixelAtNow(b, 10, 20), RedPixel) << "on again: the phase was left True";
}

// A blink draws the light where its frame is; the frame stays as a whole paint draws it, also
// after a paint of part of the button drew the face over it and its LED elsewhere.
TEST_F(QxBiBtnTest, BlinksLeaveTheLEDAsAWholePaintDrawsIt) {
    TQxBiBtn* b = NewButton(57, 49);
    b->SetLED(true);
    b->SetValue(true);
    // Takes every pixel of the button, so a blink that damaged the frame, the picture or the face
    // shows up as well.
    const auto snapshot = [&] {
        std::vector<Pixel> pixels;
        for (int y = 0; y < b->Height(); ++y)
            for (int x = 0; x < b->Width(); ++x)
                pixels.push_back(PixelAt(b, x, y));
        return pixels;
    };
    for (int blink = 1; blink <= 3; ++blink) {
        Backend().RunFor(500);
        // Taken before Repaint(), so it holds what the blink itself drew; the whole paint that
        // follows is the reference.
        const std::vector<Pixel> blinked = snapshot();
        b->Repaint();
        EXPECT_EQ(snapshot(), blinked) << "blink " << blink;
    }
    // A window over the top 20 rows: the blinks' contexts see only the rows below it, and the
    // LED stands in them, frame and all, as the original draws it.
    auto* cover = new TPanel(Form);
    // Covers rows 0 to 19 of the button. The LED is then placed from the top of what is still
    // visible, so its top edge moves from row 5 to 20 + 5 = 25.
    cover->SetBounds(b->Left(), b->Top(), 57, 20);
    cover->SetParent(Form);
    cover->BringToFront();
    Pump();
    // The three blinks above left the phase True, so the first one here turns the light dark and
    // the second turns it red.
    for (int blink = 1; blink <= 2; ++blink) {
        Backend().RunFor(500);
        const struct {
            int X, Y;
            Pixel Colour;
            const char* What;
        } shifted[] = {{10, 25, ColorToPixel(clGray), "top edge below the window"},
                       {5, 30, ColorToPixel(clGray), "left edge"},
                       {14, 30, ColorToPixel(clWhite), "right edge"},
                       {10, 30, blink == 1 ? MaroonPixel : RedPixel, "the light"}};
        for (const auto& p : shifted)
            EXPECT_EQ(PixelAt(b, p.X, p.Y), p.Colour) << p.What << ", blink " << blink;
    }
    // Gone again: the rows it uncovers are painted, and the blinks go on as before.
    delete cover;
    // Lets the uncovered rows be painted before the next blink is compared with a whole paint.
    Pump();
    for (int blink = 1; blink <= 2; ++blink) {
        Backend().RunFor(500);
        const std::vector<Pixel> blinked = snapshot();
        b->Repaint();
        EXPECT_EQ(snapshot(), blinked) << "uncovered, blink " << blink;
    }
}

TEST_F(QxBiBtnTest, LEDIntervalReachesTheTimerAsSixteenBits) {
    TQxBiBtn* b = NewButton(57, 49);
    b->SetLED(true);
    b->SetValue(true);
    // Brings the LED to red first. Dark red would prove little below, as it is also the colour of
    // a button that is off.
    Backend().RunFor(500);
    ASSERT_EQ(PixelAtNow(b, 10, 20), RedPixel);
    b->SetLEDInterval(0);
    EXPECT_EQ(b->LEDInterval(), 0);
    EXPECT_FALSE(TimerOf(b)->Running()) << "0 stops the timer";
    Backend().RunFor(2000);
    EXPECT_EQ(PixelAtNow(b, 10, 20), RedPixel) << "the LED keeps its colour";
    // The property keeps -1 as given, while the timer gets the low 16 bits, 65535. As that is not
    // 0, the timer stopped above runs again.
    b->SetLEDInterval(-1);
    EXPECT_EQ(b->LEDInterval(), -1);
    EXPECT_EQ(TimerOf(b)->Interval(), 65535) << "-1 as an unsigned 16-bit count";
    EXPECT_TRUE(TimerOf(b)->Running());
}

TEST_F(QxBiBtnTest, DisabledShowsLightRedCaptionAndIgnoresClicks) {
    TQxBiBtn* b = NewButton(89, 50);
    b->SetCaptionOff("Off");
    b->SetEnabled(false);
    Pump();
    EXPECT_TRUE(TextAt(b, "Off", 43, TextTop(b, "Off"), TQxBiBtn::DisabledCaptionColor))
        << "light red caption";
    // Pins the colour itself; the caption check above uses the same constant and would pass
    // whatever its value was.
    EXPECT_EQ(ColorToPixel(TQxBiBtn::DisabledCaptionColor), 0xFF8080u) << "red 255, 128, 128";
    EXPECT_EQ(FindPicture(b, b->PictureOFF()->Image()), (TPoint{5, 4})) << "picture unchanged";
    int clicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    Click(b->ClientToScreen({20, 20}));
    EXPECT_FALSE(b->Value());
    EXPECT_EQ(clicks, 0);
}

TEST_F(QxBiBtnTest, FaceReachesTheWindowInOneCopy) {
    auto* b = NewButton<TWatchedBiBtn>(89, 50);
    b->SetCaptionOff("Off");
    // Drops the paints caused by creating the button and setting its caption, which leaves the one
    // requested next.
    b->FaceCopies = 0;
    b->Invalidate();
    Pump();
    EXPECT_EQ(b->FaceCopies, 1) << "one paint, one copy";
    // A single colour means a plain background. Had the frame, picture or caption been drawn
    // straight onto the window, there would be more than one.
    EXPECT_EQ(b->ColoursBeforeCopy.size(), 1u)
        << "nothing of the face was on the window before the copy";
    EXPECT_EQ(FindPicture(b, b->PictureOFF()->Image()), (TPoint{5, 4}));
}

TEST_F(QxBiBtnTest, NoTimerLeft) {
    TQxBiBtn* b = NewButton(100, 50);
    int clicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    // With the limit at the number of timers now alive, the next one to be started fails.
    System().SetTimerLimit(System().LiveTimers());
    try {
        b->SetValue(true);
        ADD_FAILURE() << "switching on without a timer raises";
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.Message(), OutOfTimers);
    }
    EXPECT_TRUE(b->Value()) << "the value is stored first";
    // Back to off, so that the click below switches the button on and needs a timer again.
    b->SetValue(false);
    System().SetTimerLimit(System().LiveTimers());

    // Must come before the click, since the exception raised there is reported in a message box
    // and not thrown to the test.
    AnswerBoxes(Form);
    Click(b->ClientToScreen({50, 25}));
    ASSERT_EQ(Application()->ShownMessages().size(), 1u) << "the error box";
    EXPECT_EQ(Application()->ShownMessages()[0].Text, OutOfTimers);
    EXPECT_TRUE(b->Value());
    // The exception leaves the toggle after the value is stored and before OnClick is reached, so
    // the button is on although no click was reported.
    EXPECT_EQ(clicks, 0) << "a failed toggle fires no OnClick";
}

TEST_F(QxBiBtnTest, PictureTallerThanTheControl) {
    const struct {
        int PictureHeight;
        int Y;
    } cases[] = {{31, 0}, {33, -1}};
    // The division rounds towards zero, not down: (30 - 31) div 2 is 0 and (30 - 33) div 2 is -1,
    // where rounding down would give -1 and -2. Across, it is (40 - 10) div 2 = 15.
    for (const auto& c : cases) {
        TQxBiBtn* b = NewButton(40, 30);
        // A frame and bevel would be drawn at the edges, which this picture reaches, and would
        // spoil the match.
        b->SetBorder(false);
        const auto picture = PatternPicture(10, c.PictureHeight, 60);
        b->SetPictureOFF(picture.get());
        EXPECT_EQ(FindPicture(b, picture->Image()), (TPoint{15, c.Y}))
            << "(30 - " << c.PictureHeight << ") div 2";
        // The next case puts its button in the same place.
        delete b;
    }
}

TEST_F(QxBiBtnTest, WithoutBorderTheFaceRunsToTheEdges) {
    TQxBiBtn* b = NewButton(40, 30);
    b->SetBorder(false);
    // The outer points are where the black frame would be and the inner ones where the bevel would
    // be. All of them miss the default picture, which covers columns 6 to 33 of the 40.
    const TPoint edges[] = {{0, 0}, {1, 1}, {39, 29}, {38, 28}, {0, 15}};
    for (TPoint p : edges)
        EXPECT_EQ(PixelAtNow(b, p.X, p.Y), FacePixel) << "no frame at " << p.X << "," << p.Y;
}

TEST_F(QxBiBtnTest, TickWithoutWindowDrawsNothing) {
    auto* b = new TQxBiBtn(Form);
    b->SetLED(true);
    b->SetValue(true);
    EXPECT_TRUE(TimerOf(b)->Running());
    // Long enough for two ticks, at 500 and 1000 ms, on a button that has no parent and so no
    // window to draw in.
    Backend().RunFor(1200);
    EXPECT_FALSE(b->HandleAllocated()) << "no window was made for the LED";
    EXPECT_TRUE(Application()->ShownMessages().empty()) << "and no error";
    const int before = System().LiveTimers();
    delete b;
    EXPECT_EQ(System().LiveTimers(), before - 1) << "the timer goes with the button";
}

TEST_F(QxBiBtnTest, LoadsFromAFormDescription) {
    // The reader finds the class by the name in the text, so it has to be registered before the
    // text is read.
    RegisterClass(TQxBiBtn::StaticClassInfo());
    TBitmap off;
    off.LoadFromResourceName("QXBTNOFF");
    const String text = "object Form1: TForm\n"
                        "  object QxBiBtn1: TQxBiBtn\n"
                        "    Left = 8\n    Top = 32\n    Width = 89\n    Height = 50\n"
                        "    CaptionOn = 'On'\n    CaptionOff = 'Off'\n    LED = False\n"
                        "    LEDInterval = -1\n    Border = False\n    Value = True\n"
                        "    Hint = 'QxBiBtn'\n    ShowHint = True\n"
                        "  end\n"
                        "end\n";
    ReadComponent(Form, text, "Bibtn.dfm");
    auto* b = dynamic_cast<TQxBiBtn*>(Form->FindComponent("QxBiBtn1"));
    ASSERT_NE(b, nullptr);
    // Paints the loaded button before its pixels are checked.
    Pump();
    EXPECT_EQ(b->BoundsRect(), Bounds(8, 32, 89, 50));
    EXPECT_EQ(b->CaptionOn(), "On");
    EXPECT_EQ(b->LEDInterval(), -1);
    EXPECT_EQ(TimerOf(b)->Interval(), 65535);
    EXPECT_TRUE(b->Value());
    EXPECT_TRUE(TimerOf(b)->Running()) << "loaded on: blinking";
    EXPECT_FALSE(b->Border());
    EXPECT_EQ(b->PictureOFF()->Image(), off.Image()) << "no picture in the text: the default";
    // Value = True selects CaptionOn. The cell starts at 5 + 28 + 10 = 43 as on a button with a
    // border, so turning the border off does not shift the layout.
    EXPECT_TRUE(TextAt(b, "On", 43, TextTop(b, "On")));
    UnRegisterClass(TQxBiBtn::StaticClassInfo());
}

} // namespace
} // namespace qx::test
