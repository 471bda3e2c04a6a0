/*
 * Compares three generated WAV files with their committed copies byte for byte, then checks the
 * generated bytes for length and loudness.
 */
#include "support/ScratchDrive.h"

#include "tools/wavgen/Sounds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qx {
namespace {

// The sound board's committed sounds are what the generator makes, and each is a sound.
TEST(SoundBoardSounds, CommittedFilesAreTheGeneratorsBytes) {
    const std::string folder = std::string(QX_SOURCE_DIR) + "/examples/soundboard/drive/";
    const struct {
        const char* file;
        std::vector<std::uint8_t> bytes;
        int ms;
    } cases[] = {{"KLICK.WAV", wavgen::ClickWav(), 40},
                 {"GONG.WAV", wavgen::GongWav(), 1200},
                 {"SCHRITT.WAV", wavgen::WalkWav(), 260}};
    for (const auto& c : cases) {
        EXPECT_EQ(test::ReadBytes(folder + c.file), c.bytes)
            << c.file << ": run the target regenerate-sounds";
        // The samples start after a 44-byte WAV header. The ASSERT guards the unsigned subtraction
        // below, which would wrap around for a shorter vector.
        constexpr std::size_t header = 44;
        ASSERT_GT(c.bytes.size(), header) << c.file;
        const auto frames = int(c.bytes.size() - header);
        // One byte counts as one frame, and adding half the rate rounds to the nearest millisecond
        // instead of down.
        EXPECT_EQ((frames * 1000 + wavgen::WalkRate / 2) / wavgen::WalkRate, c.ms) << c.file;
        int low = 255, high = 0;
        for (std::size_t i = header; i < c.bytes.size(); ++i) {
            low = std::min<int>(low, c.bytes[i]);
            high = std::max<int>(high, c.bytes[i]);
        }
        EXPECT_GT(high - low, 64) << c.file << " is audible, not silence";
    }
}

} // namespace
} // namespace qx
