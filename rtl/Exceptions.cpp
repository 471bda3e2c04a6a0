/*
 * Builds the library's exceptions and their texts. A DOS error code becomes a message through
 * DosErrorMessage, and FileError adds the file's name and where it lies on the host, asking the
 * drive table when no host path is given. AssertFailed stands apart: it ends the program and
 * throws nothing.
 */
#include "rtl/Exceptions.h"

#include "rtl/Drives.h"
#include "rtl/Strings.h"

#include <cstdio>
#include <cstdlib>

namespace qx {

// FUtf8 is converted from FMessage, not from the moved-out parameter, so FMessage has to stay
// declared first in the class.
Exception::Exception(String message) : FMessage(std::move(message)), FUtf8(AnsiToUtf8(FMessage)) {}

EInOutError::EInOutError(int errorCode, const String& message)
    : Exception(message), FErrorCode(errorCode) {}

EInOutError::EInOutError(int errorCode)
    : Exception(DosErrorMessage(errorCode)), FErrorCode(errorCode) {}

EInOutError FileError(int errorCode, std::string_view dosName, std::string_view hostUtf8) {
    return FileError(EInOutError(errorCode), dosName, hostUtf8);
}

EInOutError FileError(const EInOutError& e, std::string_view dosName, std::string_view hostUtf8) {
    // An error that already names its file passes unchanged, so several callers in a row may add
    // names without piling them up.
    if (e.NamesFile() || dosName.empty()) return e;
    String message = e.Message() + ": " + String(dosName);
    if (!hostUtf8.empty()) {
        message += " (" + Utf8ToAnsi(std::string(hostUtf8)) + ")";
    } else if (dosName.size() >= 2 && dosName[1] == ':') {
        // Not found on the host: say which folder the drive is.
        const std::string root = DriveRoot(dosName[0]);
        // A drive without a folder has nothing to show, so the message then ends with the DOS
        // name.
        if (!root.empty())
            message += " (" + String(dosName.substr(0, 2)) + " = " + Utf8ToAnsi(root) + ")";
    }
    EInOutError named(e.ErrorCode(), message);
    named.FNamesFile = true;
    return named;
}

String DosErrorMessage(int errorCode) {
    switch (errorCode) {
    case 2: return LoadStr(SFileNotFound);
    case 3: return LoadStr(SPathNotFound);
    case 4: return LoadStr(STooManyOpenFiles);
    case 5: return LoadStr(SAccessDenied);
    case 6: return LoadStr(SInvalidHandle);
    case 12: return LoadStr(SInvalidAccessCode);
    case 15: return LoadStr(SInvalidDrive);
    case 18: return LoadStr(SNoMoreFiles);
    case 100: return LoadStr(SReadBeyondEnd);
    case 101: return LoadStr(SDiskFull);
    case 102: return LoadStr(SFileNotAssigned);
    case 103: return LoadStr(SFileNotOpen);
    case 104: return LoadStr(SFileNotOpenForInput);
    case 105: return LoadStr(SFileNotOpenForOutput);
    case 123: return LoadStr(SInvalidFileName);
    case 131: return LoadStr(SNegativeSeek);
    default: {
        const String& fmt = LoadStr(SInOutError); // "E/A-Fehler %d"
        // The number replaces "%d" and whatever follows it: code 55 gives "E/A-Fehler 55". A text
        // without "%d" is kept whole, with the number appended.
        String s = fmt.substr(0, fmt.find("%d"));
        return s + IntToStr(errorCode);
    }
    }
}

void AssertFailed(const char* cond, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, cond);
    // Aborting unwinds nothing, so no catch block can swallow a broken invariant.
    std::abort();
}

} // namespace qx
