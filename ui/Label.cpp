/*
 * Measures and draws a caption with the same DrawText flags, so that size and picture agree.
 * TextFormat turns the settings into flags and CalcText supplies the text to measure. AdjustBounds
 * uses both on a device context of its own whenever the caption, font, wrapping, accelerator
 * display or auto-sizing changes. It does nothing while the label is loading, and Loaded makes up
 * for that. Paint fills the background unless the label is transparent, then has DoDrawText place
 * the text.
 */
#include "ui/Label.h"

#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Font.h"
#include "ui/RegisterClasses.h"

namespace qx {

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
    SetControlStyle(ControlStyle() | csOpaque | csReplicatable);
    SetBounds(0, 0, 65, 17);
}

TLabel::~TLabel() = default;

const TClassInfo& TLabel::StaticClassInfo() {
    static const TClassInfo info = [] {
        ClassBuilder<TLabel, TGraphicControl> b("TLabel");
        PublishControl(b, ppAlign);
        b.Enum("Alignment", &TLabel::Alignment, &TLabel::SetAlignment,
               {"taLeftJustify", "taRightJustify", "taCenter"}, DefaultAlignment)
            .Bool("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize, DefaultAutoSize);
        PublishControl(b, ppCaption | ppColor | ppDragProps | ppEnabled);
        b.Component("FocusControl", &TLabel::FocusControl, &TLabel::SetFocusControl);
        PublishControl(b, ppFont);
        // The names stand in the order of the TTextLayout values.
        b.Enum("Layout", &TLabel::Layout, &TLabel::SetLayout, {"tlTop", "tlCenter", "tlBottom"},
               DefaultLayout);
        PublishControl(b, ppParentColor | ppParentFont | ppParentShowHint | ppPopupMenu);
        b.Bool("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar,
               DefaultShowAccelChar);
        PublishControl(b, ppShowHint);
        b.Bool("Transparent", &TLabel::Transparent, &TLabel::SetTransparent, DefaultTransparent);
        PublishControl(b, ppVisible);
        b.Bool("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap, DefaultWordWrap);
        PublishControl(b, ppOnClick | ppOnDblClick | ppDragEvents | ppOnMouseDown | ppOnMouseMove |
                              ppOnMouseUp);
        return b.Build();
    }();
    return info;
}

void TLabel::SetAlignment(TAlignment a) {
    if (a == FAlignment) return;
    FAlignment = a;
    // Alignment moves the text within the label but does not change its size, so a repaint is
    // enough.
    Invalidate();
}

void TLabel::SetAutoSize(bool v) {
    if (v == FAutoSize) return;
    FAutoSize = v;
    AdjustBounds();
}

void TLabel::SetFocusControl(TWinControl* c) {
    if (c == FFocusControl) return;
    // The label holds a plain pointer to the control. The free notification is what lets
    // Notification clear it when that control is removed, so the registration has to move along
    // with the pointer.
    if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
    FFocusControl = c;
    if (c) c->FreeNotification(this);
}

void TLabel::SetLayout(TTextLayout l) {
    if (l == FLayout) return;
    FLayout = l;
    Invalidate();
}

void TLabel::SetShowAccelChar(bool v) {
    if (v == FShowAccelChar) return;
    FShowAccelChar = v;
    AdjustBounds();
    Invalidate();
}

void TLabel::SetTransparent(bool v) {
    if (v == FTransparent) return;
    FTransparent = v;
    // What lies behind a transparent label shows through: its parent must paint there first.
    SetControlStyle(v ? ControlStyle() & ~csOpaque : ControlStyle() | csOpaque);
    Invalidate();
}

void TLabel::SetWordWrap(bool v) {
    if (v == FWordWrap) return;
    FWordWrap = v;
    AdjustBounds();
    Invalidate();
}

void TLabel::Notification(TComponent* component, TOperation operation) {
    TGraphicControl::Notification(component, operation);
    if (operation == opRemove && component == FFocusControl) FFocusControl = nullptr;
}

void TLabel::Loaded() {
    TGraphicControl::Loaded();
    AdjustBounds();
}

void TLabel::CMTextChanged(TMessage& m) {
    TGraphicControl::CMTextChanged(m);
    AdjustBounds();
}

void TLabel::CMFontChanged(TMessage& m) {
    TGraphicControl::CMFontChanged(m);
    AdjustBounds();
}

void TLabel::Dispatch(TMessage& m) {
    if (m.Msg == CM_DIALOGCHAR) {
        if (FFocusControl && Enabled() && FShowAccelChar && IsAccel(m.WParam, Caption()) &&
            FFocusControl->CanFocus()) {
            FFocusControl->SetFocus();
            m.Result = 1;
        }
        // The message ends here whether or not the accelerator matched. Only a match sets Result
        // to 1.
        return;
    }
    TGraphicControl::Dispatch(m);
}

String TLabel::CalcText() const {
    // An empty caption still measures one line high, so that an auto-sized label stays
    // visible and clickable.
    String text = Caption();
    // A lone "&" is only a prefix mark and shows nothing, so it is measured like an empty caption.
    if (text.empty() || (FShowAccelChar && text == "&")) text += ' ';
    return text;
}

unsigned TLabel::TextFormat() const {
    unsigned format = DT_EXPANDTABS;
    if (FWordWrap) format |= DT_WORDBREAK;
    switch (FAlignment) {
    case taLeftJustify: format |= DT_LEFT; break;
    case taRightJustify: format |= DT_RIGHT; break;
    case taCenter: format |= DT_CENTER; break;
    }
    if (!FShowAccelChar) format |= DT_NOPREFIX;
    return format;
}

void TLabel::DoDrawText(TRect& r, unsigned format) {
    TCanvas* c = Canvas();
    // The added space serves measuring only; what is drawn is the caption itself.
    const String text = (format & DT_CALCRECT) ? CalcText() : Caption();
    c->SetFont(Font());
    c->Brush()->SetStyle(bsClear);
    if (!Enabled() && !(format & DT_CALCRECT)) {
        // Embossed: the light copy one pixel down and right, the shadow over it.
        TRect light = Offset(r, 1, 1);
        c->Font()->SetColor(clBtnHighlight);
        c->Handle()->DrawText(text, light, format);
        c->Font()->SetColor(clBtnShadow);
    }
    c->Handle()->DrawText(text, r, format);
}

void TLabel::Paint() {
    TCanvas* c = Canvas();
    const TRect client = ClientRect();
    if (!FTransparent) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(Color());
        c->FillRect(client);
    }
    TRect r = client;
    if (FLayout != tlTop) {
        // Measuring starts from the full client width, so that wrapped lines break where they will
        // break when drawn.
        TRect measured = client;
        DoDrawText(measured, TextFormat() | DT_CALCRECT);
        // With a client height of 40 and text 13 high, room is 27: tlBottom starts the text at 27,
        // tlCenter at 13.
        const int room = client.Height() - measured.Height();
        r.Top += FLayout == tlBottom ? room : room / 2;
    }
    DoDrawText(r, TextFormat());
}

void TLabel::AdjustBounds() {
    // While loading, properties arrive one by one and a size taken now could rest on half of them.
    if (!FAutoSize || Loading()) return;
    TRect r = ClientRect();
    // Without word wrap the text decides the width too; measuring needs no window.
    if (!FWordWrap) r.Right = r.Left;
    DeviceContext measure;
    measure.SetFont(Font()->Handle());
    measure.DrawText(CalcText(), r, TextFormat() | DT_CALCRECT);
    // Wrapped lines keep the width they were wrapped in; only the height follows them.
    if (FWordWrap) {
        SetBounds(Left(), Top(), Width(), r.Bottom);
        return;
    }
    int left = Left();
    // Right-aligned text keeps its right edge: a label at 100, 65 wide, that shrinks to 40 moves
    // to 125.
    if (FAlignment == taRightJustify) left += Width() - r.Right;
    SetBounds(left, Top(), r.Right, r.Bottom);
}

} // namespace qx
