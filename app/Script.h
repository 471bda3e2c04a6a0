#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace qx::script {

enum class CommandKind {
    Screen,
    Clock,
    Drive,
    Timers,
    Start,
    Wait,
    Move,
    Press,
    Release,
    Click,
    DblClick,
    Key,
    Type,
    Shot,
    Dump,
};

// One key of a `key` command: pressed in order, released in reverse order.
using KeyChord = std::vector<unsigned>; // virtual-key codes, modifiers first

struct Command {
    CommandKind Kind = CommandKind::Dump;
    int Line = 0;
    int X = 0, Y = 0; // screen coordinates; Screen: width and height
    bool Right = false;
    int Hour = 0, Minute = 0, Second = 0;
    std::uint64_t Ms = 0; // Wait
    int Count = 0;        // Timers
    KeyChord Keys;
    std::string Text; // Type: code page 1252; Drive: host folder (resolved); Shot: host file
};

struct Script {
    std::string Name; // as the user named the file, for messages
    std::vector<Command> Commands;
};

// A line the parser refuses: "name:line: what" ("name: what" for the file as a whole).
class ScriptError : public std::runtime_error {
public:
    ScriptError(const std::string& name, int line, const std::string& what)
        : std::runtime_error(name + ":" + (line > 0 ? std::to_string(line) + ":" : "") + " " +
                             what),
          FLine(line) {}
    int Line() const { return FLine; }

private:
    int FLine;
};

// Largest script the driver reads; a script is typed by hand, this is far beyond any.
inline constexpr std::size_t MaxScriptBytes = 4 * 1024 * 1024;

// Parses the whole script (UTF-8 text) before anything runs. Relative drive folders are taken
// from `baseDir`, the script's own folder. Throws ScriptError for the first bad line.
Script ParseScript(const std::string& text, const std::string& name, const std::string& baseDir);
// Reads and parses a script file; a file that cannot be read is a ScriptError on line 0.
Script LoadScript(const std::string& path);

// The virtual-key codes of a key name ("Alt+F4", "Shift+Tab", "A"), empty when unknown.
KeyChord ParseKeyName(const std::string& name);

} // namespace qx::script
