/*
 * Starts a window system on a headless backend for each test and turns clicks and key presses into
 * injected input followed by a pump.
 */
#include "SystemFixture.h"

namespace qx::test {

void SystemTest::SetUp() {
    auto backend = std::make_unique<HeadlessBackend>();
    // Taken before the move hands the backend over.
    FBackend = backend.get();
    WindowSystem::Start(std::move(backend));
}

void SystemTest::TearDown() {
    WindowSystem::Shutdown();
}

void SystemTest::Click(TPoint p) {
    System().InjectMouseMove(p);
    System().InjectMouseButton(MouseButton::Left, true, p);
    System().InjectMouseButton(MouseButton::Left, false, p);
    Pump();
}

void SystemTest::Key(WPARAM vk) {
    System().InjectKey(vk, true);
    System().InjectKey(vk, false);
    Pump();
}

} // namespace qx::test
