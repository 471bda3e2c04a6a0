/*
 * Draws a windowless push button and runs its press, release and group logic. The mouse methods
 * move FState between up, pressed and staying down while FDragging marks a press in progress;
 * FDown is the lasting state that FState falls back to. SetDown and the group setters go through
 * UpdateExclusive, which passes a message to the speed buttons of the same parent, and
 * CMButtonPressed in the receivers raises the former down button and copies AllowAllUp. Paint
 * turns FState, Enabled and the hover flag into frame, glyph and caption.
 */
#include "ui/SpeedButton.h"

#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Font.h"
#include "ui/Frame3D.h"
#include "ui/RegisterClasses.h"
#include "ui/WinControl.h"

#include <algorithm>

namespace qx {

namespace {

constexpr Pixel ColorBits = 0x00FFFFFF;
// Pixels at least this light (grey level 0..255) vanish from the embossed picture.
constexpr int EmbossLightLimit = 0xC0;
// Picture slots of Glyph, left to right.
constexpr int UpImage = 0, DisabledImage = 1, DownImage = 2, ExclusiveImage = 3;

// The transparent colour must already be masked with ColorBits, or the background would count as
// ink. The weights add up to 100, so level stays within 0..255: pure red gives 255 * 30 / 100 = 76
// and is ink, grey 0xC0 gives exactly 192 and is not.
bool IsInk(Pixel p, Pixel transparent) {
    p &= ColorBits;
    if (p == transparent) return false;
    const int level = (PixelRed(p) * 30 + PixelGreen(p) * 59 + PixelBlue(p) * 11) / 100;
    return level < EmbossLightLimit;
}

} // namespace

TSpeedButton::TSpeedButton(TComponent* owner)
    : TGraphicControl(owner), FGlyph(std::make_unique<TBitmap>()) {
    // Clicks are the button's own: only a release inside it counts.
    SetControlStyle(csCaptureMouse | csOpaque | csDoubleClicks);
    SetBounds(0, 0, 25, 25);
    FGlyph->OnChange = [this](TObject*) { GlyphChanged(); };
}

TSpeedButton::~TSpeedButton() {
    // FGlyph is destroyed after this body, when the button is already partly gone; unhooked, a
    // change it might still announce cannot reach GlyphChanged.
    FGlyph->OnChange = nullptr;
}

const TClassInfo& TSpeedButton::StaticClassInfo() {
    static const TClassInfo info = [] {
        ClassBuilder<TSpeedButton, TGraphicControl> b("TSpeedButton");
        // GroupIndex has to be set before Down: SetDown turns true into false while FGroupIndex is
        // 0, so the other order would lose the value.
        b.Bool("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp,
               DefaultAllowAllUp)
            .Int("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex,
                 DefaultGroupIndex)
            .Bool("Down", &TSpeedButton::Down, &TSpeedButton::SetDown, DefaultDown);
        PublishControl(b, ppCaption | ppEnabled);
        b.Bool("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat, DefaultFlat);
        PublishControl(b, ppFont);
        b.Object("Glyph", &TSpeedButton::Glyph)
            .Enum("Layout", &TSpeedButton::Layout, &TSpeedButton::SetLayout,
                  {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"}, DefaultLayout)
            .Int("Margin", &TSpeedButton::Margin, &TSpeedButton::SetMargin, DefaultMargin)
            .Int("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs,
                 DefaultNumGlyphs);
        PublishControl(b, ppParentFont | ppParentShowHint | ppShowHint);
        b.Int("Spacing", &TSpeedButton::Spacing, &TSpeedButton::SetSpacing, DefaultSpacing);
        PublishControl(b, ppVisible | ppOnClick | ppOnDblClick | ppOnMouseDown | ppOnMouseMove |
                              ppOnMouseUp);
        return b.Build();
    }();
    return info;
}

void TSpeedButton::SetAllowAllUp(bool v) {
    if (v == FAllowAllUp) return;
    FAllowAllUp = v;
    // The whole group shares the setting.
    UpdateExclusive();
}

// A button that joins a group while down raises the one that was down there, and the members take
// over its AllowAllUp.
void TSpeedButton::SetGroupIndex(Integer v) {
    if (v == FGroupIndex) return;
    FGroupIndex = v;
    UpdateExclusive();
}

void TSpeedButton::SetDown(bool v) {
    if (FGroupIndex == 0) v = false;
    if (v == FDown) return;
    // The last button of a group stays down unless the group may be all up.
    if (FDown && !FAllowAllUp) return;
    // Must be set before UpdateExclusive, since the siblings read the sender's Down() to decide
    // whether to come up.
    FDown = v;
    FState = v ? bsExclusive : bsUp;
    Invalidate();
    if (v) UpdateExclusive();
}

void TSpeedButton::SetFlat(bool v) {
    if (v == FFlat) return;
    FFlat = v;
    Invalidate();
}

void TSpeedButton::SetNumGlyphs(TNumGlyphs n) {
    // The lower bound of 1 matters to Paint, which divides the bitmap's width by FNumGlyphs.
    FNumGlyphs = std::clamp<TNumGlyphs>(n, 1, TBitBtn::MaxNumGlyphs);
    Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout l) {
    if (l == FLayout) return;
    FLayout = l;
    Invalidate();
}

void TSpeedButton::SetMargin(Integer m) {
    FMargin = std::max<Integer>(m, -1);
    Invalidate();
}

void TSpeedButton::SetSpacing(Integer s) {
    FSpacing = std::max<Integer>(s, -1);
    Invalidate();
}

void TSpeedButton::GlyphChanged() {
    // A picture given at run time says by its shape how many images it holds.
    const int w = FGlyph->Width(), h = FGlyph->Height();
    // Testing h first keeps w % h from dividing by zero. A 32x16 picture gives 2 images; a 40x16
    // one leaves remainder 8 and keeps the present count; a whole ratio outside 1..MaxNumGlyphs
    // falls back to 1. While loading, the count from the form description must stand.
    if (!Loading() && h > 0 && w % h == 0) {
        const int n = w / h;
        FNumGlyphs = TNumGlyphs(n >= 1 && n <= TBitBtn::MaxNumGlyphs ? n : 1);
    }
    Invalidate();
}

void TSpeedButton::UpdateExclusive() {
    if (FGroupIndex == 0 || !Parent()) return;
    TMessage m{CM_BUTTONPRESSED, WPARAM(FGroupIndex),
               LPARAM(reinterpret_cast<std::intptr_t>(this))};
    const std::vector<TControl*> siblings = Parent()->Controls();
    for (TControl* c : siblings)
        if (auto* b = dynamic_cast<TSpeedButton*>(c)) b->CMButtonPressed(m);
}

void TSpeedButton::CMButtonPressed(TMessage& m) {
    auto* sender = reinterpret_cast<TSpeedButton*>(std::intptr_t(m.LParam));
    if (m.WParam != WPARAM(FGroupIndex) || sender == this) return;
    // The message also comes when an up button changes its group or AllowAllUp, and then the down
    // one must stay. FDown is written directly because SetDown would refuse to raise it while
    // AllowAllUp is false.
    if (sender->Down() && FDown) {
        FDown = false;
        FState = bsUp;
        Invalidate();
    }
    FAllowAllUp = sender->AllowAllUp();
}

void TSpeedButton::Click() {
    TGraphicControl::Click();
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseDown(button, shift, x, y);
    if (button != mbLeft || !Enabled()) return;
    // A button that stays down keeps its bsExclusive look during the press; FDragging is set all
    // the same, so that the release can toggle it.
    if (!FDown) {
        FState = bsDown;
        Repaint();
    }
    FDragging = true;
}

void TSpeedButton::MouseMove(TShiftState shift, int x, int y) {
    TGraphicControl::MouseMove(shift, x, y);
    if (!FDragging) return;
    // Dragging an up button off its face shows it up again and coming back sinks it; a down one
    // looks the same throughout.
    TButtonState state = FDown ? bsExclusive : bsUp;
    if (ClientRect().Contains({x, y}) && !FDown) state = bsDown;
    if (state != FState) {
        FState = state;
        Repaint();
    }
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseUp(button, shift, x, y);
    if (button != mbLeft || !FDragging) return;
    FDragging = false;
    const bool inside = ClientRect().Contains({x, y});
    if (FGroupIndex == 0) {
        FState = bsUp;
        Repaint();
    } else if (inside) {
        SetDown(!FDown);
        // A group's last button that may not go up is drawn down again.
        if (FDown) FState = bsExclusive;
        Repaint();
    } else {
        FState = FDown ? bsExclusive : bsUp;
        Repaint();
    }
    // Comes last, so that a click handler sees the new Down and State, and nothing here touches
    // the button afterwards.
    if (inside) Click();
}

void TSpeedButton::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case CM_DIALOGCHAR:
        // Result 1 ends the parent's CMDialogChar broadcast; without a match Result is left alone
        // and the next control gets the character.
        if (Enabled() && Visible() && IsAccel(m.WParam, Caption())) {
            Click();
            m.Result = 1;
        }
        return;
    case CM_CANCELMODE:
    case WM_CANCELMODE:
        // The mouse was taken away: the press ends without a click.
        if (FDragging) {
            FDragging = false;
            FState = FDown ? bsExclusive : bsUp;
            Invalidate();
        }
        break;
    default: break;
    }
    TGraphicControl::Dispatch(m);
}

void TSpeedButton::CMMouseEnter(TMessage&) {
    // Tracked for raised and disabled buttons too, so that Paint is right when Flat or Enabled
    // changes later.
    FMouseInControl = true;
    if (FFlat && Enabled()) Invalidate();
}

void TSpeedButton::CMMouseLeave(TMessage&) {
    FMouseInControl = false;
    if (FFlat && Enabled()) Invalidate();
}

void TSpeedButton::Paint() {
    TCanvas* c = Canvas();
    // Disabled outranks FState: a disabled button that is down is drawn neither sunken nor
    // checkered.
    const TButtonState state = Enabled() ? FState : bsDisabled;
    const bool sunken = state == bsDown || state == bsExclusive;
    const TRect client = ClientRect();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(client);
    TRect face = client;
    // A flat button shows its frame only while the mouse is over it or it is down.
    if (!FFlat || sunken || (FMouseInControl && Enabled())) {
        c->Brush()->SetColor(clWindowFrame);
        c->FrameRect(face);
        InflateRect(face, -1, -1);
        if (sunken) {
            c->Pen()->SetWidth(1);
            c->Pen()->SetColor(clBtnShadow);
            c->MoveTo(face.Left, face.Bottom - 1);
            c->LineTo(face.Left, face.Top);
            c->LineTo(face.Right, face.Top);
        } else {
            TRect bevel = face;
            Frame3D(c, bevel, clBtnHighlight, clBtnShadow, 1);
        }
    }
    if (state == bsExclusive) {
        // Staying down: the face checkered with the highlight, as the classic tool bars show.
        HDC dc = c->Handle();
        // The start of each row shifts with y, so the dots fall where x + y is even. With
        // face.Left and face.Top at 1, row 2 starts at x = 2 and row 3 at x = 3, which leaves the
        // shadow line at 1 untouched.
        for (int y = face.Top + 1; y < face.Bottom; ++y)
            for (int x = face.Left + 1 + (y + face.Left + 1) % 2; x < face.Right; x += 2)
                dc->SetPixel(x, y, clBtnHighlight);
    }
    TRect content = face;
    if (sunken) OffsetRect(content, 1, 1);

    TSize glyph;
    if (!FGlyph->Empty() && FGlyph->Width() >= FNumGlyphs)
        glyph = {FGlyph->Width() / FNumGlyphs, FGlyph->Height()};
    c->SetFont(Font());
    TRect measured{0, 0, 0, 0};
    c->Handle()->DrawText(Caption(), measured, DT_SINGLELINE | DT_CALCRECT);
    // An empty caption counts as 0 by 0, whatever height was measured, so that it takes no room in
    // the layout.
    const TSize text = Caption().empty() ? TSize{0, 0} : TSize{measured.Width(), measured.Height()};
    const TBitBtn::TContentLayout at =
        TBitBtn::CalcLayout(content, glyph, text, FLayout, FMargin, FSpacing);
    DrawGlyph(c, at.GlyphPos, glyph, state);
    if (text.cx > 0) DrawCaption(c, at.TextRect);
}

void TSpeedButton::DrawGlyph(TCanvas* c, TPoint at, TSize size, TButtonState state) {
    if (size.cx <= 0 || size.cy <= 0) return;
    const Surface& img = FGlyph->Image();
    // The bottom left pixel of the whole bitmap, thus of its first image, names the transparent
    // colour for all the images.
    const Pixel transparent = img.GetPixel(0, img.Height() - 1) & ColorBits;
    int index = UpImage;
    switch (state) {
    case bsUp: break;
    case bsDisabled: index = DisabledImage; break;
    case bsDown: index = DownImage; break;
    case bsExclusive: index = ExclusiveImage; break;
    }
    // A missing down picture is the up one; a missing disabled one is embossed from it.
    if (index >= FNumGlyphs)
        index = index == ExclusiveImage && FNumGlyphs > DownImage ? DownImage : UpImage;
    if (state == bsDisabled && index == UpImage) {
        HDC dc = c->Handle();
        // The order matters: the highlight goes down first, one pixel right and below, and the
        // shadow then covers it where both fall. Swapped, the highlight would eat into the shape.
        const struct {
            int Offset;
            TColor Color;
        } passes[] = {{1, clBtnHighlight}, {0, clBtnShadow}};
        for (const auto& pass : passes)
            for (int y = 0; y < size.cy; ++y)
                for (int x = 0; x < size.cx; ++x)
                    if (IsInk(img.GetPixel(x, y), transparent))
                        dc->SetPixel(at.X + x + pass.Offset, at.Y + y + pass.Offset, pass.Color);
        return;
    }
    // With images 16 wide, DownImage (2) is taken from x = 32.
    const TRect src = Bounds(index * size.cx, 0, size.cx, size.cy);
    FGlyph->BrushCopyTo(*c->Handle(), Bounds(at.X, at.Y, size.cx, size.cy), src,
                        PixelToColor(transparent), clBtnFace);
}

void TSpeedButton::DrawCaption(TCanvas* c, const TRect& r) {
    DrawButtonCaption(c, Caption(), Font(), r, Enabled());
}

} // namespace qx
