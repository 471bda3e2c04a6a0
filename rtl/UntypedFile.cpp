/*
 * Implements record-based file access on POSIX descriptors, reporting failures as DOS error codes.
 * AssignFile gives the variable a name, Reset or Rewrite resolves that name to a host path and
 * opens it, and the other operations need the file to be open. Positions and sizes are kept by the
 * system in bytes and converted with FRecSize, the record size given at opening. Most operations
 * run their body inside NameFileErrors, which adds the file's names to an error on its way out.
 */
#include "rtl/UntypedFile.h"

#include "rtl/Drives.h"
#include "rtl/Exceptions.h"
#include "rtl/HostPath.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qx {

// Reset reads this at the moment of opening. A later change does not touch open files, which keep
// their own FAccess, and Rewrite ignores it.
Byte FileMode = fmOpenReadWrite;

namespace {

constexpr Byte AccessBits = 0x07; // the higher bits of the mode are DOS sharing flags

[[noreturn]] void Fail(int dosError) {
    throw EInOutError(dosError);
}

// Raises what body raises, with the file's DOS name and host path in the message.
template <class Body> auto NameFileErrors(const TFile& f, Body&& body) -> decltype(body()) {
    try {
        return body();
    } catch (const EInOutError& e) {
        // Without an assigned name there is nothing to add, so the original exception goes on
        // unchanged.
        if (f.Name().empty()) throw;
        throw FileError(e, ExpandFileName(f.Name()), f.HostPath());
    }
}

void CheckOpen(const TFile& f) {
    if (!f.IsOpen()) Fail(DosErrFileNotOpen);
}

Longint ClampRecords(long long n) {
    return n > INT32_MAX ? INT32_MAX : Longint(n);
}

int OpenFlags(Byte access) {
    switch (access) {
    case fmOpenRead: return O_RDONLY;
    case fmOpenWrite: return O_WRONLY;
    default: return O_RDWR;
    }
}

// Folders and other non-regular entries cannot be opened as files: 5, as DOS answers for a
// folder. A write access needs a write permission bit, whoever we run as.
void CheckOpenable(const std::string& host, bool writing) {
    struct stat st;
    if (::stat(host.c_str(), &st) != 0) Fail(DosErrorFromErrno(errno));
    if (!S_ISREG(st.st_mode)) Fail(DosErrAccessDenied);
    if (writing && (st.st_mode & 0222) == 0) Fail(DosErrAccessDenied);
}

} // namespace

TFile::~TFile() {
    Close();
}

void TFile::Close() noexcept {
    FFile.Close();
}

void AssignFile(TFile& f, std::string_view fileName) {
    f.Close();
    f.FName = String(fileName);
    f.FHost.clear();
    f.FAssigned = true;
}

void Reset(TFile& f, Longint recSize) {
    NameFileErrors(f, [&] {
        QX_ASSERT(recSize > 0);
        if (!f.FAssigned) Fail(DosErrFileNotAssigned);
        // Closed before the checks that follow, so a Reset that fails on the mode or the path
        // leaves the variable closed, not on its former file.
        f.Close();
        Byte access = FileMode & AccessBits;
        if (access > fmOpenReadWrite) Fail(DosErrInvalidAccess);
        THostPath p = ResolveDosPath(f.FName, TResolveMode::Existing);
        // Stored before the error test because NameFileErrors puts HostPath() into the message.
        f.FHost = p.Host;
        if (p.Error) Fail(p.Error);
        if (p.Name.empty()) Fail(DosErrAccessDenied); // a drive root or a name ending in "\"
        CheckOpenable(p.Host, access != fmOpenRead);
        f.FFile = THostFile::Open(p, OpenFlags(access));
        f.FRecSize = recSize;
        f.FAccess = access;
    });
}

void Rewrite(TFile& f, Longint recSize) {
    NameFileErrors(f, [&] {
        QX_ASSERT(recSize > 0);
        if (!f.FAssigned) Fail(DosErrFileNotAssigned);
        f.Close();
        THostPath p = ResolveDosPath(f.FName, TResolveMode::Create);
        f.FHost = p.Host;
        if (p.Error) Fail(p.Error);
        if (p.Name.empty()) Fail(DosErrPathNotFound);
        if (p.Exists) CheckOpenable(p.Host, true);
        f.FFile = THostFile::Open(p, O_RDWR | O_CREAT | O_TRUNC);
        f.FRecSize = recSize;
        f.FAccess = fmOpenReadWrite;
    });
}

Longint FileSize(TFile& f) {
    return NameFileErrors(f, [&] {
        CheckOpen(f);
        // Whole records only: 1000 bytes in records of 128 count as 7.
        return ClampRecords(off_t(f.FFile.Size()) / f.FRecSize);
    });
}

Longint FilePos(TFile& f) {
    return NameFileErrors(f, [&] {
        CheckOpen(f);
        off_t pos = ::lseek(f.FFile.Handle(), 0, SEEK_CUR);
        if (pos < 0) Fail(DosErrorFromErrno(errno));
        return ClampRecords(pos / f.FRecSize);
    });
}

void Seek(TFile& f, Longint recordIndex) {
    NameFileErrors(f, [&] {
        CheckOpen(f);
        if (recordIndex < 0) Fail(DosErrNegativeSeek);
        // The product is formed in off_t, since record 20000000 of 128 bytes already lies beyond
        // 32 bits.
        if (::lseek(f.FFile.Handle(), off_t(recordIndex) * f.FRecSize, SEEK_SET) < 0)
            Fail(DosErrorFromErrno(errno));
    });
}

bool Eof(TFile& f) {
    return NameFileErrors(f, [&] {
        CheckOpen(f);
        off_t pos = ::lseek(f.FFile.Handle(), 0, SEEK_CUR);
        if (pos < 0) Fail(DosErrorFromErrno(errno));
        return pos >= off_t(f.FFile.Size());
    });
}

void BlockRead(TFile& f, void* buffer, Longint count, Longint* recordsRead) {
    NameFileErrors(f, [&] {
        CheckOpen(f);
        QX_ASSERT(count >= 0);
        if (f.FAccess == fmOpenWrite) Fail(DosErrAccessDenied);
        // The byte count is widened first, because count * FRecSize may exceed 32 bits. A single
        // read may deliver less than asked for, so the loop goes on until everything is there or
        // the file ends.
        long long want = (long long)count * f.FRecSize, got = 0;
        auto* p = static_cast<char*>(buffer);
        while (got < want) {
            ssize_t n = ::read(f.FFile.Handle(), p + got, std::size_t(want - got));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) Fail(DosErrReadBeyondEnd);
            if (n == 0) break;
            got += n;
        }
        // A partial last record is not counted, though its bytes are in the buffer and the
        // position has moved past them. With 300 bytes left and records of 128, a count of 3
        // yields 2.
        Longint records = Longint(got / f.FRecSize);
        if (recordsRead)
            *recordsRead = records;
        else if (records < count)
            Fail(DosErrReadBeyondEnd);
    });
}

void BlockWrite(TFile& f, const void* buffer, Longint count, Longint* recordsWritten) {
    NameFileErrors(f, [&] {
        CheckOpen(f);
        QX_ASSERT(count >= 0);
        if (f.FAccess == fmOpenRead) Fail(DosErrAccessDenied);
        long long want = (long long)count * f.FRecSize, done = 0;
        const auto* p = static_cast<const char*>(buffer);
        while (done < want) {
            ssize_t n = ::write(f.FFile.Handle(), p + done, std::size_t(want - done));
            if (n < 0 && errno == EINTR) continue;
            // A caller that passed recordsWritten gets the number of whole records instead of an
            // exception; without it the system's error is raised here, and a write that merely
            // stops short ends as DosErrDiskFull.
            if (n < 0 && !recordsWritten) Fail(DosErrorFromErrno(errno));
            if (n <= 0) break;
            done += n;
        }
        Longint records = Longint(done / f.FRecSize);
        if (recordsWritten)
            *recordsWritten = records;
        else if (records < count)
            Fail(DosErrDiskFull);
    });
}

void CloseFile(TFile& f) {
    // Stands outside NameFileErrors, so this error carries the code without the file's names.
    CheckOpen(f);
    f.Close();
}

} // namespace qx
