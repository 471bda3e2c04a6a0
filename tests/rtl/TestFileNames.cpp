/*
 * Checks the functions that cut a file name into path, name, extension and drive, and the one that
 * swaps the extension. They are tested on text alone, so no drive is mounted.
 */
#include "rtl/FileNames.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

TEST(FileNames, SplitAtLastBackslashOrColon) {
    struct Case {
        const char* name;
        const char* path;
        const char* file;
        const char* ext;
        const char* drive;
    } cases[] = {
        {"\\DEVKIT\\IMAGES\\BUTTONS\\ABORT.BMP", "\\DEVKIT\\IMAGES\\BUTTONS\\", "ABORT.BMP", ".BMP",
         ""},
        {"C:\\PICS\\*.BMP", "C:\\PICS\\", "*.BMP", ".BMP", "C:"},
        {"C:FOO.TXT", "C:", "FOO.TXT", ".TXT", "C:"},
        {"walk.WAV", "", "walk.WAV", ".WAV", ""},
        {"C:\\", "C:\\", "", "", "C:"},
        {"\\DIR.X\\NOEXT", "\\DIR.X\\", "NOEXT", "", ""},
        {"A.B.C", "", "A.B.C", ".C", ""},
        {"C:/PICS/A.BMP", "C:", "/PICS/A.BMP", ".BMP", "C:"}, // "/" is not a splitter here
        {"", "", "", "", ""},
    };
    // Path and file name always join up to the input again: "C:FOO.TXT" gives "C:" and "FOO.TXT".
    // The extension starts at the last dot of the file name, so "A.B.C" gives ".C" and
    // "\DIR.X\NOEXT" gives none.
    for (const Case& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.name), c.path) << c.name;
        EXPECT_EQ(ExtractFileName(c.name), c.file) << c.name;
        EXPECT_EQ(ExtractFileExt(c.name), c.ext) << c.name;
        EXPECT_EQ(ExtractFileDrive(c.name), c.drive) << c.name;
    }
}

TEST(FileNames, ChangeFileExtReplacesOnlyTheNamesExtension) {
    EXPECT_EQ(ChangeFileExt("C:\\A\\WALK.WAV", ".BMP"), "C:\\A\\WALK.BMP");
    // The dot in A.D lies before the last backslash, so the extension is appended.
    EXPECT_EQ(ChangeFileExt("C:\\A.D\\WALK", ".BMP"), "C:\\A.D\\WALK.BMP") << "dot of a folder";
    EXPECT_EQ(ChangeFileExt("WALK.WAV", ""), "WALK") << "remove";
}

} // namespace
} // namespace qx
