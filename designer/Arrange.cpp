/*
 * Lines up, spaces and sizes the controls selected in the designer. ArrangeCommand picks the
 * controls that share a parent, has ArrangeRects work out their new rectangles from plain copies,
 * and turns the differences into one layout command; the controls themselves are not touched here.
 * The first rectangle is the reference for aligning and for taking over a size, so the order of
 * the selection matters. Results stay in the order of the input, which lets the command pair old
 * and new bounds by index.
 */
#include "designer/Arrange.h"

#include "designer/Commands.h"
#include "ui/Form.h"
#include "ui/WinControl.h"

#include <algorithm>
#include <numeric>

namespace qx {

namespace {

// One axis of a rectangle, so that horizontal and vertical arranging are written once.
struct TAxis {
    // Pointers to members: r.*a.Lo is r.Left for Horz and r.Top for Vert.
    int TRect::*Lo;
    int TRect::*Hi;
};
constexpr TAxis Horz{&TRect::Left, &TRect::Right};
constexpr TAxis Vert{&TRect::Top, &TRect::Bottom};

int Extent(const TRect& r, TAxis a) {
    return r.*a.Hi - r.*a.Lo;
}

void MoveTo(TRect& r, TAxis a, int lo) {
    const int size = Extent(r, a);
    r.*a.Lo = lo;
    r.*a.Hi = lo + size;
}

void Resize(TRect& r, TAxis a, int size) {
    r.*a.Hi = r.*a.Lo + size;
}

void AlignLo(std::vector<TRect>& rs, TAxis a) {
    for (TRect& r : rs)
        MoveTo(r, a, rs.front().*a.Lo);
}

void AlignHi(std::vector<TRect>& rs, TAxis a) {
    const int hi = rs.front().*a.Hi;
    for (TRect& r : rs)
        MoveTo(r, a, hi - Extent(r, a));
}

void AlignCenter(std::vector<TRect>& rs, TAxis a) {
    // Both halves round alike, so the first rectangle stays where it is. If it spans 10 to 31, the
    // centre is 20, and one of extent 8 moves to 16 to 24.
    const int centre = rs.front().*a.Lo + Extent(rs.front(), a) / 2;
    for (TRect& r : rs)
        MoveTo(r, a, centre - Extent(r, a) / 2);
}

void CenterInWindow(std::vector<TRect>& rs, TAxis a, int client) {
    int lo = rs.front().*a.Lo, hi = rs.front().*a.Hi;
    for (const TRect& r : rs) {
        lo = std::min(lo, r.*a.Lo);
        hi = std::max(hi, r.*a.Hi);
    }
    // One shift for the whole group keeps the distances within it. A group from 10 to 70 in a
    // client width of 200 shifts by 70 - 10 = 60 and lands on 70 to 130.
    const int shift = (client - (hi - lo)) / 2 - lo;
    for (TRect& r : rs)
        MoveTo(r, a, r.*a.Lo + shift);
}

void SpaceEvenly(std::vector<TRect>& rs, TAxis a) {
    // Two rectangles have no middle one to move, and a single one would make the gap count below
    // zero and the division fail.
    if (rs.size() < 3) return;
    std::vector<std::size_t> order(rs.size());
    std::iota(order.begin(), order.end(), 0);
    // Rectangles are spaced in the order they lie, not as selected; the index list leaves rs
    // itself in input order. Equal positions keep the selection order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t x, std::size_t y) { return rs[x].*a.Lo < rs[y].*a.Lo; });
    int total = 0;
    for (const TRect& r : rs)
        total += Extent(r, a);
    const int lo = rs[order.front()].*a.Lo;
    // When the rectangles need more room than they span, the end moves out to fit them. The free
    // room is then 0 and they sit edge to edge instead of overlapping.
    const int hi = std::max(rs[order.back()].*a.Hi, lo + total);
    const int gaps = int(rs.size()) - 1;
    const int free = hi - lo - total;
    // Each gap gets its share of the free room; the remainder falls to the later gaps.
    int extents = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        TRect& r = rs[order[i]];
        const int size = Extent(r, a);
        // Multiplying before dividing spreads the remainder: 10 free pixels over 3 gaps give
        // offsets 0, 3, 6 and 10, thus gaps of 3, 3 and 4, and the last rectangle ends exactly at
        // hi.
        MoveTo(r, a, lo + extents + free * int(i) / gaps);
        extents += size;
    }
}

void SameExtent(std::vector<TRect>& rs, TAxis a, int size) {
    for (TRect& r : rs)
        Resize(r, a, size);
}

int ExtremeExtent(const std::vector<TRect>& rs, TAxis a, bool largest) {
    int e = Extent(rs.front(), a);
    for (const TRect& r : rs)
        e = largest ? std::max(e, Extent(r, a)) : std::min(e, Extent(r, a));
    return e;
}

} // namespace

std::vector<TRect> ArrangeRects(TArrange how, std::span<const TRect> rects, TSize client) {
    std::vector<TRect> rs(rects.begin(), rects.end());
    // The helpers read rs.front(), so an empty list must not reach them.
    if (rs.empty()) return rs;
    switch (how) {
    case TArrange::Lefts: AlignLo(rs, Horz); break;
    case TArrange::Rights: AlignHi(rs, Horz); break;
    case TArrange::Tops: AlignLo(rs, Vert); break;
    case TArrange::Bottoms: AlignHi(rs, Vert); break;
    case TArrange::HorzCenters: AlignCenter(rs, Horz); break;
    case TArrange::VertCenters: AlignCenter(rs, Vert); break;
    case TArrange::CenterInWindowHorz: CenterInWindow(rs, Horz, client.cx); break;
    case TArrange::CenterInWindowVert: CenterInWindow(rs, Vert, client.cy); break;
    case TArrange::SpaceEvenlyHorz: SpaceEvenly(rs, Horz); break;
    case TArrange::SpaceEvenlyVert: SpaceEvenly(rs, Vert); break;
    case TArrange::SameWidth: SameExtent(rs, Horz, rs.front().Width()); break;
    case TArrange::SameHeight: SameExtent(rs, Vert, rs.front().Height()); break;
    case TArrange::SameSize:
        SameExtent(rs, Horz, rs.front().Width());
        SameExtent(rs, Vert, rs.front().Height());
        break;
    case TArrange::WidthToLargest: SameExtent(rs, Horz, ExtremeExtent(rs, Horz, true)); break;
    case TArrange::WidthToSmallest: SameExtent(rs, Horz, ExtremeExtent(rs, Horz, false)); break;
    case TArrange::HeightToLargest: SameExtent(rs, Vert, ExtremeExtent(rs, Vert, true)); break;
    case TArrange::HeightToSmallest: SameExtent(rs, Vert, ExtremeExtent(rs, Vert, false)); break;
    }
    return rs;
}

std::unique_ptr<TCommand> ArrangeCommand(const TDesignContext& ctx,
                                         std::span<TComponent* const> selection, TArrange how) {
    std::vector<TControl*> controls;
    TWinControl* parent = nullptr;
    for (TComponent* c : selection) {
        // Components that are not controls have no bounds to arrange, and the root is the form
        // being designed. The test also has to precede the cast to TControl below.
        if (!c->IsControl() || c == static_cast<TComponent*>(ctx.Root())) continue;
        auto* control = static_cast<TControl*>(c);
        if (!parent) parent = control->Parent();
        // Bounds are relative to the parent, so only siblings can be compared; controls inside
        // another parent are left out.
        if (control->Parent() == parent) controls.push_back(control);
    }
    if (controls.empty() || !parent) return nullptr;
    std::vector<TRect> before;
    for (TControl* c : controls)
        before.push_back(c->BoundsRect());
    const TRect client = parent->ClientRect();
    const std::vector<TRect> after = ArrangeRects(how, before, {client.Width(), client.Height()});
    std::vector<TLayoutCommand::Entry> entries;
    const String parentRef = ctx.RefOf(parent);
    // Controls already in place get no entry. The parent reference goes in twice because arranging
    // does not move a control to another parent.
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (after[i] != before[i])
            entries.push_back({ctx.RefOf(controls[i]), parentRef, parentRef, before[i], after[i]});
    // No change means no command, so callers must expect null here as well as for a selection
    // without usable controls.
    if (entries.empty()) return nullptr;
    return TLayoutCommand::Planned(ctx, "Arrange", std::move(entries));
}

} // namespace qx
