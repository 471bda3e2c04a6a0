// The miscellaneous demo window, built from its form description on the headless screen.
#include "components/Qx3dlbl.h"
#include "components/QxGauge.h"
#include "components/QxGrabBar.h"
#include "demo/Extra.h"
#include "demo/Main.h"
#include "demo/Varuzev.h"
#include "rtl/Drives.h"
#include "ui/Application.h"
#include "ui/ControlCanvas.h"
#include "ui/FileCtrls.h"
#include "ui/HintWindow.h"
#include "ui/ScrollBar.h"
#include "ui/SpeedButton.h"

#include "DemoFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace qx::test {

namespace {

// Opens the miscellaneous window over the main window before each test. Extra owns it and lets go
// of it before the base teardown.
class ExtraWindowTest : public DemoTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Mapped before the window is built, since it holds a directory list and a file list.
        SetDriveRoot("C", QX_SOURCE_DIR "/resources/drive");
        ShowMain();
        Extra = ShowWindow<TfrmSonstiges>();
    }
    void TearDown() override {
        Extra.reset();
        UiTest::TearDown();
    }
    void ClickAdd() {
        Click(Extra->SpeedButton1->ClientToScreen({80, 12}));
        Pump();
        Backend().RunFor(600); // no double click with the next one
    }
    // Filled boxes on the screen: box k's middle column, inside the frame.
    int BoxesShown() {
        // Brings the screen up to date first; without it the pixels read below could be from
        // before the last change.
        ComposeScreen();
        int n = 0;
        // Boxes are 16 pixels apart, so box 1 is sampled at x = 9 and box 10 at x = 153, both in
        // row 9. The result is how many are filled, not which.
        for (int k = 1; k <= 10; ++k)
            if (PixelShown(Extra->QxGauge1, 1 + 16 * k - 8, 9) == ColorToPixel(clNavy)) ++n;
        return n;
    }
    std::unique_ptr<TfrmSonstiges> Extra;
};

} // namespace

TEST_F(ExtraWindowTest, OpensWithTheGaugeEmptyAndTheListsLaidOut) {
    EXPECT_EQ(GetWindowRect(Extra->Handle()), Bounds(230, 110, 472, 300)) << "not centred";
    EXPECT_EQ(Extra->QxGauge1->Progress(), 0);
    EXPECT_EQ(BoxesShown(), 0);
    EXPECT_EQ(Extra->ScrollBar1->Position(), 0);
    EXPECT_EQ(Extra->ScrollBar1->Max(), 100);
    // The starting layout the drag test builds on: the file list's bottom edge is 101 + 138 = 239.
    EXPECT_EQ(Extra->DirectoryListBox1->Height(), 78);
    EXPECT_EQ(Extra->FileListBox1->Top(), 101);
    EXPECT_EQ(Extra->FileListBox1->Height(), 138);
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // caption begins with the text.
    EXPECT_EQ(Extra->Qx3dLabel1->Caption().rfind("Qx3DLabel", 0), 0u);
    EXPECT_TRUE(Extra->ScrollBar1->Focused()) << "the first tab stop";
}

TEST_F(ExtraWindowTest, ScrollBarSetsTheGauge) {
    struct Case {
        Integer Position;
        int Boxes;
    };
    // A box fills only when its full ten is reached: 9 gives none, 55 gives five. The last case
    // goes from 100 back to 0, so filled boxes must also be cleared.
    for (Case c : {Case{9, 0}, Case{10, 1}, Case{55, 5}, Case{100, 10}, Case{0, 0}}) {
        Extra->ScrollBar1->SetPosition(c.Position);
        EXPECT_EQ(Extra->QxGauge1->Progress(), c.Position);
        EXPECT_EQ(BoxesShown(), c.Boxes) << "position " << c.Position;
    }
}

TEST_F(ExtraWindowTest, AddTenElevenTimesEndsAtTheTop) {
    // Ten clicks reach 100; the eleventh would make 110 and has to be held at the top.
    for (int i = 0; i < 11; ++i)
        ClickAdd();
    EXPECT_EQ(Extra->QxGauge1->Progress(), 100);
    EXPECT_EQ(Extra->ScrollBar1->Position(), 100) << "the thumb at the right end";
    EXPECT_EQ(BoxesShown(), 10);
    // Moving the bar also sets the gauge, so the next click starts from 95, not from 100.
    Extra->ScrollBar1->SetPosition(95);
    ClickAdd();
    EXPECT_EQ(Extra->QxGauge1->Progress(), 100) << "95 plus 10 stops at 100";
}

TEST_F(ExtraWindowTest, DraggingTheGrabBarMovesTheBorderBetweenTheLists) {
    TQxGrabBar* bar = Extra->QxGrabBar1;
    // Converted once before the drag. The bar moves along with the pointer, so converting again
    // later would give a different screen point.
    TPoint start = bar->ClientToScreen({80, 2});
    System().InjectMouseButton(MouseButton::Left, true, start);
    System().InjectMouseMove({start.X, start.Y + 10});
    System().InjectMouseMove({start.X, start.Y + 20});
    System().InjectMouseButton(MouseButton::Left, false, {start.X, start.Y + 20});
    Pump();
    // The bar has moved 20 pixels, and the others follow: the directory list grows from 78 to 98
    // and the file list's top goes from 101 to 121, while its bottom stays at 239.
    EXPECT_EQ(bar->Top(), 116);
    EXPECT_EQ(Extra->DirectoryListBox1->Height(), 98) << "20 pixels taller";
    EXPECT_EQ(Extra->FileListBox1->Top(), 121);
    EXPECT_EQ(Extra->FileListBox1->Top() + Extra->FileListBox1->Height(), 239)
        << "the file list keeps its bottom edge";
}

TEST_F(ExtraWindowTest, HintsShow) {
    struct Case {
        TControl* Control;
        const char* Hint;
    };
    const Case cases[] = {{Extra->Qx3dLabel1, "Qx3dLabel"},
                          {Extra->QxGauge1, "QxGauge wie bei Win 95. Schneller als alle anderen"},
                          {Extra->SpeedButton1, "Addiert Zu Wert 10 ohne Hilfsvariable"},
                          {Extra->QxGrabBar1, "Verschiebe mich"}};
    for (auto [c, hint] : cases) {
        // Parks the pointer off the window, which starts at 230,110, and waits, so that the
        // previous control's hint is gone before the next is tried.
        System().InjectMouseMove({5, 5});
        Pump();
        Backend().RunFor(3000);
        System().InjectMouseMove(c->ClientToScreen({c->Width() / 2, c->Height() / 2}));
        Pump();
        Backend().RunFor(1000);
        // Fatal on purpose: the hint window's caption is read only once a hint is known to be
        // showing.
        ASSERT_TRUE(Application()->HintShowing()) << c->Name();
        EXPECT_EQ(Application()->HintWindow()->Caption(), hint) << c->Name();
    }
}

} // namespace qx::test
