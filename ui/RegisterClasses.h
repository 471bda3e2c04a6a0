#pragma once

// How a control publishes its properties.
//
// Every control's table chains to its base's: TComponent gives Name and Tag, TControl Left,
// Top, Width, Height, Cursor and Hint, TWinControl HelpContext. The common properties the
// classic controls publish in different subsets (Align, Color, Font, Visible, OnClick, ...)
// are named with PublishControl, which adds the chosen ones in the classic order; called
// before and after the control's own properties, it puts them where the original has them:
//
//   const TClassInfo& TQxGauge::StaticClassInfo() {
//       static const TClassInfo info = [] {
//           ClassBuilder<TQxGauge, TGraphicControl> b("TQxGauge");
//           PublishControl(b, ppAlign);
//           b.Int("Boxes", &TQxGauge::Boxes, &TQxGauge::SetBoxes, DefaultBoxes);
//           PublishControl(b, ppColor | ppFont | ppParentColor | ppParentFont | ppVisible |
//                                 ppOnClick);
//           return b.Build();
//       }();
//       return info;
//   }
//
// The stored defaults are TControl's and TWinControl's, except Color, ParentColor and TabStop,
// which come from the constants DefaultColor, DefaultParentColor and DefaultTabStop of the
// class: a control whose constructor changes one of them declares its own constant. A property
// that must not be written (TabStop of a control that decides it itself) takes .NotStored()
// right after the PublishControl call that ends with it.
//
// RegisterFrameworkClasses registers the class library's classes for the form reader; a form
// reading its description calls it first, and a new framework class is added to it.

#include "ui/ClassRegistry.h"
#include "ui/Control.h"
#include "ui/Font.h"
#include "ui/Menus.h"
#include "ui/WinControl.h"

#include <cstdint>
#include <type_traits>

namespace qx {

// The common published properties and events of controls, one bit each, in the classic
// declaration order.
enum TPublishedProp : std::uint64_t {
    ppAlign = 1ULL << 0,
    ppCaption = 1ULL << 1,
    ppColor = 1ULL << 2,
    ppCtl3D = 1ULL << 3, // windowed controls only, as the ones below so marked
    ppEnabled = 1ULL << 4,
    ppFont = 1ULL << 5,
    ppParentColor = 1ULL << 6,
    ppParentCtl3D = 1ULL << 7, // windowed
    ppParentFont = 1ULL << 8,
    ppParentShowHint = 1ULL << 9,
    ppShowHint = 1ULL << 10,
    ppTabOrder = 1ULL << 11, // windowed
    ppTabStop = 1ULL << 12,  // windowed
    ppVisible = 1ULL << 13,
    ppOnClick = 1ULL << 14,
    ppOnDblClick = 1ULL << 15,
    ppOnEnter = 1ULL << 16, // windowed
    ppOnExit = 1ULL << 17,  // windowed
    ppOnKeyDown = 1ULL << 18,
    ppOnKeyPress = 1ULL << 19,
    ppOnKeyUp = 1ULL << 20,
    ppOnMouseDown = 1ULL << 21,
    ppOnMouseMove = 1ULL << 22,
    ppOnMouseUp = 1ULL << 23,
    ppOnResize = 1ULL << 24,
    // Drag and drop and the popup menu; emitted where the classic order puts them (DragCursor
    // and DragMode after Ctl3D, PopupMenu after ParentShowHint, the drag events after
    // OnDblClick).
    ppDragCursor = 1ULL << 25,
    ppDragMode = 1ULL << 26,
    ppPopupMenu = 1ULL << 27,
    ppOnDragDrop = 1ULL << 28,
    ppOnDragOver = 1ULL << 29,
    ppOnEndDrag = 1ULL << 30,
};
using TPublishedProps = std::uint64_t;

inline constexpr TPublishedProps ppMouseEvents =
    ppOnClick | ppOnDblClick | ppOnMouseDown | ppOnMouseMove | ppOnMouseUp;
inline constexpr TPublishedProps ppDragProps = ppDragCursor | ppDragMode;
inline constexpr TPublishedProps ppDragEvents = ppOnDragDrop | ppOnDragOver | ppOnEndDrag;
inline constexpr TPublishedProps ppKeyEvents =
    ppOnEnter | ppOnExit | ppOnKeyDown | ppOnKeyPress | ppOnKeyUp;
// What only a control with a window of its own has.
inline constexpr TPublishedProps ppWindowedOnly =
    ppCtl3D | ppParentCtl3D | ppTabOrder | ppTabStop | ppKeyEvents;

// The stored defaults of the common properties that are the same for every control.
inline constexpr TAlign DefaultAlign = alNone;
inline constexpr bool DefaultEnabled = true;
inline constexpr bool DefaultVisible = true;
inline constexpr bool DefaultParentFont = true;
inline constexpr bool DefaultShowHint = false;
inline constexpr bool DefaultParentShowHint = true;
inline constexpr bool DefaultCtl3D = true;
inline constexpr bool DefaultParentCtl3D = true;

// Adds the chosen common properties of a control class C to its table, in the classic order.
template <class C, class B>
ClassBuilder<C, B>& PublishControl(ClassBuilder<C, B>& b, TPublishedProps props) {
    static_assert(std::is_base_of_v<TControl, C>, "PublishControl is for controls");
    constexpr bool windowed = std::is_base_of_v<TWinControl, C>;
    QX_ASSERT(windowed || !(props & ppWindowedOnly));
    if (props & ppAlign)
        b.Enum("Align", &C::Align, &C::SetAlign,
               {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"}, DefaultAlign);
    if (props & ppCaption) b.String("Caption", &C::Caption, &C::SetCaption, "");
    // What a control takes from its parent it does not store (a form or a control without
    // a parent has nobody to take it from).
    if (props & ppColor)
        b.Color("Color", &C::Color, &C::SetColor, C::DefaultColor).StoredWhen([](const C& c) {
            return !c.ParentColor() || !c.Parent();
        });
    if constexpr (windowed) {
        if (props & ppCtl3D)
            b.Bool("Ctl3D", &C::Ctl3D, &C::SetCtl3D, DefaultCtl3D).StoredWhen([](const C& c) {
                return !c.ParentCtl3D() || !c.Parent();
            });
    }
    if (props & ppDragCursor)
        b.Int("DragCursor", &C::DragCursor, &C::SetDragCursor, C::DefaultDragCursor)
            .Idents(CursorIdents());
    if (props & ppDragMode)
        b.Enum("DragMode", &C::DragMode, &C::SetDragMode, {"dmManual", "dmAutomatic"}, dmManual);
    if (props & ppEnabled) b.Bool("Enabled", &C::Enabled, &C::SetEnabled, DefaultEnabled);
    if (props & ppFont)
        b.Object("Font", &C::Font).StoredWhen([](const C& c) {
            return !c.ParentFont() || !c.Parent();
        });
    if (props & ppParentColor)
        b.Bool("ParentColor", &C::ParentColor, &C::SetParentColor, C::DefaultParentColor);
    if constexpr (windowed) {
        if (props & ppParentCtl3D)
            b.Bool("ParentCtl3D", &C::ParentCtl3D, &C::SetParentCtl3D, DefaultParentCtl3D);
    }
    if (props & ppParentFont)
        b.Bool("ParentFont", &C::ParentFont, &C::SetParentFont, DefaultParentFont);
    if (props & ppParentShowHint)
        b.Bool("ParentShowHint", &C::ParentShowHint, &C::SetParentShowHint, DefaultParentShowHint);
    if (props & ppPopupMenu) b.Component("PopupMenu", &C::PopupMenu, &C::SetPopupMenu);
    if (props & ppShowHint)
        b.Bool("ShowHint", &C::ShowHint, &C::SetShowHint, DefaultShowHint)
            .StoredWhen([](const C& c) { return !c.ParentShowHint() || !c.Parent(); });
    if constexpr (windowed) {
        // No default: the original writes every control's place in the tab order.
        if (props & ppTabOrder) b.Int("TabOrder", &C::TabOrder, &C::SetTabOrder);
        if (props & ppTabStop) b.Bool("TabStop", &C::TabStop, &C::SetTabStop, C::DefaultTabStop);
    }
    if (props & ppVisible) b.Bool("Visible", &C::Visible, &C::SetVisible, DefaultVisible);
    if (props & ppOnClick) b.Event("OnClick", &C::OnClick);
    if (props & ppOnDblClick) b.Event("OnDblClick", &C::OnDblClick);
    if (props & ppOnDragDrop) b.Event("OnDragDrop", &C::OnDragDrop);
    if (props & ppOnDragOver) b.Event("OnDragOver", &C::OnDragOver);
    if (props & ppOnEndDrag) b.Event("OnEndDrag", &C::OnEndDrag);
    if constexpr (windowed) {
        if (props & ppOnEnter) b.Event("OnEnter", &C::OnEnter);
        if (props & ppOnExit) b.Event("OnExit", &C::OnExit);
        if (props & ppOnKeyDown) b.Event("OnKeyDown", &C::OnKeyDown);
        if (props & ppOnKeyPress) b.Event("OnKeyPress", &C::OnKeyPress);
        if (props & ppOnKeyUp) b.Event("OnKeyUp", &C::OnKeyUp);
    }
    if (props & ppOnMouseDown) b.Event("OnMouseDown", &C::OnMouseDown);
    if (props & ppOnMouseMove) b.Event("OnMouseMove", &C::OnMouseMove);
    if (props & ppOnMouseUp) b.Event("OnMouseUp", &C::OnMouseUp);
    if (props & ppOnResize) b.Event("OnResize", &C::OnResize);
    return b;
}

// Registers the class library's component classes with the form reader: the control bases,
// TTimer, TForm and the standard controls. Calling it again does nothing.
void RegisterFrameworkClasses();

} // namespace qx
