/*
 * Gives cursors plain numbers, zero and downwards, and turns such a number into the shape the
 * window backend knows. The mapping is a constexpr switch without state, so it can be used in
 * constant expressions. A new number needs its own case there too, or it silently shows the arrow.
 */
#pragma once

#include "rtl/Types.h"
#include "win/Backend.h"

namespace qx {

using TCursor = Integer;

inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSize = -5;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crVSplit = -15;

constexpr CursorShape CursorToShape(TCursor c) {
    switch (c) {
    case crNone: return CursorShape::None;
    case crCross: return CursorShape::Cross;
    case crIBeam: return CursorShape::IBeam;
    case crSize: return CursorShape::SizeAll;
    case crSizeNESW: return CursorShape::SizeNESW;
    case crSizeNS: return CursorShape::SizeNS;
    case crSizeNWSE: return CursorShape::SizeNWSE;
    case crSizeWE: return CursorShape::SizeWE;
    case crUpArrow: return CursorShape::UpArrow;
    case crHourGlass: return CursorShape::Wait;
    case crDrag: return CursorShape::Drag;
    case crNoDrop: return CursorShape::No;
    case crHSplit: return CursorShape::HSplit;
    case crVSplit: return CursorShape::VSplit;
    // crDefault and crArrow have no case of their own and end here, as does a number outside the
    // table: 0, -2 and 99 each give Arrow.
    default: return CursorShape::Arrow;
    }
}

} // namespace qx
