#pragma once

#include "rtl/Messages.h"
#include "rtl/Types.h"

#include <exception>
#include <string_view>

namespace qx {

// Base of every exception the library raises. The message is code page 1252 text, as shown in
// the application's error box; what() gives it as UTF-8 for C++ callers and logs.
class Exception : public std::exception {
public:
    explicit Exception(String message);
    const String& Message() const { return FMessage; }
    const char* what() const noexcept override { return FUtf8.c_str(); }

private:
    String FMessage;
    std::string FUtf8;
};

// A failed file operation; ErrorCode is the DOS error code (2 file not found, 5 access denied,
// 100 read beyond end of file, ...).
class EInOutError : public Exception {
public:
    EInOutError(int errorCode, const String& message);
    explicit EInOutError(int errorCode); // the table's message for that code
    int ErrorCode() const { return FErrorCode; }
    // Whether the message names the file (FileError).
    bool NamesFile() const { return FNamesFile; }

private:
    friend EInOutError FileError(const EInOutError& e, std::string_view dosName,
                                 std::string_view hostUtf8);
    int FErrorCode;
    bool FNamesFile = false;
};

// A failed operation on a named file: the code's message, the DOS name and the host path, or
// the drive's folder where the name led nowhere: "Zugriff verweigert: C:\PICS\X.BMP
// (/home/u/drive/PICS/X.BMP)", "Datei nicht gefunden: C:\X.BMP (C: = /home/u/drive)". The
// second form adds the names to an error raised where they were not known; one that names its
// file stays as it is.
EInOutError FileError(int errorCode, std::string_view dosName, std::string_view hostUtf8 = {});
EInOutError FileError(const EInOutError& e, std::string_view dosName,
                      std::string_view hostUtf8 = {});

class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};

class EStringListError : public Exception {
public:
    using Exception::Exception;
};

// A picture that cannot be read.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

// A call that breaks the library's rules (a stale window handle, a bad argument).
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};

// A form description that cannot be read (names file, line and problem).
class EReadError : public Exception {
public:
    using Exception::Exception;
};

// The message text for a DOS error code, in code page 1252.
String DosErrorMessage(int errorCode);

} // namespace qx

// Programmer errors: a broken invariant aborts with its place, in every build.
#define QX_ASSERT(cond)                                                                            \
    do {                                                                                           \
        if (!(cond)) ::qx::AssertFailed(#cond, __FILE__, __LINE__);                                \
    } while (0)

namespace qx {
[[noreturn]] void AssertFailed(const char* cond, const char* file, int line);
}
