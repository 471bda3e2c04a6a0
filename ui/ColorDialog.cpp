/*
 * Runs a modal colour picker around one current value, changed by swatches, arrow keys or typed
 * red, green and blue parts. Execute passes its colour to a form built for that call and takes the
 * result back only after mrOk. In the form, the swatches report through OnChoose and the edits
 * through OnChange; both paths end in ShowColor, which brings the frame, the preview and, where
 * asked, the numbers into line with FColor. A system colour stays one as long as the parts match
 * its present RGB value.
 */
#include "ui/ColorDialog.h"

#include "rtl/Messages.h"
#include "rtl/Strings.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/ClassRegistry.h"
#include "ui/CustomControl.h"
#include "ui/Edit.h"
#include "ui/Font.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/MessageBox.h"
#include "ui/Panel.h"
#include "ui/Screen.h"

#include <algorithm>
#include <array>
#include <memory>

namespace qx {

namespace {

// The order fixes swatch indices 0 to 15, eight to a row; the system colours follow from 16.
constexpr std::array<TColor, 16> BasicColors = {
    clBlack,  clMaroon, clGreen, clOlive,  clNavy, clPurple,  clTeal, clGray,
    clSilver, clRed,    clLime,  clYellow, clBlue, clFuchsia, clAqua, clWhite,
};

// The layout, in client pixels.
constexpr int Margin = 8;
constexpr int SwatchColumns = 8;
constexpr int SwatchWidth = 22;
constexpr int SwatchHeight = 18;
// At least 3, because Paint draws the selection frame 2 pixels and the focus rectangle 3 pixels
// outside a swatch.
constexpr int SwatchGap = 4;
constexpr int LabelHeight = 16;
constexpr int BasicRows = 2;
// Rounded up, so that a last row that is not full still gets its height: 25 colours would give (25
// + 7) / 8 = 4 rows.
constexpr int SystemRows = (COLOR_COUNT + SwatchColumns - 1) / SwatchColumns;
constexpr int GridWidth = SwatchColumns * (SwatchWidth + SwatchGap) + SwatchGap;
constexpr int BasicTop = SwatchGap;
constexpr int SystemLabelTop = BasicTop + BasicRows * (SwatchHeight + SwatchGap);
constexpr int SystemTop = SystemLabelTop + LabelHeight;
constexpr int GridHeight = SystemTop + SystemRows * (SwatchHeight + SwatchGap);
constexpr int RightColumnX = Margin + GridWidth + Margin;
constexpr int EditWidth = 40;
constexpr int EditHeight = 21;
constexpr int ButtonWidth = 80;
constexpr int ButtonHeight = 25;
constexpr int PreviewHeight = 40;
constexpr int DialogClientWidth = RightColumnX + ButtonWidth + Margin;
constexpr int PartsTop = Margin + LabelHeight + PreviewHeight + Margin;
constexpr int PartsBottom = PartsTop + 3 * (EditHeight + SwatchGap);
// The right column (preview, parts, buttons) may be longer than the swatches.
constexpr int DialogClientHeight =
    std::max(Margin + LabelHeight + GridHeight + Margin,
             PartsBottom + Margin + 2 * ButtonHeight + SwatchGap + Margin);
constexpr const char* DialogFontName = "MS Sans Serif";
constexpr int DialogFontHeight = -11;
constexpr int MaxColorPart = 255;

// Compares the value as it is, so a system colour is not matched by its RGB value. Null when no
// name fits.
const char* ColorName(TColor color) {
    for (const TIdentEntry& e : ColorIdents())
        if (e.Value == color) return e.Name.data();
    return nullptr;
}

// The swatches of both groups in one control: a click or the arrow keys choose one.
class TColorSwatches : public TCustomControl {
public:
    explicit TColorSwatches(TComponent* owner) : TCustomControl(owner) {
        SetTabStop(true);
        SetParentColor(true);
    }

    static int Count() { return int(BasicColors.size()) + COLOR_COUNT; }
    static TColor ColorAt(int i) {
        return i < int(BasicColors.size()) ? BasicColors[std::size_t(i)]
                                           : SysColor(i - int(BasicColors.size()));
    }
    // Each group counts rows from its own top: index 9 is column 1, row 1, so left 4 + 26 = 30 and
    // top 4 + 22 = 26; index 16 starts the system group at left 4, top 64. Painting and hit
    // testing share this, so they agree.
    static TRect SwatchRect(int i) {
        const bool basic = i < int(BasicColors.size());
        const int n = basic ? i : i - int(BasicColors.size());
        const int x = SwatchGap + (n % SwatchColumns) * (SwatchWidth + SwatchGap);
        const int y =
            (basic ? BasicTop : SystemTop) + (n / SwatchColumns) * (SwatchHeight + SwatchGap);
        return {x, y, x + SwatchWidth, y + SwatchHeight};
    }
    // The first match, or -1 for a colour that has no swatch; SetSelected(-1) then shows no frame.
    static int IndexOf(TColor color) {
        for (int i = 0; i < Count(); ++i)
            if (ColorAt(i) == color) return i;
        return -1;
    }

    int Selected() const { return FSelected; }
    // Only moves the frame and does not call OnChoose, so ShowColor can use it from within the
    // OnChoose handler without a loop.
    void SetSelected(int i) {
        if (i == FSelected) return;
        FSelected = i;
        Invalidate();
    }
    std::function<void(int)> OnChoose;

protected:
    // Without this answer the dialog's keyboard handling would take the arrows to move the focus,
    // and KeyDown would not see them.
    void WMGetDlgCode(TMessage& m) override { m.Result = DLGC_WANTARROWS; }

    void Paint() override {
        TCanvas* c = Canvas();
        c->Font()->Assign(Font());
        c->Brush()->SetColor(Color());
        c->FillRect(ClientRect());
        c->Font()->SetColor(clBtnText);
        c->TextOut(SwatchGap, SystemLabelTop, A("Systemfarben:"));
        for (int i = 0; i < Count(); ++i) {
            const TRect r = SwatchRect(i);
            c->Brush()->SetColor(clBlack);
            c->FrameRect(r);
            c->Brush()->SetColor(ColorAt(i));
            c->FillRect({r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1});
            if (i == FSelected) {
                c->Brush()->SetColor(clBlack);
                c->FrameRect({r.Left - 2, r.Top - 2, r.Right + 2, r.Bottom + 2});
                if (Focused()) c->DrawFocusRect({r.Left - 3, r.Top - 3, r.Right + 3, r.Bottom + 3});
            }
        }
    }

    // Takes the focus so that the arrow keys carry on from the clicked swatch. A click in a gap
    // chooses nothing.
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
        TCustomControl::MouseDown(button, shift, x, y);
        if (CanFocus()) SetFocus();
        for (int i = 0; i < Count(); ++i) {
            const TRect r = SwatchRect(i);
            if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) Choose(i);
        }
    }

    void KeyDown(Word& key, TShiftState shift) override {
        // With nothing selected the step starts from index 0, so Right gives 1. Up and Down move
        // by a row of eight and can cross between the groups: Down from 8 reaches 16, the first
        // system colour.
        int i = FSelected < 0 ? 0 : FSelected;
        switch (key) {
        case VK_LEFT: i -= 1; break;
        case VK_RIGHT: i += 1; break;
        case VK_UP: i -= SwatchColumns; break;
        case VK_DOWN: i += SwatchColumns; break;
        default: TCustomControl::KeyDown(key, shift); return;
        }
        // The key counts as handled even when the step would leave the range, as with Left from 0.
        key = 0;
        if (i >= 0 && i < Count()) Choose(i);
    }

    // Paint shows the focus rectangle only while the control has the focus, so gaining and losing
    // it both need a repaint.
    void DoEnter() override {
        TCustomControl::DoEnter();
        Invalidate();
    }
    void DoExit() override {
        TCustomControl::DoExit();
        Invalidate();
    }

private:
    // Reports even a swatch that is already selected; the form then rewrites the three numbers,
    // which replaces a half-typed part.
    void Choose(int i) {
        SetSelected(i);
        if (OnChoose) OnChoose(i);
    }

    int FSelected = -1;
};

} // namespace

// Works on its own copy of the colour, so cancelling leaves the dialog's value alone. The form
// owns the controls; these pointers only refer to them.
class TColorDialog::TColorForm : public TForm {
public:
    explicit TColorForm(TColor color);

    TColor Chosen() const { return FColor; }

private:
    void ShowColor(bool edits);
    void PartsTyped();
    // False, with a message, when a part is no number from 0 to 255.
    bool ReadParts(TColor& color, bool quiet);

    TColor FColor;
    TColorSwatches* FSwatches = nullptr;
    TPanel* FPreview = nullptr;
    TEdit* FParts[3] = {};
    // True while ShowColor fills the edits, whose OnChange would otherwise run PartsTyped with
    // some parts new and others old.
    bool FShowing = false;
};

TColorDialog::TColorForm::TColorForm(TColor color) : TForm(nullptr), FColor(color) {
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetCaption("Farbe");
    Font()->SetName(DialogFontName);
    Font()->SetHeight(DialogFontHeight);
    Font()->SetStyle(fsBold);
    Font()->SetColor(clBlack);
    SetClientWidth(DialogClientWidth);
    SetClientHeight(DialogClientHeight);

    auto label = [this](const String& name, const String& caption, int x, int y) {
        auto* l = new TLabel(this);
        l->SetName(name);
        l->SetCaption(caption);
        l->SetLeft(x);
        l->SetTop(y);
        l->SetParent(this);
        return l;
    };
    TLabel* basic = label("BasicLabel", A("&Grundfarben:"), Margin, Margin);
    FSwatches = new TColorSwatches(this);
    FSwatches->SetName("Swatches");
    FSwatches->SetBounds(Margin, Margin + LabelHeight, GridWidth, GridHeight);
    FSwatches->SetParent(this);
    FSwatches->OnChoose = [this](int i) {
        FColor = TColorSwatches::ColorAt(i);
        ShowColor(true);
    };
    basic->SetFocusControl(FSwatches);

    FPreview = new TPanel(this);
    FPreview->SetName("Preview");
    FPreview->SetBevelOuter(bvLowered);
    FPreview->SetBounds(RightColumnX, Margin + LabelHeight, ButtonWidth, PreviewHeight);
    FPreview->SetParentColor(false);
    FPreview->SetParent(this);

    const char* names[] = {"RedEdit", "GreenEdit", "BlueEdit"};
    const char* captions[] = {"&Rot:", "Gr&ün:", "&Blau:"};
    for (int i = 0; i < 3; ++i) {
        const int y = PartsTop + i * (EditHeight + SwatchGap);
        TLabel* l = label(String(names[i]) + "Label", A(captions[i]), RightColumnX, y + 3);
        auto* e = new TEdit(this);
        e->SetName(names[i]);
        e->SetBounds(RightColumnX + ButtonWidth - EditWidth, y, EditWidth, EditHeight);
        e->SetMaxLength(3);
        e->SetParent(this);
        e->OnChange = [this](TObject*) { PartsTyped(); };
        l->SetFocusControl(e);
        FParts[i] = e;
    }

    auto* ok = new TButton(this);
    ok->SetName("OKButton");
    ok->SetCaption("OK");
    ok->SetDefault(true);
    ok->SetBounds(RightColumnX, DialogClientHeight - Margin - 2 * ButtonHeight - SwatchGap,
                  ButtonWidth, ButtonHeight);
    ok->SetParent(this);
    // Reads the edits again, because while typing an invalid part just leaves FColor at the last
    // good colour. On failure no modal result is set and the dialog stays open.
    ok->OnClick = [this](TObject*) {
        TColor c = FColor;
        if (!ReadParts(c, false)) return;
        FColor = c;
        SetModalResult(mrOk);
    };
    auto* cancel = new TButton(this);
    cancel->SetName("CancelButton");
    cancel->SetCaption("Abbrechen");
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    cancel->SetBounds(RightColumnX, DialogClientHeight - Margin - ButtonHeight, ButtonWidth,
                      ButtonHeight);
    cancel->SetParent(this);

    // Comes after all the controls are made, since it uses the swatches, the preview and the three
    // edits.
    ShowColor(true);
    SetActiveControl(FSwatches);
}

void TColorDialog::TColorForm::ShowColor(bool edits) {
    FShowing = true;
    FSwatches->SetSelected(TColorSwatches::IndexOf(FColor));
    FPreview->SetColor(FColor);
    const char* name = ColorName(FColor);
    FPreview->SetCaption(name ? name : "");
    // The name in black on light colours, in white on dark ones.
    const TColor rgb = ColorToRGB(FColor);
    // Weighted brightness from 0 to 255, with red in the low byte: pure red gives 255 * 30 / 100 =
    // 76 and a white caption, pure green 255 * 59 / 100 = 150 and a black one.
    const int lightness =
        ((rgb & 0xFF) * 30 + ((rgb >> 8) & 0xFF) * 59 + ((rgb >> 16) & 0xFF) * 11) / 100;
    FPreview->Font()->SetColor(lightness < 128 ? clWhite : clBlack);
    // Skipped while the user types: rewriting would turn a typed 007 into 7 under the caret.
    if (edits) {
        const int parts[] = {rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF};
        for (int i = 0; i < 3; ++i)
            FParts[i]->SetText(IntToStr(parts[i]));
    }
    FShowing = false;
}

void TColorDialog::TColorForm::PartsTyped() {
    if (FShowing) return;
    TColor c = FColor;
    // While typing, a part that is not a number yet leaves the colour as it was.
    if (!ReadParts(c, true)) return;
    // Typed parts that give the present colour's RGB keep a system colour as it is.
    if (c != ColorToRGB(FColor)) FColor = c;
    ShowColor(false);
}

// Stops at the first bad part and writes color only when all three are valid. On entry color must
// hold the present colour: if the parts give its RGB value it is left alone, so a system colour
// survives OK.
bool TColorDialog::TColorForm::ReadParts(TColor& color, bool quiet) {
    int parts[3] = {};
    for (int i = 0; i < 3; ++i) {
        const String text = FParts[i]->Text();
        bool digits = !text.empty() && text.size() <= 3;
        for (const char ch : text)
            digits = digits && ch >= '0' && ch <= '9';
        // The limit of three digits keeps std::stoi in range; empty text or text with another
        // character never reaches it.
        const int v = digits ? std::stoi(text) : -1;
        // 300 is all digits but above 255 and gets the range message; an empty field or 1a gets
        // the one about integers.
        if (!digits || v > MaxColorPart) {
            if (!quiet) {
                MessageBox(digits ? FormatMsg(SValueOutOfRange, {"0", IntToStr(MaxColorPart)})
                                  : FormatMsg(SValueNotInteger, {text}),
                           Caption(), MB_OK | MB_ICONEXCLAMATION);
                FParts[i]->SetFocus();
                FParts[i]->SelectAll();
            }
            return false;
        }
        parts[i] = v;
    }
    const TColor rgb = RGB(std::uint8_t(parts[0]), std::uint8_t(parts[1]), std::uint8_t(parts[2]));
    if (rgb != ColorToRGB(color)) color = rgb;
    return true;
}

// ---- TColorDialog ----

TColorDialog::TColorDialog(TComponent* owner) : TCommonDialog(owner) {}

TColorDialog::~TColorDialog() = default;

const TClassInfo& TColorDialog::StaticClassInfo() {
    using D = TColorDialog;
    static const TClassInfo info = ClassBuilder<D, TCommonDialog>("TColorDialog")
                                       .Color("Color", &D::Color, &D::SetColor, DefaultColor)
                                       .Build();
    return info;
}

bool TColorDialog::Execute() {
    auto form = std::make_unique<TColorForm>(FColor);
    form->SetCtl3D(Ctl3D());
    // The dialog is tied to the active form's window only if that form already has a handle.
    if (TForm* active = Screen()->ActiveForm(); active && active->HandleAllocated())
        form->SetParentWindow(active->Handle());
    if (form->ShowModal() != mrOk) return false;
    FColor = form->Chosen();
    return true;
}

} // namespace qx
