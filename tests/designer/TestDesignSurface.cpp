/*
 * Drives a design surface with mouse and key input and checks what the user would find: where
 * controls land, what is selected, and which handles, guides and icons show. The surface stands
 * between the input and the live controls: a click selects a button and does not press it, while
 * the controls' own timers go on. Points are given on the screen or the form, but a control's
 * bounds count from its parent. Places snap to a grid of 8 unless a test changes the grid or turns
 * it off.
 */
#include "SurfaceFixture.h"

#include "components/QxPanel.h"
#include "designer/Palette.h"
#include "rtl/Resources.h"
#include "support/Pixels.h"
#include "ui/Bitmap.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/ClassRegistry.h"
#include "ui/Clipboard.h"
#include "ui/ControlCanvas.h"
#include "ui/Dialogs.h"
#include "ui/FormWriter.h"
#include "ui/GroupBox.h"
#include "ui/ListBox.h"
#include "ui/Panel.h"

#include <algorithm>
#include <string>
#include <vector>

namespace qx::test {
namespace {

using DesignSurfaceTest = SurfaceTest;

TEST_F(DesignSurfaceTest, AClickPlacesAtTheDefaultSizeOnTheGrid) {
    // The nearest grid point counts: 19 goes down to 16, 13 goes up to 16. The size is left
    // unsnapped, as 75 by 25 shows.
    TControl* b = PlaceAt("TButton", 19, 13);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->ClassName(), "TButton");
    EXPECT_EQ(b->Parent(), Form());
    EXPECT_EQ(b->BoundsRect(), Bounds(16, 16, 75, 25)) << "snapped; the constructor's size";
    EXPECT_EQ(b->Name(), "Button1");
    EXPECT_EQ(b->Caption(), "Button1");
    EXPECT_TRUE(b->Designing());
    TControl* b2 = PlaceAt("TButton", 120, 16);
    EXPECT_EQ(b2->Name(), "Button2") << "names stay unique";
    EXPECT_EQ(Surface->PlacingClass(), nullptr) << "one placed per palette click";
}

TEST_F(DesignSurfaceTest, ADragPlacesWithTheDraggedSize) {
    TControl* p = PlaceDrag("TPanel", 8, 8, 130, 90);
    ASSERT_NE(p, nullptr);
    // TRect holds edges where Bounds takes a place and a size. The far corner snaps too: 130 to
    // 128 and 90 to 88.
    EXPECT_EQ(p->BoundsRect(), (TRect{8, 8, 128, 88}));
}

TEST_F(DesignSurfaceTest, AClickOnAPlacedButtonRunsNoOnClickAndSelectsIt) {
    TControl* b = PlaceAt("TButton", 16, 16);
    TControl* other = PlaceAt("TButton", 16, 64);
    int clicks = 0;
    // Hung on the live button itself, so a click that got through to it would be counted.
    b->OnClick = [&](TObject*) { ++clicks; };
    ClickAt(OnControl(b, 10, 10));
    EXPECT_EQ(clicks, 0);
    ASSERT_EQ(Surface->Selection().size(), 1u);
    EXPECT_EQ(Surface->Selection().front(), b);
    ClickAt(OnControl(other, 10, 10));
    EXPECT_EQ(Surface->Selection().front(), other);
}

TEST_F(DesignSurfaceTest, ADoubleClickNamesTheDefaultEventsHandler) {
    TControl* b = PlaceAt("TButton", 16, 16);
    TComponent* opened = nullptr;
    Surface->OnDefaultEvent = [&](TComponent& c) { opened = &c; };
    const TPoint p = OnControl(b, 10, 10);
    MoveTo(p);
    // Lets the double click time run out, or the click that placed the button could count as the
    // first of the two.
    Backend().RunFor(GetDoubleClickTime() + 1);
    for (int i = 0; i < 2; ++i) {
        // Injected directly, as Press waits out the double click time before it presses and the
        // two clicks would never make a pair.
        System().InjectMouseButton(MouseButton::Left, true, p);
        System().InjectMouseButton(MouseButton::Left, false, p);
    }
    Pump();
    EXPECT_EQ(opened, b);
    // The handler's name is the component's name and the event's without its On.
    EXPECT_EQ(Doc->EventHandler(*b, "OnClick"), "Button1Click");
    EXPECT_NE(Bytes().find("OnClick = Button1Click"), std::string::npos);
    Surface->UndoChange();
    EXPECT_EQ(Doc->EventHandler(*b, "OnClick"), "") << "undoable";
}

TEST_F(DesignSurfaceTest, TheClockPanelTicksOnTheDesignForm) {
    // Half past the minute: the few seconds that run below stay within 19:52, which the check of
    // the first six characters needs.
    Backend().SetTimeOfDay(19, 52, 30);
    auto* clock = dynamic_cast<TQxPanel*>(PlaceDrag("TQxPanel", 8, 8, 160, 40));
    ASSERT_NE(clock, nullptr);
    Backend().RunFor(1100);
    const String first = clock->Caption();
    Backend().RunFor(2000);
    EXPECT_NE(clock->Caption(), first) << "its own timer goes on at design time";
    EXPECT_EQ(clock->Caption().substr(0, 6), "19:52:");
    EXPECT_NE(Bytes().find("Caption = '" + clock->Caption() + "'"), std::string::npos)
        << "saving stores the caption it shows";
}

TEST_F(DesignSurfaceTest, ATwoStateButtonThatIsOnBlinksAndAClickLeavesItAlone) {
    TControl* b = PlaceDrag("TQxBiBtn", 16, 16, 120, 56);
    ASSERT_NE(b, nullptr);
    std::vector<TComponent*> one{b};
    Surface->SetProperty(one, "LED", "True");
    Surface->SetProperty(one, "Value", "True");
    // Reads one pixel from the place of the LED. The order counts: events are handled and contexts
    // given back first, then the windows are composed, and the pixel is read last.
    auto led = [&] {
        Pump();
        // Drawing outside painting reaches the screen when the canvases give their contexts
        // back, as the program's idle time does.
        TControlCanvas::FreeDeviceContexts();
        System().Compose();
        const TPoint p = OnControl(b, 10, 20);
        return System().Screen().GetPixel(p.X, p.Y);
    };
    Backend().RunFor(10);
    const Pixel first = led();
    // Half a second switches the LED over and another half switches it back, so the third reading
    // equals the first.
    Backend().RunFor(500);
    EXPECT_NE(led(), first) << "the LED blinks on the design form";
    Backend().RunFor(500);
    EXPECT_EQ(led(), first);
    ClickAt(OnControl(b, 20, 10));
    EXPECT_EQ(PropertyText(*b, "Value"), "True") << "a click selects, it does not switch";
}

TEST_F(DesignSurfaceTest, AClickOnAListBoxsScrollBarSelectsItAndScrollsNothing) {
    auto* list = dynamic_cast<TListBox*>(PlaceDrag("TListBox", 16, 16, 136, 96));
    ASSERT_NE(list, nullptr);
    // Thirty lines do not fit into a height of 80, so the list gets a scroll bar.
    for (int i = 0; i < 30; ++i)
        list->Items()->Add("Zeile " + IntToStr(i));
    Pump();
    // The placing left the list selected; cleared here, the selection found at the end must come
    // from the click.
    Surface->SelectNone();
    // The scroll bar's down arrow, inside the frame at the bottom right.
    const TRect frame = GetWindowRect(list->Handle());
    const TPoint arrow{frame.Right - 6, frame.Bottom - 6};
    // Makes sure the point belongs to the list's own window, so that the click really goes to its
    // scroll bar.
    ASSERT_EQ(WindowFromPoint(arrow), list->Handle());
    ClickAt(arrow);
    EXPECT_EQ(list->TopIndex(), 0) << "the list did not scroll";
    EXPECT_EQ(Surface->Selection(), (std::vector<TComponent*>{list}));
}

TEST_F(DesignSurfaceTest, ShiftClickAddsAndRemoves) {
    TControl* a = PlaceAt("TButton", 16, 16);
    TControl* b = PlaceAt("TButton", 16, 64);
    ClickAt(OnControl(a, 5, 5));
    // Shift stays down over two clicks, which KeyWith cannot do, as it lets go again at once.
    System().InjectKey(VK_SHIFT, true);
    Pump();
    ClickAt(OnControl(b, 5, 5));
    EXPECT_EQ(Surface->Selection(), (std::vector<TComponent*>{a, b}));
    ClickAt(OnControl(a, 5, 5));
    EXPECT_EQ(Surface->Selection(), (std::vector<TComponent*>{b}));
    System().InjectKey(VK_SHIFT, false);
    Pump();
}

TEST_F(DesignSurfaceTest, ABandSelectsWhatItTouches) {
    TControl* a = PlaceAt("TButton", 16, 16);
    TControl* b = PlaceAt("TButton", 16, 64);
    TControl* c = PlaceAt("TButton", 200, 200);
    // Starts on the empty form. The far corner (30, 70) cuts into both buttons and the band
    // encloses neither: touching is enough.
    Drag(OnForm(4, 4), OnForm(30, 70));
    EXPECT_EQ(Surface->Selection(), (std::vector<TComponent*>{a, b}));
    (void)c;
    ClickAt(OnForm(300, 20));
    EXPECT_EQ(Surface->Selection(), (std::vector<TComponent*>{Form()}))
        << "a click on the empty form selects the form";
}

TEST_F(DesignSurfaceTest, CtrlDragInsideAContainerSelectsItsChildren) {
    TControl* box = PlaceDrag("TGroupBox", 8, 8, 208, 160);
    ASSERT_NE(box, nullptr);
    TControl* inner1 = PlaceAt("TButton", 24, 32);
    TControl* inner2 = PlaceAt("TButton", 24, 96);
    EXPECT_EQ(inner1->Parent(), box) << "placed on the container, into it";
    // The box starts at 8, so the click at 24 on the form is 24 - 8 = 16 inside it.
    EXPECT_EQ(inner1->BoundsRect().Left, 16) << "in the container's coordinates";
    // A plain drag that starts on a control moves it; with Ctrl held a band opens inside the box
    // instead.
    System().InjectKey(VK_CONTROL, true);
    Pump();
    Drag(OnForm(12, 24), OnForm(200, 140));
    System().InjectKey(VK_CONTROL, false);
    Pump();
    EXPECT_EQ(Surface->Selection(), (std::vector<TComponent*>{inner1, inner2}));
    // Escape goes one level up at a time: from the buttons to their box, then to the form.
    KeyWith(VK_ESCAPE, false, false);
    EXPECT_EQ(Surface->Selection(), (std::vector<TComponent*>{box})) << "Escape: the parent";
    KeyWith(VK_ESCAPE, false, false);
    EXPECT_EQ(Surface->Selection(), (std::vector<TComponent*>{Form()}));
}

TEST_F(DesignSurfaceTest, EightHandlesOnASingleSelectionSize) {
    TControl* b = PlaceAt("TButton", 16, 16);
    std::vector<HWND> handles;
    // Handles are child windows of the form, told apart by class name. Those of a multi-selection
    // share the prefix and are left out.
    for (HWND h : GetChildren(Form()->Handle()))
        if (GetClassName(h).starts_with("QxDesignHandle") &&
            GetClassName(h) != "QxDesignHandleMulti")
            handles.push_back(h);
    ASSERT_EQ(handles.size(), 8u);
    // An earlier place in this list means higher in the stack, so comparing iterators compares
    // what lies above what.
    const std::vector<HWND> order = GetChildren(Form()->Handle()); // topmost first
    const auto button =
        std::find(order.begin(), order.end(), static_cast<TWinControl*>(b)->Handle());
    ASSERT_NE(button, order.end());
    for (HWND h : handles)
        EXPECT_LT(std::find(order.begin(), order.end(), h), button)
            << "the handles lie above the controls";
    // The bottom-right handle, dragged by (+20, +14): the edges go to the grid.
    std::vector<String> status;
    Surface->OnStatus = [&](const String& s) { status.push_back(s); };
    const TPoint corner = OnForm(16 + 75 - 1, 16 + 25 - 1);
    MoveTo(corner);
    EXPECT_EQ(Backend().Cursor(), CursorShape::SizeNWSE) << "the handle's sizing cursor";
    Drag(corner, {corner.X + 20, corner.Y + 14});
    // Left and top stay. The right edge goes from 91 by 20 to 111 and snaps to 112, the bottom
    // from 41 by 14 to 55 and snaps to 56.
    EXPECT_EQ(b->BoundsRect(), (TRect{16, 16, 112, 56}));
    ASSERT_GE(status.size(), 2u);
    // The last text but one is the size at the end of the drag; the very last is the empty one
    // that clears the line.
    EXPECT_EQ(status[status.size() - 2], "TButton Button1: 16, 16, 96 x 40");
    EXPECT_EQ(status.back(), "") << "cleared at the end";
}

TEST_F(DesignSurfaceTest, AMultiSelectionShowsGreyCorners) {
    PlaceAt("TButton", 16, 16);
    PlaceAt("TButton", 16, 64);
    Drag(OnForm(4, 4), OnForm(30, 70));
    int grey = 0, black = 0;
    for (HWND h : GetChildren(Form()->Handle())) {
        // A comparison adds 0 or 1. Two controls with four corners make eight grey handles.
        grey += GetClassName(h) == "QxDesignHandleMulti";
        black += GetClassName(h) == "QxDesignHandle";
    }
    EXPECT_EQ(grey, 8);
    EXPECT_EQ(black, 0);
}

TEST_F(DesignSurfaceTest, DraggingMovesTheWholeSelectionOnTheGrid) {
    TControl* a = PlaceAt("TButton", 16, 16);
    TControl* b = PlaceAt("TButton", 16, 64);
    Drag(OnForm(4, 4), OnForm(30, 70));
    std::vector<String> status;
    Surface->OnStatus = [&](const String& s) { status.push_back(s); };
    // The press lands on one of two selected controls and must keep both selected, or the second
    // would not come along.
    Drag(OnControl(a, 10, 10), OnControl(a, 10 + 35, 10 + 19));
    EXPECT_EQ(a->BoundsRect(), Bounds(48, 32, 75, 25)) << "35 and 19 snap to 32 and 16";
    EXPECT_EQ(b->BoundsRect(), Bounds(48, 80, 75, 25)) << "the other by the same step";
    ASSERT_GE(status.size(), 2u);
    EXPECT_EQ(status[status.size() - 2], "TButton Button1: 48, 32, 75 x 25");
}

TEST_F(DesignSurfaceTest, EscapeCancelsADragAndOtherKeysWaitForItsEnd) {
    TControl* b = PlaceAt("TButton", 16, 16);
    const int depth = Surface->Undo().Count();
    const TPoint from = OnControl(b, 10, 10);
    MoveTo(from);
    // The button stays down until the release further on, so the keys arrive in the middle of the
    // drag.
    Press(from);
    MoveTo({from.X + 40, from.Y + 40});
    KeyWith('Z', false, true); // an undo now would take the button away under the mouse
    EXPECT_EQ(Form()->FindComponent("Button1"), b);
    KeyWith(VK_ESCAPE, false, false);
    EXPECT_EQ(b->BoundsRect(), Bounds(16, 16, 75, 25)) << "back where it was";
    // The release after a cancelled drag must not count as a drop.
    Press({from.X + 40, from.Y + 40}, false);
    EXPECT_EQ(b->BoundsRect(), Bounds(16, 16, 75, 25));
    EXPECT_EQ(Surface->Undo().Count(), depth) << "nothing to undo";
    EXPECT_EQ(Surface->Selection(), (std::vector<TComponent*>{b}));
}

TEST_F(DesignSurfaceTest, ArrowKeysNudgeAndSize) {
    TControl* b = PlaceAt("TButton", 16, 16);
    KeyWith(VK_RIGHT, false, false);
    EXPECT_EQ(b->BoundsRect(), Bounds(24, 16, 75, 25)) << "by the grid";
    KeyWith(VK_DOWN, false, true);
    EXPECT_EQ(b->BoundsRect(), Bounds(24, 17, 75, 25)) << "Ctrl: one pixel";
    KeyWith(VK_RIGHT, true, false);
    // Sizing adds one grid step to the width, 75 + 8 = 83, and does not bring the edge to the
    // grid: it ends at 107.
    EXPECT_EQ(b->BoundsRect(), Bounds(24, 17, 83, 25)) << "Shift sizes";
    KeyWith(VK_UP, true, true);
    EXPECT_EQ(b->BoundsRect(), Bounds(24, 17, 83, 24)) << "Shift+Ctrl sizes by a pixel";
    Surface->SetGridSize(4);
    // From 24 one step of the new grid leads to 20; the old one would give 16.
    KeyWith(VK_LEFT, false, false);
    EXPECT_EQ(b->Left(), 20) << "the grid is settable";
}

TEST_F(DesignSurfaceTest, SnapCanBeTurnedOff) {
    TControl* b = PlaceAt("TButton", 16, 16);
    Surface->SetSnapToGrid(false);
    // With the grid off the way is taken to the pixel: 16 + 13 = 29 and 16 + 5 = 21.
    Drag(OnControl(b, 10, 10), OnControl(b, 10 + 13, 10 + 5));
    EXPECT_EQ(b->BoundsRect(), Bounds(29, 21, 75, 25));
}

TEST_F(DesignSurfaceTest, TheGridIsDrawnOnTheForm) {
    Pump();
    System().Compose();
    auto at = [&](int x, int y) {
        const TPoint p = OnForm(x, y);
        return PixelToColor(System().Screen().GetPixel(p.X, p.Y));
    };
    EXPECT_EQ(at(200, 200), clBlack) << "a dot on the grid";
    EXPECT_NE(at(201, 200), clBlack) << "none between";
    Surface->SetGridSize(10);
    Pump();
    System().Compose();
    EXPECT_EQ(at(210, 210), clBlack);
    // 208 is a multiple of 8 and had a dot under the old grid, which must be gone.
    EXPECT_NE(at(208, 208), clBlack);
}

TEST_F(DesignSurfaceTest, GuidesShowAndSnapWhenEdgesLineUp) {
    TControl* a = PlaceAt("TButton", 16, 16);
    TControl* b = PlaceAt("TButton", 200, 96);
    // The grid has to be off: it would bring 19 to 16 by itself and the check would say nothing
    // about guides.
    Surface->SetSnapToGrid(false);
    ClickAt(OnControl(b, 10, 10));
    // b's top to 3 pixels below a's top: it snaps up to it, and a guide shows the line.
    const TPoint from = OnControl(b, 10, 10);
    MoveTo(from);
    Press(from);
    MoveTo({from.X - 10, from.Y - 40});
    // 96 - 77 = 19, which is near enough to a's top of 16 to snap.
    MoveTo({from.X - 10, from.Y - 77});
    EXPECT_EQ(b->Top(), a->Top()) << "snapped to the guide";
    const std::vector<TRect> guides = Surface->Guides();
    ASSERT_FALSE(guides.empty());
    bool horizontal = false;
    // A guide is a rectangle one pixel thick. There may be others, so one along the shared top is
    // enough.
    for (const TRect& g : guides)
        horizontal |= g.Height() == 1 && g.Top == a->Top();
    EXPECT_TRUE(horizontal) << "a line along the shared top";
    Press({from.X - 10, from.Y - 77}, false);
    EXPECT_TRUE(Surface->Guides().empty()) << "gone at the drop";
    // The drop keeps the snapped place, not the 19 the mouse points to.
    EXPECT_EQ(b->Top(), 16);
}

TEST_F(DesignSurfaceTest, SizingSnapsAnEdgeToASiblingsEdge) {
    TControl* a = PlaceDrag("TButton", 16, 16, 112, 40);
    TControl* b = PlaceAt("TButton", 16, 64);
    // Off here too, as the grid alone would take the edge from 109 to 112.
    Surface->SetSnapToGrid(false);
    ASSERT_EQ(Surface->Selection().front(), b);
    // b's right edge (91) dragged to 3 pixels short of a's (112).
    const TPoint handle = OnForm(b->Left() + b->Width() - 1, b->Top() + b->Height() / 2);
    MoveTo(handle);
    Press(handle);
    MoveTo({handle.X + 10, handle.Y});
    MoveTo({handle.X + 18, handle.Y});
    EXPECT_EQ(b->BoundsRect().Right, a->BoundsRect().Right) << "snapped to the guide";
    bool vertical = false;
    for (const TRect& g : Surface->Guides())
        vertical |= g.Width() == 1 && g.Left == a->BoundsRect().Right;
    EXPECT_TRUE(vertical) << "a line along the shared right edge";
    Press({handle.X + 18, handle.Y}, false);
    EXPECT_EQ(b->BoundsRect(), (TRect{16, 64, 112, 89}));
}

TEST_F(DesignSurfaceTest, ARightClickSelectsAndAsksForTheMenu) {
    TControl* a = PlaceAt("TButton", 16, 16);
    TControl* b = PlaceAt("TButton", 16, 64);
    std::vector<TPoint> asked;
    Surface->OnContextMenu = [&](TPoint p) { asked.push_back(p); };
    const TPoint p = OnControl(a, 5, 5);
    MoveTo(p);
    System().InjectMouseButton(MouseButton::Right, true, p);
    System().InjectMouseButton(MouseButton::Right, false, p);
    Pump();
    // b was selected by its placing, so finding a here shows that the right click selected it.
    EXPECT_EQ(Surface->Selection(), (std::vector<TComponent*>{a}));
    EXPECT_EQ(asked, (std::vector<TPoint>{p}));
    (void)b;
}

TEST_F(DesignSurfaceTest, DroppingOnAContainerReparents) {
    TControl* panel = PlaceDrag("TPanel", 160, 8, 360, 200);
    TControl* b = PlaceAt("TButton", 16, 16);
    // Moves by (174, 24): 16 + 174 = 190 snaps to 192, and 16 + 24 = 40 is on the grid already.
    // The mouse ends at (200, 50), over the panel, which makes that the new parent.
    Drag(OnControl(b, 10, 10), OnForm(200, 50));
    EXPECT_EQ(b->Parent(), panel);
    // FormRect measures from the form whatever the parent, where BoundsRect would now count from
    // the panel.
    EXPECT_EQ(Surface->FormRect(b), Bounds(192, 40, 75, 25)) << "where it lay on the screen";
}

TEST_F(DesignSurfaceTest, DeleteAndCopyPasteKeepProperties) {
    TControl* b = PlaceAt("TButton", 16, 16);
    Surface->SetProperty(std::vector<TComponent*>{b}, "Caption", "'Hallo'");
    Surface->Copy();
    EXPECT_NE(Clipboard().AsText().find("Hallo"), String::npos);
    Surface->Paste();
    ASSERT_EQ(Surface->Selection().size(), 1u);
    auto* copy = dynamic_cast<TControl*>(Surface->Selection().front());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, b);
    // The name has to differ from Button1, as both are on one form; the caption is copied as it
    // stands and does not follow the name.
    EXPECT_EQ(copy->Name(), "Button2");
    EXPECT_EQ(copy->Caption(), "Hallo");
    // The paste left the copy selected, so the key deletes that and not the first button.
    KeyWith(VK_DELETE, false, false);
    EXPECT_EQ(Form()->FindComponent("Button2"), nullptr);
    EXPECT_TRUE(Surface->Selection().empty());
}

TEST_F(DesignSurfaceTest, PastingTextThatIsNoDescriptionChangesNothing) {
    PlaceAt("TButton", 16, 16);
    const std::string before = Bytes();
    const int depth = Surface->Undo().Count();
    // Begins like a real object and breaks off where a value should stand: what was read up to
    // there may not stay on the form.
    Clipboard().SetAsText("object Broken: TButton\n  Left = \n");
    EXPECT_THROW(Surface->Paste(), Exception);
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(Surface->Undo().Count(), depth);
    Clipboard().SetAsText("Einkaufsliste: Milch, Brot");
    EXPECT_THROW(Surface->Paste(), Exception);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(DesignSurfaceTest, PasteIntoAnotherForm) {
    TControl* box = PlaceDrag("TGroupBox", 8, 8, 208, 160);
    PlaceAt("TButton", 24, 32);
    // Selected again, since placing the button moved the selection to it.
    Surface->Select(box);
    KeyWith('C', false, true);
    auto other = TDesignDocument::New("TForm2");
    other->Form()->SetBounds(520, 100, 300, 250);
    other->Form()->Show();
    Pump();
    TDesignSurface second(*other);
    second.Paste();
    // The pasted ones keep their names, as the other form has none to clash with.
    auto* pasted = dynamic_cast<TWinControl*>(other->Form()->FindComponent("GroupBox1"));
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->Parent(), other->Form());
    ASSERT_EQ(pasted->ControlCount(), 1) << "with its children";
    EXPECT_EQ(pasted->Controls()[0]->Name(), "Button1");
    EXPECT_TRUE(pasted->Controls()[0]->Designing());
    second.UndoChange();
    EXPECT_EQ(other->Form()->FindComponent("GroupBox1"), nullptr);
}

TEST_F(DesignSurfaceTest, NonVisualComponentsAreIconsSavedAtTheirPlace) {
    // PlaceAt would return null here, as a dialog is no control.
    Surface->SetPlacingClass(FindClass("TOpenDialog"));
    ClickAt(OnForm(100, 60));
    ASSERT_EQ(Surface->Selection().size(), 1u);
    TComponent* dialog = Surface->Selection().front();
    // Halves round up: 100 is 12.5 grid steps and 60 is 7.5, which gives 104 and 64.
    EXPECT_EQ(Surface->IconRect(dialog), Bounds(104, 64, 28, 28));
    HWND icon{};
    for (HWND h : GetChildren(Form()->Handle()))
        if (GetClassName(h) == "QxDesignIcon") icon = h;
    ASSERT_TRUE(bool(icon));
    EXPECT_EQ(GetWindowBounds(icon), Bounds(104, 64, 28, 28));
    // Moved by its icon like a control.
    Drag(OnForm(110, 70), OnForm(110 + 40, 70 + 16));
    EXPECT_EQ(Surface->IconRect(dialog), Bounds(144, 80, 28, 28));
    EXPECT_EQ(GetWindowBounds(icon), Bounds(144, 80, 28, 28));
    const std::string text = Bytes();
    // The Left and Top saved for the dialog are the place of its icon.
    EXPECT_NE(text.find("object OpenDialog1: TOpenDialog\n    Left = 144\n    Top = 80\n"),
              std::string::npos)
        << text;
    // The icon shows the class's palette picture, centred.
    TBitmap picture;
    picture.LoadFromBytes(FindResource(PaletteResourceType, "TOPENDIALOG"));
    ASSERT_EQ(picture.Width(), 24);
    int differing = 0;
    // The icon is 28 wide and the picture 24, so a margin of 2 goes round it. Differences are
    // counted and checked once, not reported for up to 576 pixels.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            if (At(OnForm(144 + 2 + x, 80 + 2 + y)) != picture.Canvas()->Pixels(x, y)) ++differing;
    EXPECT_EQ(differing, 0);
}

} // namespace
} // namespace qx::test
