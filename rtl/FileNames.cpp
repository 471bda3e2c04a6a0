#include "rtl/FileNames.h"

namespace qx {

namespace {

// Index just after the last "\" or ":", 0 when there is none.
std::size_t NameStart(std::string_view s) {
    std::size_t p = s.find_last_of("\\:");
    return p == std::string_view::npos ? 0 : p + 1;
}

// Index of the extension's dot within the name part, npos when there is none.
std::size_t ExtStart(std::string_view s) {
    std::size_t start = NameStart(s);
    std::size_t dot = s.rfind('.');
    return dot == std::string_view::npos || dot < start ? std::string_view::npos : dot;
}

} // namespace

String ExtractFilePath(std::string_view fileName) {
    return String(fileName.substr(0, NameStart(fileName)));
}

String ExtractFileName(std::string_view fileName) {
    return String(fileName.substr(NameStart(fileName)));
}

String ExtractFileDrive(std::string_view fileName) {
    if (fileName.size() >= 2 && fileName[1] == ':') return String(fileName.substr(0, 2));
    return {};
}

String ExtractFileExt(std::string_view fileName) {
    std::size_t dot = ExtStart(fileName);
    return dot == std::string_view::npos ? String() : String(fileName.substr(dot));
}

String ChangeFileExt(std::string_view fileName, std::string_view extension) {
    std::size_t dot = ExtStart(fileName);
    String out(fileName.substr(0, dot));
    out += extension;
    return out;
}

} // namespace qx
