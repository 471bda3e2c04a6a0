#pragma once

// The design surface: the document's form as it runs, with the mouse and keys taken by the
// designer (the form's TDesigner). Select by click (Shift adds or removes), by a band dragged on
// the form or, with Ctrl, inside a container; move by dragging, size by the eight grab handles
// of a single selection; arrow keys move by the grid (Ctrl: one pixel), Shift+arrow sizes;
// Escape selects the parent, Delete deletes. A placing class set, a click places one at its
// default size, a drag places it with the dragged size; containers take what is placed or
// dropped on them. While dragging, guide lines show an edge or centre that lines up with a
// sibling's (and the drag snaps to it). Every change is a command on the undo stack.
//
// What the designer draws above the controls (grab handles, guide lines, the band, the icons
// of non-visual components) are small windows of its own at the top of the form's z-order,
// not components: the form description never sees them.

#include "designer/Arrange.h"
#include "designer/Commands.h"
#include "ui/Form.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace qx {

class TDesignDocument;
struct TClassInfo;

class TDesignSurface : public TDesigner {
public:
    static constexpr int DefaultGridSize = 8;
    static constexpr int HandleSize = 5;    // a grab handle's side, pixels
    static constexpr int IconSize = 28;     // a non-visual component's icon
    static constexpr int GuideSnap = 4;     // how near an edge snaps to a guide, pixels
    static constexpr int DragThreshold = 3; // a press moved less than this is a click

    explicit TDesignSurface(TDesignDocument& doc); // sets itself as the form's designer
    ~TDesignSurface() override;
    TDesignSurface(const TDesignSurface&) = delete;
    TDesignSurface& operator=(const TDesignSurface&) = delete;

    TDesignDocument& Document() { return FDoc; }
    TForm* Form() const;
    TUndoStack& Undo() { return FUndo; }
    TDesignContext Context();

    const std::vector<TComponent*>& Selection() const { return FSelection; }
    void Select(TComponent* c, bool add = false);
    void SetSelection(std::vector<TComponent*> components);
    void SelectNone();
    bool IsSelected(const TComponent* c) const;

    // The next click or drag on the form places one of these; null: selecting again.
    void SetPlacingClass(const TClassInfo* cls) { FPlacing = cls; }
    const TClassInfo* PlacingClass() const { return FPlacing; }

    int GridSize() const { return FGrid; }
    void SetGridSize(int size);
    bool SnapToGrid() const { return FSnap; }
    void SetSnapToGrid(bool snap) { FSnap = snap; }
    bool ShowGrid() const { return FShowGrid; }
    void SetShowGrid(bool show);

    // Undoable edits (the inspector and the shell call these).
    void SetProperty(std::span<TComponent* const> targets, const String& path,
                     const String& valueText);
    void SetEventHandler(TComponent& c, const String& event, const String& handler);
    void Cut();
    void Copy();
    void Paste();
    void Delete();
    void SelectParent();
    void Arrange(TArrange how);
    // Undo and redo through the stack, the selection kept to what is still there.
    void UndoChange();
    void RedoChange();
    // Places one of the class with the given bounds (in `parent`'s client coordinates, null
    // parent: the form; an empty size: the class's own), named Button1, Button2...; undoable.
    // A non-visual component's icon goes to the place, in the form's coordinates.
    TComponent* Place(const TClassInfo& cls, TWinControl* parent, const TRect& bounds);

    // A fresh name for a component of the class: the class name without its T and the first
    // free number (Button1, Button2).
    String UniqueName(const TClassInfo& cls) const;
    // Where a non-visual component's icon lies in the form's client area.
    TRect IconRect(const TComponent* c) const;
    // A control's bounds in the form's client coordinates.
    TRect FormRect(const TControl* c) const;
    // The deepest shown control (visible, or designed) under a point of the form's client
    // area; the form itself when none.
    TControl* ControlAt(TPoint formPoint) const;
    // Handles, icons and guides anew after changes made from outside (an inspector edit).
    void Refresh();
    // The guide lines shown now, in form client coordinates (for tests).
    std::vector<TRect> Guides() const;

    bool IsDesignMsg(TControl* sender, TMessage& m) override;
    void Modified() override;

    std::function<void()> OnSelectionChanged, OnModified;
    // "TButton Button1: 8, 16, 75 x 25" while moving or sizing; "" at the end.
    std::function<void(const String& status)> OnStatus;
    // A double click on a component: its default event (OnClick, else OnChange, else its
    // first) is given a handler name (Button1Click) unless it has one, undoably; then this
    // tells the shell, which opens the handler.
    std::function<void(TComponent& c)> OnDefaultEvent;
    // A key going down that the surface does not use: the shell's menu short cuts (Ctrl+S, F9)
    // work while the form has the focus.
    std::function<void(Word key, TShiftState shift)> OnShortCut;

    // A right click on the design form, at this screen point: the shell opens its menu.
    std::function<void(TPoint screen)> OnContextMenu;

    // The window messages of the overlay windows (handles and icons).
    LRESULT OverlayMessage(HWND h, UINT msg, WPARAM w, LPARAM l);

private:
    // Pending: a press on a component that becomes a move once the mouse goes a few pixels.
    enum class TMode { None, Pending, Move, Size, Band, Place };
    enum THandle { hTopLeft, hTop, hTopRight, hRight, hBottomRight, hBottom, hBottomLeft, hLeft };
    struct TDragItem {
        TComponent* Component;
        TRect Start;
    };

    void MouseDown(TPoint p, WPARAM keys, TComponent* hit, bool dbl);
    void MouseMove(TPoint p, WPARAM keys);
    void MouseUp(TPoint p, WPARAM keys);
    bool KeyDown(WPARAM key);
    void Nudge(int dx, int dy, bool size);
    void BeginDrag(TMode mode, TPoint p);
    void DragMove(TPoint p);
    void DragSize(TPoint p);
    void CancelDrag();
    void FinishMove(TPoint p);
    void FinishSize();
    void FinishBand(TPoint p);
    void FinishPlace(TPoint p);
    void ShowBand(const TRect& r);
    int GuideSnapDistance(const TRect& r, const TWinControl* parent, bool horz,
                          unsigned lines) const;
    void ShowGuides(const TRect& r, const TWinControl* parent);
    void ClearGuides();
    void AddGuide(const TRect& r);
    void Status(const TComponent* c);
    void SelectionChanged();
    void Changed();
    void Forget(TComponent* c);
    void UpdateHandles();
    void UpdateIcons();
    void DestroyOverlays(std::vector<HWND>& windows);
    void PaintGrid();
    int Snap(int v) const;
    // The container (csAcceptsControls, or the form) under a form point, leaving out the
    // given controls and their children.
    TWinControl* ContainerAt(TPoint formPoint, std::span<TComponent* const> without) const;
    TPoint ToForm(TControl* sender, TPoint p) const;
    TPoint FormToClient(const TWinControl* w, TPoint p) const;
    TComponent* IconAt(HWND h) const;
    std::vector<TControl*> MovedControls() const;

    TDesignDocument& FDoc;
    // Where deleted controls wait for an undo: a hidden window, so that what they draw by
    // themselves (a clock, an animation) finds a parent. Before FUndo: it outlives the
    // commands that keep them.
    std::unique_ptr<TWinControl> FLimbo;
    TUndoStack FUndo;
    std::vector<TComponent*> FSelection;
    const TClassInfo* FPlacing = nullptr;
    int FGrid = DefaultGridSize;
    bool FSnap = true;
    bool FShowGrid = true;

    TMode FMode = TMode::None;
    TPoint FStart;
    TComponent* FLead = nullptr;      // the component the drag holds
    TComponent* FLastPress = nullptr; // the last press, for double clicks
    std::uint64_t FLastPressTime = 0;
    TPoint FLastPressAt;
    THandle FHandle = hTopLeft;
    TWinControl* FBandParent = nullptr;
    std::vector<TDragItem> FDragItems;
    std::vector<TChildOrder> FOrdersBefore;

    std::vector<HWND> FHandles, FGuides, FBand;
    std::vector<std::pair<HWND, TComponent*>> FIcons; // icon windows of non-visual components
    std::vector<TRect> FGuideRects;
    TNotifyEvent FOldPaint;
};

} // namespace qx
