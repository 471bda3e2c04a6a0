/*
 * Turns a surface into PNG bytes or a file and a PNG file back into a surface, both through
 * libpng. Writing goes from surface rows through one RGB row buffer into a byte vector, which is
 * then stored in a single write. Reading runs in two guarded steps, header then rows, so that the
 * caller can check the size and allocate between them. libpng errors jump back into the small
 * setjmp functions, which return false; their callers own the buffers and turn false into an
 * exception.
 */
#include "gfx/Png.h"

#include "rtl/Exceptions.h"
#include "rtl/HostPath.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <png.h>
#include <sys/stat.h>

namespace qx {

namespace {

// Part of the output format in effect: another level can change the bytes a given surface encodes
// to.
constexpr int PngCompressionLevel = 9;

// libpng reports errors by longjmp; the functions that call setjmp below keep only trivially
// destructible locals, so the jump skips no destructor.
[[noreturn]] void OnPngError(png_structp png, png_const_charp) {
    // libpng does not allow an error handler to return. The 1 makes setjmp return nonzero, so the
    // guarded function returns false.
    png_longjmp(png, 1);
}
// Given no handler, libpng would print its warnings to stderr.
void OnPngWarning(png_structp, png_const_charp) {}

struct WriteSink {
    std::vector<std::uint8_t>* Out;
};

void WriteToSink(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<WriteSink*>(png_get_io_ptr(png));
    bool ok = true;
    try {
        sink->Out->insert(sink->Out->end(), data, data + length);
    } catch (...) {
        // Only noted here: a jump out of the handler would skip the end of the catch, and an
        // exception must not travel through libpng's C frames.
        ok = false;
    }
    if (!ok) png_error(png, "out of memory");
}

// Has to exist although a vector needs no flushing: for a null pointer libpng installs its own
// flush, which treats the sink as a FILE.
void FlushSink(png_structp) {}

bool EncodeImage(png_structp png, png_infop info, const Surface* s, png_bytep row) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, png_uint_32(s->Width()), png_uint_32(s->Height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, PngCompressionLevel);
    png_write_info(png, info);
    for (int y = 0; y < s->Height(); ++y) {
        const Pixel* src = s->Row(y);
        for (int x = 0; x < s->Width(); ++x) {
            // Pixels are packed without padding: x = 3 fills bytes 9, 10 and 11.
            row[3 * x] = PixelRed(src[x]);
            row[3 * x + 1] = PixelGreen(src[x]);
            row[3 * x + 2] = PixelBlue(src[x]);
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    return true;
}

bool ReadImageHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height,
                     png_size_t* rowBytes) {
    if (setjmp(png_jmpbuf(png))) return false;
    // A header with a longer side makes png_read_info fail, before any pixel memory is allocated.
    png_set_user_limits(png, Surface::MaxSide, Surface::MaxSide);
    png_read_info(png, info);
    // Together these bring every colour type to 8-bit RGB. Alpha is dropped, not blended, so
    // transparent pixels keep their stored colour.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_strip_alpha(png);
    png_set_interlace_handling(png);
    // Applies the conversions to info; only after this does png_get_rowbytes give the size of a
    // converted row.
    png_read_update_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    *rowBytes = png_get_rowbytes(png, info);
    return true;
}

bool ReadImageRows(png_structp png, png_infop info, png_bytepp rows) {
    // The jump target set in ReadImageHeader ended with that call, so this step needs its own.
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

std::vector<std::uint8_t> EncodePng(const Surface& surface) {
    if (surface.IsEmpty()) throw EInvalidGraphic(LoadStr(SBmpBadSize));
    struct Writer {
        png_structp Png = nullptr;
        png_infop Info = nullptr;
        ~Writer() { png_destroy_write_struct(&Png, &Info); }
    } w;
    w.Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (w.Png) w.Info = png_create_info_struct(w.Png);
    if (!w.Png || !w.Info) throw EInvalidGraphic(LoadStr(SPngWriteFailed));
    std::vector<std::uint8_t> out;
    WriteSink sink{&out};
    png_set_write_fn(w.Png, &sink, WriteToSink, FlushSink);
    std::vector<png_byte> row(std::size_t(surface.Width()) * 3);
    if (!EncodeImage(w.Png, w.Info, &surface, row.data()))
        throw EInvalidGraphic(LoadStr(SPngWriteFailed));
    return out;
}

void WritePng(const Surface& surface, const std::string& hostPath) {
    // Encoded before the file is opened, since opening truncates it: a surface that cannot be
    // encoded leaves an existing file as it was.
    const std::vector<std::uint8_t> bytes = EncodePng(surface);
    FilePtr f(std::fopen(hostPath.c_str(), "wb"));
    if (!f) throw EInOutError(DosErrorFromErrno(errno));
    if (std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
        throw EInOutError(DosErrorFromErrno(errno));
    // Buffered bytes may reach the disk only now, so closing can fail too. release() keeps FilePtr
    // from closing the file a second time.
    if (std::fclose(f.release()) != 0) throw EInOutError(DosErrorFromErrno(errno));
}

Surface ReadPng(const std::string& hostPath) {
    FilePtr f(std::fopen(hostPath.c_str(), "rb"));
    if (!f) throw EInOutError(DosErrorFromErrno(errno));
    struct stat st {};
    if (::fstat(fileno(f.get()), &st) != 0) throw EInOutError(DosErrorFromErrno(errno));
    if (!S_ISREG(st.st_mode)) throw EInOutError(DosErrAccessDenied);
    // Declared after the file, so it is destroyed first, while the file is still open.
    struct Reader {
        png_structp Png = nullptr;
        png_infop Info = nullptr;
        ~Reader() { png_destroy_read_struct(&Png, &Info, nullptr); }
    } r;
    r.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (r.Png) r.Info = png_create_info_struct(r.Png);
    if (!r.Png || !r.Info) throw EInvalidGraphic(LoadStr(SPngBadFile));
    png_init_io(r.Png, f.get());

    png_uint_32 width = 0, height = 0;
    png_size_t rowBytes = 0;
    if (!ReadImageHeader(r.Png, r.Info, &width, &height, &rowBytes))
        throw EInvalidGraphic(LoadStr(SPngBadFile));
    // The product is taken in 64 bits: in 32 bits, 65536 x 65536 would wrap to 0 and pass.
    if (width == 0 || height == 0 || width > png_uint_32(Surface::MaxSide) ||
        height > png_uint_32(Surface::MaxSide) ||
        std::uint64_t(width) * height > Surface::MaxPixels)
        throw EInvalidGraphic(LoadStr(SBitmapTooLarge));
    // The copy below reads three bytes per pixel, so any other row size is refused.
    if (rowBytes != std::size_t(width) * 3) throw EInvalidGraphic(LoadStr(SPngBadFile));

    // The whole picture is held at once because an interlaced one is filled in over several
    // passes.
    std::vector<png_byte> pixels(rowBytes * height);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = pixels.data() + y * rowBytes;
    if (!ReadImageRows(r.Png, r.Info, rows.data())) throw EInvalidGraphic(LoadStr(SPngBadFile));

    Surface out{int(width), int(height)};
    for (png_uint_32 y = 0; y < height; ++y) {
        const png_byte* src = rows[y];
        Pixel* dst = out.Row(int(y));
        for (png_uint_32 x = 0; x < width; ++x)
            dst[x] = MakePixel(src[3 * x], src[3 * x + 1], src[3 * x + 2]);
    }
    return out;
}

} // namespace qx
