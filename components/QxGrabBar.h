#pragma once

#include "rtl/Types.h"
#include "ui/CustomControl.h"
#include "ui/CustomPanel.h"

#include <memory>

namespace qx {

enum TGrabBarStyle { qxgbHorizontal, qxgbVertical };

// A splitter bar across its parent between two sibling windows, WindowA before it and WindowB
// after it. Dragging it with the left button shows an inverted rectangle over the parent; the
// release moves the bar there and resizes both windows. It hooks its parent's window procedure
// to keep spanning the parent's client area and the windows' layout when the parent is resized.
class TQxGrabBar : public TCustomControl {
public:
    static constexpr TBorderStyle DefaultBorderStyle = bsSingle;
    static constexpr TGrabBarStyle DefaultStyle = qxgbHorizontal;
    static constexpr Integer DefaultThickness = 5;

    explicit TQxGrabBar(TComponent* owner);
    ~TQxGrabBar() override;

    QX_DECLARE_CLASSINFO

    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    TGrabBarStyle Style() const { return FStyle; }
    void SetStyle(TGrabBarStyle value);
    // Height of a horizontal bar, width of a vertical one.
    Integer Thickness() const;
    void SetThickness(Integer value);
    TWinControl* WindowA() const { return FWindowA; }
    void SetWindowA(TWinControl* value);
    TWinControl* WindowB() const { return FWindowB; }
    void SetWindowB(TWinControl* value);

    void SetParent(TWinControl* parent) override;
    void SetBounds(int left, int top, int width, int height) override;

    // The feedback of the drag in progress, in the parent's client coordinates; empty while
    // no feedback is on the screen.
    const TRect& DragRect() const { return FDragRect; }

    TNotifyEvent OnMove;

protected:
    void Notification(TComponent* component, TOperation operation) override;
    void Paint() override;
    void Dispatch(TMessage& m) override;
    void CMCtl3DChanged(TMessage& m) override;
    void WMMove(TMessage& m) override;
    void WMSize(TMessage& m) override;
    // The mouse capture was taken away (or the system cancelled the mode): the drag ends
    // without moving the bar.
    virtual void CMCancelMode(TMessage& m);
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    virtual void Move();

private:
    struct THookLink;

    void Hook();
    void Unhook();
    void ParentMessage(UINT msg, WPARAM w);
    void ReSpan();
    void ReLayout();
    void Invert(const TRect& r, bool eraseOld);
    TRect DragRectAt(TPoint p) const;
    // Where the bar's top (left when vertical) may go in a drag: the parent's client area as
    // the cursor is confined to it, narrowed so that neither window gets a negative size.
    void DragRange(int& low, int& high) const;
    void EndDrag();

    TBorderStyle FBorderStyle = DefaultBorderStyle;
    TGrabBarStyle FStyle = DefaultStyle;
    TWinControl* FWindowA = nullptr;
    TWinControl* FWindowB = nullptr;
    TRect FDragRect;
    // The procedure put on the parent's window, and that window.
    std::shared_ptr<THookLink> FHook;
    WNDPROC FHookProc;
    HWND FHookedWnd;
    // The cursor is confined for a drag in progress.
    bool FConfined = false;
};

} // namespace qx
