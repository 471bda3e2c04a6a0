/*
 * Builds the property table that the streaming of form descriptions uses for panels. The table
 * names TCustomPanel as its base, is filled on the first call to StaticClassInfo and is shared by
 * later calls. Properties common to controls are added through PublishControl masks, the panel's
 * own ones directly through the builder, in alternating groups.
 */
#include "ui/Panel.h"

#include "ui/RegisterClasses.h"

namespace qx {

const TClassInfo& TPanel::StaticClassInfo() {
    static const TClassInfo info = [] {
        ClassBuilder<TPanel, TCustomPanel> b("TPanel");
        PublishControl(b, ppAlign);
        // The name lists carry no values, so a name's position is its only tie to an enumerator;
        // reordering either side would change what a stored name means.
        b.Enum("Alignment", &TPanel::Alignment, &TPanel::SetAlignment,
               {"taLeftJustify", "taRightJustify", "taCenter"}, DefaultAlignment)
            .Enum("BevelInner", &TPanel::BevelInner, &TPanel::SetBevelInner,
                  {"bvNone", "bvLowered", "bvRaised"}, DefaultBevelInner)
            .Enum("BevelOuter", &TPanel::BevelOuter, &TPanel::SetBevelOuter,
                  {"bvNone", "bvLowered", "bvRaised"}, DefaultBevelOuter)
            .Int("BevelWidth", &TPanel::BevelWidth, &TPanel::SetBevelWidth, DefaultBevelWidth)
            .Int("BorderWidth", &TPanel::BorderWidth, &TPanel::SetBorderWidth, DefaultBorderWidth)
            .Enum("BorderStyle", &TPanel::BorderStyle, &TPanel::SetBorderStyle,
                  {"bsNone", "bsSingle"}, DefaultBorderStyle);
        PublishControl(b, ppDragProps | ppEnabled);
        PublishControl(b, ppCaption | ppColor | ppCtl3D | ppFont);
        b.Bool("Locked", &TPanel::Locked, &TPanel::SetLocked, false);
        PublishControl(b, ppParentColor | ppParentCtl3D | ppParentFont | ppParentShowHint |
                              ppPopupMenu | ppShowHint | ppTabOrder | ppTabStop | ppVisible |
                              ppOnClick | ppOnDblClick | ppDragEvents | ppOnEnter | ppOnExit |
                              ppOnMouseDown | ppOnMouseMove | ppOnMouseUp | ppOnResize);
        return b.Build();
    }();
    return info;
}

} // namespace qx
