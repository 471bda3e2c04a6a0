/*
 * Turns the text of a form description into a tree of objects with properties, or into a single
 * value, by recursive descent straight over the characters. A parser is made for one call and
 * walks the text once: each step starts at the shared position and leaves it just behind what it
 * took. Line breaks are passed over only while skipping blanks, which keeps the line number and
 * the line start in step with the position. The first error ends the whole read with an EReadError
 * that gives file name and line, so a caller gets a complete result or none.
 */
#include "ui/FormParser.h"

#include "rtl/Exceptions.h"
#include "rtl/Strings.h"

#include <charconv>
#include <limits>

namespace qx {

namespace {

constexpr unsigned char MaxCharCode = 255;

// Plain ASCII ranges, so the locale has no say and bytes from 0x80 up are refused. The '\0' that
// Peek() gives at the end of the text is refused too, which ends an identifier there.
bool IsIdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsIdentChar(char c) {
    return IsIdentStart(c) || (c >= '0' && c <= '9');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool SameWord(std::string_view a, std::string_view b) {
    return SameText(a, b);
}

// The cast matters where char is signed: a byte from 0x80 up would compare as negative.
bool IsAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Most objects have a few properties; saves the first reallocations.
constexpr std::size_t ExpectedProperties = 16;

// The entry points do not rewind, so each parser is good for one of them, called once.
class Parser {
public:
    Parser(std::string_view text, const String& fileName) : FText(text), FFile(fileName) {
        constexpr std::string_view Bom = "\xEF\xBB\xBF";
        // The line start moves past the mark as well; otherwise Indentation() would find the three
        // bytes before the first word and answer -1 instead of 0.
        if (FText.substr(0, Bom.size()) == Bom) FPos = FLineStart = Bom.size();
    }

    // Exactly one object: whatever but blanks follows its end is refused.
    TFormObject ParseRoot() {
        SkipSpace();
        if (AtEnd()) RaiseFormError(FFile, 1, SReadEmptyForm);
        TFormObject root = ParseObject(0);
        SkipSpace();
        if (!AtEnd()) FailToken();
        return root;
    }

    // Clipboard text: objects one after another (at least one).
    std::vector<TFormObject> ParseObjects() {
        std::vector<TFormObject> objects;
        SkipSpace();
        if (AtEnd()) RaiseFormError(FFile, 1, SReadEmptyForm);
        while (!AtEnd()) {
            objects.push_back(ParseObject(0));
            SkipSpace();
        }
        return objects;
    }

    // One value, as a property's line holds it after the '='.
    TFormValue ParseOneValue() {
        SkipSpace();
        if (AtEnd()) Fail(SReadUnexpectedEnd);
        TFormValue v = ParseValue(true);
        SkipSpace();
        if (!AtEnd()) FailToken();
        return v;
    }

private:
    bool AtEnd() const { return FPos >= FText.size(); }
    // A '\0' can also be a character of the text itself, so code that must tell the two apart asks
    // AtEnd().
    char Peek() const { return AtEnd() ? '\0' : FText[FPos]; }

    // A line ends with LF, CR LF or a lone CR.
    void SkipSpace() {
        while (!AtEnd()) {
            char c = FText[FPos];
            // The CR of a CR LF pair is skipped as a blank and its LF counts the line, so "\r\n"
            // adds one line and "\r\r\n" two.
            if (c == '\n' || (c == '\r' && (FPos + 1 == FText.size() || FText[FPos + 1] != '\n'))) {
                ++FLine;
                FLineStart = FPos + 1;
            } else if (c != ' ' && c != '\t' && c != '\r') {
                return;
            }
            ++FPos;
        }
    }

    // The indentation of the word at the current position; -1 when something stands before it
    // on its line.
    int Indentation() const {
        // Counts characters, not columns: a tab is one, like a space.
        for (std::size_t i = FLineStart; i < FPos; ++i)
            if (FText[i] != ' ' && FText[i] != '\t') return -1;
        return int(FPos - FLineStart);
    }

    // The text ends inside an object. A missing end makes every end after it close the object
    // around the one it was written for, so the first end whose indentation does not match its
    // object's points to the object that lacks one (when each starts its line); without such a
    // hint, the innermost open one is named.
    [[noreturn]] void FailUnterminated(const TFormObject& innermost) const {
        // A line of 0 means that no misplaced end was seen; real lines start at 1.
        if (FMisplacedEndLine)
            RaiseFormError(FFile, FMisplacedEndLine, SReadUnterminatedObject,
                           {FMisplacedEndObject});
        RaiseFormError(FFile, innermost.Line, SReadUnterminatedObject, {ShownName(innermost)});
    }

    static const String& ShownName(const TFormObject& obj) {
        return obj.Name.empty() ? obj.ClassName : obj.Name;
    }

    [[noreturn]] void Fail(MsgId id, std::initializer_list<std::string_view> args = {}) const {
        RaiseFormError(FFile, FLine, id, args);
    }

    // The symbol at the current position, named in the message.
    [[noreturn]] void FailToken() const {
        // Has to come first, since Peek() would give '\0' here and the message would name #0.
        if (AtEnd()) Fail(SReadUnexpectedEnd);
        String token;
        if (IsIdentStart(Peek())) {
            std::size_t end = FPos;
            while (end < FText.size() && IsIdentChar(FText[end]))
                ++end;
            token = "'" + String(FText.substr(FPos, end - FPos)) + "'";
        } else {
            unsigned char c = static_cast<unsigned char>(Peek());
            // Blanks, control characters and bytes outside ASCII are shown by their code: the byte
            // 0xE4 appears as #228.
            token = c > ' ' && c < 0x7F ? "'" + String(1, char(c)) + "'" : "#" + IntToStr(c);
        }
        Fail(SReadUnexpectedToken, {token});
    }

    void Expect(char c) {
        SkipSpace();
        // At the end of the text Peek() gives '\0', which differs from the character wanted, so
        // that case lands here too and gets its own message.
        if (Peek() != c) {
            if (AtEnd()) Fail(SReadUnexpectedEnd);
            Fail(SReadExpected, {"'" + String(1, c) + "'"});
        }
        ++FPos;
    }

    String ReadIdent() {
        SkipSpace();
        if (!IsIdentStart(Peek())) {
            if (AtEnd()) Fail(SReadUnexpectedEnd);
            Fail(SReadExpected, {A("Bezeichner")});
        }
        std::size_t start = FPos;
        while (!AtEnd() && IsIdentChar(FText[FPos]))
            ++FPos;
        return String(FText.substr(start, FPos - start));
    }

    // Identifier with dotted parts: Font.Height, Form2.Button1.
    String ReadDottedIdent() {
        String name = ReadIdent();
        while (Peek() == '.') {
            ++FPos;
            // Tested before ReadIdent(), which would skip blanks and line breaks: "Font. Height"
            // is refused rather than joined.
            if (!IsIdentStart(Peek())) Fail(SReadExpected, {A("Bezeichner")});
            name += '.';
            name += ReadIdent();
        }
        return name;
    }

    // The identifier ahead, without consuming it; empty if none.
    std::string_view PeekWord() const {
        std::size_t end = FPos;
        while (end < FText.size() && IsIdentChar(FText[end]))
            ++end;
        // The loop above takes digits as well, so a run such as "9a" has to be turned down by its
        // first character.
        return IsIdentStart(Peek()) ? FText.substr(FPos, end - FPos) : std::string_view();
    }

    // Expects the blanks before the keyword to be skipped already, so that the line and
    // indentation noted here are the keyword's. Calls itself for nested objects; the position is
    // behind the closing "end" on return.
    TFormObject ParseObject(int depth) {
        // Bounds the recursion, and with it the stack a deeply nested text can use: depths 0 to
        // FormMaxNesting - 1 are accepted.
        if (depth >= FormMaxNesting) Fail(SReadTooDeep);
        TFormObject obj;
        obj.Line = FLine;
        // Must be measured before ReadIdent() moves the position past the keyword.
        const int indentation = Indentation();
        obj.Properties.reserve(ExpectedProperties);
        String keyword = ReadIdent();
        if (SameWord(keyword, "inherited")) RaiseFormError(FFile, obj.Line, SReadInheritedRefused);
        if (!SameWord(keyword, "object")) {
            // Steps back over the word so that FailToken() can name it. This works because no
            // blanks were skipped and the identifier is exactly as long as its text.
            FPos -= keyword.size();
            FailToken();
        }
        // The name is optional: "object Button1: TButton" gives both, "object TButton" only the
        // class. The colon decides which one the first word was.
        String first = ReadIdent();
        SkipSpace();
        if (Peek() == ':') {
            ++FPos;
            obj.Name = std::move(first);
            obj.ClassName = ReadIdent();
        } else {
            obj.ClassName = std::move(first);
        }
        for (;;) {
            SkipSpace();
            if (AtEnd()) FailUnterminated(obj);
            std::string_view word = PeekWord();
            if (word.empty()) FailToken();
            // Whole words are compared, so a property called EndDate is not taken for the end. The
            // words end, object and inherited themselves cannot start a property's name.
            if (SameWord(word, "end")) {
                const int endIndentation = Indentation();
                if (indentation >= 0 && endIndentation >= 0 && endIndentation != indentation &&
                    !FMisplacedEndLine) {
                    FMisplacedEndLine = obj.Line;
                    FMisplacedEndObject = ShownName(obj);
                }
                FPos += word.size();
                return obj;
            }
            // A nested "inherited" goes down as well, to be refused there with its own line.
            if (SameWord(word, "object") || SameWord(word, "inherited")) {
                obj.Children.push_back(ParseObject(depth + 1));
                continue;
            }
            // Properties come before the nested objects, as the writer puts them.
            if (!obj.Children.empty()) FailToken();
            TFormProperty prop;
            prop.Line = FLine;
            prop.Name = ReadDottedIdent();
            Expect('=');
            SkipSpace();
            const std::size_t start = FPos;
            prop.Value = ParseValue(true);
            // A string looks past the blanks after it for a '+'.
            std::size_t end = FPos;
            while (end > start && (FText[end - 1] == ' ' || FText[end - 1] == '\t' ||
                                   FText[end - 1] == '\r' || FText[end - 1] == '\n'))
                --end;
            prop.Source = FText.substr(start, end - start);
            obj.Properties.push_back(std::move(prop));
        }
    }

    // The first character alone decides the kind. With allowCompound false, as for the items of a
    // list, sets, lists and binary data are unexpected tokens, so values never nest deeper than
    // one list.
    TFormValue ParseValue(bool allowCompound) {
        SkipSpace();
        TFormValue v;
        v.Line = FLine;
        char c = Peek();
        if (c == '\'' || c == '#') {
            v.Kind = TFormValueKind::String;
            v.Text = ParseString();
        } else if (IsDigit(c) || c == '-' || c == '+' || c == '$') {
            ParseNumber(v);
        } else if (IsIdentStart(c)) {
            v.Kind = TFormValueKind::Ident;
            v.Text = ReadDottedIdent();
        } else if (allowCompound && c == '[') {
            ++FPos;
            v.Kind = TFormValueKind::Set;
            ParseSet(v);
        } else if (allowCompound && c == '(') {
            ++FPos;
            v.Kind = TFormValueKind::List;
            ParseList(v);
        } else if (allowCompound && c == '{') {
            ++FPos;
            v.Kind = TFormValueKind::Binary;
            ParseBinary(v);
        } else {
            FailToken();
        }
        return v;
    }

    // Quoted parts and #codes written together; '+' joins across whitespace and lines.
    String ParseString() {
        String result;
        for (;;) {
            // Starts afresh after each '+', so a '+' with no string behind it is an error.
            bool any = false;
            while (Peek() == '\'' || Peek() == '#') {
                any = true;
                if (Peek() == '\'')
                    result += ParseQuoted();
                else
                    result += ParseCharCode();
            }
            if (!any) {
                if (AtEnd()) Fail(SReadUnexpectedEnd);
                Fail(SReadExpected, {A("String")});
            }
            SkipSpace();
            if (Peek() != '+') return result;
            ++FPos;
            SkipSpace();
        }
    }

    // The common case, a part without doubled quotes, is converted straight from the text.
    String ParseQuoted() {
        ++FPos; // opening quote
        String utf8;
        for (;;) {
            std::size_t end = FText.find_first_of("'\r\n", FPos);
            // A quoted part must close on its own line. No line break is passed here, so FLine
            // needs no care.
            if (end == std::string_view::npos || FText[end] != '\'') Fail(SReadUnterminatedString);
            utf8.append(FText.substr(FPos, end - FPos));
            FPos = end + 1;
            // A second quote right after the first stands for one quote in the string: 'It''s' is
            // collected as It, a quote, then s.
            if (Peek() != '\'') break;
            utf8 += '\'';
            ++FPos;
        }
        // Only the quoted part is converted. The #codes are already single bytes of the result and
        // must not go through the UTF-8 conversion. ASCII is the same in both encodings and can
        // skip it.
        return IsAscii(utf8) ? utf8 : Utf8ToAnsi(utf8);
    }

    char ParseCharCode() {
        ++FPos; // '#'
        unsigned value = 0;
        std::size_t start = FPos;
        if (Peek() == '$') {
            ++FPos;
            start = FPos;
            // Stopping once the value passes 255 keeps it from overflowing however many digits
            // follow: #300 goes 3, 30, 300 and ends. #$41 gives 65.
            while (!AtEnd() && HexValue(FText[FPos]) >= 0 && value <= MaxCharCode)
                value = value * 16 + unsigned(HexValue(FText[FPos++]));
        } else {
            while (!AtEnd() && IsDigit(FText[FPos]) && value <= MaxCharCode)
                value = value * 10 + unsigned(FText[FPos++] - '0');
        }
        // Either no digit was found or the code is too large; the digits not yet read are gathered
        // so that the message shows the whole code.
        if (FPos == start || value > MaxCharCode) {
            std::size_t end = FPos;
            while (end < FText.size() && IsIdentChar(FText[end]))
                ++end;
            Fail(SReadBadCharCode, {FText.substr(start, end - start)});
        }
        return char(value);
    }

    // Reads $hex, decimal integers and floats, each with an optional sign, and sets Kind with Int
    // or Float. Malformed text raises an error here, while a number that is merely too large comes
    // back marked as out of range.
    void ParseNumber(TFormValue& v) {
        std::size_t start = FPos;
        bool negative = false;
        if (Peek() == '-' || Peek() == '+') {
            negative = Peek() == '-';
            ++FPos;
        }
        // Does not return, because Fail() throws. It names everything from the sign to the end of
        // the word, dots included, so "12abc" is shown whole.
        auto badNumber = [&] {
            std::size_t end = FPos;
            while (end < FText.size() && (IsIdentChar(FText[end]) || FText[end] == '.'))
                ++end;
            Fail(SReadBadNumber, {FText.substr(start, end - start)});
        };
        if (Peek() == '$') {
            ++FPos;
            unsigned long long value = 0;
            std::size_t digits = FPos;
            constexpr unsigned long long Limit = std::numeric_limits<long long>::max();
            bool tooLarge = false;
            while (!AtEnd() && HexValue(FText[FPos]) >= 0) {
                // Checked before the digit goes in: the product could wrap around.
                const unsigned digit = unsigned(HexValue(FText[FPos++]));
                // True exactly when value * 16 + digit would exceed the limit. For
                // $8000000000000000 the last digit finds 2^59 in value, above the quotient 2^59 -
                // 1. The loop still runs on to consume all digits; what value then holds does not
                // matter, as OutOfRange() sets Int to 0.
                if (value > (Limit - digit) / 16)
                    tooLarge = true;
                else
                    value = value * 16 + digit;
            }
            if (FPos == digits || IsIdentChar(Peek())) badNumber();
            v.Kind = TFormValueKind::Integer;
            v.Int = negative ? -static_cast<long long>(value) : static_cast<long long>(value);
            if (tooLarge) OutOfRange(v, start);
            return;
        }
        std::size_t digits = FPos;
        while (!AtEnd() && IsDigit(FText[FPos]))
            ++FPos;
        if (FPos == digits) badNumber();
        bool isFloat = false;
        // The point belongs to the number only with a digit behind it. "1." therefore stays an
        // integer up to here and is refused by the check for a trailing point below.
        if (Peek() == '.' && FPos + 1 < FText.size() && IsDigit(FText[FPos + 1])) {
            isFloat = true;
            ++FPos;
            while (!AtEnd() && IsDigit(FText[FPos]))
                ++FPos;
        }
        if (Peek() == 'e' || Peek() == 'E') {
            isFloat = true;
            ++FPos;
            if (Peek() == '-' || Peek() == '+') ++FPos;
            std::size_t exp = FPos;
            while (!AtEnd() && IsDigit(FText[FPos]))
                ++FPos;
            if (FPos == exp) badNumber();
        }
        if (IsIdentChar(Peek()) || Peek() == '.') badNumber();
        // Starts behind the sign, since from_chars takes no '+'; the sign is applied to the result
        // instead.
        const char* first = FText.data() + digits;
        const char* last = FText.data() + FPos;
        if (isFloat) {
            double d = 0;
            auto [ptr, ec] = std::from_chars(first, last, d);
            v.Kind = TFormValueKind::Float;
            // For instance 1e400: correctly written, but no double can hold it.
            if (ec == std::errc::result_out_of_range && ptr == last) {
                OutOfRange(v, start);
                return;
            }
            if (ec != std::errc() || ptr != last) badNumber();
            v.Float = negative ? -d : d;
        } else {
            unsigned long long u = 0;
            auto [ptr, ec] = std::from_chars(first, last, u);
            constexpr unsigned long long Limit = std::numeric_limits<long long>::max();
            v.Kind = TFormValueKind::Integer;
            // The negative range reaches one further, so -9223372036854775808 is accepted while
            // the same digits without the sign are out of range.
            if ((ec == std::errc::result_out_of_range && ptr == last) ||
                (ec == std::errc() && u > Limit + (negative ? 1 : 0))) {
                OutOfRange(v, start);
                return;
            }
            if (ec != std::errc() || ptr != last) badNumber();
            // Negated while still unsigned, where wrapping is defined; negating 2^63 as a signed
            // number would overflow.
            v.Int = negative ? static_cast<long long>(0 - u) : static_cast<long long>(u);
        }
    }

    // A well-formed number too large for the reader: the property it is for says so.
    void OutOfRange(TFormValue& v, std::size_t start) const {
        // Kind stays as the caller set it, and Text keeps the number as written, sign included.
        v.OutOfRange = true;
        v.Int = 0;
        v.Float = 0;
        v.Text = String(FText.substr(start, FPos - start));
    }

    // The '[' is already taken. Names are kept in the order written, duplicates too; "[]" is an
    // empty set, and a comma must be followed by another name.
    void ParseSet(TFormValue& v) {
        SkipSpace();
        if (Peek() == ']') {
            ++FPos;
            return;
        }
        for (;;) {
            v.Names.push_back(ReadIdent());
            SkipSpace();
            if (Peek() == ']') {
                ++FPos;
                return;
            }
            if (AtEnd()) Fail(SReadUnexpectedEnd);
            if (Peek() != ',') Fail(SReadExpected, {"']'"});
            ++FPos;
        }
    }

    // Blanks alone separate the items. A string still joins across '+', so ('a' 'b') holds two
    // items and ('a' + 'b') one.
    void ParseList(TFormValue& v) {
        for (;;) {
            SkipSpace();
            if (AtEnd()) Fail(SReadUnexpectedEnd);
            if (Peek() == ')') {
                ++FPos;
                return;
            }
            v.Items.push_back(ParseValue(false));
        }
    }

    void ParseBinary(TFormValue& v) {
        // The first half of a byte waiting for its second, or -1. Blanks and line breaks may fall
        // between the two: 4 and then 1 give 4 * 16 + 1 = 65.
        int high = -1;
        for (;;) {
            SkipSpace();
            if (AtEnd()) Fail(SReadUnexpectedEnd);
            char c = FText[FPos];
            if (c == '}') {
                if (high >= 0) Fail(SReadOddHexDigits);
                ++FPos;
                return;
            }
            int nibble = HexValue(c);
            if (nibble < 0) {
                unsigned char u = static_cast<unsigned char>(c);
                String shown = u > ' ' && u < 0x7F ? "'" + String(1, c) + "'" : "#" + IntToStr(u);
                Fail(SReadBadHexDigit, {shown});
            }
            ++FPos;
            if (high < 0) {
                high = nibble;
            } else {
                v.Bytes.push_back(std::uint8_t(high * 16 + nibble));
                high = -1;
            }
        }
    }

    // The text and the file name are borrowed, so both must outlive the parser; the functions
    // below use it only as a temporary within one call.
    std::string_view FText;
    const String& FFile;
    std::size_t FPos = 0;
    int FLine = 1;
    std::size_t FLineStart = 0;
    // The first object closed by an end indented otherwise than the object (0: none yet).
    int FMisplacedEndLine = 0;
    // A copy, because the object itself has been moved into its parent by the time the text ends.
    String FMisplacedEndObject;
};

} // namespace

void RaiseFormError(const String& fileName, int line, MsgId id,
                    std::initializer_list<std::string_view> args) {
    RaiseFormError(fileName, line, FormatMsg(id, args));
}

void RaiseFormError(const String& fileName, int line, const String& text) {
    throw EReadError(fileName + "(" + IntToStr(line) + "): " + text);
}

// The file name only goes into error messages; no file is opened.
TFormObject ParseForm(std::string_view text, const String& fileName) {
    return Parser(text, fileName).ParseRoot();
}

std::vector<TFormObject> ParseFormObjects(std::string_view text, const String& fileName) {
    return Parser(text, fileName).ParseObjects();
}

// Lines in errors count from the start of the value's own text, not from a form around it.
TFormValue ParseFormValue(std::string_view text, const String& fileName) {
    return Parser(text, fileName).ParseOneValue();
}

} // namespace qx
