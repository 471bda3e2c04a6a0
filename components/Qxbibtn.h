#pragma once

#include "rtl/Types.h"
#include "ui/CustomControl.h"

#include <memory>
#include <optional>

namespace qx {

class TBitmap;
class TTimer;

// A button with two states: each click toggles Value. The face shows the picture and the
// caption of the current state, composed off-screen and copied in one step; an optional LED
// at the left edge blinks red while the button is on.
class TQxBiBtn : public TCustomControl {
public:
    static constexpr Integer DefaultLEDInterval = 500;
    // The caption colour of a disabled button: light red.
    static constexpr TColor DisabledCaptionColor = 0x8080FF;

    explicit TQxBiBtn(TComponent* owner);
    ~TQxBiBtn() override;

    QX_DECLARE_CLASSINFO

    // The button's own fixed caption; it hides the control text, which the face never shows.
    const String& Caption() const { return FCaption; }
    void SetCaption(const String& value);
    const String& CaptionOn() const { return FCaptionOn; }
    void SetCaptionOn(const String& value);
    const String& CaptionOff() const { return FCaptionOff; }
    void SetCaptionOff(const String& value);
    bool LED() const { return FLED; }
    void SetLED(bool value);
    Integer LEDInterval() const { return FLEDInterval; }
    void SetLEDInterval(Integer value);
    bool Border() const { return FBorder; }
    void SetBorder(bool value);
    TBitmap* PictureON() const { return FPictureON.get(); }
    void SetPictureON(const TBitmap* value);
    TBitmap* PictureOFF() const { return FPictureOFF.get(); }
    void SetPictureOFF(const TBitmap* value);
    bool Value() const { return FValue; }
    void SetValue(bool value);

protected:
    void Click() override;
    void WMPaint(TMessage& m) override;
    // Copies the composed face onto the window: the one transfer of a paint.
    virtual void DrawFace(TBitmap* face);

private:
    void BlinkTimer(TObject* sender);
    void DrawLED();

    std::unique_ptr<TBitmap> FPictureON;
    std::unique_ptr<TBitmap> FPictureOFF;
    TTimer* FTimer = nullptr; // owned by the button as a component, freed by the destructor
    String FCaption;
    String FCaptionOn;
    String FCaptionOff;
    bool FLED = false;
    Integer FLEDInterval = DefaultLEDInterval;
    bool FBorder = true;
    bool FValue = false;
    bool FBlink = false; // inverted at every tick, never reset
    // Where the LED's frame was last drawn, and on which window: a blink there fills only the
    // light inside it. A paint draws the face over it and forgets it.
    std::optional<TRect> FLEDFrame;
    HWND FLEDFrameWindow;
};

} // namespace qx
