/*
 * Converts text between UTF-8 and code page 1252, formats numbers and times, and changes or
 * ignores case by the rules of that code page. The converters work through code points: Utf8ToAnsi
 * decodes and checks a sequence and then looks up its byte, while AnsiToUtf8 goes from byte to
 * code point to UTF-8. The case functions map one byte to one byte, so the length of a text stays
 * the same. What the functions share is the constant table High1252; none of them keeps state.
 */
#include "rtl/Strings.h"

#include <charconv>

namespace qx {

namespace {

// Code points of bytes 0x80..0x9F in code page 1252; 0 marks the five unassigned ones.
constexpr char32_t High1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Gives the 1252 byte of a code point, or -1 if there is none. ASCII and 0xA0..0xFF have the same
// number in both sets; the rest is searched in High1252, where 0x20AC at index 0 gives 0x80. Code
// points 0x80..0x9F are not in the table and give -1.
int UnicodeTo1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return int(cp);
    for (int i = 0; i < 32; ++i)
        if (High1252[i] == cp && cp != 0) return 0x80 + i;
    return -1;
}

// Does no checking of its own, so cp must be a valid code point. 0x20AC takes the three-byte
// branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

} // namespace

char32_t AnsiToUnicode(unsigned char c) {
    if (c >= 0x80 && c < 0xA0) return High1252[c - 0x80];
    return c;
}

std::string AnsiToUtf8(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size());
    for (unsigned char c : ansi) {
        char32_t cp = AnsiToUnicode(c);
        AppendUtf8(out, cp ? cp : U'?');
    }
    return out;
}

String Utf8ToAnsi(std::string_view s) {
    String out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = s[i];
        int len = c < 0x80           ? 1
                  : (c >> 5) == 0x6  ? 2
                  : (c >> 4) == 0xE  ? 3
                  : (c >> 3) == 0x1E ? 4
                                     : 0;
        char32_t cp = 0;
        // Tested before the loop below, which would otherwise read past the end of s for a
        // sequence that is cut off.
        bool ok = len > 0 && i + len <= s.size();
        if (ok) {
            // The mask removes the length bits of the lead byte. C3 9F starts as 3, then 3 << 6 |
            // 0x1F gives 0xDF.
            cp = len == 1 ? c : c & (0x7F >> len);
            for (int k = 1; k < len; ++k) {
                unsigned char cc = s[i + k];
                if ((cc & 0xC0) != 0x80) {
                    ok = false;
                    break;
                }
                cp = (cp << 6) | (cc & 0x3F);
            }
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8 either.
        static constexpr char32_t MinOfLength[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (cp < MinOfLength[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF))
            ok = false;
        if (!ok) {
            out += '?';
            // Only one byte is skipped, so decoding tries again at the very next one. A cut-off E2
            // 82 at the end gives two question marks, a valid character outside the code page just
            // one.
            ++i;
            continue;
        }
        int b = UnicodeTo1252(cp);
        out += b < 0 ? '?' : char(b);
        i += len;
    }
    return out;
}

String ShortStr(std::string_view s) {
    return String(s.substr(0, ShortStringMax));
}

String IntToStr(long long value) {
    return std::to_string(value);
}

String TimeToStr(int hours, int minutes, int seconds) {
    // As "%02d:%02d:%02d" gives it, without printf's code, which a clock's tick would
    // otherwise bring into the caches twice a second.
    String out;
    out.reserve(8);
    const auto field = [&out](int v) {
        if (v >= 0 && v <= 9) out += '0';
        // The longest int, -2147483648, needs 11 characters; to_chars writes no terminating zero.
        char digits[12];
        const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
        out.append(digits, end);
    };
    field(hours);
    out += ':';
    field(minutes);
    out += ':';
    field(seconds);
    return out;
}

namespace {

unsigned char Upper1252(unsigned char c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    // 0xF7 is the division sign in the middle of the letters. 0xDF, the sharp s, has no capital in
    // this code page and lies below the range.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
    if (c == 0x9A || c == 0x9C || c == 0x9E) return c - 16; // š œ ž
    if (c == 0xFF) return 0x9F;                             // ÿ
    return c;
}

unsigned char Lower1252(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
    if (c == 0x8A || c == 0x8C || c == 0x8E) return c + 16;
    if (c == 0x9F) return 0xFF;
    return c;
}

} // namespace

String AnsiUpperCase(std::string_view s) {
    String out(s);
    for (char& c : out)
        c = char(Upper1252(static_cast<unsigned char>(c)));
    return out;
}

String AnsiLowerCase(std::string_view s) {
    String out(s);
    for (char& c : out)
        c = char(Lower1252(static_cast<unsigned char>(c)));
    return out;
}

bool SameText(std::string_view a, std::string_view b) {
    // The loop indexes b by the length of a, so unequal lengths must leave here.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Upper1252(static_cast<unsigned char>(a[i])) !=
            Upper1252(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace qx
