/*
 * Registers two window classes on one procedure that logs each message, offers it to the test's
 * handler for that message, and otherwise falls back to DefWindowProc.
 */
#include "support/WinFixture.h"

namespace qx::test {

void WinTest::SetUp() {
    SystemTest::SetUp();
    auto proc = [this](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        // Logged before the handler lookup, so Count also sees messages that a handler answers
        // itself.
        Log.push_back({h, msg, w, l});
        if (auto it = Handlers.find(msg); it != Handlers.end())
            if (auto r = it->second(h, w, l)) return *r;
        return DefWindowProc(h, msg, w, l);
    };
    WNDCLASS cls;
    cls.ClassName = "TestWnd";
    cls.WndProc = MakeWndProc(proc);
    cls.Background = clWhite;
    RegisterClass(cls);
    // The same structure is reused, so this class keeps the procedure and background and differs
    // in name and in receiving double-click messages.
    cls.ClassName = "TestDbl";
    cls.Style = CS_DBLCLKS;
    RegisterClass(cls);
}

HWND WinTest::TopLevel(int x, int y, int w, int h, DWORD style, DWORD exStyle, HWND owner) {
    return CreateWindowEx(exStyle, "TestWnd", "Test", style, x, y, w, h, NullWnd, nullptr, owner);
}

HWND WinTest::Child(HWND parent, int x, int y, int w, int h, DWORD style, const char* cls) {
    return CreateWindowEx(0, cls, "", style | WS_CHILD, x, y, w, h, parent);
}

int WinTest::Count(HWND h, UINT msg) const {
    int n = 0;
    for (auto& r : Log)
        if (r.Hwnd == h && r.Msg == msg) ++n;
    return n;
}

Pixel WinTest::ScreenPixel(int x, int y) {
    System().Compose();
    return System().Screen().GetPixel(x, y);
}

} // namespace qx::test
