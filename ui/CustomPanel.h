#pragma once

#include "ui/CustomControl.h"
#include "ui/Form.h"

namespace qx {

enum TPanelBevel { bvNone, bvLowered, bvRaised };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
// The two frame styles a control can have: the first two of a form's.
using TBorderStyle = TFormBorderStyle;

// A container with an outer and an inner bevel around a border of its colour, and a caption
// centred vertically inside them. Behaviour only; TPanel publishes it.
class TCustomPanel : public TCustomControl {
public:
    static constexpr TPanelBevel DefaultBevelInner = bvNone;
    static constexpr TPanelBevel DefaultBevelOuter = bvRaised;
    static constexpr Integer DefaultBevelWidth = 1;
    static constexpr Integer DefaultBorderWidth = 0;
    static constexpr TBorderStyle DefaultBorderStyle = bsNone;
    static constexpr TAlignment DefaultAlignment = taCenter;
    static constexpr TColor DefaultColor = clBtnFace;
    static constexpr bool DefaultParentColor = false;

    explicit TCustomPanel(TComponent* owner);
    ~TCustomPanel() override;

    QX_DECLARE_CLASSINFO

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment a);
    TPanelBevel BevelInner() const { return FBevelInner; }
    void SetBevelInner(TPanelBevel b);
    TPanelBevel BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TPanelBevel b);
    Integer BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(Integer w);
    Integer BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(Integer w);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle s);
    bool Locked() const { return FLocked; }
    void SetLocked(bool v) { FLocked = v; }

    // The client area inside both bevels and the border: where the caption and aligned
    // children go.
    TRect InnerRect() const;
    TRect AlignRect() const override { return InnerRect(); }

protected:
    void CreateParams(TCreateParams& params) override;
    void Paint() override;
    // Marks for repainting only the line the caption was drawn in by the last paint (all of the
    // panel before one), for a caption that changed while nothing else did. Only for panels
    // painted by this class: the caption's pixels all lie in that line, which a later change
    // of size, font or frame moves only together with a repaint of the whole panel.
    void InvalidateCaption();

private:
    // Changes of the frame move the inner area: children are placed again, then repainted.
    void FrameChanged();

    TAlignment FAlignment = DefaultAlignment;
    TPanelBevel FBevelInner = DefaultBevelInner;
    TPanelBevel FBevelOuter = DefaultBevelOuter;
    Integer FBevelWidth = DefaultBevelWidth;
    Integer FBorderWidth = DefaultBorderWidth;
    TBorderStyle FBorderStyle = DefaultBorderStyle;
    bool FLocked = false;
    TRect FCaptionLine; // where the last paint drew the caption; empty before it
};

} // namespace qx
