/*
 * Pushes consecutive numbers into a ring log, so that the expected content follows from capacity
 * and count alone. Size, running total, comparison with a vector, iteration and both ends must
 * then agree, before and after the ring wraps, and clear must reset the total as well as the
 * content.
 */
#include "rtl/RingLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qx {
namespace {

TEST(RingLog, KeepsTheNewestEntriesOldestFirstOnceFull) {
    struct Case {
        std::size_t Capacity;
        int Added;
    } const cases[] = {{1, 0}, {1, 1}, {1, 5}, {4, 3}, {4, 4}, {4, 5}, {4, 11}, {7, 700}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Capacity) + " / " + std::to_string(c.Added));
        TRingLog<std::string> log(c.Capacity);
        for (int i = 0; i < c.Added; ++i)
            log.push_back(std::to_string(i));
        const int kept = std::min<int>(c.Added, int(c.Capacity));
        ASSERT_EQ(log.size(), std::size_t(kept)) << "never more than its capacity";
        EXPECT_EQ(log.Total(), std::uint64_t(c.Added)) << "every entry counted";
        std::vector<std::string> expected;
        // Capacity 4 with 11 added keeps 4, so the expected entries run from 11 - 4 = 7 to 10.
        for (int i = c.Added - kept; i < c.Added; ++i)
            expected.push_back(std::to_string(i));
        EXPECT_EQ(log, expected) << "the newest, oldest first";
        std::vector<std::string> walked(log.begin(), log.end());
        EXPECT_EQ(walked, expected) << "iteration in the same order";
        // An empty vector has no front or back to compare with.
        if (kept > 0) {
            EXPECT_EQ(log.front(), expected.front());
            EXPECT_EQ(log.back(), expected.back());
        }
    }
}

TEST(RingLog, ClearEmptiesAndStartsTheCountAgain) {
    TRingLog<int> log(3);
    for (int i = 0; i < 5; ++i)
        log.push_back(i);
    log.clear();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(log.Total(), 0u);
    log.push_back(9);
    EXPECT_EQ(log, std::vector<int>{9}) << "filled from the start again";
}

} // namespace
} // namespace qx
