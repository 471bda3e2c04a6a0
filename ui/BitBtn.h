#pragma once

#include "ui/Bitmap.h"
#include "ui/Button.h"

#include <memory>

namespace qx {

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TBitBtnKind {
    bkCustom,
    bkOK,
    bkCancel,
    bkHelp,
    bkYes,
    bkNo,
    bkClose,
    bkAbort,
    bkRetry,
    bkIgnore,
    bkAll
};
using TNumGlyphs = Integer;

// A push button with a picture beside its caption. Glyph holds up to four images side by side
// (normal, disabled, pressed, and a fourth kept for compatibility); its bottom-left pixel's
// colour is transparent. Kind gives a standard button its caption, picture, modal result and
// Default/Cancel at once; a bkClose button closes its form.
class TBitBtn : public TButton {
public:
    static constexpr TButtonLayout DefaultLayout = blGlyphLeft;
    static constexpr Integer DefaultMargin = -1; // -1: glyph and caption centred as a group
    static constexpr Integer DefaultSpacing = 4; // -1: caption centred in the room beside glyph
    static constexpr TNumGlyphs DefaultNumGlyphs = 1;
    static constexpr TNumGlyphs MaxNumGlyphs = 4;

    explicit TBitBtn(TComponent* owner);
    ~TBitBtn() override;

    QX_DECLARE_CLASSINFO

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
    // bkCustom once the caption-independent settings of the kind were changed (Default,
    // Cancel, ModalResult or the picture).
    TBitBtnKind Kind() const;
    void SetKind(TBitBtnKind kind);
    bool IsCaptionStored() const override;

    void Click() override;

    // Where glyph and caption go inside `content` for the given sizes (Margin and Spacing as
    // the properties have them).
    struct TContentLayout {
        TPoint GlyphPos;
        TRect TextRect;
    };
    static TContentLayout CalcLayout(const TRect& content, TSize glyph, TSize text,
                                     TButtonLayout layout, int margin, int spacing);

    // The standard picture of a kind: normal and disabled image side by side.
    static void LoadKindGlyph(TBitBtnKind kind, TBitmap& out);

protected:
    void PaintContent(TCanvas* canvas, const TRect& content) override;

private:
    void GlyphChanged();
    void DrawGlyph(TCanvas* canvas, TPoint at, TSize size);

    std::unique_ptr<TBitmap> FGlyph;
    TNumGlyphs FNumGlyphs = DefaultNumGlyphs;
    TButtonLayout FLayout = DefaultLayout;
    Integer FMargin = DefaultMargin;
    Integer FSpacing = DefaultSpacing;
    TBitBtnKind FKind = bkCustom;
    bool FModifiedGlyph = false;
    bool FSettingKind = false;
};

} // namespace qx
