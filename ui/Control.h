#pragma once

#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "rtl/Strings.h"
#include "ui/ClassInfoMacro.h"
#include "ui/Component.h"
#include "ui/ControlMessages.h"
#include "ui/Cursors.h"
#include "ui/Events.h"
#include "win/Handle.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace qx {

class TWinControl;
class TControl;
class TFont;
class TCanvas;
class TControlCanvas;
class DeviceContext;
class TPopupMenu;
using HDC = DeviceContext*;

// Drag and drop: how a drag starts, what the control under the mouse is told, and the events.
enum TDragMode { dmManual, dmAutomatic };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
using TDragOverEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y,
                                          TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

enum TControlStyleFlag : std::uint32_t {
    csAcceptsControls = 0x0001,
    csCaptureMouse = 0x0002,
    csDesignInteractive = 0x0004,
    csClickEvents = 0x0008,
    csFramed = 0x0010,
    csSetCaption = 0x0020,
    csOpaque = 0x0040,
    csDoubleClicks = 0x0080,
    csFixedWidth = 0x0100,
    csFixedHeight = 0x0200,
    csNoDesignVisible = 0x0400,
    csReplicatable = 0x0800,
    csNoStdEvents = 0x1000,
};
using TControlStyle = std::uint32_t;

enum TControlStateFlag : std::uint32_t {
    csLButtonDown = 0x01,
    csClicked = 0x02,
    csPalette = 0x04,
    csReadingState = 0x08,
    csAlignmentNeeded = 0x10,
    csFocusing = 0x20,
    csCreating = 0x40,
};
using TControlState = std::uint32_t;

// Tells whether a control outlived a call that may delete it. An event handler may delete the
// control that fires it, or the form it sits on (TForm::Release is the classic way, but a plain
// delete must not corrupt memory either): the message paths hold a guard across every handler
// they call and leave the control alone once Destroyed() says it is gone or going.
class TDestroyGuard {
public:
    explicit TDestroyGuard(TControl* control);
    ~TDestroyGuard();
    TDestroyGuard(const TDestroyGuard&) = delete;
    TDestroyGuard& operator=(const TDestroyGuard&) = delete;

    bool Destroyed() const;

private:
    friend class TControl;
    TControl* FControl;
    TDestroyGuard* FNext = nullptr;
};

// Calls an event handler through a copy: the handler may delete the control that holds it,
// and with the control the handler's own captures.
template <class Event, class... Args> void FireEvent(const Event& event, Args&&... args) {
    if (!event) return;
    const Event copy = event;
    copy(std::forward<Args>(args)...);
}

// Anything that can sit on a window: bounds relative to the parent's client area, visibility,
// colour, font, hint, cursor, mouse handling and the message dispatch. Windowless controls
// (TGraphicControl) are painted by their parent; windowed ones (TWinControl) have a window.
class TControl : public TComponent {
public:
    // Published defaults that differ between controls (ui/RegisterClasses.h): a control whose
    // constructor changes one declares its own constant of the same name.
    static constexpr TColor DefaultColor = clWindow;
    static constexpr bool DefaultParentColor = true;

    explicit TControl(TComponent* owner);
    ~TControl() override;

    QX_DECLARE_CLASSINFO

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* parent);
    void SetParentComponent(TComponent* parent) override;
    TComponent* GetParentComponent() const override;

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int v) { SetBounds(v, FTop, FWidth, FHeight); }
    void SetTop(int v) { SetBounds(FLeft, v, FWidth, FHeight); }
    void SetWidth(int v) { SetBounds(FLeft, FTop, v, FHeight); }
    void SetHeight(int v) { SetBounds(FLeft, FTop, FWidth, v); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
    virtual TRect ClientRect() const { return {0, 0, FWidth, FHeight}; }
    int ClientWidth() const { return ClientRect().Right; }
    int ClientHeight() const { return ClientRect().Bottom; }
    void SetClientWidth(int v);
    void SetClientHeight(int v);
    virtual TPoint ClientOrigin() const;
    TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign a);

    bool Visible() const { return FVisible; }
    void SetVisible(bool v);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and every parent up to a form that is on the screen.
    virtual bool Showing() const;
    // Whether the control is drawn: Visible, or designed (a form designer shows a control
    // whose Visible is False, unless its style says csNoDesignVisible).
    bool VisibleOrDesigned() const {
        return FVisible || (Designing() && FParent && !(FControlStyle & csNoDesignVisible));
    }
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool v);

    TColor Color() const { return FColor; }
    void SetColor(TColor c);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool v);
    TFont* Font() const { return FFont.get(); }
    void SetFont(const TFont* font);
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool v);

    const String& Hint() const { return FHint; }
    void SetHint(const String& h) { FHint = ShortStr(h); }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool v);
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool v);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor c);

    // The control's text: Caption and Text are one property, as in the original.
    String Caption() const { return GetText(); }
    void SetCaption(const String& s) { SetText(s); }
    virtual String GetText() const { return FText; }
    virtual void SetText(const String& s);

    TControlStyle ControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyle s) { FControlStyle = s; }
    TControlState ControlState() const { return FControlState; }
    void SetControlState(TControlState s) { FControlState = s; }

    // Redraw requests, with the semantics of the original.
    virtual void Invalidate();
    virtual void Repaint();
    void Refresh() { Repaint(); }
    virtual void Update();

    LRESULT Perform(UINT msg, WPARAM w = 0, LPARAM l = 0);
    // The control's message entry: mouse handling, then Dispatch.
    virtual void WndProc(TMessage& m);
    // Sends the message to its handler; unknown messages go to DefaultHandler.
    virtual void Dispatch(TMessage& m);
    virtual void DefaultHandler(TMessage& m);

    bool MouseCapture() const;
    void SetMouseCapture(bool v);

    // Paint order and hit testing among the parent's controls (windowless ones) or the
    // window z-order (windowed ones, which stay above the windowless); tab order keeps.
    void BringToFront() { SetZOrder(true); }
    void SendToBack() { SetZOrder(false); }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnResize;

    // Drag and drop, on top of the mouse capture: while a control is dragged, the control under
    // the mouse is asked (DragOver) whether it takes it, the cursor shows DragCursor or
    // crNoDrop, a release drops it there (DragDrop) and Escape cancels; OnEndDrag tells the
    // dragged control how it ended. dmAutomatic starts a drag at a left-button press.
    static constexpr TCursor DefaultDragCursor = crDrag;
    TDragMode DragMode() const { return FDragMode; }
    void SetDragMode(TDragMode v) { FDragMode = v; }
    TCursor DragCursor() const { return FDragCursor; }
    void SetDragCursor(TCursor v) { FDragCursor = v; }
    // Immediate: the drag starts now; otherwise once the mouse has moved a few pixels with
    // the button down (a release before that is a plain click).
    void BeginDrag(bool immediate);
    void EndDrag(bool drop);
    bool Dragging() const;
    // Asked with the source over this control (Accept starts true when OnDragOver is
    // assigned, false otherwise), dropped on, and told of the end.
    virtual void DragOver(TObject* source, int x, int y, TDragState state, bool& accept);
    virtual void DragDrop(TObject* source, int x, int y);
    virtual void DoEndDrag(TObject* target, int x, int y);
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TEndDragEvent OnEndDrag;

    // The menu a right click opens at the mouse (when its AutoPopup is set).
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* menu);

    bool IsControl() const override { return true; }
    virtual bool IsWindowed() const { return false; }

    // A device context for drawing on this control outside painting: for a windowless control
    // the parent's, with the origin on the control and clipped to it. `window` receives the
    // window it belongs to, for ReleaseDC.
    virtual HDC GetDeviceContext(HWND& window);

protected:
    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void Resize();
    virtual void Paint() {}

    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;

    // Message handlers reached from Dispatch.
    virtual void CMEnabledChanged(TMessage& m);
    virtual void CMVisibleChanged(TMessage& m);
    virtual void CMColorChanged(TMessage& m);
    virtual void CMFontChanged(TMessage& m);
    virtual void CMTextChanged(TMessage& m);
    virtual void CMParentColorChanged(TMessage& m);
    virtual void CMParentFontChanged(TMessage& m);
    virtual void CMParentShowHintChanged(TMessage& m);
    virtual void CMMouseEnter(TMessage&) {}
    virtual void CMMouseLeave(TMessage&) {}

    // Invalidates the control's rectangle in its parent; `erase` when it is not opaque.
    void InvalidateControl(bool isVisible, bool isOpaque);
    void RequestAlign();
    // Bounds changed: the parent re-aligns, OnResize fires.
    virtual void BoundsChanged(bool sized);
    void FontChanged();

    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    String FText;

private:
    void SetZOrder(bool topMost);
    void DoMouseDown(TMessage& m, TMouseButton button, TShiftState shift);
    void DoMouseUp(TMessage& m, TMouseButton button);
    // A mouse or key message of a drag in progress (or about to start) from this control.
    bool DragMessage(TMessage& m);
    void ShowPopupMenu(TMessage& m);

    TWinControl* FParent = nullptr;
    TAlign FAlign = alNone;
    bool FVisible = true;
    bool FEnabled = true;
    TColor FColor = DefaultColor;
    bool FParentColor = DefaultParentColor;
    std::unique_ptr<TFont> FFont;
    bool FParentFont = true;
    String FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    TCursor FCursor = crDefault;
    TDragMode FDragMode = dmManual;
    TCursor FDragCursor = DefaultDragCursor;
    TPopupMenu* FPopupMenu = nullptr;
    TControlStyle FControlStyle = csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks;
    TControlState FControlState = 0;
    TDestroyGuard* FGuards = nullptr; // the guards watching this control, latest first
    friend class TWinControl;
    friend class TDestroyGuard;
};

// Shift state of a mouse message's key flags.
TShiftState MouseShiftState(WPARAM keys);
// The control holding the mouse (a windowless one through its parent's window capture).
TControl* GetCaptureControl();
void SetCaptureControl(TControl* control);
// Forgets the capture control without touching the window system's capture (when the window
// system took it away).
void SetCaptureControlNoRelease(TControl* control);
// The control under a screen point that a drag can go to (windowless ones included), or null.
TControl* FindDragTarget(TPoint screen, bool allowDisabled);
// The control being dragged, or null.
TControl* DragControl();

// Shift, Ctrl and Alt as they are now.
TShiftState KeyShiftState();

} // namespace qx
