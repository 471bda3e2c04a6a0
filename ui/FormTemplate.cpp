/*
 * Expands a form template, in which a line "Name = @path" stands for a binary property taken from
 * a file, into plain form text. ExpandFormTemplate goes line by line: ParseTemplateLine recognises
 * a reference, the path is checked, and the file's bytes are written as a hex value behind a
 * length. Each template line gives exactly one line of output, so line numbers in the result match
 * the template. FindTemplateRoot looks for the folder that the paths are relative to.
 */
#include "ui/FormTemplate.h"

#include "rtl/Exceptions.h"
#include "rtl/HostFile.h"
#include "rtl/HostPath.h"
#include "rtl/Strings.h"
#include "ui/FormParser.h"

#include <filesystem>
#include <sys/stat.h>

namespace qx {

namespace {

constexpr std::string_view RefMark = " = @";
// A picture of a form is small; a bigger file named by mistake must not fill the memory.
constexpr std::uint64_t MaxPictureBytes = 64ull << 20;
constexpr int LengthBytes = 4;
// The template's folder and at most this many above it are tried for its root.
constexpr int MaxRootLevels = 8;

bool IsNameChar(char c, bool first) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
           (!first && c >= '0' && c <= '9');
}

bool IsDottedName(std::string_view s) {
    if (s.empty()) return false;
    // True where a part of the name must begin. A dot there falls through to IsNameChar and is
    // refused, which rules out ".A" and "A..B"; the final test rules out "A.".
    bool start = true;
    for (char c : s) {
        if (c == '.' && !start) {
            start = true;
            continue;
        }
        if (!IsNameChar(c, start)) return false;
        start = false;
    }
    return !start;
}

bool IsRegularFile(const std::string& path) {
    // stat follows symbolic links, so a link to a regular file counts; a folder or a missing file
    // does not.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string_view StripLineEnd(std::string_view line) {
    // The carriage return is there when the template has CRLF line ends, as lines are split at
    // '\n' only.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    return line;
}

} // namespace

bool ParseTemplateLine(std::string_view line, String* property, std::string* path) {
    std::size_t at = line.find(RefMark);
    if (at == std::string_view::npos) return false;
    std::size_t start = line.find_first_not_of(" \t");
    // What precedes the first mark must be a bare property name. In "Caption = 'a = @b'" the text
    // before the mark is "Caption = 'a", which is none, so the line stays ordinary text. An empty
    // path still counts as a reference and is refused later by IsSafeTemplatePath.
    if (start >= at || !IsDottedName(line.substr(start, at - start))) return false;
    if (property) *property = String(line.substr(start, at - start));
    if (path) *path = std::string(StripLineEnd(line.substr(at + RefMark.size())));
    return true;
}

// Judges the text alone, without asking the file system. Empty parts are refused, so "a//b" and
// "a/" fail, as does any ".." part; a "." part passes.
bool IsSafeTemplatePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    for (char c : path)
        if (static_cast<unsigned char>(c) < ' ' || c == '\\' || c == 0x7F) return false;
    std::size_t begin = 0;
    for (;;) {
        std::size_t end = path.find('/', begin);
        std::string_view part = path.substr(begin, end - begin);
        if (part.empty() || part == "..") return false;
        if (end == std::string_view::npos) return true;
        begin = end + 1;
    }
}

std::vector<std::uint8_t> TemplateBytes(std::span<const std::uint8_t> file) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(file.size() + LengthBytes);
    const auto n = static_cast<std::uint32_t>(file.size());
    // The length goes first, lowest byte first: a file of 300 bytes (0x12C) starts with 2C 01 00
    // 00. It has 32 bits, which the limit of MaxPictureBytes on the read stays well within.
    for (int i = 0; i < LengthBytes; ++i)
        bytes.push_back(std::uint8_t((n >> (8 * i)) & 0xFF));
    bytes.insert(bytes.end(), file.begin(), file.end());
    return bytes;
}

std::string TemplateHex(std::span<const std::uint8_t> bytes) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    // Written without line breaks, which keeps the expanded property on one line: 2C 01 becomes
    // "{2C01}".
    std::string out = "{";
    out.reserve(2 * bytes.size() + 2);
    for (std::uint8_t b : bytes) {
        out += Digits[b >> 4];
        out += Digits[b & 15];
    }
    return out + "}";
}

std::string ExpandFormTemplate(std::string_view templ, const std::string& rootDir,
                               const String& fileName, std::vector<TFormTemplateRef>* refs) {
    std::string result;
    result.reserve(templ.size());
    std::string realRoot;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos < templ.size()) {
        std::size_t end = templ.find('\n', pos);
        std::string_view line = templ.substr(pos, end == std::string_view::npos ? end : end - pos);
        pos = end == std::string_view::npos ? templ.size() : end + 1;
        ++lineNo;
        TFormTemplateRef ref;
        if (!ParseTemplateLine(line, &ref.Property, &ref.Path)) {
            result.append(line);
            // Added even if the template's last line had no line end.
            result += '\n';
            continue;
        }
        if (!IsSafeTemplatePath(ref.Path))
            RaiseFormError(fileName, lineNo, SOpenInvalidName, {ref.Path});
        const std::string host = rootDir + "/" + ref.Path;
        // Must come before the file is opened; a path that fails here is reported as a file not
        // found.
        if (!LeadsInside(rootDir, host, realRoot))
            RaiseFormError(fileName, lineNo, ref.Path + ": " + LoadStr(SFileNotFound));
        try {
            ref.Bytes = TemplateBytes(ReadHostFile(host, MaxPictureBytes));
        } catch (const Exception& e) {
            RaiseFormError(fileName, lineNo, ref.Path + ": " + e.Message());
        }
        // Keeps the indentation and the property name as written.
        result.append(line.substr(0, line.find(RefMark)));
        result += " = " + TemplateHex(ref.Bytes) + "\n";
        ref.Line = lineNo;
        // Moved only now, since TemplateHex still needed the bytes.
        if (refs) refs->push_back(std::move(ref));
    }
    return result;
}

std::string FindTemplateRoot(std::string_view templ, const std::string& templatePath) {
    std::vector<std::string> paths;
    for (std::size_t pos = 0; pos < templ.size();) {
        std::size_t end = templ.find('\n', pos);
        std::string_view line = templ.substr(pos, end == std::string_view::npos ? end : end - pos);
        pos = end == std::string_view::npos ? templ.size() : end + 1;
        std::string path;
        // Paths that fail the check are passed over here; ExpandFormTemplate is what reports them.
        if (ParseTemplateLine(line, nullptr, &path) && IsSafeTemplatePath(path))
            paths.push_back(std::move(path));
    }
    std::error_code ec;
    std::filesystem::path folder =
        std::filesystem::absolute(std::filesystem::path(templatePath), ec).parent_path();
    // The template's folder as the caller wrote it, "." for a bare file name. It is returned for
    // level 0 and when no folder fits.
    const std::string own = std::filesystem::path(templatePath).parent_path().empty()
                                ? std::string(".")
                                : std::filesystem::path(templatePath).parent_path().string();
    if (ec) return own;
    // The nearest folder that has all the files wins. For /p/ui/a with "img/b" present only as
    // /p/img/b, level 0 tries /p/ui and level 1 returns /p. Without references level 0 fits at
    // once.
    for (int level = 0; level <= MaxRootLevels; ++level) {
        bool all = true;
        for (const std::string& p : paths)
            if (!IsRegularFile((folder / p).string())) {
                all = false;
                break;
            }
        if (all) return level == 0 ? own : folder.string();
        // The root folder is its own parent, so going on would only try it again.
        if (folder == folder.root_path()) break;
        folder = folder.parent_path();
    }
    return own;
}

} // namespace qx
