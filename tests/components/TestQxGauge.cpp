/*
 * Checks TQxGauge from its stored values through the drawn box count to the pixels on the screen.
 * The fixture opens a form, NewGauge puts a paint-counting gauge on it and pumps the messages, and
 * the tests then compare Progress, DrawnCount and the colours AtNow reads. Much hangs on when Pump
 * runs: the progress and range setters can paint before they return, while a new box count or box
 * colour waits for the next paint message. Tests that walk a table of cases create and delete one
 * gauge per case, so no drawn count carries over.
 */
#include "components/QxGauge.h"

#include "backends/headless/HeadlessBackend.h"
#include "gfx/StretchMap.h"
#include "support/UiFixture.h"
#include "ui/Application.h"
#include "ui/ClassRegistry.h"
#include "ui/ControlCanvas.h"
#include "ui/Form.h"
#include "ui/FormReader.h"
#include "ui/Screen.h"
#include "win/WinApi.h"
#include "win/WindowSystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace qx::test {
namespace {

// The distance between these two is twice MaxLongint plus 1, so a span from one to the other does
// not fit in a Longint. The range tests below use that to provoke overflow.
constexpr Longint MaxLongint = std::numeric_limits<Longint>::max();
constexpr Longint MinLongint = std::numeric_limits<Longint>::min();

// A gauge that counts its paints.
class TCountingGauge : public TQxGauge {
public:
    using TQxGauge::TQxGauge;
    // Counts from construction, so it includes the first paint that NewGauge pumps. Tests save a
    // base value and compare differences.
    int Paints = 0;

protected:
    void WMPaint(TMessage& m) override {
        ++Paints;
        TQxGauge::WMPaint(m);
    }
};

class QxGaugeTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Form = NewFormAt(Bounds(100, 100, 300, 200));
    }

    // A painted gauge of the demo's size on the form.
    TCountingGauge* NewGauge(int w = 164, int h = 20) {
        // The form is both owner and parent. The Pump at the end delivers the first paint, after
        // which DrawnCount has left -1 and Width has been snapped to whole boxes, so g->Width()
        // may be smaller than w.
        auto* g = new TCountingGauge(Form);
        g->SetBounds(10, 10, w, h);
        g->SetParent(Form);
        Pump();
        return g;
    }

    // Filled boxes on the screen: the middle of each box slot in the box colour.
    int BoxesShown(TQxGauge* g, TColor boxColor) {
        // Two pixels at each side are not box area. With 164 pixels and 10 boxes a slot is 160 /
        // 10 = 16 wide, so slot 0 is probed at x = 1 + 8 = 9 and slot 1 at x = 25. Call this after
        // a paint, because painting snaps the width the slots are computed from.
        const int boxWidth = (g->Width() - 4) / g->Boxes();
        int n = 0;
        for (int k = 0; k < g->Boxes(); ++k)
            if (AtNow(g, 1 + k * boxWidth + boxWidth / 2, g->Height() / 2) == boxColor) ++n;
        return n;
    }

    // Asks for the form's update region, where an invalidated gauge shows up. It does not pump, so
    // the pending paint is still there afterwards.
    bool Pending() {
        TRect r;
        return GetUpdateRect(Form->Handle(), &r);
    }

    TForm* Form = nullptr;
};

TEST_F(QxGaugeTest, NewGaugeIsAnOpaqueHundredByTwentyWithTenEmptyBoxes) {
    auto* g = new TQxGauge(Form);
    EXPECT_EQ(g->Width(), 100);
    EXPECT_EQ(g->Height(), 20);
    EXPECT_EQ(g->Boxes(), 10);
    EXPECT_EQ(g->BoxColor(), clNavy);
    EXPECT_EQ(g->MinValue(), 0);
    EXPECT_EQ(g->MaxValue(), 100);
    EXPECT_EQ(g->Progress(), 0);
    EXPECT_EQ(g->DrawnCount(), -1) << "nothing painted yet";
    EXPECT_TRUE(g->ControlStyle() & csOpaque);
    EXPECT_TRUE(g->ControlStyle() & csFramed);
}

struct CountCase {
    Longint Min, Max;
    Byte Boxes;
    Longint Assigned, Stored;
    int Count;
    const char* What;
};

// The percentage is truncated first and the box count second. For 2 of 3 with 3 boxes, 2 * 100 div
// 3 is 66 and 66 * 3 div 100 is 1, although two thirds of 3 boxes would be 2.
TEST_F(QxGaugeTest, BoxCountsTruncateTwice) {
    const CountCase cases[] = {
        {0, 100, 10, 9, 9, 0, "9 % of 10 boxes"},
        {0, 100, 10, 10, 10, 1, "a full share"},
        {0, 100, 10, 99, 99, 9, "99 %"},
        {0, 100, 10, 100, 100, 10, "all"},
        {0, 3, 3, 1, 1, 0, "33 * 3 div 100"},
        {0, 3, 3, 2, 2, 1, "66 * 3 div 100"},
        {0, 3, 3, 3, 3, 3, "100 %"},
        {7, 7, 10, 50, 7, 0, "equal bounds: no box"},
        {100, 0, 10, 50, 0, 10, "inverted bounds store MaxValue, all boxes"},
        {100, 0, 10, -5, 0, 10, "inverted bounds, below both"},
        {0, 100, 10, 250, 100, 10, "clamped to MaxValue"},
        {-50, 50, 4, -60, -50, 0, "clamped to MinValue"},
    };
    for (const CountCase& c : cases) {
        TCountingGauge* g = NewGauge();
        // The bounds come before the progress, because SetProgress clamps against the bounds of
        // that moment and later bound changes leave the stored value alone. With inverted bounds
        // 100..0 the result equals raising to MinValue, then cutting at MaxValue: -5 becomes 100,
        // then 0, which is 100 % of the span.
        g->SetMinValue(c.Min);
        g->SetMaxValue(c.Max);
        g->SetBoxes(c.Boxes);
        Pump();
        g->SetProgress(c.Assigned);
        Pump();
        EXPECT_EQ(g->Progress(), c.Stored) << c.What;
        EXPECT_EQ(g->DrawnCount(), c.Count) << c.What;
        EXPECT_EQ(BoxesShown(g, clNavy), c.Count) << c.What << ": on the screen";
        delete g;
    }
}

TEST_F(QxGaugeTest, AddProgressClampsLikeAnAssignment) {
    TCountingGauge* g = NewGauge();
    g->SetProgress(95);
    Pump();
    EXPECT_EQ(g->DrawnCount(), 9);
    // 95 + 10 is cut to 100 and 100 - 130 is raised to 0. No Pump follows either call, so the
    // drawn count and the pixels show that AddProgress paints as directly as SetProgress.
    g->AddProgress(10);
    EXPECT_EQ(g->Progress(), 100);
    EXPECT_EQ(g->DrawnCount(), 10) << "painted at once";
    g->AddProgress(-130);
    EXPECT_EQ(g->Progress(), 0);
    EXPECT_EQ(BoxesShown(g, clNavy), 0);
}

// Start + Amount can leave the Longint range before any clamping to the bounds. A sum that wrapped
// round would land at the opposite end: MaxLongint - 5 + 10 would turn negative and be clamped to
// 0 instead of MaxLongint.
TEST_F(QxGaugeTest, AddProgressSaturatesAtTheEdgesOfTheRange) {
    struct AddCase {
        Longint Min, Max, Start, Amount, Expected;
    } const cases[] = {
        {0, MaxLongint, MaxLongint - 5, 10, MaxLongint},
        {0, MaxLongint, MaxLongint - 5, MaxLongint, MaxLongint},
        {MinLongint, 0, MinLongint + 5, -10, MinLongint},
        {MinLongint, 0, MinLongint + 5, MinLongint, MinLongint},
        {MinLongint, MaxLongint, MaxLongint, MinLongint, -1}, // no overflow: plain sum
        {0, MaxLongint, MaxLongint - 5, 5, MaxLongint},
    };
    for (const AddCase& c : cases) {
        TCountingGauge* g = NewGauge();
        g->SetMinValue(c.Min);
        g->SetMaxValue(c.Max);
        g->SetProgress(c.Start);
        ASSERT_EQ(g->Progress(), c.Start);
        g->AddProgress(c.Amount);
        EXPECT_EQ(g->Progress(), c.Expected) << c.Start << " + " << c.Amount;
        Pump();
        // A gauge at its upper bound must show all 10 boxes even when the span is as large as
        // MaxLongint. The cases that end elsewhere are checked by value alone.
        if (c.Expected == c.Max) {
            EXPECT_EQ(BoxesShown(g, clNavy), 10) << c.Start << " + " << c.Amount << ": all boxes";
        }
        delete g;
    }
}

TEST_F(QxGaugeTest, ProgressRepaintsAtOnceOnlyWhenTheCountChanges) {
    TCountingGauge* g = NewGauge();
    const int base = g->Paints;
    // 5 % of 10 boxes truncates to 0, the count already drawn by NewGauge, so no paint is due. 10
    // % gives 1 and 19 % still gives 1, which is why just the middle call adds a paint.
    g->SetProgress(5);
    EXPECT_EQ(g->Paints, base) << "still no box";
    g->SetProgress(10);
    EXPECT_EQ(g->Paints, base + 1) << "one box: painted before the setter returns";
    EXPECT_FALSE(Pending()) << "nothing left for the next paint message";
    g->SetProgress(19);
    EXPECT_EQ(g->Paints, base + 1) << "still one box";
    g->SetProgress(19);
    EXPECT_EQ(g->Paints, base + 1) << "the same value";
    EXPECT_EQ(AtNow(g, 8, 10), clNavy) << "first box";
    EXPECT_EQ(AtNow(g, 24, 10), clSilver) << "second box empty";
}

TEST_F(QxGaugeTest, FirstProgressChangeAlwaysPaints) {
    auto* g = new TCountingGauge(Form);
    // No Pump here, unlike NewGauge: the gauge must still be unpainted, with DrawnCount at -1.
    // Otherwise 1 % would give the same 0 boxes as before and nothing would be painted.
    g->SetParent(Form);
    ASSERT_EQ(g->Paints, 0);
    g->SetProgress(1);
    EXPECT_EQ(g->Paints, 1) << "drawn count -1 differs from 0 boxes";
    EXPECT_EQ(g->DrawnCount(), 0);
}

TEST_F(QxGaugeTest, RangeChangesRepaintAtOnceAndLeaveProgressAlone) {
    TCountingGauge* g = NewGauge();
    g->SetProgress(50);
    Pump();
    const int base = g->Paints;
    // Progress 50 now lies above 0..20. The share is 250 %, and the count is capped at the 10
    // boxes there are.
    g->SetMaxValue(20);
    EXPECT_EQ(g->Paints, base + 1);
    EXPECT_EQ(g->Progress(), 50) << "not clamped again";
    EXPECT_EQ(g->DrawnCount(), 10) << "above the range: all boxes, no more";
    g->SetMaxValue(20);
    EXPECT_EQ(g->Paints, base + 1) << "same value";
    g->SetMinValue(60);
    EXPECT_EQ(g->Paints, base + 2);
    EXPECT_EQ(g->Progress(), 50);
    EXPECT_EQ(g->DrawnCount(), 2) << "inverted bounds: -10 over a span of -40 is 25 %";
    // Progress 50 is now 10 below MinValue 60 on a span of 40, a share of -25 %, so the count is
    // held at 0.
    g->SetMaxValue(100);
    EXPECT_EQ(g->DrawnCount(), 0) << "below the range: no box, not fewer";
    EXPECT_EQ(BoxesShown(g, clNavy), 0);
}

// The product with 100 and the span itself both outgrow a Longint in these cases. MaxLongint / 2
// gives 49 % after truncation and so 4 boxes, while one more tips it over to 50 % and 5 boxes.
TEST_F(QxGaugeTest, ArithmeticIsExactForAnySpan) {
    struct SpanCase {
        Longint Min, Max, Progress;
        int Count;
    } const cases[] = {
        {0, MaxLongint, MaxLongint, 10},
        {0, MaxLongint, MaxLongint / 2, 4}, // 49.99... %
        {0, MaxLongint, MaxLongint / 2 + 1, 5},
        {MinLongint, MaxLongint, 0, 5},
        {MinLongint, MaxLongint, MinLongint, 0},
        {0, 21474837, 21474837, 10}, // the first span past the 32-bit product
    };
    for (const SpanCase& c : cases) {
        TCountingGauge* g = NewGauge();
        g->SetMinValue(c.Min);
        g->SetMaxValue(c.Max);
        // Makes the second assignment a real change, since a new gauge already holds 0 and a
        // setter given the present value does nothing. Both 0 and 1 lie within the range in the
        // cases where they are used.
        g->SetProgress(c.Progress == 0 ? 1 : 0); // a value that differs first
        g->SetProgress(c.Progress);
        Pump();
        EXPECT_EQ(g->DrawnCount(), c.Count) << c.Min << ".." << c.Max << " at " << c.Progress;
        delete g;
    }
}

TEST_F(QxGaugeTest, BoxesZeroStoresOneAndTheSameValueDoesNotInvalidate) {
    TCountingGauge* g = NewGauge();
    g->SetBoxes(10);
    EXPECT_FALSE(Pending()) << "same value";
    g->SetBoxes(0);
    EXPECT_EQ(g->Boxes(), 1);
    EXPECT_TRUE(Pending()) << "waits for the next paint";
    const int before = g->Paints;
    Pump();
    EXPECT_GT(g->Paints, before);
    EXPECT_EQ(g->Width(), 164) << "one box of 160";
}

// The paint sets the width to boxes * ((width - 4) div boxes) + 4. From 163 that is 159 div 10 =
// 15, so 154; from 13 it is 9 div 10 = 0, which leaves the 4 border pixels.
TEST_F(QxGaugeTest, WidthSnapsToWholeBoxesAtPaint) {
    const struct { int Width, Snapped; } cases[] = {{164, 164}, {163, 154}, {13, 4}, {4, 4}};
    for (const auto& c : cases) {
        TCountingGauge* g = NewGauge(c.Width);
        EXPECT_EQ(g->Width(), c.Snapped) << "from " << c.Width;
        delete g;
    }
}

TEST_F(QxGaugeTest, DemoGaugePictureIsScaledIntoTheFrame) {
    TCountingGauge* g = NewGauge(164, 20);
    g->SetProgress(30);
    Pump();
    ASSERT_EQ(g->DrawnCount(), 3);
    EXPECT_EQ(AtNow(g, 0, 0), clGray) << "sunken frame, top left";
    EXPECT_EQ(AtNow(g, 0, 19), clGray) << "bottom-left corner in the top colour";
    EXPECT_EQ(AtNow(g, 163, 0), clWhite) << "top-right corner in the bottom colour";
    EXPECT_EQ(AtNow(g, 163, 19), clWhite);
    EXPECT_EQ(AtNow(g, 80, 0), clGray);
    EXPECT_EQ(AtNow(g, 80, 19), clWhite);
    // The 163 x 19 picture: box k covers columns 16k - 15 .. 16k - 1 and rows 1 .. 16. The
    // 162 x 18 area inside the frame folds the source pixels a shrink drops into their
    // neighbours by AND (the context's BLACKONWHITE), and navy AND silver is navy.
    auto inBox = [](int sx, int sy) {
        // Rounds up to the 1-based box number: sx 1 to 16 give k = 1 and sx 17 gives k = 2. Column
        // 16 is the gap after box 1, which the upper limit 16 * k - 1 excludes, and column 0 gives
        // k = 0, which is no box.
        const int k = (sx + 15) / 16;
        return sy >= 1 && sy <= 16 && k >= 1 && k <= 3 && sx >= 16 * k - 15 && sx <= 16 * k - 1;
    };
    int mismatches = 0;
    for (int y = 0; y < 18; ++y) {
        for (int x = 0; x < 162; ++x) {
            bool navy = false;
            // Walks the source pixels that fold into this one, from its own fold start up to the
            // next pixel's. One navy source pixel is enough to make the result navy.
            for (auto sy = StretchFoldStart(y, 19, 18); sy < StretchFoldStart(y + 1, 19, 18); ++sy)
                for (auto sx = StretchFoldStart(x, 163, 162);
                     sx < StretchFoldStart(x + 1, 163, 162); ++sx)
                    navy = navy || inBox(int(sx), int(sy));
            const TColor want = navy ? clNavy : clSilver;
            // The colour is compared first, so mismatches counts wrong pixels and not all pixels.
            // At most five are reported singly, and the total is checked after the loops.
            if (AtNow(g, 1 + x, 1 + y) != want && ++mismatches <= 5)
                ADD_FAILURE() << "pixel " << 1 + x << "," << 1 + y;
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(AtNow(g, 8, 8), clNavy) << "inside box 1";
    EXPECT_EQ(AtNow(g, 1, 8), clSilver) << "left of box 1";
    EXPECT_EQ(AtNow(g, 56, 8), clSilver) << "box 4 empty";
}

TEST_F(QxGaugeTest, BoxColorAloneRepaintsAtTheNextPaint) {
    TCountingGauge* g = NewGauge();
    g->SetProgress(50);
    Pump();
    ASSERT_EQ(BoxesShown(g, clNavy), 5);
    ASSERT_FALSE(Pending());
    // The second round assigns the colour already set. It must invalidate and repaint as well,
    // unlike SetBoxes, SetMaxValue and SetProgress, which ignore an unchanged value.
    for (int again = 0; again < 2; ++again) {
        SCOPED_TRACE(again ? "the same colour again" : "a new colour");
        const int before = g->Paints;
        g->SetBoxColor(clRed);
        EXPECT_EQ(g->Paints, before) << "invalidated, not painted at once";
        EXPECT_TRUE(Pending()) << "waits for the next paint message";
        // Holds in the first round only; in the second the boxes on the screen are already red.
        if (!again) {
            EXPECT_EQ(BoxesShown(g, clNavy), 5) << "the screen unchanged until then";
        }
        Pump(); // nothing but the paint message
        EXPECT_EQ(g->Paints, before + 1);
        EXPECT_EQ(BoxesShown(g, clRed), 5) << "the boxes in the new colour";
        EXPECT_EQ(AtNow(g, 100, 8), clSilver) << "the empty boxes as they were";
        EXPECT_FALSE(Pending());
    }
}

TEST_F(QxGaugeTest, DisabledBoxesAreGrayOnSilver) {
    TCountingGauge* g = NewGauge();
    g->SetBoxColor(clRed);
    g->SetProgress(50);
    // The disabled gauge draws its filled boxes in grey but keeps BoxColor, so enabling it brings
    // red back without another SetBoxColor.
    g->SetEnabled(false);
    Pump();
    EXPECT_EQ(BoxesShown(g, clGray), 5);
    EXPECT_EQ(AtNow(g, 100, 8), clSilver) << "empty box";
    g->SetEnabled(true);
    Pump();
    EXPECT_EQ(BoxesShown(g, clRed), 5) << "the box colour again";
}

TEST_F(QxGaugeTest, LoadsTheDemoGaugeFromADescription) {
    // The reader has to find the class by the name in the description, so registration comes
    // before ReadComponent. It is undone at the end to keep the registry as other tests expect it.
    RegisterClass(TQxGauge::StaticClassInfo());
    ReadComponent(Form,
                  "object Form1: TForm\n"
                  "  object QxGauge1: TQxGauge\n"
                  "    Left = 8\n    Top = 24\n    Width = 164\n    Height = 20\n"
                  "    Boxes = 10\n    BoxColor = clNavy\n    ParentShowHint = False\n"
                  "    Progress = 40\n    ShowHint = True\n"
                  "  end\n"
                  "end\n",
                  "Gauge.dfm");
    auto* g = dynamic_cast<TQxGauge*>(Form->FindComponent("QxGauge1"));
    ASSERT_NE(g, nullptr);
    Pump();
    EXPECT_EQ(g->BoundsRect(), Bounds(8, 24, 164, 20));
    EXPECT_EQ(g->Progress(), 40);
    EXPECT_EQ(BoxesShown(g, clNavy), 4);
    UnRegisterClass(TQxGauge::StaticClassInfo());
}

} // namespace
} // namespace qx::test
