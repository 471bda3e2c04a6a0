/*
 * Checks the message table in both languages and how the language is picked. The language is
 * shared state: SetLanguage changes what LoadStr and a newly made EInOutError return, so the
 * fixture puts German back after each test. Texts are compared as code page 1252, which is why
 * UTF-8 literals with letters beyond ASCII pass through Utf8ToAnsi first.
 */
#include "rtl/Exceptions.h"
#include "rtl/Messages.h"
#include "rtl/Strings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace qx {
namespace {

// The printf conversions of a text, in order: both languages must take the same arguments.
std::vector<char> Conversions(const std::string& text) {
    // Takes the character after each %: "%s: %d" gives s, d. Stepping over that character keeps
    // the second half of "%%" from starting a new pair, and stopping one short of the end keeps
    // the lookahead inside the text.
    std::vector<char> out;
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '%') out.push_back(text[++i]);
    return out;
}

class MessagesTest : public ::testing::Test {
protected:
    void TearDown() override { SetLanguage(TLanguage::German); }
};

TEST_F(MessagesTest, EveryMessageHasAnEnglishTextWithTheSameArguments) {
    for (int i = 0; i < SMsgCount; ++i) {
        const MsgId id = MsgId(i);
        const char* english = EnglishText(id);
        // Must be an ASSERT: the pointer is converted and turned into a std::string below, which a
        // null would break.
        ASSERT_NE(english, nullptr) << "message " << i << " has no English text";
        SetLanguage(TLanguage::German);
        const std::string german = LoadStr(id);
        EXPECT_FALSE(german.empty()) << "message " << i;
        EXPECT_NE(german, Utf8ToAnsi(english)) << "message " << i << " is not translated";
        EXPECT_EQ(Conversions(german), Conversions(english)) << "message " << i << ": " << english;
        SetLanguage(TLanguage::English);
        EXPECT_EQ(LoadStr(id), Utf8ToAnsi(english)) << "message " << i;
    }
}

TEST_F(MessagesTest, GermanIsTheDefaultAndEnglishCanBeChosen) {
    EXPECT_EQ(Language(), TLanguage::German) << "the tests run without QX_LANG";
    EXPECT_EQ(std::string(EInOutError(2).Message()), Utf8ToAnsi("Datei nicht gefunden"));
    SetLanguage(TLanguage::English);
    EXPECT_EQ(std::string(EInOutError(2).Message()), "File not found");
    EXPECT_EQ(std::string(LoadStr(SOutOfResources)), "Not enough timers available");
}

TEST_F(MessagesTest, TheEnvironmentChoosesEnglishOnlyWhenItSaysSo) {
    const struct {
        const char* value; // null: unset
        TLanguage expected;
    } cases[] = {{nullptr, TLanguage::German},       {"de", TLanguage::German},
                 {"de_DE.UTF-8", TLanguage::German}, {"", TLanguage::German},
                 {"en", TLanguage::English},         {"en_GB.UTF-8", TLanguage::English}};
    for (const auto& c : cases) {
        if (c.value)
            setenv("QX_LANG", c.value, 1);
        else
            unsetenv("QX_LANG");
        EXPECT_EQ(LanguageFromEnvironment(), c.expected) << (c.value ? c.value : "(unset)");
    }
    // Leaves the variable unset, as the check of the default language requires.
    unsetenv("QX_LANG");
}

} // namespace
} // namespace qx
