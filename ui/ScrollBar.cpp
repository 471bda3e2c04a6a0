/*
 * Draws a scroll bar and turns mouse, keyboard and timer input into position changes. Arrows,
 * trough and keys go through DoScroll, which offers the new position to OnScroll and then stores
 * the answer with SetPosition; dragging the thumb does the same from MouseMove. Position and range
 * are stored only by SetParams, so clamping and OnChange happen there. FPressedPart, set by
 * MouseDown and cleared by EndPress, links the press, the repeat timer and the pressed look.
 */
#include "ui/ScrollBar.h"

#include "ui/Canvas.h"
#include "ui/Frame3D.h"
#include "ui/RegisterClasses.h"
#include "win/WinApi.h"

#include <algorithm>

namespace qx {

namespace {

// The window timer of the auto-repeat.
constexpr UINT RepeatTimerId = 1;
// The arrow head: this many columns (or rows), each two pixels longer than the last.
constexpr int ArrowHeadDepth = 4;
// The focus rectangle lies inside the thumb's outline and bevel.
constexpr int ThumbFocusInset = 3;

// The lower limit wins when lo lies above hi.
long long Clamp(long long v, long long lo, long long hi) {
    return std::max(lo, std::min(v, hi));
}

} // namespace

TScrollBar::TScrollBar(TComponent* owner) : TCustomControl(owner) {
    SetControlStyle(csFramed | csCaptureMouse | csOpaque);
    SetBounds(0, 0, 121, GetSystemMetrics(SM_CYHSCROLL));
    // The same constant is the stored default in the property table, so the two have to agree.
    SetTabStop(DefaultTabStop);
}

TScrollBar::~TScrollBar() = default;

const TClassInfo& TScrollBar::StaticClassInfo() {
    static const TClassInfo info = [] {
        ClassBuilder<TScrollBar, TCustomControl> b("TScrollBar");
        PublishControl(b, ppAlign | ppCtl3D | ppDragProps | ppEnabled);
        b.Int("LargeChange", &TScrollBar::LargeChange, &TScrollBar::SetLargeChange,
              DefaultLargeChange)
            .Int("Max", &TScrollBar::Max, &TScrollBar::SetMax, DefaultMax)
            .Int("Min", &TScrollBar::Min, &TScrollBar::SetMin, DefaultMin);
        PublishControl(b, ppParentCtl3D | ppParentShowHint | ppPopupMenu);
        // Position comes after Max and Min because SetPosition clamps to the current range: a 500
        // set before its Max would be cut to 100.
        b.Enum("Kind", &TScrollBar::Kind, &TScrollBar::SetKind, {"sbHorizontal", "sbVertical"},
               DefaultKind)
            .Int("Position", &TScrollBar::Position, &TScrollBar::SetPosition, DefaultPosition);
        PublishControl(b, ppShowHint);
        b.Int("SmallChange", &TScrollBar::SmallChange, &TScrollBar::SetSmallChange,
              DefaultSmallChange);
        PublishControl(b, ppTabOrder | ppTabStop | ppVisible);
        b.Event("OnChange", &TScrollBar::OnChange);
        PublishControl(b, ppDragEvents | ppOnEnter | ppOnExit | ppOnKeyDown | ppOnKeyPress |
                              ppOnKeyUp);
        b.Event("OnScroll", &TScrollBar::OnScroll);
        return b.Build();
    }();
    return info;
}

void TScrollBar::SetKind(TScrollBarKind k) {
    if (k == FKind) return;
    FKind = k;
    // The bar turns: a stored size is already the turned one.
    if (!Loading()) SetBounds(Left(), Top(), Height(), Width());
    Invalidate();
}

// The range is stored before the position is clamped and Change runs, so a handler sees the new
// values. Lowering Max from 100 to 50 with the position at 80 moves it to 50 and fires OnChange;
// with Min 10 and Max 5 the position is 10.
void TScrollBar::SetParams(Integer position, Integer min, Integer max) {
    const bool rangeChanged = min != FMin || max != FMax;
    FMin = min;
    FMax = max;
    const Integer clamped = Integer(Clamp(position, min, std::max(min, max)));
    if (clamped != FPosition) {
        FPosition = clamped;
        Invalidate();
        Change();
    } else if (rangeChanged) {
        Invalidate();
    }
}

// A step of zero or less would leave the bar still or move it the wrong way, so 1 is the least.
void TScrollBar::SetSmallChange(Integer v) {
    FSmallChange = std::max<Integer>(v, 1);
}

void TScrollBar::SetLargeChange(Integer v) {
    FLargeChange = std::max<Integer>(v, 1);
}

void TScrollBar::Change() {
    if (OnChange) OnChange(this);
}

void TScrollBar::Scroll(TScrollCode code, Integer& pos) {
    if (OnScroll) OnScroll(this, code, pos);
}

int TScrollBar::Length() const {
    return FKind == sbHorizontal ? Width() : Height();
}

int TScrollBar::Thickness() const {
    return FKind == sbHorizontal ? Height() : Width();
}

int TScrollBar::ArrowLength() const {
    const int size = GetSystemMetrics(FKind == sbHorizontal ? SM_CYHSCROLL : SM_CXVSCROLL);
    // On a short bar the arrows share the length: with a system size of 16 and a length of 20,
    // each gets 10.
    return std::max(0, std::min(size, Length() / 2));
}

int TScrollBar::ThumbLength() const {
    // The thumb of the time: a square button, whatever the range.
    return GetSystemMetrics(FKind == sbHorizontal ? SM_CYHSCROLL : SM_CXVSCROLL);
}

int TScrollBar::TrackRange() const {
    // The thumb's end lines lie over the arrows' inner lines at either end.
    return Length() - 2 * ArrowLength() - ThumbLength() + 2;
}

// With a system size of 16 the shortest bar that shows a thumb is 46 long, as 46 - 32 - 16 + 2 =
// 0. Without a thumb the trough has no parts, so a press there does nothing.
bool TScrollBar::HasThumb() const {
    return Enabled() && FMax > FMin && TrackRange() >= 0 &&
           ArrowLength() == GetSystemMetrics(FKind == sbHorizontal ? SM_CYHSCROLL : SM_CXVSCROLL);
}

// Maps the position onto the track, rounding down. With length 121 and a system size of 16 the
// track range is 75, so in 0..100 position 0 starts the thumb at 15, position 50 at 15 + 37 = 52
// and position 100 at 90.
int TScrollBar::ThumbStart() const {
    const long long range = FMax - FMin;
    const long long offset = range > 0 ? (FPosition - FMin) * (long long)TrackRange() / range : 0;
    return ArrowLength() - 1 + int(offset);
}

TRect TScrollBar::AlongRect(int from, int to) const {
    if (FKind == sbHorizontal) return {from, 0, to, Height()};
    return {0, from, Width(), to};
}

TRect TScrollBar::PartRect(TScrollPart part) const {
    const int len = Length(), arrow = ArrowLength();
    const bool thumb = HasThumb();
    const int ts = thumb ? ThumbStart() : len;
    const int te = thumb ? ts + ThumbLength() : len;
    switch (part) {
    case spLineUp: return AlongRect(0, arrow);
    case spLineDown: return AlongRect(len - arrow, len);
    case spThumb: return thumb ? AlongRect(ts, te) : TRect{};
    case spPageUp: return thumb ? AlongRect(arrow, ts) : TRect{};
    case spPageDown: return thumb ? AlongRect(te, len - arrow) : TRect{};
    case spNone: break;
    }
    return {};
}

TScrollBar::TScrollPart TScrollBar::PartAt(TPoint p) const {
    if (!ClientRect().Contains(p)) return spNone;
    // The thumb first: its end lines overlap the arrows'.
    for (TScrollPart part : {spThumb, spLineUp, spLineDown, spPageUp, spPageDown})
        if (PartRect(part).Contains(p)) return part;
    return spNone;
}

// The sum is made in long long and clamped before it is narrowed, so a step near the limits of
// Integer does not wrap. OnScroll is called even when the bar is already at its end. It may change
// scrollPos, and SetPosition clamps what it leaves there.
void TScrollBar::DoScroll(TScrollCode code) {
    long long pos = FPosition;
    switch (code) {
    case scLineUp: pos -= FSmallChange; break;
    case scLineDown: pos += FSmallChange; break;
    case scPageUp: pos -= FLargeChange; break;
    case scPageDown: pos += FLargeChange; break;
    case scTop: pos = FMin; break;
    case scBottom: pos = FMax; break;
    default: break;
    }
    Integer scrollPos = Integer(Clamp(pos, FMin, std::max(FMin, FMax)));
    Scroll(code, scrollPos);
    SetPosition(scrollPos);
}

void TScrollBar::StartRepeat(Word delay) {
    if (!HandleAllocated()) return;
    // Without a timer left the bar still steps once per press, as the system's own does.
    FRepeating = SetTimer(Handle(), RepeatTimerId, delay) != 0;
    FFastRepeat = false;
}

void TScrollBar::StopRepeat() {
    if (FRepeating && HandleAllocated()) KillTimer(Handle(), RepeatTimerId);
    FRepeating = false;
    FFastRepeat = false;
}

void TScrollBar::RepeatTick() {
    if (!FFastRepeat) {
        FFastRepeat = true;
        // Setting a timer with the same window and id replaces the old one, so the long first
        // delay gives way to the short interval.
        SetTimer(Handle(), RepeatTimerId, RepeatInterval);
    }
    // The timer keeps running while the mouse is off the part, so stepping resumes when it comes
    // back.
    if (!FPressedOver) return;
    switch (FPressedPart) {
    case spLineUp: DoScroll(scLineUp); break;
    case spLineDown: DoScroll(scLineDown); break;
    case spPageUp:
    case spPageDown: {
        // Paging stops once the thumb has reached the point that was pressed.
        const TPoint at = FKind == sbHorizontal ? TPoint{FTrackPoint, Height() / 2}
                                                : TPoint{Width() / 2, FTrackPoint};
        // Take length 121, a system size of 16, range 0..100, LargeChange 10 and a press at 60
        // with the position at 0. The thumb covers 45 to 60 at position 40, PartAt then answers
        // spThumb, and paging ends there.
        if (PartAt(at) != FPressedPart) break;
        DoScroll(FPressedPart == spPageUp ? scPageUp : scPageDown);
        break;
    }
    default: break;
    }
}

// The press is cleared before the handlers run, so a second call, such as a cancel after the
// release, sends nothing more. A thumb release reports scPosition and then scEndScroll, other
// parts only scEndScroll. What a handler writes to pos is not stored in the position.
void TScrollBar::EndPress() {
    StopRepeat();
    const bool wasThumb = FPressedPart == spThumb;
    const bool held = FPressedPart != spNone;
    FPressedPart = spNone;
    FPressedOver = false;
    if (!held) return;
    Integer pos = FPosition;
    if (wasThumb) Scroll(scPosition, pos);
    Scroll(scEndScroll, pos);
    Invalidate();
}

void TScrollBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != mbLeft || !Enabled()) return;
    if (TabStop() && CanFocus() && !Focused()) SetFocus();
    const TPoint p{x, y};
    FPressedPart = PartAt(p);
    FPressedOver = FPressedPart != spNone;
    FTrackPoint = AlongOf(p);
    // An arrow or the trough steps once right away, and the timer adds the later steps. The thumb
    // only notes where it was gripped, so that it does not jump to the mouse when the drag begins.
    switch (FPressedPart) {
    case spLineUp: DoScroll(scLineUp); break;
    case spLineDown: DoScroll(scLineDown); break;
    case spPageUp: DoScroll(scPageUp); break;
    case spPageDown: DoScroll(scPageDown); break;
    case spThumb: FDragOffset = AlongOf(p) - ThumbStart(); break;
    case spNone: return;
    }
    if (FPressedPart != spThumb) StartRepeat(FirstRepeatDelay);
    Invalidate();
}

void TScrollBar::MouseMove(TShiftState shift, int x, int y) {
    TCustomControl::MouseMove(shift, x, y);
    if (FPressedPart == spNone) return;
    const TPoint p{x, y};
    if (FPressedPart == spThumb) {
        const int range = TrackRange();
        // Taking off the grip and the track's origin leaves the thumb's offset, held to the track
        // when the mouse goes past either end. With a range of 75 over 0..100, offset 38 gives
        // (3800 + 37) / 75 = 51 and offset 75 gives 100.
        const long long offset = Clamp(AlongOf(p) - FDragOffset - (ArrowLength() - 1), 0, range);
        const long long span = FMax - FMin;
        // Rounded to the nearest position, so that each end of the track reaches its limit.
        Integer pos = Integer(range > 0 ? FMin + (offset * span + range / 2) / range : FMin);
        Scroll(scTrack, pos);
        SetPosition(pos);
        return;
    }
    // The point follows the mouse, so held paging heads for where the mouse is now.
    FTrackPoint = AlongOf(p);
    const bool over = PartAt(p) == FPressedPart;
    if (over != FPressedOver) {
        FPressedOver = over;
        Invalidate();
    }
}

void TScrollBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) EndPress();
    TCustomControl::MouseUp(button, shift, x, y);
}

void TScrollBar::KeyDown(Word& key, TShiftState shift) {
    TCustomControl::KeyDown(key, shift);
    // The inherited call gets key by reference and may change it before it is read here. All four
    // arrow keys work for both kinds of bar.
    switch (key) {
    case VK_LEFT:
    case VK_UP: DoScroll(scLineUp); break;
    case VK_RIGHT:
    case VK_DOWN: DoScroll(scLineDown); break;
    case VK_PRIOR: DoScroll(scPageUp); break;
    case VK_NEXT: DoScroll(scPageDown); break;
    case VK_HOME: DoScroll(scTop); break;
    case VK_END: DoScroll(scBottom); break;
    default: return;
    }
    Integer pos = FPosition;
    Scroll(scEndScroll, pos);
}

void TScrollBar::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case WM_TIMER:
        // A tick already queued when the timer was stopped finds FRepeating false and goes to the
        // inherited handling.
        if (m.WParam == RepeatTimerId && FRepeating) {
            RepeatTick();
            return;
        }
        break;
    case WM_CANCELMODE:
    case CM_CANCELMODE: EndPress(); break;
    default: break;
    }
    TCustomControl::Dispatch(m);
}

void TScrollBar::WMGetDlgCode(TMessage& m) {
    // Asks dialog-style key handling to leave the arrow keys to the bar instead of moving the
    // focus with them.
    m.Result = DLGC_WANTARROWS;
}

void TScrollBar::WMSetFocus(TMessage& m) {
    TCustomControl::WMSetFocus(m);
    // Paint draws the focus rectangle only while focused, so gaining or losing the focus needs a
    // repaint.
    Invalidate();
}

void TScrollBar::WMKillFocus(TMessage& m) {
    TCustomControl::WMKillFocus(m);
    Invalidate();
}

void TScrollBar::DestroyWnd() {
    // The timer belongs to the window, so it is stopped while the handle still exists.
    StopRepeat();
    TCustomControl::DestroyWnd();
}

void TScrollBar::DrawRaised(TCanvas* c, TRect r) {
    // A black outline, then the face: one pixel of light, two of shadow.
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clWindowFrame);
    c->FrameRect(r);
    InflateRect(r, -1, -1);
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(r);
    Frame3D(c, r, clBtnHighlight, clBtnShadow, 1);
    // The light side takes the face colour here, so only the shadow gets a second line.
    Frame3D(c, r, clBtnFace, clBtnShadow, 1);
}

void TScrollBar::DrawArrow(TCanvas* c, TScrollPart part) {
    TRect r = PartRect(part);
    if (r.IsEmpty()) return;
    const bool pressed = FPressedPart == part && FPressedOver;
    if (pressed) {
        // Pushed in: flat, with only a shadow line at the top and the left.
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(clWindowFrame);
        c->FrameRect(r);
        TRect face = r;
        InflateRect(face, -1, -1);
        c->Brush()->SetColor(clBtnFace);
        c->FillRect(face);
        c->Pen()->SetWidth(1);
        c->Pen()->SetColor(clBtnShadow);
        c->MoveTo(face.Left, face.Bottom - 1);
        c->LineTo(face.Left, face.Top);
        c->LineTo(face.Right, face.Top);
    } else {
        DrawRaised(c, r);
    }
    // The head points to the end the arrow moves towards.
    const bool towardsMin = part == spLineUp;
    const TColor ink = Enabled() ? clBtnText : clBtnShadow;
    const int shift = pressed ? 1 : 0;
    const int cx = (r.Left + r.Right) / 2 + shift, cy = (r.Top + r.Bottom) / 2 + shift;
    for (int k = 0; k < ArrowHeadDepth; ++k) {
        // For k from 0 to 3 the columns or rows lie at -2, -1, 0, 1 towards Min and at 1, 0, -1,
        // -2 towards Max. They are 1, 3, 5 and 7 pixels long, so the tip comes first.
        const int along = towardsMin ? -ArrowHeadDepth / 2 + k : ArrowHeadDepth / 2 - 1 - k;
        if (FKind == sbHorizontal)
            c->Handle()->FillRect({cx + along, cy - k, cx + along + 1, cy + k + 1}, ink);
        else
            c->Handle()->FillRect({cx - k, cy + along, cx + k + 1, cy + along + 1}, ink);
    }
}

void TScrollBar::Paint() {
    TCanvas* c = Canvas();
    const TRect client = ClientRect();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clScrollBar);
    c->FillRect(client);
    c->Brush()->SetColor(clWindowFrame);
    c->FrameRect(client);

    if ((FPressedPart == spPageUp || FPressedPart == spPageDown) && FPressedOver) {
        // The trough being paged through shows inverted, inside the frame lines.
        TRect page = PartRect(FPressedPart);
        if (FKind == sbHorizontal)
            InflateRect(page, 0, -1);
        else
            InflateRect(page, -1, 0);
        c->Handle()->InvertRect(page);
    }
    DrawArrow(c, spLineUp);
    DrawArrow(c, spLineDown);
    // The thumb is painted after the arrows because it covers their inner border lines.
    if (!HasThumb()) return;
    const TRect thumb = PartRect(spThumb);
    DrawRaised(c, thumb);
    if (Focused()) {
        TRect focus = thumb;
        InflateRect(focus, -ThumbFocusInset, -ThumbFocusInset);
        c->Brush()->SetColor(clBtnFace);
        c->DrawFocusRect(focus);
    }
}

} // namespace qx
