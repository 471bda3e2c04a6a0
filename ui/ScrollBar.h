#pragma once

#include "ui/CustomControl.h"

#include <functional>

namespace qx {

enum TScrollBarKind { sbHorizontal, sbVertical };
enum TScrollCode {
    scLineUp,
    scLineDown,
    scPageUp,
    scPageDown,
    scPosition,
    scTrack,
    scTop,
    scBottom,
    scEndScroll
};
using TScrollEvent =
    std::function<void(TObject* Sender, TScrollCode ScrollCode, Integer& ScrollPos)>;

// A scroll bar as a control of its own: arrows at both ends, a trough and a thumb. The arrows
// step by SmallChange, a press on the trough pages by LargeChange towards it, both repeating
// while held; the thumb can be dragged. Every change of Position fires OnChange, also one made
// by code.
class TScrollBar : public TCustomControl {
public:
    static constexpr bool DefaultTabStop = true;
    static constexpr TScrollBarKind DefaultKind = sbHorizontal;
    static constexpr Integer DefaultMin = 0;
    static constexpr Integer DefaultMax = 100;
    static constexpr Integer DefaultPosition = 0;
    static constexpr Integer DefaultSmallChange = 1;
    static constexpr Integer DefaultLargeChange = 1;
    // Held arrows and trough repeat after the first delay, then at the interval (ms).
    static constexpr Word FirstRepeatDelay = 400;
    static constexpr Word RepeatInterval = 50;

    // The parts of the bar, from the Min end to the Max end.
    enum TScrollPart { spNone, spLineUp, spPageUp, spThumb, spPageDown, spLineDown };

    explicit TScrollBar(TComponent* owner);
    ~TScrollBar() override;

    QX_DECLARE_CLASSINFO

    TScrollBarKind Kind() const { return FKind; }
    void SetKind(TScrollBarKind k);
    Integer Min() const { return FMin; }
    void SetMin(Integer v) { SetParams(FPosition, v, FMax); }
    Integer Max() const { return FMax; }
    void SetMax(Integer v) { SetParams(FPosition, FMin, v); }
    Integer Position() const { return FPosition; }
    void SetPosition(Integer v) { SetParams(v, FMin, FMax); }
    // Position is kept inside Min..Max (Min when Max lies below Min); a change of it repaints
    // and fires OnChange.
    void SetParams(Integer position, Integer min, Integer max);
    Integer SmallChange() const { return FSmallChange; }
    void SetSmallChange(Integer v);
    Integer LargeChange() const { return FLargeChange; }
    void SetLargeChange(Integer v);

    // Hit testing and painting share these, in client coordinates.
    TScrollPart PartAt(TPoint p) const;
    TRect PartRect(TScrollPart part) const;
    // Whether a thumb is shown (room for it, a range, enabled).
    bool HasThumb() const;
    // The part held by the mouse, spNone when none.
    TScrollPart PressedPart() const { return FPressedPart; }

    TNotifyEvent OnChange;
    TScrollEvent OnScroll;

protected:
    virtual void Change();
    virtual void Scroll(TScrollCode code, Integer& pos);

    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(Word& key, TShiftState shift) override;
    void Dispatch(TMessage& m) override;
    void WMGetDlgCode(TMessage& m) override;
    void WMSetFocus(TMessage& m) override;
    void WMKillFocus(TMessage& m) override;
    void DestroyWnd() override;

private:
    int Length() const; // along the bar
    int Thickness() const;
    int ArrowLength() const;
    int ThumbLength() const;
    // Room the thumb's start moves in, and where it starts now.
    int TrackRange() const;
    int ThumbStart() const;
    // A rectangle from `from` to `to` along the bar, across all of it.
    TRect AlongRect(int from, int to) const;
    int AlongOf(TPoint p) const { return FKind == sbHorizontal ? p.X : p.Y; }

    // One step of the given kind, through OnScroll.
    void DoScroll(TScrollCode code);
    void StartRepeat(Word delay);
    void StopRepeat();
    void RepeatTick();
    // The press ends (release, or the mouse taken away).
    void EndPress();
    void DrawArrow(TCanvas* c, TScrollPart part);
    void DrawRaised(TCanvas* c, TRect r);

    TScrollBarKind FKind = DefaultKind;
    Integer FMin = DefaultMin;
    Integer FMax = DefaultMax;
    Integer FPosition = DefaultPosition;
    Integer FSmallChange = DefaultSmallChange;
    Integer FLargeChange = DefaultLargeChange;

    TScrollPart FPressedPart = spNone;
    bool FPressedOver = false; // the mouse is over the pressed part
    int FTrackPoint = 0;       // where the trough was pressed, along the bar
    int FDragOffset = 0;       // the mouse from the thumb's start while dragging
    bool FRepeating = false;
    bool FFastRepeat = false;
};

} // namespace qx
