/*
 * Shows a modal form on which face, size and styles of a font are changed with a live sample.
 * Execute builds a TFontForm from FFont; its constructor fills the controls from that font and
 * gives the sample a copy. Edits run through Changed into TakeChoice on the sample's font, and
 * after OK the same TakeChoice runs on FFont. The size is taken from the edit through ReadSize,
 * quietly for the sample and with a message on OK. FStartSize keeps the edit's first text, which
 * tells an untouched size from a changed one.
 */
#include "ui/FontDialog.h"

#include "rtl/Messages.h"
#include "rtl/Strings.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/CheckBox.h"
#include "ui/ClassRegistry.h"
#include "ui/CustomControl.h"
#include "ui/Edit.h"
#include "ui/Font.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/ListBox.h"
#include "ui/MessageBox.h"
#include "ui/Screen.h"

#include <cstdlib>
#include <memory>

namespace qx {

namespace {

// The layout, in client pixels: faces, sizes, buttons in three columns; styles and the sample
// below.
constexpr int Margin = 8;
constexpr int LabelY = 6;
constexpr int FieldY = 22;
constexpr int FieldHeight = 21;
constexpr int ListY = 46;
constexpr int ListHeight = 100;
constexpr int FaceX = Margin;
constexpr int FaceWidth = 140;
constexpr int SizeX = FaceX + FaceWidth + Margin;
constexpr int SizeWidth = 56;
constexpr int ButtonX = SizeX + SizeWidth + Margin;
constexpr int ButtonWidth = 80;
constexpr int ButtonHeight = 25;
constexpr int ButtonGap = 7;
constexpr int StyleY = ListY + ListHeight + Margin;
constexpr int CheckWidth = 110;
constexpr int CheckHeight = 17;
// StyleY is 46 + 100 + 8 = 154; two rows of check boxes at 19 pixels each and half a margin put
// this label at 154 + 38 + 4 = 196.
constexpr int SampleLabelY = StyleY + 2 * (CheckHeight + 2) + Margin / 2;
constexpr int SampleY = SampleLabelY + 16;
constexpr int SampleHeight = 56;
// The buttons start at 8 + 140 + 8 + 56 + 8 = 220, so the client area is 220 + 80 + 8 = 308 wide.
constexpr int DialogClientWidth = ButtonX + ButtonWidth + Margin;
constexpr int DialogClientHeight = SampleY + SampleHeight + Margin;
constexpr const char* DialogFontName = "MS Sans Serif";
constexpr int DialogFontHeight = -11;
constexpr const char* SampleText = "AaBbYyZz";
constexpr int MinSize = 1;
// The largest number of three digits. ReadSize takes no longer text, so a higher limit needs its
// length test changed too.
constexpr int MaxSize = 999;

// The text in the chosen font, centred in a sunken frame.
class TFontSample : public TCustomControl {
public:
    explicit TFontSample(TComponent* owner) : TCustomControl(owner), FSample(new TFont) {}

    // The form changes this font in place and the sample does not listen for that: a change made
    // while it is on screen needs SampleChanged after it.
    TFont* Sample() const { return FSample.get(); }
    void SampleChanged() { Invalidate(); }

protected:
    void Paint() override {
        TCanvas* c = Canvas();
        TRect r = ClientRect();
        c->Brush()->SetColor(clWindow);
        c->FillRect(r);
        c->Pen()->SetColor(clBtnShadow);
        // One stroke up the left side and along the top makes the sunken edge. The text rectangle
        // below starts one pixel further in, so the text cannot paint over it.
        c->MoveTo(0, r.Bottom - 1);
        c->LineTo(0, 0);
        c->LineTo(r.Right, 0);
        // The font has to be set before TextExtent, which measures with it. Text wider than the
        // sample gets a negative offset and is cut at both ends alike: 392 pixels of text in a
        // width of 292 start at -50.
        c->Font()->Assign(FSample.get());
        const TSize size = c->TextExtent(SampleText);
        c->TextRect({1, 1, r.Right - 1, r.Bottom - 1}, (r.Width() - size.cx) / 2,
                    (r.Height() - size.cy) / 2, SampleText);
    }

private:
    std::unique_ptr<TFont> FSample;
};

} // namespace

// Lives for one Execute. The controls are owned by the form, so the pointers below are there to
// reach them, not to delete them.
class TFontDialog::TFontForm : public TForm {
public:
    explicit TFontForm(const TFont& font);

    // Copies the choice into `font`; the height changes only when the size did.
    void TakeChoice(TFont& font) const;

private:
    void Changed();
    // False, with a message unless quiet, when the size is no whole number in range.
    bool ReadSize(int& size, bool quiet) const;

    TListBox* FFaces = nullptr;
    TEdit* FSizeEdit = nullptr;
    TListBox* FSizes = nullptr;
    // Bold, italic, underline, strike-out: the arrays in the constructor and in TakeChoice keep
    // this same order.
    TCheckBox* FStyles[4] = {};
    TFontSample* FSample = nullptr;
    String FStartSize; // as the edit first shows it
    // True while the constructor fills the controls; Changed does nothing then.
    bool FFilling = false;
};

TFontDialog::TFontForm::TFontForm(const TFont& font) : TForm(nullptr) {
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetCaption("Schriftart");
    Font()->SetName(DialogFontName);
    Font()->SetHeight(DialogFontHeight);
    Font()->SetStyle(fsBold);
    Font()->SetColor(clBlack);
    SetClientWidth(DialogClientWidth);
    SetClientHeight(DialogClientHeight);
    FFilling = true;

    auto label = [this](const char* name, const String& caption, int x, int y) {
        auto* l = new TLabel(this);
        l->SetName(name);
        l->SetCaption(caption);
        l->SetLeft(x);
        l->SetTop(y);
        l->SetParent(this);
        return l;
    };

    TLabel* faceLabel = label("FaceLabel", A("&Schriftart:"), FaceX, LabelY);
    FFaces = new TListBox(this);
    FFaces->SetName("FaceList");
    FFaces->SetBounds(FaceX, FieldY, FaceWidth, ListY + ListHeight - FieldY);
    FFaces->Items()->SetLines(FaceNames());
    FFaces->SetParent(this);
    // The handler is in place before the face is selected below, while FStyles and FSample are
    // still null. FFilling keeps Changed from reaching them should it be called this early.
    FFaces->OnClick = [this](TObject*) { Changed(); };
    faceLabel->SetFocusControl(FFaces);
    // TakeChoice sets a name just for a selected row, so with nothing selected here the font keeps
    // its own face until the user picks one.
    FFaces->SetItemIndex(FFaces->Items()->IndexOf(font.Name()));

    TLabel* sizeLabel = label("SizeLabel", A("&Größe:"), SizeX, LabelY);
    // A cell height gives a negative size; the dialog shows its points all the same.
    FStartSize = IntToStr(std::abs(font.Size()));
    FSizeEdit = new TEdit(this);
    FSizeEdit->SetName("SizeEdit");
    FSizeEdit->SetBounds(SizeX, FieldY, SizeWidth, FieldHeight);
    FSizeEdit->SetText(FStartSize);
    FSizeEdit->SetParent(this);
    FSizeEdit->OnChange = [this](TObject*) { Changed(); };
    sizeLabel->SetFocusControl(FSizeEdit);
    FSizes = new TListBox(this);
    FSizes->SetName("SizeList");
    FSizes->SetBounds(SizeX, ListY, SizeWidth, ListHeight);
    for (int size : SizeChoices())
        FSizes->Items()->Add(IntToStr(size));
    FSizes->SetItemIndex(FSizes->Items()->IndexOf(FStartSize));
    FSizes->SetParent(this);
    // A pick is copied into the edit, since that is where ReadSize looks. It does not work the
    // other way: typing a size leaves the selection in this list as it is.
    FSizes->OnClick = [this](TObject*) {
        if (FSizes->ItemIndex() >= 0)
            FSizeEdit->SetText(FSizes->Items()->Strings(FSizes->ItemIndex()));
    };

    const char* names[] = {"BoldCheck", "ItalicCheck", "UnderlineCheck", "StrikeOutCheck"};
    const char* captions[] = {"&Fett", "&Kursiv", "&Unterstrichen", "&Durchgestrichen"};
    const TFontStyles bits[] = {fsBold, fsItalic, fsUnderline, fsStrikeOut};
    for (int i = 0; i < 4; ++i) {
        auto* b = new TCheckBox(this);
        b->SetName(names[i]);
        b->SetCaption(A(captions[i]));
        // Two columns and two rows: the last box, i = 3, lands at x = 8 + 118 = 126 and y = 154 +
        // 19 = 173.
        b->SetBounds(FaceX + (i % 2) * (CheckWidth + Margin), StyleY + (i / 2) * (CheckHeight + 2),
                     CheckWidth, CheckHeight);
        b->SetChecked(font.Style() & bits[i]);
        b->SetParent(this);
        b->OnClick = [this](TObject*) { Changed(); };
        FStyles[i] = b;
    }

    label("SampleLabel", "Muster:", Margin, SampleLabelY);
    FSample = new TFontSample(this);
    FSample->SetName("Sample");
    FSample->SetBounds(Margin, SampleY, DialogClientWidth - 2 * Margin, SampleHeight);
    // A copy, so trying things out in the dialog does not touch the font that was passed in.
    FSample->Sample()->Assign(&font);
    FSample->SetParent(this);

    auto* ok = new TButton(this);
    ok->SetName("OKButton");
    ok->SetCaption("OK");
    ok->SetDefault(true);
    ok->SetBounds(ButtonX, FieldY, ButtonWidth, ButtonHeight);
    ok->SetParent(this);
    // The button has no modal result of its own. The handler sets it once ReadSize has accepted
    // the text, so a bad size keeps the dialog open; the number is dropped here, as TakeChoice
    // reads it again.
    ok->OnClick = [this](TObject*) {
        int size = 0;
        if (ReadSize(size, false)) SetModalResult(mrOk);
    };
    auto* cancel = new TButton(this);
    cancel->SetName("CancelButton");
    cancel->SetCaption("Abbrechen");
    cancel->SetCancel(true);
    // Set on the button itself, with no look at the size: a bad entry must not keep the user from
    // leaving.
    cancel->SetModalResult(mrCancel);
    cancel->SetBounds(ButtonX, FieldY + ButtonHeight + ButtonGap, ButtonWidth, ButtonHeight);
    cancel->SetParent(this);

    FFilling = false;
    // The form is not active yet, so this just records the control; it gets the focus when the
    // window is activated.
    SetActiveControl(FFaces);
}

// For unchanged text the result is true but `size` is not written, so a caller that wants the
// number must compare with FStartSize first, as TakeChoice does.
bool TFontDialog::TFontForm::ReadSize(int& size, bool quiet) const {
    const String text = FSizeEdit->Text();
    // The size as it came is taken as it is, even one the dialog would not offer.
    if (text == FStartSize) return true;
    // Three characters at most keep std::stoi from overflowing, and the digit test shuts out the
    // signs and blanks it would accept. "12" gives 12, "1a" is refused as no number, and "0" is a
    // number below MinSize and gets the range message.
    bool digits = !text.empty() && text.size() <= 3;
    for (const char ch : text)
        digits = digits && ch >= '0' && ch <= '9';
    size = digits ? std::stoi(text) : 0;
    if (digits && size >= MinSize && size <= MaxSize) return true;
    if (!quiet) {
        MessageBox(digits ? FormatMsg(SValueOutOfRange, {IntToStr(MinSize), IntToStr(MaxSize)})
                          : FormatMsg(SValueNotInteger, {text}),
                   Caption(), MB_OK | MB_ICONEXCLAMATION);
        // The focus returns to the edit with its text selected, so the next key typed replaces the
        // bad entry.
        FSizeEdit->SetFocus();
        FSizeEdit->SelectAll();
    }
    return false;
}

// A size that cannot be read yet, such as an empty edit in the middle of typing, leaves the sample
// at the size it had, while face and styles are still taken over.
void TFontDialog::TFontForm::Changed() {
    if (FFilling) return;
    TakeChoice(*FSample->Sample());
    FSample->SampleChanged();
}

void TFontDialog::TFontForm::TakeChoice(TFont& font) const {
    if (FFaces->ItemIndex() >= 0) font.SetName(FFaces->Items()->Strings(FFaces->ItemIndex()));
    int size = 0;
    // Points are coarser than heights, so an untouched size must not be written back. A height of
    // -14 shows as 11 points (10.5 rounded up), and SetSize(11) would make it -15; a cell height
    // of 16 shows as 12 and would turn into -16.
    if (FSizeEdit->Text() != FStartSize && ReadSize(size, true)) font.SetSize(size);
    const TFontStyles bits[] = {fsBold, fsItalic, fsUnderline, fsStrikeOut};
    TFontStyles style = 0;
    for (int i = 0; i < 4; ++i)
        if (FStyles[i]->Checked()) style |= bits[i];
    // The four boxes replace the whole style, so clearing a box removes its bit.
    font.SetStyle(style);
}

// ---- TFontDialog ----

TFontDialog::TFontDialog(TComponent* owner) : TCommonDialog(owner), FFont(new TFont) {}

TFontDialog::~TFontDialog() = default;

const TClassInfo& TFontDialog::StaticClassInfo() {
    using D = TFontDialog;
    static const TClassInfo info =
        ClassBuilder<D, TCommonDialog>("TFontDialog").Object("Font", &D::Font).Build();
    return info;
}

// Copies into the dialog's own font; the pointer that Font() gives stays the same and the caller
// keeps its object.
void TFontDialog::SetFont(const TFont* font) {
    FFont->Assign(font);
}

const std::vector<String>& TFontDialog::FaceNames() {
    // The faces gfx/Font.cpp draws (its bitmap and outline faces); other names fall back.
    static const std::vector<String> faces = {"Arial",       "Courier New", "MS Sans Serif",
                                              "Small Fonts", "System",      "Times New Roman"};
    return faces;
}

const std::vector<int>& TFontDialog::SizeChoices() {
    static const std::vector<int> sizes = {6,  7,  8,  9,  10, 11, 12, 14, 16,
                                           18, 20, 22, 24, 28, 36, 48, 72};
    return sizes;
}

// FFont is written after mrOk and not before, so any other way out leaves it as it was. The form
// still exists at that point, hidden, with its controls holding the choice.
bool TFontDialog::Execute() {
    auto form = std::make_unique<TFontForm>(*FFont);
    form->SetCtl3D(Ctl3D());
    // The active form's window becomes the dialog's owner, which keeps the dialog above it. This
    // has to come before ShowModal, because TForm::CreateParams reads ParentWindow when the window
    // is made.
    if (TForm* active = Screen()->ActiveForm(); active && active->HandleAllocated())
        form->SetParentWindow(active->Handle());
    if (form->ShowModal() != mrOk) return false;
    form->TakeChoice(*FFont);
    return true;
}

} // namespace qx
