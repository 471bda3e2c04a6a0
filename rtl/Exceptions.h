#pragma once

#include "rtl/Messages.h"
#include "rtl/Types.h"

#include <exception>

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

private:
    int FErrorCode;
};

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
