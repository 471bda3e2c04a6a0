#pragma once

#include "ui/BitBtn.h"
#include "ui/GraphicControl.h"

#include <memory>

namespace qx {

enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };

// A button without a window (it never takes the focus), for tool bars: a picture and a
// caption on a raised face, sunken while the mouse holds it. Buttons of one parent with the
// same GroupIndex work like radio buttons and stay down when clicked.
class TSpeedButton : public TGraphicControl {
public:
    static constexpr bool DefaultAllowAllUp = false;
    static constexpr Integer DefaultGroupIndex = 0;
    static constexpr bool DefaultDown = false;
    static constexpr bool DefaultFlat = false;
    static constexpr TButtonLayout DefaultLayout = blGlyphLeft;
    static constexpr Integer DefaultMargin = -1; // -1: glyph and caption centred as a group
    static constexpr Integer DefaultSpacing = 4;
    static constexpr TNumGlyphs DefaultNumGlyphs = 1;

    explicit TSpeedButton(TComponent* owner);
    ~TSpeedButton() override;

    QX_DECLARE_CLASSINFO

    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool v);
    Integer GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(Integer v);
    // Only a button of a group can stay down.
    bool Down() const { return FDown; }
    void SetDown(bool v);
    bool Flat() const { return FFlat; }
    void SetFlat(bool v);
    TBitmap* Glyph() const { return FGlyph.get(); }
    void SetGlyph(const TBitmap* glyph) { FGlyph->Assign(glyph); }
    TNumGlyphs NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(TNumGlyphs n);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout l);
    Integer Margin() const { return FMargin; }
    void SetMargin(Integer m);
    Integer Spacing() const { return FSpacing; }
    void SetSpacing(Integer s);

    // How the face is drawn now: up, pressed by the mouse, or staying down.
    TButtonState State() const { return FState; }

    void Click() override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void Dispatch(TMessage& m) override;
    void CMMouseEnter(TMessage& m) override;
    void CMMouseLeave(TMessage& m) override;

private:
    void GlyphChanged();
    // Tells the other buttons of the group that this one went down.
    void UpdateExclusive();
    void CMButtonPressed(TMessage& m);
    void DrawGlyph(TCanvas* c, TPoint at, TSize size, TButtonState state);
    void DrawCaption(TCanvas* c, const TRect& r);

    std::unique_ptr<TBitmap> FGlyph;
    bool FAllowAllUp = DefaultAllowAllUp;
    Integer FGroupIndex = DefaultGroupIndex;
    bool FDown = DefaultDown;
    bool FFlat = DefaultFlat;
    TNumGlyphs FNumGlyphs = DefaultNumGlyphs;
    TButtonLayout FLayout = DefaultLayout;
    Integer FMargin = DefaultMargin;
    Integer FSpacing = DefaultSpacing;
    TButtonState FState = bsUp;
    bool FDragging = false;
    bool FMouseInControl = false;
};

} // namespace qx
