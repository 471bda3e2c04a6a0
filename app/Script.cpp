/*
 * Turns script text into a list of checked commands, or throws ScriptError at the first bad line.
 * LoadScript reads the file within the size limit and passes its text and folder to ParseScript,
 * which cuts it into lines and words. The first word picks a branch that fills one Command, with a
 * LineParser checking arguments and adding name and line to errors. The order of commands is
 * checked as well, by a flag that start sets.
 */
#include "app/Script.h"

#include "rtl/Strings.h"
#include "win/Messages.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace qx::script {

namespace {

constexpr int MinScreenSide = 16;
constexpr int MaxScreenSide = 4096; // 64 MiB of screen at most
constexpr int MaxCoordinate = 32767;
constexpr int MaxTimerLimit = 1024;
constexpr std::uint64_t MaxWaitMs = 24ull * 3600 * 1000; // one day of virtual time per step

struct KeyNameEntry {
    const char* Name;
    unsigned Vk;
};

constexpr unsigned VkF1 = VK_F1;
constexpr int FunctionKeys = 12;

// Names must be in lower case here and in ModifierNames, because the input is lowered before it is
// compared.
constexpr KeyNameEntry KeyNames[] = {
    {"tab", VK_TAB},        {"enter", VK_RETURN},  {"escape", VK_ESCAPE}, {"space", VK_SPACE},
    {"backspace", VK_BACK}, {"delete", VK_DELETE}, {"insert", VK_INSERT}, {"up", VK_UP},
    {"down", VK_DOWN},      {"left", VK_LEFT},     {"right", VK_RIGHT},   {"home", VK_HOME},
    {"end", VK_END},        {"pageup", VK_PRIOR},  {"pagedown", VK_NEXT},
};

constexpr KeyNameEntry ModifierNames[] = {
    {"shift", VK_SHIFT},
    {"ctrl", VK_CONTROL},
    {"alt", VK_MENU},
};

// Changes ASCII letters only, whatever the locale; the bytes of multi-byte UTF-8 characters pass
// unchanged.
std::string Lower(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return r;
}

// Returns 0 for an unknown name. Letters and digits have their ASCII code as virtual key, with
// letters in upper case: "a" and "A" both give 65.
unsigned PlainKey(const std::string& name) {
    std::string n = Lower(name);
    if (n.size() == 1) {
        char c = n[0];
        if (c >= 'a' && c <= 'z') return unsigned(c - 'a' + 'A');
        if (c >= '0' && c <= '9') return unsigned(c);
        return 0;
    }
    for (const KeyNameEntry& e : KeyNames)
        if (n == e.Name) return e.Vk;
    if (n.size() >= 2 && n[0] == 'f') {
        int f = 0;
        auto [end, ec] = std::from_chars(n.data() + 1, n.data() + n.size(), f);
        // The number must use up the rest of the name: "f5" gives VkF1 + 4, while "f13" and "f5x"
        // are unknown. This relies on the function keys having consecutive codes.
        if (ec == std::errc() && end == n.data() + n.size() && f >= 1 && f <= FunctionKeys)
            return VkF1 + unsigned(f - 1);
    }
    return 0;
}

// The words are views into the line, so they are valid only as long as the script text is. No word
// is ever empty, and a blank line gives an empty list.
std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// The text after the command word and the one blank that ends it, kept as written.
std::string_view RestAfterWord(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t')
        ++i;
    // Skips one blank only, so further blanks belong to the text: "type", two blanks and "hi"
    // leave " hi". After a word that ends the line, the rest is empty.
    if (i < line.size()) ++i;
    return line.substr(i);
}

class LineParser {
public:
    // Holds the name by reference; ParseScript makes a parser for each line and its name argument
    // outlives them all.
    LineParser(const std::string& name, int line) : FName(name), FLine(line) {}

    [[noreturn]] void Fail(const std::string& what) const { throw ScriptError(FName, FLine, what); }

    long long Number(std::string_view word, long long lo, long long hi, const char* what) const {
        long long v = 0;
        auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
        // The whole word must be a number, so "12x" fails here. A value too large for long long
        // also sets ec and gets this message, not the range one below.
        if (ec != std::errc() || end != word.data() + word.size())
            Fail(std::string(what) + " is not a number: '" + std::string(word) + "'");
        if (v < lo || v > hi)
            Fail(std::string(what) + " out of range " + std::to_string(lo) + ".." +
                 std::to_string(hi) + ": " + std::string(word));
        return v;
    }

    // The bounds count arguments without the command word. The list must hold at least that word,
    // or the subtraction would wrap around.
    void Arity(const std::vector<std::string_view>& w, std::size_t lo, std::size_t hi,
               const char* usage) const {
        if (w.size() - 1 < lo || w.size() - 1 > hi) Fail(std::string("usage: ") + usage);
    }

private:
    const std::string& FName;
    int FLine;
};

// Clock, drive and timers are allowed on both sides of start. A new command kind is refused before
// start unless it is listed here.
bool NeedsProgram(CommandKind k) {
    switch (k) {
    case CommandKind::Screen:
    case CommandKind::Clock:
    case CommandKind::Drive:
    case CommandKind::Timers:
    case CommandKind::Start: return false;
    default: return true;
    }
}

bool EndsWithPng(std::string_view s) {
    // The length test refuses a bare ".png", which has no name before the extension; "a.PNG"
    // passes.
    return s.size() > 4 && Lower(s.substr(s.size() - 4)) == ".png";
}

} // namespace

// Takes modifiers off the front up to the last plus, then looks up what remains as the key:
// "Ctrl+Alt+Delete" gives VK_CONTROL, VK_MENU, VK_DELETE. Only modifiers may stand before a plus,
// so "A+B" gives an empty chord.
KeyChord ParseKeyName(const std::string& name) {
    KeyChord chord;
    std::string_view rest = name;
    // "Shift+Tab", "Ctrl+Alt+Delete"; a lone "+" is no key name.
    for (;;) {
        std::size_t plus = rest.find('+');
        // In "Shift++" the rest is "+" on the second pass; the loop stops there and the lookup
        // below finds no such key.
        if (plus == std::string_view::npos || plus == 0) break;
        std::string mod = Lower(rest.substr(0, plus));
        unsigned vk = 0;
        for (const KeyNameEntry& e : ModifierNames)
            if (mod == e.Name) vk = e.Vk;
        // A repeated modifier makes the whole name unknown, so no key stands twice in a chord,
        // where it would be pressed and released twice.
        if (!vk || std::find(chord.begin(), chord.end(), vk) != chord.end()) return {};
        chord.push_back(vk);
        rest.remove_prefix(plus + 1);
    }
    unsigned key = PlainKey(std::string(rest));
    if (!key) {
        // A modifier alone ("Alt") is a key too.
        std::string n = Lower(rest);
        for (const KeyNameEntry& e : ModifierNames)
            if (n == e.Name) key = e.Vk;
        // "Shift+Ctrl" is accepted and "Shift+Shift" is not. "Shift+" leaves an empty rest that
        // matches nothing, so it is unknown too.
        if (!key || std::find(chord.begin(), chord.end(), key) != chord.end()) return {};
    }
    chord.push_back(key);
    return chord;
}

Script ParseScript(const std::string& text, const std::string& name, const std::string& baseDir) {
    Script script;
    script.Name = name;
    if (text.size() > MaxScriptBytes)
        throw ScriptError(name, 0,
                          "script larger than " + std::to_string(MaxScriptBytes) + " bytes");
    std::string_view all = text;
    // A UTF-8 byte order mark would otherwise become part of the first word.
    if (all.substr(0, 3) == "\xEF\xBB\xBF") all.remove_prefix(3);

    bool started = false;
    int lineNo = 0;
    while (!all.empty()) {
        std::size_t nl = all.find('\n');
        std::string_view line = all.substr(0, nl);
        // Without a newline the last line takes everything left, so a script need not end in one.
        all.remove_prefix(nl == std::string_view::npos ? all.size() : nl + 1);
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        LineParser p(name, lineNo);
        // Runs after the line's closing carriage return is removed, so one elsewhere in the line
        // is an error. Comment lines are checked as well.
        for (char c : line)
            if ((unsigned char)c < 0x20 && c != '\t') p.Fail("control character in line");

        std::vector<std::string_view> w = Split(line);
        // A # starts a comment only at the first word; after a command it counts as an argument or
        // as text.
        if (w.empty() || w[0][0] == '#') continue;

        Command cmd;
        cmd.Line = lineNo;
        std::string word = Lower(w[0]);
        if (word == "screen") {
            p.Arity(w, 2, 2, "screen W H");
            cmd.Kind = CommandKind::Screen;
            cmd.X = int(p.Number(w[1], MinScreenSide, MaxScreenSide, "width"));
            cmd.Y = int(p.Number(w[2], MinScreenSide, MaxScreenSide, "height"));
        } else if (word == "clock") {
            p.Arity(w, 1, 1, "clock HH:MM:SS");
            cmd.Kind = CommandKind::Clock;
            std::string_view t = w[1];
            // For "12:30:05" c1 is 2 and c2 is 5. A missing first colon leaves c2 at npos as well,
            // so one test covers both, and a third colon is refused.
            std::size_t c1 = t.find(':'), c2 = c1 == t.npos ? t.npos : t.find(':', c1 + 1);
            if (c2 == t.npos || t.find(':', c2 + 1) != t.npos) p.Fail("usage: clock HH:MM:SS");
            cmd.Hour = int(p.Number(t.substr(0, c1), 0, 23, "hour"));
            cmd.Minute = int(p.Number(t.substr(c1 + 1, c2 - c1 - 1), 0, 59, "minute"));
            cmd.Second = int(p.Number(t.substr(c2 + 1), 0, 59, "second"));
        } else if (word == "drive") {
            // Takes the rest of the line instead of w[1], so a folder name may contain blanks.
            std::string_view folder = Trim(RestAfterWord(line));
            if (folder.empty()) p.Fail("usage: drive FOLDER");
            cmd.Kind = CommandKind::Drive;
            std::filesystem::path dir(folder);
            if (dir.is_relative()) dir = std::filesystem::path(baseDir) / dir;
            // With an error code the filesystem calls report failure without throwing, so it
            // reaches the user as a ScriptError with its line.
            std::error_code ec;
            if (!std::filesystem::is_directory(dir, ec))
                p.Fail("no such folder: '" + dir.string() + "'");
            // Absolute, so that the drive stays where it was meant when the folder changes.
            cmd.Text = std::filesystem::absolute(dir, ec).lexically_normal().string();
            if (ec) p.Fail("no such folder: '" + dir.string() + "'");
        } else if (word == "timers") {
            p.Arity(w, 1, 1, "timers N");
            cmd.Kind = CommandKind::Timers;
            cmd.Count = int(p.Number(w[1], 0, MaxTimerLimit, "timer limit"));
        } else if (word == "start") {
            p.Arity(w, 0, 0, "start");
            if (started) p.Fail("program already started");
            cmd.Kind = CommandKind::Start;
        } else if (word == "wait") {
            p.Arity(w, 1, 1, "wait MS");
            cmd.Kind = CommandKind::Wait;
            // The lower bound of 0 keeps the cast to unsigned from turning a negative number into
            // a huge wait.
            cmd.Ms = std::uint64_t(p.Number(w[1], 0, (long long)MaxWaitMs, "milliseconds"));
        } else if (word == "move" || word == "press" || word == "release" || word == "click" ||
                   word == "dblclick") {
            bool button = word != "move" && word != "dblclick";
            std::string usage = word + " X Y" + (button ? " [right]" : "");
            p.Arity(w, 2, button ? 3 : 2, usage.c_str());
            cmd.Kind = word == "move"      ? CommandKind::Move
                       : word == "press"   ? CommandKind::Press
                       : word == "release" ? CommandKind::Release
                       : word == "click"   ? CommandKind::Click
                                           : CommandKind::DblClick;
            cmd.X = int(p.Number(w[1], -MaxCoordinate, MaxCoordinate, "x"));
            cmd.Y = int(p.Number(w[2], -MaxCoordinate, MaxCoordinate, "y"));
            // Only press, release and click get here with four words, since Arity stops the others
            // at three. "left" is accepted too and equals the default.
            if (w.size() == 4) {
                std::string b = Lower(w[3]);
                if (b != "right" && b != "left") p.Fail("usage: " + usage);
                cmd.Right = b == "right";
            }
        } else if (word == "key") {
            p.Arity(w, 1, 1, "key NAME");
            cmd.Kind = CommandKind::Key;
            cmd.Keys = ParseKeyName(std::string(w[1]));
            if (cmd.Keys.empty()) p.Fail("unknown key '" + std::string(w[1]) + "'");
        } else if (word == "type") {
            // Not trimmed, unlike drive and shot: leading and trailing blanks are typed.
            std::string_view utf8 = RestAfterWord(line);
            if (utf8.empty()) p.Fail("usage: type TEXT");
            cmd.Kind = CommandKind::Type;
            cmd.Text = Utf8ToAnsi(utf8);
            // Text must survive the way to the code page and back unchanged; otherwise the program
            // would receive other characters than the script shows.
            if (AnsiToUtf8(cmd.Text) != utf8)
                p.Fail("text is not UTF-8 of characters of code page 1252");
        } else if (word == "shot") {
            std::string_view file = Trim(RestAfterWord(line));
            if (file.empty()) p.Fail("usage: shot FILE.png");
            if (!EndsWithPng(file))
                p.Fail("a shot is written as .png: '" + std::string(file) + "'");
            cmd.Kind = CommandKind::Shot;
            cmd.Text = std::string(file);
        } else if (word == "dump") {
            p.Arity(w, 0, 0, "dump");
            cmd.Kind = CommandKind::Dump;
        } else {
            p.Fail("unknown command '" + std::string(w[0]) + "'");
        }

        // Set only after the start branch has tested it, so the first start passes and a second
        // one fails.
        if (cmd.Kind == CommandKind::Start) started = true;
        if (!started && NeedsProgram(cmd.Kind)) p.Fail("'" + word + "' before start");
        if (started && cmd.Kind == CommandKind::Screen) p.Fail("'screen' after start");
        script.Commands.push_back(std::move(cmd));
    }
    // A script without start is no error here; ScriptDriver::Run then returns 0 without calling
    // the program.
    return script;
}

Script LoadScript(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        throw ScriptError(path, 0, "no such script file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScriptError(path, 0, "cannot read the script");
    std::string text;
    char buf[65536];
    // The last read usually comes up short and fails but still delivers bytes, hence the gcount
    // test: 70000 bytes arrive as 65536 and then 4464.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, std::size_t(in.gcount()));
        // Tested for each block, so an oversized file is given up at most one buffer past the
        // limit.
        if (text.size() > MaxScriptBytes)
            throw ScriptError(path, 0,
                              "script larger than " + std::to_string(MaxScriptBytes) + " bytes");
    }
    if (in.bad()) throw ScriptError(path, 0, "cannot read the script");
    std::filesystem::path base = std::filesystem::path(path).parent_path();
    // A bare file name has no parent path; its relative drive folders then start from the current
    // folder.
    if (base.empty()) base = ".";
    return ParseScript(text, path, base.string());
}

} // namespace qx::script
