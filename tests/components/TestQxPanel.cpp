/*
 * Drives a TQxPanel on the headless backend and checks the caption that its one-second timer
 * writes: the time of day, or the free resource figures in a short or long form. The fixture sets
 * the backend's clock and makes the form that holds the panels, so the expected texts are exact. A
 * test typically sets a style or figures, lets simulated time pass with RunFor and reads Caption.
 * Other tests look at the area due for painting, the count of live timers, deletion from inside a
 * click handler and loading from a form description.
 */
#include "backends/headless/HeadlessBackend.h"
#include "components/QxPanel.h"
#include "rtl/Exceptions.h"
#include "rtl/Messages.h"
#include "rtl/Strings.h"
#include "support/Pixels.h"
#include "support/UiFixture.h"
#include "ui/Application.h"
#include "ui/ClassRegistry.h"
#include "ui/Form.h"
#include "ui/FormReader.h"
#include "ui/Screen.h"
#include "win/WinApi.h"
#include "win/WindowSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace qx {
namespace {

using test::UiTest;

// Counts the calls of Paint, which tells a tick that repainted from one that found its text
// unchanged. The inherited constructors let NewPanel build it like a plain panel.
class TCountingQxPanel : public TQxPanel {
public:
    using TQxPanel::TQxPanel;
    int Paints = 0;

protected:
    void Paint() override {
        ++Paints;
        TQxPanel::Paint();
    }
};

class QxPanelTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The first tick comes a whole second after creation, so a panel made at 19:52:32 first
        // shows 19:52:33.
        Backend().SetTimeOfDay(19, 52, 32);
        Form = NewFormAt(Bounds(100, 100, 300, 200));
    }
    // Form is both owner and parent, so a test deletes the panel itself just where the deletion
    // matters or the place is needed again. P needs a constructor that takes the owner.
    template <class P = TQxPanel> P* NewPanel() {
        auto* p = new P(Form);
        p->SetParent(Form);
        return p;
    }
    // The machine's free resources: the system, graphics and user figures; the queries are
    // recorded from here on.
    void UseFigures(std::uint16_t system, std::uint16_t gdi, std::uint16_t user) {
        Backend().SetFreeResources(HeadlessBackend::ResourceFigures{system, gdi, user});
    }
    const std::vector<int>& Queries() { return Backend().ResourceQueries(); }

    TForm* Form = nullptr;
};

TEST_F(QxPanelTest, CreatedByCodeItIsEmptyForASecondThenShowsTheTime) {
    TQxPanel* p = NewPanel();
    EXPECT_EQ(p->Width(), 137);
    EXPECT_EQ(p->Height(), 25);
    EXPECT_EQ(p->Style(), sTime);
    EXPECT_EQ(p->BevelOuter(), bvRaised);
    EXPECT_EQ(p->Color(), clBtnFace);
    EXPECT_EQ(p->Caption(), "");
    Backend().RunFor(999);
    EXPECT_EQ(p->Caption(), "") << "before the first tick";
    Backend().RunFor(1);
    EXPECT_EQ(p->Caption(), "19:52:33");
    // Sixty more ticks; the run ends exactly on the last one, so the caption is the clock at that
    // moment and not a second behind.
    Backend().RunFor(60 * 1000);
    EXPECT_EQ(p->Caption(), "19:53:33") << "a minute later";
}

TEST_F(QxPanelTest, StyleShowsOnlyAtTheNextTick) {
    TQxPanel* p = NewPanel();
    Backend().RunFor(1000);
    ASSERT_EQ(p->Caption(), "19:52:33");
    UseFigures(71, 81, 71);
    // Called right after a tick, so a full second lies ahead: after 999 ms the old text must still
    // stand, and one millisecond later the new one.
    p->SetStyle(sResLong);
    Backend().RunFor(999);
    EXPECT_EQ(p->Caption(), "19:52:33") << "the time stays until the tick";
    Backend().RunFor(1);
    EXPECT_EQ(p->Caption(), "System:71% - GDI:81% - User:71%");
    // The text is in the short form although the style is sResLong, which proves that Caption is
    // kept as assigned and not worked out from the style when read.
    p->SetCaption("S71 - G81 - U71");
    EXPECT_EQ(p->Caption(), "S71 - G81 - U71") << "an assigned caption shows until the tick";
}

TEST_F(QxPanelTest, ResourceTextsQueryingSystemThenGdiThenUser) {
    struct Case {
        TStyle Style;
        std::vector<std::uint16_t> Figures;
        const char* Expected;
    };
    const Case cases[] = {
        {sResShort, {71, 81, 71}, "S71 - G81 - U71"},
        {sResShort, {100, 100, 100}, "S100 - G100 - U100"},
        {sResShort, {5, 0, 9}, "S5 - G0 - U9"},
        {sResLong, {71, 81, 71}, "System:71% - GDI:81% - User:71%"},
        {sResLong, {100, 100, 100}, "System:100% - GDI:100% - User:100%"},
        {sResLong, {5, 0, 9}, "System:5% - GDI:0% - User:9%"},
    };
    TQxPanel* p = NewPanel();
    for (const Case& c : cases) {
        // One panel runs through the cases, so each one also checks the change from the text and
        // style before it.
        p->SetStyle(c.Style);
        // Setting the figures must also start the query list afresh: each case expects exactly
        // three entries, and a list that ran on would hold six after the second tick.
        UseFigures(c.Figures[0], c.Figures[1], c.Figures[2]);
        Backend().RunFor(1000);
        EXPECT_EQ(p->Caption(), c.Expected);
        EXPECT_EQ(Queries(),
                  (std::vector<int>{GFSR_SYSTEMRESOURCES, GFSR_GDIRESOURCES, GFSR_USERRESOURCES}))
            << c.Expected;
    }
}

TEST_F(QxPanelTest, RealFiguresComeFromTheWindowSystem) {
    TQxPanel* p = NewPanel();
    p->SetStyle(sResShort);
    Backend().RunFor(1000);
    // Read after the tick with nothing created or freed in between, so these calls must return the
    // figures the panel has just used.
    const std::uint16_t seen[] = {GetFreeSystemResources(GFSR_SYSTEMRESOURCES),
                                  GetFreeSystemResources(GFSR_GDIRESOURCES),
                                  GetFreeSystemResources(GFSR_USERRESOURCES)};
    for (std::uint16_t v : seen)
        EXPECT_LE(v, 100) << "a percentage";
    EXPECT_EQ(p->Caption(),
              "S" + IntToStr(seen[0]) + " - G" + IntToStr(seen[1]) + " - U" + IntToStr(seen[2]));
    EXPECT_TRUE(Backend().ResourceQueries().empty()) << "no figures of the machine's";
    UseFigures(71, 81, 71);
    Backend().RunFor(1000);
    EXPECT_EQ(p->Caption(), "S71 - G81 - U71") << "the machine's figures";
    // Without figures from the backend the window system's own count applies again. It still
    // equals seen, as no window was made or freed since.
    Backend().SetFreeResources(std::nullopt);
    Backend().RunFor(1000);
    EXPECT_EQ(p->Caption(),
              "S" + IntToStr(seen[0]) + " - G" + IntToStr(seen[1]) + " - U" + IntToStr(seen[2]))
        << "the count again";
}

TEST_F(QxPanelTest, ASameTextDoesNotRepaint) {
    auto* p = NewPanel<TCountingQxPanel>();
    p->SetStyle(sResShort);
    UseFigures(71, 81, 71);
    Backend().RunFor(1000);
    ASSERT_EQ(p->Caption(), "S71 - G81 - U71");
    // At least one and not exactly one, because the panel's first appearance may have been painted
    // in the same second.
    EXPECT_GE(p->Paints, 1) << "the new text was painted";
    p->Paints = 0;
    Backend().RunFor(1000);
    EXPECT_EQ(p->Paints, 0) << "nothing changed";
    // A single figure differs, 80 for 81, which is enough to change the text and cause exactly one
    // paint.
    UseFigures(71, 80, 71);
    Backend().RunFor(1000);
    EXPECT_EQ(p->Paints, 1) << "a changed figure";
}

// A tick repaints only the caption's line, and the panel then shows exactly what a whole paint
// of the same caption shows: at the default size, tall with the caption to the left, and too
// low for its font, where the line reaches over the bevels.
TEST_F(QxPanelTest, ATickRepaintsTheCaptionLineOnlyAndShowsAWholePaint) {
    struct Case {
        int Height;
        TAlignment Alignment;
        bool LineCoversAll;
    };
    for (const Case& c : {Case{25, taCenter, false}, Case{60, taLeftJustify, false},
                          Case{9, taRightJustify, true}}) {
        SCOPED_TRACE(c.Height);
        TQxPanel* ticking = NewPanel();
        ticking->SetBounds(4, 4, 137, c.Height);
        ticking->SetAlignment(c.Alignment);
        // Settled before and after the tick, so that no area is still due from the new bounds or
        // alignment when the update rectangle is read below.
        test::Settle();
        Backend().RunFor(1000);
        test::Settle();
        ASSERT_FALSE(ticking->Caption().empty()) << "it ticked";

        // Stands in for a tick with a text that the second panel can be given as well. The update
        // rectangle has to be read before the next Settle, which paints it away.
        ticking->SetCaption("12:00:00");
        TRect due;
        ASSERT_TRUE(GetUpdateRect(ticking->Handle(), &due));
        EXPECT_EQ(due.Left, ticking->InnerRect().Left);
        EXPECT_EQ(due.Right, ticking->InnerRect().Right);
        if (c.LineCoversAll)
            EXPECT_EQ(due.Height(), c.Height);
        else
            EXPECT_TRUE(due.Top > 1 && due.Bottom < c.Height - 1) << "the bevels are not due";

        // The reference panel beside the first one. No RunFor may come between here and the
        // comparison, since a tick would replace the fixed text.
        TQxPanel* whole = NewPanel();
        whole->SetBounds(150, 4, 137, c.Height);
        whole->SetAlignment(c.Alignment);
        whole->SetCaption("12:00:00");
        test::Settle();
        for (int y = 0; y < c.Height; ++y)
            for (int x = 0; x < 137; ++x)
                ASSERT_EQ(test::ColorShown(ticking, x, y), test::ColorShown(whole, x, y))
                    << x << "," << y;
        delete ticking;
        delete whole;
    }
}

TEST_F(QxPanelTest, WithoutATimerLeftThePanelIsNotCreated) {
    const int before = Form->ComponentCount();
    // With the limit equal to the number of timers already live, the next one asked for is
    // refused, and that is the panel's.
    WindowSystem::Get().SetTimerLimit(WindowSystem::Get().LiveTimers());
    try {
        new TQxPanel(Form);
        FAIL() << "no exception";
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.Message(), LoadStr(SOutOfResources));
        EXPECT_EQ(e.Message(), A("Nicht genügend Timer verfügbar"));
    }
    // The owner must have let go of the half-built panel when the constructor threw, or the form
    // would later free an object that no longer exists.
    EXPECT_EQ(Form->ComponentCount(), before) << "nothing left behind";
}

// A program may delete the panel, or the form it sits on, in the panel's own OnClick.
TEST_F(QxPanelTest, DeletedInItsOwnClickAloneOrWithItsForm) {
    for (const bool wholeForm : {false, true}) {
        auto* dialog = new TForm(Application());
        dialog->SetBounds(420, 100, 200, 120);
        dialog->Show();
        auto* p = new TQxPanel(dialog);
        p->SetBounds(10, 10, 100, 40);
        p->SetParent(dialog);
        HeadlessBackend::Pump();
        int clicks = 0;
        // The handler lives in the panel that it deletes, so it counts first and touches nothing
        // after the delete. What it captures are locals of this loop pass, which outlive both
        // panel and dialog.
        p->OnClick = [&](TObject*) {
            ++clicks;
            if (wholeForm)
                delete dialog;
            else
                delete p;
        };
        // Worked out beforehand, because p may be gone once the click is handled. The point is the
        // middle of the 100 by 40 panel.
        const TPoint at = p->ClientToScreen({50, 20});
        // Puts the clock past the panel's next tick, so the timer is due around the moment the
        // panel is deleted.
        Backend().SetNow(Backend().NowMs() + 2000);
        WindowSystem::Get().InjectMouseMove(at);
        WindowSystem::Get().InjectMouseButton(MouseButton::Left, true, at);
        WindowSystem::Get().InjectMouseButton(MouseButton::Left, false, at);
        HeadlessBackend::Pump();
        EXPECT_EQ(clicks, 1) << wholeForm;
        EXPECT_TRUE(Application()->ErrorLog().empty()) << wholeForm;
        if (!wholeForm) {
            EXPECT_EQ(dialog->ComponentCount(), 0);
            delete dialog;
        }
        EXPECT_EQ(Screen()->FormCount(), 1) << wholeForm;
        // Two more seconds, in which a timer left behind by the deleted panel would fire.
        Backend().RunFor(2000);
    }
}

TEST_F(QxPanelTest, ItsTimerGoesWithIt) {
    const int timers = WindowSystem::Get().LiveTimers();
    TQxPanel* p = NewPanel();
    EXPECT_EQ(WindowSystem::Get().LiveTimers(), timers + 1);
    // Owning the timer as a component is what ties its life to the panel's: deleting the panel
    // frees it and the count of live timers drops back.
    EXPECT_EQ(p->ComponentCount(), 1) << "the panel owns its timer";
    delete p;
    EXPECT_EQ(WindowSystem::Get().LiveTimers(), timers);
    Backend().RunFor(3000); // no tick reaches the freed panel
}

TEST_F(QxPanelTest, StyleIsPublishedAfterThePanelsPropertiesWithoutDefault) {
    const auto props = TQxPanel::StaticClassInfo().AllProperties();
    ASSERT_FALSE(props.empty());
    // Holds as long as inherited properties are listed before the panel's own and Style is the
    // last of these.
    EXPECT_EQ(props.back()->Name, "Style");
    EXPECT_FALSE(props.back()->HasDefault) << "always written";
    EXPECT_EQ(props.back()->Names, (std::vector<String>{"sTime", "sResShort", "sResLong"}));
    EXPECT_NE(TQxPanel::StaticClassInfo().FindProperty("BevelOuter"), nullptr);
}

TEST_F(QxPanelTest, LoadedFromAFormDescriptionItShowsTheStoredCaptionUntilTheTick) {
    // The reader finds the class by the name in the text, so it has to be registered before
    // ReadComponent runs.
    RegisterClass(TQxPanel::StaticClassInfo());
    TForm* f = nullptr;
    Application()->CreateForm(f);
    // One higher than the figures in the stored caption, so the stored text and the text of the
    // first tick can't be confused.
    UseFigures(71, 81, 71);
    ReadComponent(f,
                  "object F: TForm\n"
                  "  object QxPanel2: TQxPanel\n"
                  "    Left = 12\n"
                  "    Top = 60\n"
                  "    Width = 137\n"
                  "    Height = 25\n"
                  "    Caption = 'S70 - G80 - U70'\n"
                  "    Style = sResShort\n"
                  "  end\n"
                  "end\n",
                  "Test.dfm");
    auto* p = dynamic_cast<TQxPanel*>(f->FindComponent("QxPanel2"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Style(), sResShort);
    EXPECT_EQ(p->Caption(), "S70 - G80 - U70");
    Backend().RunFor(1000);
    EXPECT_EQ(p->Caption(), "S71 - G81 - U71");
}

} // namespace
} // namespace qx
