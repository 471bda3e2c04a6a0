#pragma once

#include "rtl/Types.h"

#include <string_view>

namespace qx {

// Splitting DOS file names as text; nothing here touches the disk. "\" and ":" end the folder
// part, as on DOS ("/" is accepted as a separator only when a name is resolved).
String ExtractFilePath(std::string_view fileName);  // up to and including the last "\" or ":"
String ExtractFileName(std::string_view fileName);  // after the last "\" or ":"
String ExtractFileDrive(std::string_view fileName); // "C:" or empty
// The extension with its dot (".BMP"), empty when the name part has no dot.
String ExtractFileExt(std::string_view fileName);
// Replaces the extension (or appends one); extension includes its dot or is empty.
String ChangeFileExt(std::string_view fileName, std::string_view extension);

} // namespace qx
