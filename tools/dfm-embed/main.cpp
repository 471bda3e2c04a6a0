// qx-dfm-embed: writes a form description from its template, putting the pictures in.
//
//   qx-dfm-embed ROOT TEMPLATE OUTPUT [--check]
//
// A template line "<indent>Name.Data = @path/to/picture.bmp" (path relative to ROOT) becomes
// the classic binary property: the 4-byte length of the file, then the file, as hex digits in
// braces, on that one line, so that the description keeps the template's line numbers and a
// form reader's message points into the template. Every other line is copied as it stands. With
// --check nothing is written; the exit code says whether OUTPUT is up to date (0) or not (1).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

std::string HexBlock(const std::string& bytes) {
    std::string data;
    std::uint32_t n = std::uint32_t(bytes.size());
    for (int i = 0; i < 4; ++i)
        data += char((n >> (8 * i)) & 0xFF);
    data += bytes;
    static const char* digits = "0123456789ABCDEF";
    std::string out = "{";
    out.reserve(2 * data.size() + 2);
    for (std::size_t i = 0; i < data.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(data[i]);
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out + "}";
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5 || (argc == 5 && std::string(argv[4]) != "--check")) {
        std::cerr << "usage: qx-dfm-embed ROOT TEMPLATE OUTPUT [--check]\n";
        return 2;
    }
    std::string root = argv[1], templ, existing;
    if (!ReadFile(argv[2], templ)) {
        std::cerr << "qx-dfm-embed: cannot read " << argv[2] << "\n";
        return 2;
    }
    std::istringstream lines(templ);
    std::string line, result;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        std::size_t at = line.find("= @");
        if (at == std::string::npos) {
            result += line + "\n";
            continue;
        }
        std::string path = root + "/" + line.substr(at + 3), bytes;
        if (!ReadFile(path, bytes)) {
            std::cerr << argv[2] << "(" << lineNo << "): cannot read " << path << "\n";
            return 2;
        }
        result += line.substr(0, at) + "= " + HexBlock(bytes) + "\n";
    }
    if (argc == 5) return ReadFile(argv[3], existing) && existing == result ? 0 : 1;
    std::ofstream out(argv[3], std::ios::binary);
    out << result;
    return out ? 0 : 2;
}
