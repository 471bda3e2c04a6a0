#include "components/QxWAV.h"

#include "rtl/Exceptions.h"
#include "rtl/FileSearch.h"
#include "rtl/Strings.h"
#include "rtl/UntypedFile.h"
#include "ui/Application.h"
#include "ui/Brush.h"
#include "ui/Canvas.h"
#include "ui/CanvasBinding.h"
#include "ui/Pen.h"
#include "ui/RegisterClasses.h"
#include "ui/Screen.h"
#include "win/Sound.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace qx {

namespace {

// The flags Play passes, by Flags.
constexpr UINT PlayFlags[] = {SND_SYNC, SND_ASYNC};

using NameBuffer = std::array<char, TQxWAV::NameBufferSize>;

// A name the buffer cannot hold is refused, not cut: its first 79 characters may name
// another file.
NameBuffer ToNameBuffer(const String& name) {
    NameBuffer buffer{};
    if (name.size() >= buffer.size())
        throw EInOutError(TQxWAV::NameTooLongError, LoadStr(SSoundNameTooLong));
    std::memcpy(buffer.data(), name.data(), name.size());
    buffer[name.size()] = '\0';
    return buffer;
}

} // namespace

TQxWAV::TQxWAV(TComponent* owner) : TGraphicControl(owner) {
    SetHeight(25);
    SetWidth(25);
}

TQxWAV::~TQxWAV() = default;

const TClassInfo& TQxWAV::StaticClassInfo() {
    static const TClassInfo info = [] {
        ClassBuilder<TQxWAV, TGraphicControl> b("TQxWAV");
        // No stored defaults: a form description always writes these.
        b.Enum("Flags", &TQxWAV::Flags, &TQxWAV::SetFlags, {"SYNC", "ASYNC"})
            .String("FileName", &TQxWAV::FileName, &TQxWAV::SetFileName)
            .Bool("Play", &TQxWAV::Play, &TQxWAV::SetPlay);
        PublishControl(b, ppShowHint | ppVisible);
        b.Method("Beep", &TQxWAV::Beep)
            .Method("PlayWAV", &TQxWAV::PlayWAV)
            .Method("WaitWAV", &TQxWAV::WaitWAV);
        return b.Build();
    }();
    return info;
}

void TQxWAV::SetFileName(const String& value) {
    FFileName = ShortStr(value);
    Refresh();
}

void TQxWAV::SetPlay(bool value) {
    FPlay = value;
    if (FPlay) {
        NameBuffer name;
        try {
            name = ToNameBuffer(FFileName);
        } catch (...) {
            FPlay = false;
            throw;
        }
        sndPlaySound(name.data(), PlayFlags[FFlags == ASYNC ? 1 : 0]);
        FPlay = false;
    }
}

void TQxWAV::PlayWAV(const String& name, Word flags) {
    const NameBuffer buffer = ToNameBuffer(name);
    sndPlaySound(buffer.data(), flags);
}

void TQxWAV::Beep() {
    sndPlaySound("#", SND_ASYNC);
}

void TQxWAV::WaitWAV() {
    Screen()->SetCursor(crHourGlass);
    for (;;) {
        Application()->ProcessMessages();
        if (sndPlaySound(nullptr, SND_SYNC | SND_NODEFAULT | SND_NOSTOP)) break;
        // Between polls: until the next message or the end of the sound, not a busy loop.
        WaitMessageOrSoundEnd();
    }
    Screen()->SetCursor(crDefault);
}

void TQxWAV::WMPaint(TMessage& m) {
    HDC dc = reinterpret_cast<HDC>(m.WParam);
    if (!dc) return;
    TCanvasBinding bind(*Canvas(), dc);
    PaintWave();
}

void TQxWAV::OpenWaveFile(TFile& f) {
    AssignFile(f, FFileName);
    Reset(f, 1);
}

void TQxWAV::PaintWave() {
    if (!Visible()) return;
    TCanvas& canvas = *Canvas();
    const Integer width = Int16(Width());
    const Integer height = Int16(Height());
    canvas.Brush()->SetColor(clBlack);
    canvas.FillRect(TRect{0, 0, width, height});
    if (!FileExists(FFileName)) return;

    TFile f;
    try {
        canvas.TextOut(0, 0, FFileName);
        // One setting for the whole program, left as the view sets it.
        FileMode = fmOpenRead;
        OpenWaveFile(f);
        const Longint size = FileSize(f);
        // A file narrower than the view, or a view of no width, still steps forwards.
        const Longint step = std::max<Longint>(1, size / std::max<Integer>(width, 1));
        Integer x = 0;
        // 64 bits: pos + step must not wrap for a file near 2 GB.
        std::int64_t pos = FirstSampleOffset;
        const Integer mid = Integer(height / 2);
        canvas.Pen()->SetColor(clRed);
        canvas.MoveTo(0, mid);
        canvas.LineTo(width, mid);
        canvas.Pen()->SetColor(clLime);
        canvas.MoveTo(0, mid);
        do {
            if (pos < size) {
                Seek(f, Longint(pos));
                if (!Eof(f)) {
                    Byte b = 0;
                    BlockRead(f, &b, 1);
                    const Longint y = mid + Longint(height) * (Longint(b) - 128) / 256;
                    canvas.LineTo(x, y);
                }
            }
            x = Int16(x + 1);
            pos += step;
        } while (pos < size);
    } catch (...) {
        // Closed here as well, without a second error hiding the first.
        if (f.IsOpen()) {
            try {
                CloseFile(f);
            } catch (...) {
            }
        }
        throw;
    }
    if (f.IsOpen()) CloseFile(f);
}

} // namespace qx
