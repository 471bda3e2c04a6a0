/*
 * Checks the text helpers: conversion between UTF-8 and code page 1252, cutting to 255 characters,
 * numbers and times as text, case rules, and the German texts of I/O errors. Most tests are tables
 * or direct comparisons without shared state; the error texts depend on German being the current
 * language.
 */
#include "rtl/Exceptions.h"
#include "rtl/Strings.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

TEST(Strings, Cp1252RoundTripOfGermanLettersAndEuro) {
    String a = Utf8ToAnsi("äÜß€");
    EXPECT_EQ(a, String("\xE4\xDC\xDF\x80")) << "cp1252 bytes of ä Ü ß €";
    EXPECT_EQ(AnsiToUtf8(a), "äÜß€") << "back to UTF-8";
}

TEST(Strings, EveryAssignedByteSurvivesTheRoundTrip) {
    // Starts at 1 because 0 is the answer that marks an unassigned byte, and NUL's own code point
    // is 0 too.
    for (int b = 1; b < 256; ++b) {
        String one(1, char(b));
        bool unassigned = AnsiToUnicode(static_cast<unsigned char>(b)) == 0;
        EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(one)), unassigned ? String("?") : one) << "byte " << b;
    }
}

// A well-formed character outside the code page costs one question mark however long it is: the
// four bytes of U+1F600 give a single one. In a malformed sequence each byte costs one, so the
// three bytes of the surrogate give three.
TEST(Strings, WhatCp1252CannotHoldBecomesQuestionMark) {
    struct Case {
        const char* utf8;
        const char* ansi;
        const char* why;
    } cases[] = {
        {"a\u0101b", "a?b", "ā is not in code page 1252"},
        {"\u4E2D", "?", "a CJK letter"},
        {"\U0001F600x", "?x", "a four-byte sequence outside the table"},
        {"\xC3", "?", "truncated two-byte sequence"},
        {"\xE2\x82", "??", "truncated three-byte sequence"},
        {"\x80z", "?z", "lone continuation byte"},
        {"\xC0\x80", "??", "overlong NUL"},
        {"\xE0\x80\xAF", "???", "overlong slash"},
        {"\xED\xA0\x80", "???", "UTF-16 surrogate"},
        {"\xF4\x90\x80\x80", "????", "past U+10FFFF"},
        {"\xFF\xFE", "??", "bytes that never start a sequence"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi) << c.why;
}

TEST(Strings, ShortStrCutsAt255) {
    EXPECT_EQ(ShortStr(std::string(300, 'x')).size(), 255u) << "longer text is cut";
    EXPECT_EQ(ShortStr("abc"), "abc") << "short text stays";
    EXPECT_EQ(ShortStr(std::string(255, 'y')).size(), 255u) << "exactly 255 stays";
}

TEST(Strings, NumbersAndTimesAsText) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-32768), "-32768");
    EXPECT_EQ(IntToStr(2147483647), "2147483647");
    EXPECT_EQ(TimeToStr(19, 52, 32), "19:52:32") << "evening";
    EXPECT_EQ(TimeToStr(9, 5, 7), "09:05:07") << "two digits each";
    EXPECT_EQ(TimeToStr(0, 0, 0), "00:00:00") << "midnight";
    // Out of range as printf's "%02d" gives them: the width is a least one.
    EXPECT_EQ(TimeToStr(123, 10, 99), "123:10:99");
    // The minus sign counts towards the width of two, so -1 gets no zero.
    EXPECT_EQ(TimeToStr(-1, -12, 2147483647), "-1:-12:2147483647");
    // The smallest int is written as a subtraction because 2147483648 does not fit an int.
    EXPECT_EQ(TimeToStr(-2147483647 - 1, 0, 5), "-2147483648:00:05");
}

TEST(Strings, CaseRulesOfCp1252) {
    EXPECT_EQ(AnsiUpperCase(A("äöüßÿšœžé")), A("ÄÖÜßŸŠŒŽÉ")) << "ß has no capital";
    EXPECT_EQ(AnsiLowerCase(A("ÄÖÜŸŠŒŽÉ×")), A("äöüÿšœžé×")) << "× is no letter";
    // In code page 1252 the signs ÷ (F7) and × (D7) lie 20 hex apart, just like ä (E4) and Ä (C4),
    // so a plain offset over the whole range would turn one into the other.
    EXPECT_EQ(AnsiUpperCase("\xF7"), "\xF7") << "÷ is no letter";
    EXPECT_TRUE(SameText(A("grüße.TXT"), A("GRÜßE.txt")));
    EXPECT_FALSE(SameText("walk", "walks"));
    EXPECT_FALSE(SameText(A("ä"), "a"));
}

TEST(Strings, GermanMessagesForDosErrors) {
    struct Case {
        int code;
        const char* text;
    } cases[] = {
        {2, "Datei nicht gefunden"},   {3, "Pfad nicht gefunden"},
        {5, "Zugriff verweigert"},     {100, "Lesen über das Dateiende hinaus"},
        {103, "Datei nicht geöffnet"}, {123, "Ungültiger Dateiname"},
        {999, "E/A-Fehler 999"},
    };
    for (const Case& c : cases) {
        EInOutError e(c.code);
        EXPECT_EQ(e.ErrorCode(), c.code);
        // The same text in two encodings: what() is compared with the UTF-8 literal, Message()
        // with its code page 1252 form. A code without a text of its own, such as 999, shows its
        // number.
        EXPECT_STREQ(e.what(), c.text) << "code " << c.code;
        EXPECT_EQ(e.Message(), A(c.text)) << "cp1252 message of " << c.code;
    }
}

} // namespace
} // namespace qx
