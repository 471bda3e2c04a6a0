#include "support/UiFixture.h"
#include "ui/Brush.h"
#include "ui/Canvas.h"
#include "ui/CustomControl.h"

// A windowed control moved on a form: the area it uncovers is erased in the form's colour
// (the form's WM_ERASEBKGND), and the control paints itself at its new place.

namespace qx::test {
namespace {

class TBlueBlock : public TCustomControl {
public:
    using TCustomControl::TCustomControl;

protected:
    void Paint() override {
        Canvas()->Brush()->SetColor(clBlue);
        Canvas()->FillRect({0, 0, Width(), Height()});
    }
};

using WinControlMoveTest = UiTest;

TEST_F(WinControlMoveTest, TheUncoveredAreaShowsTheFormsColour) {
    struct Case {
        TColor FormColor;
        TPoint To; // overlapping the old place, and clear of it
    } const cases[] = {{clMaroon, {20, 10}}, {clGreen, {100, 60}}, {clBtnFace, {12, 12}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.To.X);
        TForm* f = NewForm(200, 150);
        f->SetColor(c.FormColor);
        auto* block = new TBlueBlock(f);
        block->SetBounds(10, 10, 30, 20);
        block->SetParent(f);
        ASSERT_EQ(At(f, 12, 12), clBlue) << "painted where it is";
        ASSERT_EQ(At(f, 5, 5), ColorToRGB(c.FormColor)) << "the form around it";
        block->SetBounds(c.To.X, c.To.Y, 30, 20);
        const TRect now = Bounds(c.To.X, c.To.Y, 30, 20);
        for (TPoint p : {TPoint{10, 10}, TPoint{11, 28}, TPoint{38, 10}, TPoint{39, 29}}) {
            if (now.Contains(p)) continue;
            EXPECT_EQ(At(f, p.X, p.Y), ColorToRGB(c.FormColor))
                << "uncovered at " << p.X << "," << p.Y;
        }
        EXPECT_EQ(At(f, c.To.X + 1, c.To.Y + 1), clBlue) << "painted at its new place";
        EXPECT_EQ(At(f, c.To.X + 29, c.To.Y + 19), clBlue);
        delete f;
    }
}

} // namespace
} // namespace qx::test
