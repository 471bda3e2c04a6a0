/*
 * Plays drags between three lists and a label with injected mouse input and checks the events, the
 * cursor and the mouse capture. A left press on Source begins a drag that waits for movement;
 * moving on asks the control under the mouse through OnDragOver, and the release leads to a drop
 * or a refusal, followed by OnEndDrag. The handlers set up in the fixture write into Overs, Drops
 * and Ends, which the tests read afterwards. Further tests cover Escape, automatic mode, a target
 * freed during the drag and the published properties.
 */
#include "support/UiFixture.h"
#include "ui/Label.h"
#include "ui/ListBox.h"
#include "ui/RegisterClasses.h"
#include "ui/Strings.h"

namespace qx::test {

// Two lists and a label on a form: items are dragged from Source to Target, which takes only
// drags from Source; Refuser says no to everything.
class DragDropTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Form = NewForm(400, 200);
        Source = NewList(10);
        Target = NewList(150);
        Refuser = NewList(290);
        Source->Items()->Add("Eins");
        Source->Items()->Add("Zwei");
        Label = new TLabel(Form);
        Label->SetParent(Form);
        Label->SetBounds(10, 170, 100, 20);
        Source->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int, int) {
            // The argument false makes the drag wait until the mouse has moved past a threshold,
            // so a plain click still works as a click.
            if (b == mbLeft) Source->BeginDrag(false);
        };
        Target->OnDragOver = [this](TObject* s, TObject* src, int x, int y, TDragState st,
                                    bool& accept) {
            Overs.push_back({s, st, x, y});
            // The call is recorded whatever the answer. The refuser writes into the same list, so
            // entries must be told apart by their sender.
            accept = src == Source;
        };
        Target->OnDragDrop = [this](TObject* s, TObject* src, int x, int y) {
            Drops.push_back({s, src, x, y});
        };
        Refuser->OnDragOver = [this](TObject* s, TObject*, int x, int y, TDragState st,
                                     bool& accept) {
            Overs.push_back({s, st, x, y});
            accept = false;
        };
        Source->OnEndDrag = [this](TObject* s, TObject* target, int x, int y) {
            Ends.push_back({s, target, x, y});
        };
        Pump();
    }

    TListBox* NewList(int left) {
        auto* l = new TListBox(Form);
        l->SetParent(Form);
        // With left edges at 10, 150 and 290 and a width of 120, the lists stay 20 pixels apart
        // and never overlap.
        l->SetBounds(left, 10, 120, 150);
        return l;
    }
    TPoint At(TControl* c, int x, int y) const { return c->ClientToScreen({x, y}); }
    void Move(TPoint p) {
        System().InjectMouseMove(p);
        Pump();
    }
    void Down(TPoint p) {
        System().InjectMouseMove(p);
        System().InjectMouseButton(MouseButton::Left, true, p);
        Pump();
    }
    void Up(TPoint p) {
        // Sends no mouse move of its own, so callers first move to the point where they release.
        System().InjectMouseButton(MouseButton::Left, false, p);
        Pump();
    }
    // Press on the source's first item and move past the threshold onto `over`.
    void StartOver(TPoint over) {
        // The move from (20, 5) to (30, 8) is enough to pass the threshold while still over
        // Source. If the assertion fails, it leaves only this helper and the calling test goes on.
        Down(At(Source, 20, 5));
        Move(At(Source, 30, 8));
        ASSERT_TRUE(Source->Dragging());
        Move(over);
    }

    struct Over {
        TObject* Sender;
        TDragState State;
        int X, Y;
    };
    // Other depends on the list: in Drops it is the dragged control, in Ends it is the target, or
    // null when nothing was dropped.
    struct Event {
        TObject* Sender;
        TObject* Other;
        int X, Y;
    };
    TForm* Form = nullptr;
    TListBox *Source, *Target, *Refuser;
    TLabel* Label = nullptr;
    std::vector<Over> Overs;
    std::vector<Event> Drops, Ends;
};

TEST_F(DragDropTest, ADropOnAnAcceptingListReachesItAndEndsTheDrag) {
    StartOver(At(Target, 40, 30));
    EXPECT_EQ(Backend().Cursor(), CursorShape::Drag) << "the target takes it: DragCursor";
    ASSERT_FALSE(Overs.empty());
    EXPECT_EQ(Overs.front().Sender, Target);
    EXPECT_EQ(Overs.front().State, dsDragEnter);
    // The second move stays within the same list, so the state changes from enter to move. The
    // coordinates reported are the target's own client coordinates.
    Move(At(Target, 45, 35));
    EXPECT_EQ(Overs.back().State, dsDragMove);
    EXPECT_EQ(Overs.back().X, 45);
    EXPECT_EQ(Overs.back().Y, 35);
    Up(At(Target, 45, 35));
    ASSERT_EQ(Drops.size(), 1u);
    EXPECT_EQ(Drops[0].Sender, Target);
    EXPECT_EQ(Drops[0].Other, Source);
    EXPECT_EQ(Drops[0].X, 45);
    EXPECT_EQ(Drops[0].Y, 35);
    ASSERT_EQ(Ends.size(), 1u);
    EXPECT_EQ(Ends[0].Sender, Source);
    EXPECT_EQ(Ends[0].Other, Target) << "OnEndDrag names where it went";
    EXPECT_FALSE(Source->Dragging());
    EXPECT_FALSE(GetCapture()) << "the mouse is free again";
}

TEST_F(DragDropTest, ARefusingTargetShowsNoDropAndGetsNothing) {
    StartOver(At(Refuser, 40, 30));
    EXPECT_EQ(Backend().Cursor(), CursorShape::No);
    Move(At(Target, 40, 30));
    EXPECT_EQ(Backend().Cursor(), CursorShape::Drag) << "back to DragCursor over the target";
    // The whole log is searched because the target's own entries follow the refuser's leave entry.
    bool leftRefuser = false;
    for (const Over& o : Overs)
        leftRefuser = leftRefuser || (o.Sender == Refuser && o.State == dsDragLeave);
    EXPECT_TRUE(leftRefuser) << "the control the mouse left is told";
    // The label lies at y = 170, below the lists, which end at 160.
    Move(At(Label, 5, 5));
    EXPECT_EQ(Backend().Cursor(), CursorShape::No) << "a control without OnDragOver refuses";
    Move(At(Refuser, 50, 50));
    Up(At(Refuser, 50, 50));
    EXPECT_TRUE(Drops.empty());
    ASSERT_EQ(Ends.size(), 1u);
    EXPECT_EQ(Ends[0].Other, nullptr) << "not dropped";
    // Even a release over a refusing control ends with a leave call, so a control that was entered
    // can always undo what it showed.
    EXPECT_EQ(Overs.back().Sender, Refuser);
    EXPECT_EQ(Overs.back().State, dsDragLeave) << "the refuser is left at the end";
}

TEST_F(DragDropTest, EscapeCancelsADragOverAnAcceptingTarget) {
    // A cursor different from the default shows that the control's own setting is used, and lets
    // the check after Escape see that it was taken away.
    Source->SetDragCursor(crUpArrow);
    StartOver(At(Target, 40, 30));
    EXPECT_EQ(Backend().Cursor(), CursorShape::UpArrow) << "the control's own DragCursor";
    // Escape is sent as a key, so the dragging list is given the focus first.
    Source->SetFocus();
    Pump();
    System().InjectKey(VK_ESCAPE, true);
    System().InjectKey(VK_ESCAPE, false);
    Pump();
    EXPECT_FALSE(Source->Dragging());
    EXPECT_NE(Backend().Cursor(), CursorShape::UpArrow);
    ASSERT_EQ(Ends.size(), 1u);
    EXPECT_EQ(Ends[0].Other, nullptr);
    // The mouse button is still down after Escape. Its release must neither drop nor report a
    // second end, so Ends stays at 1.
    Up(At(Target, 40, 30));
    EXPECT_TRUE(Drops.empty()) << "the release after Escape drops nothing";
    EXPECT_EQ(Ends.size(), 1u);
}

TEST_F(DragDropTest, APressWithoutMovingIsAClickNotADrag) {
    int clicks = 0;
    Source->OnClick = [&](TObject*) { ++clicks; };
    Down(At(Source, 20, 25));
    EXPECT_TRUE(Source->Dragging()) << "waiting for the mouse to move";
    // Two pixels across and one down is too little to start the drag, so no drag event fires and
    // the release completes a click.
    Move(At(Source, 22, 26)); // within the threshold
    Up(At(Source, 22, 26));
    EXPECT_FALSE(Source->Dragging());
    EXPECT_TRUE(Ends.empty()) << "a drag that never started does not end";
    EXPECT_TRUE(Overs.empty());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Source->ItemIndex(), 1) << "the press selected the second item";
}

TEST_F(DragDropTest, AutomaticDragModeAndEndDragInCode) {
    // Removes the fixture's BeginDrag call, so the drag can only come from the automatic mode.
    Source->OnMouseDown = nullptr;
    Source->SetDragMode(dmAutomatic);
    Down(At(Source, 20, 5));
    EXPECT_TRUE(Source->Dragging()) << "dmAutomatic starts at the press";
    EXPECT_EQ(Source->ItemIndex(), -1) << "and the list does not see the press";
    Move(At(Target, 10, 10));
    // Ends the drag while the button is still held. The later release finds no drag, so the number
    // of drops stays at 1.
    Source->EndDrag(true);
    EXPECT_EQ(Drops.size(), 1u) << "EndDrag(True) drops where the mouse is";
    EXPECT_FALSE(GetCapture());
    Up(At(Target, 10, 10));
    EXPECT_EQ(Drops.size(), 1u);

    // A drag whose target is freed under it ends without touching it.
    Down(At(Source, 20, 5));
    Move(At(Target, 10, 10));
    // The target goes away while the mouse is over it. The drag then moves to bare form below the
    // lists and is released there: the second entry in Ends, after the one from EndDrag, names no
    // target.
    delete Target;
    Move(At(Form, 200, 190));
    Up(At(Form, 200, 190));
    EXPECT_EQ(Ends.size(), 2u);
    EXPECT_EQ(Ends.back().Other, nullptr);
}

TEST_F(DragDropTest, AWindowlessControlIsDraggedThroughItsParentsCapture) {
    Label->SetDragMode(dmAutomatic);
    // The fixture sets OnEndDrag only on Source, so the label needs its own to be recorded in
    // Ends.
    Label->OnEndDrag = [this](TObject* s, TObject* target, int x, int y) {
        Ends.push_back({s, target, x, y});
    };
    // Leaves accept as it comes in. The drag cursor and the drop below show that it arrives as
    // true, so a handler has to refuse explicitly.
    Target->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool&) {}; // takes all
    Down(At(Label, 5, 5));
    EXPECT_TRUE(Label->Dragging());
    EXPECT_EQ(GetCapture(), Form->Handle()) << "the parent holds the mouse for the label";
    Move(At(Target, 20, 20));
    EXPECT_EQ(Backend().Cursor(), CursorShape::Drag);
    Up(At(Target, 20, 20));
    ASSERT_EQ(Drops.size(), 1u);
    EXPECT_EQ(Drops[0].Other, Label);
    ASSERT_EQ(Ends.size(), 1u);
    EXPECT_EQ(Ends[0].Sender, Label);
    EXPECT_EQ(Ends[0].Other, Target);
    EXPECT_FALSE(GetCapture());
}

TEST_F(DragDropTest, TheDragPropertiesArePublished) {
    // The form is checked for PopupMenu only; the drag properties below are looked up on the list
    // and the label.
    for (const TClassInfo* info :
         {&TListBox::StaticClassInfo(), &TLabel::StaticClassInfo(), &TForm::StaticClassInfo()}) {
        EXPECT_TRUE(info->FindProperty("PopupMenu")) << info->Name;
    }
    for (const char* name : {"DragCursor", "DragMode", "OnDragDrop", "OnDragOver", "OnEndDrag"}) {
        EXPECT_TRUE(TListBox::StaticClassInfo().FindProperty(name)) << name;
        EXPECT_TRUE(TLabel::StaticClassInfo().FindProperty(name)) << name;
    }
    // The published defaults must match the state of a control nobody has configured: the normal
    // drag cursor and manual mode.
    EXPECT_EQ(TListBox::StaticClassInfo().FindProperty("DragCursor")->DefaultOrd, crDrag);
    EXPECT_EQ(TListBox::StaticClassInfo().FindProperty("DragMode")->DefaultOrd, dmManual);
}

} // namespace qx::test
