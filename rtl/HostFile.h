#pragma once

#include "rtl/HostPath.h"

#include <cstdint>
#include <span>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace qx {

// An ordinary host file, opened without ever waiting: a FIFO or a device opens at once and is
// then refused as no file (DOS error 5), as is a folder. A file of a drive is opened beneath the
// drive folder, so that a symbolic link swapped in after the name was resolved cannot lead
// outside it. Failures raise EInOutError with the DOS error code. Closed when it goes.
class THostFile {
public:
    THostFile() = default;
    ~THostFile();
    THostFile(THostFile&& other) noexcept;
    THostFile& operator=(THostFile&& other) noexcept;
    THostFile(const THostFile&) = delete;
    THostFile& operator=(const THostFile&) = delete;

    // flags: O_RDONLY, O_WRONLY or O_RDWR, with O_CREAT and O_TRUNC where a file is made.
    static THostFile Open(const THostPath& path, int flags);
    // As Open, but an entry that is no ordinary file gives a closed THostFile instead of an
    // error; only an ordinary file that cannot be opened raises. status, when given, receives
    // the status of the file opened, taken through its descriptor.
    static THostFile OpenIfRegular(const THostPath& path, int flags, struct stat* status = nullptr);
    // A host path outside the drives (the generators, tests).
    static THostFile OpenHost(const std::string& hostPath, int flags);

    bool IsOpen() const { return FHandle >= 0; }
    int Handle() const { return FHandle; }
    // Bytes, now.
    std::uint64_t Size() const;
    // The whole file from its start; a file longer than maxBytes raises 8 (not enough memory)
    // before anything is allocated. A file that shrinks meanwhile gives what is there.
    std::vector<std::uint8_t> ReadAll(std::uint64_t maxBytes) const;
    // The same for a file whose size was just taken (the status OpenIfRegular gave): no look
    // at the file of its own.
    std::vector<std::uint8_t> ReadAll(std::uint64_t maxBytes, std::uint64_t size) const;
    // Writes all bytes at the current position (101 when the disk is full).
    void WriteAll(std::span<const std::uint8_t> bytes) const;
    void Close() noexcept;

private:
    explicit THostFile(int handle) : FHandle(handle) {}
    int FHandle = -1;
};

// The whole of a drive's ordinary file, at most maxBytes.
std::vector<std::uint8_t> ReadHostFile(const THostPath& path, std::uint64_t maxBytes);
std::vector<std::uint8_t> ReadHostFile(const std::string& hostPath, std::uint64_t maxBytes);

} // namespace qx
