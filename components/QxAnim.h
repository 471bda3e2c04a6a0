#pragma once

#include "gfx/Geometry.h"
#include "rtl/Types.h"
#include "ui/Events.h"
#include "ui/GraphicControl.h"

#include <memory>

namespace qx {

class TBitmap;
class TTimer;

// Plays a sprite sheet: one picture cut into Cols x Rows frames, numbered row by row. A timer
// steps the current frame and draws it straight onto the canvas; every frame drawn fires
// OnChangePic, so that a window can tie actions to particular frames.
class TQxAnimate : public TGraphicControl {
public:
    explicit TQxAnimate(TComponent* owner);
    ~TQxAnimate() override;

    QX_DECLARE_CLASSINFO

    TBitmap* Picture() const { return FPicture.get(); }
    void SetPicture(const TBitmap* value);
    Integer Cols() const { return FCols; }
    void SetCols(Integer value);
    Integer Rows() const { return FRows; }
    void SetRows(Integer value);
    Integer Interval() const { return FInterval; }
    void SetInterval(Integer value);
    Integer AktPic() const { return FAktPic; }
    void SetAktPic(Integer value);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool value);
    bool ReversePlay() const { return FReversePlay; }
    // Only stored: the next timer step goes the new way.
    void SetReversePlay(bool value) { FReversePlay = value; }

    // Where frame `frame` lies on a sheet of width x height cut into cols x rows frames. The
    // products are formed 32 bits wide, so that large sheets do not wrap.
    static TRect SourceRect(int width, int height, Integer cols, Integer rows, Integer frame);

    TNotifyEvent OnChangePic;

protected:
    // Replaces the inherited paint handling: all drawing goes through the control's canvas.
    void WMPaint(TMessage& m) override;

private:
    void TimerTick(TObject* sender);
    void DrawFrame();
    Longint FrameCount() const { return Longint(FCols) * Longint(FRows); }

    std::unique_ptr<TBitmap> FPicture;
    Integer FCols = 1;
    Integer FRows = 1;
    Integer FAktPic = 0;
    TTimer* FTimer = nullptr; // owned as a component too; the destructor frees it first
    Integer FInterval = 0;
    bool FStretch = true;
    bool FReversePlay = false;
};

} // namespace qx
