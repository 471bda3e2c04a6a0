/*
 * Draws a panel from the outside in (outer bevel, border, inner bevel, fill, caption) and keeps
 * the area left for children in step with it. InnerRect works out that area from the same widths
 * Paint uses, so a frame setter must both realign and repaint. Paint also remembers the caption's
 * line, which InvalidateCaption later uses for a smaller repaint.
 */
#include "ui/CustomPanel.h"

#include "ui/Canvas.h"
#include "ui/Font.h"
#include "ui/Frame3D.h"

#include <algorithm>

namespace qx {

namespace {

void BevelColors(TPanelBevel bevel, TColor& top, TColor& bottom) {
    top = bevel == bvLowered ? clBtnShadow : clBtnHighlight;
    bottom = bevel == bvLowered ? clBtnHighlight : clBtnShadow;
}

// No more outlines than the rectangle can hold, so that a huge width costs nothing.
int FittingWidth(const TRect& r, int width) {
    // Outlines take a pixel from both sides, so half the shorter side, rounded up, fills the
    // rectangle: 185 by 41 holds (41 + 1) / 2 = 21.
    const int room = std::max(0, (std::min(r.Width(), r.Height()) + 1) / 2);
    return std::clamp(width, 0, room);
}

constexpr unsigned AlignmentFormat(TAlignment a) {
    switch (a) {
    case taLeftJustify: return DT_LEFT;
    case taRightJustify: return DT_RIGHT;
    case taCenter: break;
    }
    return DT_CENTER;
}

} // namespace

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) {
    SetControlStyle(csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csOpaque |
                    csDoubleClicks | csReplicatable);
    SetBounds(0, 0, 185, 41);
    SetColor(DefaultColor);
}

TCustomPanel::~TCustomPanel() = default;

const TClassInfo& TCustomPanel::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TCustomPanel, TCustomControl>("TCustomPanel").Abstract().Build();
    return info;
}

void TCustomPanel::SetAlignment(TAlignment a) {
    FAlignment = a;
    Invalidate();
}

void TCustomPanel::SetBevelInner(TPanelBevel b) {
    FBevelInner = b;
    FrameChanged();
}

void TCustomPanel::SetBevelOuter(TPanelBevel b) {
    FBevelOuter = b;
    FrameChanged();
}

void TCustomPanel::SetBevelWidth(Integer w) {
    // The width is a count of outlines: at least one.
    FBevelWidth = std::max<Integer>(w, 1);
    FrameChanged();
}

void TCustomPanel::SetBorderWidth(Integer w) {
    FBorderWidth = std::max<Integer>(w, 0);
    FrameChanged();
}

void TCustomPanel::SetBorderStyle(TBorderStyle s) {
    // Setting the same style again must not cost a new window; a real change does, because
    // CreateParams turns the style into WS_BORDER only at creation.
    if (s == FBorderStyle) return;
    FBorderStyle = s;
    RecreateWnd();
}

void TCustomPanel::FrameChanged() {
    Realign();
    Invalidate();
}

void TCustomPanel::CreateParams(TCreateParams& p) {
    TCustomControl::CreateParams(p);
    if (FBorderStyle == bsSingle) p.Style |= WS_BORDER;
}

TRect TCustomPanel::InnerRect() const {
    TRect r = ClientRect();
    int inset = FBorderWidth;
    if (FBevelOuter != bvNone) inset += FBevelWidth;
    if (FBevelInner != bvNone) inset += FBevelWidth;
    InflateRect(r, -inset, -inset);
    // Insets wider than the panel would cross the edges over. With a width of 10 and an inset of
    // 6, left is 6 and right 4, so right becomes 6 and the area is empty, not negative.
    if (r.Right < r.Left) r.Right = r.Left;
    if (r.Bottom < r.Top) r.Bottom = r.Top;
    return r;
}

void TCustomPanel::InvalidateCaption() {
    if (!HandleAllocated()) return;
    if (FCaptionLine.IsEmpty()) return Invalidate();
    InvalidateRect(Handle(), &FCaptionLine, !(ControlStyle() & csOpaque));
}

void TCustomPanel::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    TColor top, bottom;
    if (FBevelOuter != bvNone) {
        BevelColors(FBevelOuter, top, bottom);
        Frame3D(c, r, top, bottom, FittingWidth(r, FBevelWidth));
    }
    Frame3D(c, r, Color(), Color(), FittingWidth(r, FBorderWidth));
    if (FBevelInner != bvNone) {
        BevelColors(FBevelInner, top, bottom);
        Frame3D(c, r, top, bottom, FittingWidth(r, FBevelWidth));
    }
    const TRect inner = InnerRect();
    c->Brush()->SetColor(Color());
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(inner);
    c->Brush()->SetStyle(bsClear);
    c->SetFont(Font());
    const int textHeight = c->TextHeight("W");
    TRect line = inner;
    // May start above the inner area when the text is taller: from 1 to 11 with a height of 16
    // gives (12 - 16) / 2 = -2.
    line.Top = (inner.Top + inner.Bottom - textHeight) / 2;
    line.Bottom = line.Top + textHeight;
    FCaptionLine = line;
    const String text = Caption();
    c->Handle()->DrawText(text, line, DT_EXPANDTABS | DT_VCENTER | AlignmentFormat(FAlignment));
}

} // namespace qx
