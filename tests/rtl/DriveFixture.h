#pragma once

#include "support/ScratchDrive.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace qx::test {

// A drive C: on a fresh temporary folder, removed afterwards:
//   <tmp>/drive            C:\            (the drive root)
//     WALK.WAV             10 bytes "0123456789"
//     Readme.TXT           "readme"
//     ro.txt               read-only (mode 0444), "locked"
//     .x                   hidden file
//     Grüße.txt            a name with cp1252 letters (UTF-8 on the host)
//     PIPE                 a FIFO
//     DevKit\Images\Buttons\  ABORT.BMP alarm.bmp Check.Bmp notes.txt
//     .hid\                hidden folder
//     Empty\               empty folder
//   <tmp>/outside/SECRET.TXT  beside the drive: no DOS name may reach it
class DriveFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string Host(const std::string& relative) const { return FRoot + "/" + relative; }
    static void WriteHostFile(const std::string& path, const std::string& content) {
        test::WriteHostFile(path, content);
    }

    ScratchDrive FDrive{"qxrtl"};
    const std::string FTemp = FDrive.Folder().string(); // the scratch folder
    const std::string FRoot = FTemp + "/drive";
};

// The DOS code of the EInOutError the call raised (its message must not be empty), 0 when it
// raised none; and the message of it, empty when it raised none.
int CodeOf(const std::function<void()>& call);
std::string MessageOf(const std::function<void()>& call);

} // namespace qx::test
