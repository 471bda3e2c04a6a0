/*
 * Drives the list box controls through a simulated window system and checks what they draw, select
 * and scroll. A recording subclass stores the arguments and canvas colours of its draw calls, so a
 * test can compare cells and states without reading pixels; other tests look at the pixels
 * themselves. The fixture builds a list on a form and counts its click events. Input and repaints
 * take effect when messages are pumped, so the usual order is build, clear the recorded calls,
 * act, pump, then check.
 */
#include "rtl/Exceptions.h"
#include "rtl/Strings.h"
#include "support/UiFixture.h"
#include "ui/Brush.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Font.h"
#include "ui/FormReader.h"
#include "ui/ListBox.h"
#include "ui/RegisterClasses.h"

#include <vector>

namespace qx::test {
namespace {

constexpr TColor CellInk = clRed; // what the recording list paints its cells with

// An owner-drawn list that records each DrawItem call with the canvas colours it was given, and
// paints the cell red.
class TRecordingList : public TCustomListBox {
public:
    // One recorded draw call. Brush and FontColor are the colours the list had already set on the
    // canvas when DrawItem was entered, so they show the preparation done by the base class.
    struct Call {
        int Index;
        TRect Rect;
        TOwnerDrawState State;
        TColor Brush;
        TColor FontColor;
    };
    // The owner-drawn style makes the list call DrawItem and lets SetItemHeight take effect; a
    // list in the standard style keeps the height of its font.
    explicit TRecordingList(TComponent* owner) : TCustomListBox(owner) {
        SetStyle(lbOwnerDrawFixed);
    }
    std::vector<Call> Calls;

protected:
    // Recording comes before painting because SetColor below overwrites the brush. Were the order
    // reversed, each recorded brush would be CellInk and the checks on the highlight colours would
    // mean nothing.
    void DrawItem(int index, const TRect& rect, TOwnerDrawState state) override {
        Calls.push_back(
            {index, rect, state, Canvas()->Brush()->Color(), Canvas()->Font()->Color()});
        Canvas()->Brush()->SetColor(CellInk);
        Canvas()->FillRect(rect);
    }
};

class ListBoxTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Form = NewForm(400, 200);
    }
    // Builds a list at (10, 10) with items "Item0", "Item1" and so on. Geometry, columns and items
    // are in place before SetParent, and the final Pump lets the first paint happen here, so a
    // recording list may come back with entries in Calls. Tests that count draw calls clear them
    // first.
    template <class L = TRecordingList>
    L* NewList(int width, int height, int count, int itemHeight = 16, int columns = 0) {
        auto* l = new L(Form);
        l->SetBounds(10, 10, width, height);
        // A plain TListBox skips this, so itemHeight has no effect for it and its rows stay as
        // high as the font.
        if constexpr (std::is_same_v<L, TRecordingList>) l->SetItemHeight(itemHeight);
        l->SetColumns(columns);
        for (int i = 0; i < count; ++i)
            l->Items()->Add("Item" + IntToStr(i));
        l->SetParent(Form);
        l->OnClick = [this](TObject*) { ++Clicks; };
        // The index is read inside the event, which shows whether the selection had already moved
        // when the double click was reported.
        l->OnDblClick = [this, l](TObject*) { DblClickIndex = l->ItemIndex(); };
        Pump();
        return l;
    }
    // Screen point of a window-relative point of the control (its frame included).
    TPoint WindowPoint(TWinControl* c, int x, int y) {
        const TRect r = GetWindowRect(c->Handle());
        return {r.Left + x, r.Top + y};
    }
    // Some pixel of the row from (x0, y) to (x1, y) differs from `base`: the dotted frame.
    bool RowDiffers(TControl* c, int x0, int x1, int y, TColor base) {
        // The range is half open: x1 itself is not looked at. One differing pixel is enough, since
        // a dotted frame leaves some pixels of the row in the base colour.
        for (int x = x0; x < x1; ++x)
            if (At(c, x, y) != base) return true;
        return false;
    }
    // Leaves the button down, so moves injected afterwards count as a drag. Pair it with Release
    // to end the press.
    void Press(TPoint p) {
        System().InjectMouseMove(p);
        System().InjectMouseButton(MouseButton::Left, true, p);
        Pump();
    }
    void Release(TPoint p) {
        System().InjectMouseButton(MouseButton::Left, false, p);
        Pump();
    }
    void DoubleClick(TPoint p) {
        Click(p);
        Click(p);
    }

    TForm* Form = nullptr;
    int Clicks = 0;
    // Starts at -2 because -1 is a valid answer meaning no selection; -2 therefore means that the
    // event has not fired.
    int DblClickIndex = -2;
};

TEST_F(ListBoxTest, DefaultsOfTheFramework) {
    auto* l = new TListBox(Form);
    EXPECT_EQ(l->Width(), 121);
    EXPECT_EQ(l->Height(), 97);
    EXPECT_EQ(l->ItemIndex(), -1);
    EXPECT_EQ(l->ItemHeight(), 16);
    EXPECT_EQ(l->Columns(), 0);
    EXPECT_EQ(l->Style(), lbStandard);
    EXPECT_FALSE(l->Sorted());
    EXPECT_EQ(l->BorderStyle(), bsSingle);
    EXPECT_EQ(l->Color(), clWindow);
    EXPECT_TRUE(l->TabStop());
    EXPECT_THROW(l->SetStyle(lbOwnerDrawVariable), EInvalidOperation) << "variable heights";
    // The checks below read the styles of the real window, so the list needs a parent first.
    l->SetParent(Form);
    EXPECT_TRUE(GetWindowExStyle(l->Handle()) & WS_EX_CLIENTEDGE) << "sunken edge with Ctl3D";
    // The sunken edge takes 2 pixels on the left and 2 on the right: 121 - 4 = 117. The plain
    // border checked below takes one on each side, leaving 119.
    EXPECT_EQ(l->ClientWidth(), 121 - 4);
    l->SetCtl3D(false);
    EXPECT_TRUE(GetWindowStyle(l->Handle()) & WS_BORDER) << "a plain border without";
    EXPECT_EQ(l->ClientWidth(), 121 - 2);
}

TEST_F(ListBoxTest, OneColumnDrawsEveryVisibleItemWithItsCellAndState) {
    auto* l = NewList(100, 60, 10);
    l->SetItemIndex(2);
    l->SetFocus();
    Pump();
    // Drops the calls from the first paint and the focus change, so that the count below belongs
    // to one full repaint.
    l->Calls.clear();
    l->Invalidate();
    Pump();
    const int w = l->ClientWidth();
    EXPECT_EQ(w, 100 - 4 - 16) << "a vertical bar for ten items";
    // The height of 60 less the 4 pixels of edge leaves 56, and 56 / 16 is 3.5. The half row still
    // has to be drawn, which makes four calls.
    ASSERT_EQ(l->Calls.size(), 4u) << "56 pixels show three items and part of a fourth";
    for (int i = 0; i < 4; ++i) {
        const auto& c = l->Calls[std::size_t(i)];
        EXPECT_EQ(c.Index, i);
        EXPECT_EQ(c.Rect, Bounds(0, 16 * i, w, 16)) << i;
        const TOwnerDrawState want = i == 2 ? odSelected | odFocused : 0;
        EXPECT_EQ(c.State, want) << i;
        EXPECT_EQ(c.Brush, i == 2 ? clHighlight : clWindow) << "brush before DrawItem " << i;
        EXPECT_EQ(c.FontColor, i == 2 ? clHighlightText : clWindowText) << i;
    }
}

TEST_F(ListBoxTest, FiveColumnsUseTheClientWidthAndScrollSideways) {
    // 369 wide with the 2-pixel edge: client 365, columns of 365 div 5 = 73.
    auto* l = NewList(369, 121, 12, 50, 5);
    l->Calls.clear();
    l->Invalidate();
    Pump();
    EXPECT_EQ(l->ClientWidth(), 365);
    // Of 121 rows, 101 remain, which hold two whole rows of 50. Twelve items then need six columns
    // while five fit, so the horizontal bar appears and ten items are drawn.
    EXPECT_EQ(l->ClientHeight(), 121 - 4 - 16) << "the horizontal bar takes 16 rows";
    EXPECT_TRUE(GetWindowStyle(l->Handle()) & WS_HSCROLL);
    EXPECT_FALSE(GetWindowStyle(l->Handle()) & WS_VSCROLL);
    ASSERT_EQ(l->Calls.size(), 10u) << "five columns of two";
    // Items run down a column before going on to the next. Item 3 is in column 3 / 2 = 1 and row 3
    // % 2 = 1, so its cell starts at (73, 50).
    for (const auto& c : l->Calls)
        EXPECT_EQ(c.Rect, Bounds(c.Index / 2 * 73, c.Index % 2 * 50, 73, 50)) << c.Index;
    EXPECT_EQ(l->ItemRect(3), Bounds(73, 50, 73, 50));
    // x = 297 lies in column 4 and y = 60 in row 1, which gives 4 * 2 + 1 = 9.
    EXPECT_EQ(l->ItemAtPos({73 * 4 + 5, 60}), 9);
    EXPECT_EQ(l->ItemAtPos({73 * 4 + 5, 100}), -1) << "below the last whole row";
    // With false as the second argument, a point outside the items yields the item count, 12,
    // rather than -1.
    EXPECT_EQ(l->ItemAtPos({73 * 4 + 5, 100}, false), 12);

    // Item 11 is in column 5, one beyond the five visible ones. Scrolling by one column of two
    // items makes item 2 the top item.
    l->SetItemIndex(11);
    EXPECT_EQ(l->TopIndex(), 2) << "the sixth column scrolled into view";
    // The repaint for the new selection waits for the Pump below, so clearing here loses none of
    // the calls being checked.
    l->Calls.clear();
    Pump();
    ASSERT_FALSE(l->Calls.empty());
    EXPECT_EQ(l->Calls.front().Index, 2);
    EXPECT_EQ(l->Calls.front().Rect, Bounds(0, 0, 73, 50)) << "item 2 now in the first column";
}

TEST_F(ListBoxTest, NoBarWhenEverythingFits) {
    // Two rows in five columns hold exactly ten items, so this is the largest count without a bar.
    auto* l = NewList(369, 121, 10, 50, 5);
    EXPECT_FALSE(GetWindowStyle(l->Handle()) & (WS_HSCROLL | WS_VSCROLL));
    EXPECT_EQ(l->ClientHeight(), 117);
    // No Pump follows: the bar has to appear as soon as the item is added, and vanish as soon as
    // it is deleted.
    l->Items()->Add("one more");
    EXPECT_TRUE(GetWindowStyle(l->Handle()) & WS_HSCROLL) << "a sixth column needs the bar";
    l->Items()->Delete(10);
    EXPECT_FALSE(GetWindowStyle(l->Handle()) & WS_HSCROLL);
}

// Item 1 covers the pixel rows 16 to 31, so row 16 is the top edge of its focus frame and row 17
// is already inside it. The second scan starts at x = 2 to stay clear of the frame's left edge.
TEST_F(ListBoxTest, FocusRectangleAfterDrawItemOnlyWithTheFocus) {
    auto* l = NewList(100, 60, 3);
    l->SetItemIndex(1);
    Pump();
    // Selected without the focus: the cell is all red.
    EXPECT_EQ(At(l, 0, 16), CellInk);
    EXPECT_EQ(At(l, 40, 24), CellInk);
    l->SetFocus();
    Pump();
    EXPECT_TRUE(RowDiffers(l, 0, 8, 16, CellInk)) << "the dotted frame inverts the red";
    EXPECT_FALSE(RowDiffers(l, 2, 8, 17, CellInk)) << "one pixel wide";
    EXPECT_EQ(At(l, 40, 24), CellInk) << "inside the frame";
    EXPECT_EQ(At(l, 0, 0), CellInk) << "the item above has none";
    ASSERT_FALSE(l->Calls.empty());
    // Gaining the focus redraws the selected item, so the last recorded call carries the new
    // state.
    EXPECT_EQ(l->Calls.back().Index, 1);
    EXPECT_EQ(l->Calls.back().State, odSelected | odFocused);
}

TEST_F(ListBoxTest, EmptyListWithTheFocusDrawsOnlyTheFocusRectangle) {
    auto* l = NewList(100, 60, 0);
    // A background colour that differs from the red of the cells and from the usual window colour
    // shows that the empty cell is filled with the list's own colour.
    l->SetColor(clLime);
    l->SetFocus();
    l->Invalidate();
    Pump();
    EXPECT_TRUE(l->Calls.empty()) << "no DrawItem for index -1";
    EXPECT_TRUE(RowDiffers(l, 0, 8, 0, clLime)) << "focus frame on the first cell";
    // The cell is 16 pixels high, so its last row is 15. Row 30 further down belongs to no cell
    // and must be plain background.
    EXPECT_TRUE(RowDiffers(l, 0, 8, 15, clLime)) << "its bottom edge";
    EXPECT_EQ(At(l, 20, 8), clLime) << "the cell filled with the brush";
    EXPECT_EQ(At(l, 0, 30), clLime) << "nothing below the first cell";
}

TEST_F(ListBoxTest, SelectionChangeRedrawsOnlyTheTwoItems) {
    // Four items need 64 of the 76 pixels inside the edge. Nothing scrolls, so a change of
    // selection has no reason to redraw more than the two items concerned.
    auto* l = NewList(100, 80, 4);
    l->SetItemIndex(0);
    Pump();
    l->Calls.clear();
    l->SetItemIndex(2);
    Pump();
    ASSERT_EQ(l->Calls.size(), 2u);
    EXPECT_EQ(l->Calls[0].Index, 0);
    EXPECT_EQ(l->Calls[0].State, 0u) << "the old item first, unselected";
    EXPECT_EQ(l->Calls[1].Index, 2);
    EXPECT_EQ(l->Calls[1].State, unsigned(odSelected));
    EXPECT_EQ(Clicks, 0) << "a change by code is no click";

    // Losing and gaining the focus redraws the selected item with its new state.
    l->SetFocus();
    Pump();
    l->Calls.clear();
    // A second control is needed to take the focus away from the list.
    auto* other = new TButton(Form);
    other->SetBounds(200, 10, 50, 20);
    other->SetParent(Form);
    other->SetFocus();
    Pump();
    ASSERT_EQ(l->Calls.size(), 1u);
    EXPECT_EQ(l->Calls[0].Index, 2);
    EXPECT_EQ(l->Calls[0].State, unsigned(odSelected)) << "no odFocused any more";
}

TEST_F(ListBoxTest, DisabledListDrawsItsItemsDisabled) {
    auto* l = NewList(100, 60, 2);
    l->SetEnabled(false);
    // Disabling the list repaints it at the next Pump, so the calls are cleared between the two
    // steps.
    l->Calls.clear();
    Pump();
    ASSERT_EQ(l->Calls.size(), 2u);
    EXPECT_EQ(l->Calls[0].State, unsigned(odDisabled));
}

// Rows are 16 high: y = 20 hits item 1, y = 5 item 0 and y = 40 item 2. Four whole rows fit into
// the 76 pixels inside the edge.
TEST_F(ListBoxTest, MouseSelectsAndDragMovesTheSelection) {
    auto* l = NewList(100, 80, 8);
    Click(l->ClientToScreen({10, 20}));
    EXPECT_EQ(l->ItemIndex(), 1);
    EXPECT_EQ(Clicks, 1);
    EXPECT_TRUE(l->Focused()) << "a press focuses the list";
    Click(l->ClientToScreen({10, 20}));
    EXPECT_EQ(Clicks, 1) << "the same item again changes nothing";
    Press(l->ClientToScreen({10, 5}));
    EXPECT_EQ(l->ItemIndex(), 0);
    System().InjectMouseMove(l->ClientToScreen({10, 40}));
    Pump();
    EXPECT_EQ(l->ItemIndex(), 2) << "dragging moves the selection";
    // Below the list the selection goes on, scrolling.
    System().InjectMouseMove(l->ClientToScreen({10, 200}));
    // Three moves below the list take the selection from 2 to 5. With four whole rows visible,
    // item 5 at the bottom puts item 5 - 3 = 2 at the top.
    System().InjectMouseMove(l->ClientToScreen({10, 201}));
    System().InjectMouseMove(l->ClientToScreen({10, 202}));
    Pump();
    EXPECT_EQ(l->ItemIndex(), 5);
    Release(l->ClientToScreen({10, 202}));
    // The first click counted one and the repeated click none. The long press adds one, however
    // many items the drag passed over.
    EXPECT_EQ(Clicks, 2) << "one click for the whole press";
    EXPECT_EQ(l->TopIndex(), 2) << "the last item reached is at the bottom (4 rows)";
}

TEST_F(ListBoxTest, DoubleClickSelectsAndFiresOnDblClick) {
    auto* l = NewList(100, 80, 4);
    DoubleClick(l->ClientToScreen({10, 40}));
    EXPECT_EQ(DblClickIndex, 2) << "the item under the mouse is selected first";
    // The first of the two clicks selects item 2. The second finds it selected already, so OnClick
    // stays at one.
    EXPECT_EQ(Clicks, 1);
}

TEST_F(ListBoxTest, KeysMoveTheSelectionAndClick) {
    // One key press from a given selection. Columns is 0 for the one-column list. A target beyond
    // the items is clamped: Right from 17 with columns of five would be 22 and becomes 19, and
    // Left from 3 would be -2 and becomes 0.
    struct Case {
        WPARAM Key;
        int From;
        int Columns;
        int Expected;
    };
    // One column: 100 x 84 shows 5 rows of 16 (a page moves 4). Columns: 3, and 100 high less
    // the edge and the bar leaves 80 rows: columns of 5.
    const Case cases[] = {
        {VK_DOWN, -1, 0, 0},  {VK_UP, -1, 0, 0},     {VK_DOWN, 3, 0, 4},  {VK_UP, 3, 0, 2},
        {VK_UP, 0, 0, 0},     {VK_DOWN, 19, 0, 19},  {VK_HOME, 7, 0, 0},  {VK_END, 7, 0, 19},
        {VK_NEXT, 2, 0, 6},   {VK_PRIOR, 6, 0, 2},   {VK_PRIOR, 2, 0, 0}, {VK_NEXT, 18, 0, 19},
        {VK_LEFT, 3, 0, 2},   {VK_RIGHT, 3, 0, 4},   {VK_RIGHT, 3, 3, 8}, {VK_LEFT, 8, 3, 3},
        {VK_LEFT, 3, 3, 0},   {VK_RIGHT, 17, 3, 19}, {VK_DOWN, 4, 3, 5},  {VK_NEXT, 0, 3, 15},
        {VK_PRIOR, 16, 3, 1},
    };
    // With three columns visible, a page is 3 * 5 = 15 items: Page Down from 0 gives 15 and Page
    // Up from 16 gives 1. In one column, Page Down from 2 gives 2 + 4 = 6.
    for (const Case& c : cases) {
        auto* l = NewList(100, c.Columns ? 100 : 84, 20, 16, c.Columns);
        l->SetItemIndex(c.From);
        l->SetFocus();
        Pump();
        // Reset for each case, after the setup, so that the count covers the key press alone.
        Clicks = 0;
        Key(c.Key);
        EXPECT_EQ(l->ItemIndex(), c.Expected)
            << "key " << c.Key << " from " << c.From << " columns " << c.Columns;
        // OnClick depends on a change of the index: Down on the last item, 19, stays there and
        // must not report a click.
        EXPECT_EQ(Clicks, c.Expected != c.From ? 1 : 0) << "key " << c.Key << " from " << c.From;
        // Deleting a focused control leaves the form pointing at it: hide it instead.
        l->Hide();
    }
}

// The search starts after the selected item and wraps at the end. From no selection, B finds
// "birne" at 1, then "Banane" at 2, then passes "Kiwi" and "Apfel" and comes back to 1. A letter
// without a match leaves the selection alone.
TEST_F(ListBoxTest, ACharacterSelectsTheNextItemStartingWithIt) {
    auto* l = NewList<TListBox>(100, 84, 0);
    for (const char* s : {"Apfel", "birne", "Banane", "Kiwi"})
        l->Items()->Add(s);
    l->SetFocus();
    Key('B');
    EXPECT_EQ(l->ItemIndex(), 1) << "without regard to case";
    Key('B');
    EXPECT_EQ(l->ItemIndex(), 2);
    Key('B');
    EXPECT_EQ(l->ItemIndex(), 1) << "round again";
    Key('Z');
    EXPECT_EQ(l->ItemIndex(), 1);
}

TEST_F(ListBoxTest, EnterAndKeysReachTheKeyEvents) {
    auto* l = NewList(100, 84, 3);
    // The button is there to show that Enter and the arrow key, pressed while the list has the
    // focus, neither click it nor move to it.
    auto* b = new TButton(Form);
    b->SetBounds(200, 10, 60, 25);
    b->SetParent(Form);
    int buttonClicks = 0;
    b->OnClick = [&](TObject*) { ++buttonClicks; };
    std::vector<Word> downs;
    std::vector<char> presses;
    l->OnKeyDown = [&](TObject* s, Word& k, TShiftState) {
        EXPECT_EQ(s, l);
        downs.push_back(k);
    };
    l->OnKeyPress = [&](TObject*, char& k) { presses.push_back(k); };
    int ups = 0;
    l->OnKeyUp = [&](TObject*, Word&, TShiftState) { ++ups; };
    l->SetFocus();
    Key(VK_RETURN);
    // Down arrives as a key down but produces no character, which is why presses holds just the
    // '\r' of Enter.
    Key(VK_DOWN);
    ASSERT_EQ(presses.size(), 1u) << "Enter as a key press";
    EXPECT_EQ(presses[0], '\r');
    EXPECT_EQ(downs, (std::vector<Word>{VK_RETURN, VK_DOWN})) << "arrows stay in the list";
    EXPECT_EQ(ups, 2);
    EXPECT_EQ(l->ItemIndex(), 0);
    EXPECT_EQ(buttonClicks, 0);
    // The answer claims arrow keys and characters and nothing else; the comparison is exact, so a
    // further flag would fail it.
    EXPECT_EQ(l->Perform(WM_GETDLGCODE), LRESULT(DLGC_WANTARROWS | DLGC_WANTCHARS));
}

TEST_F(ListBoxTest, ReadingItemMinusOneRaisesTheIndexError) {
    auto* l = NewList<TListBox>(100, 84, 2);
    ASSERT_EQ(l->ItemIndex(), -1);
    try {
        (void)l->Items()->Strings(l->ItemIndex());
        // Reached when no exception was thrown. FAIL also leaves the test function at once.
        FAIL() << "no exception";
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message(), A("Listenindex außerhalb des zulässigen Bereichs"));
    }
    // With two items the valid indexes for reading are 0 and 1. Insert also accepts the count
    // itself, 2, which appends.
    EXPECT_THROW((void)(*l->Items())[2], EStringListError);
    EXPECT_THROW(l->Items()->Insert(3, "x"), EStringListError);
    EXPECT_THROW(l->Items()->Delete(-1), EStringListError);
    EXPECT_NO_THROW(l->Items()->Insert(2, "end"));
}

// Trace: "Item2" is selected at 2. An item inserted at 0 pushes it to 3, deleting index 1
// ("Item0") brings it back to 2, and deleting index 2 removes it, so no selection remains.
TEST_F(ListBoxTest, ItemChangesKeepTheSelectionOnItsItem) {
    auto* l = NewList<TListBox>(100, 84, 5);
    l->SetItemIndex(2);
    l->Items()->Insert(0, "new");
    EXPECT_EQ(l->ItemIndex(), 3);
    l->Items()->Delete(1);
    EXPECT_EQ(l->ItemIndex(), 2);
    EXPECT_EQ(l->Items()->Strings(2), "Item2");
    l->Items()->Delete(2);
    EXPECT_EQ(l->ItemIndex(), -1) << "the selected item went";
    l->SetItemIndex(1);
    // Both kinds of line break are accepted on the way in. On the way out every line ends with
    // "\r\n", the last one included.
    l->Items()->SetText("a\r\nb\nc");
    EXPECT_EQ(l->Items()->Count(), 3);
    EXPECT_EQ(l->ItemIndex(), -1);
    EXPECT_EQ(l->Items()->Text(), "a\r\nb\r\nc\r\n");
    l->SetItemIndex(7);
    EXPECT_EQ(l->ItemIndex(), -1) << "outside the items selects none";
    l->SetSorted(true);
    l->Items()->Add("B");
    // The list holds a, b, c and a second B. An order that respected case would put "B" before
    // "a"; index 1 shows that "a" still comes first.
    EXPECT_EQ(l->Items()->IndexOf("b"), 1) << "sorted without regard to case";
    EXPECT_THROW(l->Items()->Insert(0, "z"), EStringListError) << "no Insert in a sorted list";
}

TEST_F(ListBoxTest, StandardItemsAreAsHighAsTheFont) {
    auto* l = NewList<TListBox>(100, 84, 3);
    // Has no effect in the standard style; the checks below expect rows of 16, not 40.
    l->SetItemHeight(40);
    EXPECT_EQ(l->ItemHeight(), 16) << "the System font's cell";
    EXPECT_EQ(l->ItemRect(1), Bounds(0, 16, l->ClientWidth(), 16));
    l->SetItemIndex(1);
    l->SetFocus();
    EXPECT_EQ(At(l, 40, 20), ColorToRGB(clHighlight) & 0xFFFFFF) << "the selected item";
    EXPECT_EQ(At(l, 40, 40), ColorToRGB(clWindow) & 0xFFFFFF) << "background below the items";
}

TEST_F(ListBoxTest, HorizontalBarScrollsByColumnsWithTheMouse) {
    auto* l = NewList(369, 121, 30, 50, 5); // 15 columns of 2, 10 to scroll
    // The client rectangle moved by the 2-pixel edge, which turns it into the window coordinates
    // that WindowPoint expects. The bar lies outside the client area, so client coordinates would
    // not do.
    const TRect client = Offset(l->ClientRect(), 2, 2);
    const int barY = client.Bottom + 8; // inside the bar, window coordinates
    // The bar is drawn: the right arrow's face, the trough.
    EXPECT_EQ(At(WindowPoint(l, client.Right - 12, barY - 5)), ColorToRGB(clBtnFace))
        << "the right arrow's face";
    EXPECT_EQ(At(WindowPoint(l, client.Right - 8, barY)), ColorToRGB(clBtnText)) << "its arrow";
    EXPECT_EQ(At(WindowPoint(l, client.Left + 100, barY)), ColorToRGB(clScrollBar)) << "the trough";
    Click(WindowPoint(l, client.Right - 8, barY));
    EXPECT_EQ(l->TopIndex(), 2) << "the right arrow: one column";
    Click(WindowPoint(l, client.Left + 8, barY));
    EXPECT_EQ(l->TopIndex(), 0) << "the left arrow";
    // Between the thumb and the right arrow. One page is the five visible columns, ten items.
    Click(WindowPoint(l, client.Right - 40, barY));
    EXPECT_EQ(l->TopIndex(), 10) << "the page area: five columns";
    // Holding the page area repeats until the thumb reaches the mouse.
    Press(WindowPoint(l, client.Right - 20, barY));
    // Lets simulated time pass with the button held, so the page scroll can repeat. Of 15 columns,
    // five are visible, so scrolling ends at column 10, item 20.
    Backend().RunFor(2000);
    Release(WindowPoint(l, client.Right - 20, barY));
    EXPECT_EQ(l->TopIndex(), 20) << "ten columns scrolled, the last page";
    // Drag the thumb to the left end.
    const int thumbX = client.Right - 16 - 8;
    // The last page is showing, so the thumb lies against the right arrow. The point is 16 pixels
    // back for the arrow and 8 more to land on the thumb.
    Press(WindowPoint(l, thumbX, barY));
    System().InjectMouseMove(WindowPoint(l, client.Left + 10, barY));
    Pump();
    EXPECT_EQ(l->TopIndex(), 0) << "the thumb dragged to the start";
    Release(WindowPoint(l, client.Left + 10, barY));
    EXPECT_EQ(GetCapture(), NullWnd);
    EXPECT_EQ(Clicks, 0) << "scrolling selects nothing";
}

TEST_F(ListBoxTest, VerticalBarScrollsOneColumnList) {
    auto* l = NewList(100, 84, 20); // 5 rows visible, 15 to scroll
    const TRect client = Offset(l->ClientRect(), 2, 2);
    const int barX = client.Right + 8;
    Click(WindowPoint(l, barX, client.Bottom - 8));
    EXPECT_EQ(l->TopIndex(), 1) << "the down arrow";
    // Above the down arrow and below the thumb, in the page area. Five rows are visible, so a page
    // is four and the top item goes from 1 to 5.
    Click(WindowPoint(l, barX, client.Bottom - 30));
    EXPECT_EQ(l->TopIndex(), 5) << "a page is the visible rows less one";
    l->Perform(WM_VSCROLL, SB_BOTTOM);
    EXPECT_EQ(l->TopIndex(), 15);
    l->SetTopIndex(99);
    EXPECT_EQ(l->TopIndex(), 15) << "never past the last page";
}

TEST_F(ListBoxTest, ListFromAFormDescription) {
    // The reader creates objects by class name, so the classes must be registered before the
    // description is read.
    RegisterFrameworkClasses();
    // Created without an owner, so the test deletes it at the end, and the list box with it.
    auto* owner = new TForm(nullptr);
    const char* text = "object Form1: TForm\n"
                       "  object ListBox1: TListBox\n"
                       "    Left = 8\n    Top = 8\n    Width = 100\n    Height = 80\n"
                       "    Columns = 2\n    ItemHeight = 20\n"
                       "    Items.Strings = (\n      'eins'\n      'zwei'\n      'drei')\n"
                       "    Style = lbOwnerDrawFixed\n    TabOrder = 0\n"
                       "  end\n"
                       "end\n";
    // ItemHeight stands before Style in the text, yet 20 must hold once the style is owner-drawn.
    ReadComponent(owner, text, "List.dfm");
    auto* l = dynamic_cast<TListBox*>(owner->FindComponent("ListBox1"));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Items()->Count(), 3);
    EXPECT_EQ(l->Items()->Strings(2), "drei");
    EXPECT_EQ(l->Columns(), 2);
    EXPECT_EQ(l->ItemHeight(), 20);
    EXPECT_EQ(l->Style(), lbOwnerDrawFixed);
    delete owner;
}

} // namespace
} // namespace qx::test
