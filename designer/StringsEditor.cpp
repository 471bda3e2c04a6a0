/*
 * Edits a list of strings in a modal dialog made of a self-drawn text area, a line count and two
 * buttons. Execute copies the caller's lines into the form, runs it, and copies them back only
 * when it closes with mrOk. The text area holds its lines together with a caret row and column;
 * the key and mouse handlers change that state and ask for a repaint, and Paint draws from it.
 * Text changes reach the form through OnLinesChange, which rewrites the count.
 */
#include "designer/StringsEditor.h"

#include "rtl/Strings.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/CustomControl.h"
#include "ui/Label.h"
#include "ui/Screen.h"

#include <algorithm>
#include <memory>

namespace qx {

namespace {

constexpr int Margin = 8;
constexpr int AreaWidth = 300;
constexpr int AreaHeight = 180;
constexpr int CountY = 6;
constexpr int TextY = 24;
constexpr int ButtonWidth = 80;
constexpr int ButtonHeight = 25;
constexpr int ButtonGap = 7;
// The client area comes to 316 by 245 pixels: 8 + 300 + 8 across and 24 + 180 + 8 + 25 + 8 down.
constexpr int ClientW = Margin + AreaWidth + Margin;
constexpr int ClientH = TextY + AreaHeight + Margin + ButtonHeight + Margin;
constexpr int TextInset = 3;
constexpr const char* FontName = "MS Sans Serif";
// A negative height asks Windows for the character height without internal leading; -11 is 8
// points at 96 dots per inch.
constexpr int FontHeight = -11;

} // namespace

// A plain multi-line text area: the framework's memo shows text but does not edit it. The
// caret is steady, as the framework's edit draws it; the view follows the caret line.
class TStringsEditor::TLinesEdit : public TCustomControl {
public:
    // FLines starts with one empty line and is never empty afterwards, so FLines[FRow] can be read
    // without a check. SetLines and the joins in KeyDown and KeyPress keep it so.
    explicit TLinesEdit(TComponent* owner) : TCustomControl(owner), FLines(1) {
        SetTabStop(true);
        SetColor(clWindow);
        SetParentColor(false);
    }

    // At most one empty line is dropped: {"a", "", ""} gives {"a", ""}, and an empty text area
    // gives no lines at all.
    std::vector<String> Lines() const {
        std::vector<String> lines = FLines;
        // The empty line after the last Enter is no line of the list.
        if (!lines.empty() && lines.back().empty()) lines.pop_back();
        return lines;
    }
    // The caret goes to the end of the last line while the view starts at the top; the next caret
    // key scrolls down to it through FollowCaret.
    void SetLines(const std::vector<String>& lines) {
        FLines = lines;
        if (FLines.empty()) FLines.emplace_back();
        FRow = int(FLines.size()) - 1;
        FCol = int(FLines[std::size_t(FRow)].size());
        FTop = 0;
        Changed();
    }
    std::function<void()> OnLinesChange;

protected:
    // Without these codes dialog navigation would take the arrow keys to move the focus. Tab is
    // not asked for, so it still leaves the text.
    void WMGetDlgCode(TMessage& m) override { m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; }

    void Paint() override {
        TCanvas* c = Canvas();
        c->Font()->Assign(Font());
        c->Brush()->SetColor(Color());
        TRect r = ClientRect();
        c->FillRect(r);
        c->Pen()->SetColor(clBtnShadow);
        c->MoveTo(0, r.Bottom - 1);
        c->LineTo(0, 0);
        c->LineTo(r.Right, 0);
        c->Pen()->SetColor(clBtnHighlight);
        c->LineTo(r.Right - 1, r.Bottom - 1);
        c->LineTo(0, r.Bottom - 1);
        const int h = LineHeight();
        const TRect inner{TextInset, TextInset, r.Right - TextInset, r.Bottom - TextInset};
        c->Font()->SetColor(clWindowText);
        for (int i = FTop; i < int(FLines.size()); ++i) {
            const int y = TextInset + (i - FTop) * h;
            if (y >= inner.Bottom) break;
            c->TextRect(inner, TextInset, y, FLines[std::size_t(i)]);
        }
        // The caret is part of the painting and shows only with the focus, which is why DoEnter
        // and DoExit repaint.
        if (Focused() && FRow >= FTop) {
            const String& line = FLines[std::size_t(FRow)];
            const int x = TextInset + c->TextWidth(line.substr(0, std::size_t(FCol)));
            const int y = TextInset + (FRow - FTop) * h;
            c->Pen()->SetColor(clWindowText);
            c->MoveTo(x, y);
            c->LineTo(x, y + h - 1);
        }
    }

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
        TCustomControl::MouseDown(button, shift, x, y);
        if (CanFocus()) SetFocus();
        // A click below the last line selects the last line.
        FRow = std::clamp(FTop + (y - TextInset) / LineHeight(), 0, int(FLines.size()) - 1);
        const String& line = FLines[std::size_t(FRow)];
        FCol = int(line.size());
        // The caret goes before the first character whose right edge lies beyond x. With
        // characters 6 pixels wide the edges are at 9, 15 and 21, so x = 10 gives column 1; past
        // the text it stays at the end.
        for (int i = 0; i < int(line.size()); ++i)
            if (TextInset + Canvas()->TextWidth(line.substr(0, std::size_t(i) + 1)) > x) {
                FCol = i;
                break;
            }
        Invalidate();
    }

    void KeyDown(Word& key, TShiftState shift) override {
        String& line = FLines[std::size_t(FRow)];
        switch (key) {
        case VK_LEFT:
            if (FCol > 0)
                --FCol;
            else if (FRow > 0)
                FCol = int(FLines[std::size_t(--FRow)].size());
            break;
        case VK_RIGHT:
            if (FCol < int(line.size()))
                ++FCol;
            else if (FRow + 1 < int(FLines.size())) {
                ++FRow;
                FCol = 0;
            }
            break;
        case VK_UP:
            if (FRow > 0) --FRow;
            break;
        case VK_DOWN:
            if (FRow + 1 < int(FLines.size())) ++FRow;
            break;
        case VK_RETURN:
            // Enter makes a new line (KeyPress); Ctrl+Enter is the form's OK.
            if (shift & ssCtrl)
                if (TForm* form = GetParentForm(this)) form->SetModalResult(mrOk);
            // The key is left set here, unlike the keys handled below, because the new line is
            // made from the character message.
            return;
        case VK_HOME: FCol = 0; break;
        case VK_END: FCol = int(line.size()); break;
        case VK_DELETE:
            // Inside a line one character goes; at its end the next line is appended and removed,
            // and at the end of the text nothing happens.
            if (FCol < int(line.size())) {
                line.erase(std::size_t(FCol), 1);
            } else if (FRow + 1 < int(FLines.size())) {
                line += FLines[std::size_t(FRow) + 1];
                FLines.erase(FLines.begin() + FRow + 1);
            }
            Changed();
            break;
        default: TCustomControl::KeyDown(key, shift); return;
        }
        key = 0;
        // Up and Down keep the column, which may lie beyond a shorter line: column 10 on a line of
        // 4 characters becomes 4.
        FCol = std::min(FCol, int(FLines[std::size_t(FRow)].size()));
        FollowCaret();
    }

    void KeyPress(char& key) override {
        const char ch = key;
        key = 0;
        String& line = FLines[std::size_t(FRow)];
        if (ch == '\r') {
            // Inserting may move the strings in memory, so `line` must not be used after this; the
            // row is looked up again to cut its tail.
            FLines.insert(FLines.begin() + FRow + 1, line.substr(std::size_t(FCol)));
            FLines[std::size_t(FRow)].erase(std::size_t(FCol));
            ++FRow;
            FCol = 0;
        } else if (ch == '\b') {
            if (FCol > 0) {
                line.erase(std::size_t(--FCol), 1);
            } else if (FRow > 0) {
                // The caret column is taken before the join, so it ends up where the two lines
                // meet.
                FCol = int(FLines[std::size_t(FRow) - 1].size());
                FLines[std::size_t(FRow) - 1] += line;
                FLines.erase(FLines.begin() + FRow);
                --FRow;
            }
        } else if (static_cast<unsigned char>(ch) >= ' ') {
            // The cast above matters where char is signed: characters from 128 up would be
            // negative and be dropped as control characters.
            line.insert(std::size_t(FCol), 1, ch);
            ++FCol;
        } else {
            return;
        }
        FollowCaret();
        Changed();
    }

    void DoEnter() override {
        TCustomControl::DoEnter();
        Invalidate();
    }
    void DoExit() override {
        TCustomControl::DoExit();
        Invalidate();
    }

private:
    // At least 1, since MouseDown and FollowCaret divide by it.
    int LineHeight() const { return std::max(1, Font()->Handle()->Metrics().Height); }
    // Scrolls just far enough to show the caret row. With 13 rows visible and FTop 0, moving to
    // row 13 sets FTop to 1.
    void FollowCaret() {
        const int rows = std::max(1, (ClientHeight() - 2 * TextInset) / LineHeight());
        if (FRow < FTop) FTop = FRow;
        if (FRow >= FTop + rows) FTop = FRow - rows + 1;
        Invalidate();
    }
    void Changed() {
        Invalidate();
        if (OnLinesChange) OnLinesChange();
    }

    std::vector<String> FLines;
    // FRow indexes FLines, FCol runs from 0 to the length of that line, and FTop is the first line
    // drawn.
    int FRow = 0;
    int FCol = 0;
    int FTop = 0;
};

TStringsEditor::TStringsEditor(TComponent* owner) : TForm(owner) {
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetCaption("String list editor");
    Font()->SetName(FontName);
    Font()->SetHeight(FontHeight);
    SetClientWidth(ClientW);
    SetClientHeight(ClientH);

    FCount = new TLabel(this);
    FCount->SetName("CountLabel");
    FCount->SetLeft(Margin);
    FCount->SetTop(CountY);
    FCount->SetParent(this);

    FText = new TLinesEdit(this);
    FText->SetName("LinesEdit");
    FText->SetBounds(Margin, TextY, AreaWidth, AreaHeight);
    FText->SetParent(this);
    FText->OnLinesChange = [this]() { UpdateCount(); };

    const int buttonY = TextY + AreaHeight + Margin;
    auto* ok = new TButton(this);
    ok->SetName("OKButton");
    ok->SetCaption("OK");
    ok->SetModalResult(mrOk);
    // OK starts at 316 - 8 - 160 - 7 = 141 and Cancel at 228, which leaves the gap of 7 between
    // them.
    ok->SetBounds(ClientW - Margin - 2 * ButtonWidth - ButtonGap, buttonY, ButtonWidth,
                  ButtonHeight);
    ok->SetParent(this);
    auto* cancel = new TButton(this);
    cancel->SetName("CancelButton");
    cancel->SetCaption("Cancel");
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    cancel->SetBounds(ClientW - Margin - ButtonWidth, buttonY, ButtonWidth, ButtonHeight);
    cancel->SetParent(this);

    // Needs both FCount and FText; it shows "0 lines" until SetLines is called.
    UpdateCount();
    SetActiveControl(FText);
}

TStringsEditor::~TStringsEditor() = default;

std::vector<String> TStringsEditor::Lines() const {
    return FText->Lines();
}

void TStringsEditor::SetLines(const std::vector<String>& lines) {
    FText->SetLines(lines);
}

TWinControl* TStringsEditor::TextArea() const {
    return FText;
}

void TStringsEditor::UpdateCount() {
    const std::size_t n = FText->Lines().size();
    FCount->SetCaption(IntToStr(static_cast<long long>(n)) + (n == 1 ? " line" : " lines"));
}

// With Cancel `lines` keeps its old content. The form has no owner, so the unique_ptr frees it on
// either way out.
bool TStringsEditor::Execute(std::vector<String>& lines, const String& caption) {
    auto form = std::make_unique<TStringsEditor>(nullptr);
    form->SetCaption(caption);
    form->SetLines(lines);
    // The window of the active form becomes the parent window, which has to be set before
    // ShowModal; a form without a handle is passed over.
    if (TForm* active = Screen()->ActiveForm(); active && active->HandleAllocated())
        form->SetParentWindow(active->Handle());
    if (form->ShowModal() != mrOk) return false;
    lines = form->Lines();
    return true;
}

} // namespace qx
