#pragma once

#include "ui/CustomControl.h"
#include "ui/CustomPanel.h"
#include "ui/Strings.h"

#include <memory>

namespace qx {

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// Multi-line text in a sunken frame on the window colour, wrapped at word boundaries. It
// shows its Lines; disabled, the text is grey. It takes the focus but does not edit.
// (ReadOnly is kept for the form descriptions: there is no editing to forbid.)
class TMemo : public TCustomControl {
public:
    static constexpr bool DefaultTabStop = true;
    static constexpr TColor DefaultColor = clWindow;
    static constexpr bool DefaultParentColor = false;
    static constexpr TAlignment DefaultAlignment = taLeftJustify;
    static constexpr TBorderStyle DefaultBorderStyle = bsSingle;
    static constexpr bool DefaultReadOnly = false;
    static constexpr TScrollStyle DefaultScrollBars = ssNone;
    static constexpr bool DefaultWordWrap = true;
    // Room between the frame and the text.
    static constexpr int TextMargin = 1;

    explicit TMemo(TComponent* owner);
    ~TMemo() override;

    QX_DECLARE_CLASSINFO

    TStringList* Lines() const { return FLines.get(); }
    void SetLines(const TStringList* lines) { FLines->Assign(lines); }
    // The whole text: the lines, each followed by CR LF. Not cut to a short string.
    String Text() const { return GetText(); }
    String GetText() const override;
    void SetText(const String& s) override;

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment a);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle s);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v) { FReadOnly = v; }
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle s);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool v);

    // Inside the frame: where the text goes.
    TRect TextRect() const;
    // Lines the last paint drew: those in the part it painted.
    int PaintedLines() const { return FPaintedLines; }

    TNotifyEvent OnChange;

protected:
    virtual void Change();
    void CreateParams(TCreateParams& params) override;
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    int FrameWidth() const;

    std::unique_ptr<TStringList> FLines;
    TAlignment FAlignment = DefaultAlignment;
    TBorderStyle FBorderStyle = DefaultBorderStyle;
    bool FReadOnly = DefaultReadOnly;
    TScrollStyle FScrollBars = DefaultScrollBars;
    bool FWordWrap = DefaultWordWrap;
    int FPaintedLines = 0;
};

} // namespace qx
