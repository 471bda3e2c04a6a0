#pragma once

#include "ui/CustomPanel.h"
#include "ui/WinControl.h"

#include <memory>

namespace qx {

class TControlCanvas;

// A one-line text field: a sunken frame on the window colour, a caret, a selection in the
// highlight colours, editing with the keyboard and the mouse. The text scrolls sideways to
// keep the caret in view.
//
// The caret is steady, not blinking: a blink timer per focused field would make every
// screenshot depend on the clock and keep an idle program waking twice a second.
class TCustomEdit : public TWinControl {
public:
    static constexpr TColor DefaultColor = clWindow;
    static constexpr bool DefaultParentColor = false;
    static constexpr bool DefaultTabStop = true;
    static constexpr bool DefaultAutoSelect = true;
    static constexpr bool DefaultAutoSize = true;
    static constexpr TBorderStyle DefaultBorderStyle = bsSingle;
    static constexpr bool DefaultHideSelection = true;
    static constexpr Integer DefaultMaxLength = 0;
    static constexpr char DefaultPasswordChar = '\0';
    static constexpr bool DefaultReadOnly = false;
    // Room between the frame and the text, in pixels.
    static constexpr int TextMarginX = 1;
    static constexpr int TextMarginY = 1;
    // What a MaxLength of 0 stands for: the length of a short string.
    static constexpr int ShortStringLength = 255;

    explicit TCustomEdit(TComponent* owner);
    ~TCustomEdit() override;

    QX_DECLARE_CLASSINFO

    // Text is the control's text (Caption); setting it puts the caret at the start.
    String Text() const { return GetText(); }
    void SetText(const String& s) override;

    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool v) { FAutoSelect = v; }
    // The height follows the font: its cell, the frame and the margins.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool v);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle s);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool v);
    // The most characters typing can make; 0 is the short string's 255. Setting Text is not
    // limited by it.
    Integer MaxLength() const { return FMaxLength; }
    void SetMaxLength(Integer v) { FMaxLength = v < 0 ? Integer(0) : v; }
    // Shown for every character instead of the text; #0 shows the text.
    char PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(char c);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v) { FReadOnly = v; }
    // Set by editing through the keyboard, cleared by setting Text.
    bool Modified() const { return FModified; }
    void SetModified(bool v) { FModified = v; }

    // The selection runs from SelStart over SelLength characters; the caret sits at its
    // moving end. Setting SelStart collapses the selection there.
    int SelStart() const;
    void SetSelStart(int v);
    int SelLength() const;
    void SetSelLength(int v);
    String SelText() const;
    // Replaces the selection (or inserts at the caret), as typing does, without MaxLength.
    void SetSelText(const String& s);
    void SelectAll();
    void ClearSelection();
    void Clear() { SetText(""); }
    // The caret's character position (0 .. length).
    int CaretPos() const { return FCaret; }

    TCanvas* Canvas() const;
    // Where the text goes, inside the client area.
    TRect TextArea() const;
    // The character position nearest to a client x.
    int CharAtX(int x) const;
    // The client x of a character position.
    int XOfChar(int pos) const;
    // Pixels of text scrolled out on the left.
    int ScrollOffset() const { return FScrollX; }

    TNotifyEvent OnChange;

protected:
    virtual void Change();
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void PaintWindow(HDC dc) override;
    // The field's own reaction to keys and characters, after the key events.
    void DefaultHandler(TMessage& m) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void DoEnter() override;
    void WMGetDlgCode(TMessage& m) override;
    void WMSetFocus(TMessage& m) override;
    void WMKillFocus(TMessage& m) override;
    void WMSize(TMessage& m) override;
    void CMTextChanged(TMessage& m) override;
    void CMFontChanged(TMessage& m) override;

private:
    int TextLength() const { return int(FText.size()); }
    // The text as shown: the password character stands for each character.
    String DisplayText() const;
    // Limit of typed text.
    int LengthLimit() const;
    // Puts the caret at pos; with extend the anchor stays, else the selection collapses.
    void MoveCaret(int pos, bool extend);
    // Replaces the selection with s, as a user edit.
    void ReplaceSelection(const String& s, bool limited);
    void ScrollToCaret();
    void AdjustHeight();
    void KeyEdit(Word key, TShiftState shift);
    void CharEdit(unsigned char ch);

    std::unique_ptr<TControlCanvas> FCanvas;
    bool FAutoSelect = DefaultAutoSelect;
    bool FAutoSize = DefaultAutoSize;
    TBorderStyle FBorderStyle = DefaultBorderStyle;
    bool FHideSelection = DefaultHideSelection;
    Integer FMaxLength = DefaultMaxLength;
    char FPasswordChar = DefaultPasswordChar;
    bool FReadOnly = DefaultReadOnly;
    bool FModified = false;
    int FAnchor = 0; // the fixed end of the selection
    int FCaret = 0;  // the moving end, where the caret is
    int FScrollX = 0;
    bool FMouseFocusing = false;
};

// The text field as the form designer offers it.
class TEdit : public TCustomEdit {
public:
    explicit TEdit(TComponent* owner);

    QX_DECLARE_CLASSINFO
};

} // namespace qx
