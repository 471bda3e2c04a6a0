#pragma once

// Aligning and sizing several controls at once, each way undoable as one command. The first
// selected control is the reference: aligning lines the others up with it, "same" sizes take
// its size; Largest and Smallest take the extreme of all. Centring in the window moves the
// group as a whole (their places to one another stay). Spacing evenly keeps the outermost two
// where they are and makes the gaps between neighbours equal. Only controls of the first one's
// parent take part; others, and non-visual components, stay.

#include "gfx/Geometry.h"

#include <memory>
#include <span>
#include <vector>

namespace qx {

class TCommand;
class TComponent;
struct TDesignContext;

enum class TArrange {
    Lefts,
    Rights,
    Tops,
    Bottoms,
    HorzCenters,
    VertCenters,
    CenterInWindowHorz,
    CenterInWindowVert,
    SpaceEvenlyHorz,
    SpaceEvenlyVert,
    SameWidth,
    SameHeight,
    SameSize,
    WidthToLargest,
    WidthToSmallest,
    HeightToLargest,
    HeightToSmallest,
};

// The bounds after arranging; `client` is the parent's client size.
std::vector<TRect> ArrangeRects(TArrange how, std::span<const TRect> rects, TSize client);

// The command that arranges the selection; null when nothing would change.
std::unique_ptr<TCommand> ArrangeCommand(const TDesignContext& ctx,
                                         std::span<TComponent* const> selection, TArrange how);

} // namespace qx
