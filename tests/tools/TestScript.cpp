/*
 * Tests the script parser alone: text goes in, and either a list of commands or a ScriptError
 * comes out, with no program started. Most tests parse text held in memory through Parse, and
 * ErrorOf turns a refusal into a string that a table can compare. One test goes through LoadScript
 * instead, to cover files that are binary, missing or really folders. The expected messages are
 * compared down to the name and line number, so a change of wording in the parser has to be
 * repeated here.
 */
#include "app/Script.h"

#include "rtl/Strings.h"
#include "win/Messages.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qx::script {
namespace {

// The folder against which the parser resolves a relative folder in a drive command.
const std::string DataDir = QX_TEST_DATA;

// The name t.txt only serves as the prefix of error messages; the text itself is passed in and no
// such file is opened.
Script Parse(const std::string& text) {
    return ParseScript(text, "t.txt", DataDir);
}

// An accepted script gives a text that no expected error equals, so a missing refusal shows as an
// ordinary mismatch. Exceptions of other types are not caught and fail the test.
std::string ErrorOf(const std::string& text) {
    try {
        Parse(text);
    } catch (const ScriptError& e) {
        return e.what();
    }
    return "(accepted)";
}

TEST(ScriptParser, RefusesABadLineWithItsNumber) {
    struct Case {
        const char* Text;
        const char* Error;
    } cases[] = {
        {"screen 640 480\n# c\n\nstart\nwait 10\ndump\nfoo 1 2\n",
         "t.txt:7: unknown command 'foo'"},
        {"click 10 10\nstart\n", "t.txt:1: 'click' before start"},
        {"wait 100\nstart\n", "t.txt:1: 'wait' before start"},
        {"shot a.png\n", "t.txt:1: 'shot' before start"},
        {"start\nscreen 640 480\n", "t.txt:2: 'screen' after start"},
        {"start\nstart\n", "t.txt:2: program already started"},
        {"clock 24:00:00\n", "t.txt:1: hour out of range 0..23: 24"},
        {"clock 10:60:00\n", "t.txt:1: minute out of range 0..59: 60"},
        {"clock 10-00-00\n", "t.txt:1: usage: clock HH:MM:SS"},
        {"screen 640\n", "t.txt:1: usage: screen W H"},
        {"screen 99999 480\n", "t.txt:1: width out of range 16..4096: 99999"},
        {"start\nwait -1\n", "t.txt:2: milliseconds out of range 0..86400000: -1"},
        {"start\nwait 1e3\n", "t.txt:2: milliseconds is not a number: '1e3'"},
        {"start\nwait 99999999999999999999999\n",
         "t.txt:2: milliseconds is not a number: '99999999999999999999999'"},
        {"start\nclick 10 10 middle\n", "t.txt:2: usage: click X Y [right]"},
        {"start\ndblclick 10 10 right\n", "t.txt:2: usage: dblclick X Y"},
        {"start\nkey Hyper+A\n", "t.txt:2: unknown key 'Hyper+A'"},
        {"start\nkey F13\n", "t.txt:2: unknown key 'F13'"},
        {"start\nkey Shift+\n", "t.txt:2: unknown key 'Shift+'"},
        {"start\ntype \xE2\x86\x92\n",
         "t.txt:2: text is not UTF-8 of characters of code page 1252"},
        {"start\ntype \xC3\n", "t.txt:2: text is not UTF-8 of characters of code page 1252"},
        {"start\ntype\n", "t.txt:2: usage: type TEXT"},
        {"start\nshot a.bmp\n", "t.txt:2: a shot is written as .png: 'a.bmp'"},
        {"start\ndump all\n", "t.txt:2: usage: dump"},
        {"timers -1\n", "t.txt:1: timer limit out of range 0..1024: -1"},
        {"start\nmove 1\x01 2\n", "t.txt:2: control character in line"},
    };
    // The comparison is exact, so a message with the right line but other wording fails too.
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.Text), c.Error) << "script: " << c.Text;
}

TEST(ScriptParser, ReadsEveryCommandWithItsArguments) {
    // The sample mixes a byte order mark, both kinds of line ending, indentation and trailing
    // blanks. The mark has to be skipped, or the first line would not begin with # and would be
    // taken for a command.
    Script s = Parse("\xEF\xBB\xBF# a comment\r\n"
                     "screen 800 600\r\n"
                     "clock 9:05:07\n"
                     "timers 3\n"
                     "start\n"
                     "  wait 1500  \n"
                     "move -5 7\n"
                     "press 1 2 right\n"
                     "release 1 2\n"
                     "click 3 4 RIGHT\n"
                     "dblclick 5 6\n"
                     "key alt+f4\n"
                     "type  Größe \n"
                     "shot out/A.PNG\n"
                     "dump\n");
    // Stops here on a wrong count, because the checks below index up to c[13].
    ASSERT_EQ(s.Commands.size(), 14u) << "every line but the comment";
    const auto& c = s.Commands;
    EXPECT_EQ(c[0].Kind, CommandKind::Screen);
    EXPECT_EQ(c[0].Line, 2) << "line numbers count the comment";
    EXPECT_EQ(c[0].X, 800);
    EXPECT_EQ(c[0].Y, 600);
    // Packs the three fields into one number: 9 * 10000 + 5 * 100 + 7 = 90507. The hour may be
    // written with a single digit.
    EXPECT_EQ(c[1].Hour * 10000 + c[1].Minute * 100 + c[1].Second, 90507);
    EXPECT_EQ(c[2].Count, 3);
    EXPECT_EQ(c[3].Kind, CommandKind::Start);
    EXPECT_EQ(c[4].Ms, 1500u);
    EXPECT_EQ(c[5].X, -5) << "coordinates may lie off the screen";
    EXPECT_TRUE(c[6].Right) << "press right";
    EXPECT_FALSE(c[7].Right) << "release without a button is the left one";
    EXPECT_TRUE(c[8].Right) << "button names ignore case";
    EXPECT_EQ(c[9].Kind, CommandKind::DblClick);
    EXPECT_EQ(c[10].Keys, (KeyChord{VK_MENU, VK_F4}));
    // Two blanks follow the word in the script; the first only separates, so the second and the
    // trailing one belong to the text. The wait line above, in contrast, loses its blanks.
    EXPECT_EQ(c[11].Text, A(" Größe ")) << "type keeps the blanks after the one that ends the word";
    // The ending is accepted in capitals and the path is kept as written.
    EXPECT_EQ(c[12].Text, "out/A.PNG");
    EXPECT_EQ(c[13].Kind, CommandKind::Dump);
}

// An empty chord means the name is refused, as for a repeated modifier, F0 or a letter outside A
// to Z. A modifier alone is a valid key, and small letters give the virtual-key code of the
// capital.
TEST(ScriptParser, KeyNamesGiveModifiersFirst) {
    struct Case {
        const char* Name;
        KeyChord Keys;
    } cases[] = {
        {"Tab", {VK_TAB}},
        {"Shift+Tab", {VK_SHIFT, VK_TAB}},
        {"Enter", {VK_RETURN}},
        {"Escape", {VK_ESCAPE}},
        {"Alt+S", {VK_MENU, 'S'}},
        {"s", {'S'}},
        {"7", {'7'}},
        {"F1", {VK_F1}},
        {"F12", {VK_F1 + 11}},
        {"PageUp", {VK_PRIOR}},
        {"PageDown", {VK_NEXT}},
        {"Ctrl+Alt+Delete", {VK_CONTROL, VK_MENU, VK_DELETE}},
        {"Alt", {VK_MENU}},
        {"Space", {VK_SPACE}},
        {"Backspace", {VK_BACK}},
        {"Alt+Alt+X", {}},
        {"Shift+Shift", {}},
        {"F0", {}},
        {"Ä", {}},
        {"+", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseKeyName(c.Name), c.Keys) << c.Name;
}

TEST(ScriptParser, DriveFolderIsTakenFromTheScriptsFolder) {
    Script s = Parse("drive scripts\nstart\n");
    ASSERT_EQ(s.Commands.size(), 2u);
    // Compared as normalised paths, because DataDir may itself contain parts such as .. that the
    // parser resolves.
    EXPECT_EQ(std::filesystem::path(s.Commands[0].Text),
              (std::filesystem::path(DataDir) / "scripts").lexically_normal());
    // Only the beginning of the message is looked for, so whatever follows it is left open.
    EXPECT_NE(ErrorOf("drive no-such-folder\n").find("t.txt:1: no such folder"), std::string::npos);
}

TEST(ScriptParser, HostileFilesAreRefusedWithAMessage) {
    struct Case {
        const char* File;
        // What follows the path in the message: a line number where a line is at fault, none where
        // the file itself is missing.
        const char* Error;
    } cases[] = {
        {"binary.txt", ":1: control character in line"},
        {"long-number.txt", ":2: x is not a number"},
        {"no-such-script.txt", ": no such script file"},
    };
    for (const Case& c : cases) {
        std::string path = DataDir + "/scripts/" + c.File;
        try {
            LoadScript(path);
            // Reached only when LoadScript returns without throwing, which is itself the failure.
            ADD_FAILURE() << c.File << " accepted";
        } catch (const ScriptError& e) {
            // Compares just the beginning, since the message may go on after it, for example with
            // the refused number.
            std::string expected = path + c.Error;
            EXPECT_EQ(std::string(e.what()).substr(0, expected.size()), expected) << c.File;
        }
    }
    EXPECT_THROW(LoadScript(DataDir + "/scripts"), ScriptError) << "a folder is no script";
}

// The parser does not demand a start command; setup lines on their own are a valid script.
TEST(ScriptParser, AScriptWithoutStartIsOnlySetup) {
    Script s = Parse("screen 320 200\nclock 12:00:00\n");
    EXPECT_EQ(s.Commands.size(), 2u);
}

} // namespace
} // namespace qx::script
