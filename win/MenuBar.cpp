// The menu bar in a window's frame: one row of items below the caption, drawn and hit-tested
// from one layout.
#include "win/MenuInternal.h"
#include "win/NonClient.h"

namespace qx::Internal {

namespace {

constexpr int BarItemPad = 6; // on each side of an item's text

// Null for a child, a minimized window, no menu or a stale menu handle. Layout, painting and
// hit-testing all ask here, so they agree on whether there is a bar.
const MenuRec* BarOf(const Window& w) {
    if (w.IsChild() || w.Minimized || !w.Menu) return nullptr;
    return FindMenu(w.Menu);
}

} // namespace

TRect MenuBarRect(const Window& w) {
    if (!BarOf(w)) return {};
    TRect in = NonClientInsets(w.Style, w.ExStyle);
    // With an inset of 4 and a width of 6 the right edge would be 2; max holds it at 4, giving an
    // empty bar, not an inverted one.
    int right = std::max(in.Left, w.Width() - in.Left); // the frame is the same on both sides
    TRect r{in.Left, in.Top, right, in.Top + NonClient::MenuBarHeight};
    r.Bottom = std::min(r.Bottom, std::max(r.Top, w.Height() - in.Bottom));
    return r;
}

// The extra border width is the line PaintMenuBar draws under the bar.
int MenuBarInset(const Window& w) {
    return BarOf(w) ? NonClient::MenuBarHeight + NonClient::BorderWidth : 0;
}

std::vector<TRect> MenuBarItemRects(const Window& w) {
    std::vector<TRect> rects;
    const MenuRec* bar = BarOf(w);
    if (!bar) return rects;
    TRect r = MenuBarRect(w);
    DeviceContext dc;
    dc.SetFont(MenuFont());
    int x = r.Left;
    for (const MenuItemRec& it : bar->Items) {
        // A separator takes no width but still gets a rectangle, so indexes match the menu's
        // items. A label 30 wide gives 30 + 2 * 6 = 42.
        int width = IsSeparator(it) ? 0 : dc.TextExtent(ItemLabel(it.Text)).cx + 2 * BarItemPad;
        rects.push_back({x, r.Top, x + width, r.Bottom});
        x += width;
    }
    return rects;
}

int MenuBarItemAt(const Window& w, TPoint p) {
    std::vector<TRect> rects = MenuBarItemRects(w);
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (rects[i].Contains(p)) return int(i);
    return -1;
}

void PaintMenuBar(const Window& w, DeviceContext& dc) {
    const MenuRec* bar = BarOf(w);
    if (!bar) return;
    TRect r = MenuBarRect(w);
    dc.FillRect(r, clMenu);
    dc.FillRect({r.Left, r.Bottom, r.Right, r.Bottom + NonClient::BorderWidth}, clWindowFrame);
    std::vector<TRect> rects = MenuBarItemRects(w);
    dc.SetFont(MenuFont());
    dc.SetBkMode(TRANSPARENT);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const MenuItemRec& it = bar->Items[i];
        // Item rectangles can run past the bar's right end; the part outside is not drawn.
        TRect ir = Intersect(rects[i], r);
        if (IsSeparator(it) || ir.IsEmpty()) continue;
        // The menu loop marks the selected title through this flag in SetBarHot.
        bool hot = it.Flags & MF_HILITE;
        if (hot) dc.FillRect(ir, clHighlight);
        dc.SetTextColor(IsInactive(it) ? clGrayText : hot ? clHighlightText : clMenuText);
        // The '&' stays in for DrawText to underline the mnemonic, though the width was measured
        // without it.
        String text = it.Text.substr(0, it.Text.find('\t'));
        dc.DrawText(text, ir, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

} // namespace qx::Internal
