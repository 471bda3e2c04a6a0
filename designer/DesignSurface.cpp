/*
 * Turns mouse and key messages of a form under design into selections and undoable edits. Messages
 * arrive through IsDesignMsg, or through OverlayMessage from the small child windows that draw
 * handles, icons, guides and the band; presses, moves and releases end up in MouseDown, MouseMove
 * and MouseUp. FMode holds the gesture between press and release, FDragItems the bounds it began
 * with. Drags change the controls live and push a finished command at release, while nudges and
 * property edits run theirs through FUndo. The stack's OnChange then redraws icons and handles and
 * marks the document modified.
 */
#include "designer/DesignSurface.h"

#include "designer/Document.h"
#include "designer/Palette.h"
#include "gfx/DeviceContext.h"
#include "rtl/Resources.h"
#include "rtl/Strings.h"
#include "ui/Bitmap.h"
#include "ui/Canvas.h"
#include "ui/ClassRegistry.h"
#include "ui/Clipboard.h"
#include "ui/Control.h"
#include "ui/WinControl.h"
#include "win/Messages.h"
#include "win/WinApi.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace qx {

namespace {

// The overlay windows' classes: the erase colour draws them, except the icons.
constexpr const char* HandleClass = "QxDesignHandle";
// A single selection's handles show the sizing cursor of their direction, in THandle order.
constexpr CursorShape HandleCursors[] = {CursorShape::SizeNWSE, CursorShape::SizeNS,
                                         CursorShape::SizeNESW, CursorShape::SizeWE};
constexpr const char* MultiHandleClass = "QxDesignHandleMulti";
constexpr const char* GuideClass = "QxDesignGuide";
constexpr const char* BandClass = "QxDesignBand";
constexpr const char* IconClass = "QxDesignIcon";

constexpr TColor GuideColor = clBlue;
constexpr int BandWidth = 1;

// MakeOverlay stores the surface in the window only after creating it, so messages sent during
// creation find none and get the default handling.
LRESULT OverlayWndProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    auto* surface = static_cast<TDesignSurface*>(GetWindowUserData(h));
    if (surface) return surface->OverlayMessage(h, msg, w, l);
    return DefWindowProc(h, msg, w, l);
}

void RegisterOverlayClass(const char* name, TColor background) {
    // Window classes are shared, so a second surface finds them registered and leaves them alone.
    if (IsClassRegistered(name)) return;
    WNDCLASS cls;
    cls.WndProc = MakeWndProc(OverlayWndProc);
    cls.Background = background;
    cls.ClassName = name;
    RegisterClass(cls);
}

void RegisterOverlayClasses() {
    RegisterOverlayClass(HandleClass, clBlack);
    RegisterOverlayClass(MultiHandleClass, clGray);
    RegisterOverlayClass(GuideClass, GuideColor);
    RegisterOverlayClass(BandClass, clBlack);
    RegisterOverlayClass(IconClass, clBtnFace);
}

bool IsMouseMsg(UINT msg) {
    // The client-area button, double-click and wheel messages have consecutive numbers between
    // these two.
    return msg >= WM_MOUSEMOVE && msg <= WM_MOUSEWHEEL;
}

TPoint MsgPoint(const TMessage& m) {
    // These macros keep the sign, so a captured mouse left of or above the window gives negative
    // coordinates instead of huge ones.
    return {GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
}

// The class name without its T: TButton makes Button1.
String BaseName(const TClassInfo& cls) {
    String n = cls.Name;
    // A name of one letter stays whole, so the result does not become empty.
    if (n.size() > 1 && (n[0] == 'T' || n[0] == 't')) n.erase(0, 1);
    return n;
}

bool Contains(std::span<TComponent* const> list, const TComponent* c) {
    return std::find(list.begin(), list.end(), c) != list.end();
}

// Whether c is one of `list` or inside one of them.
bool InsideAny(const TControl* c, std::span<TComponent* const> list) {
    // Starts with the control itself and then climbs, so a listed control counts as inside.
    for (; c; c = c->Parent())
        if (Contains(list, c)) return true;
    return false;
}

TRect Normalized(TPoint a, TPoint b) {
    // A drag from (50, 40) to (10, 60) gives Left 10, Top 40, Right 50 and Bottom 60.
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

bool Touches(const TRect& a, const TRect& b) {
    // Strict comparisons: rectangles that merely share an edge do not touch. An empty rectangle
    // within another one does, which lets a band of no size pick the control under the pointer.
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

} // namespace

TDesignSurface::TDesignSurface(TDesignDocument& doc)
    : FDoc(doc), FLimbo(std::make_unique<TWinControl>(nullptr)) {
    RegisterOverlayClasses();
    TForm* form = Form();
    // Hidden before it gets its window under the form, so that deleted controls parked in it do
    // not show.
    FLimbo->SetVisible(false);
    FLimbo->SetParentWindow(form->Handle());
    form->SetDesigner(this);
    // The form's own OnPaint is set aside, not called, while the surface is there; the destructor
    // puts it back.
    FOldPaint = form->OnPaint;
    form->OnPaint = [this](TObject*) { PaintGrid(); };
    FUndo.OnChange = [this] { Changed(); };
    form->Invalidate();
    UpdateIcons();
}

TDesignSurface::~TDesignSurface() {
    DestroyOverlays(FHandles);
    DestroyOverlays(FGuides);
    DestroyOverlays(FBand);
    // Destroying a parent window destroys its children too, so an icon's handle may be stale by
    // now.
    for (auto& [h, c] : FIcons)
        if (IsWindow(h)) DestroyWindow(h);
    if (TForm* form = Form()) {
        form->SetDesigner(nullptr);
        form->OnPaint = FOldPaint;
    }
}

TForm* TDesignSurface::Form() const {
    return FDoc.Form();
}

// A command keeps this copy, and the copy points back at the surface and its hidden window, so it
// can be used only as long as the surface lives.
TDesignContext TDesignSurface::Context() {
    TDesignContext ctx;
    ctx.Doc = &FDoc;
    ctx.Limbo = FLimbo.get();
    ctx.Removing = [this](TComponent* c) { Forget(c); };
    return ctx;
}

// -- Selection

bool TDesignSurface::IsSelected(const TComponent* c) const {
    return std::find(FSelection.begin(), FSelection.end(), c) != FSelection.end();
}

void TDesignSurface::Select(TComponent* c, bool add) {
    if (!c) return;
    if (!add) FSelection.clear();
    // A component that is already selected keeps its place. The order matters, because the first
    // entry is the reference when arranging.
    if (!IsSelected(c)) FSelection.push_back(c);
    SelectionChanged();
}

void TDesignSurface::SetSelection(std::vector<TComponent*> components) {
    FSelection = std::move(components);
    SelectionChanged();
}

void TDesignSurface::SelectNone() {
    FSelection.clear();
    SelectionChanged();
}

// Only the first selected component counts. A non-visual component, or a control without a parent,
// leads to the form, and the form leads to itself, so repeated calls end there.
void TDesignSurface::SelectParent() {
    if (FSelection.empty()) return;
    TComponent* first = FSelection.front();
    TComponent* parent = Form();
    if (first->IsControl() && first != Form())
        if (TWinControl* p = static_cast<TControl*>(first)->Parent()) parent = p;
    Select(parent);
}

void TDesignSurface::SelectionChanged() {
    UpdateHandles();
    FireEvent(OnSelectionChanged);
}

// Reached through the context's Removing callback before a component leaves the form, so that no
// pointer to it stays in the last press, the selection, the lead or the icons. It fires no event;
// Delete, UndoChange and RedoChange do that once the command has run.
void TDesignSurface::Forget(TComponent* c) {
    if (FLastPress == c) FLastPress = nullptr;
    auto it = std::find(FSelection.begin(), FSelection.end(), c);
    if (it != FSelection.end()) FSelection.erase(it);
    if (FLead == c) FLead = nullptr;
    for (auto i = FIcons.begin(); i != FIcons.end(); ++i)
        if (i->second == c) {
            DestroyWindow(i->first);
            FIcons.erase(i);
            break;
        }
}

// -- Grid

void TDesignSurface::SetGridSize(int size) {
    // At least 1, because PaintGrid and Nudge step by this value. Snap treats 1 as no grid, and
    // PaintGrid draws nothing below 2.
    FGrid = std::max(1, size);
    if (FShowGrid) Form()->Invalidate();
}

void TDesignSurface::SetShowGrid(bool show) {
    if (show == FShowGrid) return;
    FShowGrid = show;
    Form()->Invalidate();
}

int TDesignSurface::Snap(int v) const {
    if (!FSnap || FGrid <= 1) return v;
    // Finds the grid line at or below v. Integer division rounds toward zero, so negative values
    // are shifted first. With a grid of 8, 13 has 8 below it and a rest of 5, which goes up to 16;
    // -3 has -8 below it and also a rest of 5, which goes up to 0.
    const int down = (v >= 0 ? v : v - FGrid + 1) / FGrid * FGrid;
    return v - down >= (FGrid + 1) / 2 ? down + FGrid : down;
}

void TDesignSurface::PaintGrid() {
    if (!FShowGrid || FGrid < 2) return;
    TForm* form = Form();
    HDC dc = form->Canvas()->Handle();
    const TRect client = form->ClientRect();
    // Dots start at the client origin, so they mark the multiples of the grid that Snap gives to
    // controls lying directly on the form.
    for (int y = 0; y < client.Bottom; y += FGrid)
        for (int x = 0; x < client.Right; x += FGrid)
            dc->SetPixel(x, y, clBlack);
}

// -- Geometry

TPoint TDesignSurface::ToForm(TControl* sender, TPoint p) const {
    TForm* form = Form();
    if (!sender || sender == form) return p;
    // Goes by way of the screen, which works however deep the sender is nested.
    return form->ScreenToClient(sender->ClientToScreen(p));
}

TPoint TDesignSurface::FormToClient(const TWinControl* w, TPoint p) const {
    TForm* form = Form();
    if (w == form) return p;
    return w->ScreenToClient(form->ClientToScreen(p));
}

TRect TDesignSurface::FormRect(const TControl* c) const {
    TForm* form = Form();
    if (c == form) return form->ClientRect();
    if (!c->Parent()) return c->BoundsRect();
    // A control's Left and Top are relative to its parent's client area, so the parent converts
    // them, not the control.
    const TPoint at = form->ScreenToClient(c->Parent()->ClientToScreen({c->Left(), c->Top()}));
    return Bounds(at.X, at.Y, c->Width(), c->Height());
}

TRect TDesignSurface::IconRect(const TComponent* c) const {
    const TRect r = ComponentBounds(c);
    // The stored position is a point without size; the icon supplies the fixed size used for
    // drawing and for the band.
    return Bounds(r.Left, r.Top, IconSize, IconSize);
}

// Goes down from the form, at each level into the topmost child under the point. It ends at a
// windowless control, at a windowed one without children, or at a container none of whose children
// is hit. A point that hits nothing gives the form, so the result is not null.
TControl* TDesignSurface::ControlAt(TPoint p) const {
    TWinControl* w = Form();
    for (;;) {
        const TPoint local = FormToClient(w, p);
        TControl* found = nullptr;
        // Windowed children lie above the windowless ones; the last inserted on top.
        for (int pass = 0; pass < 2 && !found; ++pass)
            for (auto it = w->Controls().rbegin(); it != w->Controls().rend(); ++it) {
                TControl* c = *it;
                if (c->IsWindowed() != (pass == 0) || !c->VisibleOrDesigned()) continue;
                if (c->BoundsRect().Contains(local)) {
                    found = c;
                    break;
                }
            }
        if (!found) return w;
        if (!found->IsWindowed()) return found;
        auto* child = static_cast<TWinControl*>(found);
        if (child->ControlCount() == 0) return child;
        w = child;
    }
}

// Descends through windowed children and remembers the last one that accepts controls: over an
// edit box on a panel the answer is the panel. Controls in the excluded list are skipped along
// with their insides, so something being dragged cannot become its own target.
TWinControl* TDesignSurface::ContainerAt(TPoint p, std::span<TComponent* const> without) const {
    TWinControl* container = Form();
    TWinControl* w = Form();
    for (bool deeper = true; deeper;) {
        deeper = false;
        const TPoint local = FormToClient(w, p);
        for (auto it = w->Controls().rbegin(); it != w->Controls().rend(); ++it) {
            TControl* c = *it;
            if (!c->IsWindowed() || !c->VisibleOrDesigned() || Contains(without, c)) continue;
            if (!c->BoundsRect().Contains(local)) continue;
            w = static_cast<TWinControl*>(c);
            if (w->ControlStyle() & csAcceptsControls) container = w;
            deeper = true;
            break;
        }
    }
    return container;
}

String TDesignSurface::UniqueName(const TClassInfo& cls) const {
    const String base = BaseName(cls);
    TForm* form = Form();
    // Takes the first free number, so gaps are filled: with Button1 and Button3 present, the next
    // is Button2. The form's own name is compared separately, because the form is not one of its
    // own components.
    for (int n = 1;; ++n) {
        const String name = base + IntToStr(n);
        if (!form->FindComponent(name) && !SameText(form->Name(), name)) return name;
    }
}

// -- Overlays

void TDesignSurface::DestroyOverlays(std::vector<HWND>& windows) {
    for (HWND h : windows)
        if (IsWindow(h)) DestroyWindow(h);
    windows.clear();
}

namespace {

HWND MakeOverlay(TDesignSurface* surface, HWND parent, const char* cls, const TRect& r) {
    HWND h = CreateWindowEx(0, cls, "", WS_CHILD | WS_VISIBLE, r.Left, r.Top, r.Width(), r.Height(),
                            parent);
    SetWindowUserData(h, surface);
    // Raised above its siblings without being activated, so the form keeps the focus.
    SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return h;
}

// The eight handles around a rectangle, in THandle order.
std::array<TPoint, 8> HandleCentres(const TRect& r) {
    // Right and Bottom lie one past the last pixel, hence the -1. A rectangle from (10, 20) to
    // (50, 40) has its middle at (30, 30) and its top right handle at (49, 20). The points run
    // clockwise from the top left, so opposite handles are four apart and can share one cursor.
    const int cx = r.Left + r.Width() / 2, cy = r.Top + r.Height() / 2;
    return {{{r.Left, r.Top},
             {cx, r.Top},
             {r.Right - 1, r.Top},
             {r.Right - 1, cy},
             {r.Right - 1, r.Bottom - 1},
             {cx, r.Bottom - 1},
             {r.Left, r.Bottom - 1},
             {r.Left, cy}}};
}

} // namespace

void TDesignSurface::UpdateHandles() {
    DestroyOverlays(FHandles);
    TForm* form = Form();
    // No handles during a move or size, when they would have to follow each step. MouseUp and
    // CancelDrag set the mode to None first and call this again.
    if (!form->HandleAllocated() || FMode == TMode::Move || FMode == TMode::Size) return;
    const bool single = FSelection.size() == 1;
    for (TComponent* c : FSelection) {
        if (c == form) continue;
        const TRect r = c->IsControl() ? FormRect(static_cast<TControl*>(c)) : IconRect(c);
        const auto centres = HandleCentres(r);
        for (int i = 0; i < 8; ++i) {
            // A multi-selection shows its corners in grey; they do not size.
            if (!single && i % 2 == 1) continue;
            const TRect box = Bounds(centres[i].X - HandleSize / 2, centres[i].Y - HandleSize / 2,
                                     HandleSize, HandleSize);
            FHandles.push_back(
                MakeOverlay(this, form->Handle(), single ? HandleClass : MultiHandleClass, box));
        }
    }
}

// Brings the icon windows in line with the form: icons of components it no longer owns are
// destroyed, existing ones are moved, and missing ones are created.
void TDesignSurface::UpdateIcons() {
    TForm* form = Form();
    if (!form->HandleAllocated()) return;
    // The icons lie above the controls and below the handles.
    std::vector<std::pair<HWND, TComponent*>> keep;
    for (auto& [h, c] : FIcons)
        if (IsWindow(h) && form->Owns(c))
            keep.emplace_back(h, c);
        else if (IsWindow(h))
            DestroyWindow(h);
    FIcons = std::move(keep);
    for (TComponent* c : form->Components()) {
        if (c->IsControl()) continue;
        HWND h{};
        for (auto& [w, owner] : FIcons)
            if (owner == c) h = w;
        const TRect r = IconRect(c);
        if (!h) {
            h = MakeOverlay(this, form->Handle(), IconClass, r);
            FIcons.emplace_back(h, c);
        } else {
            // Each icon is raised to the top here, which is why the callers that refresh both run
            // UpdateHandles afterwards.
            SetWindowPos(h, HWND_TOP, r.Left, r.Top, r.Width(), r.Height(), SWP_NOACTIVATE);
            InvalidateRect(h, nullptr, true);
        }
    }
}

TComponent* TDesignSurface::IconAt(HWND h) const {
    for (const auto& [w, c] : FIcons)
        if (w == h) return c;
    return nullptr;
}

void TDesignSurface::ClearGuides() {
    DestroyOverlays(FGuides);
    FGuideRects.clear();
}

void TDesignSurface::AddGuide(const TRect& r) {
    // The rectangles are kept beside the windows, so Guides can report them without asking the
    // windows.
    FGuideRects.push_back(r);
    FGuides.push_back(MakeOverlay(this, Form()->Handle(), GuideClass, r));
}

std::vector<TRect> TDesignSurface::Guides() const {
    return FGuideRects;
}

void TDesignSurface::ShowBand(const TRect& r) {
    DestroyOverlays(FBand);
    // Four thin windows instead of one, so the area inside the band stays visible. Sides without
    // any area are left out, and a press that has not moved yet shows no band at all.
    const TRect sides[] = {{r.Left, r.Top, r.Right, r.Top + BandWidth},
                           {r.Left, r.Bottom - BandWidth, r.Right, r.Bottom},
                           {r.Left, r.Top, r.Left + BandWidth, r.Bottom},
                           {r.Right - BandWidth, r.Top, r.Right, r.Bottom}};
    for (const TRect& s : sides)
        if (s.Width() > 0 && s.Height() > 0)
            FBand.push_back(MakeOverlay(this, Form()->Handle(), BandClass, s));
}

LRESULT TDesignSurface::OverlayMessage(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_PAINT && IconAt(h)) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, ps);
        const TRect r = GetClientRect(h);
        dc->FillRect(r, clBtnFace);
        dc->FrameRect(r, clBtnShadow);
        dc->FillRect({r.Left, r.Top, r.Right - 1, r.Top + 1}, clBtnHighlight);
        dc->FillRect({r.Left, r.Top, r.Left + 1, r.Bottom - 1}, clBtnHighlight);
        const TComponent* c = IconAt(h);
        // The palette's picture of the class; without one, the start of its name.
        const std::span<const std::uint8_t> picture =
            FindResource(PaletteResourceType, AnsiUpperCase(c->ClassInfo()->Name));
        TBitmap glyph;
        if (!picture.empty()) glyph.LoadFromBytes(picture);
        if (!glyph.Empty()) {
            const int x = (r.Width() - glyph.Width()) / 2, y = (r.Height() - glyph.Height()) / 2;
            glyph.DrawTo(*dc, Bounds(x, y, glyph.Width(), glyph.Height()), SRCCOPY);
        } else {
            String label = BaseName(*c->ClassInfo()).substr(0, 3);
            dc->SetBkMode(TRANSPARENT);
            dc->SetTextColor(clBtnText);
            const TSize size = dc->TextExtent(label);
            dc->TextOut((r.Width() - size.cx) / 2, (r.Height() - size.cy) / 2, label);
        }
        EndPaint(h, ps);
        return 0;
    }
    if (msg == WM_SETCURSOR) {
        // Answered here: the form would ask its controls and show their cursor.
        auto it = std::find(FHandles.begin(), FHandles.end(), h);
        // Only a single selected control can be sized. Its eight handles lie in THandle order, so
        // the remainder by 4 picks the cursor of the direction.
        const bool sizing =
            it != FHandles.end() && FSelection.size() == 1 && FSelection.front()->IsControl();
        ::qx::SetCursor(sizing ? HandleCursors[(it - FHandles.begin()) % 4] : CursorShape::Arrow);
        return 1;
    }
    if (IsMouseMsg(msg)) {
        TForm* form = Form();
        // The point arrives relative to the overlay, whereas the mouse methods expect it relative
        // to the form.
        const TPoint p = MapWindowPoint(h, form->Handle(), {GET_X_LPARAM(l), GET_Y_LPARAM(l)});
        TMessage m{msg, w, MAKELPARAM(p.X, p.Y), 0};
        if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) {
            if (TComponent* icon = IconAt(h)) {
                MouseDown(p, w, icon, msg == WM_LBUTTONDBLCLK);
                return 0;
            }
            auto it = std::find(FHandles.begin(), FHandles.end(), h);
            if (it != FHandles.end() && FSelection.size() == 1 && FSelection.front() != form &&
                FSelection.front()->IsControl()) {
                // The index is the handle's number, because a single selection creates exactly
                // eight windows in that order.
                FHandle = THandle(it - FHandles.begin());
                FLead = FSelection.front();
                SetFocus(form->Handle());
                // Sizing starts at once, without waiting for a few pixels. BeginDrag destroys the
                // handle windows, the pressed one among them, so the window must not be used after
                // this call.
                BeginDrag(TMode::Size, p);
                return 0;
            }
        }
        // An icon's handle: a press on the icon.
        if ((msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) && FSelection.size() == 1 &&
            !FSelection.front()->IsControl()) {
            MouseDown(p, w, FSelection.front(), msg == WM_LBUTTONDBLCLK);
            return 0;
        }
        // Anything else, such as a press on a guide or on a grey corner, is treated as if the form
        // had received it, so it reaches whatever control lies beneath.
        IsDesignMsg(form, m);
        return 0;
    }
    return DefWindowProc(h, msg, w, l);
}

// -- Messages

bool TDesignSurface::IsDesignMsg(TControl* sender, TMessage& m) {
    // Returning true claims the message for the designer; false leaves it to the control.
    if (m.Msg >= WM_NCMOUSEMOVE && m.Msg <= WM_NCRBUTTONUP) {
        // A control's frame (a scroll bar) is the control: as a press on its client area.
        const TPoint at = Form()->ScreenToClient(MsgPoint(m));
        // The WParam of a frame message holds a hit-test code instead of key flags, so the flags
        // are rebuilt from the keyboard.
        WPARAM keys = 0;
        if (GetKeyState(VK_SHIFT)) keys |= MK_SHIFT;
        if (GetKeyState(VK_CONTROL)) keys |= MK_CONTROL;
        if (m.Msg == WM_NCLBUTTONDOWN || m.Msg == WM_NCLBUTTONDBLCLK)
            MouseDown(at, keys | MK_LBUTTON, sender, m.Msg == WM_NCLBUTTONDBLCLK);
        else if (m.Msg == WM_NCLBUTTONUP)
            MouseUp(at, keys);
        return true;
    }
    if (IsMouseMsg(m.Msg)) {
        const TPoint p = ToForm(sender, MsgPoint(m));
        switch (m.Msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // The sender only tells in which coordinates the point came; the component hit is
            // searched for anew from the form down.
            MouseDown(p, m.WParam, ControlAt(p), m.Msg == WM_LBUTTONDBLCLK);
            break;
        case WM_MOUSEMOVE: MouseMove(p, m.WParam); break;
        case WM_LBUTTONUP: MouseUp(p, m.WParam); break;
        case WM_RBUTTONDOWN:
            // A right click on a component outside the selection selects it first.
            if (TControl* hit = ControlAt(p); hit && !IsSelected(hit)) Select(hit);
            break;
        case WM_RBUTTONUP: FireEvent(OnContextMenu, Form()->ClientToScreen(p)); break;
        default: break;
        }
        return true;
    }
    switch (m.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Keys the surface does not use go to OnShortCut, but either way the control does not get
        // them.
        if (!KeyDown(m.WParam) && OnShortCut) OnShortCut(Word(m.WParam), KeyShiftState());
        return true;
    // Releases and characters are claimed as well, so a control does not get the rest of a key
    // whose press it missed.
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR: return true;
    default: return false;
    }
}

void TDesignSurface::Modified() {
    FDoc.SetModified(true);
    FireEvent(OnModified);
}

void TDesignSurface::Changed() {
    // What an undo took away is gone from the selection already; what it brought back is
    // drawn anew.
    UpdateIcons();
    UpdateHandles();
    Modified();
}

void TDesignSurface::Refresh() {
    // Drops selected components the form no longer owns, which happens when an undo or redo takes
    // them out. It fires no event; its callers do.
    std::vector<TComponent*> kept;
    for (TComponent* c : FSelection)
        if (c == Form() || Form()->Owns(c)) kept.push_back(c);
    FSelection = std::move(kept);
    UpdateIcons();
    UpdateHandles();
}

// -- Mouse

void TDesignSurface::MouseDown(TPoint p, WPARAM keys, TComponent* hit, bool dbl) {
    // The order of the checks decides what a press means: placing comes first, then a double
    // click, a band, the Shift toggle, and last a plain press that may become a move.
    TForm* form = Form();
    // Not every control's window class makes double clicks: a second press soon after on the
    // same component is one.
    const std::uint64_t now = GetTickCount();
    if (!dbl && hit && hit == FLastPress && now - FLastPressTime <= GetDoubleClickTime() &&
        std::abs(p.X - FLastPressAt.X) <= DragThreshold &&
        std::abs(p.Y - FLastPressAt.Y) <= DragThreshold)
        dbl = true;
    // Cleared after a double click, so a quick third press counts as a first one again.
    FLastPress = dbl ? nullptr : hit;
    FLastPressTime = now;
    FLastPressAt = p;
    SetFocus(form->Handle());
    FStart = p;
    FMode = TMode::None;
    if (FPlacing) {
        // While placing, a press on a control does not select it; the component goes into the
        // innermost container there.
        FBandParent = ContainerAt(p, {});
        BeginDrag(TMode::Place, p);
        return;
    }
    if (dbl && hit && hit != form) {
        // The default event gets a handler name unless it has one; the shell opens it.
        const String event = TDesignDocument::DefaultEvent(*hit);
        // Goes through the undo stack, so the new handler name can be undone. An existing name is
        // left as it is.
        if (!event.empty() && FDoc.EventHandler(*hit, event).empty())
            SetEventHandler(*hit, event, FDoc.DefaultHandlerName(*hit, event));
        FireEvent(OnDefaultEvent, *hit);
        return;
    }
    // Ctrl inside a container, or a press on the form's empty part: a band selects.
    const bool ctrl = keys & MK_CONTROL;
    if (!hit || (ctrl && hit->IsControl())) {
        FBandParent = ContainerAt(p, {});
        BeginDrag(TMode::Band, p);
        return;
    }
    if (hit == form) {
        FBandParent = form;
        BeginDrag(TMode::Band, p);
        return;
    }
    // Shift adds or takes out the component and stops there; no drag follows from such a press.
    if (keys & MK_SHIFT) {
        auto it = std::find(FSelection.begin(), FSelection.end(), hit);
        if (it != FSelection.end())
            FSelection.erase(it);
        else
            FSelection.push_back(hit);
        SelectionChanged();
        return;
    }
    // A press on a component that is already selected leaves the selection alone, so a whole group
    // can be dragged by one of its members.
    if (!IsSelected(hit)) Select(hit);
    FLead = hit;
    // A press becomes a move once the mouse goes a few pixels.
    FMode = TMode::Pending;
    // With the capture, moves and the release still arrive when the pointer leaves the form.
    form->SetMouseCapture(true);
}

void TDesignSurface::BeginDrag(TMode mode, TPoint p) {
    TForm* form = Form();
    FStart = p;
    FMode = mode;
    FDragItems.clear();
    FOrdersBefore.clear();
    // Starting bounds and child orders are taken now, before the live drag alters anything; the
    // command made at release needs them as its old state.
    if (mode == TMode::Move || mode == TMode::Size) {
        std::vector<String> parents;
        // Controls inside a selected container are left out, since they move along with it.
        for (TComponent* c : TopLevelParts(FSelection)) {
            if (c == form) continue;
            FDragItems.push_back({c, ComponentBounds(c)});
            if (c->IsControl()) {
                TChildOrder o = CaptureChildOrder(Context(), static_cast<TControl*>(c)->Parent());
                // Each parent is recorded once, however many of its children are dragged.
                if (std::find(parents.begin(), parents.end(), o.Parent) == parents.end()) {
                    parents.push_back(o.Parent);
                    FOrdersBefore.push_back(std::move(o));
                }
            }
        }
        DestroyOverlays(FHandles);
    }
    form->SetMouseCapture(true);
}

void TDesignSurface::MouseMove(TPoint p, WPARAM keys) {
    if (!(keys & MK_LBUTTON) && FMode != TMode::None) {
        // The button went up where we did not see it.
        MouseUp(p, keys);
        return;
    }
    switch (FMode) {
    case TMode::Pending:
        // Enough travel along one axis starts the move; both must stay below the threshold to
        // remain a click.
        if (std::abs(p.X - FStart.X) < DragThreshold && std::abs(p.Y - FStart.Y) < DragThreshold)
            return;
        // Starts from the press point instead of the current one, so the pixels already travelled
        // count in the first step.
        BeginDrag(TMode::Move, FStart);
        DragMove(p);
        return;
    case TMode::Move: DragMove(p); return;
    case TMode::Size: DragSize(p); return;
    case TMode::Band:
    case TMode::Place: ShowBand(Normalized(FStart, p)); return;
    case TMode::None: return;
    }
}

void TDesignSurface::MouseUp(TPoint p, WPARAM) {
    const TMode mode = FMode;
    // Reset before the Finish methods run: they push commands, the stack's OnChange calls
    // UpdateHandles, and that draws nothing while a move or size is on.
    FMode = TMode::None;
    Form()->SetMouseCapture(false);
    switch (mode) {
    case TMode::Move: FinishMove(p); break;
    case TMode::Size: FinishSize(); break;
    case TMode::Band: FinishBand(p); break;
    case TMode::Place: FinishPlace(p); break;
    case TMode::Pending:
    case TMode::None: break;
    }
    DestroyOverlays(FBand);
    ClearGuides();
    UpdateHandles();
    FireEvent(OnStatus, String());
}

void TDesignSurface::Status(const TComponent* c) {
    if (!c || !OnStatus) return;
    const TRect r = ComponentBounds(c);
    // For a control this reads like "TButton Button1: 16, 24, 75 x 25"; a non-visual component
    // shows its position only.
    String s = c->ClassName() + " " + c->Name() + ": " + IntToStr(r.Left) + ", " + IntToStr(r.Top);
    if (c->IsControl()) s += ", " + IntToStr(r.Width()) + " x " + IntToStr(r.Height());
    OnStatus(s);
}

namespace {

// The lines of a rectangle along one axis that guides compare: low edge, centre, high edge.
std::array<int, 3> Lines(const TRect& r, bool horz) {
    return horz ? std::array<int, 3>{r.Left, r.Left + r.Width() / 2, r.Right}
                : std::array<int, 3>{r.Top, r.Top + r.Height() / 2, r.Bottom};
}

} // namespace

// The distance by which the given lines of `r` (a mask of low edge, centre, high edge along
// one axis) would snap to the nearest sibling's line within GuideSnap; 0 when none is near.
// Edges meet edges, centres meet centres.
int TDesignSurface::GuideSnapDistance(const TRect& r, const TWinControl* parent, bool horz,
                                      unsigned lines) const {
    // One more than the limit stands for nothing found. The sign gives the direction: an own edge
    // at 13 and a sibling's at 16 make 3. On a tie the first one found stays.
    int best = GuideSnap + 1;
    const auto mine = Lines(r, horz);
    for (TControl* sib : parent->Controls()) {
        // Selected siblings move along with the drag, so they give no fixed line to snap to.
        if (IsSelected(sib) || !sib->Visible()) continue;
        const auto theirs = Lines(sib->BoundsRect(), horz);
        for (int i = 0; i < 3; ++i) {
            // Bit 0 stands for the low edge, bit 1 for the centre and bit 2 for the high edge. A
            // move passes all three, a size only the edge being held.
            if (!(lines & (1u << i))) continue;
            // A low edge may also meet a sibling's high edge, which lets two controls snap side by
            // side.
            for (int j = 0; j < 3; ++j)
                if ((i == 1) == (j == 1) && std::abs(theirs[j] - mine[i]) < std::abs(best))
                    best = theirs[j] - mine[i];
        }
    }
    return std::abs(best) <= GuideSnap ? best : 0;
}

// A guide line for every line of `r` that a sibling's meets, spanning both.
void TDesignSurface::ShowGuides(const TRect& r, const TWinControl* parent) {
    ClearGuides();
    // This is the form's origin seen from the parent. For a parent whose client area starts at
    // (40, 30) it is (-40, -30), and negating it gives the offset that turns parent coordinates
    // into form coordinates for the guides.
    const TPoint origin = FormToClient(parent, {0, 0});
    const int ox = -origin.X, oy = -origin.Y; // the parent's client origin on the form
    for (TControl* sib : parent->Controls()) {
        if (IsSelected(sib) || !sib->Visible()) continue;
        const TRect s = sib->BoundsRect();
        for (const bool horz : {true, false}) {
            const auto mine = Lines(r, horz), theirs = Lines(s, horz);
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    if ((i == 1) != (j == 1) || mine[i] != theirs[j]) continue;
                    // Equal horizontal positions call for an upright line, one pixel wide and tall
                    // enough to span both controls.
                    if (horz)
                        AddGuide({ox + mine[i], oy + std::min(r.Top, s.Top), ox + mine[i] + 1,
                                  oy + std::max(r.Bottom, s.Bottom)});
                    else
                        AddGuide({ox + std::min(r.Left, s.Left), oy + mine[i],
                                  ox + std::max(r.Right, s.Right), oy + mine[i] + 1});
                }
        }
    }
}

void TDesignSurface::DragMove(TPoint p) {
    if (FDragItems.empty()) return;
    // The pressed component may be missing from the items, because TopLevelParts leaves it out
    // when its container is selected too. The first item then leads.
    const TDragItem* lead = &FDragItems.front();
    for (const TDragItem& d : FDragItems)
        if (d.Component == FLead) lead = &d;
    // With a grid of 8, a lead that starts at Left 13 and is dragged by 6 reaches 19 and snaps to
    // 16, so the step becomes 3.
    int dx = p.X - FStart.X, dy = p.Y - FStart.Y;
    // The lead's corner goes to the grid; everything moves by the same step.
    dx = Snap(lead->Start.Left + dx) - lead->Start.Left;
    dy = Snap(lead->Start.Top + dy) - lead->Start.Top;
    ClearGuides();
    if (lead->Component->IsControl()) {
        const TWinControl* parent = static_cast<TControl*>(lead->Component)->Parent();
        constexpr unsigned AllLines = 7;
        // The guides are tried after the grid and have the last word, so a control can come to
        // rest off the grid when a sibling's line is near.
        const TRect moved = Offset(lead->Start, dx, dy);
        dx += GuideSnapDistance(moved, parent, true, AllLines);
        dy += GuideSnapDistance(moved, parent, false, AllLines);
        ShowGuides(Offset(lead->Start, dx, dy), parent);
    }
    // Places are worked out from the starting bounds, not the current ones, so rounding does not
    // add up over many mouse moves.
    for (const TDragItem& d : FDragItems)
        SetComponentBounds(d.Component, Offset(d.Start, dx, dy));
    UpdateIcons();
    Status(FLead);
}

void TDesignSurface::DragSize(TPoint p) {
    if (FDragItems.empty()) return;
    // Only a single selection can be sized, so there is one item.
    TDragItem& d = FDragItems.front();
    if (!d.Component->IsControl()) return;
    const TWinControl* parent = static_cast<TControl*>(d.Component)->Parent();
    TRect r = d.Start;
    const int dx = p.X - FStart.X, dy = p.Y - FStart.Y;
    const bool left = FHandle == hTopLeft || FHandle == hLeft || FHandle == hBottomLeft;
    const bool right = FHandle == hTopRight || FHandle == hRight || FHandle == hBottomRight;
    const bool top = FHandle == hTopLeft || FHandle == hTop || FHandle == hTopRight;
    const bool bottom = FHandle == hBottomLeft || FHandle == hBottom || FHandle == hBottomRight;
    // The edge the handle holds goes to the grid, then to a sibling's edge near it.
    constexpr unsigned LowEdge = 1, HighEdge = 4;
    // The opposite edge limits each pull, so at least one pixel remains. With Left 16, Right 56, a
    // grid of 8 and a pull of 59, 75 snaps to 72 and is then held at 55, unless a sibling's edge
    // draws it elsewhere.
    if (left) {
        r.Left = Snap(r.Left + dx);
        r.Left = std::min(r.Left + GuideSnapDistance(r, parent, true, LowEdge), r.Right - 1);
    }
    if (right) {
        r.Right = Snap(r.Right + dx);
        r.Right = std::max(r.Right + GuideSnapDistance(r, parent, true, HighEdge), r.Left + 1);
    }
    if (top) {
        r.Top = Snap(r.Top + dy);
        r.Top = std::min(r.Top + GuideSnapDistance(r, parent, false, LowEdge), r.Bottom - 1);
    }
    if (bottom) {
        r.Bottom = Snap(r.Bottom + dy);
        r.Bottom = std::max(r.Bottom + GuideSnapDistance(r, parent, false, HighEdge), r.Top + 1);
    }
    ShowGuides(r, parent);
    SetComponentBounds(d.Component, r);
    Status(d.Component);
}

void TDesignSurface::FinishMove(TPoint p) {
    // The controls already lie at their new places; what remains is to change parents where needed
    // and to record the result.
    TDesignContext ctx = Context();
    std::vector<TLayoutCommand::Entry> entries;
    // Dropped on another container: the controls go into it, where they lie on the screen.
    TWinControl* target = ContainerAt(p, FSelection);
    std::vector<TChildOrder> before = FOrdersBefore;
    bool reparent = false;
    // Only controls can change their parent; non-visual components stay on the form wherever they
    // are dropped.
    for (const TDragItem& d : FDragItems)
        if (d.Component->IsControl() && static_cast<TControl*>(d.Component)->Parent() != target)
            reparent = true;
    // The target's order must be taken before SetParent adds to it. Those of the old parents were
    // taken when the drag began.
    if (reparent) before.push_back(CaptureChildOrder(ctx, target));
    for (const TDragItem& d : FDragItems) {
        TComponent* c = d.Component;
        TLayoutCommand::Entry e;
        e.Target = ctx.RefOf(c);
        e.OldBounds = d.Start;
        if (c->IsControl()) {
            auto* control = static_cast<TControl*>(c);
            e.OldParent = e.NewParent = ctx.RefOf(control->Parent());
            // The second test keeps a control from being put into itself or into something it
            // contains.
            if (control->Parent() != target && !InsideAny(target, FSelection)) {
                // Measured while the old parent still applies, because FormRect depends on it. The
                // bounds are set after SetParent, as they are relative to the target.
                const TRect inForm = FormRect(control);
                const TPoint at = FormToClient(target, {inForm.Left, inForm.Top});
                control->SetParent(target);
                control->SetBounds(at.X, at.Y, inForm.Width(), inForm.Height());
                control->BringToFront();
                e.NewParent = ctx.RefOf(target);
            }
        }
        e.NewBounds = ComponentBounds(c);
        // Unchanged items are dropped, so a drag that ends where it began leaves no undo step.
        if (e.NewBounds != e.OldBounds || e.NewParent != e.OldParent) entries.push_back(e);
    }
    if (entries.empty()) return;
    // Pushed, not run, since the change is made already; the constructor records the resulting
    // child orders right here.
    FUndo.Push(std::make_unique<TLayoutCommand>(ctx, reparent ? "Move into" : "Move",
                                                std::move(entries), std::move(before)));
}

void TDesignSurface::FinishSize() {
    if (FDragItems.empty()) return;
    const TDragItem& d = FDragItems.front();
    const TRect now = ComponentBounds(d.Component);
    // A handle pressed and released without effect adds nothing to the stack.
    if (now == d.Start) return;
    TDesignContext ctx = Context();
    const String parent =
        d.Component->IsControl() ? ctx.RefOf(static_cast<TControl*>(d.Component)->Parent()) : "";
    FUndo.Push(std::make_unique<TLayoutCommand>(
        ctx, "Size",
        std::vector<TLayoutCommand::Entry>{{ctx.RefOf(d.Component), parent, parent, d.Start, now}},
        FOrdersBefore));
}

void TDesignSurface::FinishBand(TPoint p) {
    TForm* form = Form();
    const TRect band = Normalized(FStart, p);
    TWinControl* parent = FBandParent ? FBandParent : form;
    std::vector<TComponent*> picked;
    // Only direct children of the container where the band began are picked, compared in form
    // coordinates.
    for (TControl* c : parent->Controls())
        if (c->VisibleOrDesigned() && Touches(FormRect(c), band)) picked.push_back(c);
    // The icons of non-visual components lie on the form itself, so only a band on the form can
    // catch them.
    if (parent == form)
        for (TComponent* c : form->Components())
            if (!c->IsControl() && Touches(IconRect(c), band)) picked.push_back(c);
    // An empty band selects its container, which is how a plain click on the form selects the
    // form.
    if (picked.empty()) picked.push_back(parent == form ? form : parent);
    SetSelection(std::move(picked));
}

void TDesignSurface::FinishPlace(TPoint p) {
    const TClassInfo* cls = FPlacing;
    // Cleared before anything can return, so one choice from the palette places one component at
    // most.
    FPlacing = nullptr;
    if (!cls || !cls->Create) return;
    TWinControl* parent = FBandParent ? FBandParent : Form();
    const TPoint a = FormToClient(parent, {Snap(FStart.X), Snap(FStart.Y)});
    // Without a real drag the rectangle has no size, which tells Place to keep the size the class
    // starts with.
    TRect r = Bounds(a.X, a.Y, 0, 0);
    if (std::abs(p.X - FStart.X) >= DragThreshold || std::abs(p.Y - FStart.Y) >= DragThreshold) {
        const TRect band = Normalized(FStart, p);
        const TPoint lo = FormToClient(parent, {Snap(band.Left), Snap(band.Top)});
        const TPoint hi = FormToClient(parent, {Snap(band.Right), Snap(band.Bottom)});
        // Both edges may snap to the same grid line. At least one pixel is kept, because Place
        // would read an empty side as a request for the default size.
        r = {lo.X, lo.Y, std::max(hi.X, lo.X + 1), std::max(hi.Y, lo.Y + 1)};
    }
    Place(*cls, parent, r);
}

TComponent* TDesignSurface::Place(const TClassInfo& cls, TWinControl* parent, const TRect& bounds) {
    TForm* form = Form();
    if (!cls.Create) return nullptr;
    if (!parent) parent = form;
    // The form becomes the owner whatever the parent is; UniqueName and the commands find
    // components through the form.
    TComponent* c = cls.Create(form);
    c->SetDesigning(true);
    // Named before the caption is set, because the caption is taken from the name.
    c->SetName(UniqueName(cls));
    if (c->IsControl()) {
        auto* control = static_cast<TControl*>(c);
        // An empty rectangle keeps the size the class's constructor gave.
        const int w = bounds.Width() > 0 ? bounds.Width() : control->Width();
        const int h = bounds.Height() > 0 ? bounds.Height() : control->Height();
        control->SetParent(parent);
        control->SetBounds(bounds.Left, bounds.Top, w, h);
        if (control->ControlStyle() & csSetCaption) control->SetCaption(c->Name());
    } else {
        // A non-visual component's icon goes on the form, where it was placed.
        const TPoint at =
            parent == form
                ? TPoint{bounds.Left, bounds.Top}
                : form->ScreenToClient(parent->ClientToScreen({bounds.Left, bounds.Top}));
        SetComponentBounds(c, Bounds(at.X, at.Y, 0, 0));
    }
    TComponent* one[] = {c};
    // Built only now, when parent, name and bounds are final, because an Insert command records
    // its parts as they stand in the form.
    FUndo.Push(std::make_unique<TComponentsCommand>(Context(), TComponentsCommand::Insert,
                                                    "Place " + cls.Name, one));
    Select(c);
    return c;
}

// -- Keys

void TDesignSurface::CancelDrag() {
    // What the drag moved goes back; nothing is kept on the stack.
    if (FMode == TMode::Move || FMode == TMode::Size)
        for (const TDragItem& d : FDragItems)
            SetComponentBounds(d.Component, d.Start);
    // Bounds are all a drag changes before release; parents and child orders are altered only in
    // FinishMove, so nothing else has to go back.
    FMode = TMode::None;
    FDragItems.clear();
    Form()->SetMouseCapture(false);
    DestroyOverlays(FBand);
    ClearGuides();
    UpdateIcons();
    UpdateHandles();
    FireEvent(OnStatus, String());
}

// Returns whether the key was used; on false, IsDesignMsg offers it to OnShortCut.
bool TDesignSurface::KeyDown(WPARAM key) {
    // While the mouse drags, Escape cancels and the other keys wait: an undo now would take
    // away what the drag holds.
    if (FMode != TMode::None) {
        if (key == VK_ESCAPE) CancelDrag();
        return true;
    }
    const TShiftState shift = KeyShiftState();
    const bool ctrl = shift & ssCtrl, sh = shift & ssShift;
    // Ctrl moves or sizes by single pixels, otherwise by a grid step.
    const int step = ctrl ? 1 : FGrid;
    switch (key) {
    case VK_LEFT: Nudge(-step, 0, sh); return true;
    case VK_RIGHT: Nudge(step, 0, sh); return true;
    case VK_UP: Nudge(0, -step, sh); return true;
    case VK_DOWN: Nudge(0, step, sh); return true;
    case VK_DELETE: Delete(); return true;
    case VK_ESCAPE:
        // Escape first gives up a class waiting to be placed; only without one does it climb to
        // the parent.
        if (FPlacing) {
            FPlacing = nullptr;
            return true;
        }
        SelectParent();
        return true;
    default: break;
    }
    if (!ctrl) return false;
    // The key codes of letters equal their capital characters, so these match whether or not Shift
    // is held.
    switch (key) {
    case 'C': Copy(); return true;
    case 'X': Cut(); return true;
    case 'V': Paste(); return true;
    case 'Z':
        if (sh)
            RedoChange();
        else
            UndoChange();
        return true;
    case 'Y': RedoChange(); return true;
    default: return false;
    }
}

void TDesignSurface::Nudge(int dx, int dy, bool size) {
    TDesignContext ctx = Context();
    std::vector<TLayoutCommand::Entry> entries;
    for (TComponent* c : TopLevelParts(FSelection)) {
        if (c == Form()) continue;
        const TRect r = ComponentBounds(c);
        TRect n = r;
        // The size stops at one pixel: a control 3 wide narrowed by 8 ends up 1 wide. A non-visual
        // component has no size to change, so it stays equal and is skipped below.
        if (size && c->IsControl()) {
            n.Right = std::max(n.Left + 1, n.Right + dx);
            n.Bottom = std::max(n.Top + 1, n.Bottom + dy);
        } else if (!size) {
            // Shifts by the step without snapping, so a control that lies off the grid keeps its
            // distance to it.
            n = Offset(r, dx, dy);
        }
        if (n == r) continue;
        const String parent =
            c->IsControl() ? ctx.RefOf(static_cast<TControl*>(c)->Parent()) : String();
        entries.push_back({ctx.RefOf(c), parent, parent, r, n});
    }
    if (entries.empty()) return;
    // Nothing has moved yet, so the command is planned and run, unlike a drag, which pushes a
    // finished one. Each key press is an undo step of its own.
    FUndo.Run(TLayoutCommand::Planned(ctx, size ? "Size" : "Move", std::move(entries)));
    if (!FSelection.empty()) Status(FSelection.front());
}

// -- Edits

void TDesignSurface::SetProperty(std::span<TComponent* const> targets, const String& path,
                                 const String& valueText) {
    if (targets.empty()) return;
    // All targets change in one command and are undone together. If a setter throws, the exception
    // passes through here and nothing is kept.
    FUndo.Run(std::make_unique<TPropertyCommand>(Context(), targets, path, valueText));
}

void TDesignSurface::SetEventHandler(TComponent& c, const String& event, const String& handler) {
    // Setting the same handler again adds no undo step.
    if (FDoc.EventHandler(c, event) == handler) return;
    FUndo.Run(std::make_unique<TEventCommand>(Context(), c, event, handler));
}

void TDesignSurface::Copy() {
    std::vector<TComponent*> parts = TopLevelParts(FSelection);
    // The form itself cannot be copied; with nothing else selected, the clipboard keeps its
    // content.
    std::erase(parts, static_cast<TComponent*>(Form()));
    if (parts.empty()) return;
    Clipboard().SetAsText(FDoc.CopyText(parts));
}

void TDesignSurface::Cut() {
    // The copy comes first, because Delete empties the selection it reads.
    Copy();
    Delete();
}

void TDesignSurface::Delete() {
    std::vector<TComponent*> parts = TopLevelParts(FSelection);
    std::erase(parts, static_cast<TComponent*>(Form()));
    if (parts.empty()) return;
    auto command = std::make_unique<TComponentsCommand>(Context(), TComponentsCommand::Remove,
                                                        "Delete", parts);
    FUndo.Run(std::move(command));
    // While the command ran, Forget removed the parts from the selection without an event, so
    // listeners are told here.
    SelectionChanged();
}

void TDesignSurface::Paste() {
    const String text = Clipboard().AsText();
    if (text.empty()) return;
    // Into the selected container, else into the parent of the selected control, else the form.
    TWinControl* parent = Form();
    if (FSelection.size() == 1 && FSelection.front()->IsControl()) {
        auto* c = static_cast<TControl*>(FSelection.front());
        if (c->IsWindowed() && (c->ControlStyle() & csAcceptsControls))
            parent = static_cast<TWinControl*>(c);
        else if (c->Parent())
            parent = c->Parent();
    }
    std::vector<TComponent*> pasted = FDoc.Paste(text, parent);
    if (pasted.empty()) return;
    // Set on the pasted components before they are recorded and selected, as Place does for a new
    // one.
    for (TComponent* c : pasted)
        c->SetDesigning(true);
    // The components are in the form already, so the command is pushed, not run. It has to be
    // built before the list is moved into the selection.
    FUndo.Push(std::make_unique<TComponentsCommand>(Context(), TComponentsCommand::Insert, "Paste",
                                                    pasted));
    SetSelection(std::move(pasted));
}

void TDesignSurface::Arrange(TArrange how) {
    if (auto command = ArrangeCommand(Context(), FSelection, how)) FUndo.Run(std::move(command));
}

void TDesignSurface::UndoChange() {
    FUndo.Undo();
    // The stack's OnChange has redrawn the icons and handles; this also clears components from the
    // selection that went out of the form. The event is fired by hand because Refresh does not do
    // it.
    Refresh();
    FireEvent(OnSelectionChanged);
}

void TDesignSurface::RedoChange() {
    FUndo.Redo();
    Refresh();
    FireEvent(OnSelectionChanged);
}

} // namespace qx
