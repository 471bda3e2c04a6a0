#pragma once

#include "rtl/Types.h"
#include "ui/GraphicControl.h"

#include <cstddef>

namespace qx {

class TFile;

// How Play plays: wait for the end of the sound, or return at once.
enum tFlags : Byte { SYNC, ASYNC };

// Plays sounds through the system sound service and, while visible, draws a rough waveform
// of its file: one byte per column, spread over the whole file, taken as an unsigned 8-bit
// sample whatever the file holds.
class TQxWAV : public TGraphicControl {
public:
    // The text buffer a sound's name goes through: 79 characters and the terminating zero.
    // Play and PlayWAV refuse a longer name with EInOutError (DOS error 123, an invalid name)
    // before anything plays.
    static constexpr std::size_t NameBufferSize = 80;
    static constexpr int NameTooLongError = 123;
    // The first byte the waveform samples (one past the usual 44-byte header).
    static constexpr Longint FirstSampleOffset = 45;

    explicit TQxWAV(TComponent* owner);
    ~TQxWAV() override;

    QX_DECLARE_CLASSINFO

    tFlags Flags() const { return FFlags; }
    // Only stored: the next Play uses it.
    void SetFlags(tFlags value) { FFlags = value; }
    const String& FileName() const { return FFileName; }
    void SetFileName(const String& value);
    // Always False; writing True plays FileName as Flags says.
    bool Play() const { return FPlay; }
    void SetPlay(bool value);

    // Sounds the system's default sound without waiting.
    void Beep();
    // Plays any sound with the sound service's flags as given.
    void PlayWAV(const String& name, Word flags);
    // Waits until no sound plays, processing messages (at least once) meanwhile.
    void WaitWAV();

protected:
    void WMPaint(TMessage& m) override;
    // Opens the file the waveform view reads.
    virtual void OpenWaveFile(TFile& f);

private:
    void PaintWave();

    tFlags FFlags = SYNC;
    String FFileName;
    bool FPlay = false;
};

} // namespace qx
