#pragma once

#include "rtl/HostFile.h"
#include "rtl/Types.h"

#include <string_view>

namespace qx {

// The program-wide file-open mode that Reset uses: 0 read only, 1 write only, 2 read and write.
inline constexpr Byte fmOpenRead = 0;
inline constexpr Byte fmOpenWrite = 1;
inline constexpr Byte fmOpenReadWrite = 2;
extern Byte FileMode;

// An untyped file of fixed-size records. Every failing operation raises EInOutError with the
// DOS error code. The file is closed when the variable goes out of scope.
class TFile {
public:
    TFile() = default;
    ~TFile();
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;

    const String& Name() const { return FName; }
    // Where the name led on the host when the file was last opened (UTF-8), for messages.
    const std::string& HostPath() const { return FHost; }
    bool IsOpen() const { return FFile.IsOpen(); }
    Longint RecSize() const { return FRecSize; }

private:
    friend void AssignFile(TFile&, std::string_view);
    friend void Reset(TFile&, Longint);
    friend void Rewrite(TFile&, Longint);
    friend Longint FileSize(TFile&);
    friend Longint FilePos(TFile&);
    friend void Seek(TFile&, Longint);
    friend bool Eof(TFile&);
    friend void BlockRead(TFile&, void*, Longint, Longint*);
    friend void BlockWrite(TFile&, const void*, Longint, Longint*);
    friend void CloseFile(TFile&);

    void Close() noexcept;

    String FName;
    std::string FHost;
    bool FAssigned = false;
    THostFile FFile;
    Longint FRecSize = 1;
    Byte FAccess = fmOpenRead; // how the open file may be used
};

void AssignFile(TFile& f, std::string_view fileName);
// Opens an existing file in FileMode. A folder or other non-regular entry gives 5; so does a
// writing mode on a file without write permission bits (whoever runs the program).
void Reset(TFile& f, Longint recSize = 1);
// Creates the file or truncates it, for reading and writing.
void Rewrite(TFile& f, Longint recSize = 1);
Longint FileSize(TFile& f); // in records
Longint FilePos(TFile& f);  // in records
// Past the end is allowed; Eof is then true and reading fails with 100.
void Seek(TFile& f, Longint recordIndex);
bool Eof(TFile& f);
// Without recordsRead, reading fewer than count records raises 100 (101 for a short write).
void BlockRead(TFile& f, void* buffer, Longint count, Longint* recordsRead = nullptr);
void BlockWrite(TFile& f, const void* buffer, Longint count, Longint* recordsWritten = nullptr);
void CloseFile(TFile& f);

} // namespace qx
