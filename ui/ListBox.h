#pragma once

#include "ui/CustomPanel.h"
#include "ui/Strings.h"
#include "ui/WinControl.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace qx {

class TControlCanvas;
class TListBoxStrings;

enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };

// The state of an owner-drawn item, with the bit values of the window system's.
enum TOwnerDrawStateFlag : unsigned {
    odSelected = 0x01,
    odGrayed = 0x02,
    odDisabled = 0x04,
    odChecked = 0x08,
    odFocused = 0x10,
};
using TOwnerDrawState = unsigned;

using TDrawItemEvent =
    std::function<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;

// A list of text items with one selected item, in one column that scrolls up and down or in
// Columns columns that scroll sideways. Owner-drawn styles paint each item through DrawItem.
//
// The scroll bars lie in the window's frame (WS_HSCROLL, WS_VSCROLL), shown only while there is
// something to scroll; the list draws them itself through a window context and tracks their
// arrows, page areas and thumb with the mouse.
class TCustomListBox : public TWinControl {
public:
    static constexpr TColor DefaultColor = clWindow;
    static constexpr bool DefaultParentColor = false;
    static constexpr bool DefaultTabStop = true;
    static constexpr int DefaultItemHeight = 16;
    static constexpr int DefaultColumns = 0;
    static constexpr TListBoxStyle DefaultStyle = lbStandard;
    static constexpr TBorderStyle DefaultBorderStyle = bsSingle;
    static constexpr bool DefaultSorted = false;

    explicit TCustomListBox(TComponent* owner);
    ~TCustomListBox() override;

    QX_DECLARE_CLASSINFO

    TStrings* Items() const;
    void SetItems(const TStrings* items); // copies the lines
    void Clear();

    // -1 for none. Setting an index outside the items selects none; the item is scrolled into
    // view. OnClick does not fire for a change made here.
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int index);
    // The height of every item: for lbStandard the font's cell height once the window exists.
    int ItemHeight() const;
    void SetItemHeight(int height);
    int Columns() const { return FColumns; }
    void SetColumns(int columns);
    TListBoxStyle Style() const { return FStyle; }
    // lbOwnerDrawVariable is refused with EInvalidOperation.
    void SetStyle(TListBoxStyle style);
    bool Sorted() const;
    void SetSorted(bool sorted);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle style);
    // The first item in view (in columns, the top item of the first column in view).
    int TopIndex() const { return FTopIndex; }
    void SetTopIndex(int index);

    TCanvas* Canvas() const;
    // The item under a client point; without one -1, or Items->Count() when !existing.
    int ItemAtPos(TPoint p, bool existing = true) const;
    // The item's cell in client coordinates, where it lies now (outside the client area when
    // it is scrolled out of view).
    TRect ItemRect(int index) const;

    TDrawItemEvent OnDrawItem;

protected:
    // Paints one item on Canvas(), which the list has prepared: its font, its brush, and for a
    // selected item the highlight colours. The default fires OnDrawItem for the owner-drawn
    // styles when assigned, else fills the cell and writes the item's text.
    virtual void DrawItem(int index, const TRect& rect, TOwnerDrawState state);

    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void PaintWindow(HDC dc) override;
    void WndProc(TMessage& m) override;
    void Dispatch(TMessage& m) override;
    // The list's own reaction to keys and characters, after the key events.
    void DefaultHandler(TMessage& m) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

    void WMSize(TMessage& m) override;
    void WMSetFocus(TMessage& m) override;
    void WMKillFocus(TMessage& m) override;
    void WMGetDlgCode(TMessage& m) override;
    void WMCaptureChanged(TMessage& m) override;
    void CMEnabledChanged(TMessage& m) override;
    void CMFontChanged(TMessage& m) override;
    virtual void WMHScroll(TMessage& m);
    virtual void WMVScroll(TMessage& m);

    // The item list changed: selection and view follow.
    void ItemsChanged();
    void ItemInserted(int index);
    void ItemDeleted(int index);

private:
    friend class TListBoxStrings;
    enum class TScrollPart { None, LineUp, LineDown, PageUp, PageDown, Thumb };
    struct TScrollTrack {
        bool Active = false;
        bool Horizontal = false;
        TScrollPart Part = TScrollPart::None;
        int GrabOffset = 0; // mouse position inside the thumb
        int ThumbPos = 0;   // the dragged thumb's place along the track
    };

    int CellHeight() const;
    int RowsPerColumn() const; // in columns
    int ColumnWidth() const;
    int VisibleRows() const; // whole rows in one column
    int ColumnCount() const; // of all items, in columns
    int MaxTopIndex() const;
    int PageSize() const; // items a page key or page click moves
    TOwnerDrawState ItemState(int index) const;
    void MakeVisible(int index);
    void SelectByUser(int index);
    void DrawItemNow(int index);
    void DrawCell(int index, const TRect& rect, TOwnerDrawState state);
    void NavigateKey(Word key);
    void SelectByChar(char c);

    void UpdateScrollBars();
    TRect ScrollBarRect(bool horizontal) const; // in window coordinates; empty when hidden
    int ScrollPos(bool horizontal) const;
    int ScrollMax(bool horizontal) const;
    void PaintScrollBars();
    void ScrollBarDown(bool horizontal, TPoint windowPt);
    void ScrollTrackMove(TPoint windowPt);
    void ScrollTrackEnd();
    void ScrollRepeat();
    void Scroll(bool horizontal, int code, int pos);
    TPoint ClientToWindow(TPoint client) const;

    std::unique_ptr<TListBoxStrings> FItems;
    std::unique_ptr<TControlCanvas> FCanvas;
    int FItemIndex = -1;
    int FTopIndex = 0;
    int FItemHeight = DefaultItemHeight;
    int FColumns = DefaultColumns;
    TListBoxStyle FStyle = DefaultStyle;
    TBorderStyle FBorderStyle = DefaultBorderStyle;
    int FPressIndex = -1; // selection when the button went down
    bool FMouseSelecting = false;
    bool FUpdatingBars = false;
    TScrollTrack FTrack;
};

// The list box as the form designer offers it.
class TListBox : public TCustomListBox {
public:
    explicit TListBox(TComponent* owner);

    QX_DECLARE_CLASSINFO
};

} // namespace qx
