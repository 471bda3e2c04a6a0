/*
 * Implements the behaviour shared by controls: bounds, parent-linked properties, redraw requests,
 * mouse capture, clicks and drag and drop. Messages enter at WndProc, which gives the form
 * designer and then a drag in progress the first chance to take them, manages the capture and
 * hands the rest to Dispatch. Dispatch calls virtual methods such as MouseDown and Click, which
 * fire the events. Several property setters store the value and then send the control a CM_
 * message through Perform, so derived classes can react by overriding the handler. CaptureControl
 * and Drag are shared by all controls, and the destructor clears what points at the dying one.
 */
#include "ui/Control.h"

#include "rtl/Exceptions.h"
#include "rtl/Messages.h"
#include "rtl/Strings.h"
#include "ui/ControlCanvas.h"
#include "ui/Font.h"
#include "ui/Form.h"
#include "ui/Menus.h"
#include "ui/WinControl.h"
#include "win/DcGuard.h"
#include "win/WinApi.h"

#include <algorithm>
#include <cstdlib>

namespace qx {

namespace {
// The control that receives the mouse. It may be windowless, so it can differ from the control
// whose window holds the system capture.
TControl* CaptureControl = nullptr;

// The drag in progress: at most one at a time, as there is one mouse.
struct DragState {
    // Null means no drag exists. Code that calls a handler during a drag tests this afterwards,
    // because the handler may have ended the drag.
    TControl* Control = nullptr;
    bool Started = false; // past the threshold (or begun immediately)
    TPoint StartPos;      // screen
    // The control last told that the drag is over it. Its destructor resets this to null, so a
    // target deleted in mid-drag is not called again from here.
    TControl* Target = nullptr;
    TPoint TargetPos; // the target's client coordinates
    // The target's latest answer. It decides the cursor shape and whether a release drops.
    bool Accepted = false;
};
DragState Drag;
// How far the mouse moves with the button down before a drag that waited starts.
constexpr int DragThreshold = 5;
} // namespace

// The key flags cover Shift, Ctrl and the buttons but have no bit for Alt, which is asked for
// separately. For example, MK_SHIFT | MK_LBUTTON gives ssShift | ssLeft.
TShiftState MouseShiftState(WPARAM keys) {
    TShiftState s = 0;
    if (keys & MK_SHIFT) s |= ssShift;
    if (keys & MK_CONTROL) s |= ssCtrl;
    if (keys & MK_LBUTTON) s |= ssLeft;
    if (keys & MK_RBUTTON) s |= ssRight;
    if (keys & MK_MBUTTON) s |= ssMiddle;
    if (GetKeyState(VK_MENU)) s |= ssAlt;
    return s;
}

TShiftState KeyShiftState() {
    TShiftState s = 0;
    if (GetKeyState(VK_SHIFT)) s |= ssShift;
    if (GetKeyState(VK_CONTROL)) s |= ssCtrl;
    if (GetKeyState(VK_MENU)) s |= ssAlt;
    return s;
}

TControl* GetCaptureControl() {
    return CaptureControl;
}

// Changes only the record. Calling ReleaseCapture here would disturb a capture that the window
// system has already given to another window.
void SetCaptureControlNoRelease(TControl* control) {
    CaptureControl = control;
}

void SetCaptureControl(TControl* control) {
    // Forgotten first: the window system tells the old capture window, which must not take
    // that for a capture lost to someone else.
    CaptureControl = nullptr;
    ReleaseCapture();
    if (!control) return;
    TControl* windowed = control;
    // Only a window can hold the system capture, so a windowless control borrows its parent's.
    // Without a parent there is no window to use, and the capture simply stays released.
    if (!control->IsWindowed()) {
        if (!control->Parent()) return;
        windowed = control->Parent();
    }
    CaptureControl = control;
    SetCapture(static_cast<TWinControl*>(windowed)->Handle());
}

// A guard lives on the stack and unlinks itself when it goes; GCC cannot see that through the
// inlined constructor.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
// Puts the guard at the head of the control's list. Guards nest with the calls that create them,
// so the newest comes first. A null control gives a guard that is in no list and reports
// Destroyed() as true.
TDestroyGuard::TDestroyGuard(TControl* control) : FControl(control) {
    if (!control) return;
    FNext = control->FGuards;
    control->FGuards = this;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

TDestroyGuard::~TDestroyGuard() {
    // A null control means the destructor has already let go of this guard. The list head lived
    // inside the control, so it must not be touched any more.
    if (!FControl) return;
    // Guards live on the stack, so this one is nearly always the first.
    TDestroyGuard** link = &FControl->FGuards;
    // Walks the links rather than the guards, so that removing the first one updates FGuards
    // itself without a special case.
    while (*link != this)
        link = &(*link)->FNext;
    *link = FNext;
}

// True in two cases: the control is gone (its destructor set FControl to null), or it still exists
// but its destruction has begun.
bool TDestroyGuard::Destroyed() const {
    return !FControl || FControl->Destroying();
}

TControl::TControl(TComponent* owner) : TComponent(owner), FFont(std::make_unique<TFont>()) {
    // Controls that keep pointers to others ask for them (FreeNotification).
    SetHearsSiblings(false);
    // Changes made directly on the font object also come through here, not only those made with
    // SetFont, so either way ParentFont is switched off and the control is told.
    FFont->OnChange = [this](TObject*) { FontChanged(); };
}

TControl::~TControl() {
    BeginDestroy();
    // Done before anything else is torn down: a message path further up the stack still holds
    // these guards and will ask them once the handler returns.
    for (TDestroyGuard* g = FGuards; g; g = g->FNext)
        g->FControl = nullptr;
    FGuards = nullptr;
    // Owned components may still use this control (a child's parent, a timer's handler).
    DestroyComponents();
    if (CaptureControl == this) CaptureControl = nullptr;
    // A dying target only leaves the drag without a target, and the next mouse move looks for a
    // new one. A dying dragged control ends the drag silently, with no OnEndDrag.
    if (Drag.Target == this) Drag.Target = nullptr;
    if (Drag.Control == this) Drag = {};
    // Comes last, since the owned components destroyed above may still need this control to have
    // its parent.
    if (FParent) FParent->RemoveControl(this);
}

const TClassInfo& TControl::StaticClassInfo() {
    // Built on the first call and shared by later ones. The entries name the setters, so a value
    // assigned through this table has the same side effects as one set in code.
    static const TClassInfo info =
        ClassBuilder<TControl, TComponent>("TControl")
            .Int("Left", &TControl::Left, &TControl::SetLeft)
            .Int("Top", &TControl::Top, &TControl::SetTop)
            .Int("Width", &TControl::Width, &TControl::SetWidth)
            .Int("Height", &TControl::Height, &TControl::SetHeight)
            .Int("Cursor", &TControl::Cursor, &TControl::SetCursor, crDefault)
            .Idents(CursorIdents())
            .String("Hint", &TControl::Hint, &TControl::SetHint, "")
            .Abstract()
            .Build();
    return info;
}

HDC TControl::GetDeviceContext(HWND& window) {
    if (!FParent) throw EInvalidOperation(LoadStr(SNoParentWindow));
    HDC dc = FParent->GetDeviceContext(window);
    TPoint o = dc->Origin();
    // The origin moves first because the clip rectangle is given in the control's own coordinates.
    // With a parent origin of (0, 0) and the control at (10, 20), drawing at (0, 0) lands on (10,
    // 20).
    dc->SetOrigin({o.X + FLeft, o.Y + FTop});
    dc->IntersectClipRect({0, 0, FWidth, FHeight});
    return dc;
}

void TControl::SetParentComponent(TComponent* parent) {
    // A parent that is not a windowed control is ignored without an error. The IsWindowed test is
    // what makes the cast to TWinControl valid.
    if (parent && parent->IsControl() && static_cast<TControl*>(parent)->IsWindowed())
        SetParent(static_cast<TWinControl*>(parent));
}

TComponent* TControl::GetParentComponent() const {
    return FParent;
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == FParent) return;
    if (parent == this) throw EInvalidOperation(LoadStr(SControlParentSelf));
    // The old parent must let go before the new one takes the control, so that it is never in two
    // lists. FParent is not assigned here; that is left to RemoveControl and InsertControl.
    if (FParent) FParent->RemoveControl(this);
    if (parent) parent->InsertControl(this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
    bool sized = width != FWidth || height != FHeight;
    // Contexts kept for the canvas still point at the old place.
    TControlCanvas::FreeDeviceContexts();
    // The old rectangle is invalidated while the fields still hold it, and the new one after they
    // change. Without the first call the control's image would stay behind at the old place.
    InvalidateControl(FVisible, false);
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    Invalidate();
    BoundsChanged(sized);
}

void TControl::BoundsChanged(bool sized) {
    RequestAlign();
    // OnResize fires only for a change of size, not for a plain move, and not while the control is
    // being loaded.
    if (sized && !Loading()) Resize();
}

void TControl::Resize() {
    if (OnResize) OnResize(this);
}

void TControl::SetClientWidth(int v) {
    // Width minus client width is what the frame takes, and it is added to the wanted size. With
    // Width 100 and ClientWidth 96, asking for 50 sets Width to 54.
    SetWidth(v + FWidth - ClientWidth());
}
void TControl::SetClientHeight(int v) {
    SetHeight(v + FHeight - ClientHeight());
}

TPoint TControl::ClientOrigin() const {
    if (!FParent) return {FLeft, FTop};
    // Adds up the offsets along the parent chain. A parent origin of (100, 200) and a control at
    // (10, 20) give (110, 220), so the screen point (115, 230) is (5, 10) in the control.
    TPoint p = FParent->ClientOrigin();
    return {p.X + FLeft, p.Y + FTop};
}

TPoint TControl::ClientToScreen(TPoint p) const {
    TPoint o = ClientOrigin();
    return {p.X + o.X, p.Y + o.Y};
}

TPoint TControl::ScreenToClient(TPoint p) const {
    TPoint o = ClientOrigin();
    return {p.X - o.X, p.Y - o.Y};
}

void TControl::SetAlign(TAlign a) {
    if (a == FAlign) return;
    FAlign = a;
    RequestAlign();
}

void TControl::RequestAlign() {
    // Passes itself so the parent knows which control caused the alignment. Without a parent there
    // is nothing to align to.
    if (FParent) FParent->AlignControls(this);
}

bool TControl::Showing() const {
    return FVisible && FParent && FParent->Showing();
}

void TControl::SetVisible(bool v) {
    if (v == FVisible) return;
    // Asks for the area to be erased as well, even for an opaque control, because what lies behind
    // has to show once the control is hidden.
    if (!v) InvalidateControl(true, false);
    FVisible = v;
    Perform(CM_VISIBLECHANGED, v);
    RequestAlign();
}

void TControl::SetEnabled(bool v) {
    if (v == FEnabled) return;
    FEnabled = v;
    Perform(CM_ENABLEDCHANGED);
}

void TControl::SetColor(TColor c) {
    if (c == FColor) {
        // Setting a colour explicitly cuts the link to the parent even when the value is the same;
        // only the redraw is skipped.
        FParentColor = false;
        return;
    }
    FColor = c;
    FParentColor = false;
    Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool v) {
    if (v == FParentColor) return;
    FParentColor = v;
    // While loading, the flag is only stored. Loaded sends the message later, when the parent's
    // own values can be taken over.
    if (v && FParent && !Loading()) Perform(CM_PARENTCOLORCHANGED);
}

void TControl::SetFont(const TFont* font) {
    FFont->Assign(font);
}

void TControl::FontChanged() {
    FParentFont = false;
    Perform(CM_FONTCHANGED);
}

void TControl::SetParentFont(bool v) {
    if (v == FParentFont) return;
    FParentFont = v;
    if (v && FParent && !Loading()) Perform(CM_PARENTFONTCHANGED);
}

void TControl::SetShowHint(bool v) {
    FShowHint = v;
    FParentShowHint = false;
}

void TControl::SetParentShowHint(bool v) {
    if (v == FParentShowHint) return;
    FParentShowHint = v;
    if (v && FParent && !Loading()) Perform(CM_PARENTSHOWHINTCHANGED);
}

void TControl::SetCursor(TCursor c) {
    FCursor = c;
}

void TControl::SetText(const String& s) {
    // Passed through ShortStr before the comparison, so the test is against the form that would be
    // stored and a text that ends up equal sends no message.
    String text = ShortStr(s);
    if (text == FText) return;
    FText = text;
    Perform(CM_TEXTCHANGED);
}

void TControl::InvalidateControl(bool isVisible, bool isOpaque) {
    // Without a window for the parent nothing is on the screen, so the request is dropped and no
    // window is created for it.
    if (!isVisible || !FParent || !FParent->HandleAllocated()) return;
    TRect r = BoundsRect();
    InvalidateRect(FParent->Handle(), &r, !isOpaque);
}

void TControl::Invalidate() {
    InvalidateControl(VisibleOrDesigned(), (FControlStyle & csOpaque) != 0);
}

void TControl::Repaint() {
    if (!VisibleOrDesigned() || !FParent || !FParent->HandleAllocated()) return;
    // An opaque control covers its whole rectangle and can be painted alone. Any other needs the
    // background behind it redrawn first, so it goes through the parent's normal painting.
    if (FControlStyle & csOpaque) {
        // Painted at once into a context of the parent, clipped to the control.
        TDcGuard ctx(FParent->Handle(), GetDC(FParent->Handle()));
        ctx->IntersectClipRect(BoundsRect());
        FParent->PaintControls(ctx.Dc(), this);
    } else {
        Invalidate();
        Update();
    }
}

void TControl::Update() {
    if (FParent) FParent->Update();
}

// Calls WndProc directly instead of posting to a queue, so the message has been handled when this
// returns.
LRESULT TControl::Perform(UINT msg, WPARAM w, LPARAM l) {
    TMessage m{msg, w, l, 0};
    WndProc(m);
    return m.Result;
}

bool TControl::MouseCapture() const {
    return CaptureControl == this;
}

void TControl::SetMouseCapture(bool v) {
    // A control that does not hold the capture cannot release someone else's: false returns here
    // unless this control is the holder.
    if (v == MouseCapture()) return;
    SetCaptureControl(v ? this : nullptr);
}

void TControl::SetZOrder(bool topMost) {
    if (FParent) {
        // Moved within the list: taking the control off and on again would lose its window.
        auto& list = FParent->FControls;
        auto it = std::find(list.begin(), list.end(), this);
        if (it == list.end()) return;
        list.erase(it);
        // The end of the list is the top. With A, B, C in the list, bringing A to the front gives
        // B, C, A. The end is asked for after the erase, which invalidates earlier iterators.
        list.insert(topMost ? list.end() : list.begin(), this);
    }
    // A form has no parent: its window goes to the top or bottom of the screen's windows.
    if (IsWindowed()) {
        auto* w = static_cast<TWinControl*>(this);
        if (w->HandleAllocated())
            SetWindowPos(w->FHandle, topMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    } else {
        Invalidate();
    }
}

void TControl::Click() {
    FireEvent(OnClick, this);
}

void TControl::DblClick() {
    FireEvent(OnDblClick, this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    FireEvent(OnMouseDown, this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    FireEvent(OnMouseMove, this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    FireEvent(OnMouseUp, this, button, shift, x, y);
}

void TControl::Loaded() {
    TComponent::Loaded();
    if (FParent) {
        // Makes up for the setters, which skip these messages while loading. The flags are tested
        // so that a control with its own colour, font or hint setting keeps it.
        if (FParentColor) Perform(CM_PARENTCOLORCHANGED);
        if (FParentFont) Perform(CM_PARENTFONTCHANGED);
        if (FParentShowHint) Perform(CM_PARENTSHOWHINTCHANGED);
    }
    RequestAlign();
}

void TControl::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // FPopupMenu is not owned. SetPopupMenu registers for this notice, and without it the pointer
    // would dangle after the menu is deleted.
    if (operation == opRemove && component == FPopupMenu) FPopupMenu = nullptr;
}

void TControl::DoMouseDown(TMessage& m, TMouseButton button, TShiftState shift) {
    MouseDown(button, shift | MouseShiftState(m.WParam), GET_X_LPARAM(m.LParam),
              GET_Y_LPARAM(m.LParam));
}

void TControl::DoMouseUp(TMessage& m, TMouseButton button) {
    MouseUp(button, MouseShiftState(m.WParam), GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam));
}

namespace {

// Relies on the message numbers being consecutive within each range. The key range also takes in
// WM_KEYUP and WM_CHAR.
bool IsMouseOrKeyMsg(UINT msg) {
    return (msg >= WM_MOUSEMOVE && msg <= WM_MOUSEWHEEL) ||
           (msg >= WM_KEYDOWN && msg <= WM_SYSCHAR);
}

// The frame of a control (a list box's scroll bars); a form's own frame stays the window's.
bool IsNonClientMouseMsg(UINT msg) {
    return msg >= WM_NCMOUSEMOVE && msg <= WM_NCRBUTTONUP;
}

} // namespace

void TControl::WndProc(TMessage& m) {
    // In the designer the mouse and keyboard edit the form, so the designer is asked before a
    // drag, a capture or a handler can act on the message.
    if (Designing() && (IsMouseOrKeyMsg(m.Msg) || (FParent && IsNonClientMouseMsg(m.Msg)))) {
        TForm* form = GetParentForm(this);
        if (form && form->Designer() && form->Designer()->IsDesignMsg(this, m)) return;
    }
    if (DragMessage(m)) return;
    // Without csDoubleClicks the second press of a double click is a plain press.
    if (m.Msg == WM_LBUTTONDBLCLK && !(FControlStyle & csDoubleClicks)) m.Msg = WM_LBUTTONDOWN;
    // The press is used up by the drag: it never reaches Dispatch, so neither OnMouseDown nor a
    // click follows from it.
    if ((m.Msg == WM_LBUTTONDOWN || m.Msg == WM_LBUTTONDBLCLK) && FDragMode == dmAutomatic &&
        !Designing()) {
        BeginDrag(true);
        return;
    }
    switch (m.Msg) {
    case WM_LBUTTONDOWN:
        // The capture brings the release to this control even if the mouse has left it by then.
        // Otherwise csClicked could stay set with no release to clear it.
        if (FControlStyle & csCaptureMouse) SetMouseCapture(true);
        if (FControlStyle & csClickEvents) FControlState |= csClicked;
        break;
    case WM_LBUTTONDBLCLK:
        // A double click is no click: its release does not click again.
        if (FControlStyle & csCaptureMouse) SetMouseCapture(true);
        break;
    case WM_LBUTTONUP:
        // Released before Dispatch, so that the OnClick and OnMouseUp handlers run without the
        // capture.
        if (FControlStyle & csCaptureMouse) SetMouseCapture(false);
        break;
    default: break;
    }
    Dispatch(m);
}

void TControl::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case WM_LBUTTONDOWN: DoMouseDown(m, mbLeft, 0); return;
    case WM_RBUTTONDOWN: DoMouseDown(m, mbRight, 0); return;
    case WM_MBUTTONDOWN: DoMouseDown(m, mbMiddle, 0); return;
    case WM_LBUTTONDBLCLK: {
        // The second press of a double click is a double click, not a click.
        TDestroyGuard guard(this);
        if (FControlStyle & csClickEvents) DblClick();
        if (!guard.Destroyed()) DoMouseDown(m, mbLeft, ssDouble);
        return;
    }
    case WM_RBUTTONDBLCLK: DoMouseDown(m, mbRight, ssDouble); return;
    case WM_LBUTTONUP: {
        bool clicked = FControlState & csClicked;
        // Cleared before any handler runs, so one press gives at most one click even if OnClick
        // causes further messages.
        FControlState &= ~csClicked;
        TDestroyGuard guard(this);
        if (clicked && !(m.WParam & MK_LBUTTON)) {
            TPoint p{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
            // The capture also delivers releases made outside the control. In a control 80 wide, a
            // release at x = 95 gives no click, but OnMouseUp still fires.
            if (ClientRect().Contains(p)) Click();
        }
        if (!guard.Destroyed()) DoMouseUp(m, mbLeft);
        return;
    }
    case WM_RBUTTONUP:
        DoMouseUp(m, mbRight);
        ShowPopupMenu(m);
        return;
    case WM_MBUTTONUP: DoMouseUp(m, mbMiddle); return;
    case WM_MOUSEMOVE:
        MouseMove(MouseShiftState(m.WParam), GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam));
        return;
    case WM_CANCELMODE:
    case CM_CANCELMODE:
        if (MouseCapture()) SetMouseCapture(false);
        // Drops the pending click too, so a release after the cancellation counts only as a mouse
        // up.
        FControlState &= ~csClicked;
        return;
    case CM_ENABLEDCHANGED: CMEnabledChanged(m); return;
    case CM_VISIBLECHANGED: CMVisibleChanged(m); return;
    case CM_COLORCHANGED: CMColorChanged(m); return;
    case CM_FONTCHANGED: CMFontChanged(m); return;
    case CM_TEXTCHANGED: CMTextChanged(m); return;
    case CM_PARENTCOLORCHANGED: CMParentColorChanged(m); return;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(m); return;
    case CM_PARENTSHOWHINTCHANGED: CMParentShowHintChanged(m); return;
    case CM_MOUSEENTER: CMMouseEnter(m); return;
    case CM_MOUSELEAVE: CMMouseLeave(m); return;
    default: DefaultHandler(m); return;
    }
}

void TControl::DefaultHandler(TMessage&) {}

// -- Popup menu and drag and drop

void TControl::SetPopupMenu(TPopupMenu* menu) {
    if (menu == FPopupMenu) return;
    // The old menu's notification is withdrawn before the pointer changes, which keeps exactly one
    // registration for the menu in use.
    if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
    FPopupMenu = menu;
    if (menu) menu->FreeNotification(this);
}

// A right-button release opens the popup menu at the mouse, as the original does.
void TControl::ShowPopupMenu(TMessage& m) {
    if (!FPopupMenu || !FPopupMenu->AutoPopup() || Designing()) return;
    // Ends a capture or pending click first, since the menu needs the mouse for itself.
    Perform(CM_CANCELMODE);
    FPopupMenu->SetPopupComponent(this);
    TPoint p = ClientToScreen({GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)});
    FPopupMenu->Popup(p.X, p.Y);
    m.Result = 1;
}

TControl* DragControl() {
    return Drag.Control;
}

TControl* FindDragTarget(TPoint screen, bool allowDisabled) {
    HWND h = WindowFromPoint(screen);
    TWinControl* w = nullptr;
    // A window of another kind (a child the framework did not make) stands for its parent.
    for (; h && !w; h = GetParent(h))
        w = TWinControl::FromHandle(h);
    if (!w) return nullptr;
    TControl* c = w->ControlAtPos(w->ScreenToClient(screen), allowDisabled);
    return c ? c : w;
}

namespace {

void SetDragCursorShape() {
    TCursor c = Drag.Accepted ? Drag.Control->DragCursor() : crNoDrop;
    ::qx::SetCursor(c == crDefault ? CursorShape::Arrow : CursorToShape(c));
}

// Tells the control under the mouse, and the one the mouse left.
void DragTo(TPoint screen) {
    TControl* target = FindDragTarget(screen, false);
    TDragState state = dsDragMove;
    if (target != Drag.Target) {
        if (TControl* old = Drag.Target) {
            // Cleared before the old target is told, so a handler that ends the drag does not make
            // EndDrag send it a second dsDragLeave.
            Drag.Target = nullptr;
            TPoint c = old->ScreenToClient(screen);
            bool accept = false;
            old->DragOver(Drag.Control, c.X, c.Y, dsDragLeave, accept);
            if (!Drag.Control) return; // the handler ended the drag
        }
        // The first call on a new target says dsDragEnter; later moves over the same one say
        // dsDragMove.
        state = dsDragEnter;
    }
    Drag.Target = target;
    Drag.Accepted = false;
    if (target) {
        TPoint c = target->ScreenToClient(screen);
        Drag.TargetPos = c;
        bool accept = false;
        target->DragOver(Drag.Control, c.X, c.Y, state, accept);
        if (!Drag.Control) return;
        // The handler may have deleted the target, which sets Drag.Target to null, or changed it
        // through a nested call. An answer from a target that is no longer current does not count.
        Drag.Accepted = accept && Drag.Target == target;
    }
    SetDragCursorShape();
}

} // namespace

void TControl::DragOver(TObject* source, int x, int y, TDragState state, bool& accept) {
    accept = bool(OnDragOver);
    if (OnDragOver) OnDragOver(this, source, x, y, state, accept);
}

void TControl::DragDrop(TObject* source, int x, int y) {
    if (OnDragDrop) OnDragDrop(this, source, x, y);
}

void TControl::DoEndDrag(TObject* target, int x, int y) {
    if (OnEndDrag) OnEndDrag(this, target, x, y);
}

void TControl::BeginDrag(bool immediate) {
    // A second drag is refused while one exists, even if that one is still waiting for the mouse
    // to move.
    if (Drag.Control || Designing()) return;
    Drag = {};
    Drag.Control = this;
    Drag.StartPos = GetCursorPos();
    // From here the mouse messages come to the dragged control wherever the mouse is; DragMessage
    // depends on that to follow the drag.
    SetMouseCapture(true);
    if (immediate) {
        Drag.Started = true;
        DragTo(Drag.StartPos);
    }
}

bool TControl::Dragging() const {
    return Drag.Control == this;
}

void TControl::EndDrag(bool drop) {
    if (Drag.Control != this) return;
    // Cleared first, so that what the events do cannot end it twice.
    DragState d = Drag;
    Drag = {};
    if (GetCaptureControl() == this) SetCaptureControl(nullptr);
    ::qx::SetCursor(CursorShape::Arrow);
    // A drag that never passed the threshold told no target about itself, so there is nobody to
    // inform and no OnEndDrag.
    if (!d.Started) return;
    TControl* dropped = nullptr;
    if (d.Target) {
        if (drop && d.Accepted) {
            dropped = d.Target;
            d.Target->DragDrop(this, d.TargetPos.X, d.TargetPos.Y);
        } else {
            bool accept = false;
            // A target that did not accept, or a cancelled drag, gets a leave call instead of a
            // drop, so it can remove any highlight it drew on entering.
            d.Target->DragOver(this, d.TargetPos.X, d.TargetPos.Y, dsDragLeave, accept);
        }
    }
    // A null target with position (0, 0) tells OnEndDrag that nothing was dropped.
    DoEndDrag(dropped, dropped ? d.TargetPos.X : 0, dropped ? d.TargetPos.Y : 0);
}

bool TControl::DragMessage(TMessage& m) {
    if (!Drag.Control) return false;
    // Tested before the check for the dragged control, because keys go to the focused control,
    // which may be a different one.
    if (m.Msg >= WM_KEYDOWN && m.Msg <= WM_SYSCHAR) {
        // The keyboard belongs to a drag under way: Escape cancels it, other keys do nothing.
        if (!Drag.Started) return false;
        if ((m.Msg == WM_KEYDOWN || m.Msg == WM_SYSKEYDOWN) && m.WParam == VK_ESCAPE)
            Drag.Control->EndDrag(false);
        return true;
    }
    if (Drag.Control != this) return false;
    TPoint screen = ClientToScreen({GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)});
    switch (m.Msg) {
    case WM_MOUSEMOVE:
        if (!Drag.Started) {
            // Both distances must be below the threshold to keep waiting. From (100, 100), a move
            // to (104, 96) still waits, while (105, 100) starts the drag.
            if (std::abs(screen.X - Drag.StartPos.X) < DragThreshold &&
                std::abs(screen.Y - Drag.StartPos.Y) < DragThreshold)
                return false;
            Drag.Started = true;
        }
        DragTo(screen);
        return true;
    case WM_LBUTTONUP:
        if (!Drag.Started) {
            EndDrag(false); // released before it started: a plain click
            // Returning false lets the release go on through WndProc, where it can still become a
            // click.
            return false;
        }
        // Brings the target, its answer and the position up to date with the point of release
        // before EndDrag uses them.
        DragTo(screen);
        EndDrag(true);
        return true;
    case WM_CANCELMODE:
    case CM_CANCELMODE: EndDrag(false); return Drag.Started;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: return Drag.Started;
    default: return false;
    }
}

// This handler and the ones for colour, font and text only ask for a redraw; a derived class can
// override them to do more.
void TControl::CMEnabledChanged(TMessage&) {
    Invalidate();
}
void TControl::CMVisibleChanged(TMessage&) {
    // FVisible already has its new value here. The background is erased unless the control is
    // opaque and has just become visible, when it will cover the area itself.
    InvalidateControl(true, (FControlStyle & csOpaque) && FVisible);
}
void TControl::CMColorChanged(TMessage&) {
    Invalidate();
}
void TControl::CMFontChanged(TMessage&) {
    Invalidate();
}
void TControl::CMTextChanged(TMessage&) {
    Invalidate();
}

void TControl::CMParentColorChanged(TMessage&) {
    if (!FParentColor || !FParent) return;
    SetColor(FParent->Color());
    // SetColor has just cleared this flag as if the user had chosen the colour. It is set again so
    // the control keeps following its parent; the font handler below does the same.
    FParentColor = true;
}

void TControl::CMParentFontChanged(TMessage&) {
    if (!FParentFont || !FParent) return;
    SetFont(FParent->Font());
    FParentFont = true;
}

void TControl::CMParentShowHintChanged(TMessage&) {
    if (!FParentShowHint || !FParent) return;
    // Written straight to the field, because SetShowHint would switch ParentShowHint off.
    FShowHint = FParent->ShowHint();
}

} // namespace qx
