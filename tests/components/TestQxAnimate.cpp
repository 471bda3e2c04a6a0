/*
 * Tests the frame animation through its properties, its OnChangePic event and the pixels on the
 * screen. Sheet builds pictures whose frames each have one colour, so a single pixel tells which
 * frame is shown. NewAnimate places a control with such a sheet and records AktPic at each event
 * in Drawn, which gives the order of frames to compare. Time passes only as the tests ask for it
 * through RunFor, so an interval of 100 gives a known number of steps. Properties are set before
 * the timer is started, except where a change during the run is the point.
 */
#include "components/QxAnim.h"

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
#include "ui/RegisterClasses.h"
#include "ui/Screen.h"
#include "ui/Timer.h"
#include "win/WinApi.h"
#include "win/WindowSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace qx::test {
namespace {

// The message in the program's code page, 1252.
const String OutOfTimers = "Nicht gen\xFCgend Timer verf\xFCgbar";
// Colour of the form around the control, for checks that nothing is drawn outside it.
const Pixel FormPixel = ColorToPixel(clBtnFace);

// Each frame of the test sheets is filled with a colour of its own.
Pixel FrameColour(int frame) {
    // The second channel falls by 23 from frame to frame, so the frames 0 to 9 used here all
    // differ. The first may wrap: frame 9 gives 353, narrowed to 97.
    return MakePixel(std::uint8_t(20 + 37 * frame), std::uint8_t(230 - 23 * frame),
                     std::uint8_t(90 + 11 * frame));
}

std::unique_ptr<TBitmap> Sheet(int cols, int rows, int frameW, int frameH) {
    auto b = std::make_unique<TBitmap>();
    b->SetSize(cols * frameW, rows * frameH);
    for (int y = 0; y < rows * frameH; ++y)
        for (int x = 0; x < cols * frameW; ++x)
            b->Image().SetPixel(x, y, FrameColour((y / frameH) * cols + x / frameW));
    b->Modified();
    return b;
}

// Counts the paint messages that reach the control.
class TCountedAnimate : public TQxAnimate {
public:
    using TQxAnimate::TQxAnimate;
    int Paints = 0;

protected:
    // Counts and then lets the control paint as usual, so the pixels are the same as without the
    // counter.
    void WMPaint(TMessage& m) override {
        ++Paints;
        TQxAnimate::WMPaint(m);
    }
};

class QxAnimateTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Form = NewFormAt(Bounds(100, 100, 300, 200));
    }

    // A control of 20 x 20 showing a sheet of 4 x 1 frames of 10 x 10, counting its frames.
    template <class T = TQxAnimate> T* NewAnimate(int cols = 4, int rows = 1) {
        auto* a = new T(Form);
        a->SetBounds(10, 10, 20, 20);
        a->SetParent(Form);
        a->SetCols(Integer(cols));
        a->SetRows(Integer(rows));
        // The sheet is gone when this function returns; the control works on because SetPicture
        // copies it.
        const auto sheet = Sheet(cols, rows, 10, 10);
        a->SetPicture(sheet.get());
        Pump();
        // Connected after the Pump, so the events of setting up and of the first paint do not get
        // into Drawn.
        a->OnChangePic = [this, a](TObject* sender) {
            EXPECT_EQ(sender, a) << "Sender is the control";
            Drawn.push_back(a->AktPic());
        };
        return a;
    }

    TForm* Form = nullptr;
    std::vector<Integer> Drawn; // AktPic at every OnChangePic
};

TEST_F(QxAnimateTest, NewControlIsStoppedWithAnEmptyPicture) {
    auto* a = new TQxAnimate(Form);
    EXPECT_EQ(a->Width(), 75);
    EXPECT_EQ(a->Height(), 50);
    EXPECT_EQ(a->Cols(), 1);
    EXPECT_EQ(a->Rows(), 1);
    EXPECT_EQ(a->Interval(), 0);
    EXPECT_EQ(a->AktPic(), 0);
    EXPECT_TRUE(a->Stretch());
    EXPECT_FALSE(a->ReversePlay());
    EXPECT_TRUE(a->Picture()->Empty());
    TTimer* timer = nullptr;
    for (TComponent* c : a->Components())
        if (auto* t = dynamic_cast<TTimer*>(c)) timer = t;
    ASSERT_NE(timer, nullptr) << "the control owns its timer";
    EXPECT_FALSE(timer->Running()) << "interval 0: stopped";
    // Counted with the control already there: its stopped timer takes no system timer, so starting
    // it adds exactly one.
    const int live = System().LiveTimers();
    a->SetInterval(100);
    EXPECT_EQ(System().LiveTimers(), live + 1);
    delete a;
    EXPECT_EQ(System().LiveTimers(), live) << "the timer goes with the control";
}

TEST_F(QxAnimateTest, ColsAndRowsBelowOneReadOne) {
    auto* a = NewAnimate();
    const struct { Integer Set, Read; } cases[] = {{0, 1}, {-3, 1}, {1, 1}, {6, 6}};
    for (const auto& c : cases) {
        a->SetCols(c.Set);
        EXPECT_EQ(a->Cols(), c.Read) << "Cols " << c.Set;
        a->SetRows(c.Set);
        EXPECT_EQ(a->Rows(), c.Read) << "Rows " << c.Set;
    }
}

TEST_F(QxAnimateTest, AktPicOutsideTheFramesBecomesZero) {
    auto* a = NewAnimate(4, 1);
    // A sheet of 4 x 1 has the frames 0 to 3. Any other value becomes 0 and is not limited to the
    // nearest frame, as 32767 shows.
    const struct { Integer Set, Read; } cases[] = {{4, 0}, {-1, 0}, {3, 3}, {2, 2}, {32767, 0}};
    for (const auto& c : cases) {
        a->SetAktPic(c.Set);
        EXPECT_EQ(a->AktPic(), c.Read) << "AktPic " << c.Set;
    }
    a->SetAktPic(3);
    a->SetAktPic(Integer(a->AktPic() + 1));
    EXPECT_EQ(a->AktPic(), 0) << "one past the last frame wraps";
}

TEST_F(QxAnimateTest, SettersRepaintShowingTheCurrentFrame) {
    auto* a = NewAnimate(3, 2);
    a->SetAktPic(4);
    EXPECT_EQ(Drawn, (std::vector<Integer>{4})) << "AktPic repaints at once";
    EXPECT_EQ(PixelAtNow(a, 1, 1), FrameColour(4)) << "row 1, column 1";
    EXPECT_EQ(PixelAtNow(a, 19, 19), FrameColour(4)) << "stretched onto the whole control";
    EXPECT_EQ(PixelAtNow(a, 20, 20), FormPixel) << "outside the control";
    Drawn.clear();
    // The values are the same as before, and each setter still repaints and fires once.
    a->SetCols(3);
    a->SetRows(2);
    a->SetStretch(true);
    EXPECT_EQ(Drawn, (std::vector<Integer>{4, 4, 4})) << "Cols, Rows and Stretch repaint";
    Drawn.clear();
    a->SetReversePlay(true);
    a->SetInterval(100);
    a->SetInterval(0);
    EXPECT_TRUE(Drawn.empty()) << "ReversePlay and Interval do not repaint";
}

TEST_F(QxAnimateTest, StepsRunAcrossBothEnds) {
    auto* a = NewAnimate(4, 1);
    a->SetAktPic(2);
    Drawn.clear();
    a->SetInterval(100);
    // The steps fall at 100, 200 and 300, the last one included: from 2 to 3, over the end to 0,
    // then 1.
    Backend().RunFor(300);
    EXPECT_EQ(Drawn, (std::vector<Integer>{3, 0, 1})) << "forwards past the last frame";
    EXPECT_EQ(PixelAtNow(a, 5, 5), FrameColour(1));
    Drawn.clear();
    a->SetReversePlay(true);
    Backend().RunFor(300);
    EXPECT_EQ(Drawn, (std::vector<Integer>{0, 3, 2})) << "backwards past frame 0";
    EXPECT_EQ(PixelAtNow(a, 5, 5), FrameColour(2));
}

TEST_F(QxAnimateTest, StepDrawsWithoutAPaintMessage) {
    auto* a = NewAnimate<TCountedAnimate>(4, 1);
    // Drops the paint messages from setting up, so that only those caused by steps would count.
    a->Paints = 0;
    a->SetInterval(100);
    Backend().RunFor(200);
    EXPECT_EQ(Drawn.size(), 2u);
    EXPECT_EQ(a->Paints, 0) << "a step neither invalidates nor waits for a paint";
    EXPECT_EQ(PixelAtNow(a, 5, 5), FrameColour(2));
}

TEST_F(QxAnimateTest, ReversePlayChangedWhileRunning) {
    auto* a = NewAnimate(4, 1);
    a->SetAktPic(1);
    a->SetInterval(100);
    // One step at 100 leads to frame 2, and half of the next interval has passed.
    Backend().RunFor(150);
    Drawn.clear();
    a->SetReversePlay(true);
    EXPECT_TRUE(Drawn.empty()) << "nothing redrawn at the change";
    // The step comes at 200 only if the change of direction did not restart the timer; a restarted
    // one would not fire before 250.
    Backend().RunFor(50);
    EXPECT_EQ(Drawn, (std::vector<Integer>{1})) << "the next step already goes back from 2";
    a->SetReversePlay(false);
    Backend().RunFor(100);
    EXPECT_EQ(Drawn, (std::vector<Integer>{1, 2}));
}

TEST_F(QxAnimateTest, IntervalZeroStopsButARepaintStillDraws) {
    auto* a = NewAnimate(4, 1);
    a->SetInterval(100);
    Backend().RunFor(200);
    a->SetInterval(0);
    Drawn.clear();
    Backend().RunFor(1000);
    EXPECT_TRUE(Drawn.empty()) << "stopped";
    EXPECT_EQ(a->AktPic(), 2);
    // Invalidate leaves the drawing to a paint message, which the Pump delivers. The Refresh
    // further down draws at once and needs no Pump.
    a->Invalidate();
    Pump();
    EXPECT_EQ(Drawn, (std::vector<Integer>{2})) << "a paint of the window system fires too";
    a->Refresh();
    EXPECT_EQ(Drawn, (std::vector<Integer>{2, 2}));
    EXPECT_EQ(PixelAtNow(a, 5, 5), FrameColour(2));
}

TEST_F(QxAnimateTest, PictureResetsTheFrameAndRepaints) {
    auto* a = NewAnimate(4, 1);
    a->SetAktPic(3);
    Drawn.clear();
    auto other = Sheet(4, 1, 5, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            other->Image().SetPixel(x, y, FrameColour(9));
    a->SetPicture(other.get());
    EXPECT_EQ(a->AktPic(), 0);
    EXPECT_EQ(Drawn, (std::vector<Integer>{0})) << "one repaint, no extra event";
    EXPECT_EQ(PixelAtNow(a, 10, 10), FrameColour(9)) << "frame 0 of the new picture";
    EXPECT_NE(a->Picture(), other.get()) << "copied into the control's own bitmap";
    EXPECT_EQ(a->Picture()->Image(), other->Image());
}

// Left is W * column div Cols and the width is W div Cols, each rounded down on its own; top and
// height go the same way. Frame 22 in 6 x 4 is row 3, column 4: 204 * 4 div 6 = 136 and 136 * 3
// div 4 = 102, with 34 x 34 pixels. The last case is narrower than its columns, 3 div 4 = 0, so
// its rectangle is empty.
TEST_F(QxAnimateTest, SourceRectangles) {
    const struct {
        int W, H;
        Integer Cols, Rows, Frame;
        TRect Source;
    } cases[] = {
        {1720, 172, 10, 1, 4, {688, 0, 860, 172}},
        {204, 136, 6, 4, 22, {136, 102, 170, 136}},
        {204, 136, 6, 4, 0, {0, 0, 34, 34}},
        {216, 62, 4, 1, 3, {162, 0, 216, 62}},
        // Leftover pixels fall between the frames: 10 div 3 = 3 wide, placed at 10 * 2 div 3.
        {10, 7, 3, 2, 5, {6, 3, 9, 6}},
        // Products formed 32 bits wide: 30000 * 3 does not wrap.
        {30000, 4, 4, 1, 3, {22500, 0, 30000, 4}},
        {3, 2, 4, 1, 2, {1, 0, 1, 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TQxAnimate::SourceRect(c.W, c.H, c.Cols, c.Rows, c.Frame), c.Source)
            << c.W << "x" << c.H << " in " << c.Cols << "x" << c.Rows << ", frame " << c.Frame;
}

TEST_F(QxAnimateTest, StretchFalseTakesTheSizeOfOneFrame) {
    auto* a = NewAnimate(4, 1);
    a->SetAktPic(1);
    a->SetStretch(false);
    // Read before any Pump: the setter itself repaints, and that drawing sets the size.
    EXPECT_EQ(a->Width(), 10) << "the repaint of the setter sized the control";
    EXPECT_EQ(a->Height(), 10);
    Pump();
    EXPECT_EQ(PixelAtNow(a, 9, 9), FrameColour(1));
    EXPECT_EQ(PixelAtNow(a, 15, 15), FormPixel) << "the old area is the form's again";
    // A size set from outside lasts only until the next paint while Stretch is off.
    a->SetBounds(10, 10, 30, 30);
    Pump();
    EXPECT_EQ(a->Width(), 10) << "each paint sizes it again";
    a->SetStretch(true);
    a->SetBounds(10, 10, 30, 30);
    Pump();
    EXPECT_EQ(PixelAtNow(a, 29, 29), FrameColour(1)) << "stretched again";
}

TEST_F(QxAnimateTest, EmptyPictureShowsThePlaceholder) {
    auto* a = new TQxAnimate(Form);
    a->SetBounds(10, 10, 75, 50);
    a->SetParent(Form);
    int events = 0;
    a->OnChangePic = [&](TObject*) { ++events; };
    Pump();
    a->Refresh();
    EXPECT_EQ(events, 0) << "no OnChangePic for the placeholder";

    // A reference drawn with the same font and text, so the title can be compared pixel by pixel.
    // FillRect uses the canvas's initial brush, which the white checks below rely on.
    TBitmap ref;
    ref.SetSize(75, 50);
    TCanvas* c = ref.Canvas();
    c->FillRect({0, 0, 75, 50});
    c->Font()->SetName("Small Font");
    c->Font()->SetSize(7);
    c->TextOut(0, 0, "QxAnimate V 1.0");
    const int titleHeight = c->TextHeight("Q");
    const Pixel white = ColorToPixel(clWhite);
    int titleInk = 0;
    // Stops at row 10, where the next line of the placeholder begins and may overlap the lower
    // part of the title.
    for (int y = 0; y < std::min(titleHeight, 10); ++y) {
        for (int x = 0; x < 75; ++x) {
            const Pixel expected = ref.Image().GetPixel(x, y);
            ASSERT_EQ(PixelAtNow(a, x, y), expected) << "the title at " << x << "," << y;
            if (expected != white) ++titleInk;
        }
    }
    // Guards the comparison above, which would also succeed if both pictures were blank.
    EXPECT_GT(titleInk, 20) << "the title has ink";
    for (int line : {10, 20}) {
        int ink = 0;
        // The wording of these lines is not compared, only that something is drawn in the seven
        // rows below each start.
        for (int y = line + 1; y < line + 8; ++y)
            for (int x = 0; x < 75; ++x)
                if (PixelAtNow(a, x, y) != white) ++ink;
        EXPECT_GT(ink, 10) << "a notice line at y " << line;
    }
    EXPECT_EQ(PixelAtNow(a, 74, 49), white) << "the rest is filled with the white brush";
    EXPECT_EQ(PixelAtNow(a, 75, 50), FormPixel) << "outside the control";

    a->SetStretch(false);
    EXPECT_EQ(a->Width(), 0) << "one frame of an empty picture";
    EXPECT_EQ(a->Height(), 0);
    EXPECT_EQ(events, 0);
}

TEST_F(QxAnimateTest, HiddenControlStepsButDrawsNothing) {
    auto* a = NewAnimate(4, 1);
    a->SetInterval(100);
    Backend().RunFor(300);
    EXPECT_EQ(Drawn, (std::vector<Integer>{1, 2, 3})) << "every step fires";
    Drawn.clear();
    a->SetVisible(false);
    Pump();
    // Two unseen steps, from 3 to 0 and on to 1. The Refresh must not fire either, since nothing
    // is drawn.
    Backend().RunFor(200);
    a->Refresh();
    EXPECT_TRUE(Drawn.empty()) << "hidden: no OnChangePic";
    EXPECT_EQ(a->AktPic(), 1) << "but the timer steps on";
    EXPECT_EQ(PixelAtNow(a, 5, 5), FormPixel) << "and nothing is drawn";
    a->SetVisible(true);
    Pump();
    EXPECT_EQ(Drawn, (std::vector<Integer>{1})) << "shown again: the paint draws";
}

TEST_F(QxAnimateTest, HandlerAssigningAktPicRepaintsInsideTheEvent) {
    auto* a = NewAnimate(4, 1);
    std::vector<int> depths;
    int depth = 0;
    a->OnChangePic = [&](TObject*) {
        Drawn.push_back(a->AktPic());
        depths.push_back(++depth);
        // The condition also ends the recursion: the nested event sees frame 3 and assigns
        // nothing.
        if (a->AktPic() == 1) {
            a->SetAktPic(3);
            EXPECT_EQ(Drawn.back(), 3) << "the nested event ran before the assignment returned";
        }
        --depth;
    };
    a->SetInterval(100);
    Backend().RunFor(100);
    // The outer event records 1 before it assigns, so 1 stands before 3 although the nested event
    // finishes first.
    EXPECT_EQ(Drawn, (std::vector<Integer>{1, 3}));
    EXPECT_EQ(depths, (std::vector<int>{1, 2})) << "the second one nested in the first";
    EXPECT_EQ(PixelAtNow(a, 5, 5), FrameColour(3));
    Backend().RunFor(100);
    EXPECT_EQ(Drawn.back(), 0) << "the timer goes on from the assigned frame";
}

TEST_F(QxAnimateTest, PictureNarrowerThanColsGivesEmptyFrames) {
    auto* a = NewAnimate(4, 1);
    Drawn.clear();
    // Three pixels shared among four columns give 3 div 4 = 0 pixels for each frame.
    const auto narrow = Sheet(1, 1, 3, 10);
    a->SetPicture(narrow.get());
    EXPECT_EQ(Drawn, (std::vector<Integer>{0})) << "the event fires for a frame of width 0";
    EXPECT_NE(PixelAtNow(a, 5, 5), FrameColour(0)) << "nothing of the picture shows";
    a->SetInterval(100);
    Backend().RunFor(100);
    EXPECT_EQ(Drawn, (std::vector<Integer>{0, 1}));
    a->SetStretch(false);
    EXPECT_EQ(a->Width(), 0) << "3 div 4";
    EXPECT_EQ(a->Height(), 10);
}

TEST_F(QxAnimateTest, StepAfterTheFrameCountShrank) {
    const struct {
        Integer From;
        bool Reverse;
        Integer Next;
    } cases[] = {{5, false, 0}, {5, true, 0}, {2, true, 1}, {1, false, 0}};
    // Two frames leave 0 and 1 as valid. A step from 5 leads to 6 or 4, both outside, and so to 0;
    // from 2 backwards it reaches 1, which is valid again.
    for (const auto& c : cases) {
        auto* a = NewAnimate(6, 1);
        a->SetAktPic(c.From);
        a->SetCols(2);
        EXPECT_EQ(a->AktPic(), c.From) << "shrinking Cols does not move AktPic";
        a->SetReversePlay(c.Reverse);
        a->SetInterval(100);
        Backend().RunFor(100);
        EXPECT_EQ(a->AktPic(), c.Next)
            << "from " << c.From << (c.Reverse ? " backwards" : " forwards") << " with 2 frames";
        delete a;
    }
}

TEST_F(QxAnimateTest, NoTimerLeft) {
    const int components = Form->ComponentCount();
    // A limit equal to the timers now running means that not one more can be started.
    System().SetTimerLimit(System().LiveTimers());
    try {
        new TQxAnimate(Form);
        ADD_FAILURE() << "creating needs a timer for a moment";
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.Message(), OutOfTimers);
    }
    EXPECT_EQ(Form->ComponentCount(), components) << "nothing of the failed control stays";

    // One spare timer is enough for the constructor, which gives it back. The limit is then closed
    // again, so that only the start by SetInterval fails.
    System().SetTimerLimit(System().LiveTimers() + 1);
    auto* a = new TQxAnimate(Form);
    System().SetTimerLimit(System().LiveTimers());
    try {
        a->SetInterval(100);
        ADD_FAILURE() << "starting without a timer raises";
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.Message(), OutOfTimers);
    }
    EXPECT_EQ(a->Interval(), 100) << "the property keeps the new value";
}

// The bytes of a picture as a form description writes them, in lines of hex digits.
String HexData(const TBitmap& b) {
    String out = "{";
    const std::vector<std::uint8_t> data = b.Data();
    for (std::size_t i = 0; i < data.size(); ++i) {
        // Breaks the line before every 32 bytes, including the first, so the digits start on a
        // line below the brace.
        if (i % 32 == 0) out += "\n      ";
        // Two hex digits and the terminating zero of snprintf.
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", data[i]);
        out += digits;
    }
    return out + "}";
}

TEST_F(QxAnimateTest, LoadsFromAFormDescription) {
    RegisterClass(TQxAnimate::StaticClassInfo());
    const auto sheet = Sheet(4, 1, 10, 10);
    // The order of the properties matters. Assigning a picture sets AktPic to 0, and AktPic is
    // tested against Cols and Rows, which are 1 at first; read any earlier, the 3 would be lost.
    const String text = "object Form1: TForm\n"
                        "  object QxAnimate1: TQxAnimate\n"
                        "    Left = 8\n    Top = 32\n    Width = 20\n    Height = 20\n"
                        "    Picture.Data = " +
                        HexData(*sheet) +
                        "\n"
                        "    Cols = 4\n    Rows = 1\n    Interval = 100\n    AktPic = 3\n"
                        "    Stretch = True\n    ReversePlay = True\n"
                        "    Hint = 'Ampel'\n    ShowHint = True\n"
                        "  end\n"
                        "end\n";
    ReadComponent(Form, text, "Anim.dfm");
    auto* a = dynamic_cast<TQxAnimate*>(Form->FindComponent("QxAnimate1"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Picture()->Image(), sheet->Image()) << "streamed into the owned bitmap";
    EXPECT_EQ(a->AktPic(), 3) << "Cols and Rows were known when AktPic was tested";
    EXPECT_EQ(a->Interval(), 100);
    EXPECT_TRUE(a->ReversePlay());
    EXPECT_EQ(a->Hint(), "Ampel");
    Pump();
    EXPECT_EQ(PixelAtNow(a, 5, 5), FrameColour(3));
    // ReversePlay was loaded too, so the first step goes from 3 to 2.
    Backend().RunFor(100);
    EXPECT_EQ(a->AktPic(), 2) << "the stored interval runs the animation";
    EXPECT_EQ(PixelAtNow(a, 5, 5), FrameColour(2));
    UnRegisterClass(TQxAnimate::StaticClassInfo());
}

} // namespace
} // namespace qx::test
