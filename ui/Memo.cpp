/*
 * Shows a list of lines as multi-line text inside a frame. The string list holds the text, and a
 * change to it, through SetText or through Lines, reaches the handler set in the constructor,
 * which asks for a repaint and, outside loading, fires OnChange. The setters for the look store
 * their value and invalidate, while scroll bars are window styles and need a new window. Paint
 * reads all this state afresh and counts the lines it draws.
 */
#include "ui/Memo.h"

#include "ui/Canvas.h"
#include "ui/Font.h"
#include "ui/Frame3D.h"
#include "ui/RegisterClasses.h"

#include <algorithm>

namespace qx {

namespace {

// The sunken frame of the 3-D look: two outlines.
constexpr int Frame3DWidth = 2;

} // namespace

TMemo::TMemo(TComponent* owner) : TCustomControl(owner), FLines(std::make_unique<TStringList>()) {
    SetControlStyle(csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks | csOpaque);
    SetBounds(0, 0, 185, 89);
    SetColor(DefaultColor);
    SetParentColor(DefaultParentColor);
    SetTabStop(DefaultTabStop);
    // While the component is loading, new lines are repainted but not reported, so filling Lines
    // from a form description does not fire OnChange.
    FLines->OnChange = [this](TObject*) {
        Invalidate();
        if (!Loading()) Change();
    };
}

TMemo::~TMemo() {
    // The handler captures this, so it is detached before the members and the base class are torn
    // down.
    FLines->OnChange = nullptr;
}

const TClassInfo& TMemo::StaticClassInfo() {
    // Built once, on the first call. The inherited properties are published in groups between the
    // memo's own, which keeps the names alphabetical with the events last.
    static const TClassInfo info = [] {
        ClassBuilder<TMemo, TCustomControl> b("TMemo");
        PublishControl(b, ppAlign);
        b.Enum("Alignment", &TMemo::Alignment, &TMemo::SetAlignment,
               {"taLeftJustify", "taRightJustify", "taCenter"}, DefaultAlignment)
            .Enum("BorderStyle", &TMemo::BorderStyle, &TMemo::SetBorderStyle,
                  {"bsNone", "bsSingle"}, DefaultBorderStyle);
        PublishControl(b, ppColor | ppCtl3D | ppDragProps | ppEnabled | ppFont);
        b.Object("Lines", &TMemo::Lines);
        PublishControl(b, ppParentColor | ppParentCtl3D | ppParentFont | ppParentShowHint |
                              ppPopupMenu);
        b.Bool("ReadOnly", &TMemo::ReadOnly, &TMemo::SetReadOnly, DefaultReadOnly)
            .Enum("ScrollBars", &TMemo::ScrollBars, &TMemo::SetScrollBars,
                  {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"}, DefaultScrollBars);
        PublishControl(b, ppShowHint | ppTabOrder | ppTabStop | ppVisible);
        b.Bool("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap, DefaultWordWrap)
            .Event("OnChange", &TMemo::OnChange);
        PublishControl(b, ppOnClick | ppOnDblClick | ppDragEvents | ppOnEnter | ppOnExit |
                              ppOnKeyDown | ppOnKeyPress | ppOnKeyUp | ppOnMouseDown |
                              ppOnMouseMove | ppOnMouseUp);
        return b.Build();
    }();
    return info;
}

String TMemo::GetText() const {
    return FLines->Text();
}

void TMemo::SetText(const String& s) {
    // Setting the text that GetText returns changes nothing and fires no OnChange. Otherwise the
    // list's handler does the repainting, so there is no Invalidate here.
    if (s == FLines->Text()) return;
    FLines->SetText(s);
}

void TMemo::SetAlignment(TAlignment a) {
    if (a == FAlignment) return;
    FAlignment = a;
    Invalidate();
}

void TMemo::SetBorderStyle(TBorderStyle s) {
    if (s == FBorderStyle) return;
    FBorderStyle = s;
    Invalidate();
}

void TMemo::SetScrollBars(TScrollStyle s) {
    if (s == FScrollBars) return;
    FScrollBars = s;
    // The bars belong to the window's frame.
    RecreateWnd();
}

void TMemo::SetWordWrap(bool v) {
    if (v == FWordWrap) return;
    FWordWrap = v;
    Invalidate();
}

void TMemo::Change() {
    if (OnChange) OnChange(this);
}

void TMemo::CreateParams(TCreateParams& p) {
    TCustomControl::CreateParams(p);
    if (FScrollBars == ssVertical || FScrollBars == ssBoth) p.Style |= WS_VSCROLL;
    if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) p.Style |= WS_HSCROLL;
}

// Must agree with the outlines Paint draws, because TextRect places the text by this width.
int TMemo::FrameWidth() const {
    if (FBorderStyle == bsNone) return 0;
    return Ctl3D() ? Frame3DWidth : 1;
}

TRect TMemo::TextRect() const {
    TRect r = ClientRect();
    const int frame = FrameWidth();
    // With a client area of 185 by 89 and the 3-D frame, the text area runs from (3, 2) to (182,
    // 87). In a client area too small for the frame the sides would cross, so the checks below
    // make the rectangle empty instead.
    InflateRect(r, -frame - TextMargin, -frame);
    if (r.Right < r.Left) r.Right = r.Left;
    if (r.Bottom < r.Top) r.Bottom = r.Top;
    return r;
}

void TMemo::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    if (FBorderStyle == bsSingle) {
        if (Ctl3D()) {
            // Each call draws one outline and shrinks r by 1, so the fill below covers only the
            // inside.
            Frame3D(c, r, clBtnShadow, clBtnHighlight, 1);
            Frame3D(c, r, clWindowFrame, clBtnFace, 1);
        } else {
            c->Brush()->SetStyle(bsSolid);
            c->Brush()->SetColor(clWindowFrame);
            c->FrameRect(r);
            InflateRect(r, -1, -1);
        }
    }
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(r);

    c->SetFont(Font());
    // Disabled text is grey, as in the disabled edit controls of the system.
    if (!Enabled()) c->Font()->SetColor(clGrayText);
    // The background is already filled; a clear brush lets the text go over it without boxes of
    // its own.
    c->Brush()->SetStyle(bsClear);
    unsigned format = DT_NOPREFIX | DT_EXPANDTABS;
    if (FWordWrap) format |= DT_WORDBREAK;
    switch (FAlignment) {
    case taLeftJustify: format |= DT_LEFT; break;
    case taRightJustify: format |= DT_RIGHT; break;
    case taCenter: format |= DT_CENTER; break;
    }
    const TRect area = TextRect();
    HDC dc = c->Handle();
    // Only the lines in the part being painted are drawn; those above it are only measured,
    // those below are not looked at.
    const TRect clip = c->ClipRect();
    const int bottom = std::min(area.Bottom, clip.Bottom);
    const int rowHeight = c->TextHeight("W");
    FPaintedLines = 0;
    int y = area.Top;
    for (const String& line : FLines->Lines()) {
        if (y >= bottom) break;
        // Clipped to the text area by DrawText itself.
        TRect lineRect{area.Left, y, area.Right, area.Bottom};
        // An empty line still takes its height.
        if (line.empty()) {
            y += rowHeight;
            continue;
        }
        int height = rowHeight;
        // A line whose first row reaches into the clip is drawn without measuring. One whose first
        // row lies above may still wrap into it: with rows of 16, y = 10 and clip.Top = 40, a
        // single row ends at 26 and is skipped, while three rows end at 58 and are drawn.
        if (y + rowHeight <= clip.Top) {
            TRect measured = lineRect;
            height = dc->DrawText(line, measured, format | DT_CALCRECT);
        }
        if (y + height <= clip.Top) {
            y += height;
            continue;
        }
        y += dc->DrawText(line, lineRect, format);
        ++FPaintedLines;
    }
}

void TMemo::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // The focus moves before the inherited handling, which therefore runs with the memo already
    // focused.
    if (button == mbLeft && CanFocus() && !Focused()) SetFocus();
    TCustomControl::MouseDown(button, shift, x, y);
}

} // namespace qx
