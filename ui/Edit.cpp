/*
 * Implements a one-line text field that draws its own text, selection and caret and does its own
 * editing. FAnchor and FCaret are character positions that bound the selection, and FScrollX is
 * the width in pixels of the text hidden on the left. Keys and characters arrive through
 * DefaultHandler and end in MoveCaret or ReplaceSelection; mouse positions go through CharAtX
 * first. Both methods bring the caret into view and ask for a repaint, and PaintWindow draws from
 * that state. Text set from outside comes in through CMTextChanged, which resets caret, scrolling
 * and the modified flag.
 */
#include "ui/Edit.h"

#include "rtl/ScopeExit.h"
#include "ui/Canvas.h"
#include "ui/CanvasBinding.h"
#include "ui/ControlCanvas.h"
#include "ui/Font.h"
#include "ui/RegisterClasses.h"

#include <algorithm>
#include <cstdlib>

namespace qx {

namespace {

// The sunken client edge of the 3-D look and the plain border line.
constexpr int ClientEdgeWidth = 2;
constexpr int PlainBorderWidth = 1;
// The caret: one pixel wide, the height of the font's cell.
constexpr int CaretWidth = 1;

// Only the blank and the tab part words, so "a.b,c" is one word for Ctrl+arrow and the double
// click.
bool IsWordChar(unsigned char c) {
    return c != ' ' && c != '\t';
}

} // namespace

TCustomEdit::TCustomEdit(TComponent* owner)
    : TWinControl(owner), FCanvas(std::make_unique<TControlCanvas>()) {
    FCanvas->SetControl(this);
    SetControlStyle(csClickEvents | csSetCaption | csDoubleClicks | csCaptureMouse | csOpaque);
    SetBounds(0, 0, 121, 25);
    SetColor(DefaultColor);
    SetParentColor(DefaultParentColor);
    SetTabStop(DefaultTabStop);
}

TCustomEdit::~TCustomEdit() {
    // The canvas gives up its handle while the control it was bound to in the constructor still
    // exists.
    FCanvas->FreeHandle();
}

const TClassInfo& TCustomEdit::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TCustomEdit, TWinControl>("TCustomEdit").Abstract().Build();
    return info;
}

TCanvas* TCustomEdit::Canvas() const {
    return FCanvas.get();
}

void TCustomEdit::SetText(const String& s) {
    TWinControl::SetText(s);
}

void TCustomEdit::CMTextChanged(TMessage& m) {
    // Set from outside: the caret goes to the start, as the system's edit control does.
    FAnchor = FCaret = 0;
    FScrollX = 0;
    FModified = false;
    TWinControl::CMTextChanged(m);
    // OnChange is held back while the component is loading; ReplaceSelection keeps the same rule.
    if (!Loading()) Change();
}

void TCustomEdit::Change() {
    if (OnChange) OnChange(this);
}

void TCustomEdit::SetAutoSize(bool v) {
    if (v == FAutoSize) return;
    FAutoSize = v;
    AdjustHeight();
}

void TCustomEdit::SetBorderStyle(TBorderStyle s) {
    if (s == FBorderStyle) return;
    FBorderStyle = s;
    // The frame is a style bit set in CreateParams, so it takes a new window to show it. Its width
    // also counts in the height.
    RecreateWnd();
    AdjustHeight();
}

void TCustomEdit::SetHideSelection(bool v) {
    if (v == FHideSelection) return;
    FHideSelection = v;
    Invalidate();
}

void TCustomEdit::SetPasswordChar(char c) {
    if (c == FPasswordChar) return;
    FPasswordChar = c;
    // The shown characters change their widths, so the caret's pixel position moves although
    // FCaret stays the same.
    ScrollToCaret();
    Invalidate();
}

int TCustomEdit::SelStart() const {
    // Selecting to the left puts the caret before the anchor: with anchor 5 and caret 2 the start
    // is 2 and the length 3.
    return std::min(FAnchor, FCaret);
}

int TCustomEdit::SelLength() const {
    return std::abs(FCaret - FAnchor);
}

void TCustomEdit::SetSelStart(int v) {
    MoveCaret(std::clamp(v, 0, TextLength()), false);
}

void TCustomEdit::SetSelLength(int v) {
    const int start = SelStart();
    // The selection is laid out forwards, anchor at the start and caret at the end. With 10
    // characters, a start of 8 and v = 5, the caret stops at 10; a negative v selects nothing.
    FAnchor = start;
    FCaret = std::clamp(start + std::max(v, 0), 0, TextLength());
    ScrollToCaret();
    Invalidate();
}

String TCustomEdit::SelText() const {
    return FText.substr(std::size_t(SelStart()), std::size_t(SelLength()));
}

void TCustomEdit::SetSelText(const String& s) {
    // ReadOnly is checked in KeyEdit and CharEdit, not here or in ClearSelection, so the program
    // can still edit a read-only field.
    ReplaceSelection(s, false);
}

void TCustomEdit::SelectAll() {
    FAnchor = 0;
    FCaret = TextLength();
    ScrollToCaret();
    Invalidate();
}

void TCustomEdit::ClearSelection() {
    if (SelLength() > 0) ReplaceSelection("", false);
}

String TCustomEdit::DisplayText() const {
    // One password character for each real one keeps the lengths equal, so a position in the shown
    // text is also one in FText.
    if (FPasswordChar) return String(FText.size(), FPasswordChar);
    return FText;
}

int TCustomEdit::LengthLimit() const {
    // A MaxLength of 10 gives 10; 0 and 1000 both give 255.
    return FMaxLength > 0 ? std::min<int>(FMaxLength, ShortStringLength) : ShortStringLength;
}

void TCustomEdit::MoveCaret(int pos, bool extend) {
    pos = std::clamp(pos, 0, TextLength());
    // Without extend, a caret that stays put may still have a selection to collapse, so the early
    // exit also needs the anchor there.
    if (pos == FCaret && (extend || FAnchor == FCaret)) return;
    FCaret = pos;
    if (!extend) FAnchor = pos;
    ScrollToCaret();
    Invalidate();
}

void TCustomEdit::ReplaceSelection(const String& s, bool limited) {
    const int start = SelStart();
    String insert = s;
    // Room is the limit less the characters that stay. With a limit of 5, "hello" and two
    // characters selected, it is 5 - (5 - 2) = 2. Text set by the program may be longer than
    // MaxLength, which makes room negative; it then counts as 0.
    const int room = (limited ? LengthLimit() : ShortStringLength) - (TextLength() - SelLength());
    if (int(insert.size()) > room) insert.resize(std::size_t(std::max(room, 0)));
    // Typing at the limit with nothing selected ends here, so neither Modified nor OnChange is
    // touched.
    if (insert.empty() && SelLength() == 0) return;
    String text = FText;
    text.replace(std::size_t(start), std::size_t(SelLength()), insert);
    FText = ShortStr(text);
    FAnchor = FCaret = std::min(start + int(insert.size()), TextLength());
    FModified = true;
    // FText is written directly and not through SetText, so the window's text has to be brought
    // along here.
    if (HandleAllocated()) ::qx::SetWindowText(FHandle, FText);
    ScrollToCaret();
    Invalidate();
    if (!Loading()) Change();
}

TRect TCustomEdit::TextArea() const {
    TRect r = ClientRect();
    InflateRect(r, -TextMarginX, -TextMarginY);
    // In a client area narrower than both margins the edges would cross; closing them keeps
    // Width() from going negative.
    if (r.Right < r.Left) r.Right = r.Left;
    if (r.Bottom < r.Top) r.Bottom = r.Top;
    return r;
}

int TCustomEdit::XOfChar(int pos) const {
    const String shown = DisplayText();
    pos = std::clamp(pos, 0, int(shown.size()));
    const int width = pos == 0 ? 0 : Font()->Handle()->TextWidth(shown.substr(0, std::size_t(pos)));
    // With the area starting at 1, 20 pixels scrolled out and 50 pixels of text before pos, this
    // gives 1 - 20 + 50 = 31. A position out of view gives an x outside the area.
    return TextArea().Left - FScrollX + width;
}

int TCustomEdit::CharAtX(int x) const {
    const String shown = DisplayText();
    const FontRef font = Font()->Handle();
    const int left = TextArea().Left - FScrollX;
    // Walks the edges between characters and keeps the nearest. With cells of 8 pixels and the
    // text starting at 1, x = 6 is 5 from edge 0 and 3 from edge 1, so the result is 1. At x = 5
    // both are 4 away and the earlier edge wins. An x beyond either end gives 0 or the length.
    int best = 0;
    int bestDistance = std::abs(x - left);
    int width = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Half of a character's cell belongs to each of its sides.
        width += font->TextWidth(shown.substr(i, 1));
        const int distance = std::abs(x - (left + width));
        if (distance < bestDistance) {
            best = int(i) + 1;
            bestDistance = distance;
        }
    }
    return best;
}

void TCustomEdit::ScrollToCaret() {
    const String shown = DisplayText();
    const FontRef font = Font()->Handle();
    const int area = TextArea().Width();
    const int caretX = FCaret == 0 ? 0 : font->TextWidth(shown.substr(0, std::size_t(FCaret)));
    const int total = shown.empty() ? 0 : font->TextWidth(shown);
    // All values here are pixels from the start of the text. With an area of 100, a scroll of 80
    // and the caret at 60, going left gives 60 - 25 = 35.
    int scroll = FScrollX;
    // Going left, a quarter of the field comes into view at once, so that the text before the
    // caret can be seen; going right, just enough for the caret.
    if (caretX < scroll) scroll = std::max(0, caretX - area / 4);
    // With an area of 100, no scroll and the caret at 150, this gives 150 + 1 - 100 = 51, which
    // puts the caret in the last pixel column.
    if (caretX + CaretWidth > scroll + area) scroll = caretX + CaretWidth - area;
    // No empty room on the right while there is text hidden on the left.
    scroll = std::min(scroll, std::max(0, total + CaretWidth - area));
    scroll = std::max(scroll, 0);
    if (scroll == FScrollX) return;
    FScrollX = scroll;
    Invalidate();
}

void TCustomEdit::AdjustHeight() {
    // While loading, the height stays as it is; CreateWnd asks again once there is a window.
    if (!FAutoSize || Loading()) return;
    int frame = 0;
    if (FBorderStyle == bsSingle) frame = Ctl3D() ? ClientEdgeWidth : PlainBorderWidth;
    // A font cell of 13 pixels gives 13 + 2 * (2 + 1) = 19 with the 3-D edge, 17 with the plain
    // line and 15 without a border.
    const int height = Font()->Handle()->Metrics().Height + 2 * (frame + TextMarginY);
    if (height != Height()) SetHeight(height);
}

void TCustomEdit::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    if (FBorderStyle == bsSingle) {
        if (Ctl3D())
            p.ExStyle |= WS_EX_CLIENTEDGE;
        else
            p.Style |= WS_BORDER;
    }
    p.ClassCursor = CursorShape::IBeam;
}

void TCustomEdit::CreateWnd() {
    TWinControl::CreateWnd();
    AdjustHeight();
}

void TCustomEdit::DestroyWnd() {
    // Released first, because a drawing handle for the window must not outlive it.
    FCanvas->FreeHandle();
    TWinControl::DestroyWnd();
}

void TCustomEdit::PaintWindow(HDC dc) {
    TCanvasBinding bind(*FCanvas, dc);
    TCanvas* c = FCanvas.get();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    // Filled before the clipping below, as the background has to cover the margins too.
    c->FillRect(ClientRect());

    const TRect area = TextArea();
    const String shown = DisplayText();
    HDC h = c->Handle();
    // Kept so that the end of the method can put it back; otherwise the narrower clip would stay
    // on the DC for later drawing.
    const Region clip = h->ClipRegion();
    h->IntersectClipRect(area);
    c->SetFont(Font());
    if (!Enabled()) c->Font()->SetColor(clGrayText);
    const int left = area.Left - FScrollX;
    c->TextOut(left, area.Top, shown);

    const bool focused = Focused();
    if (SelLength() > 0 && (focused || !FHideSelection)) {
        const int start = SelStart();
        c->Brush()->SetColor(clHighlight);
        c->Font()->SetColor(clHighlightText);
        // The selected part is drawn a second time over the plain text, at the x where XOfChar
        // finds its first character.
        c->TextOut(XOfChar(start), area.Top,
                   shown.substr(std::size_t(start), std::size_t(SelLength())));
    }
    if (focused) {
        const int x = XOfChar(FCaret);
        const int cell = Font()->Handle()->Metrics().Height;
        // Inverting makes the caret show on the window colour and on the highlight alike, but only
        // if it comes after the text.
        c->Handle()->InvertRect({x, area.Top, x + CaretWidth, area.Top + cell});
    }
    h->SetClipRegion(clip);
}

void TCustomEdit::KeyEdit(Word key, TShiftState shift) {
    const bool extend = shift & ssShift;
    switch (key) {
    case VK_LEFT:
        if (shift & ssCtrl) {
            // Skips the gap before the caret, then the word: in "one two" the caret goes from 7 to
            // 4, then from 4 to 0.
            int p = FCaret;
            while (p > 0 && !IsWordChar(FText[std::size_t(p - 1)]))
                --p;
            while (p > 0 && IsWordChar(FText[std::size_t(p - 1)]))
                --p;
            MoveCaret(p, extend);
        } else if (!extend && SelLength() > 0) {
            // A plain arrow key closes the selection at the edge it points to, wherever the caret
            // was.
            MoveCaret(SelStart(), false);
        } else {
            MoveCaret(FCaret - 1, extend);
        }
        break;
    case VK_RIGHT:
        if (shift & ssCtrl) {
            // The word first, then the gap, so the caret stops where the next word starts: in "one
            // two" from 0 to 4, then to 7.
            int p = FCaret;
            const int n = TextLength();
            while (p < n && IsWordChar(FText[std::size_t(p)]))
                ++p;
            while (p < n && !IsWordChar(FText[std::size_t(p)]))
                ++p;
            MoveCaret(p, extend);
        } else if (!extend && SelLength() > 0) {
            MoveCaret(SelStart() + SelLength(), false);
        } else {
            MoveCaret(FCaret + 1, extend);
        }
        break;
    case VK_HOME: MoveCaret(0, extend); break;
    case VK_END: MoveCaret(TextLength(), extend); break;
    case VK_DELETE:
        if (FReadOnly) break;
        if (SelLength() == 0) {
            if (FCaret >= TextLength()) break;
            // Selects the character after the caret, so that ReplaceSelection can delete it like
            // any selection. Backspace in CharEdit does the same with the character before it.
            FAnchor = FCaret + 1;
        }
        ReplaceSelection("", false);
        break;
    default: break;
    }
}

void TCustomEdit::CharEdit(unsigned char ch) {
    if (ch == '\b') {
        if (FReadOnly) return;
        if (SelLength() == 0) {
            if (FCaret == 0) return;
            FAnchor = FCaret - 1;
        }
        ReplaceSelection("", false);
        return;
    }
    // Control characters (Enter, Escape, Tab, Ctrl+letters) are not text.
    if (ch < ' ' || ch == 0x7F || FReadOnly) return;
    // The only call that asks for the MaxLength limit; deleting and SetSelText pass false.
    ReplaceSelection(String(1, char(ch)), true);
}

void TCustomEdit::DefaultHandler(TMessage& m) {
    switch (m.Msg) {
    // Keys the field has no use for end here as well and do not reach the inherited handler.
    case WM_KEYDOWN: KeyEdit(Word(m.WParam), KeyShiftState()); return;
    case WM_CHAR: CharEdit((unsigned char)(m.WParam)); return;
    default: TWinControl::DefaultHandler(m); return;
    }
}

void TCustomEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) {
        if (CanFocus() && !Focused()) {
            // Taking the focus leads to DoEnter, which would select the whole text; the flag tells
            // it that a click is placing the caret. The scope guard clears it even when SetFocus
            // throws.
            FMouseFocusing = true;
            auto reset = OnScopeExit([this] { FMouseFocusing = false; });
            SetFocus();
        }
        if (shift & ssDouble) {
            // The word under the mouse.
            int a = CharAtX(x), b = a;
            while (a > 0 && IsWordChar(FText[std::size_t(a - 1)]))
                --a;
            while (b < TextLength() && IsWordChar(FText[std::size_t(b)]))
                ++b;
            // Anchor at the word's start, caret at its end: position 5 in "one two" gives a = 4
            // and b = 7.
            MoveCaret(a, false);
            MoveCaret(b, true);
        } else {
            MoveCaret(CharAtX(x), shift & ssShift);
        }
    }
    TWinControl::MouseDown(button, shift, x, y);
}

void TCustomEdit::MouseMove(TShiftState shift, int x, int y) {
    // The anchor stays where MouseDown put it, and needing the capture leaves out drags that began
    // in another control.
    if ((shift & ssLeft) && MouseCapture()) MoveCaret(CharAtX(x), true);
    TWinControl::MouseMove(shift, x, y);
}

void TCustomEdit::DoEnter() {
    // Tabbing in selects the whole text; a click places the caret itself.
    if (FAutoSelect && !FMouseFocusing) SelectAll();
    TWinControl::DoEnter();
}

void TCustomEdit::WMGetDlgCode(TMessage& m) {
    // Arrow keys and characters are claimed for editing; Tab is not, so it can still move the
    // focus.
    m.Result = DLGC_WANTCHARS | DLGC_WANTARROWS;
}

void TCustomEdit::WMSetFocus(TMessage& m) {
    TWinControl::WMSetFocus(m);
    // The caret shows only with the focus, and so does the selection under HideSelection; gaining
    // and losing it both need a repaint.
    Invalidate();
}

void TCustomEdit::WMKillFocus(TMessage& m) {
    TWinControl::WMKillFocus(m);
    Invalidate();
}

void TCustomEdit::WMSize(TMessage& m) {
    TWinControl::WMSize(m);
    // A new width can put the caret out of view or leave empty room on the right.
    ScrollToCaret();
    Invalidate();
}

void TCustomEdit::CMFontChanged(TMessage& m) {
    TWinControl::CMFontChanged(m);
    AdjustHeight();
    ScrollToCaret();
}

TEdit::TEdit(TComponent* owner) : TCustomEdit(owner) {}

const TClassInfo& TEdit::StaticClassInfo() {
    using E = TEdit;
    // Built once, on first use. The defaults are the constants that also initialise the fields, so
    // the two cannot drift apart.
    static const TClassInfo info = [] {
        ClassBuilder<E, TCustomEdit> b("TEdit");
        b.Bool("AutoSelect", &E::AutoSelect, &E::SetAutoSelect, DefaultAutoSelect)
            .Bool("AutoSize", &E::AutoSize, &E::SetAutoSize, DefaultAutoSize)
            .Enum("BorderStyle", &E::BorderStyle, &E::SetBorderStyle, {"bsNone", "bsSingle"},
                  DefaultBorderStyle);
        PublishControl(b, ppColor | ppCtl3D | ppDragProps | ppEnabled | ppFont);
        b.Bool("HideSelection", &E::HideSelection, &E::SetHideSelection, DefaultHideSelection)
            .Int("MaxLength", &E::MaxLength, &E::SetMaxLength, DefaultMaxLength);
        PublishControl(b, ppParentColor | ppParentCtl3D | ppParentFont | ppParentShowHint);
        // A character property: written as a one-character string, #0 for none.
        b.String(
            "PasswordChar",
            [](const E& e) { return e.PasswordChar() ? String(1, e.PasswordChar()) : String(); },
            [](E& e, const String& s) { e.SetPasswordChar(s.empty() ? '\0' : s[0]); }, "");
        PublishControl(b, ppPopupMenu);
        b.Bool("ReadOnly", &E::ReadOnly, &E::SetReadOnly, DefaultReadOnly);
        PublishControl(b, ppShowHint | ppTabOrder | ppTabStop);
        b.String("Text", &E::Text, &E::SetText, "");
        PublishControl(b, ppVisible);
        b.Event("OnChange", &E::OnChange);
        PublishControl(b, ppOnClick | ppOnDblClick | ppDragEvents | ppOnEnter | ppOnExit |
                              ppOnKeyDown | ppOnKeyPress | ppOnKeyUp | ppOnMouseDown |
                              ppOnMouseMove | ppOnMouseUp);
        return b.Build();
    }();
    return info;
}

} // namespace qx
