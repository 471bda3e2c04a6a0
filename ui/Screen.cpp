/*
 * Gives the program one screen object, created by Screen() when there is none and destroyed by
 * Shutdown(). The form list holds plain pointers and does not own them, while the size is asked of
 * the system on each call.
 */
#include "ui/Screen.h"

#include "ui/Form.h"
#include "win/WinApi.h"

#include <algorithm>
#include <memory>

namespace qx {

namespace {
std::unique_ptr<TScreen>& ScreenInstance() {
    static std::unique_ptr<TScreen> screen;
    return screen;
}
} // namespace

TScreen* Screen() {
    auto& s = ScreenInstance();
    if (!s) s = std::make_unique<TScreen>(nullptr);
    return s.get();
}

void TScreen::Shutdown() {
    ScreenInstance().reset();
}

TScreen::TScreen(TComponent* owner) : TComponent(owner) {}
TScreen::~TScreen() = default;

int TScreen::Width() const {
    return GetSystemMetrics(SM_CXSCREEN);
}
int TScreen::Height() const {
    return GetSystemMetrics(SM_CYSCREEN);
}

void TScreen::SetCursor(TCursor c) {
    FCursor = c;
    if (c != crDefault) {
        ::qx::SetCursor(CursorToShape(c));
        return;
    }
    // The window under the mouse chooses its cursor again.
    TPoint p = GetCursorPos();
    HWND h = WindowFromPoint(p);
    if (!h) {
        ::qx::SetCursor(CursorShape::Arrow);
        return;
    }
    // WM_NCHITTEST takes screen coordinates, as GetCursorPos gives them. Its answer goes in the
    // low word of WM_SETCURSOR and the mouse message in the high word.
    LRESULT hit = SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(p.X, p.Y));
    SendMessage(h, WM_SETCURSOR, WPARAM(h.Value), MAKELPARAM(int(hit), WM_MOUSEMOVE));
}

void TScreen::AddForm(TForm* f) {
    if (std::find(FForms.begin(), FForms.end(), f) == FForms.end()) FForms.push_back(f);
}

void TScreen::RemoveForm(TForm* f) {
    FForms.erase(std::remove(FForms.begin(), FForms.end(), f), FForms.end());
    // Otherwise ActiveForm() would go on returning a form that has left the list.
    if (FActiveForm == f) FActiveForm = nullptr;
}

} // namespace qx
