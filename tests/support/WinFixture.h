#pragma once

#include "support/SystemFixture.h"

#include <functional>
#include <map>
#include <vector>

namespace qx::test {

// A running window system on the headless backend, and a window class whose procedure
// records the messages it gets and lets a test handle any of them.
class WinTest : public SystemTest {
protected:
    void SetUp() override;

    // Messages a window got, in order.
    struct Received {
        HWND Hwnd;
        UINT Msg;
        WPARAM W;
        LPARAM L;
    };
    std::vector<Received> Log;
    // Handlers by message; a handler that returns nullopt passes on to DefWindowProc.
    using Handler = std::function<std::optional<LRESULT>(HWND, WPARAM, LPARAM)>;
    std::map<UINT, Handler> Handlers;

    HWND TopLevel(int x, int y, int w, int h, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                  DWORD exStyle = 0, HWND owner = NullWnd);
    HWND Child(HWND parent, int x, int y, int w, int h, DWORD style = WS_CHILD | WS_VISIBLE,
               const char* cls = "TestWnd");
    // Messages of one kind that `h` got since the log was last cleared.
    int Count(HWND h, UINT msg) const;
    Pixel ScreenPixel(int x, int y);
};

} // namespace qx::test
