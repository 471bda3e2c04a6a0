#pragma once

#include "ui/CustomPanel.h"
#include "ui/GraphicControl.h"

namespace qx {

enum TTextLayout { tlTop, tlCenter, tlBottom };

// Static text without a window: one line or word-wrapped lines, aligned, optionally sizing
// itself to its text. Alt with the caption's accelerator focuses FocusControl.
class TLabel : public TGraphicControl {
public:
    static constexpr TAlignment DefaultAlignment = taLeftJustify;
    static constexpr bool DefaultAutoSize = true;
    static constexpr TTextLayout DefaultLayout = tlTop;
    static constexpr bool DefaultShowAccelChar = true;
    static constexpr bool DefaultTransparent = false;
    static constexpr bool DefaultWordWrap = false;

    explicit TLabel(TComponent* owner);
    ~TLabel() override;

    QX_DECLARE_CLASSINFO

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment a);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool v);
    TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* c);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout l);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool v);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool v);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool v);

protected:
    void Paint() override;
    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;
    void Dispatch(TMessage& m) override;
    void CMTextChanged(TMessage& m) override;
    void CMFontChanged(TMessage& m) override;

private:
    // The DrawText format of the label's settings.
    unsigned TextFormat() const;
    // The caption as it is measured.
    String CalcText() const;
    // Draws (or with DT_CALCRECT measures) the caption in r.
    void DoDrawText(TRect& r, unsigned format);
    // With AutoSize: the label takes the size of its text.
    void AdjustBounds();

    TAlignment FAlignment = DefaultAlignment;
    bool FAutoSize = DefaultAutoSize;
    TWinControl* FFocusControl = nullptr;
    TTextLayout FLayout = DefaultLayout;
    bool FShowAccelChar = DefaultShowAccelChar;
    bool FTransparent = DefaultTransparent;
    bool FWordWrap = DefaultWordWrap;
};

} // namespace qx
