/*
 * Shows a hint as a popup window that starts hidden and takes neither focus nor input.
 * CalcHintRect measures the text, and ActivateHint stores it as the caption, places the window and
 * makes it visible. CMVisibleChanged then shows or hides the real window, and Paint draws border,
 * fill and caption with the same margins that were measured.
 */
#include "ui/HintWindow.h"

#include "ui/Canvas.h"
#include "ui/Font.h"

namespace qx {

namespace {
constexpr int HintMarginX = 2; // text inset from the border, in pixels
constexpr int HintMarginY = 1;
} // namespace

THintWindow::THintWindow(TComponent* owner) : TCustomControl(owner) {
    SetVisible(false);
    SetColor(DefaultColor);
    SetParentFont(false);
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);
    Font()->SetColor(clBlack);
    Canvas()->SetFont(Font());
}

void THintWindow::CreateParams(TCreateParams& p) {
    TCustomControl::CreateParams(p);
    p.Style = WS_POPUP | WS_DISABLED;
    p.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
    p.WndParent = NullWnd;
    p.ClassStyle |= CS_SAVEBITS;
}

TRect THintWindow::CalcHintRect(const String& hint) {
    HandleNeeded();
    Canvas()->SetFont(Font());
    TSize size = Canvas()->TextExtent(hint);
    // Each side adds the margin and one border pixel: text of 50 by 13 gives 56 by 17.
    return {0, 0, size.cx + 2 * (HintMarginX + 1), size.cy + 2 * (HintMarginY + 1)};
}

void THintWindow::ActivateHint(const TRect& r, const String& hint) {
    SetCaption(hint);
    SetBounds(r.Left, r.Top, r.Width(), r.Height());
    SetVisible(true);
    Invalidate();
}

void THintWindow::CMVisibleChanged(TMessage&) {
    if (Visible()) {
        HandleNeeded();
        // SWP_NOACTIVATE leaves the focus where the user is working.
        SetWindowPos(FHandle, HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    } else if (HandleAllocated()) {
        ShowWindow(FHandle, SW_HIDE);
    }
}

void THintWindow::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    c->Brush()->SetColor(clBlack);
    c->FrameRect(r);
    c->Brush()->SetColor(Color());
    c->FillRect({r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1});
    c->SetFont(Font());
    c->TextOut(r.Left + 1 + HintMarginX, r.Top + 1 + HintMarginY, Caption());
}

} // namespace qx
