// qx-dfm-embed: writes a form description from its template, putting the pictures in.
//
//   qx-dfm-embed ROOT TEMPLATE OUTPUT [--check]
//
// A template line "<indent>Name.Data = @path/to/picture.bmp" (path relative to ROOT) becomes
// the classic binary property on that one line (ui/FormTemplate.h, shared with the form
// designer), so that the description keeps the template's line numbers and a form reader's
// message points into the template. Every other line is copied as it stands. With --check
// nothing is written; the exit code says whether OUTPUT is up to date (0) or not (1).
#include "rtl/Exceptions.h"
#include "ui/FormTemplate.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5 || (argc == 5 && std::string(argv[4]) != "--check")) {
        std::cerr << "usage: qx-dfm-embed ROOT TEMPLATE OUTPUT [--check]\n";
        return 2;
    }
    std::string templ, existing, result;
    if (!ReadFile(argv[2], templ)) {
        std::cerr << "qx-dfm-embed: cannot read " << argv[2] << "\n";
        return 2;
    }
    try {
        result = qx::ExpandFormTemplate(templ, argv[1], argv[2]);
    } catch (const qx::Exception& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
    if (argc == 5) return ReadFile(argv[3], existing) && existing == result ? 0 : 1;
    std::ofstream out(argv[3], std::ios::binary);
    out << result;
    return out ? 0 : 2;
}
