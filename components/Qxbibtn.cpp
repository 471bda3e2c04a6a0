#include "components/Qxbibtn.h"

#include "rtl/Strings.h"
#include "ui/Bitmap.h"
#include "ui/Brush.h"
#include "ui/Canvas.h"
#include "ui/ClassRegistry.h"
#include "ui/Font.h"
#include "ui/Frame3D.h"
#include "ui/RegisterClasses.h"
#include "ui/Timer.h"

#include <iterator>

namespace qx {
namespace {

// The resources of the default pictures (resources/CMakeLists.txt compiles them in).
constexpr const char* PictureOnResource = "QXBTNON";
constexpr const char* PictureOffResource = "QXBTNOFF";

// Layout of the face, in pixels.
constexpr Integer PictureLeft = 5;     // without the LED
constexpr Integer PictureLeftLED = 20; // right of the LED
constexpr Integer LEDStrip = 15;       // the strip the LED keeps free when centring
constexpr Integer CaptionGap = 10;     // between picture and caption
constexpr int LEDInset = 5;            // from the left, top and bottom edges
constexpr int LEDWidth = 10;

} // namespace

TQxBiBtn::TQxBiBtn(TComponent* owner) : TCustomControl(owner) {
    FPictureON = std::make_unique<TBitmap>();
    FPictureON->LoadFromResourceName(PictureOnResource);
    FPictureOFF = std::make_unique<TBitmap>();
    FPictureOFF->LoadFromResourceName(PictureOffResource);
    FTimer = new TTimer(this);
    // Disabled first: a timer with an interval and a handler would start at once.
    FTimer->SetEnabled(false);
    FTimer->SetOnTimer([this](TObject* sender) { BlinkTimer(sender); });
    FTimer->SetInterval(Word(DefaultLEDInterval));
    // The fields start at their defaults where they are declared (LEDInterval, Value, LED and
    // the blink phase); here only what acts.
    SetHeight(50);
    SetWidth(100);
    SetBorder(true);
    SetCaption("");
    SetCaptionOn("");
    SetCaptionOff("");
}

TQxBiBtn::~TQxBiBtn() {
    FPictureON.reset();
    FPictureOFF.reset();
    delete FTimer;
    FTimer = nullptr;
}

const TClassInfo& TQxBiBtn::StaticClassInfo() {
    static const TClassInfo info = [] {
        ClassBuilder<TQxBiBtn, TCustomControl> b("TQxBiBtn");
        PublishControl(b,
                       ppOnClick | ppOnEnter | ppOnExit | ppOnKeyDown | ppOnKeyPress | ppOnKeyUp);
        // No stored defaults: a form description always writes these.
        b.String("Caption", &TQxBiBtn::Caption, &TQxBiBtn::SetCaption)
            .String("CaptionOn", &TQxBiBtn::CaptionOn, &TQxBiBtn::SetCaptionOn)
            .String("CaptionOff", &TQxBiBtn::CaptionOff, &TQxBiBtn::SetCaptionOff)
            .Bool("LED", &TQxBiBtn::LED, &TQxBiBtn::SetLED)
            .Int("LEDInterval", &TQxBiBtn::LEDInterval, &TQxBiBtn::SetLEDInterval);
        PublishControl(b, ppEnabled | ppFont | ppShowHint);
        b.Int("TabOrder", &TQxBiBtn::TabOrder, &TQxBiBtn::SetTabOrder, TTabOrder(-1));
        PublishControl(b, ppTabStop);
        b.Bool("Border", &TQxBiBtn::Border, &TQxBiBtn::SetBorder)
            .Object("PictureON", &TQxBiBtn::PictureON)
            .Object("PictureOFF", &TQxBiBtn::PictureOFF)
            .Bool("Value", &TQxBiBtn::Value, &TQxBiBtn::SetValue);
        return b.Build();
    }();
    return info;
}

void TQxBiBtn::SetCaption(const String& value) {
    FCaption = ShortStr(value);
    Refresh();
}

void TQxBiBtn::SetCaptionOn(const String& value) {
    FCaptionOn = ShortStr(value);
    Refresh();
}

void TQxBiBtn::SetCaptionOff(const String& value) {
    FCaptionOff = ShortStr(value);
    Refresh();
}

void TQxBiBtn::SetLED(bool value) {
    FLED = value;
    Refresh();
}

void TQxBiBtn::SetLEDInterval(Integer value) {
    FLEDInterval = value;
    // The timer counts unsigned 16-bit milliseconds: -1 becomes 65535.
    FTimer->SetInterval(Word(value));
}

void TQxBiBtn::SetBorder(bool value) {
    FBorder = value;
    Refresh();
}

void TQxBiBtn::SetPictureON(const TBitmap* value) {
    FPictureON->Assign(value);
    Refresh();
}

void TQxBiBtn::SetPictureOFF(const TBitmap* value) {
    FPictureOFF->Assign(value);
    Refresh();
}

void TQxBiBtn::SetValue(bool value) {
    FValue = value;
    // Running out of timers raises here: the value stays stored, the repaint is skipped.
    FTimer->SetEnabled(value);
    Refresh();
}

void TQxBiBtn::Click() {
    SetValue(!FValue);
    TCustomControl::Click();
}

void TQxBiBtn::BlinkTimer(TObject*) {
    FBlink = !FBlink;
    // Without a window there is nothing to draw on; the first paint draws the LED anyway.
    if (FLED && HandleAllocated()) DrawLED();
}

void TQxBiBtn::DrawLED() {
    TCanvas* canvas = Canvas();
    const TRect clip = canvas->ClipRect();
    const TRect led{clip.Left + LEDInset, clip.Top + LEDInset, clip.Left + LEDInset + LEDWidth,
                    clip.Bottom - LEDInset};
    const TColor lit = FValue && FBlink ? clRed : clMaroon;
    Brush()->SetColor(clBtnFace);
    // This runs twice a second: every pixel once, in one fill per colour run, straight on the
    // context, with no brush changed in between; where the frame is drawn already, only the
    // light. The light inside the one-pixel sunken frame Frame3D would draw: grey left and top
    // (with the bottom-left corner), white right and bottom (with the top-right corner); a
    // light too small for an inside is all frame, the white drawn last as it would be over the
    // grey.
    if (canvas->Brush()->Style() != bsClear) {
        HDC dc = canvas->Handle();
        const TColor grey = ColorToRGB(clGray), white = ColorToRGB(clWhite);
        const struct {
            TRect Rect;
            TColor Color;
        } runs[] = {{{led.Left + 1, led.Top + 1, led.Right - 1, led.Bottom - 1}, ColorToRGB(lit)},
                    {{led.Left, led.Top, led.Left + 1, led.Bottom}, grey},
                    {{led.Left + 1, led.Top, led.Right - 1, led.Top + 1}, grey},
                    {{led.Right - 1, led.Top, led.Right, led.Bottom}, white},
                    {{led.Left + 1, led.Bottom - 1, led.Right - 1, led.Bottom}, white}};
        const HWND window = Handle();
        const bool framed = FLEDFrame == led && FLEDFrameWindow == window;
        const std::size_t count = framed ? 1 : std::size(runs);
        for (std::size_t i = 0; i < count; ++i)
            dc->FillRect(runs[i].Rect, runs[i].Color);
        FLEDFrame = led;
        FLEDFrameWindow = window;
    }
    // The canvas is left as the frame's lines left it.
    canvas->Brush()->SetColor(lit);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetColor(clWhite);
}

void TQxBiBtn::DrawFace(TBitmap* face) {
    Canvas()->SetCopyMode(cmSrcCopy);
    Canvas()->Draw(0, 0, face);
}

void TQxBiBtn::WMPaint(TMessage& m) {
    FLEDFrame.reset(); // the face goes over it
    TCustomControl::WMPaint(m);

    // The original's 16-bit arithmetic: sizes and positions are Integers.
    const Integer width = Integer(Width()), height = Integer(Height());
    auto face = std::make_unique<TBitmap>(); // freed on every way out
    face->SetHeight(height);
    face->SetWidth(width);
    TCanvas* c = face->Canvas();
    c->SetFont(Font());
    if (!Enabled()) c->Font()->SetColor(DisabledCaptionColor);
    c->Brush()->SetColor(clBtnFace);
    c->FillRect({0, 0, width, height});

    const String& text = !FCaption.empty() ? FCaption : FValue ? FCaptionOn : FCaptionOff;
    Integer x = FLED ? PictureLeftLED : PictureLeft;
    c->SetCopyMode(cmSrcCopy);
    TBitmap* picture = FValue ? FPictureON.get() : FPictureOFF.get();
    const Integer pictureWidth = Integer(picture->Width());
    Integer y = Integer((height - Integer(picture->Height())) / 2);
    if (text.empty()) {
        if (FLED)
            x = Integer(Integer(width - LEDStrip - pictureWidth) / 2 + LEDStrip);
        else
            x = Integer(Integer(width - pictureWidth) / 2);
    }
    c->Draw(x, y, picture);
    x = Integer(x + pictureWidth);
    if (!text.empty()) {
        x = Integer(x + CaptionGap);
        y = Integer(Integer(height - Integer(c->TextHeight(text))) / 2);
        c->TextOut(x, y, text);
    }

    DrawFace(face.get());
    if (FBorder) {
        TCanvas* canvas = Canvas();
        TRect r = canvas->ClipRect();
        canvas->Brush()->SetColor(clBlack);
        canvas->FrameRect(r);
        InflateRect(r, -1, -1);
        Frame3D(canvas, r, clWhite, clGray, 1);
    }
    if (FLED) DrawLED();
}

} // namespace qx
