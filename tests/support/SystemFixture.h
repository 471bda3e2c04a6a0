#pragma once

#include "backends/headless/HeadlessBackend.h"
#include "win/WinApi.h"
#include "win/WindowSystem.h"

#include <gtest/gtest.h>

namespace qx::test {

// A running window system on the headless backend, shut down after each test, and the input a
// person gives it.
class SystemTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    HeadlessBackend& Backend() { return *FBackend; }
    static WindowSystem& System() { return WindowSystem::Get(); }
    static void Pump() { HeadlessBackend::Pump(); }
    // A left click at a screen point, and a key pressed and released; both pump after.
    void Click(TPoint screen);
    void Key(WPARAM vk);

private:
    HeadlessBackend* FBackend = nullptr;
};

} // namespace qx::test
