/*
 * Gives each UI test a window system of its own on the headless backend, and helpers that pump the
 * messages through before they return.
 */
#include "UiFixture.h"

namespace qx::test {

void UiTest::SetUp() {
    auto backend = std::make_unique<HeadlessBackend>();
    // Keeps a plain pointer before ownership moves to the window system; it is valid until
    // Shutdown.
    FBackend = backend.get();
    WindowSystem::Start(std::move(backend));
}

void UiTest::TearDown() {
    TApplication::Shutdown();
    TScreen::Shutdown();
    WindowSystem::Shutdown();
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

void UiTest::Click(TPoint p) {
    System().InjectMouseMove(p);
    System().InjectMouseButton(MouseButton::Left, true, p);
    System().InjectMouseButton(MouseButton::Left, false, p);
    Pump();
}

void UiTest::Key(WPARAM vk) {
    System().InjectKey(vk, true);
    System().InjectKey(vk, false);
    Pump();
}

} // namespace qx::test
