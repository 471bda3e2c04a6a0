/*
 * Gives a control its own window and routes that window's messages. ControlWndProc finds the
 * control through the window's user data and calls MainWndProc; from there WndProc hands mouse
 * messages to windowless children, Dispatch picks a handler, and what remains goes to
 * DefaultHandler. Windows are made on demand: Handle and UpdateShowing lead to CreateHandle, which
 * makes the parent's window first. FControls holds the children from bottom to top and FTabList
 * the windowed ones in tab order; InsertControl and RemoveControl keep both in step. Handlers that
 * run user code may destroy the control, so the key and focus methods check a TDestroyGuard before
 * going on.
 */
#include "ui/WinControl.h"

#include "rtl/Exceptions.h"
#include "rtl/Messages.h"
#include "rtl/Strings.h"
#include "ui/Application.h"
#include "ui/Brush.h"
#include "ui/ControlCanvas.h"
#include "ui/Font.h"
#include "ui/Form.h"
#include "ui/Screen.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace qx {

namespace {

// The framework's windows all use one procedure; the control is found through the window.
void EnsureClass(const TCreateParams& p) {
    // The first window of a class settles its style and cursor; later parameters under the same
    // class name have no effect on them.
    if (IsClassRegistered(p.WinClassName)) return;
    WNDCLASS cls;
    cls.ClassName = p.WinClassName;
    cls.Style = p.ClassStyle;
    cls.Cursor = p.ClassCursor;
    cls.WndProc = MakeWndProc(ControlWndProc);
    RegisterClass(cls);
}

// The window class of a control class is named after the C++ class, so that every control
// class has its own.
String WindowClassName(const TWinControl& c) {
    const char* raw = typeid(c).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    String name = status == 0 && demangled ? String(demangled) : String(raw);
    // __cxa_demangle allocates the buffer with malloc, so it is released with free, which also
    // accepts the null of a failed call. The namespace is then cut off: "qx::TPanel" becomes
    // "TPanel".
    std::free(demangled);
    if (auto colon = name.rfind("::"); colon != String::npos) name.erase(0, colon + 2);
    return name;
}

// The key whose character the form took as a dialog key already.
WPARAM SwallowedChar = 0;
// A menu short cut makes no key press: the character its key made comes next, before any
// other key.
bool SwallowShortCutChar = false;

// While a window is being created, its first messages arrive before CreateWindowEx returns.
TWinControl* CreationControl = nullptr;

} // namespace

LRESULT ControlWndProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    auto* control = static_cast<TWinControl*>(GetWindowUserData(h));
    // A window without user data is taken for the one being created. Once its control is stored
    // there, later messages no longer depend on CreationControl.
    if (!control && CreationControl) {
        control = CreationControl;
        // The first messages come before CreateWindowEx returns; they need the handle.
        control->FHandle = h;
        SetWindowUserData(h, control);
    }
    if (!control) return DefWindowProc(h, msg, w, l);
    return control->MainWndProc(msg, w, l);
}

TWinControl* TWinControl::FromHandle(HWND h) {
    if (!IsWindow(h)) return nullptr;
    return static_cast<TWinControl*>(GetWindowUserData(h));
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner), FBrush(std::make_unique<TBrush>()) {
    FBrush->SetColor(Color());
    SetControlStyle(ControlStyle() | csAcceptsControls);
}

const TClassInfo& TWinControl::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TWinControl, TControl>("TWinControl")
            .Int("HelpContext", &TWinControl::HelpContext, &TWinControl::SetHelpContext, 0)
            .Abstract()
            .Build();
    return info;
}

TWinControl::~TWinControl() {
    // Comes first: RemoveControl asks Destroying(), and then neither destroys the children's
    // windows one by one nor realigns what is left.
    BeginDestroy();
    if (TForm* form = GetParentForm(this); form && form != this) form->ForgetControl(this);
    // Out of the parent's tab order now: when TControl's destructor takes it off its parent,
    // it is no longer known as a windowed control.
    if (TWinControl* parent = Parent()) {
        auto& tabs = parent->FTabList;
        tabs.erase(std::remove(tabs.begin(), tabs.end(), this), tabs.end());
    }
    // Children first, while this control is whole: owned ones go with their owner, the others
    // are only taken off (their owner deletes them).
    DestroyComponents();
    // Ends only because taking a child off its parent also removes it from FControls.
    while (!FControls.empty())
        FControls.back()->SetParent(nullptr);
    DestroyHandle();
}

HWND TWinControl::Handle() {
    if (!HandleAllocated()) CreateHandle();
    return FHandle;
}

void TWinControl::CreateParams(TCreateParams& p) {
    p.Caption = FText;
    p.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (ControlStyle() & csAcceptsControls) p.Style |= WS_CLIPCHILDREN;
    if (!Enabled()) p.Style |= WS_DISABLED;
    if (FTabStop) p.Style |= WS_TABSTOP;
    p.X = FLeft;
    p.Y = FTop;
    p.Width = FWidth;
    p.Height = FHeight;
    // Parent()->Handle() makes the parent's window if there is none, so filling in the parameters
    // can create windows all the way up.
    if (Parent())
        p.WndParent = Parent()->Handle();
    else
        p.WndParent = FParentWindow;
    p.WinClassName = WindowClassName(*this);
    if (!(ControlStyle() & csDoubleClicks)) p.ClassStyle &= ~DWORD(CS_DBLCLKS);
}

void TWinControl::CreateWnd() {
    TCreateParams p;
    CreateParams(p);
    // A child window cannot exist without a parent window, so this is reported before the window
    // system is asked.
    if ((p.Style & WS_CHILD) && !p.WndParent) {
        throw EInvalidOperation(FormatMsg(SNoParentWindow, {Name()}));
    }
    EnsureClass(p);
    // Messages sent during creation may create another control's window, so the former value is
    // saved and put back instead of being cleared.
    TWinControl* previous = CreationControl;
    CreationControl = this;
    HWND owner = (p.Style & WS_CHILD) ? NullWnd : p.WndParent;
    // Created without WS_VISIBLE, whatever CreateParams asked for; UpdateShowing shows the window
    // later.
    HWND h = CreateWindowEx(p.ExStyle, p.WinClassName, p.Caption, p.Style & ~DWORD(WS_VISIBLE), p.X,
                            p.Y, p.Width, p.Height, (p.Style & WS_CHILD) ? p.WndParent : NullWnd,
                            nullptr, owner);
    CreationControl = previous;
    if (!h) throw EOutOfResources(LoadStr(SCannotCreateWindow));
    FHandle = h;
    FDefWndProc = nullptr;
    SetWindowUserData(h, this);
}

void TWinControl::CreateHandle() {
    if (HandleAllocated()) return;
    // Parent first, since the new window needs it. The parent's own CreateHandle calls
    // UpdateShowing for its children and so may come back here and finish the job; the second test
    // keeps a second window from being made.
    if (Parent()) Parent()->HandleNeeded();
    // Making the parent's window shows its windowed children, this one among them.
    if (HandleAllocated()) return;
    CreateWnd();
    // Windowed children in their order, so that later ones lie above earlier ones.
    for (TControl* c : FControls)
        if (c->IsWindowed()) static_cast<TWinControl*>(c)->UpdateShowing();
    if (Parent()) UpdateShowing();
}

void TWinControl::DestroyWnd() {
    // Canvases of this window and of its windowless children hold contexts of it.
    TControlCanvas::FreeDeviceContexts();
    HWND h = FHandle;
    // The handle and the user data are cleared before DestroyWindow, so messages sent during the
    // destruction go to DefWindowProc and not to this control.
    FHandle = NullWnd;
    if (IsWindow(h)) {
        SetWindowUserData(h, nullptr);
        DestroyWindow(h);
    }
}

void TWinControl::DestroyHandle() {
    if (!FHandle) return;
    // The children give up their windows first and can free what belongs to them; destroying this
    // window takes its child windows along without telling their controls.
    for (TControl* c : FControls)
        if (c->IsWindowed()) static_cast<TWinControl*>(c)->DestroyHandle();
    DestroyWnd();
    FShowing = false;
}

void TWinControl::RecreateWnd() {
    if (!HandleAllocated()) return;
    DestroyHandle();
    // Makes the new window at once only if the control is to be shown and its parent has a window;
    // otherwise the next call of Handle does.
    UpdateShowing();
}

bool TWinControl::Showing() const {
    return HandleAllocated() && IsWindowVisible(FHandle);
}

void TWinControl::UpdateShowing() {
    // Child windows carry WS_VISIBLE as Visible says; whether they are seen is up to the
    // windows above them.
    bool show = VisibleOrDesigned() && Parent() && Parent()->HandleAllocated();
    // CreateHandle calls back here at its end. That inner call finds the handle allocated, so the
    // recursion stops, and the tests below then find nothing left to do.
    if (show && !HandleAllocated()) CreateHandle();
    if (!HandleAllocated()) return;
    // Reads the window's own style bit. IsWindowVisible would be false under a hidden parent, and
    // the window would be shown again and again.
    bool visibleNow = GetWindowStyle(FHandle) & WS_VISIBLE;
    if (show && !visibleNow)
        ShowWindow(FHandle, SW_SHOWNA);
    else if (!show && visibleNow && Parent())
        ShowWindow(FHandle, SW_HIDE);
}

void TWinControl::InsertControl(TControl* c) {
    FControls.push_back(c);
    // Set before the rest, because TabOrder and UpdateShowing look up the parent through it.
    c->FParent = this;
    if (c->IsWindowed()) {
        auto* w = static_cast<TWinControl*>(c);
        if (w->TabOrder() < 0 || std::find(FTabList.begin(), FTabList.end(), w) == FTabList.end())
            FTabList.push_back(w);
        // A window the child already has is moved under this one, and Handle() creates this one if
        // needed.
        if (w->HandleAllocated()) ::qx::SetParent(w->FHandle, Handle());
        if (HandleAllocated()) w->UpdateShowing();
    } else {
        c->Invalidate();
    }
    // These let the child take over colour, font and the like where it follows its parent. They
    // are left out while it loads, when its properties are still being read.
    if (!c->Loading()) {
        c->Perform(CM_PARENTCOLORCHANGED);
        c->Perform(CM_PARENTFONTCHANGED);
        c->Perform(CM_PARENTSHOWHINTCHANGED);
        if (c->IsWindowed()) c->Perform(CM_PARENTCTL3DCHANGED);
    }
    AlignControls(c);
}

void TWinControl::RemoveControl(TControl* c) {
    auto it = std::find(FControls.begin(), FControls.end(), c);
    if (it == FControls.end()) return;
    // Otherwise mouse messages would still be steered to a control that no longer belongs here.
    if (GetCaptureControl() == c) SetCaptureControl(nullptr);
    if (c->IsWindowed())
        if (TForm* form = GetParentForm(this)) form->ForgetControl(static_cast<TWinControl*>(c));
    if (c->IsWindowed()) {
        auto* w = static_cast<TWinControl*>(c);
        FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), w), FTabList.end());
        if (w->HandleAllocated() && !Destroying()) w->DestroyHandle();
    } else {
        // Must run while FParent is still set, since a windowless control's area is part of its
        // parent's window.
        c->InvalidateControl(c->Visible(), false);
    }
    // Searched again instead of using the first iterator, which a change of FControls in the calls
    // above would have made invalid.
    FControls.erase(std::find(FControls.begin(), FControls.end(), c));
    c->FParent = nullptr;
    if (!Destroying()) Realign();
}

// A control contains itself; null is contained in nothing.
bool TWinControl::ContainsControl(const TControl* c) const {
    while (c && c != this)
        c = c->Parent();
    return c == this;
}

TControl* TWinControl::ControlAtPos(TPoint p, bool allowDisabled, bool windowedToo) const {
    // Runs backwards because later children lie above earlier ones, so the topmost hit wins. The
    // point is in this control's client coordinates, like the children's BoundsRect.
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* c = *it;
        if (c->IsWindowed() && !windowedToo) continue;
        if (c->Visible() && (allowDisabled || c->Enabled()) && c->BoundsRect().Contains(p))
            return c;
    }
    return nullptr;
}

TRect TWinControl::ClientRect() const {
    if (HandleAllocated()) return GetClientRect(FHandle);
    return TControl::ClientRect();
}

TPoint TWinControl::ClientOrigin() const {
    if (HandleAllocated()) return ::qx::ClientToScreen(FHandle, {0, 0});
    return TControl::ClientOrigin();
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
    // Also ends the feedback between window and fields: a call that repeats the present bounds
    // stops here.
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
    bool sized = width != FWidth || height != FHeight;
    TControlCanvas::FreeDeviceContexts();
    // The fields are set before MoveWindow, whose WM_SIZE and WM_MOVE handlers already work with
    // the new bounds.
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    if (HandleAllocated()) MoveWindow(FHandle, left, top, width, height, true);
    BoundsChanged(sized);
}

void TWinControl::UpdateBounds() {
    if (!HandleAllocated()) return;
    // The opposite direction of SetBounds: the fields follow a window that was moved or sized by
    // other means.
    TRect r = GetWindowBounds(FHandle);
    FLeft = r.Left;
    FTop = r.Top;
    FWidth = r.Width();
    FHeight = r.Height();
}

void TWinControl::SetParent(TWinControl* parent) {
    if (parent == Parent()) return;
    TControl::SetParent(parent);
}

void TWinControl::SetEnabled(bool v) {
    TControl::SetEnabled(v);
}

void TWinControl::SetText(const String& s) {
    String text = ShortStr(s);
    if (text == FText) return;
    FText = text;
    if (HandleAllocated()) ::qx::SetWindowText(FHandle, FText);
    Perform(CM_TEXTCHANGED);
}

String TWinControl::GetText() const {
    return FText;
}

void TWinControl::Invalidate() {
    // An opaque control paints its whole area, so erasing the background first would only make it
    // flicker.
    if (HandleAllocated()) InvalidateRect(FHandle, nullptr, !(ControlStyle() & csOpaque));
}

void TWinControl::Repaint() {
    Invalidate();
    Update();
}

void TWinControl::Update() {
    if (HandleAllocated()) UpdateWindow(FHandle);
}

void TWinControl::EnableAlign() {
    // Calls nest, and only the one that brings the count back to 0 realigns; a surplus call cannot
    // push it below 0.
    if (--FAlignLevel <= 0) {
        FAlignLevel = 0;
        Realign();
    }
}

void TWinControl::AlignControls(TControl*, TRect*) {
    if (FAlignLevel > 0 || Loading()) return;
    // What is left of the client area after each placed child. With 100x80, a top child 20 high
    // gets the full width, a left child 30 wide then gets 30x60 at (0, 20), and a client child the
    // remaining 70x60 at (30, 20).
    TRect r = AlignRect();
    ++FAlignLevel; // setting the children's bounds asks for alignment again
    auto place = [&](TAlign a) {
        for (TControl* c : FControls) {
            if (!c->Visible() || c->Align() != a) continue;
            switch (a) {
            case alTop:
                c->SetBounds(r.Left, r.Top, r.Width(), c->Height());
                // Height is read again after SetBounds, so a child that settles on another height
                // still pushes the next one by its real size.
                r.Top += c->Height();
                break;
            case alBottom:
                c->SetBounds(r.Left, r.Bottom - c->Height(), r.Width(), c->Height());
                r.Bottom -= c->Height();
                break;
            case alLeft:
                c->SetBounds(r.Left, r.Top, c->Width(), r.Height());
                r.Left += c->Width();
                break;
            case alRight:
                c->SetBounds(r.Right - c->Width(), r.Top, c->Width(), r.Height());
                r.Right -= c->Width();
                break;
            // The rectangle is not reduced here, so several alClient children get the same area
            // and lie on top of each other.
            case alClient: c->SetBounds(r.Left, r.Top, r.Width(), r.Height()); break;
            default: break;
            }
        }
    };
    place(alTop);
    place(alBottom);
    place(alLeft);
    place(alRight);
    place(alClient);
    // Lowered directly: EnableAlign would start a new alignment from inside this one.
    --FAlignLevel;
}

void TWinControl::SetCtl3D(bool v) {
    // Setting the value by hand cuts the link to the parent, even when the value stays the same.
    FParentCtl3D = false;
    if (v == FCtl3D) return;
    FCtl3D = v;
    Perform(CM_CTL3DCHANGED);
}

void TWinControl::SetParentCtl3D(bool v) {
    if (v == FParentCtl3D) return;
    FParentCtl3D = v;
    if (v && Parent() && !Loading()) Perform(CM_PARENTCTL3DCHANGED);
}

TTabOrder TWinControl::TabOrder() const {
    if (!Parent()) return -1;
    auto& list = Parent()->FTabList;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? TTabOrder(-1) : TTabOrder(it - list.begin());
}

void TWinControl::SetTabOrder(TTabOrder order) {
    // A form description gives the orders in creation order, so a later sibling may not
    // exist yet: the parent sorts its list when it is loaded.
    if (Loading()) FReadTabOrder = order;
    if (!Parent()) return;
    auto& list = Parent()->FTabList;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // The list is one shorter by now, so its size is the last place; a negative or too large order
    // goes there. In A, B, C, giving C order 0 leaves A, B and yields C, A, B.
    int n = std::clamp<int>(order < 0 ? int(list.size()) : order, 0, int(list.size()));
    list.insert(list.begin() + n, this);
}

void TWinControl::Loaded() {
    TControl::Loaded();
    // Each read order takes its place; the others fill the gaps in their present order.
    std::vector<TWinControl*> sorted(FTabList.size(), nullptr);
    std::vector<TWinControl*> rest;
    for (TWinControl* w : FTabList) {
        const TTabOrder n = w->FReadTabOrder;
        w->FReadTabOrder = -1;
        // A duplicate or out-of-range order loses its claim and joins the rest. For A, B, C with
        // read orders 2, none and 0, the slots become C, empty, A, and B fills the gap: C, B, A.
        if (n >= 0 && std::size_t(n) < sorted.size() && !sorted[std::size_t(n)])
            sorted[std::size_t(n)] = w;
        else
            rest.push_back(w);
    }
    // Each control took either a slot or a place in rest, so there are exactly as many gaps as
    // entries and next cannot run past the end.
    auto next = rest.begin();
    for (TWinControl*& slot : sorted)
        if (!slot) slot = *next++;
    FTabList = std::move(sorted);
}

void TWinControl::SetTabStop(bool v) {
    FTabStop = v;
}

bool TWinControl::Focused() const {
    return HandleAllocated() && GetFocus() == FHandle;
}

bool TWinControl::CanFocus() const {
    // One hidden or disabled ancestor is enough to rule the control out.
    for (const TControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

void TWinControl::SetFocus() {
    if (!CanFocus()) throw EInvalidOperation(LoadStr(SCannotFocus));
    ::qx::SetFocus(Handle());
}

// Depth first: a control comes directly before its own children, so Tab enters a container before
// moving to its next sibling.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
    for (TWinControl* c : FTabList) {
        list.push_back(c);
        c->GetTabOrderList(list);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                          bool checkParent) const {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty()) return nullptr;
    auto it = std::find(list.begin(), list.end(), current);
    int n = int(list.size());
    // Without a current control the search starts at the first (or last) one.
    int start = it == list.end() ? (goForward ? n - 1 : 0) : int(it - list.begin());
    for (int step = 1; step <= n; ++step) {
        // Adding n before the second remainder keeps the index from going negative. With n = 5 and
        // no current control, going back starts at 0 and gives ((0 - 1) % 5 + 5) % 5 = 4, the last
        // one; going forward starts at 4 and gives 0.
        int i = ((start + (goForward ? step : -step)) % n + n) % n;
        TWinControl* c = list[i];
        // Once round and back at the current control: nothing else qualifies.
        if (c == current) break;
        if (checkTabStop && !c->TabStop()) continue;
        if (checkParent && current && c->Parent() != current->Parent()) continue;
        if (c->CanFocus()) return c;
    }
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
    if (TWinControl* next = FindNextControl(current, goForward, checkTabStop, false))
        next->SetFocus();
}

void TWinControl::PaintControls(HDC dc, TControl* first) {
    auto it = FControls.begin();
    // Painting can start at a given child, so that it and those above it are drawn again; one that
    // is not in the list means all of them.
    if (first) {
        it = std::find(FControls.begin(), FControls.end(), first);
        if (it == FControls.end()) it = FControls.begin();
    }
    TPoint origin = dc->Origin();
    Region clip = dc->ClipRegion();
    for (; it != FControls.end(); ++it) {
        TControl* c = *it;
        if (c->IsWindowed() || !c->VisibleOrDesigned()) continue;
        TRect r = c->BoundsRect();
        TRect box = dc->ClipBox();
        if (Intersect(box, r).IsEmpty()) continue;
        // The child draws in its own coordinates, clipped to its rectangle. Origin and clip region
        // are put back after each one, or the next child would be shifted and cut by its
        // predecessor.
        dc->SetOrigin({origin.X + r.Left, origin.Y + r.Top});
        dc->IntersectClipRect({0, 0, r.Width(), r.Height()});
        c->Perform(WM_PAINT, WPARAM(dc), 0);
        dc->SetOrigin(origin);
        dc->SetClipRegion(clip);
    }
}

HDC TWinControl::GetDeviceContext(HWND& window) {
    window = Handle();
    return GetDC(window);
}

void TWinControl::PaintWindow(HDC) {}

void TWinControl::PaintHandler(TMessage& m) {
    // With a context in WParam the caller owns the painting and neither BeginPaint nor EndPaint is
    // called. Otherwise the destructor calls EndPaint, also when painting raises an exception.
    struct Cycle {
        HWND Wnd;
        PAINTSTRUCT Ps;
        bool Own;
        ~Cycle() {
            if (Own) EndPaint(Wnd, Ps);
        }
    } cycle{FHandle, {}, m.WParam == 0};
    HDC dc = reinterpret_cast<HDC>(m.WParam);
    if (cycle.Own) dc = BeginPaint(FHandle, cycle.Ps);
    PaintWindow(dc);
    PaintControls(dc, nullptr);
}

void TWinControl::WMPaint(TMessage& m) {
    PaintHandler(m);
}

void TWinControl::WMEraseBkgnd(TMessage& m) {
    HDC dc = reinterpret_cast<HDC>(m.WParam);
    dc->FillRect(dc->ClipBox(), ColorToRGB(FBrush->Color()));
    // Tells the window system that the background is done.
    m.Result = 1;
}

void TWinControl::WMSize(TMessage& m) {
    // Comes first, since Realign and Resize have to see the new size.
    UpdateBounds();
    Realign();
    if (!Loading()) Resize();
    DefaultHandler(m);
}

void TWinControl::WMMove(TMessage& m) {
    UpdateBounds();
    DefaultHandler(m);
}

void TWinControl::WMSetCursor(TMessage& m) {
    // WParam is the window under the pointer, so this branch covers the client area of this window
    // but not of child windows. The choice goes from the screen's cursor to that of the windowless
    // child at the point, then to this control's own; if all are crDefault, the default handler
    // decides.
    if (std::int16_t(LOWORD(m.LParam)) == HTCLIENT && HWND{Cardinal(m.WParam)} == FHandle) {
        TCursor cursor = Screen()->Cursor();
        if (cursor == crDefault) {
            TPoint p = ScreenToClient(GetCursorPos());
            TControl* c = ControlAtPos(p, false);
            cursor = c ? c->Cursor() : crDefault;
            if (cursor == crDefault) cursor = Cursor();
        }
        if (cursor != crDefault) {
            ::qx::SetCursor(CursorToShape(cursor));
            m.Result = 1;
            return;
        }
    } else if (Screen()->Cursor() != crDefault) {
        ::qx::SetCursor(CursorToShape(Screen()->Cursor()));
        m.Result = 1;
        return;
    }
    DefaultHandler(m);
}

void TWinControl::WMSetFocus(TMessage& m) {
    // The form may run handlers that destroy this control, and then the default handler must not
    // be reached.
    TDestroyGuard guard(this);
    if (TForm* form = GetParentForm(this)) form->SetFocusedControl(this);
    if (!guard.Destroyed()) DefaultHandler(m);
}

void TWinControl::WMKillFocus(TMessage& m) {
    DefaultHandler(m);
}

bool TWinControl::IsDialogKey(Word key) {
    // The control itself says which keys it wants: one that answers DLGC_WANTARROWS keeps its
    // arrow keys but still gives up Tab, Enter and Escape.
    LRESULT code = Perform(WM_GETDLGCODE);
    switch (key) {
    case VK_TAB: return !(code & (DLGC_WANTTAB | DLGC_WANTALLKEYS));
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: return !(code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS));
    case VK_RETURN:
    case VK_ESCAPE: return !(code & DLGC_WANTALLKEYS);
    default: return false;
    }
}

void TWinControl::WMKeyDown(TMessage& m) {
    Word key = Word(m.WParam);
    TDestroyGuard guard(this);
    // Drops a leftover from a short cut that produced no character; it would otherwise swallow the
    // one this key makes.
    SwallowShortCutChar = false;
    if (IsMenuKey(this, key, KeyShiftState())) {
        // The character of the short cut is the menu's, wherever the focus went.
        SwallowShortCutChar = true;
        return;
    }
    // Dialog keys go to the form before the control sees them, unless the control wants them.
    if (IsDialogKey(key))
        if (TForm* form = GetParentForm(this))
            if (form->Perform(CM_DIALOGKEY, key, m.LParam)) {
                // Works because Tab, Enter and Escape have the same number as key and as
                // character. The variable belongs to the file, not to the control, as the key may
                // have moved the focus or destroyed this control before the character arrives.
                SwallowedChar = key;
                return;
            }
    if (guard.Destroyed()) return;
    SwallowedChar = 0;
    // A handler that sets key to 0 has used it up, and the default handling is left out.
    if (DoKeyDown(key, KeyShiftState()) || guard.Destroyed()) return;
    DefaultHandler(m);
}

void TWinControl::WMKeyUp(TMessage& m) {
    Word key = Word(m.WParam);
    TDestroyGuard guard(this);
    if (DoKeyUp(key, KeyShiftState()) || guard.Destroyed()) return;
    DefaultHandler(m);
}

void TWinControl::WMChar(TMessage& m) {
    // Enter, Escape and Tab that went to the form as dialog keys make no key press.
    if (SwallowedChar && m.WParam == SwallowedChar) {
        // Cleared on use, so one swallowed key costs exactly one character.
        SwallowedChar = 0;
        return;
    }
    if (SwallowShortCutChar) {
        SwallowShortCutChar = false;
        return;
    }
    char key = char(m.WParam);
    TDestroyGuard guard(this);
    if (DoKeyPress(key) || guard.Destroyed()) return;
    DefaultHandler(m);
}

void TWinControl::WMSysChar(TMessage& m) {
    if (SwallowShortCutChar) {
        SwallowShortCutChar = false;
        return;
    }
    TDestroyGuard guard(this);
    // Characters typed with Alt are offered as accelerators: the form passes them on through
    // CMDialogChar until a control sets a result.
    if (TForm* form = GetParentForm(this))
        if (form->Perform(CM_DIALOGCHAR, m.WParam, m.LParam) || guard.Destroyed()) return;
    DefaultHandler(m);
}

void TWinControl::WMCaptureChanged(TMessage& m) {
    TControl* c = GetCaptureControl();
    // LParam names the window that gets the capture; this window taking it again is no loss. The
    // capture control is cleared before CM_CANCELMODE, so the control that ends its press there no
    // longer counts as holding the mouse.
    if (c && (c == this || ContainsControl(c)) && HWND{Cardinal(m.LParam)} != FHandle) {
        SetCaptureControlNoRelease(nullptr);
        c->Perform(CM_CANCELMODE);
    }
    DefaultHandler(m);
}

bool TWinControl::DoKeyDown(Word& key, TShiftState shift) {
    KeyDown(key, shift);
    return key == 0;
}

bool TWinControl::DoKeyPress(char& key) {
    KeyPress(key);
    return key == 0;
}

bool TWinControl::DoKeyUp(Word& key, TShiftState shift) {
    KeyUp(key, shift);
    return key == 0;
}

void TWinControl::KeyDown(Word& key, TShiftState shift) {
    FireEvent(OnKeyDown, this, key, shift);
}

void TWinControl::KeyPress(char& key) {
    FireEvent(OnKeyPress, this, key);
}

void TWinControl::KeyUp(Word& key, TShiftState shift) {
    FireEvent(OnKeyUp, this, key, shift);
}

void TWinControl::DoEnter() {
    FireEvent(OnEnter, this);
}

void TWinControl::DoExit() {
    FireEvent(OnExit, this);
}

void TWinControl::CMCtl3DChanged(TMessage&) {
    RecreateWnd();
    NotifyControls(CM_PARENTCTL3DCHANGED);
}

void TWinControl::CMParentCtl3DChanged(TMessage&) {
    if (!FParentCtl3D || !Parent()) return;
    SetCtl3D(Parent()->Ctl3D());
    // SetCtl3D has just cleared the flag, as it does for a value set by hand, so the link to the
    // parent is restored here.
    FParentCtl3D = true;
}

void TWinControl::CMDialogKey(TMessage& m) {
    // Broadcast: the first child that takes the key ends it.
    std::vector<TControl*> list = FControls;
    for (TControl* c : list) {
        if (!c->IsWindowed() || !c->Visible() || !c->Enabled()) continue;
        if (LRESULT r = c->Perform(CM_DIALOGKEY, m.WParam, m.LParam)) {
            m.Result = r;
            return;
        }
    }
}

void TWinControl::CMDialogChar(TMessage& m) {
    for (TControl* c : FControls) {
        // Windowless children are asked too, unlike in CMDialogKey, so a speed button can answer
        // its accelerator.
        if (!c->Visible() || !c->Enabled()) continue;
        LRESULT r = c->Perform(CM_DIALOGCHAR, m.WParam, m.LParam);
        if (r) {
            m.Result = r;
            return;
        }
    }
}

void TWinControl::CMColorChanged(TMessage& m) {
    FBrush->SetColor(Color());
    NotifyControls(CM_PARENTCOLORCHANGED);
    TControl::CMColorChanged(m);
}

void TWinControl::CMFontChanged(TMessage& m) {
    NotifyControls(CM_PARENTFONTCHANGED);
    TControl::CMFontChanged(m);
}

void TWinControl::CMEnabledChanged(TMessage&) {
    // The focus moves on before the window is disabled; this control cannot be picked again, as
    // CanFocus already fails for it.
    if (!Enabled() && Parent() && Focused()) Parent()->SelectNext(this, true, true);
    if (HandleAllocated()) EnableWindow(FHandle, Enabled());
    Invalidate();
}

void TWinControl::CMVisibleChanged(TMessage&) {
    // Without a window here or under a visible control's parent there is nothing to show or hide
    // yet; creating the parent's window catches up on it.
    if (HandleAllocated() || (VisibleOrDesigned() && Parent() && Parent()->HandleAllocated()))
        UpdateShowing();
}

void TWinControl::CMTextChanged(TMessage& m) {
    TControl::CMTextChanged(m);
}

void TWinControl::NotifyControls(UINT msg) {
    std::vector<TControl*> list = FControls;
    for (TControl* c : list)
        c->Perform(msg);
}

bool TWinControl::IsControlMouseMsg(TMessage& m) {
    TControl* target = nullptr;
    TControl* capture = GetCaptureControl();
    // A windowless child that holds the capture gets the message wherever the pointer is. If a
    // control elsewhere holds it, no child is looked up and this control handles the message
    // itself.
    if (capture && capture->Parent() == this)
        target = capture;
    else if (!capture) {
        TPoint p{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
        target = ControlAtPos(p, false);
    }
    if (!target || target->IsWindowed()) return false;
    // Turned into the child's coordinates: (12, 9) for a child at (10, 5) becomes (2, 4). During a
    // capture they may be negative or beyond its size, which is how a button notices a release
    // outside.
    TPoint p{GET_X_LPARAM(m.LParam) - target->Left(), GET_Y_LPARAM(m.LParam) - target->Top()};
    m.Result = target->Perform(m.Msg, m.WParam, MAKELPARAM(p.X, p.Y));
    return true;
}

void TWinControl::WndProc(TMessage& m) {
    switch (m.Msg) {
    case WM_MOUSEMOVE: Application()->HintMouseMessage(this, m); [[fallthrough]];
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        if (m.Msg != WM_MOUSEMOVE) Application()->CancelHint();
        // A message taken by a windowless child ends here; this control's own mouse handling does
        // not see it.
        if (IsControlMouseMsg(m)) return;
        break;
    default: break;
    }
    TControl::WndProc(m);
}

void TWinControl::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case WM_PAINT: WMPaint(m); return;
    case WM_ERASEBKGND: WMEraseBkgnd(m); return;
    case WM_SIZE: WMSize(m); return;
    case WM_MOVE: WMMove(m); return;
    case WM_SETCURSOR: WMSetCursor(m); return;
    case WM_SETFOCUS: WMSetFocus(m); return;
    case WM_KILLFOCUS: WMKillFocus(m); return;
    case WM_KEYDOWN:
    // Key presses with Alt held arrive as the WM_SYS messages and share the handlers, so short
    // cuts and dialog keys work for both.
    case WM_SYSKEYDOWN: WMKeyDown(m); return;
    case WM_KEYUP:
    case WM_SYSKEYUP: WMKeyUp(m); return;
    case WM_CHAR: WMChar(m); return;
    case WM_SYSCHAR: WMSysChar(m); return;
    case WM_GETDLGCODE: WMGetDlgCode(m); return;
    case WM_CAPTURECHANGED: WMCaptureChanged(m); return;
    case CM_CTL3DCHANGED: CMCtl3DChanged(m); return;
    case CM_PARENTCTL3DCHANGED: CMParentCtl3DChanged(m); return;
    case CM_DIALOGKEY: CMDialogKey(m); return;
    case CM_DIALOGCHAR: CMDialogChar(m); return;
    case CM_ENTER: CMEnter(m); return;
    case CM_EXIT: CMExit(m); return;
    default: TControl::Dispatch(m); return;
    }
}

void TWinControl::DefaultHandler(TMessage& m) {
    // A handler may have destroyed the window before passing the message on.
    if (!FHandle) return;
    m.Result = FDefWndProc ? CallWindowProc(FDefWndProc, FHandle, m.Msg, m.WParam, m.LParam)
                           : DefWindowProc(FHandle, m.Msg, m.WParam, m.LParam);
}

LRESULT TWinControl::MainWndProc(UINT msg, WPARAM w, LPARAM l) {
    // The message lives on the stack, so its result can still be returned if handling it destroyed
    // the control.
    TMessage m{msg, w, l, 0};
    GuardDispatch([&] { WndProc(m); });
    return m.Result;
}

} // namespace qx
