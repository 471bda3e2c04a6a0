/*
 * Implements a label that draws its caption with a raised or lowered relief inside an optional
 * bevelled border. The setters store a value and invalidate the control, so a change shows with
 * the next paint. WMPaint composes background, border and text in a temporary bitmap and copies it
 * to the control's canvas in one step. The relief comes from drawing the same text several times,
 * slightly shifted, in light and dark before the font's own colour goes on top. StaticClassInfo
 * publishes the properties under the names that form descriptions use.
 */
#include "components/Qx3dlbl.h"

#include "rtl/Strings.h"
#include "ui/Bitmap.h"
#include "ui/Canvas.h"
#include "ui/ClassRegistry.h"
#include "ui/Font.h"
#include "ui/Frame3D.h"
#include "ui/RegisterClasses.h"

#include <memory>
#include <utility>

namespace qx {
namespace {

constexpr char LF = 10;
constexpr char CR = 13;

unsigned AlignmentFlag(dtFormat alignment) {
    switch (alignment) {
    case dtLeft: return DT_LEFT;
    case dtRight: return DT_RIGHT;
    default: return DT_CENTER;
    }
}

} // namespace

// Goes through the setters, so each default takes the same path as a value set later.
TQx3dLabel::TQx3dLabel(TComponent* owner) : TGraphicControl(owner) {
    SetHeight(45);
    SetWidth(170);
    SetBorderStyle(bvRaised);
    SetCaption(DefaultCaption);
    SetCaptionSpacing(1);
    SetCaptionStyle(bvRaised);
    // The label's own font from here on: it no longer follows its parent's.
    Font()->SetColor(DefaultFontColor);
    Font()->SetSize(DefaultFontSize);
}

const TClassInfo& TQx3dLabel::StaticClassInfo() {
    // The lambda runs once, on the first call; later calls return the same object.
    static const TClassInfo info = [] {
        ClassBuilder<TQx3dLabel, TGraphicControl> b("TQx3dLabel");
        const TNames bevels = {"bvNone", "bvLowered", "bvRaised"};
        // No stored defaults: a description always writes these.
        b.String("Caption", &TQx3dLabel::Caption, &TQx3dLabel::SetCaption)
            .Enum("BorderStyle", &TQx3dLabel::BorderStyle, &TQx3dLabel::SetBorderStyle, bevels)
            .Enum("CaptionStyle", &TQx3dLabel::CaptionStyle, &TQx3dLabel::SetCaptionStyle, bevels)
            .Int("CaptionSpacing", &TQx3dLabel::CaptionSpacing, &TQx3dLabel::SetCaptionSpacing);
        PublishControl(b, ppColor | ppFont);
        PublishControl(b, ppAlign);
        PublishControl(b, ppShowHint);
        b.Enum("Alignment", &TQx3dLabel::Alignment, &TQx3dLabel::SetAlignment,
               {"dtCenter", "dtLeft", "dtRight"});
        PublishControl(b, ppOnClick | ppOnDblClick | ppDragEvents | ppOnMouseDown | ppOnMouseMove |
                              ppOnMouseUp);
        return b.Build();
    }();
    return info;
}

void TQx3dLabel::SetCaption(const String& value) {
    FCaption = ShortStr(value);
    Invalidate();
}

void TQx3dLabel::SetBorderStyle(TPanelBevel value) {
    FBorderStyle = value;
    Invalidate();
}

void TQx3dLabel::SetCaptionStyle(TPanelBevel value) {
    FCaptionStyle = value;
    Invalidate();
}

void TQx3dLabel::SetCaptionSpacing(Byte value) {
    FCaptionSpacing = value;
    Invalidate();
}

void TQx3dLabel::SetAlignment(dtFormat value) {
    FAlignment = value;
    Invalidate();
}

// Turns each "^M" into a line break in a copy, so Caption still returns the text as it was set.
// "a^Mb" becomes a, LF, CR, b; a caret before another character stays as it is.
String TQx3dLabel::LineBrokenText(const String& caption) {
    String text = caption;
    // Left to right; the replacement keeps the length, so no "^M" can form anew.
    for (std::size_t at = text.find("^M"); at != String::npos; at = text.find("^M", at + 2)) {
        text[at] = LF;
        text[at + 1] = CR;
    }
    return text;
}

void TQx3dLabel::WMPaint(TMessage& m) {
    TGraphicControl::WMPaint(m);
    auto bitmap = std::make_unique<TBitmap>();
    TCanvas* bc = bitmap->Canvas();
    TRect r = Canvas()->ClipRect();
    bitmap->SetHeight(Height());
    bitmap->SetWidth(Width());
    bc->Brush()->SetColor(Color());
    bc->FillRect({0, 0, Width(), Height()});
    if (FBorderStyle == bvRaised)
        Frame3D(bc, r, clWhite, clGray, 1);
    else if (FBorderStyle == bvLowered)
        Frame3D(bc, r, clGray, clWhite, 1);
    bc->SetFont(Font());
    bc->Handle()->SetBkMode(TRANSPARENT);
    bc->Handle()->SetTextCharacterExtra(FCaptionSpacing);

    TColor light = clWhite, dark = clGray;
    // Lowered text is raised text with the light coming from the other side, so swapping the two
    // colours is enough.
    if (FCaptionStyle == bvLowered) std::swap(light, dark);
    String text = LineBrokenText(FCaption);
    // The output takes a zero-terminated string: a NUL in the caption ends it.
    if (const auto nul = text.find('\0'); nul != String::npos) text.resize(nul);
    const unsigned format = AlignmentFlag(FAlignment) | DT_WORDBREAK;
    // Through Handle() each time: a new font colour is selected before the output.
    auto output = [&] { bc->Handle()->DrawText(text, r, format); };
    // The shifts add up. From the original place the light copies land at (-1, 0) and (-1, -1),
    // the dark ones at (0, 1) and (1, 0).
    if (FCaptionStyle != bvNone) {
        bc->Font()->SetColor(light);
        OffsetRect(r, -1, 0);
        output();
        OffsetRect(r, 0, -1);
        output();
        bc->Font()->SetColor(dark);
        OffsetRect(r, 1, 2);
        output();
        OffsetRect(r, 1, -1);
        output();
        // Brings r back to its starting place, so the final text sits in the middle of its edges.
        OffsetRect(r, -1, 0);
    }
    // Drawn last, because it must cover the light and dark copies and leave only their edges
    // visible.
    bc->Font()->SetColor(Font()->Color());
    output();

    Canvas()->SetCopyMode(cmSrcCopy);
    Canvas()->Draw(0, 0, bitmap.get());
}

} // namespace qx
