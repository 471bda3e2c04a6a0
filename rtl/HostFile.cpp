#include "rtl/HostFile.h"

#include "rtl/Exceptions.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace qx {

namespace {

constexpr mode_t NewFileMode = 0666; // less the umask, as every program creates files
constexpr int CommonFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

[[noreturn]] void Fail(int dosError) {
    throw EInOutError(dosError);
}

// The file's name relative to the drive folder ("." for the folder itself).
std::string BelowRoot(const THostPath& path) {
    if (path.Host.size() <= path.Root.size()) return ".";
    return path.Host.substr(path.Root.size() + (path.Root == "/" ? 0 : 1));
}

// openat2 with RESOLVE_BENEATH: no "..", absolute link or magic link may leave the folder.
// -1 with errno ENOSYS where the kernel (or a sandbox) does not offer it.
int OpenBeneath(const THostPath& path, int flags) {
#ifdef SYS_openat2
    const int root = ::open(path.Root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (root < 0) return -1;
    open_how how{};
    how.flags = std::uint64_t(flags);
    how.mode = (flags & O_CREAT) ? NewFileMode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const std::string below = BelowRoot(path);
    long fd;
    do
        fd = ::syscall(SYS_openat2, root, below.c_str(), &how, sizeof how);
    while (fd < 0 && errno == EINTR);
    const int err = errno;
    ::close(root);
    if (fd > root) {
        // Into the lowest free number, as a plain open would give: the folder's is free now.
        const int low = ::fcntl(int(fd), F_DUPFD_CLOEXEC, 0);
        if (low >= 0 && low < fd) {
            ::close(int(fd));
            fd = low;
        }
    }
    errno = err;
    return int(fd);
#else
    (void)path;
    (void)flags;
    errno = ENOSYS;
    return -1;
#endif
}

// Where the opened descriptor really is, as the kernel knows it; empty when /proc is missing.
std::string PlaceOf(int fd) {
    char buf[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), buf, sizeof buf);
    return n > 0 && std::size_t(n) < sizeof buf ? std::string(buf, std::size_t(n)) : std::string();
}

// Whether the entry (for a new one: its folder) really lies inside the drive folder now.
bool PlaceIsInside(const THostPath& path) {
    std::string realRoot;
    struct stat st;
    if (::lstat(path.Host.c_str(), &st) == 0) return LeadsInside(path.Root, path.Host, realRoot);
    return LeadsInside(path.Root, path.Host.substr(0, path.Host.find_last_of('/')), realRoot);
}

// Opens a drive's file beneath its folder. Where openat2 is missing, or refuses an absolute
// link that points back inside, the place is checked, the file opened by its name and then
// checked again where it was opened.
int OpenOnDrive(const THostPath& path, int flags) {
    int fd = OpenBeneath(path, flags);
    if (fd >= 0 || (errno != ENOSYS && errno != EPERM && errno != EXDEV && errno != E2BIG))
        return fd;
    if (!PlaceIsInside(path)) {
        errno = EXDEV;
        return -1;
    }
    fd = ::open(path.Host.c_str(), flags, NewFileMode);
    if (fd < 0) return fd;
    std::string realRoot;
    std::string place = PlaceOf(fd);
    if (!LeadsInside(path.Root, place.empty() ? path.Host : place, realRoot)) {
        ::close(fd);
        errno = EXDEV;
        return -1;
    }
    return fd;
}

bool IsRegularEntry(const std::string& host) {
    struct stat st;
    return ::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// fd: what the open gave. Returns the checked descriptor, or -1 for an entry that is no
// ordinary file; raises for an ordinary file that could not be opened. st: the file's status,
// all zero for no file.
int Checked(int fd, int openErrno, const std::string& host, struct stat& st) {
    if (fd < 0) {
        // A pipe without a writer, a folder opened for writing: no file, whatever errno says.
        if (openErrno != ENOENT && openErrno != EXDEV && !IsRegularEntry(host)) return -1;
        Fail(DosErrorFromErrno(openErrno));
    }
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        Fail(DosErrorFromErrno(err));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        st = {};
        return -1;
    }
    // O_NONBLOCK stays: it changes nothing for an ordinary file.
    return fd;
}

} // namespace

THostFile::~THostFile() {
    Close();
}

THostFile::THostFile(THostFile&& other) noexcept : FHandle(other.FHandle) {
    other.FHandle = -1;
}

THostFile& THostFile::operator=(THostFile&& other) noexcept {
    if (this != &other) {
        Close();
        FHandle = other.FHandle;
        other.FHandle = -1;
    }
    return *this;
}

void THostFile::Close() noexcept {
    if (FHandle >= 0) ::close(FHandle);
    FHandle = -1;
}

THostFile THostFile::OpenIfRegular(const THostPath& path, int flags, struct stat* status) {
    QX_ASSERT(path.Error == 0);
    const int fd = path.Root.empty() ? ::open(path.Host.c_str(), flags | CommonFlags, NewFileMode)
                                     : OpenOnDrive(path, flags | CommonFlags);
    struct stat st {};
    THostFile f(Checked(fd, errno, path.Host, st));
    if (status) *status = st; // all zero when nothing was opened
    return f;
}

THostFile THostFile::Open(const THostPath& path, int flags) {
    try {
        THostFile f = OpenIfRegular(path, flags);
        if (!f.IsOpen()) Fail(DosErrAccessDenied); // as DOS answers for a folder
        return f;
    } catch (const EInOutError& e) {
        throw FileError(e, DosFullName(path), path.Host);
    }
}

THostFile THostFile::OpenHost(const std::string& hostPath, int flags) {
    THostPath p;
    p.Host = hostPath;
    return Open(p, flags);
}

std::uint64_t THostFile::Size() const {
    QX_ASSERT(IsOpen());
    struct stat st;
    if (::fstat(FHandle, &st) != 0) Fail(DosErrorFromErrno(errno));
    return std::uint64_t(st.st_size);
}

std::vector<std::uint8_t> THostFile::ReadAll(std::uint64_t maxBytes) const {
    return ReadAll(maxBytes, Size());
}

std::vector<std::uint8_t> THostFile::ReadAll(std::uint64_t maxBytes, std::uint64_t size) const {
    QX_ASSERT(IsOpen());
    if (size > maxBytes) throw EInOutError(DosErrNotEnoughMemory, LoadStr(SFileTooLarge));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::pread(FHandle, bytes.data() + got, bytes.size() - got, off_t(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail(DosErrorFromErrno(errno));
        if (n == 0) break; // shrank since: what is there is read
        got += std::size_t(n);
    }
    bytes.resize(got);
    return bytes;
}

void THostFile::WriteAll(std::span<const std::uint8_t> bytes) const {
    QX_ASSERT(IsOpen());
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(FHandle, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail(DosErrorFromErrno(errno));
        if (n == 0) Fail(DosErrDiskFull);
        done += std::size_t(n);
    }
}

std::vector<std::uint8_t> ReadHostFile(const THostPath& path, std::uint64_t maxBytes) {
    return THostFile::Open(path, O_RDONLY).ReadAll(maxBytes);
}

std::vector<std::uint8_t> ReadHostFile(const std::string& hostPath, std::uint64_t maxBytes) {
    return THostFile::OpenHost(hostPath, O_RDONLY).ReadAll(maxBytes);
}

} // namespace qx
