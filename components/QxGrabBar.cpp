#include "components/QxGrabBar.h"

#include "rtl/Exceptions.h"
#include "ui/AlignLock.h"
#include "ui/Application.h"
#include "ui/Brush.h"
#include "ui/Canvas.h"
#include "ui/ClassRegistry.h"
#include "ui/Pen.h"
#include "ui/RegisterClasses.h"
#include "win/DcGuard.h"

#include <algorithm>
#include <exception>
#include <unordered_map>

namespace qx {

// The bar's procedure on its parent's window. It lives as long as someone holds the procedure:
// the window, a procedure hooked above it that passes messages on to it, or a message being
// handled. Once the bar has left the chain, Bar is null and the procedure only passes on.
struct TQxGrabBar::THookLink {
    TQxGrabBar* Bar = nullptr;
    WNDPROC Saved;
    const WndProcFn* Proc = nullptr;

    ~THookLink() { Registry().erase(Proc); }

    // Every bar procedure that exists, so that an unhook can walk a chain of them.
    static std::unordered_map<const WndProcFn*, THookLink*>& Registry() {
        // Never destroyed: procedures held by windows may outlive static destruction.
        static auto* links = new std::unordered_map<const WndProcFn*, THookLink*>;
        return *links;
    }

    // The bar procedure in the chain from `top` whose saved procedure is `below`; null when
    // a procedure of someone else lies between.
    static THookLink* Above(const WndProcFn* top, const WndProcFn* below) {
        auto& links = Registry();
        // Each step goes one procedure down; more steps than links means a loop.
        for (std::size_t step = 0; top && step <= links.size(); ++step) {
            auto it = links.find(top);
            if (it == links.end()) return nullptr;
            if (it->second->Saved.get() == below) return it->second;
            top = it->second->Saved.get();
        }
        return nullptr;
    }
};

TQxGrabBar::TQxGrabBar(TComponent* owner) : TCustomControl(owner) {
    // The fields start at their defaults where they are declared; here only what acts.
    SetWidth(5);
    SetCursor(crVSplit);
    SetThickness(DefaultThickness);
}

TQxGrabBar::~TQxGrabBar() {
    // A bar freed in the middle of a drag leaves the cursor free.
    if (FConfined) ClipCursor(nullptr);
    Unhook();
}

const TClassInfo& TQxGrabBar::StaticClassInfo() {
    static const TClassInfo info = [] {
        ClassBuilder<TQxGrabBar, TCustomControl> b("TQxGrabBar");
        b.Enum("BorderStyle", &TQxGrabBar::BorderStyle, &TQxGrabBar::SetBorderStyle,
               {"bsNone", "bsSingle"}, DefaultBorderStyle)
            .Enum("Style", &TQxGrabBar::Style, &TQxGrabBar::SetStyle,
                  {"qxgbHorizontal", "qxgbVertical"}, DefaultStyle)
            // The bar's height or width: always written.
            .Int("Thickness", &TQxGrabBar::Thickness, &TQxGrabBar::SetThickness)
            .Component("WindowA", &TQxGrabBar::WindowA, &TQxGrabBar::SetWindowA)
            .Component("WindowB", &TQxGrabBar::WindowB, &TQxGrabBar::SetWindowB)
            .Event("OnMove", &TQxGrabBar::OnMove);
        PublishControl(b, ppColor | ppCtl3D | ppParentColor | ppParentCtl3D | ppParentShowHint |
                              ppShowHint | ppVisible | ppMouseEvents);
        return b.Build();
    }();
    return info;
}

void TQxGrabBar::SetBorderStyle(TBorderStyle value) {
    if (value == FBorderStyle) return;
    FBorderStyle = value;
    Invalidate();
}

void TQxGrabBar::SetStyle(TGrabBarStyle value) {
    if (value == FStyle) return;
    FStyle = value;
    // The old span side becomes the new thickness.
    if (FStyle == qxgbHorizontal) {
        SetCursor(crVSplit);
        if (!Loading()) SetHeight(Width());
    } else {
        SetCursor(crHSplit);
        if (!Loading()) SetWidth(Height());
    }
    ReSpan();
}

Integer TQxGrabBar::Thickness() const {
    return Integer(FStyle == qxgbHorizontal ? Height() : Width());
}

void TQxGrabBar::SetThickness(Integer value) {
    if (value == Thickness() || value < 0) return;
    if (FStyle == qxgbHorizontal)
        SetHeight(value);
    else
        SetWidth(value);
}

void TQxGrabBar::SetWindowA(TWinControl* value) {
    if (value == FWindowA || value == this) return;
    FWindowA = value;
    if (value) value->FreeNotification(this);
    ReLayout();
}

void TQxGrabBar::SetWindowB(TWinControl* value) {
    if (value == FWindowB || value == this) return;
    FWindowB = value;
    if (value) value->FreeNotification(this);
    ReLayout();
}

void TQxGrabBar::Notification(TComponent* component, TOperation operation) {
    TCustomControl::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == FWindowA)
        FWindowA = nullptr;
    else if (component == FWindowB)
        FWindowB = nullptr;
}

void TQxGrabBar::SetParent(TWinControl* parent) {
    Unhook();
    TCustomControl::SetParent(parent);
    Hook();
    ReSpan();
    ReLayout();
}

void TQxGrabBar::SetBounds(int left, int top, int width, int height) {
    TCustomControl::SetBounds(left, top, width, height);
    ReLayout();
}

void TQxGrabBar::Hook() {
    if (!Parent()) return;
    const HWND wnd = Parent()->Handle();
    auto link = std::make_shared<THookLink>();
    link->Bar = this;
    link->Saved = GetWindowProc(wnd);
    FHookProc = MakeWndProc([link](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        if (TQxGrabBar* bar = link->Bar) {
            // The parent's own dispatch reports its exceptions; this runs before it.
            GuardDispatch([&] { bar->ParentMessage(msg, w); });
        }
        // Read after the bar's handling: an unhook below may have spliced the chain.
        const WNDPROC next = link->Saved;
        return CallWindowProc(next, h, msg, w, l);
    });
    link->Proc = FHookProc.get();
    THookLink::Registry()[link->Proc] = link.get();
    FHook = link;
    FHookedWnd = wnd;
    SetWindowProc(wnd, FHookProc);
}

void TQxGrabBar::Unhook() {
    if (FHook) {
        FHook->Bar = nullptr;
        // The window the hook went on; a re-created parent window was never hooked.
        if (IsWindow(FHookedWnd)) {
            const WNDPROC current = GetWindowProc(FHookedWnd);
            if (current == FHookProc)
                SetWindowProc(FHookedWnd, FHook->Saved);
            else if (THookLink* above = THookLink::Above(current.get(), FHookProc.get()))
                // Another bar hooked later: it passes on to what this one found from now on.
                above->Saved = FHook->Saved;
            // Otherwise someone else's procedure lies above: this one stays in the chain and
            // only passes messages on.
        }
    }
    FHook.reset();
    FHookProc.reset();
    FHookedWnd = NullWnd;
}

void TQxGrabBar::ParentMessage(UINT msg, WPARAM w) {
    if (msg == WM_SIZE && w != SIZE_MINIMIZED) {
        ReSpan();
        ReLayout();
    }
}

void TQxGrabBar::ReSpan() {
    if (!Parent()) return;
    if (FStyle == qxgbHorizontal)
        SetBounds(0, Top(), Parent()->ClientWidth(), Thickness());
    else
        SetBounds(Left(), 0, Thickness(), Parent()->ClientHeight());
}

void TQxGrabBar::ReLayout() {
    TWinControl* parent = Parent();
    if (!parent) return;
    TAlignLock lock(*parent);
    const bool horizontal = FStyle == qxgbHorizontal;
    if (FWindowA) {
        if (horizontal)
            FWindowA->SetHeight(Top() - FWindowA->Top());
        else
            FWindowA->SetWidth(Left() - FWindowA->Left());
    }
    if (FWindowB) {
        TWinControl* b = FWindowB;
        if (horizontal) {
            const int t = Top() + Thickness();
            b->SetBounds(b->Left(), t, b->Width(), b->Top() + b->Height() - t);
        } else {
            const int l = Left() + Thickness();
            b->SetBounds(l, b->Top(), b->Left() + b->Width() - l, b->Height());
        }
    }
    lock.Release();
}

void TQxGrabBar::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(Color());
    int i = 0;
    if (FBorderStyle == bsSingle) {
        c->Pen()->SetColor(clWindowFrame);
        i = 1;
    } else {
        c->Pen()->SetColor(Color());
    }
    c->Rectangle(ClientRect());
    if (Ctl3D()) {
        const int w = Width(), h = Height();
        c->Pen()->SetColor(clWhite);
        c->MoveTo(i, h - i - 1);
        c->LineTo(i, i);
        c->LineTo(w - i - 1, i);
        c->Pen()->SetColor(clGray);
        c->LineTo(w - i - 1, h - i - 1);
        c->LineTo(i, h - i - 1);
    }
}

void TQxGrabBar::Dispatch(TMessage& m) {
    if (m.Msg == CM_CANCELMODE || m.Msg == WM_CANCELMODE) {
        CMCancelMode(m);
        return;
    }
    TCustomControl::Dispatch(m);
}

void TQxGrabBar::CMCancelMode(TMessage& m) {
    TCustomControl::Dispatch(m);
    EndDrag();
}

void TQxGrabBar::CMCtl3DChanged(TMessage& m) {
    TCustomControl::CMCtl3DChanged(m);
    Invalidate();
}

void TQxGrabBar::WMMove(TMessage& m) {
    TCustomControl::WMMove(m);
    ReSpan();
}

void TQxGrabBar::WMSize(TMessage& m) {
    TCustomControl::WMSize(m);
    ReSpan();
}

void TQxGrabBar::Invert(const TRect& r, bool eraseOld) {
    if (!Parent()) return;
    // The parent's client area without clipping its children: the feedback shows over them.
    TDcGuard ctx(Parent()->Handle(),
                 GetDCEx(Parent()->Handle(), nullptr, DCX_CACHE | DCX_PARENTCLIP));
    if (eraseOld && !FDragRect.IsEmpty()) ctx->InvertRect(FDragRect);
    ctx->InvertRect(r);
}

void TQxGrabBar::DragRange(int& low, int& high) const {
    const bool horizontal = FStyle == qxgbHorizontal;
    const int half = Thickness() / 2;
    const int client = horizontal ? Parent()->ClientHeight() : Parent()->ClientWidth();
    // The cursor stays within half a thickness of the near edge and one pixel less of the
    // far one, so the bar's edge goes from 0 to client - 2 * half.
    low = 0;
    high = std::max(low, client - 2 * half);
    int windowLow = low, windowHigh = high;
    if (FWindowA) windowLow = std::max(windowLow, horizontal ? FWindowA->Top() : FWindowA->Left());
    if (FWindowB) {
        const int far = horizontal ? FWindowB->Top() + FWindowB->Height()
                                   : FWindowB->Left() + FWindowB->Width();
        windowHigh = std::min(windowHigh, far - Thickness());
    }
    // Windows that leave no room at all do not trap the bar.
    if (windowLow <= windowHigh) {
        low = windowLow;
        high = windowHigh;
    }
}

TRect TQxGrabBar::DragRectAt(TPoint p) const {
    if (!Parent()) return {};
    int low = 0, high = 0;
    DragRange(low, high);
    const int half = Thickness() / 2;
    if (FStyle == qxgbHorizontal)
        return Bounds(0, std::clamp(p.Y - half, low, high), Parent()->ClientWidth(), Thickness());
    return Bounds(std::clamp(p.X - half, low, high), 0, Thickness(), Parent()->ClientHeight());
}

void TQxGrabBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    if (!Parent() || button != mbLeft) return;
    TRect r = Parent()->ClientRect();
    const TPoint origin = Parent()->ClientOrigin();
    OffsetRect(r, origin.X, origin.Y);
    int low = 0, high = 0;
    DragRange(low, high);
    const int half = Thickness() / 2;
    if (FStyle == qxgbHorizontal) {
        r.Top = origin.Y + low + half;
        r.Bottom = origin.Y + high + half + 1;
    } else {
        r.Left = origin.X + low + half;
        r.Right = origin.X + high + half + 1;
    }
    ClipCursor(&r);
    FConfined = true;
    FDragRect = BoundsRect();
    Invert(FDragRect, false);
}

void TQxGrabBar::MouseMove(TShiftState shift, int x, int y) {
    TCustomControl::MouseMove(shift, x, y);
    if (!(shift & ssLeft) || !Parent()) return;
    const TPoint p = Parent()->ScreenToClient(ClientToScreen({x, y}));
    const TRect n = DragRectAt(p);
    if (EqualRect(n, FDragRect) || n.IsEmpty()) return;
    Invert(n, true);
    FDragRect = n;
}

void TQxGrabBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseUp(button, shift, x, y);
    if (button != mbLeft) return;
    ClipCursor(nullptr);
    FConfined = false;
    if (!FDragRect.IsEmpty()) {
        Invert(FDragRect, false);
        const TRect old = BoundsRect();
        // Through the bounds change the windows follow.
        if (FStyle == qxgbHorizontal)
            SetTop(FDragRect.Top);
        else
            SetLeft(FDragRect.Left);
        TRect overlap;
        if (IntersectRect(overlap, FDragRect, old)) {
            Invalidate();
            Update();
        }
    }
    FDragRect = {};
    Move();
}

void TQxGrabBar::EndDrag() {
    if (!FDragRect.IsEmpty()) Invert(FDragRect, false);
    FDragRect = {};
    if (FConfined) ClipCursor(nullptr);
    FConfined = false;
}

void TQxGrabBar::Move() {
    if (OnMove) OnMove(this);
}

} // namespace qx
