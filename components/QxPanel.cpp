/*
 * Turns a timer's ticks into caption text: the constructor wires the timer to Tick, which picks
 * between the clock and the resource figures by the style held at that moment.
 */
#include "components/QxPanel.h"

#include "rtl/Strings.h"
#include "ui/Timer.h"
#include "win/WinApi.h"

namespace qx {

TQxPanel::TQxPanel(TComponent* owner) : TPanel(owner) {
    SetHeight(25);
    SetWidth(137);
    FTimer = new TTimer(this);
    // The handler captures the bare panel pointer, so the timer must not tick once the panel is
    // gone.
    FTimer->SetOnTimer([this](TObject* sender) { Tick(sender); });
    FTimer->SetInterval(1000);
}

const TClassInfo& TQxPanel::StaticClassInfo() {
    // The names follow the order of TStyle; a new style needs its name at the same place.
    static const TClassInfo info = ClassBuilder<TQxPanel, TPanel>("TQxPanel")
                                       .Enum("Style", &TQxPanel::Style, &TQxPanel::SetStyle,
                                             {"sTime", "sResShort", "sResLong"})
                                       .Build();
    return info;
}

void TQxPanel::Tick(TObject*) {
    switch (FStyle) {
    case sTime: {
        // Read once, so hour, minute and second belong to the same moment.
        const TimeOfDay now = GetLocalTime();
        SetCaption(TimeToStr(now.Hour, now.Minute, now.Second));
        break;
    }
    case sResShort:
    case sResLong: {
        // Queried one after the other, system first, as the figures are meant to be read.
        const String s = IntToStr(GetFreeSystemResources(GFSR_SYSTEMRESOURCES));
        const String g = IntToStr(GetFreeSystemResources(GFSR_GDIRESOURCES));
        const String u = IntToStr(GetFreeSystemResources(GFSR_USERRESOURCES));
        // With 90, 85 and 80 the short form reads "S90 - G85 - U80", the long one "System:90% -
        // GDI:85% - User:80%".
        if (FStyle == sResShort)
            SetCaption("S" + s + " - " + "G" + g + " - " + "U" + u);
        else
            SetCaption("System:" + s + "% - " + "GDI:" + g + "% - " + "User:" + u + "%");
        break;
    }
    // A value outside the enumeration leaves the caption as it was.
    default: break;
    }
}

} // namespace qx
