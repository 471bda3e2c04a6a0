#pragma once

#include "ui/Font.h"
#include "ui/WinControl.h"

#include <functional>
#include <memory>

namespace qx {

class TCanvas;
class TMainMenu;

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TModalResult = Integer;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1; // IDOK
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;

// A form designer's hook: the mouse and key messages of a form's designed controls (those with
// csDesigning) are offered to it first, with the mouse messages of their frames (a list box's
// scroll bars; not the form's own frame); what it takes, the control never sees. Painting,
// timers and the controls' own behaviour go on.
class TDesigner {
public:
    virtual ~TDesigner() = default;
    // True: the designer took the message.
    virtual bool IsDesignMsg(TControl* sender, TMessage& m) = 0;
    virtual void Modified() {}
};

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// A top-level window holding controls: caption, frame style, position on first show, the
// focused control, dialog keys (Tab order, accelerators), closing and modal showing.
//
// A form class of a program is built from its form description, compiled in as a resource of
// type "FORM" named after the class in upper case (qx_add_resources ... TYPE FORM NAMES
// TFRMMAIN). Its constructor calls InitFromResource() as its last statement:
//
//   TfrmMain::TfrmMain(TComponent* owner) : TForm(owner) { InitFromResource(); }
//
// TForm's constructor cannot do it: while a base constructor runs, the object's ClassInfo() is
// still the base's, without the derived class's name, fields and methods.
class TForm : public TWinControl {
public:
    static constexpr TColor DefaultColor = clBtnFace;
    static constexpr bool DefaultScaled = true;

    explicit TForm(TComponent* owner);
    ~TForm() override;

    QX_DECLARE_CLASSINFO

    TCanvas* Canvas() const;

    // Outer size and position, as the window's rectangle.
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle s);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition p) { FPosition = p; }
    // The client area under the form's frame; setting ClientWidth or ClientHeight sets the
    // outer size through it.
    TRect ClientRect() const override;

    // Kept as the form description gives them; the layout is never scaled.
    bool Scaled() const { return FScaled; }
    void SetScaled(bool v) { FScaled = v; }
    Integer PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(Integer v) { FPixelsPerInch = v; }
    Integer TextHeight() const { return FTextHeight; }
    void SetTextHeight(Integer v) { FTextHeight = v; }

    void SetIcon(std::shared_ptr<const IconImage> icon);
    const std::shared_ptr<const IconImage>& Icon() const { return FIcon; }

    TWinControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* c);
    // Called when a control of this form gets the focus: CM_EXIT to the ones losing it,
    // CM_ENTER to the ones gaining it.
    void SetFocusedControl(TWinControl* c);
    // A control leaves the form (deleted or taken off): the form forgets it and its children.
    void ForgetControl(const TWinControl* c);
    TWinControl* FocusedControl() const { return FFocusedControl; }
    bool Active() const;

    bool Showing() const override;
    // Frees the form once the messages already posted are handled (the classic deferred free),
    // so that a handler of the form or of one of its controls may call it: nothing of the form
    // runs after the handler returns.
    void Release();
    void Close();
    bool CloseQuery();
    // Runs a message loop until ModalResult is set; a form deleted meanwhile (or its owner, or
    // the main form) ends the loop with mrCancel.
    TModalResult ShowModal();
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult r) { FModalResult = r; }
    bool Modal() const { return FModal; }

    // The menu bar in the frame; the client area is smaller by its height.
    TMainMenu* Menu() const { return FMenu; }
    void SetMenu(TMainMenu* menu);
    // Fires the menu item of a short cut; false when none takes it.
    virtual bool IsShortCut(Word key, TShiftState shift);

    // The designer of a form being designed, not owned; null for a running form.
    TDesigner* Designer() const { return FDesigner; }
    void SetDesigner(TDesigner* designer) { FDesigner = designer; }

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnPaint;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void Dispatch(TMessage& m) override;
    void Notification(TComponent* component, TOperation operation) override;
    void PaintWindow(HDC dc) override;
    void Paint() override;
    virtual void DoClose(TCloseAction& action);
    virtual void DoShow();
    virtual void DoHide();
    // Reads the form description of the resource named after the class (ClassName()), or the
    // one given, then finishes the form as the original does after loading: the window made,
    // OnCreate, then shown when the description says Visible (centred first for
    // poScreenCenter; ActiveControl takes the focus when the form is activated). A missing
    // resource or a bad description raises EReadError; the components the read created are
    // gone again and the exception leaves the constructor.
    void InitFromResource();
    void InitFromResource(const String& resourceName);
    virtual void DoCreate();

    void CMVisibleChanged(TMessage& m) override;
    void CMDialogKey(TMessage& m) override;
    void CMDialogChar(TMessage& m) override;
    void CMTextChanged(TMessage& m) override;
    virtual void WMClose(TMessage& m);
    virtual void WMActivate(TMessage& m);

private:
    void CenterOnScreen();
    void FocusActiveControl();

    std::unique_ptr<TControlCanvas> FCanvas;
    TFormBorderStyle FBorderStyle = bsSizeable;
    TPosition FPosition = poDesigned;
    std::shared_ptr<const IconImage> FIcon;
    TWinControl* FActiveControl = nullptr;
    TWinControl* FFocusedControl = nullptr;
    TModalResult FModalResult = mrNone;
    bool FModal = false;
    bool FShownOnce = false;
    bool FScaled = DefaultScaled;
    Integer FPixelsPerInch = TFont::PixelsPerInch;
    Integer FTextHeight = 0;
    TMainMenu* FMenu = nullptr;
    TDesigner* FDesigner = nullptr;
};

// A key as a menu short cut: the popup menus of the control and its parents, then the form's
// menu. True when an item took it.
bool IsMenuKey(TControl* control, Word key, TShiftState shift);

// The form a control sits on (the top of its parent chain), or null.
TForm* GetParentForm(const TControl* control);

} // namespace qx
