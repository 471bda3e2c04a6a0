#include "tools/spritegen/Sprites.h"

#include "gfx/Bmp.h"
#include "gfx/Color.h"
#include "gfx/DeviceContext.h"

#include <cmath>
#include <filesystem>
#include <functional>

namespace qx::spritegen {
namespace {

// A colour no sheet uses, standing for "nothing drawn yet" while a silhouette is built.
constexpr Pixel Key = 0x010203;

void Pen(DeviceContext& dc, TColor color, int width = 1) {
    dc.SetPen({color, width, PenStyle::Solid, PenMode::Copy});
}
void NoPen(DeviceContext& dc) {
    dc.SetPen({clBlack, 1, PenStyle::Clear, PenMode::Copy});
}
void Fill(DeviceContext& dc, TColor color) {
    dc.SetBrush({color, BrushStyle::Solid});
}
void Line(DeviceContext& dc, TPoint a, TPoint b) {
    dc.MoveTo(a.X, a.Y);
    dc.LineTo(b.X, b.Y);
    dc.SetPixel(b.X, b.Y, dc.Pen().Color); // LineTo leaves out its end point
}
TPoint Add(TPoint a, TPoint b) {
    return {a.X + b.X, a.Y + b.Y};
}

// Shapes drawn by `draw` in one colour become one figure with a one-pixel outline around the
// whole of it, without lines where its parts overlap; the figure is then put onto `target`.
void Silhouette(Surface& target, TColor fill, TColor outline,
                const std::function<void(DeviceContext&)>& draw) {
    Surface layer(target.Width(), target.Height(), Key);
    DeviceContext dc(&layer);
    NoPen(dc);
    Fill(dc, fill);
    draw(dc);
    const Surface shape = layer;
    auto drawn = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < shape.Width() && y < shape.Height() &&
               shape.GetPixel(x, y) != Key;
    };
    const Pixel ink = ColorToPixel(outline);
    for (int y = 0; y < layer.Height(); ++y)
        for (int x = 0; x < layer.Width(); ++x)
            if (drawn(x, y) &&
                (!drawn(x - 1, y) || !drawn(x + 1, y) || !drawn(x, y - 1) || !drawn(x, y + 1)))
                layer.SetPixel(x, y, ink);
    for (int y = 0; y < layer.Height(); ++y)
        for (int x = 0; x < layer.Width(); ++x)
            if (layer.GetPixel(x, y) != Key) target.SetPixel(x, y, layer.GetPixel(x, y));
}

void Put(Surface& sheet, const Surface& frame, int left, int top) {
    for (int y = 0; y < frame.Height(); ++y)
        for (int x = 0; x < frame.Width(); ++x)
            sheet.SetPixel(left + x, top + y, frame.GetPixel(x, y));
}

Surface Mirrored(const Surface& s) {
    Surface out(s.Width(), s.Height());
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            out.SetPixel(s.Width() - 1 - x, y, s.GetPixel(x, y));
    return out;
}

// ---- Traffic light -------------------------------------------------------------------------

constexpr int LampCentreX = 27;
constexpr int LampCentreY[3] = {13, 31, 49}; // top, middle, bottom
constexpr int LampRadius = 7;
constexpr int HousingLeft = 17, HousingRight = 38, HousingTop = 3, HousingBottom = 60;

Surface TrafficFrame(int frame) {
    // Which lamp is lit in each frame, and in what colour: green, yellow, red, yellow.
    constexpr int litLamp[TrafficFrames] = {2, 1, 0, 1};
    constexpr TColor litColour[TrafficFrames] = {clLime, clYellow, clRed, clYellow};

    Surface s(TrafficFrameWidth, TrafficFrameHeight, ColorToPixel(clSilver));
    DeviceContext dc(&s);
    Pen(dc, clBlack);
    Fill(dc, clBlack);
    // The visors beside each lamp, slanting down from the housing's top corners.
    for (int cy : LampCentreY) {
        const TPoint left[] = {{HousingLeft, cy - 8},
                               {HousingLeft - 8, cy - 9},
                               {HousingLeft - 7, cy - 6},
                               {HousingLeft, cy + 4}};
        const TPoint right[] = {{HousingRight, cy - 8},
                                {HousingRight + 8, cy - 9},
                                {HousingRight + 7, cy - 6},
                                {HousingRight, cy + 4}};
        dc.Polygon(left);
        dc.Polygon(right);
    }
    // The housing with its corners cut.
    const TPoint housing[] = {{HousingLeft + 3, HousingTop},     {HousingRight - 3, HousingTop},
                              {HousingRight, HousingTop + 3},    {HousingRight, HousingBottom - 3},
                              {HousingRight - 3, HousingBottom}, {HousingLeft + 3, HousingBottom},
                              {HousingLeft, HousingBottom - 3},  {HousingLeft, HousingTop + 3}};
    dc.Polygon(housing);
    for (int lamp = 0; lamp < 3; ++lamp) {
        const bool lit = lamp == litLamp[frame];
        const int cy = LampCentreY[lamp];
        Pen(dc, clBlack);
        Fill(dc, lit ? litColour[frame] : clGray);
        dc.Ellipse({LampCentreX - LampRadius, cy - LampRadius, LampCentreX + LampRadius + 1,
                    cy + LampRadius + 1});
        if (lit) dc.FillRect({LampCentreX - 4, cy - 4, LampCentreX - 2, cy - 2}, clWhite);
    }
    return s;
}

Surface TrafficSheet() {
    Surface sheet(TrafficFrames * TrafficFrameWidth, TrafficFrameHeight);
    for (int f = 0; f < TrafficFrames; ++f)
        Put(sheet, TrafficFrame(f), f * TrafficFrameWidth, 0);
    return sheet;
}

// ---- Dog -----------------------------------------------------------------------------------

constexpr int DogPhases = DogCols;
constexpr TColor DogFur = clSilver, DogFarFur = clGray;

// One leg: the knee and the foot relative to where it joins the body.
struct Leg {
    TPoint Knee, Foot;
};

void DrawLeg(DeviceContext& dc, TPoint joint, const Leg& leg) {
    Pen(dc, dc.Brush().Color, 4);
    Line(dc, joint, Add(joint, leg.Knee));
    Pen(dc, dc.Brush().Color, 3);
    Line(dc, Add(joint, leg.Knee), Add(joint, leg.Foot));
}

// A floppy ear hanging from `top`, its tip olive.
void FloppyEar(Surface& s, TPoint top, int dir) {
    Silhouette(s, clGray, clBlack, [&](DeviceContext& dc) {
        const TPoint ear[] = {Add(top, {0, 0}), Add(top, {dir * 4, 0}), Add(top, {dir * 5, 7}),
                              Add(top, {dir * 2, 9}), Add(top, {-dir, 6})};
        dc.Polygon(ear);
    });
    DeviceContext dc(&s);
    Pen(dc, clOlive);
    Line(dc, Add(top, {dir * 1, 7}), Add(top, {dir * 3, 7}));
    Line(dc, Add(top, {dir * 2, 8}), Add(top, {dir * 3, 8}));
}

// Running to the left, a gallop in six phases: reaching out, landing on the front feet,
// gathering the hind legs under the body, pushing off with them, and flying again.
Surface DogRunningLeft(int phase) {
    constexpr int bob[DogPhases] = {-1, 0, 1, 1, 0, -1};
    constexpr Leg front[DogPhases] = {
        {{-5, 3}, {-10, 5}}, {{-3, 5}, {-5, 11}}, {{-1, 6}, {0, 12}},
        {{2, 5}, {5, 11}},   {{3, 5}, {7, 7}},    {{-1, 5}, {-4, 8}},
    };
    constexpr Leg hind[DogPhases] = {
        {{5, 3}, {10, 5}},   {{3, 5}, {4, 9}},  {{0, 5}, {-4, 9}},
        {{-2, 5}, {-5, 12}}, {{0, 6}, {1, 12}}, {{3, 5}, {7, 11}},
    };
    constexpr TPoint tailTip[DogPhases] = {{32, 9},  {32, 11}, {32, 13},
                                           {32, 12}, {32, 10}, {31, 8}};
    const int prev = (phase + DogPhases - 1) % DogPhases;
    const TPoint shoulder{12, 19 + bob[phase]}, hip{23, 19 + bob[phase]};
    const TPoint up{0, bob[phase]};

    Surface s(DogFrameSide, DogFrameSide, ColorToPixel(clWhite));
    // The far legs, a step behind the near ones, in shadow.
    Silhouette(s, DogFarFur, clBlack, [&](DeviceContext& dc) {
        DrawLeg(dc, Add(shoulder, {2, 0}), front[prev]);
        DrawLeg(dc, Add(hip, {2, 0}), hind[prev]);
    });
    Silhouette(s, DogFur, clBlack, [&](DeviceContext& dc) {
        Pen(dc, DogFur, 3);
        Line(dc, Add({26, 15}, up), Add(tailTip[phase], up));
        NoPen(dc);
        dc.SetOrigin(up);
        dc.Ellipse({10, 12, 29, 23}); // body
        dc.Ellipse({7, 11, 18, 22});  // chest
        const TPoint neck[] = {{6, 8}, {11, 5}, {15, 13}, {9, 15}};
        dc.Polygon(neck);
        dc.Ellipse({2, 2, 14, 13}); // head
        dc.Ellipse({0, 7, 8, 13});  // muzzle
        dc.SetOrigin({0, 0});
        DrawLeg(dc, shoulder, front[phase]);
        DrawLeg(dc, hip, hind[phase]);
    });
    DeviceContext dc(&s);
    dc.SetOrigin(up);
    Pen(dc, clBlack);
    Fill(dc, clMaroon);
    const TPoint saddle[] = {{15, 11}, {24, 11}, {25, 17}, {14, 17}};
    dc.Polygon(saddle);
    const TPoint collar[] = {{9, 9}, {11, 8}, {14, 14}, {12, 15}};
    dc.Polygon(collar);
    dc.FillRect({5, 5, 7, 7}, clBlack);   // eye
    dc.FillRect({0, 7, 2, 9}, clPurple);  // nose
    dc.FillRect({2, 11, 6, 12}, clBlack); // mouth
    FloppyEar(s, Add({9, 3}, up), 1);
    return s;
}

// Seen from behind: the hind legs step in turn, showing their soles, and the tail wags.
Surface DogWalkingAway(int phase) {
    constexpr int sway[DogPhases] = {0, 1, 1, 0, -1, -1};
    constexpr int liftLeft[DogPhases] = {0, 2, 3, 1, 0, 0};
    constexpr int liftRight[DogPhases] = {1, 0, 0, 0, 2, 3};
    constexpr int wag[DogPhases] = {-6, -3, 2, 6, 3, -2};
    const int dx = sway[phase];

    Surface s(DogFrameSide, DogFrameSide, ColorToPixel(clWhite));
    // The front legs, further away, between the hind ones.
    Silhouette(s, DogFarFur, clBlack, [&](DeviceContext& dc) {
        dc.FillRect({14 + dx, 24, 17 + dx, 31 - liftRight[phase]});
        dc.FillRect({18 + dx, 24, 21 + dx, 31 - liftLeft[phase]});
    });
    Silhouette(s, DogFur, clBlack, [&](DeviceContext& dc) {
        dc.SetOrigin({dx, 0});
        dc.Ellipse({11, 2, 25, 14});  // back of the head
        dc.Ellipse({10, 11, 25, 22}); // shoulders
        dc.Ellipse({9, 15, 26, 29});  // rump
        dc.FillRect({10, 24, 15, 33 - liftLeft[phase]});
        dc.FillRect({20, 24, 25, 33 - liftRight[phase]});
    });
    DeviceContext dc(&s);
    dc.SetOrigin({dx, 0});
    Pen(dc, clBlack);
    Fill(dc, clMaroon);
    dc.Rectangle({12, 12, 24, 15}); // collar
    const TPoint saddle[] = {{11, 15}, {24, 15}, {25, 21}, {10, 21}};
    dc.Polygon(saddle);
    // A lifted hind foot shows its sole.
    if (liftLeft[phase] > 0)
        dc.FillRect({11, 31 - liftLeft[phase], 14, 33 - liftLeft[phase]}, clBlack);
    if (liftRight[phase] > 0)
        dc.FillRect({21, 31 - liftRight[phase], 24, 33 - liftRight[phase]}, clBlack);
    dc.SetOrigin({0, 0});
    FloppyEar(s, {13 + dx, 4}, -1);
    FloppyEar(s, {23 + dx, 4}, 1);
    Silhouette(s, DogFur, clBlack, [&](DeviceContext& d) {
        Pen(d, DogFur, 3);
        Line(d, {17 + dx, 25}, {17 + dx + wag[phase] / 2, 21});
        Line(d, {17 + dx + wag[phase] / 2, 21}, {17 + dx + wag[phase], 17});
    });
    return s;
}

// Seen from the front: the face, the collar and the cloth hanging at the sides; the front legs
// step in turn and the head nods.
Surface DogWalkingTowards(int phase) {
    constexpr int nod[DogPhases] = {0, -1, 0, 0, -1, 0};
    constexpr int liftLeft[DogPhases] = {0, 2, 3, 1, 0, 0};
    constexpr int liftRight[DogPhases] = {1, 0, 0, 0, 2, 3};
    const TPoint up{0, nod[phase]};

    Surface s(DogFrameSide, DogFrameSide, ColorToPixel(clWhite));
    // The hind legs behind.
    Silhouette(s, DogFarFur, clBlack, [&](DeviceContext& dc) {
        dc.FillRect({9, 24, 12, 30 - liftRight[phase]});
        dc.FillRect({22, 24, 25, 30 - liftLeft[phase]});
    });
    Silhouette(s, DogFur, clBlack, [&](DeviceContext& dc) {
        dc.Ellipse({10, 14, 25, 29}); // chest
        dc.FillRect({12, 24, 16, 33 - liftLeft[phase]});
        dc.FillRect({19, 24, 23, 33 - liftRight[phase]});
        dc.SetOrigin(up);
        dc.Ellipse({8, 2, 27, 20}); // head
    });
    DeviceContext dc(&s);
    Pen(dc, clBlack);
    Fill(dc, clMaroon);
    dc.Rectangle({8, 19, 11, 26}); // the saddle cloth hanging at both sides
    dc.Rectangle({24, 19, 27, 26});
    // A lifted front paw shows its toes.
    for (int i = 0; i < 2; ++i) {
        const int lift = i == 0 ? liftLeft[phase] : liftRight[phase];
        const int x = i == 0 ? 13 : 20;
        if (lift > 0) dc.FillRect({x, 31 - lift, x + 2, 32 - lift}, clBlack);
    }
    dc.SetOrigin({0, 0});
    FloppyEar(s, Add({10, 3}, up), -1);
    FloppyEar(s, Add({25, 3}, up), 1);
    dc.SetOrigin(up);
    Fill(dc, clMaroon);
    dc.Rectangle({10, 18, 25, 21}); // collar
    NoPen(dc);
    Fill(dc, clWhite);
    dc.Ellipse({12, 9, 23, 16}); // muzzle
    Fill(dc, clPurple);
    dc.Ellipse({15, 9, 20, 12});          // nose
    dc.FillRect({12, 6, 14, 8}, clBlack); // eyes
    dc.FillRect({21, 6, 23, 8}, clBlack);
    dc.SetPixel(17, 12, clBlack); // mouth
    dc.SetPixel(16, 13, clBlack);
    dc.SetPixel(18, 13, clBlack);
    return s;
}

Surface DogSheet() {
    Surface sheet(DogCols * DogFrameSide, DogRows * DogFrameSide);
    for (int p = 0; p < DogPhases; ++p) {
        const int x = p * DogFrameSide;
        Put(sheet, DogRunningLeft(p), x, 0);
        Put(sheet, DogWalkingAway(p), x, DogFrameSide);
        Put(sheet, Mirrored(DogRunningLeft(p)), x, 2 * DogFrameSide);
        Put(sheet, DogWalkingTowards(p), x, 3 * DogFrameSide);
    }
    return sheet;
}

// ---- Walking bear --------------------------------------------------------------------------

// cos and sin of k * 36 degrees: the phase of each of the ten frames, fixed here so that the
// sheet does not depend on the maths library.
constexpr double CycleCos[WalkerFrames] = {1.0,  0.809017,  0.309017,  -0.309017, -0.809017,
                                           -1.0, -0.809017, -0.309017, 0.309017,  0.809017};
constexpr double CycleSin[WalkerFrames] = {0.0, 0.587785,  0.951057,  0.951057,  0.587785,
                                           0.0, -0.587785, -0.951057, -0.951057, -0.587785};

constexpr TColor BearFur = clMaroon, BearMuzzle = clOlive, Shirt = clTeal, Braces = clRed,
                 Trousers = clBlue, Shoes = clBlack;

int Round(double v) {
    return int(std::floor(v + 0.5));
}

// A limb from a to b, w pixels thick, with rounded ends, outlined in black.
void Limb(DeviceContext& dc, TPoint a, TPoint b, int w, TColor colour) {
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const double len = std::sqrt(dx * dx + dy * dy);
    const double nx = len > 0 ? -dy / len * w / 2 : w / 2.0, ny = len > 0 ? dx / len * w / 2 : 0;
    const TPoint quad[] = {{Round(a.X + nx), Round(a.Y + ny)},
                           {Round(b.X + nx), Round(b.Y + ny)},
                           {Round(b.X - nx), Round(b.Y - ny)},
                           {Round(a.X - nx), Round(a.Y - ny)}};
    Pen(dc, clBlack, 2);
    Fill(dc, colour);
    dc.Ellipse({a.X - w / 2, a.Y - w / 2, a.X + w / 2 + 1, a.Y + w / 2 + 1});
    dc.Ellipse({b.X - w / 2, b.Y - w / 2, b.X + w / 2 + 1, b.Y + w / 2 + 1});
    dc.Polygon(quad);
    // The inside again, so that the end caps' outlines do not cross the limb.
    NoPen(dc);
    const int in = 1;
    const double ix = len > 0 ? -dy / len * (w / 2 - in - 1) : 0,
                 iy = len > 0 ? dx / len * (w / 2 - in - 1) : 0;
    const TPoint inner[] = {{Round(a.X + ix), Round(a.Y + iy)},
                            {Round(b.X + ix), Round(b.Y + iy)},
                            {Round(b.X - ix), Round(b.Y - iy)},
                            {Round(a.X - ix), Round(a.Y - iy)}};
    dc.Polygon(inner);
    const int r = w / 2 - in - 1;
    dc.Ellipse({a.X - r, a.Y - r, a.X + r + 1, a.Y + r + 1});
    dc.Ellipse({b.X - r, b.Y - r, b.X + r + 1, b.Y + r + 1});
}

void Oval(DeviceContext& dc, TPoint c, int rx, int ry, TColor colour, int outline = 2) {
    if (outline > 0)
        Pen(dc, clBlack, outline);
    else
        NoPen(dc);
    Fill(dc, colour);
    dc.Ellipse({c.X - rx, c.Y - ry, c.X + rx + 1, c.Y + ry + 1});
}

// The bear walks towards the viewer: the leg on the left of the picture swings forward in
// frames 0-4, the other in frames 5-9; the arms swing against the legs, the body rises as a
// leg passes and leans over the foot it stands on.
Surface WalkerFrame(int t) {
    const double c = CycleCos[t], sn = CycleSin[t];
    const int bob = -Round(5 * std::fabs(sn));
    const int sway = Round(3 * sn);
    const int cx = WalkerFrameSide / 2 + sway;

    Surface s(WalkerFrameSide, WalkerFrameSide, ColorToPixel(clWhite));
    DeviceContext dc(&s);
    Oval(dc, {WalkerFrameSide / 2, 158}, 44, 7, clSilver, 0); // shadow

    struct Side {
        int Dir;         // -1 left of the picture, +1 right
        double Forward;  // -1 behind .. +1 ahead
        double Lift;     // 0 on the ground .. 1 highest
        double ArmSwing; // against the leg on the same side
    };
    const Side sides[2] = {{-1, -c, sn > 0 ? sn : 0, c}, {+1, c, sn < 0 ? -sn : 0, -c}};

    // Legs and shoes, the one further back first.
    const int hipY = 112 + bob;
    for (int pass = 0; pass < 2; ++pass) {
        const Side& leg =
            (sides[0].Forward < sides[1].Forward) == (pass == 0) ? sides[0] : sides[1];
        const TPoint hip{cx + leg.Dir * 15, hipY};
        const TPoint ankle{cx + leg.Dir * 17, Round(146 + 5 * leg.Forward - 20 * leg.Lift)};
        const TPoint knee{cx + leg.Dir * Round(17 + 6 * leg.Lift), (hip.Y + ankle.Y) / 2};
        Limb(dc, hip, knee, 24, Trousers);
        Limb(dc, knee, ankle, 22, Trousers);
        const int footW = Round(15 + 3 * leg.Forward), footH = Round(8 + 2 * leg.Forward);
        Oval(dc, {ankle.X + leg.Dir * 3, ankle.Y + 7}, footW, footH, Shoes);
        Oval(dc, {ankle.X + leg.Dir * 3 - 5, ankle.Y + 4}, 3, 2, clGray, 0); // shine
    }

    const int shoulderY = 72 + bob;
    auto arm = [&](const Side& side) {
        const TPoint shoulder{cx + side.Dir * 28, shoulderY + 4};
        const TPoint elbow{cx + side.Dir * Round(36 - 3 * side.ArmSwing),
                           Round(shoulderY + 24 - 3 * side.ArmSwing)};
        const TPoint paw{cx + side.Dir * Round(37 - 8 * side.ArmSwing),
                         Round(shoulderY + 46 - 10 * side.ArmSwing)};
        Limb(dc, elbow, paw, Round(16 + 2 * side.ArmSwing), BearFur);
        Limb(dc, shoulder, elbow, Round(20 + 2 * side.ArmSwing), Shirt);
        Oval(dc, paw, Round(9 + 2 * side.ArmSwing), Round(9 + 2 * side.ArmSwing), BearFur);
    };
    // An arm swung back goes behind the body.
    for (const Side& side : sides)
        if (side.ArmSwing < 0) arm(side);

    // Trousers up to the waist, the shirt above, the braces over it.
    Pen(dc, clBlack, 2);
    Fill(dc, Trousers);
    dc.Ellipse({cx - 32, hipY - 22, cx + 33, hipY + 16});
    Fill(dc, Shirt);
    const TPoint torso[] = {{cx - 24, shoulderY - 6}, {cx + 24, shoulderY - 6},
                            {cx + 32, shoulderY + 8}, {cx + 31, hipY - 10},
                            {cx - 31, hipY - 10},     {cx - 32, shoulderY + 8}};
    dc.Polygon(torso);
    Fill(dc, Trousers);
    dc.Rectangle({cx - 31, hipY - 14, cx + 32, hipY - 4}); // waistband
    for (int dir : {-1, 1}) {
        const TPoint strap[] = {{cx + dir * 14, shoulderY - 6},
                                {cx + dir * 22, shoulderY - 6},
                                {cx + dir * 19, hipY - 12},
                                {cx + dir * 12, hipY - 12}};
        Pen(dc, clBlack, 1);
        Fill(dc, Braces);
        dc.Polygon(strap);
        Oval(dc, {cx + dir * 16, hipY - 10}, 3, 3, clYellow, 1); // button
    }
    for (const Side& side : sides)
        if (side.ArmSwing >= 0) arm(side);

    // The head: round ears, a light muzzle, eyes with a glint, a smile.
    const int headY = 42 + bob;
    for (int dir : {-1, 1}) {
        Oval(dc, {cx + dir * 28, headY - 24}, 12, 12, BearFur);
        Oval(dc, {cx + dir * 28, headY - 24}, 6, 6, BearMuzzle, 0);
    }
    Oval(dc, {cx, headY}, 34, 30, BearFur);
    Oval(dc, {cx, headY + 13}, 16, 12, BearMuzzle);
    Oval(dc, {cx, headY + 5}, 7, 5, clBlack, 0); // nose
    dc.FillRect({cx - 4, headY + 2, cx - 1, headY + 4}, clGray);
    Pen(dc, clBlack, 2);
    Line(dc, {cx, headY + 9}, {cx, headY + 17});
    const TPoint smile[] = {{cx - 9, headY + 13},
                            {cx - 5, headY + 17},
                            {cx, headY + 18},
                            {cx + 5, headY + 17},
                            {cx + 9, headY + 13}};
    dc.Polyline(smile);
    for (int dir : {-1, 1}) {
        Oval(dc, {cx + dir * 13, headY - 8}, 4, 5, clBlack, 0);
        dc.FillRect({cx + dir * 13 - 2, headY - 11, cx + dir * 13, headY - 9}, clWhite);
    }

    dc.FrameRect({0, 0, WalkerFrameSide, WalkerFrameSide}, clRed);
    return s;
}

Surface WalkerSheet() {
    Surface sheet(WalkerFrames * WalkerFrameSide, WalkerFrameSide);
    for (int f = 0; f < WalkerFrames; ++f)
        Put(sheet, WalkerFrame(f), f * WalkerFrameSide, 0);
    return sheet;
}

} // namespace

std::vector<Sheet> MakeSheets() {
    std::vector<Sheet> sheets;
    sheets.push_back({"TRAFFIC.bmp", TrafficSheet()});
    sheets.push_back({"DOG.bmp", DogSheet()});
    sheets.push_back({"WALKER.bmp", WalkerSheet()});
    return sheets;
}

std::vector<std::uint8_t> Encode(const Sheet& sheet) {
    return EncodeBmp(sheet.Image, 4, Vga16Palette);
}

std::vector<std::string> WriteSheets(const std::string& folder) {
    std::vector<std::string> written;
    for (const Sheet& sheet : MakeSheets()) {
        const std::string path = (std::filesystem::path(folder) / sheet.FileName).string();
        SaveBmpFile(sheet.Image, path, 4, Vga16Palette);
        written.push_back(path);
    }
    return written;
}

} // namespace qx::spritegen
