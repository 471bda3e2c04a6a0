// qx-sdl-smoke: one window on the SDL backend, for the end-to-end test and the idle benchmark.
//
//   qx-sdl-smoke               a window "Rauchtest" in lime with a white label; prints
//                              "client X Y W H" (its client area on the screen) once, then
//                              "click X Y" (client coordinates) for every left click and
//                              "char XX" (the code page byte in hex) for every typed character;
//                              a right click plays the system sound SystemAsterisk and prints
//                              "sound" when it was started
//   qx-sdl-smoke --idle-bench  the same window doing what an idle program does: the label
//                              shows the time, rewritten every second, and a 10x39 light
//                              toggles red/maroon every half second; nothing else changes

#include "backends/sdl/Desktop.h"
#include "rtl/Exceptions.h"
#include "rtl/Strings.h"
#include "win/Sound.h"
#include "win/WinApi.h"
#include "win/WindowSystem.h"

#include <cstdio>
#include <cstring>
#include <memory>

using namespace qx;

namespace {

constexpr TColor ClientColor = clLime;
constexpr TRect LabelRect = Bounds(8, 8, 137, 25);
constexpr TRect LightRect = Bounds(160, 8, 10, 39);
constexpr UINT LabelTimer = 1;
constexpr UINT LightTimer = 2;
constexpr std::uint16_t LabelInterval = 1000;
constexpr std::uint16_t LightInterval = 500;

bool IdleBench = false;
bool LightOn = true;

String TimeText() {
    TimeOfDay t = GetLocalTime();
    return TimeToStr(t.Hour, t.Minute, t.Second);
}

void Paint(HWND h) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, ps);
    dc->FillRect(GetClientRect(h), ClientColor);
    dc->FillRect(LabelRect, clWhite);
    dc->SetTextColor(clBlack);
    dc->SetBkColor(clWhite);
    dc->TextOut(LabelRect.Left + 4, LabelRect.Top + 4,
                IdleBench ? TimeText() : String("Rauchtest"));
    dc->FillRect(LightRect, LightOn ? clRed : clMaroon);
    EndPaint(h, ps);
}

LRESULT SmokeProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
    case WM_PAINT: Paint(h); return 0;
    case WM_TIMER:
        if (w == LabelTimer) {
            InvalidateRect(h, &LabelRect, false);
        } else if (w == LightTimer) {
            LightOn = !LightOn;
            InvalidateRect(h, &LightRect, false);
        }
        return 0;
    case WM_RBUTTONDOWN:
        if (sndPlaySound("SystemAsterisk", SND_ASYNC)) {
            std::printf("sound\n");
            std::fflush(stdout);
        }
        return 0;
    case WM_LBUTTONDOWN:
        std::printf("click %d %d\n", GET_X_LPARAM(l), GET_Y_LPARAM(l));
        std::fflush(stdout);
        return 0;
    case WM_CHAR:
        std::printf("char %02X\n", unsigned(w & 0xFF));
        std::fflush(stdout);
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(h, msg, w, l);
    }
}

int Run() {
    WindowSystem::Start(OpenDesktop());
    WNDCLASS cls;
    cls.ClassName = "QxSmoke";
    cls.WndProc = MakeWndProc(SmokeProc);
    cls.Background = ClientColor;
    RegisterClass(cls);
    HWND h = CreateWindowEx(0, "QxSmoke", "Rauchtest", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                            300, 200, NullWnd);
    if (IdleBench) {
        SetTimer(h, LabelTimer, LabelInterval);
        SetTimer(h, LightTimer, LightInterval);
    }
    TPoint origin = ClientToScreen(h, {0, 0});
    TRect client = GetClientRect(h);
    std::printf("client %d %d %d %d\n", origin.X, origin.Y, client.Width(), client.Height());
    std::fflush(stdout);

    MSG msg;
    while (GetMessage(msg)) {
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
    WindowSystem::Shutdown();
    return int(msg.WParam);
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--idle-bench") == 0) {
            IdleBench = true;
        } else {
            std::fprintf(stderr, "usage: qx-sdl-smoke [--idle-bench]\n");
            return 2;
        }
    }
    try {
        return Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qx-sdl-smoke: %s\n", e.what());
        return 1;
    }
}
