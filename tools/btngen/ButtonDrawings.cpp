/*
 * Draws a set of named button pictures with a few primitives of a small pixel pad. Helper
 * functions draw the parts that several pictures share, and MakeDrawings pairs each name with a
 * callable that paints onto the pad it is given. Nothing is painted while the list is built; that
 * happens when a caller invokes an entry. Within a picture the order of calls matters, because
 * later shapes cover earlier ones: backgrounds come first and highlights last. Irregular shapes
 * are given to Blob as a test on pixel coordinates, and many of them are centred on 9.5, the
 * middle of columns and rows 0 to 19. ButtonDrawings builds the list once and hands out the same
 * one after that.
 */
#include "tools/btngen/ButtonDrawings.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <string>
#include <string_view>

namespace qx::btngen {
namespace {

using namespace ink;

// ---------------------------------------------------------------------------------------------
// Parts that several pictures share, so that a folder, a page or an envelope looks the same
// wherever it appears.

// A sheet with a dog-eared top-right corner and, optionally, lines of text.
void Page(GlyphPad& p, int x0, int y0, int x1, int y1, bool lines = true) {
    constexpr int Ear = 3;
    p.Box(x0, y0, x1, y1, White, Black);
    // Paints the six pixels beyond the fold, three, two and one per row, over the corner of the
    // box, so that the sheet looks cut off there. It must follow the box, and the three lines of
    // the fold must follow it.
    for (int j = 0; j <= Ear; ++j)
        for (int i = j + 1; i <= Ear; ++i)
            p.Dot(x1 - Ear + i, y0 + j, Silver);
    p.Line(x1 - Ear, y0, x1, y0 + Ear, Black);
    p.VLine(x1 - Ear, y0, y0 + Ear, Black);
    p.HLine(x1 - Ear, x1, y0 + Ear, Black);
    if (!lines) return;
    // Text rows that pass beside the fold are shortened. For Page(p, 1, 1, 11, 14) the rows 3 and
    // 5 run from column 3 to 6, and the rows 7, 9 and 11 run to column 9.
    for (int y = y0 + 2; y <= y1 - 2; y += 2)
        p.HLine(x0 + 2, y < y0 + Ear + 2 ? x1 - Ear - 2 : x1 - 2, y, Gray);
}

void FolderShut(GlyphPad& p, int x0, int y0, int x1, int y1) {
    // The tab takes a third of the width but at least two columns. A folder from column 1 to 18
    // gets 17 / 3 = 5, so its tab covers columns 2 to 6; the small ones of DIRECTRY get 7 / 3 = 2.
    const int tab = std::max(2, (x1 - x0) / 3);
    p.Blob(
        [=](int x, int y) {
            // Body and tab both include row y0 + 1, so they join into one shape and are outlined
            // together.
            return (x >= x0 && x <= x1 && y >= y0 + 1 && y <= y1) ||
                   (x >= x0 + 1 && x <= x0 + tab && y >= y0 && y <= y0 + 1);
        },
        Yellow, Black);
    p.HLine(x0 + 1, x1 - 1, y0 + 2, White);
    p.HLine(x0 + 1, x1 - 1, y1 - 1, Olive);
}

// Open, seen from the front: the back with its tab, and the front flap leaning towards us.
void FolderOpen(GlyphPad& p, int x0, int y0, int x1, int y1) {
    // With y0 = 3 and y1 = 17 the flap begins at row 3 + 7 - 1 = 9. The sheet inside starts at y0
    // + 3, so y1 - y0 must be at least 8, or the flap's top would lie above the sheet's.
    const int tab = std::max(2, (x1 - x0) / 3), flapTop = y0 + (y1 - y0) / 2 - 1;
    constexpr int Lean = 3;
    p.Blob(
        [=](int x, int y) {
            return (x >= x0 && x <= x1 - Lean && y >= y0 + 1 && y <= y1) ||
                   (x >= x0 + 1 && x <= x0 + tab && y >= y0 && y <= y0 + 1);
        },
        Olive, Black);
    // Drawn between the back and the flap: it hides part of the back, and its lowest row is the
    // flap's top edge, which is painted over it next.
    p.Box(x0 + 2, y0 + 3, x1 - Lean - 2, flapTop, White, Black); // a sheet inside
    p.Poly({{x0, y1}, {x0 + Lean, flapTop}, {x1, flapTop}, {x1 - Lean, y1}}, Yellow, Black);
    p.Line(x0 + Lean + 1, flapTop + 1, x1 - 1, flapTop + 1, White);
}

void Envelope(GlyphPad& p, int x0, int y0, int x1, int y1) {
    p.Box(x0, y0, x1, y1, White, Black);
    const int xm = (x0 + x1) / 2, ym = y0 + (y1 - y0) / 2 + 1;
    p.Line(x0, y0, xm, ym, Black);
    // An odd x1 - x0 has no middle column, so the right line ends one column further right to stay
    // the mirror image of the left one. From column 1 to 18 the left line ends at 9 and the right
    // one at 10.
    p.Line(x1, y0, xm + ((x1 - x0) % 2), ym, Black);
}

void Monitor(GlyphPad& p, int x0, int y0, int x1, int y1, Pixel screen = Blue) {
    p.Box(x0, y0, x1, y1 - 2, White, Black);
    p.Box(x0 + 2, y0 + 2, x1 - 2, y1 - 4, screen, Black);
    const int xm = (x0 + x1) / 2;
    // The stand is widened by a column when x1 - x0 is odd, which keeps it centred. For columns 1
    // to 18 it covers 7 to 12, with six columns free on either side.
    p.Box(xm - 2, y1 - 1, xm + 2 + ((x1 - x0) % 2), y1, Gray, Black);
}

// A magnifying glass: the lens up left, the handle down right.
void Magnifier(GlyphPad& p) {
    // The handle goes first, because it starts inside the lens's square and the black disc must
    // cover that end. The white disc then leaves a black rim two pixels wide at the sides.
    p.ThickLine(12, 12, 17, 17, 4, Maroon);
    p.Oval(1, 1, 14, 14, Black);
    p.Oval(3, 3, 12, 12, White);
    p.Dot(5, 5, Aqua);
    p.Dot(5, 6, Aqua);
    p.Dot(6, 5, Aqua);
}

void ClockFace(GlyphPad& p, int x0, int y0, int x1, int y1) {
    p.Oval(x0, y0, x1, y1, White, Black);
    // These are the left and upper of the two middle pixels when the spans are odd, as they are in
    // the calls here. That is why the hour marks and the centre are drawn as pairs, at xm and xm +
    // 1 or at ym and ym + 1.
    const int xm = (x0 + x1) / 2, ym = (y0 + y1) / 2;
    p.Dot(xm, y0 + 2, Black);
    p.Dot(xm + 1, y0 + 2, Black);
    p.Dot(xm, y1 - 2, Black);
    p.Dot(xm + 1, y1 - 2, Black);
    p.Dot(x0 + 2, ym, Black);
    p.Dot(x0 + 2, ym + 1, Black);
    p.Dot(x1 - 2, ym, Black);
    p.Dot(x1 - 2, ym + 1, Black);
    // Ten past ten.
    p.Line(xm, ym, xm - (x1 - x0) / 4, ym - (y1 - y0) / 6, Black);
    p.Line(xm + 1, ym, xm + 1 + (x1 - x0) / 4, ym - (y1 - y0) / 3, Black);
    // The centre comes last, since both hands start on these two pixels and would hide it.
    p.Dot(xm, ym, Red);
    p.Dot(xm + 1, ym, Red);
}

// A pencil at 45 degrees, its point at (x, y) down left, `length` pixels along each axis.
void Pencil(GlyphPad& p, int x, int y, int length) {
    // The shaft is a wide black stroke with a narrower yellow one inside, so the black left over
    // at the sides becomes the outline. The end piece then recolours the last stretch of the
    // yellow. With (7, 15) and length 11 the yellow runs from (10, 12) to (17, 5).
    p.ThickLine(x + 2, y - 2, x + length, y - length, 5, Black);
    p.ThickLine(x + 3, y - 3, x + length - 1, y - length + 1, 3, Yellow);
    p.ThickLine(x + length - 2, y - length + 2, x + length - 1, y - length + 1, 3, Fuchsia);
    // The white pixels are the bare wood behind the point. The one at (x + 1, y - 1) is
    // overpainted in black below, so the point ends up two pixels long.
    p.Line(x + 1, y - 1, x + 2, y - 2, White);
    p.Dot(x + 2, y - 1, White);
    p.Dot(x + 1, y - 2, White);
    p.Dot(x, y, Black);
    p.Dot(x + 1, y - 1, Black);
}

// Filled triangle pointing right, `w` wide, centred on row 9.5 and `slope` rows per column.
void TriangleRight(GlyphPad& p, int x0, int w, double half, Pixel fill) {
    p.Blob(
        [=](int x, int y) {
            if (x < x0 || x >= x0 + w) return false;
            // Half the height of this column, falling evenly from `half` at x0 to 0.5 at the last
            // column. With x0 = 6, w = 9 and half = 7, column 6 covers rows 3 to 16, column 10 has
            // 3.75 and covers rows 6 to 13, and column 14 keeps rows 9 and 10. `w` must be at
            // least 2, as w - 1 is the divisor.
            const double h = 0.5 + (half - 0.5) * double(x0 + w - 1 - x) / double(w - 1);
            return std::abs(y - 9.5) <= h;
        },
        fill, fill);
}

void Floppy(GlyphPad& p, int x0, int y0, int x1, int y1) {
    // The missing pixel at the top right is the disk's bevelled corner.
    p.Blob([=](int x,
               int y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1 && !(x == x1 && y == y0); },
           Navy, Black);
    const int xm = (x0 + x1) / 2;
    // The offsets of shutter, slot and label lines are fixed and suit a disk 16 columns wide, as
    // both callers draw it. Only the label stretches with the height, and y1 has to lie below y0 +
    // 12 to leave room for its second line.
    p.Box(xm - 4, y0, xm + 3, y0 + 5, Silver, Black);
    p.Box(xm + 1, y0 + 1, xm + 2, y0 + 4, Navy);
    p.Box(x0 + 2, y0 + 8, x1 - 2, y1, White, Black);
    p.HLine(x0 + 4, x1 - 4, y0 + 10, Gray);
    p.HLine(x0 + 4, x1 - 4, y0 + 12, Gray);
}

// A short fat arrow pointing right with its tip at column `tip`, centred on row `y`.
void ArrowRight(GlyphPad& p, int tail, int tip, int y, Pixel fill) {
    p.Blob(
        [=](int x, int yy) {
            // Distances are doubled to stay in whole numbers, because the axis runs between rows y
            // and y + 1. With y = 9, rows 9 and 10 give 1, and rows 8 and 11 give 3.
            const int d = std::abs(2 * yy - 2 * y - 1); // 1, 3, 5 ... away from the middle
            // The shaft is four rows thick and stops where the head's four columns begin. With
            // tail 8 and tip 19 it fills columns 8 to 15; the head then starts at column 16 with
            // rows 6 to 13 for y = 9 and narrows to rows 9 and 10 at the tip.
            if (x >= tail && x <= tip - 4 && d <= 3) return true;
            return x > tip - 4 && x <= tip && d <= 2 * (tip - x) + 1;
        },
        fill, Black);
}

void ArrowUp(GlyphPad& p, int x, int tip, int tail, Pixel fill) {
    p.Blob(
        [=](int xx, int y) {
            // The same doubled distance as in ArrowRight, taken across columns: the axis lies
            // between x and x + 1.
            const int d = std::abs(2 * xx - 2 * x - 1);
            // Here `tip` is the smaller row. For FILEOPEN, with tip 0 and tail 10, the shaft fills
            // rows 4 to 10, and the head widens from two pixels in row 0 to eight in row 3.
            if (y <= tail && y >= tip + 4 && d <= 3) return true;
            return y < tip + 4 && y >= tip && d <= 2 * (y - tip) + 1;
        },
        fill, Black);
}

void ArrowDown(GlyphPad& p, int x, int tail, int tip, Pixel fill) {
    p.Blob(
        [=](int xx, int y) {
            const int d = std::abs(2 * xx - 2 * x - 1);
            // With tail 0 and tip 9 the shaft takes rows 0 to 5 and the head rows 6 to 9. The head
            // reaches from x - 3 to x + 4, so x = 15 in FILESAVE already uses column 19.
            if (y >= tail && y <= tip - 4 && d <= 3) return true;
            return y > tip - 4 && y <= tip && d <= 2 * (tip - y) + 1;
        },
        fill, Black);
}

void AlarmClock(GlyphPad& p, bool ringing) {
    const int s = ringing ? 1 : 0; // the ringing one shakes its bells apart
    // Bells, stem and legs are painted before the body, which covers their inner ends so that they
    // seem to come out from behind it. The shift of one pixel takes the bells to columns 0 and 19,
    // the outermost ones.
    p.Oval(1 - s, 1, 6 - s, 6, Yellow, Black);
    p.Oval(13 + s, 1, 18 + s, 6, Yellow, Black);
    p.Box(9, 0, 10, 2, Black);
    p.ThickLine(6, 15, 3, 18, 2, Black);
    p.ThickLine(13, 15, 16, 18, 2, Black);
    p.Oval(3, 3, 16, 16, Red, Black);
    ClockFace(p, 5, 5, 14, 14);
    if (ringing) {
        for (int x : {0, 19}) {
            // Points towards the middle, so that the ends of both vertical marks bend around the
            // clock: to column 1 on the left and to column 18 on the right.
            const int in = x == 0 ? 1 : -1;
            p.VLine(x, 9, 13, Red);
            p.Dot(x + in, 8, Red);
            p.Dot(x + in, 14, Red);
        }
        p.Line(9, 0, 12, 2, Red);
    }
}

void Book(GlyphPad& p, Pixel cover, Pixel label) {
    // The block of pages is painted before the cover and reaches two pixels beyond it at the right
    // and at the bottom, which is what remains visible of it. The grey dots break up its right
    // edge into sheets.
    p.Box(6, 3, 16, 18, White, Black);
    for (int y = 5; y <= 17; y += 2)
        p.Dot(16, y, Gray);
    p.Box(3, 1, 14, 16, cover, Black);
    p.Box(4, 2, 5, 15, Black);
    // With None as the label the cover stays blank; HELPINDX uses this to put its own sign there.
    if (label != ink::None) p.Box(8, 4, 12, 7, label, Black);
}

void Led(GlyphPad& p, bool on, Pixel dark, Pixel bright) {
    if (on) {
        p.Line(9, 0, 10, 0, bright);
        p.Line(9, 19, 10, 19, bright);
        p.Line(0, 9, 0, 10, bright);
        p.Line(19, 9, 19, 10, bright);
        p.Line(2, 2, 3, 3, bright);
        p.Line(16, 16, 17, 17, bright);
        p.Line(2, 17, 3, 16, bright);
        p.Line(16, 3, 17, 2, bright);
    }
    p.Oval(3, 3, 16, 16, Gray, Black);
    // The lit and unlit pictures share ring and lens and differ in the colour chosen here, the
    // rays and the spot of light, so the lamp doesn't move when one replaces the other.
    p.Oval(5, 5, 14, 14, on ? bright : dark, Black);
    if (on) {
        p.Box(7, 7, 8, 8, White);
    } else {
        p.Dot(7, 7, Gray);
    }
}

void Printer(GlyphPad& p, bool printing) {
    p.Box(5, 1, 14, 8, White, Black); // the sheet going in
    p.HLine(7, 12, 3, Gray);
    p.HLine(7, 12, 5, Gray);
    // The slanted top overlaps the last rows of the sheet drawn before it, so the paper seems to
    // go into the machine.
    p.Poly({{3, 7}, {16, 7}, {18, 10}, {1, 10}}, White, Black);
    p.Box(1, 10, 18, 16, Gray, Black);
    p.HLine(4, 15, 12, Black);
    p.Dot(16, 14, Lime);
    if (printing) {
        // The printed sheet starts at row 12 and covers the slot line there, so it has to come
        // after the housing. The idle printer shows its base in this place instead.
        p.Box(4, 12, 15, 19, White, Black);
        p.HLine(6, 13, 14, Black);
        p.HLine(6, 11, 16, Black);
        p.HLine(6, 13, 18, Black);
    } else {
        p.Box(2, 17, 17, 18, Black);
    }
}

void Phone(GlyphPad& p, bool ringing) {
    // Shifts the whole handset. At rest it fills rows 4 to 8 and sits right on the body, whose top
    // is row 9; ringing moves it to rows 2 to 6, which opens a gap of two rows.
    const int lift = ringing ? 2 : 0;
    p.Poly({{4, 9}, {15, 9}, {18, 17}, {1, 17}}, Red, Black);
    p.Oval(6, 10, 13, 16, White, Black);
    p.Box(9, 12, 10, 13, Black);
    p.Blob(
        [=](int x, int y) {
            // A bar across the top joined with two longer end pieces. Both parts use the same
            // `lift`, or the handset would come apart.
            return (x >= 2 && x <= 17 && y >= 4 - lift && y <= 6 - lift) ||
                   (((x >= 1 && x <= 5) || (x >= 14 && x <= 18)) && y >= 4 - lift && y <= 8 - lift);
        },
        Maroon, Black);
    if (ringing) {
        p.Line(0, 11, 0, 14, Black);
        p.Line(19, 11, 19, 14, Black);
        p.Line(7, 0, 8, 0, Black);
        p.Line(11, 0, 12, 0, Black);
    }
}

void Trash(GlyphPad& p, bool full) {
    p.Poly({{4, 6}, {15, 6}, {14, 19}, {5, 19}}, Gray, Black);
    for (int x : {7, 10, 12})
        p.Line(x, 8, x, 17, Black);
    p.Line(6, 8, 6, 17, White);
    if (full) {
        p.Poly({{3, 3}, {8, 0}, {10, 4}, {5, 6}}, White, Black);
        p.Poly({{10, 2}, {15, 1}, {17, 5}, {11, 6}}, Yellow, Black);
        // The lid comes last, so that it lies over the two pieces of paper that stick out of the
        // can.
        p.Poly({{2, 5}, {16, 0}, {17, 2}, {3, 7}}, Gray, Black); // the lid, pushed up
    } else {
        p.Box(3, 4, 16, 5, Gray, Black);
        p.Box(8, 2, 11, 3, Gray, Black);
    }
}

void Lock(GlyphPad& p, bool open) {
    const int lift = open ? 4 : 0;
    p.Blob(
        [=](int x, int y) {
            // The centre of the shackle's bend moves up with `lift`, and so do the row limits
            // below, which keeps bend and legs joined at row 6 - lift.
            const double dx = x - 9.5, dy = y - (6.5 - lift);
            const double r = std::sqrt(dx * dx + dy * dy);
            const bool leg = (x >= 4 && x <= 6) || (x >= 13 && x <= 15);
            // The legs are columns 4 to 6 and 13 to 15. Shut, both run from row 7 to 10. Open, the
            // left one runs from row 3 to 10, while the right one stops at row 6 and so hangs free
            // above the body, which begins at row 9.
            if (y > 6 - lift && leg && y <= 10 && !(open && x >= 13 && y > 6)) return true;
            if (y > 6 - lift && y <= 10 && open && x >= 13 && x <= 15) return y <= 6 - lift + 2;
            // The bend is the upper half of a ring about 2.7 pixels thick. When shut, its topmost
            // row is 1, as row 0 is 6.5 away from the centre.
            return y <= 6 - lift && r >= 3.5 && r <= 6.2;
        },
        Gray, Black);
    // Drawn after the shackle, so that the ends of the legs disappear into the body.
    p.Box(2, 9, 17, 18, Yellow, Black);
    p.HLine(3, 16, 10, White);
    p.Oval(8, 11, 11, 14, Black);
    p.Box(9, 14, 10, 16, Black);
}

void Door(GlyphPad& p, bool open) {
    p.Box(3, 0, 16, 19, Olive, Black);
    if (open) {
        p.Box(5, 2, 14, 19, Yellow, Black);
        // The open leaf hangs on the left side of the doorway and is narrowed to columns 5 to 10,
        // with its top edge slanting down, which makes it look turned towards the viewer.
        p.Poly({{5, 2}, {10, 4}, {10, 19}, {5, 19}}, Maroon, Black);
        p.Dot(9, 11, Yellow);
    } else {
        p.Box(5, 2, 14, 19, Maroon, Black);
        p.Frame(7, 4, 12, 9, Black);
        p.Frame(7, 12, 12, 17, Black);
        p.Box(12, 10, 13, 11, Yellow);
    }
}

void CardBox(GlyphPad& p) {
    p.Box(1, 10, 18, 18, Maroon, Black);
    p.Box(7, 13, 12, 15, White, Black);
}

void Shapes(GlyphPad& p, int dx) {
    // `dx` pushes the three shapes apart: the circle up and left, the square up and right, the
    // triangle down. A value of 2 takes the circle to column 0 and the triangle to row 19, so a
    // larger one would leave the picture.
    p.Oval(2 - dx, 2 - dx, 9 - dx, 9 - dx, Red, Black);
    p.Box(10 + dx, 3 - dx, 16 + dx, 9 - dx, Blue, Black);
    p.Poly({{9, 10 + dx}, {15, 17 + dx}, {3, 17 + dx}}, Lime, Black);
}

void Axes(GlyphPad& p) {
    p.VLine(1, 1, 18, Black);
    p.HLine(1, 18, 18, Black);
}

// Nodes and links of a relation diagram: boxes at the left and right, lines between them.
void Relation(GlyphPad& p, int left, int right) {
    // One box goes in the middle row; any other count gives three rows, seven apart.
    auto rows = [](int n) -> std::vector<int> {
        if (n == 1) return {8};
        return {1, 8, 15};
    };
    const std::vector<int> l = rows(left), r = rows(right);
    for (int a : l)
        for (int b : r)
            p.Line(5, a + 2, 14, b + 2, Navy);
    for (int a : l)
        p.Box(1, a, 5, a + 4, Yellow, Black);
    for (int b : r)
        p.Box(14, b, 18, b + 4, Aqua, Black);
}

void Gear(GlyphPad& p, double cx, double cy, double outer, double inner, int teeth, Pixel fill,
          double phase) {
    p.Blob(
        [=](int x, int y) {
            const double dx = x - cx, dy = y - cy, r = std::sqrt(dx * dx + dy * dy);
            // The order of the tests matters: first the hole in the middle, then the solid disc,
            // then the outside. What is left is the ring between `inner` and `outer`, where the
            // teeth are.
            if (r < inner * 0.45) return false;
            if (r <= inner) return true;
            if (r > outer) return false;
            // Turns the angle into a count of teeth; the first half of each unit is a tooth and
            // the second half a gap. With 8 teeth both are 22.5 degrees wide. A whole number of
            // teeth makes the pattern join up where atan2 jumps from pi to -pi. `phase` turns the
            // gear by a fraction of one tooth and gap.
            const double a = std::atan2(dy, dx) * teeth / (2 * std::numbers::pi) + phase;
            return a - std::floor(a) < 0.5;
        },
        fill, Black);
}

void MiniPc(GlyphPad& p, int x0, int y0) {
    // The whole computer is eight by eight pixels. Callers rely on this for their cables: in
    // NETPEER it starts at row 2, ends at row 9, and the cable goes on from row 10.
    p.Box(x0, y0, x0 + 7, y0 + 5, White, Black);
    p.Box(x0 + 1, y0 + 1, x0 + 6, y0 + 4, Teal);
    p.Box(x0 + 2, y0 + 6, x0 + 5, y0 + 7, Gray, Black);
}

void EyeShape(GlyphPad& p, Pixel fill) {
    p.Blob(
        [=](int x, int y) {
            // Maps columns 1 to 18 to about -0.94 to 0.94; columns 0 and 19 fall outside. The lids
            // are parabolas: column 1 has a half height of 0.94 and gets rows 9 and 10, and column
            // 9 has 5.38 and gets rows 5 to 14.
            const double t = (x - 9.5) / 9.0;
            return std::abs(t) <= 1 && std::abs(y - 9.5) <= 0.4 + 5.0 * (1 - t * t);
        },
        fill, Black);
}

void Notepad(GlyphPad& p, int x0, int x1) {
    p.Box(x0, 2, x1, 19, White, Black);
    for (int y = 6; y <= 18; y += 2)
        p.HLine(x0 + 1, x1 - 1, y, Aqua);
    // The margin is painted after the writing lines, so it runs through them unbroken.
    p.VLine(x0 + 3, 3, 18, Red);
    for (int x = x0 + 2; x <= x1 - 1; x += 2)
        p.VLine(x, 0, 3, Black);
}

// ---------------------------------------------------------------------------------------------
// Arrows in three styles: a plain one with a slim shaft, a fat block arrow, and an arrow
// against a bar. Each is drawn pointing right (or up-right) and turned.

enum class Dir { R, D, L, U, UR, DR, DL, UL };

// Quarter turns from the direction in which an arrow is drawn. One turn takes right to down and
// up-right to down-right, so straight and diagonal arrows share the count. U and UL take the
// default of three turns.
int Turns(Dir d) {
    switch (d) {
    case Dir::R:
    case Dir::UR: return 0;
    case Dir::D:
    case Dir::DR: return 1;
    case Dir::L:
    case Dir::DL: return 2;
    default: return 3;
    }
}

void Arrow1(GlyphPad& p, Dir d) {
    const bool diagonal = d == Dir::UR || d == Dir::DR || d == Dir::DL || d == Dir::UL;
    if (diagonal) {
        p.Blob(
            [](int x, int y) {
                if (x > 16 || y < 3 || x < 0 || y > 19) return false;
                // The head is a right-angled triangle in the corner at (16, 3), eight pixels along
                // row 3 and eight along column 16.
                if ((16 - x) + (y - 3) <= 7) return true;
                // The shaft is a band around x + y = 19. That is the diagonal on which the head's
                // corner lies, and it runs through the middle of the picture, so the arrow stays
                // centred after each turn.
                const int s = x + y;
                return s >= 18 && s <= 20 && x >= 3 && y <= 16;
            },
            Navy, Navy);
    } else {
        p.Blob(
            [](int x, int y) {
                if (x >= 3 && x <= 10 && (y == 9 || y == 10)) return true;
                // The head is 14 rows high at column 10, from 3 to 16, and loses one row on each
                // side per column until rows 9 and 10 remain at column 16.
                return x >= 10 && x <= 16 && y >= 9 - (16 - x) && y <= 10 + (16 - x);
            },
            Navy, Navy);
    }
    p.Rotate(Turns(d));
}

void Arrow2(GlyphPad& p, Dir d) {
    p.Blob(
        [](int x, int y) {
            if (x >= 2 && x <= 10 && y >= 6 && y <= 13) return true;
            // At column 10 the head covers rows 2 to 17, two more than the shaft's back end is
            // away from it in neither direction: it is symmetrical about 9.5 and ends in rows 9
            // and 10 at column 17.
            return x >= 10 && x <= 17 && std::abs(y - 9.5) <= 7.5 - (x - 10);
        },
        Yellow, Black);
    p.Rotate(Turns(d));
}

void Arrow3(GlyphPad& p, Dir d) {
    p.Blob(
        [](int x, int y) {
            if (x >= 2 && x <= 8 && y >= 8 && y <= 11) return true;
            return x >= 8 && x <= 14 && std::abs(y - 9.5) <= 6.5 - (x - 8);
        },
        Lime, Black);
    // The bar has the same rows, 3 to 16, as the base of the head. It must be in place before the
    // rotation so that it turns together with the arrow and stays in front of the tip.
    p.Box(16, 3, 17, 16, Black);
    p.Rotate(Turns(d));
}

// ---------------------------------------------------------------------------------------------
// Letters and signs larger than the 3 x 5 font, as pixel art.

void BigA(GlyphPad& p, int x0, int y0, Pixel c) {
    constexpr std::string_view rows[] = {".....##.....", "....####....", "....####....",
                                         "...##..##...", "...##..##...", "..##....##..",
                                         "..##....##..", "..########..", ".##########.",
                                         ".##......##.", "##........##", "##........##"};
    // Only '#' sets a pixel, so whatever was drawn before shows through the dots. The letter takes
    // 12 by 12 pixels from (x0, y0).
    for (int y = 0; y < int(std::size(rows)); ++y)
        for (int x = 0; x < int(rows[y].size()); ++x)
            if (rows[y][std::size_t(x)] == '#') p.Dot(x0 + x, y0 + y, c);
}

// ---------------------------------------------------------------------------------------------

std::vector<ButtonDrawing> MakeDrawings() {
    std::vector<ButtonDrawing> d;
    // Appends an entry and stores the drawing function for later. Names aren't checked for
    // duplicates, so a second entry with the same name would simply be added.
    auto add = [&d](const char* name, std::function<void(GlyphPad&)> draw) {
        d.push_back({name, std::move(draw)});
    };

    add("ABORT", [](GlyphPad& p) {
        p.Poly({{6, 1}, {13, 1}, {18, 6}, {18, 13}, {13, 18}, {6, 18}, {1, 13}, {1, 6}}, Red,
               Black);
        p.Box(4, 8, 15, 11, White);
    });
    add("ALARM", [](GlyphPad& p) { AlarmClock(p, false); });
    add("ALARMRNG", [](GlyphPad& p) { AlarmClock(p, true); });
    add("ANIMATN", [](GlyphPad& p) {
        p.Box(2, 0, 17, 19, Black);
        // The holes of the film start at rows 1, 4, 7, 10, 13 and 16, two rows each.
        for (int y = 1; y <= 18; y += 3) {
            p.Box(3, y, 4, y + 1, White);
            p.Box(15, y, 16, y + 1, White);
        }
        p.Box(6, 1, 13, 8, Aqua);
        p.Box(6, 11, 13, 18, Aqua);
        // The ball is one row below the top of the upper frame but three rows below the top of the
        // lower one, so the two frames show it falling towards the green ground.
        p.Oval(8, 2, 11, 5, Red);
        p.Oval(8, 14, 11, 17, Red);
        p.HLine(6, 13, 8, Green);
        p.HLine(6, 13, 18, Green);
    });
    const std::pair<const char*, Dir> arrows1[] = {
        {"ARROW1D", Dir::D}, {"ARROW1DL", Dir::DL}, {"ARROW1DR", Dir::DR}, {"ARROW1L", Dir::L},
        {"ARROW1R", Dir::R}, {"ARROW1U", Dir::U},   {"ARROW1UL", Dir::UL}, {"ARROW1UR", Dir::UR}};
    for (auto [name, dir] : arrows1)
        add(name, [d = dir](GlyphPad& p) { Arrow1(p, d); });
    add("ARROW2D", [](GlyphPad& p) { Arrow2(p, Dir::D); });
    add("ARROW2L", [](GlyphPad& p) { Arrow2(p, Dir::L); });
    add("ARROW2R", [](GlyphPad& p) { Arrow2(p, Dir::R); });
    add("ARROW2U", [](GlyphPad& p) { Arrow2(p, Dir::U); });
    add("ARROW3D", [](GlyphPad& p) { Arrow3(p, Dir::D); });
    add("ARROW3L", [](GlyphPad& p) { Arrow3(p, Dir::L); });
    add("ARROW3R", [](GlyphPad& p) { Arrow3(p, Dir::R); });
    add("ARROW3U", [](GlyphPad& p) { Arrow3(p, Dir::U); });
    add("BOOKOPEN", [](GlyphPad& p) {
        p.Poly({{0, 5}, {9, 7}, {10, 7}, {19, 5}, {19, 16}, {10, 18}, {9, 18}, {0, 16}}, Blue,
               Black);
        p.Poly({{1, 3}, {9, 5}, {9, 16}, {1, 14}}, White, Black);
        p.Poly({{10, 5}, {18, 3}, {18, 14}, {10, 16}}, White, Black);
        // The lines of text slope with the pages, and the right ones mirror the left: columns 3
        // and 7 become 16 and 12, each pair adding up to 19.
        for (int i = 0; i < 4; ++i) {
            p.Line(3, 6 + 2 * i, 7, 7 + 2 * i, Gray);
            p.Line(12, 7 + 2 * i, 16, 6 + 2 * i, Gray);
        }
    });
    add("BOOKSHUT", [](GlyphPad& p) { Book(p, Red, Yellow); });
    add("BRUSH", [](GlyphPad& p) {
        p.ThickLine(18, 1, 11, 8, 3, Maroon);
        p.ThickLine(12, 7, 9, 10, 5, Black);
        p.ThickLine(12, 7, 9, 10, 3, Silver);
        p.Poly({{7, 9}, {10, 12}, {6, 17}, {1, 19}, {0, 18}, {3, 13}}, Blue, Black);
    });
    add("BULBOFF", [](GlyphPad& p) {
        p.Oval(4, 1, 15, 12, White, Black);
        p.Poly({{6, 10}, {13, 10}, {12, 13}, {7, 13}}, White, Black);
        p.Line(8, 8, 9, 6, Gray);
        p.Line(11, 8, 10, 6, Gray);
        p.Box(7, 13, 12, 17, Gray, Black);
        p.HLine(8, 11, 15, Black);
        p.Box(8, 18, 11, 18, Black);
    });
    add("BULBON", [](GlyphPad& p) {
        p.Line(0, 6, 2, 6, Olive);
        p.Line(17, 6, 19, 6, Olive);
        p.Line(1, 0, 3, 2, Olive);
        p.Line(18, 0, 16, 2, Olive);
        p.Line(1, 12, 3, 10, Olive);
        p.Line(18, 12, 16, 10, Olive);
        // Glass, neck, filament and cap have the same coordinates as in BULBOFF. A change of shape
        // has to be made in both, or the bulb would jump when it is switched.
        p.Oval(4, 1, 15, 12, Yellow, Black);
        p.Poly({{6, 10}, {13, 10}, {12, 13}, {7, 13}}, Yellow, Black);
        p.Box(7, 3, 8, 4, White);
        p.Line(8, 8, 9, 6, Red);
        p.Line(11, 8, 10, 6, Red);
        p.Box(7, 13, 12, 17, Gray, Black);
        p.HLine(8, 11, 15, Black);
        p.Box(8, 18, 11, 18, Black);
    });
    add("CALCULAT", [](GlyphPad& p) {
        p.Box(3, 0, 16, 19, Gray, Black);
        p.Box(5, 1, 14, 7, Teal, Black);
        p.Text(6, 2, "12", Lime);
        // Sixteen keys of two by two pixels, three apart: columns 5, 8, 11 and 14, rows 9, 12, 15
        // and 18. The last column is red.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                p.Box(5 + 3 * c, 9 + 3 * r, 6 + 3 * c, 10 + 3 * r, c == 3 ? Red : White);
    });
    add("CALENDAR", [](GlyphPad& p) {
        p.Box(1, 2, 18, 18, White, Black);
        p.Box(1, 2, 18, 6, Red, Black);
        p.Box(5, 0, 6, 3, Gray, Black);
        p.Box(13, 0, 14, 3, Gray, Black);
        // Columns 3 to 15 and rows 8 to 16 in steps of two give seven days by five weeks. The red
        // day at (9, 12) is the middle one.
        for (int y = 8; y <= 16; y += 2)
            for (int x = 3; x <= 16; x += 2)
                p.Dot(x, y, (x == 9 && y == 12) ? Red : Black);
    });
    add("CDROM", [](GlyphPad& p) {
        // The discs go from large to small, each covering the middle of the one before, so that
        // narrow rings of colour remain. Another order would hide the smaller ones.
        p.Oval(1, 1, 18, 18, White, Black);
        p.Oval(3, 3, 16, 16, Aqua);
        p.Oval(4, 4, 15, 15, Fuchsia);
        p.Oval(5, 5, 14, 14, White);
        p.Oval(7, 7, 12, 12, Gray, Black);
        p.Oval(8, 8, 11, 11, Silver, Black);
    });
    add("CHECK", [](GlyphPad& p) {
        p.ThickLine(3, 10, 8, 15, 4, Green);
        p.ThickLine(8, 15, 17, 3, 4, Green);
    });
    add("CLEAR", [](GlyphPad& p) {
        p.ThickLine(18, 1, 10, 9, 2, Maroon);
        p.Poly({{7, 8}, {12, 12}, {8, 19}, {0, 14}}, Yellow, Olive);
        p.Line(8, 9, 11, 12, Red);
        p.Line(3, 15, 7, 18, Olive);
        p.Line(5, 13, 8, 16, Olive);
    });
    add("CLOCK", [](GlyphPad& p) {
        p.Oval(0, 0, 19, 19, Maroon, Black);
        ClockFace(p, 2, 2, 17, 17);
    });
    add("COMPMAC", [](GlyphPad& p) {
        p.Box(4, 0, 15, 16, White, Black);
        p.Box(6, 2, 13, 9, Teal, Black);
        p.HLine(10, 13, 12, Black);
        p.Dot(6, 14, Gray);
        p.Box(5, 17, 14, 19, Gray, Black);
    });
    add("COMPPC1", [](GlyphPad& p) {
        Monitor(p, 3, 0, 16, 11);
        p.Box(1, 12, 18, 18, White, Black);
        p.HLine(3, 8, 14, Black);
        p.HLine(3, 8, 16, Black);
        p.Dot(16, 16, Lime);
    });
    add("COMPPC2", [](GlyphPad& p) {
        Monitor(p, 0, 4, 11, 16, Teal);
        p.Box(13, 1, 19, 19, White, Black);
        p.HLine(14, 18, 4, Black);
        p.HLine(14, 18, 7, Black);
        p.Dot(16, 16, Lime);
        p.Box(1, 18, 10, 19, Gray, Black);
    });
    add("COPY", [](GlyphPad& p) {
        Page(p, 1, 1, 11, 14);
        Page(p, 7, 5, 17, 18);
    });
    add("CRDFILE1", [](GlyphPad& p) {
        // Painted from back to front: each card is a column wider on both sides and lower than the
        // one behind it, and its tab follows before the next card. The box comes last and hides
        // the bottom of the front card.
        p.Box(4, 1, 15, 9, White, Black);
        p.Box(12, 0, 14, 1, Red, Black);
        p.Box(3, 4, 16, 10, White, Black);
        p.Box(4, 3, 6, 4, Blue, Black);
        p.Box(2, 7, 17, 11, White, Black);
        p.Box(8, 6, 10, 7, Lime, Black);
        CardBox(p);
    });
    add("CRDFILE2", [](GlyphPad& p) {
        p.Poly({{3, 5}, {12, 1}, {16, 10}, {7, 14}}, White, Black);
        p.Box(4, 4, 15, 14, White, Black);
        p.HLine(6, 13, 7, Blue);
        p.HLine(6, 11, 9, Gray);
        p.HLine(6, 12, 11, Gray);
        p.HLine(1, 18, 15, Black);
        p.Box(0, 13, 2, 17, Black);
        p.Box(17, 13, 19, 17, Black);
        p.Poly({{4, 16}, {15, 16}, {17, 19}, {2, 19}}, Gray, Black);
    });
    add("CRDFILE3", [](GlyphPad& p) {
        p.Box(6, 2, 19, 11, White, Black);
        p.Box(16, 0, 18, 2, Red, Black);
        p.Box(3, 5, 16, 14, White, Black);
        p.Box(11, 3, 13, 5, Lime, Black);
        p.Box(0, 8, 13, 17, White, Black);
        p.Box(3, 6, 5, 8, Blue, Black);
        p.HLine(2, 11, 11, Blue);
        p.HLine(2, 9, 13, Gray);
        p.HLine(2, 10, 15, Gray);
    });
    add("CUT", [](GlyphPad& p) {
        // The halves of the scissors mirror each other about 9.5: a column x on one side is 19 - x
        // on the other. Blades and rings should be changed in pairs.
        p.Poly({{5, 0}, {7, 0}, {12, 11}, {10, 12}}, White, Black);
        p.Poly({{14, 0}, {12, 0}, {7, 11}, {9, 12}}, White, Black);
        p.Oval(2, 11, 9, 18, Red);
        p.Oval(4, 13, 7, 16, Silver);
        p.Oval(10, 11, 17, 18, Red);
        p.Oval(12, 13, 15, 16, Silver);
        p.Box(9, 8, 10, 9, Black);
    });
    add("DATE", [](GlyphPad& p) {
        p.Box(1, 1, 18, 18, White, Black);
        p.Box(1, 1, 18, 5, Blue, Black);
        p.Text(3, 7, "12", Black, 2);
    });
    add("DAY", [](GlyphPad& p) {
        p.Box(0, 0, 19, 19, Aqua, Black);
        p.Oval(5, 5, 14, 14, Yellow, Red);
        for (const TPoint& r : {TPoint{9, 1}, TPoint{9, 16}, TPoint{1, 9}, TPoint{16, 9}}) {
            // The upper and lower rays are two wide and three high, the side ones three wide and
            // two high. Row 9 tells them apart, which works because only the side rays start
            // there.
            const bool vertical = r.Y != 9;
            p.Box(r.X, r.Y, r.X + (vertical ? 1 : 2), r.Y + (vertical ? 2 : 1), Red);
        }
        p.Line(3, 3, 4, 4, Red);
        p.Line(16, 3, 15, 4, Red);
        p.Line(3, 16, 4, 15, Red);
        p.Line(16, 16, 15, 15, Red);
    });
    add("DELETE", [](GlyphPad& p) {
        p.ThickLine(3, 3, 16, 16, 4, Red);
        p.ThickLine(16, 3, 3, 16, 4, Red);
    });
    add("DIRECTRY", [](GlyphPad& p) {
        FolderShut(p, 1, 0, 8, 5);
        // The trunk comes down from the root folder, and its branches at rows 10 and 16 stop at
        // column 9, right before the two lower folders.
        p.VLine(4, 6, 16, Black);
        p.HLine(4, 9, 10, Black);
        p.HLine(4, 9, 16, Black);
        FolderShut(p, 10, 7, 17, 12);
        FolderShut(p, 10, 13, 17, 18);
    });
    add("DOCSINGL", [](GlyphPad& p) { Page(p, 3, 1, 16, 18); });
    add("DOCSTACK", [](GlyphPad& p) {
        // The two sheets at the back have no text, as the front sheet covers most of them.
        Page(p, 6, 0, 18, 13, false);
        Page(p, 4, 2, 16, 15, false);
        Page(p, 1, 5, 13, 19);
    });
    add("DOOROPEN", [](GlyphPad& p) { Door(p, true); });
    add("DOORSHUT", [](GlyphPad& p) { Door(p, false); });
    add("EDIT", [](GlyphPad& p) {
        Page(p, 1, 1, 13, 18);
        Pencil(p, 7, 15, 11);
    });
    add("ERASE", [](GlyphPad& p) {
        p.HLine(0, 5, 18, Black);
        p.Poly({{3, 12}, {9, 6}, {13, 10}, {7, 16}}, Fuchsia, Black);
        p.Poly({{9, 6}, {13, 2}, {17, 6}, {13, 10}}, Blue, Black);
        p.Dot(9, 18, Gray);
        p.Dot(12, 17, Gray);
        p.Dot(11, 19, Gray);
    });
    add("EXPORT", [](GlyphPad& p) {
        // The arrow starts on the page and leaves it to the right. IMPORT does the reverse, with
        // the tip on the page. In both the arrow follows the page so that it lies on top.
        Page(p, 1, 1, 12, 18);
        ArrowRight(p, 8, 19, 9, Red);
    });
    add("FCABOPEN", [](GlyphPad& p) {
        p.Box(3, 0, 16, 19, Gray, Black);
        // The upper and lower drawers have the same places as in FCABSHUT. The middle one is
        // replaced by a drawer pulled out: its inside seen from above, then its front, which is
        // wider than the cabinet.
        p.Frame(4, 1, 15, 6, Black);
        p.Box(8, 3, 11, 4, White, Black);
        p.Frame(4, 13, 15, 18, Black);
        p.Box(8, 15, 11, 16, White, Black);
        p.Poly({{2, 10}, {4, 7}, {15, 7}, {17, 10}}, Yellow, Black);
        p.Line(5, 9, 7, 8, Olive);
        p.Line(9, 9, 11, 8, Olive);
        p.Line(13, 9, 14, 8, Olive);
        p.Box(1, 10, 18, 14, Silver, Black);
        p.Box(7, 11, 12, 12, White, Black);
    });
    add("FCABSHUT", [](GlyphPad& p) {
        p.Box(3, 0, 16, 19, Gray, Black);
        for (int y : {1, 7, 13}) {
            p.Frame(4, y, 15, y + 5, Black);
            p.Box(8, y + 2, 11, y + 3, White, Black);
        }
    });
    add("FDRAWER1", [](GlyphPad& p) {
        p.Box(1, 4, 18, 15, Gray, Black);
        p.Bevel(2, 5, 17, 14);
        p.Box(7, 6, 12, 8, White, Black);
        p.Box(6, 10, 13, 12, Black);
        p.HLine(7, 12, 11, Silver);
    });
    add("FDRAWER2", [](GlyphPad& p) {
        p.Poly({{3, 2}, {16, 2}, {19, 11}, {0, 11}}, Olive, Black);
        for (int i = 0; i < 4; ++i) {
            const int y = 3 + 2 * i;
            // The halved index widens the folders towards the viewer: the first two lines run from
            // column 3 to 16, the last two from 2 to 17. The yellow tabs move three columns to the
            // right each time, from column 5 to column 14.
            p.Line(3 - i / 2, y + 1, 16 + i / 2, y + 1, Black);
            p.Box(5 + 3 * i, y, 7 + 3 * i, y, Yellow);
        }
        p.Box(0, 11, 19, 18, Gray, Black);
        p.Box(6, 13, 13, 15, Black);
        p.HLine(7, 12, 14, Silver);
    });
    add("FIELD", [](GlyphPad& p) {
        p.Bevel(0, 4, 19, 15, true);
        p.Box(1, 5, 18, 14, White);
        p.HLine(1, 18, 5, Black);
        p.VLine(1, 5, 14, Black);
        p.Text(3, 7, "AB", Navy);
        p.VLine(12, 7, 12, Black);
        p.HLine(11, 13, 6, Black);
        p.HLine(11, 13, 13, Black);
    });
    add("FILECLOS", [](GlyphPad& p) {
        Page(p, 1, 1, 13, 18);
        p.Box(10, 10, 19, 19, Silver, Black);
        p.Bevel(11, 11, 18, 18);
        p.Line(12, 12, 17, 17, Black);
        p.Line(13, 12, 17, 16, Black);
        p.Line(17, 12, 12, 17, Black);
        p.Line(16, 12, 12, 16, Black);
    });
    add("FILENEW", [](GlyphPad& p) {
        Page(p, 1, 3, 13, 19, false);
        p.Art(10, 0,
              {"...y....", "...y....", "..yyy...", "yyywyyy.", "..yyy...", "...y....", "...y...."});
        p.Dot(17, 7, Yellow);
        p.Dot(16, 1, Yellow);
    });
    add("FILEOPEN", [](GlyphPad& p) {
        ArrowUp(p, 14, 0, 10, Lime);
        FolderOpen(p, 0, 7, 16, 19);
    });
    add("FILESAVE", [](GlyphPad& p) {
        Floppy(p, 1, 4, 16, 19);
        ArrowDown(p, 15, 0, 9, Red);
    });
    add("FIND", [](GlyphPad& p) {
        p.Box(2, 2, 7, 9, Black);
        p.Box(12, 2, 17, 9, Black);
        p.Box(8, 5, 11, 10, Gray, Black);
        p.Oval(0, 8, 8, 17, Black);
        p.Oval(11, 8, 19, 17, Black);
        p.Oval(2, 10, 6, 15, Blue);
        p.Oval(13, 10, 17, 15, Blue);
        p.Dot(3, 11, White);
        p.Dot(14, 11, White);
    });
    add("FIRSTAID", [](GlyphPad& p) {
        p.Frame(6, 2, 13, 5, Black);
        p.Frame(7, 3, 12, 5, Black);
        p.Box(1, 5, 18, 18, White, Black);
        p.Box(8, 7, 11, 16, Red);
        p.Box(5, 10, 14, 13, Red);
    });
    add("FLDR2OPN", [](GlyphPad& p) {
        FolderShut(p, 0, 0, 11, 8);
        FolderOpen(p, 4, 7, 19, 19);
    });
    add("FLDRMANY", [](GlyphPad& p) {
        // From back to front, each folder three columns further left and overlapping the one
        // before.
        FolderShut(p, 6, 0, 19, 9);
        FolderShut(p, 3, 4, 16, 13);
        FolderShut(p, 0, 8, 13, 18);
    });
    add("FLDROPEN", [](GlyphPad& p) { FolderOpen(p, 0, 3, 19, 17); });
    add("FLDRSHUT", [](GlyphPad& p) { FolderShut(p, 1, 3, 18, 17); });
    add("FLOPPY", [](GlyphPad& p) { Floppy(p, 2, 1, 17, 18); });
    add("FOLDRDOC", [](GlyphPad& p) {
        Page(p, 5, 0, 16, 12);
        FolderShut(p, 0, 6, 17, 19);
    });
    add("FONT", [](GlyphPad& p) {
        BigA(p, 0, 4, Black);
        p.Art(13, 10, {".rrr.", "....r", ".rrrr", "r...r", ".rrrr"});
    });
    add("FONTBOLD", [](GlyphPad& p) {
        p.Art(5, 3,
              {"kkkkkkkk..", "kkkkkkkkk.", "kkk...kkkk", "kkk....kkk", "kkk...kkkk", "kkkkkkkkk.",
               "kkkkkkkkk.", "kkk...kkkk", "kkk....kkk", "kkk....kkk", "kkk...kkkk", "kkkkkkkkkk",
               "kkkkkkkkk."});
    });
    add("FONTITAL", [](GlyphPad& p) {
        p.Art(4, 3,
              {".....kkkkkkk", ".....kkkkkkk", ".......kkk..", ".......kkk..", "......kkk...",
               "......kkk...", ".....kkk....", ".....kkk....", "....kkk.....", "....kkk.....",
               "...kkk......", "kkkkkkk.....", "kkkkkkk....."});
    });
    add("FONTSIZE", [](GlyphPad& p) {
        p.Text(0, 13, "A", Navy);
        BigA(p, 6, 6, Navy);
        p.Line(1, 1, 17, 1, Black);
        p.Line(15, 0, 17, 1, Black);
        p.Line(15, 2, 17, 1, Black);
    });
    add("FORM", [](GlyphPad& p) {
        p.Box(0, 1, 19, 18, White, Black);
        p.Box(0, 1, 19, 4, Navy, Black);
        p.Box(16, 2, 18, 3, Silver);
        for (int y : {6, 10}) {
            p.HLine(2, 5, y + 1, Gray);
            p.Box(7, y, 17, y + 2, White, Black);
        }
        p.Box(11, 14, 17, 16, Silver, Black);
    });
    add("GEARS", [](GlyphPad& p) {
        // The centres are about 9.9 pixels apart, less than the sum of the outer radii, 7.2 + 5.6
        // = 12.8, so the teeth reach into each other. The yellow gear is painted over the grey
        // one.
        Gear(p, 7, 7, 7.2, 5.0, 8, Gray, 0.0);
        Gear(p, 14, 14, 5.6, 3.8, 6, Yellow, 0.25);
    });
    add("GLOBE", [](GlyphPad& p) {
        p.Oval(1, 1, 18, 18, Blue, Black);
        p.Art(3, 3,
              {"...gggg.....", "..ggglgg....", ".ggglgggg...", "..gggggg....", "...ggg......",
               "....gg...gg.", ".........ggg", "........gggg", ".........gg.", "....g.......",
               "...ggg......"});
        p.Line(4, 4, 5, 3, White);
    });
    add("GROUP", [](GlyphPad& p) {
        Shapes(p, 0);
        // Every other pixel along the four sides makes a dotted frame. The handles at the corners
        // come afterwards and cover the dots there.
        for (int i = 0; i < 20; i += 2) {
            p.Dot(i, 0, Black);
            p.Dot(i, 19, Black);
            p.Dot(0, i, Black);
            p.Dot(19, i, Black);
        }
        for (const TPoint& h : {TPoint{0, 0}, TPoint{18, 0}, TPoint{0, 18}, TPoint{18, 18}})
            p.Box(h.X, h.Y, h.X + 1, h.Y + 1, Black);
    });
    add("GRPHBAR", [](GlyphPad& p) {
        Axes(p);
        // All four bars end at row 17, just above the axis at row 18. Rows count downwards, so a
        // smaller top makes a taller bar.
        p.Box(3, 10, 5, 17, Red, Black);
        p.Box(7, 4, 9, 17, Blue, Black);
        p.Box(11, 7, 13, 17, Lime, Black);
        p.Box(15, 12, 17, 17, Yellow, Black);
    });
    add("GRPHLINE", [](GlyphPad& p) {
        Axes(p);
        for (int y = 4; y <= 14; y += 5)
            p.HLine(3, 18, y, Gray);
        const TPoint pts[] = {{2, 14}, {6, 9}, {10, 12}, {14, 4}, {18, 7}};
        // Five points make four segments, and the limit must follow the number of points. Each
        // segment is drawn twice, one row apart, to make it thicker; the markers come last and
        // cover both lines where segments meet.
        for (int i = 0; i + 1 < 5; ++i) {
            p.Line(pts[i].X, pts[i].Y, pts[i + 1].X, pts[i + 1].Y, Red);
            p.Line(pts[i].X, pts[i].Y - 1, pts[i + 1].X, pts[i + 1].Y - 1, Red);
        }
        for (const TPoint& q : pts)
            p.Box(q.X - 1, q.Y - 1, q.X, q.Y, Navy);
    });
    add("GRPHPIE", [](GlyphPad& p) {
        const Pixel slices[] = {Red, Yellow, Lime, Blue};
        // Slice i goes from bounds[i] up to but not including bounds[i + 1], in fractions of a
        // full turn, so there is one bound more than there are slices.
        const double bounds[] = {0.0, 0.35, 0.55, 0.8, 1.0};
        p.Blob(
            [](int x, int y) {
                const double dx = x - 9.5, dy = y - 10.0;
                return dx * dx + dy * dy <= 8.6 * 8.6;
            },
            Silver, Black);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                // The disc was filled with silver to mark what may be coloured: the black outline
                // is skipped here, and the distance test below keeps the slices inside the disc.
                if (p.At(x, y) != Silver) continue;
                const double dx = x - 9.5, dy = y - 10.0;
                if (dx * dx + dy * dy > 8.6 * 8.6) continue;
                // The fraction starts at the right and grows clockwise, because rows count
                // downwards. Negative angles, those above the centre, are moved up by a full turn:
                // straight up is -0.25, becomes 0.75 and falls in the lime slice, while straight
                // down is 0.25 and red.
                double t = std::atan2(dy, dx) / (2 * std::numbers::pi);
                if (t < 0) t += 1;
                for (int i = 0; i < 4; ++i)
                    if (t >= bounds[i] && t < bounds[i + 1]) p.Dot(x, y, slices[i]);
            }
        }
        p.Line(10, 10, 18, 10, Black);
        p.Line(10, 10, 5, 18, Black);
    });
    add("HARDDISK", [](GlyphPad& p) {
        p.Poly({{1, 8}, {5, 4}, {19, 4}, {15, 8}}, White, Black);
        p.Poly({{15, 8}, {19, 4}, {19, 12}, {15, 16}}, Black, Black);
        p.Box(1, 8, 15, 16, Gray, Black);
        p.HLine(3, 10, 11, Black);
        p.HLine(3, 10, 13, Black);
        p.Box(12, 12, 13, 13, Lime);
    });
    add("HELP", [](GlyphPad& p) {
        p.Oval(0, 0, 19, 19, Yellow, Black);
        p.Art(6, 4,
              {"..nnnn..", ".nnnnnn.", "nn....nn", "nn....nn", ".....nn.", "....nn..", "...nn...",
               "...nn...", "........", "...nn...", "...nn..."});
    });
    add("HELPINDX", [](GlyphPad& p) {
        Book(p, Navy, ink::None);
        p.Text(7, 4, "?", Yellow, 2);
    });
    add("HIDE", [](GlyphPad& p) {
        for (int x = 0; x < 20; ++x) {
            // The same scale as in EyeShape, so the closed lid spans the same columns 1 to 18. Its
            // curve sinks from row 10 at the sides to row 14 in the middle, where the open eye has
            // its lower edge.
            const double t = (x - 9.5) / 9.0;
            if (std::abs(t) > 1) continue;
            const int y = int(std::lround(9.5 + 0.4 + 4.0 * (1 - t * t)));
            p.Dot(x, y - 1, Black);
            p.Dot(x, y, Black);
        }
        for (int x : {4, 8, 11, 15})
            p.Line(x, 15, x + (x < 10 ? -1 : 1), 17, Black);
        p.Line(2, 3, 17, 18, Red);
        p.Line(3, 3, 18, 18, Red);
    });
    add("HOURGLAS", [](GlyphPad& p) {
        p.Box(3, 0, 16, 1, Maroon, Black);
        p.Box(3, 18, 16, 19, Maroon, Black);
        p.Poly({{5, 2}, {14, 2}, {10, 9}, {9, 9}}, White, Black);
        p.Poly({{9, 10}, {10, 10}, {14, 17}, {5, 17}}, White, Black);
        p.Poly({{7, 6}, {12, 6}, {10, 8}, {9, 8}}, Yellow);
        p.VLine(9, 10, 14, Yellow);
        p.Poly({{9, 13}, {10, 13}, {13, 16}, {6, 16}}, Yellow);
    });
    add("IGNORE", [](GlyphPad& p) {
        p.Box(8, 9, 11, 18, Red, Black);
        p.Line(2, 17, 2, 8, Navy);
        p.Line(3, 17, 3, 8, Navy);
        p.Line(2, 8, 6, 3, Navy);
        p.Line(3, 8, 7, 3, Navy);
        p.HLine(6, 13, 2, Navy);
        p.HLine(7, 12, 3, Navy);
        p.Line(13, 2, 17, 8, Navy);
        p.Line(12, 3, 16, 8, Navy);
        p.Poly({{13, 10}, {19, 10}, {16, 16}}, Navy, Navy);
    });
    add("IMPORT", [](GlyphPad& p) {
        Page(p, 7, 1, 18, 18);
        ArrowRight(p, 0, 11, 9, Lime);
    });
    add("INSERT", [](GlyphPad& p) {
        p.Box(0, 13, 7, 16, Navy);
        p.Box(12, 13, 19, 16, Navy);
        p.Box(9, 9, 10, 18, Red);
        p.Poly({{5, 2}, {14, 2}, {10, 7}, {9, 7}}, Red, Black);
    });
    add("KEY", [](GlyphPad& p) {
        p.Box(8, 8, 18, 11, Yellow, Black);
        p.Box(13, 11, 14, 14, Yellow, Black);
        p.Box(16, 11, 18, 15, Yellow, Black);
        // The bow is painted after the blade, so its ring covers the blade's left end. The hole
        // follows as the last part of the ring.
        p.Oval(0, 5, 9, 14, Yellow, Black);
        p.Oval(2, 8, 5, 11, Silver, Black);
        p.HLine(9, 17, 9, Olive);
    });
    add("KEYBOARD", [](GlyphPad& p) {
        p.Poly({{2, 5}, {17, 5}, {19, 15}, {0, 15}}, Gray, Black);
        for (int r = 0; r < 3; ++r)
            for (int x = 3 + r % 2 - r; x <= 15 + r; x += 3)
                p.Box(x, 7 + 2 * r, x + 1, 7 + 2 * r, White);
        p.HLine(5, 14, 13, White);
    });
    add("LED1OFF", [](GlyphPad& p) { Led(p, false, Maroon, Red); });
    add("LED1ON", [](GlyphPad& p) { Led(p, true, Maroon, Red); });
    add("LED2OFF", [](GlyphPad& p) { Led(p, false, Green, Lime); });
    add("LED2ON", [](GlyphPad& p) { Led(p, true, Green, Lime); });
    add("LED3OFF", [](GlyphPad& p) { Led(p, false, Olive, Yellow); });
    add("LED3ON", [](GlyphPad& p) { Led(p, true, Olive, Yellow); });
    add("LIBRARY", [](GlyphPad& p) {
        const struct {
            int X0, X1, Top;
            Pixel Color;
        } books[] = {{1, 3, 4, Red},
                     {4, 6, 2, Blue},
                     {7, 8, 6, Lime},
                     {9, 11, 3, Yellow},
                     {12, 13, 5, Teal}};
        for (const auto& b : books) {
            // The books stand with their lower edge at row 17, on the shelf at rows 18 and 19, and
            // differ in height through Top. The last one, drawn after the loop, leans against the
            // others.
            p.Box(b.X0, b.Top, b.X1, 17, b.Color, Black);
            p.HLine(b.X0 + 1, b.X1 - 1, b.Top + 2, White);
        }
        p.Poly({{14, 17}, {17, 5}, {19, 6}, {16, 17}}, Purple, Black);
        p.Box(0, 18, 19, 19, Maroon, Black);
    });
    add("LINKS", [](GlyphPad& p) {
        // The right ring is painted over the left one at both crossings. The strokes at the end
        // put the left one back on top at the upper crossing, which makes the rings look linked.
        p.Oval(0, 4, 11, 15, Gray, Black);
        p.Oval(3, 7, 8, 12, Silver, Black);
        p.Oval(8, 4, 19, 15, Gray, Black);
        p.Oval(11, 7, 16, 12, Silver, Black);
        // The first link passes over the second at the top.
        p.Box(9, 4, 10, 6, Gray);
        p.HLine(8, 10, 4, Black);
        p.Line(10, 6, 11, 7, Black);
    });
    add("LOCKOPEN", [](GlyphPad& p) { Lock(p, true); });
    add("LOCKSHUT", [](GlyphPad& p) { Lock(p, false); });
    add("MAIL", [](GlyphPad& p) { Envelope(p, 1, 4, 18, 15); });
    add("MAILAUD", [](GlyphPad& p) {
        Envelope(p, 0, 7, 13, 17);
        p.Box(14, 3, 15, 6, Black);
        p.Poly({{15, 3}, {18, 0}, {18, 9}, {15, 6}}, Black, Black);
        p.Art(2, 0, {"..kkk", "..k.k", "..k.k", "kkk.k", "kk.kk"});
    });
    add("MAILBOX", [](GlyphPad& p) {
        p.Box(8, 14, 10, 19, Maroon, Black);
        p.Blob(
            [](int x, int y) {
                if (x < 1 || x > 16) return false;
                if (y >= 8 && y <= 14) return true;
                const double dx = x - 8.5, dy = y - 8.0;
                // The roof is the upper half of an ellipse, 7.6 wide and 5 high from its centre at
                // (8.5, 8), resting on the straight walls. Its top row is 4, with columns 4 to 13.
                return y < 8 && dx * dx / (7.6 * 7.6) + dy * dy / (5.0 * 5.0) <= 1;
            },
            Blue, Black);
        p.VLine(4, 5, 13, Navy);
        p.Box(16, 10, 19, 11, Red, Black);
    });
    add("MAILBOXF", [](GlyphPad& p) {
        p.Box(8, 14, 10, 19, Maroon, Black);
        p.Blob(
            [](int x, int y) {
                // Two columns narrower than the box in MAILBOX, with centre and radius adjusted to
                // match, so that the raised flag has room at the right.
                if (x < 1 || x > 14) return false;
                if (y >= 8 && y <= 14) return true;
                const double dx = x - 7.5, dy = y - 8.0;
                return y < 8 && dx * dx / (6.6 * 6.6) + dy * dy / (5.0 * 5.0) <= 1;
            },
            Blue, Black);
        p.Poly({{0, 9}, {4, 6}, {7, 10}, {3, 13}}, White, Black);
        p.Box(15, 2, 16, 11, Black);
        p.Box(16, 2, 19, 5, Red, Black);
    });
    add("MAILHOT", [](GlyphPad& p) {
        Envelope(p, 0, 6, 15, 17);
        p.Oval(11, 0, 19, 8, Red, Black);
        p.Box(15, 2, 15, 4, White);
        p.Dot(15, 6, White);
    });
    add("MAILOPEN", [](GlyphPad& p) {
        p.Poly({{1, 8}, {9, 1}, {10, 1}, {18, 8}}, White, Black);
        // The letter stands between the flap behind it and the front, whose notch dips from row 8
        // to row 14. The front is painted last and hides the letter's lower corners.
        p.Box(4, 3, 15, 12, White, Black);
        p.HLine(6, 13, 5, Gray);
        p.HLine(6, 13, 7, Gray);
        p.HLine(6, 11, 9, Gray);
        p.Poly({{1, 8}, {9, 14}, {10, 14}, {18, 8}, {18, 18}, {1, 18}}, White, Black);
    });
    add("MAILPICT", [](GlyphPad& p) {
        Envelope(p, 0, 8, 13, 18);
        p.Box(9, 0, 19, 8, Olive, Black);
        p.Box(10, 1, 18, 7, Aqua);
        p.Poly({{10, 7}, {13, 3}, {16, 7}}, Green, Green);
        p.Dot(17, 2, Yellow);
    });
    add("MAILTEXT", [](GlyphPad& p) {
        Page(p, 8, 0, 19, 12);
        Envelope(p, 0, 8, 13, 18);
    });
    add("MAILVID", [](GlyphPad& p) {
        Envelope(p, 0, 8, 13, 18);
        p.Box(9, 2, 15, 7, Black);
        p.Poly({{15, 4}, {19, 2}, {19, 7}, {15, 5}}, Black, Black);
        p.Oval(9, 0, 11, 2, Gray, Black);
        p.Oval(12, 0, 14, 2, Gray, Black);
    });
    add("MANY2MNY", [](GlyphPad& p) { Relation(p, 3, 3); });
    add("MANY2ONE", [](GlyphPad& p) { Relation(p, 3, 1); });
    add("MEAN", [](GlyphPad& p) {
        p.Box(4, 2, 15, 3, Navy);
        p.Art(4, 6,
              {"kk......kk", ".kk....kk.", "..kk..kk..", "...kkkk...", "....kk....", "...kkkk...",
               "..kk..kk..", ".kk....kk.", "kk......kk"});
    });
    add("MEDIAN", [](GlyphPad& p) {
        Axes(p);
        // The bars are in rising order, so the third of the five is the median. The red line at
        // row 8 marks its top and must be changed along with tops[2].
        const int tops[] = {14, 12, 8, 6, 3};
        for (int i = 0; i < 5; ++i)
            p.Box(3 + 3 * i, tops[i], 4 + 3 * i, 17, i == 2 ? Red : Gray);
        p.HLine(2, 18, 8, Red);
    });
    add("MODE", [](GlyphPad& p) {
        Axes(p);
        // The third bar is the tallest, as 3 is the smallest top, and the marker above points at
        // it. Both the coloured index and the marker's place depend on these values.
        const int tops[] = {12, 7, 3, 9, 14};
        for (int i = 0; i < 5; ++i)
            p.Box(3 + 3 * i, tops[i], 4 + 3 * i, 17, i == 2 ? Blue : Gray);
        p.Art(8, 0, {"rrrrr", ".rrr.", "..r.."});
    });
    add("MONITOR", [](GlyphPad& p) { Monitor(p, 1, 1, 18, 18); });
    add("MOUSE", [](GlyphPad& p) {
        p.Line(10, 0, 10, 2, Black);
        p.Line(10, 0, 15, 0, Black);
        p.Line(15, 0, 17, 2, Black);
        p.Oval(4, 3, 15, 19, White, Black);
        p.HLine(5, 14, 9, Black);
        p.VLine(9, 4, 9, Black);
        p.VLine(10, 4, 9, Black);
        p.Box(5, 5, 8, 8, Gray);
    });
    add("MUSIC", [](GlyphPad& p) {
        p.Oval(1, 13, 6, 17, Black);
        p.Oval(10, 11, 15, 15, Black);
        p.Box(5, 3, 6, 15, Black);
        p.Box(14, 1, 15, 13, Black);
        p.ThickLine(6, 4, 14, 2, 3, Black);
    });
    add("NETPEER", [](GlyphPad& p) {
        MiniPc(p, 0, 2);
        MiniPc(p, 12, 2);
        p.VLine(3, 10, 16, Black);
        p.VLine(16, 10, 16, Black);
        p.HLine(0, 19, 16, Black);
        p.HLine(0, 19, 17, Red);
    });
    add("NETSERV", [](GlyphPad& p) {
        p.Box(7, 0, 12, 11, White, Black);
        for (int y = 2; y <= 6; y += 2)
            p.HLine(8, 11, y, Black);
        p.Dot(10, 9, Lime);
        MiniPc(p, 0, 11);
        MiniPc(p, 12, 11);
        p.VLine(9, 12, 14, Black);
        p.HLine(3, 16, 14, Black);
        p.VLine(3, 12, 14, Black);
        p.VLine(16, 12, 14, Black);
    });
    add("NIGHT", [](GlyphPad& p) {
        p.Box(0, 0, 19, 19, Navy, Black);
        p.Oval(3, 3, 15, 15, Yellow);
        // A second disc in the colour of the sky, shifted up and to the right, bites into the moon
        // and leaves a crescent. It has to match the background.
        p.Oval(7, 1, 18, 12, Navy);
        for (const TPoint& s : {TPoint{15, 15}, TPoint{4, 2}, TPoint{17, 3}, TPoint{11, 17}})
            p.Dot(s.X, s.Y, White);
        p.Art(13, 12, {".w.", "www", ".w."});
    });
    add("NPAD", [](GlyphPad& p) { Notepad(p, 3, 16); });
    add("NPADTAB", [](GlyphPad& p) {
        Notepad(p, 1, 15);
        p.Box(15, 4, 18, 7, Red, Black);
        p.Box(15, 9, 18, 12, Lime, Black);
        p.Box(15, 14, 18, 17, Blue, Black);
    });
    add("NPADWRIT", [](GlyphPad& p) {
        Notepad(p, 0, 13);
        Pencil(p, 8, 14, 11);
    });
    add("ONE2MANY", [](GlyphPad& p) { Relation(p, 1, 3); });
    add("ONE2ONE", [](GlyphPad& p) { Relation(p, 1, 1); });
    add("PAGENUM", [](GlyphPad& p) {
        Page(p, 2, 0, 17, 19, false);
        for (int y = 3; y <= 11; y += 2)
            p.HLine(4, y < 5 ? 11 : 15, y, Gray);
        p.Box(6, 13, 13, 19, White, Black);
        p.Text(7, 14, "12", Red);
    });
    add("PASTE", [](GlyphPad& p) {
        p.Box(1, 2, 14, 19, Olive, Black);
        p.Box(5, 0, 10, 3, Gray, Black);
        p.Box(3, 5, 12, 17, White);
        Page(p, 8, 7, 18, 19);
    });
    add("PENCIL", [](GlyphPad& p) { Pencil(p, 1, 18, 16); });
    add("PHONE", [](GlyphPad& p) { Phone(p, false); });
    add("PHONERNG", [](GlyphPad& p) { Phone(p, true); });
    add("PICTURE", [](GlyphPad& p) {
        p.Box(0, 2, 19, 17, Olive, Black);
        p.Box(2, 4, 17, 15, Aqua, Black);
        p.Poly({{3, 14}, {8, 7}, {12, 12}, {14, 10}, {16, 14}}, Green, Green);
        p.Oval(13, 5, 15, 7, Yellow);
    });
    add("PRINT", [](GlyphPad& p) { Printer(p, true); });
    add("PRINTER", [](GlyphPad& p) { Printer(p, false); });
    add("PROPERTY", [](GlyphPad& p) {
        p.Box(0, 5, 19, 19, White, Black);
        p.Box(1, 1, 6, 5, White, Black);
        // Wipes out the edge between the first tab and the sheet, so this tab looks like the
        // selected one. The other two keep their edge.
        p.HLine(2, 5, 5, White);
        p.Box(6, 2, 11, 5, Silver, Black);
        p.Box(11, 2, 16, 5, Silver, Black);
        for (int y : {8, 13}) {
            p.Box(3, y, 6, y + 3, White, Black);
            p.HLine(8, 16, y + 2, Gray);
        }
        p.Line(3, 9, 5, 11, Black);
        p.Line(4, 11, 6, 8, Black);
    });
    add("QUERY", [](GlyphPad& p) {
        p.Blob(
            [](int x, int y) {
                if (x < 1 || x > 12) return false;
                const double dx = (x - 6.5) / 5.8;
                // How far the cylinder's round ends bulge at this column: 0.7 rows at column 1 and
                // 2.19 at column 6, so the body covers rows 3 to 16 there and 1 to 18 in the
                // middle. The max keeps the root's argument from going negative if the columns
                // were ever widened.
                const double cap = 2.2 * std::sqrt(std::max(0.0, 1 - dx * dx));
                return y >= 3 - cap && y <= 16 + cap;
            },
            Aqua, Black);
        for (int x = 1; x <= 12; ++x) {
            const double dx = (x - 6.5) / 5.8;
            // The front rim of the lid, the lower half of the same ellipse. It lies inside the
            // filled body, so the outline doesn't include it.
            p.Dot(x, int(std::lround(3 + 2.2 * std::sqrt(std::max(0.0, 1 - dx * dx)))), Black);
        }
        p.Art(12, 6,
              {".rrrr.", "rr..rr", "....rr", "...rr.", "..rr..", "..rr..", "......", "..rr..",
               "..rr.."});
    });
    add("REPORT", [](GlyphPad& p) {
        Page(p, 2, 0, 17, 19, false);
        p.HLine(4, 11, 3, Black);
        p.HLine(4, 11, 4, Black);
        p.HLine(4, 14, 7, Gray);
        p.HLine(4, 14, 9, Gray);
        p.Box(5, 14, 6, 17, Red);
        p.Box(8, 11, 9, 17, Blue);
        p.Box(11, 13, 12, 17, Lime);
        // Covers the lowest row of the three bars and so joins them to one base line.
        p.HLine(4, 15, 17, Black);
    });
    add("RESOURCE", [](GlyphPad& p) {
        // A meter: how much is left.
        p.Blob(
            [](int x, int y) {
                const double dx = x - 9.5, dy = y - 14.0;
                return y <= 14 && dx * dx + dy * dy <= 9.6 * 9.6;
            },
            White, Black);
        for (int y = 0; y <= 14; ++y) {
            for (int x = 0; x < 20; ++x) {
                const double dx = x - 9.5, dy = y - 14.0, r = std::sqrt(dx * dx + dy * dy);
                // Limits the coloured scale to a ring inside the half disc, above row 13.
                if (r < 6.0 || r > 8.4 || y > 13) continue;
                // The row difference is negated because rows count downwards, so points above the
                // centre get angles from 0 to pi. The limits 1.05 and 2.1 are about a third and
                // two thirds of pi, which gives three nearly equal parts.
                const double a = std::atan2(-dy, dx); // pi at the left, 0 at the right
                p.Dot(x, y, a > 2.1 ? Red : a > 1.05 ? Yellow : Lime);
            }
        }
        p.ThickLine(10, 14, 14, 7, 2, Black);
        p.Box(0, 15, 19, 18, Gray, Black);
        p.Box(8, 13, 11, 15, Black);
    });
    add("RETRY", [](GlyphPad& p) {
        p.Blob(
            [](int x, int y) {
                const double dx = x - 9.5, dy = y - 10.5, r = std::sqrt(dx * dx + dy * dy);
                const double a = std::atan2(dy, dx);
                // The ring is left open from about straight up to 31 degrees above the right side;
                // angles above the centre are negative here. The arrowhead is then drawn into this
                // gap.
                return r >= 4.5 && r <= 7.5 && !(a > -1.6 && a < -0.55);
            },
            Green, Black);
        p.Poly({{11, 0}, {18, 6}, {10, 8}}, Green, Black);
    });
    add("SHOW", [](GlyphPad& p) {
        EyeShape(p, White);
        p.Oval(6, 6, 13, 13, Blue);
        p.Oval(8, 8, 11, 11, Black);
        p.Dot(8, 8, White);
        EyeShape(p, ink::None);
    });
    add("SORT", [](GlyphPad& p) {
        p.Art(2, 1, {".kkk.", "kk.kk", "kk.kk", "kkkkk", "kk.kk", "kk.kk", "kk.kk"});
        p.Art(2, 11, {"kkkkk", "...kk", "..kk.", ".kk..", "kk...", "kk...", "kkkkk"});
        ArrowDown(p, 12, 1, 18, Red);
    });
    add("SOUND", [](GlyphPad& p) {
        p.Box(1, 7, 4, 12, Black);
        p.Poly({{4, 7}, {9, 2}, {9, 17}, {4, 12}}, Gray, Black);
        p.Line(12, 6, 13, 8, Black);
        p.Line(13, 8, 13, 11, Black);
        p.Line(13, 11, 12, 13, Black);
        p.Line(15, 3, 17, 7, Black);
        p.Line(17, 7, 17, 12, Black);
        p.Line(17, 12, 15, 16, Black);
    });
    add("SPELLING", [](GlyphPad& p) {
        p.Text(2, 1, "ABC", Navy, 1);
        p.Box(2, 7, 13, 7, Navy);
        p.ThickLine(5, 12, 9, 16, 3, Red);
        p.ThickLine(9, 16, 17, 6, 3, Red);
    });
    add("STPWATCH", [](GlyphPad& p) {
        p.Box(8, 0, 11, 1, Gray, Black);
        p.Box(9, 2, 10, 3, Black);
        p.ThickLine(15, 3, 17, 5, 2, Black);
        p.Oval(2, 3, 17, 18, Gray, Black);
        p.Oval(4, 5, 15, 16, White, Black);
        p.Line(9, 10, 9, 6, Red);
        p.Line(10, 10, 10, 6, Red);
        p.Line(10, 11, 13, 11, Black);
        p.Dot(7, 7, Black);
        p.Dot(12, 14, Black);
    });
    add("SUM", [](GlyphPad& p) {
        p.Art(4, 3,
              {"kkkkkkkkkkk", "kkkkkkkkkkk", "kk.......kk", ".kk........", "..kk.......",
               "...kk......", "....kk.....", "...kk......", "..kk.......", ".kk........",
               "kk.......kk", "kkkkkkkkkkk", "kkkkkkkkkkk"});
    });
    add("TABLE", [](GlyphPad& p) {
        p.Box(0, 2, 19, 17, White, Black);
        p.Box(0, 2, 19, 6, Teal, Black);
        for (int y : {9, 12, 14})
            p.HLine(1, 18, y + (y == 14 ? 1 : 0), Gray);
        for (int x : {6, 13})
            p.VLine(x, 2, 17, Black);
    });
    add("TIME", [](GlyphPad& p) {
        p.Box(0, 4, 19, 15, Gray, Black);
        p.Box(1, 6, 18, 13, Black);
        p.Text(2, 7, "1", Lime);
        p.Text(5, 7, ":", Lime);
        p.Text(8, 7, "30", Lime);
    });
    add("TOOLS", [](GlyphPad& p) {
        // A wrench and a screwdriver crossed.
        p.ThickLine(4, 4, 15, 15, 3, Gray);
        p.Oval(0, 0, 7, 7, Gray, Black);
        // Cuts the mouth of the wrench out of its round head. The screwdriver is drawn after the
        // whole wrench and so crosses over it.
        p.Box(0, 0, 2, 2, Silver);
        p.Line(0, 3, 3, 0, Black);
        p.Oval(13, 13, 19, 19, Gray, Black);
        p.Box(15, 15, 16, 16, Silver);
        p.ThickLine(12, 7, 3, 16, 2, Black);
        p.Line(11, 8, 3, 16, White);
        p.ThickLine(13, 6, 17, 2, 6, Black);
        p.ThickLine(13, 6, 17, 2, 4, Red);
    });
    add("TRASH", [](GlyphPad& p) { Trash(p, false); });
    add("TRASHFUL", [](GlyphPad& p) { Trash(p, true); });
    add("TUTORIAL", [](GlyphPad& p) {
        p.Poly({{5, 9}, {14, 9}, {14, 15}, {5, 15}}, Black, Black);
        p.Poly({{10, 3}, {19, 7}, {10, 11}, {1, 7}}, Black, Gray);
        p.Line(10, 7, 17, 8, Yellow);
        p.VLine(17, 8, 14, Yellow);
        p.Box(16, 14, 18, 16, Yellow);
    });
    add("UNDO", [](GlyphPad& p) {
        p.Blob(
            [](int x, int y) {
                const double dx = x - 10.5, dy = y - 11.5, r = std::sqrt(dx * dx + dy * dy);
                // An arch that stops at row 11. Its left foot runs into the arrowhead and its
                // right foot is lengthened by the box to row 15; with one colour for all three the
                // joints don't show.
                return y <= 11 && r >= 4.5 && r <= 7.5;
            },
            Navy, Navy);
        p.Box(14, 11, 17, 15, Navy);
        p.Poly({{0, 11}, {8, 11}, {4, 17}}, Navy, Navy);
    });
    add("UNGROUP", [](GlyphPad& p) {
        Shapes(p, 2);
        for (const TPoint& h : {TPoint{0, 10}, TPoint{17, 10}, TPoint{10, 0}, TPoint{10, 19}})
            p.Dot(h.X, h.Y, Black);
    });
    add("VARIANCE", [](GlyphPad& p) {
        p.Art(2, 6,
              {"...kkkkkkk", ".kkkkkkkkk", "kk....kk..", "kk.....kk.", "kk.....kk.", "kk.....kk.",
               ".kk...kk..", "..kkkkk..."});
        p.Text(13, 2, "2", Black);
    });
    add("VCRFSFOR", [](GlyphPad& p) {
        TriangleRight(p, 3, 7, 6.0, Black);
        TriangleRight(p, 10, 7, 6.0, Black);
    });
    add("VCRPAUSE", [](GlyphPad& p) {
        p.Box(5, 4, 8, 15, Black);
        p.Box(11, 4, 14, 15, Black);
    });
    add("VCRPLAY", [](GlyphPad& p) { TriangleRight(p, 6, 9, 7.0, Black); });
    add("VCRRECRD", [](GlyphPad& p) { p.Oval(4, 4, 15, 15, Red, Maroon); });
    add("VCRREWND", [](GlyphPad& p) {
        TriangleRight(p, 3, 7, 6.0, Black);
        TriangleRight(p, 10, 7, 6.0, Black);
        // The same two triangles as VCRFSFOR, mirrored as a whole, so the forward and rewind signs
        // match as long as these calls stay equal.
        p.MirrorLeftRight();
    });
    add("VCRSTOP", [](GlyphPad& p) { p.Box(5, 5, 14, 14, Black); });
    add("VIDEO", [](GlyphPad& p) {
        p.Oval(1, 1, 7, 7, Gray, Black);
        p.Oval(8, 1, 14, 7, Gray, Black);
        p.Box(1, 8, 13, 16, Black);
        p.Poly({{13, 10}, {19, 7}, {19, 17}, {13, 14}}, Gray, Black);
        p.Dot(3, 10, Red);
    });
    add("WATCH", [](GlyphPad& p) {
        p.Box(7, 0, 12, 19, Maroon, Black);
        p.Oval(3, 4, 16, 15, Yellow, Black);
        ClockFace(p, 5, 6, 14, 13);
        p.Box(17, 9, 17, 10, Black);
    });
    add("WRITE", [](GlyphPad& p) {
        p.ThickLine(18, 1, 10, 9, 3, Navy);
        p.Poly({{8, 9}, {10, 11}, {6, 14}, {5, 13}}, Yellow, Black);
        const TPoint pts[] = {{0, 18}, {2, 15}, {3, 18}, {5, 15}, {6, 18}, {8, 16}, {10, 18}};
        // Seven points make six strokes of the handwriting; the limit has to follow the number of
        // points.
        for (int i = 0; i + 1 < 7; ++i)
            p.Line(pts[i].X, pts[i].Y, pts[i + 1].X, pts[i + 1].Y, Black);
    });
    add("ZOOMIN", [](GlyphPad& p) {
        Magnifier(p);
        // The sign is centred on 7.5, like the lens, and leaves the aqua glint free. ZOOMOUT uses
        // the same horizontal bar without the vertical one.
        p.Box(5, 7, 10, 8, Black);
        p.Box(7, 5, 8, 10, Black);
    });
    add("ZOOMOUT", [](GlyphPad& p) {
        Magnifier(p);
        p.Box(5, 7, 10, 8, Black);
    });
    return d;
}

} // namespace

const std::vector<ButtonDrawing>& ButtonDrawings() {
    // Built on the first call and kept until the program ends, so the reference stays valid and
    // later calls cost nothing. The language guarantees that this happens once even if several
    // threads call at the same time.
    static const std::vector<ButtonDrawing> drawings = MakeDrawings();
    return drawings;
}

} // namespace qx::btngen
