/*
 * Draws a frame with a caption set into its top line and keeps aligned children clear of both. The
 * caption height comes from the current font and the frame width from Ctl3D, so a change of either
 * realigns the children.
 */
#include "ui/GroupBox.h"

#include "ui/Canvas.h"
#include "ui/Font.h"
#include "ui/RegisterClasses.h"

namespace qx {

TGroupBox::TGroupBox(TComponent* owner) : TCustomControl(owner) {
    SetControlStyle(csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption |
                    csDoubleClicks | csReplicatable);
    SetBounds(0, 0, 185, 105);
}

TGroupBox::~TGroupBox() = default;

const TClassInfo& TGroupBox::StaticClassInfo() {
    static const TClassInfo info = [] {
        ClassBuilder<TGroupBox, TCustomControl> b("TGroupBox");
        PublishControl(b, ppAlign | ppCaption | ppColor | ppCtl3D | ppDragProps | ppEnabled |
                              ppFont | ppParentColor | ppParentCtl3D | ppParentFont |
                              ppParentShowHint | ppPopupMenu | ppShowHint | ppTabOrder | ppTabStop |
                              ppVisible | ppOnClick | ppOnDblClick | ppDragEvents | ppOnEnter |
                              ppOnExit | ppOnMouseDown | ppOnMouseMove | ppOnMouseUp);
        return b.Build();
    }();
    return info;
}

int TGroupBox::CaptionHeight() const {
    // Measured without a window, so that alignment works before the handle exists.
    DeviceContext dc;
    dc.SetFont(Font()->Handle());
    // The height of one digit stands for the line, so an empty caption reserves the same room.
    return dc.TextExtent("0").cy;
}

// With a caption height of 13 and the 3-D look, a client area of 185 by 105 leaves 2, 15 to 183,
// 103.
TRect TGroupBox::AlignRect() const {
    TRect r = ClientRect();
    r.Top += CaptionHeight();
    // The frame line, and with the 3-D look its light twin inside it.
    const int frame = Ctl3D() ? 2 : 1;
    InflateRect(r, -frame, -frame);
    // A box smaller than its frame gives an empty area, not one with negative size.
    if (r.Right < r.Left) r.Right = r.Left;
    if (r.Bottom < r.Top) r.Bottom = r.Top;
    return r;
}

void TGroupBox::Paint() {
    TCanvas* c = Canvas();
    c->SetFont(Font());
    const int h = c->TextHeight("0");
    // The top line runs through the middle of the caption: a height of 13 puts it at 5.
    TRect frame{0, h / 2 - 1, Width(), Height()};
    if (Ctl3D()) {
        // Etched: a light line one pixel below and right of the shadow line.
        TRect light = frame;
        ++light.Left;
        ++light.Top;
        c->Brush()->SetColor(clBtnHighlight);
        c->FrameRect(light);
        frame.Right -= 1;
        frame.Bottom -= 1;
        c->Brush()->SetColor(clBtnShadow);
    } else {
        c->Brush()->SetColor(clWindowFrame);
    }
    c->FrameRect(frame);
    const String text = Caption();
    if (text.empty()) return;
    TRect r{CaptionIndent, 0, CaptionIndent, h};
    // This call only measures, widening r to the text; the second one draws.
    c->Handle()->DrawText(text, r, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
    // The brush still holds the frame colour here and is set to the control's own before the text
    // is drawn.
    c->Brush()->SetColor(Color());
    c->Handle()->DrawText(text, r, DT_LEFT | DT_SINGLELINE);
}

void TGroupBox::CMFontChanged(TMessage& m) {
    TCustomControl::CMFontChanged(m);
    Realign();
}

void TGroupBox::CMCtl3DChanged(TMessage& m) {
    TCustomControl::CMCtl3DChanged(m);
    Realign();
}

} // namespace qx
