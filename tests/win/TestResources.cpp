#include "support/WinFixture.h"

namespace qx::test {
namespace {

using Resources = WinTest;

std::vector<std::uint16_t> Figures() {
    return {GetFreeSystemResources(GFSR_SYSTEMRESOURCES), GetFreeSystemResources(GFSR_GDIRESOURCES),
            GetFreeSystemResources(GFSR_USERRESOURCES)};
}

// The window system counts its objects against its budgets; a window takes a share of the
// user figure, and the system figure is the lower of the two.
TEST_F(Resources, TheFiguresCountTheWindowSystemsObjects) {
    const std::vector<std::uint16_t> before = Figures();
    std::vector<HWND> windows;
    for (int i = 0; i < 12; ++i)
        windows.push_back(TopLevel(10, 10, 50, 50));
    const std::vector<std::uint16_t> with = Figures();
    EXPECT_LT(with[2], before[2]) << "twelve windows of a budget of " << WindowSystem::UserBudget;
    EXPECT_EQ(with[1], before[1]) << "no graphics object";
    EXPECT_EQ(with[0], std::min(with[1], with[2]));
    for (HWND h : windows)
        DestroyWindow(h);
    EXPECT_EQ(Figures(), before) << "closing gives them back";
}

// A machine with figures of its own (the headless one, when a test sets them) stands in for
// the count, each figure asked for on its own; without them the count is back.
TEST_F(Resources, TheBackendsFiguresStandInForTheCount) {
    const std::vector<std::uint16_t> counted = Figures();
    Backend().SetFreeResources(HeadlessBackend::ResourceFigures{5, 0, 9});
    EXPECT_EQ(Figures(), (std::vector<std::uint16_t>{5, 0, 9}));
    EXPECT_EQ(Backend().ResourceQueries(),
              (std::vector<int>{GFSR_SYSTEMRESOURCES, GFSR_GDIRESOURCES, GFSR_USERRESOURCES}));
    Backend().SetFreeResources(std::nullopt);
    EXPECT_EQ(Figures(), counted);
    EXPECT_TRUE(Backend().ResourceQueries().empty()) << "nothing recorded without figures";
}

} // namespace
} // namespace qx::test
