/*
 * Implements a single-selection list that draws its own items and scroll bars. TListBoxStrings
 * reports each change of the items to the box, which corrects FItemIndex and then refreshes bars,
 * top item and view through ItemsChanged. FColumns chooses between one vertically scrolled list
 * and columns scrolled sideways, and the geometry methods hide that choice from the rest. Mouse
 * and keys end in SetItemIndex, while presses on a bar set FTrack and turn into scroll messages
 * that reach Scroll and SetTopIndex. In column mode FTopIndex has to be the first item of a
 * column.
 */
#include "ui/ListBox.h"

#include "rtl/Exceptions.h"
#include "rtl/Messages.h"
#include "rtl/ScopeExit.h"
#include "rtl/Strings.h"
#include "ui/Application.h"
#include "ui/CanvasBinding.h"
#include "ui/ControlCanvas.h"
#include "ui/Font.h"
#include "ui/RegisterClasses.h"
#include "win/DcGuard.h"

#include <algorithm>

namespace qx {

namespace {

constexpr int DefaultWidth = 121;
constexpr int DefaultHeight = 97;
constexpr int TextIndent = 2; // the text of a standard item starts this far in
// Dispatch takes only timer messages with this id; other timers go to the inherited class.
constexpr UINT ScrollTimerId = 1;
// Holding an arrow or a page area repeats after a pause, then quicker.
constexpr std::uint16_t FirstRepeatDelay = 400;
// Used by ScrollRepeat for each repeat after the first.
constexpr std::uint16_t RepeatDelay = 100;
// The rows are 1, 3, 5 and 7 pixels long from the tip to the base.
constexpr int ArrowSize = 4; // rows of the arrow triangle

// Where the parts of a scroll bar lie, along its length.
struct BarLayout {
    TRect Up, Down, Track, Thumb; // Thumb empty when there is nothing to scroll
};

// Shared by painting, hit testing and dragging, so that all three agree on where the parts are.
// The result is in the coordinates of bar.
BarLayout LayoutBar(const TRect& bar, bool horizontal, int pos, int max) {
    BarLayout l;
    const int len = horizontal ? bar.Width() : bar.Height();
    const int thick = horizontal ? bar.Height() : bar.Width();
    // On a very short bar the two arrows share the length and leave little or no track.
    const int arrow = std::min(thick, len / 2);
    const int trackLen = len - 2 * arrow;
    auto span = [&](int from, int to) {
        return horizontal ? TRect{bar.Left + from, bar.Top, bar.Left + to, bar.Bottom}
                          : TRect{bar.Left, bar.Top + from, bar.Right, bar.Top + to};
    };
    l.Up = span(0, arrow);
    l.Down = span(len - arrow, len);
    l.Track = span(arrow, len - arrow);
    // The thumb is square, as the bar is thick.
    if (max > 0 && trackLen >= thick) {
        // A bar 16 thick and 100 long has a track of 68, which leaves the thumb 52 pixels to move.
        // Position 5 of 10 puts it at 16 + 52 * 5 / 10 = 42.
        const int at = arrow + (trackLen - thick) * std::clamp(pos, 0, max) / max;
        l.Thumb = span(at, at + thick);
    }
    return l;
}

// A raised button of the scroll bar, or a pressed one.
void DrawBarButton(DeviceContext& dc, const TRect& r, bool pressed) {
    // An empty rectangle is normal here: the thumb has one when there is nothing to scroll.
    if (r.IsEmpty()) return;
    dc.FrameRect(r, ColorToRGB(clWindowFrame));
    TRect in = r;
    InflateRect(in, -1, -1);
    dc.FillRect(in, ColorToRGB(clBtnFace));
    if (in.IsEmpty()) return;
    if (pressed) {
        // A pressed button has shadow only along the top and left, which makes it look sunken.
        dc.FillRect({in.Left, in.Top, in.Right, in.Top + 1}, ColorToRGB(clBtnShadow));
        dc.FillRect({in.Left, in.Top, in.Left + 1, in.Bottom}, ColorToRGB(clBtnShadow));
        return;
    }
    // One pixel of light, two of shadow.
    const TColor light = ColorToRGB(clBtnHighlight), shadow = ColorToRGB(clBtnShadow);
    dc.FillRect({in.Left, in.Top, in.Right - 1, in.Top + 1}, light);
    dc.FillRect({in.Left, in.Top, in.Left + 1, in.Bottom - 1}, light);
    dc.FillRect({in.Left, in.Bottom - 1, in.Right, in.Bottom}, shadow);
    dc.FillRect({in.Right - 1, in.Top, in.Right, in.Bottom}, shadow);
    dc.FillRect({in.Left + 1, in.Bottom - 2, in.Right - 1, in.Bottom - 1}, shadow);
    dc.FillRect({in.Right - 2, in.Top + 1, in.Right - 1, in.Bottom - 1}, shadow);
}

// A solid triangle pointing left, right, up or down, centred in r.
void DrawArrow(DeviceContext& dc, const TRect& r, bool horizontal, bool forward, bool pressed,
               TColor color) {
    // The arrow of a pressed button moves one pixel right and down with it.
    const int shift = pressed ? 1 : 0;
    const int cx = r.Left + r.Width() / 2 + shift, cy = r.Top + r.Height() / 2 + shift;
    for (int k = 0; k < ArrowSize; ++k) {
        // k = 0 is the tip.
        const int along = forward ? ArrowSize / 2 - k : k - ArrowSize / 2;
        if (horizontal)
            dc.FillRect({cx + along, cy - k, cx + along + 1, cy + k + 1}, color);
        else
            dc.FillRect({cx - k, cy + along, cx + k + 1, cy + along + 1}, color);
    }
}

// The coordinate that counts along a bar, so that hit tests and dragging need no separate code for
// each direction.
int Along(TPoint p, bool horizontal) {
    return horizontal ? p.X : p.Y;
}

} // namespace

// The item list of a list box: every change keeps the selection on its item and updates the
// view, once at the end of a BeginUpdate block.
class TListBoxStrings : public TStringList {
public:
    explicit TListBoxStrings(TCustomListBox& box) : FBox(box) {}

    int Add(const String& s) override {
        // The index returned by the base class is used, as a sorted list need not put the new item
        // at the end.
        const int index = TStringList::Add(s);
        FBox.ItemInserted(index);
        return index;
    }
    void Insert(int index, const String& s) override {
        TStringList::Insert(index, s);
        FBox.ItemInserted(index);
    }
    void Delete(int index) override {
        TStringList::Delete(index);
        FBox.ItemDeleted(index);
    }
    void Clear() override {
        TStringList::Clear();
        // Reset even inside an update block, since no item is left for the index to name. Only the
        // refresh waits for the end of the block.
        FBox.FItemIndex = -1;
        if (UpdateCount() == 0) FBox.ItemsChanged();
    }

protected:
    void Put(int index, const String& s) override {
        TStringList::Put(index, s);
        // Replacing a text moves no item, so the selection index is left alone.
        if (UpdateCount() == 0) FBox.ItemsChanged();
    }
    void SetUpdateState(bool updating) override {
        TStringList::SetUpdateState(updating);
        if (!updating) FBox.ItemsChanged();
    }

private:
    TCustomListBox& FBox;
};

TCustomListBox::TCustomListBox(TComponent* owner)
    : TWinControl(owner), FItems(std::make_unique<TListBoxStrings>(*this)),
      FCanvas(std::make_unique<TControlCanvas>()) {
    // The canvas needs to know its control before anything is drawn through it.
    FCanvas->SetControl(this);
    // Clicks are the selection's changes, not the mouse's releases.
    SetControlStyle((ControlStyle() & ~TControlStyle(csClickEvents | csAcceptsControls)) |
                    csDoubleClicks | csCaptureMouse);
    SetBounds(Left(), Top(), DefaultWidth, DefaultHeight);
    SetTabStop(DefaultTabStop);
    SetParentColor(DefaultParentColor);
    SetColor(DefaultColor);
}

TCustomListBox::~TCustomListBox() {
    // The window goes while this class's handlers and parts are still there.
    BeginDestroy();
    DestroyHandle();
    FCanvas->FreeHandle();
}

const TClassInfo& TCustomListBox::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TCustomListBox, TWinControl>("TCustomListBox").Abstract().Build();
    return info;
}

TStrings* TCustomListBox::Items() const {
    return FItems.get();
}

void TCustomListBox::SetItems(const TStrings* items) {
    FItems->Assign(items);
}

void TCustomListBox::Clear() {
    FItems->Clear();
}

TCanvas* TCustomListBox::Canvas() const {
    return FCanvas.get();
}

bool TCustomListBox::Sorted() const {
    return FItems->Sorted();
}

void TCustomListBox::SetSorted(bool sorted) {
    if (sorted == FItems->Sorted()) return;
    // Sorting may give each item a new index, so the old selection index would name a different
    // item. The selection is dropped rather than searched for.
    FItems->SetSorted(sorted);
    FItemIndex = -1;
    ItemsChanged();
}

int TCustomListBox::ItemHeight() const {
    // A standard list takes its row height from the font. Without a window the stored height is
    // returned, so that nothing has to be measured.
    if (FStyle == lbStandard && HandleAllocated()) return CellHeight();
    return FItemHeight;
}

void TCustomListBox::SetItemHeight(int height) {
    if (height <= 0 || height == FItemHeight) return;
    FItemHeight = height;
    // The height is stored for the owner-drawn styles, but a standard list does not use it and
    // needs no refresh.
    if (FStyle == lbStandard) return;
    ItemsChanged();
}

void TCustomListBox::SetColumns(int columns) {
    // Zero or less means one list that scrolls vertically.
    columns = std::max(columns, 0);
    if (columns == FColumns) return;
    FColumns = columns;
    // The old top item need not be the first of a column in the new arrangement; item 0 is in
    // every one.
    FTopIndex = 0;
    if (HandleAllocated()) {
        // The arrangement changes which bar the frame holds.
        SetWindowStyle(FHandle, GetWindowStyle(FHandle) & ~DWORD(WS_HSCROLL | WS_VSCROLL));
        MakeVisible(FItemIndex);
    }
    ItemsChanged();
}

void TCustomListBox::SetStyle(TListBoxStyle style) {
    // The geometry works with one cell height for all items, so a style with varying heights is
    // refused before anything changes.
    if (style == lbOwnerDrawVariable) throw EInvalidOperation(LoadStr(SListBoxStyleRefused));
    if (style == FStyle) return;
    FStyle = style;
    ItemsChanged();
}

void TCustomListBox::SetBorderStyle(TBorderStyle style) {
    // Any value other than bsNone counts as a single border.
    if (style != bsNone) style = bsSingle;
    if (style == FBorderStyle) return;
    FBorderStyle = style;
    // The border is part of the styles set in CreateParams, so it takes a new window to change it.
    RecreateWnd();
}

// ---- geometry ----

int TCustomListBox::CellHeight() const {
    if (FStyle == lbStandard) return std::max(1, Font()->Handle()->Metrics().Height);
    return std::max(1, FItemHeight);
}

int TCustomListBox::RowsPerColumn() const {
    // Only whole rows count, but at least one, so that a tiny window causes no division by zero. A
    // client height of 97 with cells of 13 gives 7 rows.
    return std::max(1, ClientHeight() / CellHeight());
}

int TCustomListBox::ColumnWidth() const {
    return std::max(1, ClientWidth() / std::max(1, FColumns));
}

int TCustomListBox::VisibleRows() const {
    return std::max(1, ClientHeight() / CellHeight());
}

int TCustomListBox::ColumnCount() const {
    const int rows = RowsPerColumn();
    // Rounds up, so that a partly filled last column counts: 10 items in rows of 4 give 13 / 4 = 3
    // columns.
    return (FItems->Count() + rows - 1) / rows;
}

int TCustomListBox::MaxTopIndex() const {
    // With 10 items, 4 rows and 2 columns in view, the last start is (3 - 2) * 4 = 4: items 4 to 7
    // fill the first column, 8 and 9 the second.
    if (FColumns > 0) return std::max(0, ColumnCount() - FColumns) * RowsPerColumn();
    return std::max(0, FItems->Count() - VisibleRows());
}

int TCustomListBox::PageSize() const {
    if (FColumns > 0) return FColumns * RowsPerColumn();
    // One row of the old page stays in view, so that the reader keeps the place.
    return std::max(1, VisibleRows() - 1);
}

TRect TCustomListBox::ItemRect(int index) const {
    const int h = CellHeight();
    if (FColumns > 0) {
        const int rows = RowsPerColumn(), w = ColumnWidth();
        // With 4 rows and top item 4, item 9 lies in column 2 - 1 = 1 and row 1. Items before the
        // top get negative positions. Index 0 also works for an empty list, where it gives the
        // cell of the caret.
        const int column = index / rows - FTopIndex / rows;
        return Bounds(column * w, (index % rows) * h, w, h);
    }
    return Bounds(0, (index - FTopIndex) * h, ClientWidth(), h);
}

int TCustomListBox::ItemAtPos(TPoint p, bool existing) const {
    const int count = FItems->Count();
    // A miss returns -1, or the item count when existing is false.
    const int none = existing ? -1 : count;
    if (!ClientRect().Contains(p)) return none;
    int index;
    if (FColumns > 0) {
        const int rows = RowsPerColumn();
        const int row = p.Y / CellHeight();
        if (row >= rows) return none; // the strip below the last whole row
        // With top item 4 and 4 rows, a point in the second column and third row gives 4 + 1 * 4 +
        // 2 = 10.
        index = FTopIndex + (p.X / ColumnWidth()) * rows + row;
    } else {
        index = FTopIndex + p.Y / CellHeight();
    }
    return index < count ? index : none;
}

void TCustomListBox::SetTopIndex(int index) {
    index = std::clamp(index, 0, MaxTopIndex());
    // Rounds down to the first item of a column, which keeps the rule for FTopIndex whatever index
    // was asked for.
    if (FColumns > 0) index -= index % RowsPerColumn();
    if (index == FTopIndex) return;
    FTopIndex = index;
    Invalidate();
    // The bars lie outside the client area, so they are painted here directly instead of waiting
    // for the client's repaint.
    PaintScrollBars();
}

void TCustomListBox::MakeVisible(int index) {
    // Without a window there is no client area to scroll in; CreateWnd makes the call again once
    // there is one.
    if (index < 0 || !HandleAllocated()) return;
    if (FColumns > 0) {
        const int rows = RowsPerColumn();
        // Scrolls no further than needed. With 2 columns in view from column 0, an item in column
        // 3 makes column 2 the first, so that columns 2 and 3 show.
        const int column = index / rows, first = FTopIndex / rows;
        if (column < first)
            SetTopIndex(column * rows);
        else if (column >= first + FColumns)
            SetTopIndex((column - FColumns + 1) * rows);
        return;
    }
    // The same by rows: with 7 rows from item 0, item 12 makes item 6 the top and lies in the last
    // whole row itself.
    if (index < FTopIndex)
        SetTopIndex(index);
    else if (index >= FTopIndex + VisibleRows())
        SetTopIndex(index - VisibleRows() + 1);
}

// ---- selection ----

TOwnerDrawState TCustomListBox::ItemState(int index) const {
    TOwnerDrawState state = 0;
    if (index >= 0 && index == FItemIndex) {
        state |= odSelected;
        if (Focused()) state |= odFocused;
    }
    // The caret of an empty list sits on its first cell.
    if (index < 0 && FItems->Count() == 0 && Focused()) state |= odFocused;
    if (!Enabled()) state |= odDisabled;
    return state;
}

void TCustomListBox::SetItemIndex(int index) {
    // An index out of range clears the selection instead of raising an error.
    if (index < -1 || index >= FItems->Count()) index = -1;
    if (index == FItemIndex) {
        // Setting the same index again still brings the item back into view if it was scrolled
        // away.
        MakeVisible(index);
        return;
    }
    const int old = FItemIndex;
    FItemIndex = index;
    // Remembered to tell afterwards whether MakeVisible scrolled.
    const int top = FTopIndex;
    MakeVisible(index);
    // A scroll repaints everything; otherwise only the two items change.
    if (top != FTopIndex) return;
    DrawItemNow(old);
    DrawItemNow(index);
}

// The path for keys: unlike SetItemIndex it also calls Click, but only when the selection really
// changes.
void TCustomListBox::SelectByUser(int index) {
    if (index == FItemIndex) {
        MakeVisible(index);
        return;
    }
    SetItemIndex(index);
    Click();
}

void TCustomListBox::ItemInserted(int index) {
    // An insertion at or before the selected item pushes it down: with item 3 selected, a new item
    // at 3 makes it 4. This happens inside an update block too, because the position is not known
    // any more when the block ends.
    if (FItemIndex >= index) ++FItemIndex;
    if (FItems->UpdateCount() == 0) ItemsChanged();
}

void TCustomListBox::ItemDeleted(int index) {
    // Deleting the selected item leaves nothing selected; deleting one before it moves the index
    // down by one.
    if (FItemIndex == index)
        FItemIndex = -1;
    else if (FItemIndex > index)
        --FItemIndex;
    if (FItems->UpdateCount() == 0) ItemsChanged();
}

void TCustomListBox::ItemsChanged() {
    // Catches an index that the shorter list no longer has.
    if (FItemIndex >= FItems->Count()) FItemIndex = -1;
    if (!HandleAllocated()) return;
    // The bars come first: adding or removing one changes the client area, and with it the number
    // of rows that MaxTopIndex uses.
    UpdateScrollBars();
    const int top = std::clamp(FTopIndex, 0, MaxTopIndex());
    FTopIndex = FColumns > 0 ? top - top % RowsPerColumn() : top;
    Invalidate();
    PaintScrollBars();
}

// ---- painting ----

void TCustomListBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
    // A handler draws the whole item, text and background, with the font and brush that DrawCell
    // has set. An owner-drawn list without a handler is drawn like a standard one.
    if (FStyle != lbStandard && OnDrawItem) {
        OnDrawItem(this, index, rect, state);
        return;
    }
    TCanvas* c = FCanvas.get();
    // A selected item keeps the highlight's text colour even when the list is disabled, as gray is
    // meant for the normal background.
    if ((state & odDisabled) && !(state & odSelected)) c->Font()->SetColor(clGrayText);
    c->FillRect(rect);
    c->TextOut(rect.Left + TextIndent, rect.Top, FItems->Strings(index));
}

void TCustomListBox::DrawCell(int index, const TRect& rect, TOwnerDrawState state) {
    TCanvas* c = FCanvas.get();
    // Font and brush are set anew for each cell, because the one before may have left highlight or
    // gray colours on the canvas.
    c->SetFont(Font());
    c->SetBrush(Brush());
    if (index >= 0 && (state & odSelected)) {
        c->Brush()->SetColor(clHighlight);
        c->Font()->SetColor(clHighlightText);
    }
    // Each item is drawn on its own, as the window system asks for each one: an item that
    // fails is reported and the others are still drawn.
    try {
        if (index >= 0)
            DrawItem(index, rect, state);
        else
            c->FillRect(rect);
    } catch (const Exception& e) {
        Application()->HandleException(e);
    }
    // Drawn after the item, whose background would otherwise cover it. It also appears when
    // drawing the item has failed.
    if (state & odFocused) c->DrawFocusRect(rect);
}

void TCustomListBox::PaintWindow(HDC dc) {
    TCanvasBinding bind(*FCanvas, dc);
    const int count = FItems->Count();
    if (count == 0) {
        // An empty list still shows where the focus is, with a caret on its first cell.
        if (Focused()) DrawCell(-1, ItemRect(0), ItemState(-1));
        return;
    }
    const TRect clip = dc->ClipBox();
    const TRect client = ClientRect();
    for (int i = FTopIndex; i < count; ++i) {
        const TRect r = ItemRect(i);
        // Items lie in order: past the right (or bottom) edge nothing more is in view.
        if ((FColumns > 0 ? r.Left : r.Top) >= (FColumns > 0 ? client.Right : client.Bottom)) break;
        // Items outside the area to be repainted are skipped, which also spares calls to a draw
        // handler.
        if (!Intersect(r, clip).IsEmpty()) DrawCell(i, r, ItemState(i));
    }
}

void TCustomListBox::DrawItemNow(int index) {
    // Draws at once instead of waiting for a paint message, so there must be a visible window that
    // is not being destroyed.
    if (!HandleAllocated() || Destroying() || !IsWindowVisible(FHandle)) return;
    // Index -1 stands for the caret cell, which exists only while the list is empty. With items
    // present there is nothing to draw for it.
    if (index < 0 && FItems->Count() > 0) return;
    if (index >= FItems->Count()) return;
    const TRect r = ItemRect(std::max(index, 0));
    if (Intersect(r, ClientRect()).IsEmpty()) return;
    HDC dc = GetDC(FHandle);
    TDcGuard release(FHandle, dc);
    TCanvasBinding bind(*FCanvas, dc); // unbound before the context goes
    DrawCell(index, r, ItemState(index));
}

// ---- window ----

void TCustomListBox::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    if (FBorderStyle == bsSingle) {
        if (Ctl3D())
            p.ExStyle |= WS_EX_CLIENTEDGE;
        else
            p.Style |= WS_BORDER;
    }
}

void TCustomListBox::CreateWnd() {
    TWinControl::CreateWnd();
    // Bars before scrolling: a horizontal bar takes away height, and MakeVisible has to count the
    // rows that are left.
    UpdateScrollBars();
    MakeVisible(FItemIndex);
}

void TCustomListBox::DestroyWnd() {
    // A window may go in the middle of a scroll. The timer belongs to its handle and is stopped
    // while that handle is still valid.
    if (FTrack.Active) {
        FTrack.Active = false;
        KillTimer(FHandle, ScrollTimerId);
    }
    FCanvas->FreeHandle();
    TWinControl::DestroyWnd();
}

void TCustomListBox::WndProc(TMessage& m) {
    // While a bar is tracked the mouse belongs to it. Buttons and moves are kept from the
    // inherited handling, so that they neither select items nor reach mouse handlers.
    if (FTrack.Active) {
        switch (m.Msg) {
        case WM_MOUSEMOVE:
            // Mouse messages carry client coordinates, but the bars are laid out from the window's
            // corner.
            ScrollTrackMove(ClientToWindow({GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)}));
            return;
        case WM_LBUTTONUP: ScrollTrackEnd(); return;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP: return;
        default: break;
        }
    }
    TWinControl::WndProc(m);
}

void TCustomListBox::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case WM_NCPAINT:
        // The frame is drawn first and the bars are painted over it.
        DefaultHandler(m);
        PaintScrollBars();
        return;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        if (m.WParam == WPARAM(HTHSCROLL) || m.WParam == WPARAM(HTVSCROLL)) {
            // Non-client messages carry screen coordinates; taking off the window's corner gives
            // those of ScrollBarRect. The message stops here, so the system does not start
            // tracking the bar itself.
            const TPoint origin = GetWindowRect(FHandle).TopLeft();
            ScrollBarDown(m.WParam == WPARAM(HTHSCROLL),
                          {GET_X_LPARAM(m.LParam) - origin.X, GET_Y_LPARAM(m.LParam) - origin.Y});
            return;
        }
        break;
    case WM_HSCROLL: WMHScroll(m); return;
    case WM_VSCROLL: WMVScroll(m); return;
    case WM_TIMER:
        if (m.WParam == ScrollTimerId) {
            ScrollRepeat();
            return;
        }
        break;
    default: break;
    }
    TWinControl::Dispatch(m);
}

void TCustomListBox::DefaultHandler(TMessage& m) {
    switch (m.Msg) {
    // Keys and characters end here, even those that NavigateKey or SelectByChar ignores.
    case WM_KEYDOWN: NavigateKey(Word(m.WParam)); return;
    case WM_CHAR: SelectByChar(char(m.WParam)); return;
    default: TWinControl::DefaultHandler(m); return;
    }
}

void TCustomListBox::WMGetDlgCode(TMessage& m) {
    // Inside a dialog the arrow keys would otherwise move the focus to another control.
    m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
}

void TCustomListBox::WMSize(TMessage& m) {
    TWinControl::WMSize(m);
    // A new height changes the number of rows, and so the need for a bar and the last possible top
    // item.
    ItemsChanged();
}

void TCustomListBox::WMSetFocus(TMessage& m) {
    TWinControl::WMSetFocus(m);
    // Only the selected item looks different with the focus. In an empty list the index is -1 and
    // the caret cell is drawn.
    DrawItemNow(FItemIndex);
}

void TCustomListBox::WMKillFocus(TMessage& m) {
    TWinControl::WMKillFocus(m);
    DrawItemNow(FItemIndex);
}

void TCustomListBox::WMCaptureChanged(TMessage& m) {
    // Another window has taken the capture, so no button release will arrive to end the scroll.
    // ScrollTrackEnd clears Active before it lets go of the capture and so does not come through
    // here.
    if (FTrack.Active && HWND{Cardinal(m.LParam)} != FHandle) {
        FTrack.Active = false;
        KillTimer(FHandle, ScrollTimerId);
        PaintScrollBars();
    }
    TWinControl::WMCaptureChanged(m);
}

void TCustomListBox::CMEnabledChanged(TMessage& m) {
    TWinControl::CMEnabledChanged(m);
    // The arrows change colour with the enabled state, and they lie outside the client area.
    PaintScrollBars();
}

void TCustomListBox::CMFontChanged(TMessage& m) {
    TWinControl::CMFontChanged(m);
    // Only the standard style takes its cell height from the font.
    if (FStyle == lbStandard) ItemsChanged();
}

// ---- mouse and keyboard ----

void TCustomListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) {
        if (!Focused() && CanFocus()) SetFocus();
        // Compared with the selection on release, so that a whole drag counts as one Click at
        // most.
        FPressIndex = FItemIndex;
        FMouseSelecting = true;
        const int index = ItemAtPos({x, y});
        // A press beside the items leaves the selection as it is.
        if (index >= 0) SetItemIndex(index);
        if (shift & ssDouble) {
            // The handler may open a window: the press is over for the list.
            FMouseSelecting = false;
            SetMouseCapture(false);
            // A selection changed by this press is reported before the double click, so that its
            // handler finds the change already announced. MouseUp adds no second Click, as
            // FMouseSelecting is off.
            if (FItemIndex != FPressIndex) Click();
            DblClick();
        }
    }
    TWinControl::MouseDown(button, shift, x, y);
}

void TCustomListBox::MouseMove(TShiftState shift, int x, int y) {
    const int count = FItems->Count();
    if (FMouseSelecting && (shift & ssLeft) && count > 0) {
        const TRect client = ClientRect();
        int index;
        if (client.Contains({x, y})) {
            index = ItemAtPos({x, y});
        } else {
            // Beyond the list's end the selection moves on towards the mouse, scrolling.
            const bool before = FColumns > 0 ? x < 0 : y < 0;
            const bool after = FColumns > 0 ? x >= client.Right : y >= client.Bottom;
            // One row, or a whole column in column mode, for each mouse move beyond the end.
            const int step = FColumns > 0 ? RowsPerColumn() : 1;
            const int current = std::max(FItemIndex, 0);
            if (before || after)
                index = std::clamp(before ? current - step : current + step, 0, count - 1);
            else
                index = ItemAtPos({std::clamp(x, 0, std::max(client.Right - 1, 0)),
                                   std::clamp(y, 0, std::max(client.Bottom - 1, 0))});
        }
        if (index >= 0) SetItemIndex(index);
    }
    TWinControl::MouseMove(shift, x, y);
}

void TCustomListBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft && FMouseSelecting) {
        FMouseSelecting = false;
        // No Click when the drag has come back to the item selected before the press.
        if (FItemIndex != FPressIndex) Click();
    }
    TWinControl::MouseUp(button, shift, x, y);
}

void TCustomListBox::NavigateKey(Word key) {
    const int count = FItems->Count();
    if (count == 0) return;
    const int current = FItemIndex;
    // Left and right move by a column. In a single list they do the same as up and down.
    const int across = FColumns > 0 ? RowsPerColumn() : 1;
    int index;
    switch (key) {
    case VK_UP: index = current - 1; break;
    case VK_DOWN: index = current + 1; break;
    case VK_LEFT: index = current - across; break;
    case VK_RIGHT: index = current + across; break;
    case VK_HOME: index = 0; break;
    case VK_END: index = count - 1; break;
    case VK_PRIOR: index = current - PageSize(); break;
    case VK_NEXT: index = current + PageSize(); break;
    default: return;
    }
    // Without a selection every movement starts at the first item.
    if (current < 0 && key != VK_END) index = 0;
    // A step past either end stops there: with 10 items in rows of 4, moving right from item 8
    // gives 12 and selects item 9.
    SelectByUser(std::clamp(index, 0, count - 1));
}

void TCustomListBox::SelectByChar(char c) {
    // Control characters select nothing. The cast matters where char is signed, as characters from
    // 128 up would be negative and be dropped too.
    if (static_cast<unsigned char>(c) < ' ') return;
    const int count = FItems->Count();
    const String wanted = AnsiUpperCase(String(1, c));
    for (int step = 1; step <= count; ++step) {
        // The search starts after the selected item and wraps around. With 5 items and item 3
        // selected it tries 4, 0, 1, 2 and 3, so pressing a letter again walks through its items.
        // Without a selection it starts at item 0.
        const int i = (std::max(FItemIndex, -1) + step) % count;
        const String item = FItems->Strings(i);
        if (!item.empty() && AnsiUpperCase(item.substr(0, 1)) == wanted) {
            SelectByUser(i);
            return;
        }
    }
}

// ---- scroll bars ----

TPoint TCustomListBox::ClientToWindow(TPoint p) const {
    // The difference of the two origins is the width of the frame. With the window at 100, 100 and
    // its client area at 102, 102, client point 5, 5 becomes 7, 7.
    const TPoint client = ::qx::ClientToScreen(FHandle, {0, 0});
    const TPoint window = GetWindowRect(FHandle).TopLeft();
    return {p.X + client.X - window.X, p.Y + client.Y - window.Y};
}

TRect TCustomListBox::ScrollBarRect(bool horizontal) const {
    if (!HandleAllocated()) return {};
    // The window style is the record of which bar is on. For a bar that is off the rectangle is
    // empty, and callers test for that.
    if (!(GetWindowStyle(FHandle) & (horizontal ? WS_HSCROLL : WS_VSCROLL))) return {};
    const TRect c = Offset(ClientRect(), ClientToWindow({0, 0}).X, ClientToWindow({0, 0}).Y);
    if (horizontal) return {c.Left, c.Bottom, c.Right, c.Bottom + GetSystemMetrics(SM_CYHSCROLL)};
    return {c.Right, c.Top, c.Right + GetSystemMetrics(SM_CXVSCROLL), c.Bottom};
}

int TCustomListBox::ScrollPos(bool horizontal) const {
    // A horizontal bar counts columns and a vertical one items. ScrollMax uses the same units, and
    // Scroll converts back.
    return horizontal ? FTopIndex / RowsPerColumn() : FTopIndex;
}

int TCustomListBox::ScrollMax(bool horizontal) const {
    return horizontal ? std::max(0, ColumnCount() - FColumns) : MaxTopIndex();
}

void TCustomListBox::UpdateScrollBars() {
    // Changing the style can resize the client area and lead back here through WMSize; the flag
    // stops that second pass.
    if (!HandleAllocated() || FUpdatingBars) return;
    const DWORD style = GetWindowStyle(FHandle);
    const int barSize = GetSystemMetrics(SM_CYHSCROLL);
    // Whether a bar is needed is decided on the client area without it; a horizontal bar
    // only takes rows away, so it never makes itself unneeded.
    const int fullHeight = ClientHeight() + ((style & WS_HSCROLL) ? barSize : 0);
    // With a bar of 16 and cells of 13, a client height of 81 counts as 97, which is 7 rows
    // instead of 6. Judging by 6 could keep a bar that 7 rows do not need.
    const int rows = std::max(1, fullHeight / CellHeight());
    const int count = FItems->Count();
    bool needH = false, needV = false;
    if (FColumns > 0)
        needH = (count + rows - 1) / rows > FColumns;
    else
        needV = count > rows;
    DWORD wanted = style & ~DWORD(WS_HSCROLL | WS_VSCROLL);
    if (needH) wanted |= WS_HSCROLL;
    if (needV) wanted |= WS_VSCROLL;
    if (wanted == style) return;
    FUpdatingBars = true;
    // Resets the flag on every way out, an exception included.
    auto reset = OnScopeExit([this] { FUpdatingBars = false; });
    SetWindowStyle(FHandle, wanted);
}

void TCustomListBox::PaintScrollBars() {
    if (!HandleAllocated() || !IsWindowVisible(FHandle)) return;
    const TRect bars[2] = {ScrollBarRect(true), ScrollBarRect(false)};
    if (bars[0].IsEmpty() && bars[1].IsEmpty()) return;
    // The bars need a context for the whole window, as the client's does not reach them.
    HDC dc = GetWindowDC(FHandle);
    TDcGuard release(FHandle, dc);
    const TColor ink = ColorToRGB(Enabled() ? clBtnText : clBtnShadow);
    for (int b = 0; b < 2; ++b) {
        const TRect& bar = bars[b];
        if (bar.IsEmpty()) continue;
        const bool horizontal = b == 0;
        const BarLayout l =
            LayoutBar(bar, horizontal, ScrollPos(horizontal), ScrollMax(horizontal));
        // A button looks pressed only on the bar being tracked, not on the other one.
        const bool mine = FTrack.Active && FTrack.Horizontal == horizontal;
        dc->FillRect(bar, ColorToRGB(clScrollBar));
        dc->FrameRect(bar, ColorToRGB(clWindowFrame));
        const bool upPressed = mine && FTrack.Part == TScrollPart::LineUp;
        const bool downPressed = mine && FTrack.Part == TScrollPart::LineDown;
        DrawBarButton(*dc, l.Up, upPressed);
        DrawBarButton(*dc, l.Down, downPressed);
        DrawArrow(*dc, l.Up, horizontal, false, upPressed, ink);
        DrawArrow(*dc, l.Down, horizontal, true, downPressed, ink);
        DrawBarButton(*dc, l.Thumb, false);
    }
}

void TCustomListBox::ScrollBarDown(bool horizontal, TPoint windowPt) {
    const TRect bar = ScrollBarRect(horizontal);
    if (bar.IsEmpty() || !Enabled()) return;
    const BarLayout l = LayoutBar(bar, horizontal, ScrollPos(horizontal), ScrollMax(horizontal));
    TScrollPart part = TScrollPart::None;
    if (l.Up.Contains(windowPt))
        part = TScrollPart::LineUp;
    else if (l.Down.Contains(windowPt))
        part = TScrollPart::LineDown;
    else if (l.Thumb.Contains(windowPt))
        part = TScrollPart::Thumb;
    else if (l.Track.Contains(windowPt) && !l.Thumb.IsEmpty())
        part = Along(windowPt, horizontal) < Along(l.Thumb.TopLeft(), horizontal)
                   ? TScrollPart::PageUp
                   : TScrollPart::PageDown;
    if (part == TScrollPart::None) return;
    FTrack = {};
    FTrack.Active = true;
    FTrack.Horizontal = horizontal;
    FTrack.Part = part;
    // With the capture, moves and the release arrive even when the mouse leaves the window.
    SetCapture(FHandle);
    if (part == TScrollPart::Thumb) {
        // Remembers where the thumb was gripped, so that it does not jump under the mouse when the
        // drag begins.
        FTrack.GrabOffset = Along(windowPt, horizontal) - Along(l.Thumb.TopLeft(), horizontal);
    } else {
        // The first step comes at once. ScrollRepeat sets the short delay, and the call after it
        // replaces that with the longer first pause under the same timer id. If the step has ended
        // the tracking, no timer is started.
        ScrollRepeat();
        if (FTrack.Active) SetTimer(FHandle, ScrollTimerId, FirstRepeatDelay);
    }
    PaintScrollBars();
}

void TCustomListBox::ScrollRepeat() {
    if (!FTrack.Active || FTrack.Part == TScrollPart::Thumb) {
        KillTimer(FHandle, ScrollTimerId);
        return;
    }
    const bool horizontal = FTrack.Horizontal;
    // The layout is computed again each time, since the step before has moved the thumb.
    const TRect bar = ScrollBarRect(horizontal);
    const BarLayout l = LayoutBar(bar, horizontal, ScrollPos(horizontal), ScrollMax(horizontal));
    // A timer message carries no mouse position, so the cursor is asked for.
    const TPoint cursor = ::qx::ScreenToClient(FHandle, GetCursorPos());
    const TPoint p = ClientToWindow(cursor);
    // Repeats only while the mouse stays on the part; a page area ends under the thumb.
    bool on = false;
    int code = SB_LINEUP;
    switch (FTrack.Part) {
    case TScrollPart::LineUp:
        on = l.Up.Contains(p);
        code = SB_LINEUP;
        break;
    case TScrollPart::LineDown:
        on = l.Down.Contains(p);
        code = SB_LINEDOWN;
        break;
    case TScrollPart::PageUp:
        on = l.Track.Contains(p) && !l.Thumb.IsEmpty() &&
             Along(p, horizontal) < Along(l.Thumb.TopLeft(), horizontal);
        code = SB_PAGEUP;
        break;
    case TScrollPart::PageDown:
        on = l.Track.Contains(p) && !l.Thumb.IsEmpty() &&
             Along(p, horizontal) >= Along(l.Thumb.TopLeft(), horizontal) +
                                         (horizontal ? l.Thumb.Width() : l.Thumb.Height());
        code = SB_PAGEDOWN;
        break;
    default: break;
    }
    if (on) Perform(horizontal ? WM_HSCROLL : WM_VSCROLL, WPARAM(code), 0);
    // Set again even when the mouse is off the part, so that scrolling resumes when it returns.
    // Active is tested once more because handling the scroll message may have ended the tracking.
    if (FTrack.Active) SetTimer(FHandle, ScrollTimerId, RepeatDelay);
}

void TCustomListBox::ScrollTrackMove(TPoint windowPt) {
    if (FTrack.Part != TScrollPart::Thumb) {
        PaintScrollBars();
        return;
    }
    const bool horizontal = FTrack.Horizontal;
    const int max = ScrollMax(horizontal);
    // Position 0 will do, as only the sizes of track and thumb are used.
    const BarLayout l = LayoutBar(ScrollBarRect(horizontal), horizontal, 0, max);
    const int thumb = horizontal ? l.Thumb.Width() : l.Thumb.Height();
    const int start = Along(l.Track.TopLeft(), horizontal);
    const int room = (horizontal ? l.Track.Width() : l.Track.Height()) - thumb;
    // No room to move, or nothing to scroll; this also protects the division below.
    if (room <= 0 || max <= 0) return;
    // Where the front edge of the thumb would be, counted from the start of the track and held
    // inside it.
    const int at = std::clamp(Along(windowPt, horizontal) - FTrack.GrabOffset - start, 0, room);
    // The nearest position to where the thumb is dragged.
    const int pos = (at * max + room / 2) / room;
    Perform(horizontal ? WM_HSCROLL : WM_VSCROLL, WPARAM(SB_THUMBTRACK), LPARAM(pos));
}

void TCustomListBox::ScrollTrackEnd() {
    if (!FTrack.Active) return;
    const bool horizontal = FTrack.Horizontal;
    // Cleared before the capture is released, so that WMCaptureChanged finds no tracking left to
    // end.
    FTrack.Active = false;
    KillTimer(FHandle, ScrollTimerId);
    if (GetCapture() == FHandle) ReleaseCapture();
    Perform(horizontal ? WM_HSCROLL : WM_VSCROLL, WPARAM(SB_ENDSCROLL), 0);
    // Draws the arrow that was held as raised again.
    PaintScrollBars();
}

void TCustomListBox::Scroll(bool horizontal, int code, int pos) {
    const int rows = horizontal ? RowsPerColumn() : 1;
    // A page is counted in the bar's own units: the columns in view, or one row less than the rows
    // in view.
    const int page = horizontal ? FColumns : PageSize();
    int at = ScrollPos(horizontal);
    switch (code) {
    case SB_LINEUP: --at; break;
    case SB_LINEDOWN: ++at; break;
    case SB_PAGEUP: at -= page; break;
    case SB_PAGEDOWN: at += page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: at = pos; break;
    case SB_TOP: at = 0; break;
    case SB_BOTTOM: at = ScrollMax(horizontal); break;
    default: return;
    }
    // Converts to an item index: column 2 with 7 rows starts at item 14.
    SetTopIndex(std::clamp(at, 0, ScrollMax(horizontal)) * rows);
}

void TCustomListBox::WMHScroll(TMessage& m) {
    // Only the bar that fits the arrangement scrolls; the other message is ignored.
    if (FColumns > 0) Scroll(true, int(m.WParam), int(std::int16_t(LOWORD(m.LParam))));
}

void TCustomListBox::WMVScroll(TMessage& m) {
    if (FColumns == 0) Scroll(false, int(m.WParam), int(std::int16_t(LOWORD(m.LParam))));
}

// ---- TListBox ----

TListBox::TListBox(TComponent* owner) : TCustomListBox(owner) {}

const TClassInfo& TListBox::StaticClassInfo() {
    // Built on the first call and shared by all later ones.
    static const TClassInfo info = [] {
        using L = TListBox;
        ClassBuilder<L, TCustomListBox> b("TListBox");
        PublishControl(b, ppAlign);
        b.Enum("BorderStyle", &L::BorderStyle, &L::SetBorderStyle, {"bsNone", "bsSingle"},
               DefaultBorderStyle);
        PublishControl(b, ppColor);
        b.Int("Columns", &L::Columns, &L::SetColumns, DefaultColumns);
        PublishControl(b, ppCtl3D | ppDragProps | ppEnabled | ppFont);
        b.Int("ItemHeight", &L::ItemHeight, &L::SetItemHeight, DefaultItemHeight);
        b.Object("Items", &L::Items);
        PublishControl(b, ppParentColor | ppParentCtl3D | ppParentFont | ppParentShowHint |
                              ppPopupMenu | ppShowHint);
        b.Bool("Sorted", &L::Sorted, &L::SetSorted, DefaultSorted);
        // The variable style has a name here, but SetStyle raises an exception when it is chosen.
        b.Enum("Style", &L::Style, &L::SetStyle,
               {"lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable"}, DefaultStyle);
        PublishControl(b, ppTabOrder | ppTabStop | ppVisible | ppOnClick | ppOnDblClick |
                              ppOnDragDrop | ppOnDragOver);
        b.Event("OnDrawItem", &L::OnDrawItem);
        PublishControl(b, ppOnEndDrag | ppKeyEvents | ppOnMouseDown | ppOnMouseMove | ppOnMouseUp);
        return b.Build();
    }();
    return info;
}

} // namespace qx
