/*
 * Checks a panel's defaults, bevel and border drawing, caption placement, child alignment and
 * repainting by reading its properties and pixels on the screen. The fixture puts one
 * paint-counting panel on a form; the tests change its properties and probe colours with At, whose
 * coordinates are relative to the control's client area. The expected geometry rests on a single
 * inset: outer bevel width, then border width, then inner bevel width, where a bevel of bvNone
 * takes no room.
 */
#include "support/ClassDefaults.h"
#include "support/UiFixture.h"
#include "ui/Canvas.h"
#include "ui/Font.h"
#include "ui/Panel.h"

#include <string>
#include <vector>

namespace qx::test {
namespace {

class TCountingPanel : public TPanel {
public:
    using TPanel::TPanel;
    int Paints = 0;

protected:
    void Paint() override {
        ++Paints;
        TPanel::Paint();
    }
};

class PanelTest : public UiTest {
protected:
    // The base fixture comes first because NewForm and Pump build on it. The closing Pump lets the
    // first paint happen here, so it does not mix with what a test does next.
    void SetUp() override {
        UiTest::SetUp();
        Form = NewForm(120, 80);
        Panel = new TCountingPanel(Form);
        Panel->SetBounds(10, 10, 40, 30);
        Panel->SetParent(Form);
        Pump();
    }
    // The colour on the screen at a point of the control's client area.
    // Columns of the panel's client area holding pixels of the font colour.
    std::vector<int> InkColumns(TControl* c) {
        std::vector<int> columns;
        // Columns are scanned from left to right, so front() is the leftmost ink and back() the
        // rightmost. The result is empty when nothing black is found.
        for (int x = 0; x < c->ClientWidth(); ++x)
            for (int y = 0; y < c->ClientHeight(); ++y)
                if (At(c, x, y) == ColorToRGB(clBlack)) {
                    columns.push_back(x);
                    // One black pixel is enough, so a column is listed once.
                    break;
                }
        return columns;
    }
    TForm* Form = nullptr;
    TCountingPanel* Panel = nullptr;
};

// Resolved to RGB because the tests compare them with the colours that At returns.
const TColor White = ColorToRGB(clBtnHighlight);
const TColor Gray = ColorToRGB(clBtnShadow);
const TColor Face = ColorToRGB(clBtnFace);

TEST_F(PanelTest, FreshPanelHasTheClassicDefaults) {
    // Without an owner or parent the panel shows what its constructor set, not what a form gave
    // it.
    TPanel p(nullptr);
    EXPECT_EQ(p.Width(), 185);
    EXPECT_EQ(p.Height(), 41);
    EXPECT_EQ(p.BevelOuter(), bvRaised);
    EXPECT_EQ(p.BevelInner(), bvNone);
    EXPECT_EQ(p.BevelWidth(), 1);
    EXPECT_EQ(p.Alignment(), taCenter);
    EXPECT_EQ(p.Color(), clBtnFace);
    EXPECT_TRUE(p.ControlStyle() & csAcceptsControls);
    // Every stored default of the table is what a fresh panel has.
    EXPECT_EQ(DefaultMismatches(p, TPanel::StaticClassInfo(), "TPanel."),
              std::vector<std::string>());
}

TEST_F(PanelTest, BevelsBorderAndFillFollowTheirProperties) {
    struct Case {
        const char* Name;
        TPanelBevel Outer, Inner;
        int BevelWidth, BorderWidth;
        struct Probe {
            int X, Y; // negative: from the right or bottom edge
            TColor Expected;
        };
        std::vector<Probe> Probes;
    };
    const TColor red = ColorToRGB(clRed);
    // The first case also pins the mixed corners: bottom left belongs to the highlight, top right
    // to the shadow. In the last case the outer bevel takes pixel 0 and the border pixels 1 and 2,
    // so the lowered inner bevel lies at 3 and the fill starts at 4.
    const Case cases[] = {
        {"raised outer 1 px",
         bvRaised,
         bvNone,
         1,
         0,
         {{0, 0, White}, {-1, -1, Gray}, {0, -1, White}, {-1, 0, Gray}, {1, 1, red}}},
        {"lowered outer", bvLowered, bvNone, 1, 0, {{0, 0, Gray}, {-1, -1, White}, {1, 1, red}}},
        {"no bevel", bvNone, bvNone, 1, 0, {{0, 0, red}, {-1, -1, red}}},
        {"outer 2 px", bvRaised, bvNone, 2, 0, {{1, 1, White}, {-2, -2, Gray}, {2, 2, red}}},
        {"outer, border 2, lowered inner",
         bvRaised,
         bvLowered,
         1,
         2,
         {{0, 0, White}, {1, 1, red}, {2, 2, red}, {3, 3, Gray}, {-4, -4, White}, {4, 4, red}}},
    };
    // Red differs from the bevel colours, so a probe tells fill from bevel.
    Panel->SetColor(clRed);
    for (const Case& c : cases) {
        // All four properties are set for each case because the panel is shared and would
        // otherwise keep values from the case before.
        Panel->SetBevelOuter(c.Outer);
        Panel->SetBevelInner(c.Inner);
        Panel->SetBevelWidth(Integer(c.BevelWidth));
        Panel->SetBorderWidth(Integer(c.BorderWidth));
        for (const auto& p : c.Probes) {
            // On the 40 by 30 panel, -1 becomes x 39 or y 29, the last column or row.
            const int x = p.X < 0 ? Panel->Width() + p.X : p.X;
            const int y = p.Y < 0 ? Panel->Height() + p.Y : p.Y;
            EXPECT_EQ(At(Panel, x, y), p.Expected) << c.Name << " at " << x << "," << y;
        }
    }
}

TEST_F(PanelTest, SingleBorderIsAFrameOutsideTheBevel) {
    Panel->SetBorderStyle(bsSingle);
    EXPECT_EQ(Panel->ClientWidth(), 38) << "one pixel of frame on each side";
    // The client area starts inside the frame, so -1 reaches the frame pixel.
    EXPECT_EQ(At(Panel, -1, -1), ColorToRGB(clBlack)) << "the frame";
    EXPECT_EQ(At(Panel, 0, 0), White) << "the bevel inside it";
}

TEST_F(PanelTest, CaptionIsPlacedByAlignmentInsideTheBevels) {
    Panel->SetBounds(10, 10, 100, 30);
    Panel->SetCaption("II");
    // The canvas must hold the panel's font before measuring, or the width could differ from that
    // of the drawn caption.
    Panel->Canvas()->SetFont(Panel->Font());
    const int textWidth = Panel->Canvas()->TextWidth("II");
    struct Case {
        TAlignment Alignment;
        int Left; // where the text cell starts
    };
    // The default 1 pixel bevel leaves columns 1 to 98. With a text width of 8, for example, the
    // cell starts at 46 when centred and at 91 when right-justified.
    const Case cases[] = {
        {taCenter, 1 + (98 - textWidth) / 2}, {taLeftJustify, 1}, {taRightJustify, 99 - textWidth}};
    for (const Case& c : cases) {
        Panel->SetAlignment(c.Alignment);
        const std::vector<int> ink = InkColumns(Panel);
        ASSERT_FALSE(ink.empty()) << "caption drawn, alignment " << c.Alignment;
        // Glyphs may leave blank columns at the sides of their cell, so the ink is checked to lie
        // within the cell rather than to fill it.
        EXPECT_GE(ink.front(), c.Left) << "alignment " << c.Alignment;
        EXPECT_LT(ink.back(), c.Left + textWidth) << "alignment " << c.Alignment;
    }
    // Vertically centred: as much room above the text cell as below it.
    const int cell = Panel->Canvas()->TextHeight("W");
    // With a cell height of 13, for example, top is 8, and rows 7 and 21 must hold no ink.
    const int top = (30 - cell) / 2;
    for (int x = 0; x < 100; ++x) {
        EXPECT_NE(At(Panel, x, top - 1), ColorToRGB(clBlack)) << "above the cell, x " << x;
        EXPECT_NE(At(Panel, x, top + cell), ColorToRGB(clBlack)) << "below the cell, x " << x;
    }
}

TEST_F(PanelTest, AlignedChildrenFillTheRectInsideBevelsAndBorder) {
    Panel->SetBounds(10, 10, 60, 50);
    Panel->SetBevelInner(bvLowered);
    Panel->SetBevelWidth(2);
    Panel->SetBorderWidth(3);
    // The form owns the child while the panel is its parent, and it is the parent's inner
    // rectangle that alClient fills.
    auto* child = new TPanel(Form);
    child->SetParent(Panel);
    child->SetAlign(alClient);
    // The sum is 7, which puts the child at 7,7 to 53,43.
    const int inset = 2 + 3 + 2;
    EXPECT_EQ(child->BoundsRect(), TRect(inset, inset, 60 - inset, 50 - inset));
    EXPECT_EQ(Panel->InnerRect(), child->BoundsRect()) << "the one inset rule";
    Panel->SetBorderWidth(0);
    EXPECT_EQ(child->Left(), 4) << "a change of the frame places the children again";
    // The bevel width is still 2 here, so this shows that a bevel set to none adds nothing to the
    // inset.
    Panel->SetBevelOuter(bvNone);
    Panel->SetBevelInner(bvNone);
    EXPECT_EQ(child->BoundsRect(), TRect(0, 0, 60, 50));
}

TEST_F(PanelTest, OnlyAChangedCaptionRepaints) {
    Panel->SetCaption("A");
    Pump();
    // The counter is cleared after Pump, so the paint caused by the first caption is not counted.
    Panel->Paints = 0;
    Panel->SetCaption("A");
    Pump();
    EXPECT_EQ(Panel->Paints, 0) << "same text";
    Panel->SetCaption("B");
    Pump();
    EXPECT_EQ(Panel->Paints, 1) << "new text";
}

TEST_F(PanelTest, HugeWidthsAreCheapAndStayInside) {
    // The two bevels and the border add up to 98301 pixels a side, far more than the panel's size,
    // and the inner rectangle must come out empty.
    Panel->SetBevelWidth(32767);
    Panel->SetBorderWidth(32767);
    Panel->SetBevelInner(bvRaised);
    EXPECT_TRUE(Panel->InnerRect().IsEmpty());
    EXPECT_EQ(At(Panel, 0, 0), White);
    // Form pixel 9,9 touches the panel's top left corner at 10,10 from outside.
    EXPECT_EQ(At(Form, 9, 9), Face) << "nothing drawn outside the panel";
    Panel->SetBevelWidth(0);
    EXPECT_EQ(Panel->BevelWidth(), 1) << "at least one outline";
    Panel->SetBorderWidth(-5);
    EXPECT_EQ(Panel->BorderWidth(), 0);
}

} // namespace
} // namespace qx::test
