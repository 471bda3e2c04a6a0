#pragma once

#include "backends/headless/HeadlessBackend.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/Screen.h"
#include "win/WinApi.h"
#include "win/WindowSystem.h"

#include <gtest/gtest.h>

namespace qx::test {

// The window system on the headless backend with a fresh application and screen object.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    HeadlessBackend& Backend() { return *FBackend; }
    WindowSystem& System() { return WindowSystem::Get(); }
    void Pump() { HeadlessBackend::Pump(); }
    // A visible form at a fixed place with the given client size.
    TForm* NewForm(int clientW = 200, int clientH = 150);
    void Click(TPoint screen);
    void Key(WPARAM vk);

private:
    HeadlessBackend* FBackend = nullptr;
};

} // namespace qx::test
