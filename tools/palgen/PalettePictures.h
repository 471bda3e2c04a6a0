#pragma once

#include "tools/btngen/ButtonPictures.h"

#include <string>
#include <string_view>
#include <vector>

namespace qx {
struct TClassInfo;
}

namespace qx::palgen {

// Every palette picture is this square, in the 16 standard colours on silver.
inline constexpr int PaletteSide = 24;

// A class the palette offers: one that can be created, is not a form, and is not the bare
// component nor a menu item (items are made inside a menu, not dropped on a form).
bool IsPlaceable(const TClassInfo& info);
// The placeable classes among those registered, in registration order.
std::vector<const TClassInfo*> PlaceableClasses();
// True when there is a drawing for the class of that name.
bool HasDrawing(std::string_view className);

// One picture per placeable class registered by the framework and the pack (registered
// here first), named "<class>.bmp", in registration order. A class without a drawing
// raises EInvalidOperation, so that a new control cannot go without its picture.
std::vector<btngen::NamedPicture> MakePalettePictures();
// Writes them into an existing folder; returns the paths written, in order.
std::vector<std::string> WritePalettePictures(const std::string& folder);

} // namespace qx::palgen
