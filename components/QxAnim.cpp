#include "components/QxAnim.h"

#include "ui/Bitmap.h"
#include "ui/Canvas.h"
#include "ui/ClassRegistry.h"
#include "ui/Font.h"
#include "ui/RegisterClasses.h"
#include "ui/Timer.h"

namespace qx {
namespace {

// What an empty control shows instead of a frame.
constexpr const char* PlaceholderFont = "Small Font";
constexpr int PlaceholderFontSize = 7;
constexpr const char* PlaceholderTitle = "QxAnimate V 1.0";
constexpr const char* PlaceholderNotice1 = "Sprite-Animation";
constexpr const char* PlaceholderNotice2 = "ohne Bild (Picture)";

} // namespace

TQxAnimate::TQxAnimate(TComponent* owner) : TGraphicControl(owner) {
    FPicture = std::make_unique<TBitmap>();
    FInterval = 0;
    FCols = 1;
    FRows = 1;
    FAktPic = 0;
    SetHeight(50);
    SetWidth(75);
    SetStretch(true);
    FTimer = new TTimer(this);
    // The new timer is enabled with its 1000 ms: attaching the handler asks for a system timer,
    // which is why creating the control needs one free for a moment.
    FTimer->SetOnTimer([this](TObject* sender) { TimerTick(sender); });
    FTimer->SetInterval(Word(FInterval));
}

TQxAnimate::~TQxAnimate() {
    FPicture.reset();
    // Before the inherited destructor: no step may arrive at a half-destroyed control.
    delete FTimer;
    FTimer = nullptr;
}

const TClassInfo& TQxAnimate::StaticClassInfo() {
    static const TClassInfo info = [] {
        ClassBuilder<TQxAnimate, TGraphicControl> b("TQxAnimate");
        // No stored defaults: a form description always writes these.
        b.Object("Picture", &TQxAnimate::Picture)
            .Int("Cols", &TQxAnimate::Cols, &TQxAnimate::SetCols)
            .Int("Rows", &TQxAnimate::Rows, &TQxAnimate::SetRows)
            .Int("Interval", &TQxAnimate::Interval, &TQxAnimate::SetInterval)
            .Int("AktPic", &TQxAnimate::AktPic, &TQxAnimate::SetAktPic)
            .Bool("Stretch", &TQxAnimate::Stretch, &TQxAnimate::SetStretch)
            .Bool("ReversePlay", &TQxAnimate::ReversePlay, &TQxAnimate::SetReversePlay);
        // Hint comes with TControl's table, before these.
        PublishControl(b, ppShowHint);
        PublishControl(b, ppVisible);
        PublishControl(b, ppEnabled);
        b.Event("OnChangePic", &TQxAnimate::OnChangePic);
        PublishControl(b, ppMouseEvents);
        return b.Build();
    }();
    return info;
}

void TQxAnimate::SetPicture(const TBitmap* value) {
    FPicture->Assign(value);
    FAktPic = 0;
    Refresh();
}

void TQxAnimate::SetCols(Integer value) {
    FCols = value;
    if (FCols <= 0) FCols = 1;
    Refresh();
}

void TQxAnimate::SetRows(Integer value) {
    FRows = value;
    if (FRows <= 0) FRows = 1;
    Refresh();
}

void TQxAnimate::SetAktPic(Integer value) {
    FAktPic = value;
    if (FAktPic < 0) FAktPic = 0;
    if (FAktPic >= FrameCount()) FAktPic = 0;
    Refresh();
}

void TQxAnimate::SetInterval(Integer value) {
    FInterval = value;
    // The timer counts unsigned 16-bit milliseconds: -1 becomes 65535.
    FTimer->SetInterval(Word(value));
}

void TQxAnimate::SetStretch(bool value) {
    FStretch = value;
    Refresh();
}

TRect TQxAnimate::SourceRect(int width, int height, Integer cols, Integer rows, Integer frame) {
    const Longint w = width, h = height;
    const Integer row = Integer(frame / cols);
    const Integer column = Integer(frame - row * cols);
    const Longint left = (w * column) / cols;
    const Longint top = (h * row) / rows;
    return {int(left), int(top), int(left + w / cols), int(top + h / rows)};
}

void TQxAnimate::TimerTick(TObject*) {
    // The frame is a 16-bit number; the frame count is not.
    if (!FReversePlay)
        FAktPic = Integer(FAktPic + 1);
    else
        FAktPic = Integer(FAktPic - 1);
    if (FAktPic >= FrameCount()) FAktPic = 0;
    if (FAktPic < 0) FAktPic = Integer(FrameCount() - 1);
    DrawFrame();
}

void TQxAnimate::WMPaint(TMessage&) {
    if (!FStretch) {
        // A change of size invalidates the control; the next paint finds it right.
        SetWidth(Integer(FPicture->Width() / FCols));
        SetHeight(Integer(FPicture->Height() / FRows));
    }
    DrawFrame();
    Paint();
}

void TQxAnimate::DrawFrame() {
    if (!Visible() && !Designing()) return;
    TCanvas* canvas = Canvas();
    if (FPicture->Width() == 0) {
        canvas->FillRect({0, 0, Width(), Height()});
        canvas->Font()->SetName(PlaceholderFont);
        canvas->Font()->SetSize(PlaceholderFontSize);
        canvas->TextOut(0, 0, PlaceholderTitle);
        canvas->TextOut(9, 10, PlaceholderNotice1);
        canvas->TextOut(4, 20, PlaceholderNotice2);
        return;
    }
    const TRect source = SourceRect(FPicture->Width(), FPicture->Height(), FCols, FRows, FAktPic);
    const TRect dest = FStretch
                           ? TRect{0, 0, Width(), Height()}
                           : TRect{0, 0, source.Right - source.Left, source.Bottom - source.Top};
    canvas->SetCopyMode(cmSrcCopy);
    canvas->CopyRect(dest, FPicture->Canvas(), source);
    if (OnChangePic) OnChangePic(this);
}

} // namespace qx
