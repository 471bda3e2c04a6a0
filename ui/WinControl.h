#pragma once

#include "ui/Control.h"
#include "win/WinApi.h"

#include <vector>

namespace qx {

class TBrush;
class TWinControl;
LRESULT ControlWndProc(HWND h, UINT msg, WPARAM w, LPARAM l);

// What CreateWindowEx gets for a control; controls adjust it in CreateParams.
struct TCreateParams {
    String Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
    HWND WndParent;
    String WinClassName;
    DWORD ClassStyle = CS_DBLCLKS;
    CursorShape ClassCursor = CursorShape::Arrow;
};

using TTabOrder = Integer;

// A control with a window of its own: it holds child controls, takes the focus and the
// keyboard, and paints its windowless children inside its own paint.
class TWinControl : public TControl {
public:
    static constexpr bool DefaultTabStop = false;

    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    QX_DECLARE_CLASSINFO

    bool IsWindowed() const override { return true; }

    HWND Handle();
    bool HandleAllocated() const { return bool(FHandle) && IsWindow(FHandle); }
    void HandleNeeded() { Handle(); }
    void DestroyHandle();
    void RecreateWnd();
    // Parent window for top-level windows of this control (forms set their owner here).
    HWND ParentWindow() const { return FParentWindow; }
    void SetParentWindow(HWND h) { FParentWindow = h; }

    // Children in the order they were inserted; windowed ones lie over windowless ones, and
    // among each kind a later one lies over an earlier one.
    const std::vector<TControl*>& Controls() const { return FControls; }
    int ControlCount() const { return int(FControls.size()); }
    void InsertControl(TControl* c);
    void RemoveControl(TControl* c);
    TControl* ControlAtPos(TPoint client, bool allowDisabled, bool windowedToo = false) const;
    bool ContainsControl(const TControl* c) const;

    TRect ClientRect() const override;
    TPoint ClientOrigin() const override;
    void SetBounds(int left, int top, int width, int height) override;
    void SetParent(TWinControl* parent) override;
    bool Showing() const override;
    void SetEnabled(bool v) override;
    void SetText(const String& s) override;
    String GetText() const override;
    void Invalidate() override;
    void Repaint() override;
    void Update() override;

    // Alignment of the children.
    void DisableAlign() { ++FAlignLevel; }
    void EnableAlign();
    void Realign() { AlignControls(nullptr); }
    virtual void AlignControls(TControl* control, TRect* rect = nullptr);
    virtual TRect AlignRect() const { return ClientRect(); }

    TBrush* Brush() const { return FBrush.get(); }
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool v);
    bool ParentCtl3D() const { return FParentCtl3D; }
    void SetParentCtl3D(bool v);
    TTabOrder TabOrder() const;
    void SetTabOrder(TTabOrder order);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool v);
    Longint HelpContext() const { return FHelpContext; }
    void SetHelpContext(Longint v) { FHelpContext = v; }

    bool Focused() const;
    virtual bool CanFocus() const;
    virtual void SetFocus();
    // Controls that take part in tab order, in order.
    void GetTabOrderList(std::vector<TWinControl*>& list) const;
    TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                 bool checkParent) const;
    void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);

    // Paints the windowless children over `dc`, starting above `first` (all when null).
    void PaintControls(HDC dc, TControl* first);
    // A device context for this control (or, for a windowless child, for its parent).
    HDC GetDeviceContext(HWND& window) override;

    void WndProc(TMessage& m) override;
    void Dispatch(TMessage& m) override;
    void DefaultHandler(TMessage& m) override;
    // The window procedure entry: turns a window message into a TMessage and runs it,
    // handing an exception to the application's error box.
    LRESULT MainWndProc(UINT msg, WPARAM w, LPARAM l);

    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    static TWinControl* FromHandle(HWND h);

protected:
    virtual void CreateParams(TCreateParams& params);
    virtual void CreateWnd();
    virtual void CreateHandle();
    virtual void DestroyWnd();
    void UpdateShowing();
    void UpdateBounds(); // from the window's rectangle
    virtual bool DoKeyDown(Word& key, TShiftState shift);
    virtual bool DoKeyPress(char& key);
    virtual bool DoKeyUp(Word& key, TShiftState shift);
    virtual void KeyDown(Word& key, TShiftState shift);
    virtual void KeyPress(char& key);
    virtual void KeyUp(Word& key, TShiftState shift);
    virtual void DoEnter();
    virtual void DoExit();
    virtual void PaintWindow(HDC dc);
    void PaintHandler(TMessage& m);
    // What a windowed control's window procedure does by default (the class's procedure).
    WNDPROC DefWndProc() const { return FDefWndProc; }

    virtual void WMPaint(TMessage& m);
    virtual void WMEraseBkgnd(TMessage& m);
    virtual void WMSize(TMessage& m);
    virtual void WMMove(TMessage& m);
    virtual void WMSetCursor(TMessage& m);
    virtual void WMSetFocus(TMessage& m);
    virtual void WMKillFocus(TMessage& m);
    virtual void WMKeyDown(TMessage& m);
    virtual void WMKeyUp(TMessage& m);
    virtual void WMChar(TMessage& m);
    virtual void WMSysChar(TMessage& m);
    virtual void WMGetDlgCode(TMessage& m) { m.Result = 0; }
    virtual void WMCaptureChanged(TMessage& m);
    virtual void CMCtl3DChanged(TMessage& m);
    virtual void CMParentCtl3DChanged(TMessage& m);
    virtual void CMDialogKey(TMessage& m);
    virtual void CMDialogChar(TMessage& m);
    void Loaded() override;
    virtual void CMEnter(TMessage&) { DoEnter(); }
    virtual void CMExit(TMessage&) { DoExit(); }
    void CMColorChanged(TMessage& m) override;
    void CMFontChanged(TMessage& m) override;
    void CMEnabledChanged(TMessage& m) override;
    void CMVisibleChanged(TMessage& m) override;
    void CMTextChanged(TMessage& m) override;
    // Tells every child a parent-property message.
    void NotifyControls(UINT msg);
    // A key the control leaves to its form (Tab, arrows, Enter, Escape).
    bool IsDialogKey(Word key);

    HWND FHandle;

private:
    bool IsControlMouseMsg(TMessage& m);

    HWND FParentWindow;
    WNDPROC FDefWndProc;
    std::vector<TControl*> FControls;
    std::vector<TWinControl*> FTabList;
    std::unique_ptr<TBrush> FBrush;
    bool FCtl3D = true;
    bool FParentCtl3D = true;
    bool FTabStop = DefaultTabStop;
    // TabOrder as a form description gave it; the tab list is put in order after loading.
    TTabOrder FReadTabOrder = -1;
    Longint FHelpContext = 0;
    int FAlignLevel = 0;
    bool FShowing = false;
    friend class TControl;
    friend LRESULT ControlWndProc(HWND h, UINT msg, WPARAM w, LPARAM l);
};

// The framework's window class procedure: finds the control and runs MainWndProc.
LRESULT ControlWndProc(HWND h, UINT msg, WPARAM w, LPARAM l);

} // namespace qx
