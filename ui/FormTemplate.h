#pragma once

// Form templates (.dfm.in): a form description whose pictures stay separate files. A line
//
//   <indent>Glyph.Data = @resources/pictures/DOG.bmp
//
// (a dotted property name, " = @", a path relative to the template's root folder) stands for
// the classic binary property: the 4-byte length of the file (little-endian), then the file.
// Expanding puts the bytes in as hex digits on that one line, so that the description keeps
// the template's line numbers and a reader's message points into the template; every other
// line is copied as it stands. The build (qx-dfm-embed) and the form designer both expand here.
//
// A path is taken only when it is relative and stays inside the root: not empty, no leading
// '/', no '..' or empty part, no backslash or control character, and no symbolic link out of
// the root; anything else is refused with the template's file and line.

#include "rtl/Types.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

// One `@path` line of a template.
struct TFormTemplateRef {
    int Line = 0;                    // in the template and in the expanded text
    String Property;                 // as written before " = @" ("Glyph.Data")
    std::string Path;                // as written after '@'
    std::vector<std::uint8_t> Bytes; // the property's value: length and file
};

// Whether the line is a `Name.Data = @path` line; gives the property and the path.
bool ParseTemplateLine(std::string_view line, String* property, std::string* path);
bool IsSafeTemplatePath(std::string_view path);
// The binary property's bytes for a file's content.
std::vector<std::uint8_t> TemplateBytes(std::span<const std::uint8_t> file);
// The hex block that stands for the bytes on the line: {0A1B...}.
std::string TemplateHex(std::span<const std::uint8_t> bytes);

// The description of a template, its pictures read from below rootDir. Raises EReadError
// "fileName(line): ..." for a path refused or a file that cannot be read. refs (if given)
// receives every `@path` line.
std::string ExpandFormTemplate(std::string_view templ, const std::string& rootDir,
                               const String& fileName,
                               std::vector<TFormTemplateRef>* refs = nullptr);

// The folder the template's paths are relative to: the template's own folder or the nearest
// folder above it where every path of the template names a file (the demo's templates name
// resources/... from the top of the tree). The template's folder when none fits.
std::string FindTemplateRoot(std::string_view templ, const std::string& templatePath);

} // namespace qx
