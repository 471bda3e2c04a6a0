#include "ui/Frame3D.h"

#include "ui/Canvas.h"
#include "ui/Font.h"

namespace qx {

void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width) {
    canvas->Pen()->SetWidth(1);
    // The outlines run through the last column and row inside the rectangle.
    --rect.Right;
    --rect.Bottom;
    for (; width > 0; --width) {
        const TPoint topLeft{rect.Left, rect.Top}, topRight{rect.Right, rect.Top};
        const TPoint bottomLeft{rect.Left, rect.Bottom}, bottomRight{rect.Right, rect.Bottom};
        // Each polyline leaves out its last point: the top colour stops short of the top-right
        // corner, the bottom colour short of the bottom-left one.
        const TPoint top[] = {bottomLeft, topLeft, topRight};
        const TPoint bottom[] = {topRight, bottomRight, bottomLeft};
        canvas->Pen()->SetColor(topColor);
        canvas->Polyline(top);
        canvas->Pen()->SetColor(bottomColor);
        canvas->Polyline(bottom);
        InflateRect(rect, -1, -1);
    }
    ++rect.Right;
    ++rect.Bottom;
}

void DrawButtonCaption(TCanvas* canvas, const String& text, const TFont* font, const TRect& r,
                       bool enabled) {
    canvas->SetFont(font);
    canvas->Brush()->SetStyle(bsClear);
    constexpr unsigned format = DT_SINGLELINE | DT_CENTER | DT_VCENTER;
    TRect box = r;
    if (!enabled) {
        TRect light = Offset(box, 1, 1);
        canvas->Font()->SetColor(clBtnHighlight);
        canvas->Handle()->DrawText(text, light, format);
        canvas->Font()->SetColor(clBtnShadow);
    }
    canvas->Handle()->DrawText(text, box, format);
}

} // namespace qx
