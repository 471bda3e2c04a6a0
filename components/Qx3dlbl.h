#pragma once

#include "rtl/Types.h"
#include "ui/CustomPanel.h"
#include "ui/GraphicControl.h"

namespace qx {

// Horizontal alignment of the label's caption lines.
enum dtFormat { dtCenter, dtLeft, dtRight };

// A label in a one-pixel bevelled frame whose caption is drawn in relief: four copies in a
// light and a dark colour, each one pixel off, then the font's colour on top. "^M" in the
// caption breaks the line. The picture is composed off-screen and copied in one step.
class TQx3dLabel : public TGraphicControl {
public:
    // The caption of a new label.
    static constexpr const char* DefaultCaption = "Qx3DLabel - QxTools";
    static constexpr TColor DefaultFontColor = clRed;
    static constexpr int DefaultFontSize = 15;

    explicit TQx3dLabel(TComponent* owner);

    QX_DECLARE_CLASSINFO

    // The label's own text; it hides the control text, which the label never shows.
    const String& Caption() const { return FCaption; }
    void SetCaption(const String& value);
    TPanelBevel BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TPanelBevel value);
    TPanelBevel CaptionStyle() const { return FCaptionStyle; }
    void SetCaptionStyle(TPanelBevel value);
    Byte CaptionSpacing() const { return FCaptionSpacing; }
    void SetCaptionSpacing(Byte value);
    dtFormat Alignment() const { return FAlignment; }
    void SetAlignment(dtFormat value);

    // The caption as the text output gets it: each "^M" turned into a line feed and a
    // carriage return.
    static String LineBrokenText(const String& caption);

protected:
    void WMPaint(TMessage& m) override;

private:
    String FCaption;
    TPanelBevel FBorderStyle = bvRaised;
    TPanelBevel FCaptionStyle = bvRaised;
    Byte FCaptionSpacing = 1;
    dtFormat FAlignment = dtCenter;
};

} // namespace qx
