// The classic look of window frames: sizing and dialog frames, borders, the caption bar with
// its system-menu box and buttons, scroll-bar areas, and minimized windows on the desktop.
// One layout serves hit testing, part rectangles and painting, so they always agree.
#include "win/NonClient.h"

#include "win/MenuInternal.h"
#include "win/WindowSystemInternal.h"

#include <algorithm>

namespace qx::NonClient {

namespace {

constexpr int CaptionBar = CaptionHeight - 1; // the bar, without the line below it
constexpr int ButtonSize = CaptionBar;        // system-menu box and caption buttons are square
// The sizing corners reach along each edge as far as the caption's bottom line, which is where
// the frame's corner marks sit.
constexpr int CornerSize = FrameWidth + CaptionHeight;
constexpr int SizingBand = FrameWidth - 2; // coloured part between the two black lines
constexpr int DialogBand = FrameWidth - 1; // coloured part inside the black outer line
constexpr int TitleMargin = 2;             // left gap of a title too long to centre
constexpr int CaptionFontHeight = -13;     // "System", the caption font of the time
constexpr int IconTitleFontHeight = -11;   // "MS Sans Serif" 8 points
constexpr int IconTop = 4;                 // icon's distance from the top of its cell
constexpr int IconTitleGap = 2;            // between the icon and its title
constexpr int IconTitlePad = 1;            // highlight around an active icon's title

enum class FrameKind { None, Border, Dialog, Sizing };

struct Layout {
    FrameKind Kind = FrameKind::None;
    int Frame = 0; // outer frame
    int Edge = 0;  // 3-D client edge of child windows
    TRect Whole;
    bool HasCaption = false;
    TRect Bar;     // caption bar; its black line lies just below it
    TRect MenuBar; // with the line below it
    TRect SysBox, MinBox, MaxBox, Title;
    TRect Body; // inside frame and caption: client edge, scroll bars and client area
    TRect VScroll, HScroll, SizeBox;
    TRect Client;
};

TRect Deflate(TRect r, int n) {
    r.Left += n;
    r.Top += n;
    r.Right -= n;
    r.Bottom -= n;
    r.Right = std::max(r.Right, r.Left);
    r.Bottom = std::max(r.Bottom, r.Top);
    return r;
}

Layout MakeLayout(const Window& w) {
    Layout l;
    l.Whole = Bounds(0, 0, w.Width(), w.Height());
    // The insets decide the frame's thickness; what is left of them after the client edge tells
    // the kind of frame.
    TRect in = NonClientInsets(w.Style, w.ExStyle);
    bool child = w.IsChild();
    l.Edge = child && (w.ExStyle & WS_EX_CLIENTEDGE) ? ClientEdgeWidth : 0;
    l.Frame = std::max(0, in.Left - l.Edge);
    if (l.Frame >= FrameWidth)
        l.Kind = !child && (w.Style & WS_THICKFRAME) ? FrameKind::Sizing : FrameKind::Dialog;
    else if (l.Frame > 0)
        l.Kind = FrameKind::Border;

    TRect inner = Deflate(l.Whole, l.Frame);
    l.HasCaption = (w.Style & WS_CAPTION) == WS_CAPTION;
    if (l.HasCaption) {
        l.Bar = Intersect({inner.Left, inner.Top, inner.Right, inner.Top + CaptionBar}, inner);
        inner.Top = std::min(inner.Top + CaptionHeight, inner.Bottom);
        int left = l.Bar.Left, right = l.Bar.Right;
        // Each part is followed (box) or preceded (buttons) by a one-pixel black separator.
        if (w.Style & WS_SYSMENU) {
            l.SysBox = Intersect({left, l.Bar.Top, left + ButtonSize, l.Bar.Bottom}, l.Bar);
            left += ButtonSize + 1;
        }
        if (w.Style & WS_MAXIMIZEBOX) {
            l.MaxBox = Intersect({right - ButtonSize, l.Bar.Top, right, l.Bar.Bottom}, l.Bar);
            right -= ButtonSize + 1;
        }
        if (w.Style & WS_MINIMIZEBOX) {
            l.MinBox = Intersect({right - ButtonSize, l.Bar.Top, right, l.Bar.Bottom}, l.Bar);
            right -= ButtonSize + 1;
        }
        l.Title = Intersect({left, l.Bar.Top, right, l.Bar.Bottom}, l.Bar);
    }
    l.MenuBar = Internal::MenuBarRect(w);
    if (!l.MenuBar.IsEmpty()) {
        l.MenuBar.Bottom += BorderWidth;
        inner.Top = std::min(l.MenuBar.Bottom, inner.Bottom);
    }
    l.Body = inner;

    TRect s = Deflate(inner, l.Edge);
    bool v = w.Style & WS_VSCROLL, h = w.Style & WS_HSCROLL;
    int corner = v && h ? ScrollBarSize : 0;
    if (v) l.VScroll = Intersect({s.Right - ScrollBarSize, s.Top, s.Right, s.Bottom - corner}, s);
    if (h) l.HScroll = Intersect({s.Left, s.Bottom - ScrollBarSize, s.Right - corner, s.Bottom}, s);
    if (corner) l.SizeBox = Intersect({s.Right - corner, s.Bottom - corner, s.Right, s.Bottom}, s);
    l.Client = ClientAreaInWindow(w);
    return l;
}

LRESULT SizingHit(const TRect& whole, TPoint p) {
    int width = whole.Width(), height = whole.Height();
    bool left = p.X < FrameWidth, right = p.X >= width - FrameWidth;
    bool top = p.Y < FrameWidth, bottom = p.Y >= height - FrameWidth;
    bool nearLeft = p.X < CornerSize, nearRight = p.X >= width - CornerSize;
    bool nearTop = p.Y < CornerSize, nearBottom = p.Y >= height - CornerSize;
    if ((top && nearLeft) || (left && nearTop)) return HTTOPLEFT;
    if ((top && nearRight) || (right && nearTop)) return HTTOPRIGHT;
    if ((bottom && nearLeft) || (left && nearBottom)) return HTBOTTOMLEFT;
    if ((bottom && nearRight) || (right && nearBottom)) return HTBOTTOMRIGHT;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    if (top) return HTTOP;
    return HTBOTTOM;
}

// A ring of width n just inside r.
void FillRing(DeviceContext& dc, const TRect& r, int n, TColor c) {
    if (r.IsEmpty()) return;
    TRect hole = Deflate(r, n);
    dc.FillRect({r.Left, r.Top, r.Right, hole.Top}, c);
    dc.FillRect({r.Left, hole.Bottom, r.Right, r.Bottom}, c);
    dc.FillRect({r.Left, hole.Top, hole.Left, hole.Bottom}, c);
    dc.FillRect({hole.Right, hole.Top, r.Right, hole.Bottom}, c);
}

void PaintSizingFrame(DeviceContext& dc, const Layout& l, bool active) {
    const TRect& r = l.Whole;
    FillRing(dc, r, 1, clWindowFrame);
    FillRing(dc, Deflate(r, 1), SizingBand, active ? clActiveBorder : clInactiveBorder);
    FillRing(dc, Deflate(r, 1 + SizingBand), 1, clWindowFrame);
    // Corner marks: short lines across the coloured band where the corner zones end.
    int b0 = 1, b1 = 1 + SizingBand;
    if (r.Width() > 2 * CornerSize) {
        for (int x : {CornerSize - 1, r.Width() - CornerSize}) {
            dc.FillRect({x, b0, x + 1, b1}, clWindowFrame);
            dc.FillRect({x, r.Height() - b1, x + 1, r.Height() - b0}, clWindowFrame);
        }
    }
    if (r.Height() > 2 * CornerSize) {
        for (int y : {CornerSize - 1, r.Height() - CornerSize}) {
            dc.FillRect({b0, y, b1, y + 1}, clWindowFrame);
            dc.FillRect({r.Width() - b1, y, r.Width() - b0, y + 1}, clWindowFrame);
        }
    }
}

void PaintDialogFrame(DeviceContext& dc, const Layout& l, bool active) {
    FillRing(dc, l.Whole, 1, clWindowFrame);
    FillRing(dc, Deflate(l.Whole, 1), DialogBand, active ? clActiveCaption : clInactiveCaption);
}

// The sunken 3-D edge: grey and white outside, black and face colour inside.
void PaintClientEdge(DeviceContext& dc, const TRect& r) {
    if (r.Width() < 2 || r.Height() < 2) return;
    auto bevel = [&](const TRect& e, TColor topLeft, TColor bottomRight) {
        dc.FillRect({e.Left, e.Top, e.Right - 1, e.Top + 1}, topLeft);
        dc.FillRect({e.Left, e.Top, e.Left + 1, e.Bottom - 1}, topLeft);
        dc.FillRect({e.Left, e.Bottom - 1, e.Right, e.Bottom}, bottomRight);
        dc.FillRect({e.Right - 1, e.Top, e.Right, e.Bottom}, bottomRight);
    };
    bevel(r, clBtnShadow, clBtnHighlight);
    bevel(Deflate(r, 1), clBlack, clBtnFace);
}

void PaintSysBox(DeviceContext& dc, const TRect& box) {
    dc.FillRect(box, clBtnFace);
    // A white bar with a black outline and a grey shadow, as the box of the time shows it.
    int x = box.Left, y = box.Top;
    dc.FrameRect({x + 2, y + 7, x + 15, y + 11}, clBlack);
    dc.FillRect({x + 3, y + 8, x + 14, y + 10}, clWhite);
    dc.FillRect({x + 3, y + 11, x + 16, y + 12}, clBtnShadow);
    dc.FillRect({x + 15, y + 8, x + 16, y + 11}, clBtnShadow);
}

enum class ButtonGlyph { Down, Up, Restore };

// A triangle of four rows, 7 pixels at its base, centred on column cx.
void Triangle(DeviceContext& dc, int cx, int top, bool pointsUp) {
    constexpr int Rows = 4;
    for (int i = 0; i < Rows; ++i) {
        int half = pointsUp ? i : Rows - 1 - i;
        dc.FillRect({cx - half, top + i, cx + half + 1, top + i + 1}, clBtnText);
    }
}

void PaintCaptionButton(DeviceContext& dc, const TRect& r, ButtonGlyph g) {
    if (r.IsEmpty()) return;
    dc.FillRect(r, clBtnFace);
    dc.FillRect({r.Left, r.Top, r.Right - 1, r.Top + 1}, clBtnHighlight);
    dc.FillRect({r.Left, r.Top, r.Left + 1, r.Bottom - 1}, clBtnHighlight);
    dc.FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom}, clBtnShadow);
    dc.FillRect({r.Right - 1, r.Top, r.Right, r.Bottom}, clBtnShadow);
    dc.FillRect({r.Left + 1, r.Bottom - 2, r.Right - 1, r.Bottom - 1}, clBtnShadow);
    dc.FillRect({r.Right - 2, r.Top + 1, r.Right - 1, r.Bottom - 1}, clBtnShadow);
    // The face spans columns 1..15 and rows 1..15 of the button.
    int cx = r.Left + 8, y = r.Top;
    switch (g) {
    case ButtonGlyph::Down: Triangle(dc, cx, y + 7, false); break;
    case ButtonGlyph::Up: Triangle(dc, cx, y + 6, true); break;
    case ButtonGlyph::Restore:
        Triangle(dc, cx, y + 3, true);
        Triangle(dc, cx, y + 10, false);
        break;
    }
}

// Restores the clip region when a part is done with its own.
class ClipScope {
public:
    explicit ClipScope(DeviceContext& dc) : FDc(dc), FSaved(dc.ClipRegion()) {}
    ~ClipScope() { FDc.SetClipRegion(FSaved); }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

private:
    DeviceContext& FDc;
    Region FSaved;
};

void PaintCaption(const Window& w, DeviceContext& dc, const Layout& l, bool active) {
    TColor bg = active ? clActiveCaption : clInactiveCaption;
    dc.FillRect(l.Bar, bg);
    dc.FillRect({l.Bar.Left, l.Bar.Bottom, l.Bar.Right, l.Bar.Bottom + 1}, clWindowFrame);
    if (!l.SysBox.IsEmpty()) {
        PaintSysBox(dc, l.SysBox);
        dc.FillRect({l.SysBox.Right, l.Bar.Top, l.SysBox.Right + 1, l.Bar.Bottom}, clWindowFrame);
    }
    for (const TRect* b : {&l.MinBox, &l.MaxBox}) {
        if (b->IsEmpty()) continue;
        dc.FillRect({b->Left - 1, l.Bar.Top, b->Left, l.Bar.Bottom}, clWindowFrame);
        ButtonGlyph g = b == &l.MinBox ? ButtonGlyph::Down
                        : w.Maximized  ? ButtonGlyph::Restore
                                       : ButtonGlyph::Up;
        PaintCaptionButton(dc, *b, g);
    }
    if (w.Text.empty() || l.Title.IsEmpty()) return;
    ClipScope clip(dc);
    dc.IntersectClipRect(l.Title);
    dc.SetFont(Font::Create(LogFont{"System", CaptionFontHeight}));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(active ? clCaptionText : clInactiveCaptionText);
    TSize ext = dc.TextExtent(w.Text);
    // Centred when it fits; otherwise it starts at the left and the buttons cut it off.
    int x = ext.cx <= l.Title.Width() ? l.Title.Left + (l.Title.Width() - ext.cx) / 2
                                      : l.Title.Left + TitleMargin;
    int y = l.Title.Top + (l.Title.Height() - ext.cy) / 2;
    dc.TextOut(x, y, w.Text);
}

// A picture of a window, for minimized windows without an icon of their own.
void PaintDefaultIcon(DeviceContext& dc, TPoint at) {
    auto fill = [&](int l, int t, int r, int b, TColor c) {
        dc.FillRect({at.X + l, at.Y + t, at.X + r, at.Y + b}, c);
    };
    fill(2, 3, 30, 29, clBlack);  // frame
    fill(3, 4, 8, 9, clSilver);   // system-menu box
    fill(9, 4, 29, 9, clNavy);    // caption
    fill(3, 10, 29, 28, clWhite); // client area
    for (int y : {13, 17, 21})
        fill(6, y, 24, y + 1, clGray); // lines of text
    fill(6, 24, 16, 25, clGray);
}

void PaintIconImage(DeviceContext& dc, const IconImage& icon, TPoint at, const TRect& cell) {
    const Surface& img = icon.Image;
    std::size_t pixels = std::size_t(img.Width()) * std::size_t(img.Height());
    bool masked = icon.Mask.size() >= pixels; // a short mask is ignored: the picture shows whole
    // Only the part inside the cell, however large the picture.
    int x0 = std::max(0, cell.Left - at.X), x1 = std::min(img.Width(), cell.Right - at.X);
    int y0 = std::max(0, cell.Top - at.Y), y1 = std::min(img.Height(), cell.Bottom - at.Y);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            if (masked && icon.Mask[std::size_t(y) * std::size_t(img.Width()) + std::size_t(x)])
                continue;
            dc.SetPixel(at.X + x, at.Y + y, PixelToColor(img.GetPixel(x, y)));
        }
}

} // namespace

LRESULT HitTest(const Window& w, TPoint p) {
    Layout l = MakeLayout(w);
    if (!l.Whole.Contains(p)) return HTNOWHERE;
    if (w.Minimized) return HTCAPTION;
    if (l.Client.Contains(p)) return HTCLIENT;
    if (!Deflate(l.Whole, l.Frame).Contains(p))
        return l.Kind == FrameKind::Sizing ? SizingHit(l.Whole, p) : HTBORDER;
    if (l.HasCaption && p.Y <= l.Bar.Bottom) {
        if (l.SysBox.Contains(p)) return HTSYSMENU;
        if (l.MinBox.Contains(p)) return HTMINBUTTON;
        if (l.MaxBox.Contains(p)) return HTMAXBUTTON;
        return HTCAPTION;
    }
    if (l.MenuBar.Contains(p)) return HTMENU;
    if (l.VScroll.Contains(p)) return HTVSCROLL;
    if (l.HScroll.Contains(p)) return HTHSCROLL;
    return HTBORDER; // the client edge and the square between two scroll bars
}

TRect PartRect(const Window& w, LRESULT part) {
    Layout l = MakeLayout(w);
    switch (part) {
    case HTSYSMENU: return l.SysBox;
    case HTMINBUTTON: return l.MinBox;
    case HTMAXBUTTON: return l.MaxBox;
    case HTCAPTION: return l.Title;
    default: return {};
    }
}

void Paint(const Window& w, DeviceContext& dc, bool active) {
    Layout l = MakeLayout(w);
    switch (l.Kind) {
    case FrameKind::Sizing: PaintSizingFrame(dc, l, active); break;
    case FrameKind::Dialog: PaintDialogFrame(dc, l, active); break;
    case FrameKind::Border: FillRing(dc, l.Whole, l.Frame, clWindowFrame); break;
    case FrameKind::None: break;
    }
    if (l.Edge) PaintClientEdge(dc, l.Body);
    if (l.HasCaption) PaintCaption(w, dc, l, active);
    if (!l.MenuBar.IsEmpty()) Internal::PaintMenuBar(w, dc);
    if (!l.VScroll.IsEmpty()) dc.FillRect(l.VScroll, clScrollBar);
    if (!l.HScroll.IsEmpty()) dc.FillRect(l.HScroll, clScrollBar);
    if (!l.SizeBox.IsEmpty()) dc.FillRect(l.SizeBox, clBtnFace);
}

void PaintIconic(const Window& w, DeviceContext& dc, const TRect& cell, bool active) {
    ClipScope clip(dc);
    dc.IntersectClipRect(cell);
    bool own = w.Icon && !w.Icon->Image.IsEmpty();
    int iw = own ? w.Icon->Image.Width() : IconSize;
    TPoint at{cell.Left + (cell.Width() - iw) / 2, cell.Top + IconTop};
    if (own)
        PaintIconImage(dc, *w.Icon, at, cell);
    else
        PaintDefaultIcon(dc, at);
    if (w.Text.empty()) return;

    dc.SetFont(Font::Create(LogFont{"MS Sans Serif", IconTitleFontHeight}));
    int top = cell.Top + IconTop + IconSize + IconTitleGap;
    TRect text{0, 0, cell.Width() - 2 * IconTitlePad, 0};
    dc.DrawText(w.Text, text, DT_CALCRECT | DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    int tw = std::min(text.Width(), cell.Width() - 2 * IconTitlePad);
    int left = cell.Left + (cell.Width() - tw) / 2;
    TRect r{left, top, left + tw, std::min(top + text.Height(), cell.Bottom - IconTitlePad)};
    TRect back = r;
    InflateRect(back, IconTitlePad, IconTitlePad);
    dc.FillRect(back, active ? clActiveCaption : clBackground);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(active ? clCaptionText : clWindowText);
    dc.DrawText(w.Text, r, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
}

} // namespace qx::NonClient
