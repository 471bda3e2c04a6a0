/*
 * Creates forms through the application object and answers waiting boxes from the backend's idle
 * callback. Teardown takes down the application, then the screen, and the window system last.
 */
#include "support/UiFixture.h"

namespace qx::test {

void UiTest::TearDown() {
    TApplication::Shutdown();
    TScreen::Shutdown();
    SystemTest::TearDown();
}

TForm* UiTest::NewForm(int clientW, int clientH) {
    TForm* f = nullptr;
    Application()->CreateForm(f);
    f->SetLeft(100);
    f->SetTop(100);
    f->SetClientWidth(clientW);
    f->SetClientHeight(clientH);
    f->Show();
    Pump();
    return f;
}

TForm* UiTest::NewFormAt(const TRect& bounds, bool show) {
    TForm* f = nullptr;
    Application()->CreateForm(f);
    f->SetBoundsRect(bounds);
    if (show) {
        f->Show();
        Pump();
    }
    return f;
}

void UiTest::AnswerBoxes(TForm* home) {
    // Returns false when it injects nothing, which covers both no active form and `home` itself
    // being active. FAnswered goes up before the key goes in.
    Backend().OnIdle = [this, home] {
        TForm* active = Screen()->ActiveForm();
        if (!active || active == home) return false;
        ++FAnswered;
        System().InjectKey(VK_RETURN, true);
        System().InjectKey(VK_RETURN, false);
        return true;
    };
}

} // namespace qx::test
