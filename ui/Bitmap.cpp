/*
 * Keeps a picture as a 32-bit surface and moves it between files, form descriptions, resources and
 * device contexts. New pixels are decoded or copied completely before TakeImage puts them in
 * place, so a failed load leaves the old picture. ImageChanged then brings the canvas and the
 * count of live pictures into step, and after it Changed tells the listeners. Drawing through the
 * canvas ends in the same Changed.
 */
#include "ui/Bitmap.h"

#include "gfx/Bmp.h"
#include "rtl/Drives.h"
#include "rtl/Exceptions.h"
#include "rtl/HostPath.h"
#include "rtl/Resources.h"
#include "ui/Canvas.h"
#include "ui/ClassRegistry.h"
#include "win/WinApi.h"

#include <algorithm>
#include <vector>

namespace qx {

namespace {

// Also the distance by which DecodeAnyBmp shifts a bare DIB to make room for the header.
constexpr std::size_t BmpFileHeaderSize = 14;
// Form descriptions store a picture as a 32-bit length followed by the file.
constexpr std::size_t LengthPrefixSize = 4;
constexpr Pixel ColorBits = 0x00FFFFFF;

// The size is tested first, so input of 0 or 1 byte is not read past its end.
bool HasSignature(std::span<const std::uint8_t> d) {
    return d.size() >= 2 && d[0] == 'B' && d[1] == 'M';
}

// Put together byte by byte, so neither the host's byte order nor the alignment of p matters. The
// caller makes sure that four bytes are there.
std::uint32_t LE32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

void PutLE32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}

// Tries the layouts from the most certain to the least: a whole file, a file after its length,
// then a bare DIB. The length must match exactly: a prefix of 70 is accepted in data of 74 bytes.
// Whatever fits neither is left for the decoder to judge as a DIB.
Surface DecodeAnyBmp(std::span<const std::uint8_t> d) {
    if (HasSignature(d)) return DecodeBmp(d);
    if (d.size() >= LengthPrefixSize + 2 && LE32(d.data()) == d.size() - LengthPrefixSize &&
        HasSignature(d.subspan(LengthPrefixSize)))
        return DecodeBmp(d.subspan(LengthPrefixSize));
    // A bare DIB: give it a file header. An offset of 0 tells the decoder that the pixels
    // follow the colour table.
    if (d.size() > MaxBmpFileBytes - BmpFileHeaderSize)
        throw EOutOfResources(LoadStr(SBitmapTooLarge));
    std::vector<std::uint8_t> file(BmpFileHeaderSize + d.size(), 0);
    file[0] = 'B';
    file[1] = 'M';
    // The size field counts the header too: a DIB of 100 bytes gives 114.
    PutLE32(file.data() + 2, std::uint32_t(file.size()));
    std::copy(d.begin(), d.end(), file.begin() + BmpFileHeaderSize);
    return DecodeBmp(file);
}

} // namespace

// The canvas of a bitmap: a memory context on its pixels, made when first drawn on.
class TBitmapCanvas : public TCanvas {
public:
    explicit TBitmapCanvas(TBitmap* bitmap) : FBitmap(bitmap) {}
    // The base class outlives FDC, so it must let go of the handle before the context is freed.
    ~TBitmapCanvas() override { SetHandle(nullptr); }

    // The picture was replaced or resized: the context's clip follows its bounds.
    void ImageChanged() {
        // Without a context there is nothing to update; CreateHandle will make one on the picture
        // as it is then.
        if (FDC) FDC->Attach(&FBitmap->FImage, {}, Region(FBitmap->FImage.BoundsRect()));
    }

protected:
    void CreateHandle() override {
        // The context is kept and reused when the canvas asks for a handle again.
        if (!FDC) FDC = std::make_unique<DeviceContext>(&FBitmap->FImage);
        SetHandle(FDC.get());
    }
    void Changed() override {
        TCanvas::Changed();
        // Passes drawing on the canvas on to the bitmap's OnChange.
        FBitmap->Changed();
    }

private:
    // Not owned: the bitmap owns this canvas and outlives it.
    TBitmap* FBitmap;
    std::unique_ptr<DeviceContext> FDC;
};

// Defined here and not in the header, because the unique_ptr member needs the complete
// TBitmapCanvas.
TBitmap::TBitmap() = default;

TBitmap::~TBitmap() {
    // The canvas goes first, while the pixels its context points to still exist.
    FCanvas.reset();
    if (FCounted) GdiObjectDeleted();
}

// The published properties, as form descriptions name them.
const TClassInfo& TBitmap::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TBitmap>("TBitmap").Binary("Data", &TBitmap::Data, &TBitmap::SetData).Build();
    return info;
}

// Made on first use and owned by the bitmap; callers must not delete it.
TCanvas* TBitmap::Canvas() {
    if (!FCanvas) FCanvas = std::make_unique<TBitmapCanvas>(this);
    return FCanvas.get();
}

void TBitmap::SetWidth(int width) {
    SetSize(width, Height());
}

void TBitmap::SetHeight(int height) {
    SetSize(Width(), height);
}

void TBitmap::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // An unchanged size reports nothing, so setting Width to its present value does not fire
    // OnChange.
    if (width == Width() && height == Height()) return;
    // Nothing to keep when either side is empty (and no zero-length copies from null rows).
    if (Empty() || width == 0 || height == 0)
        FImage.Resize(width, height, ColorToPixel(NewPixelColor));
    else
        FImage.ResizeKeep(width, height, ColorToPixel(NewPixelColor));
    // Before Changed, so that a listener drawing on the canvas finds its clip already at the new
    // bounds.
    ImageChanged();
    Changed();
}

// Does not call Changed; the callers do so once the rest of their state is set too.
void TBitmap::TakeImage(Surface&& image) {
    FImage = std::move(image);
    ImageChanged();
}

void TBitmap::ImageChanged() {
    if (FCanvas) FCanvas->ImageChanged();
    // FCounted remembers whether this bitmap is in the count, so going from 16 x 16 to 32 x 32
    // does not count it twice, and emptying it takes it out once.
    if (!Empty() && !FCounted) {
        GdiObjectCreated();
        FCounted = true;
    } else if (Empty() && FCounted) {
        GdiObjectDeleted();
        FCounted = false;
    }
}

void TBitmap::Assign(const TPersistent* source) {
    if (!source) {
        // Both sides are tested besides Empty(), so a bitmap with just one side at 0 is still
        // reset to 0 x 0.
        if (Empty() && Width() == 0 && Height() == 0) return;
        TakeImage(Surface{});
        Changed();
        return;
    }
    const auto* bitmap = dynamic_cast<const TBitmap*>(source);
    if (!bitmap) {
        TPersistent::Assign(source);
        return;
    }
    if (bitmap == this) return;
    // Copied before anything is replaced: if the copy throws, this bitmap is unchanged.
    Surface copy = bitmap->FImage;
    TakeImage(std::move(copy));
    FTransparent = bitmap->FTransparent;
    FTransparentMode = bitmap->FTransparentMode;
    FTransparentColor = bitmap->FTransparentColor;
    Changed();
}

void TBitmap::LoadFromFile(const String& fileName) {
    const THostPath path = ResolveDosPath(fileName, TResolveMode::Existing);
    try {
        // Thrown inside the try, so a path that does not resolve is reported with the file name
        // like a failed read.
        if (path.Error) throw EInOutError(path.Error);
        TakeImage(LoadBmpFile(path));
    } catch (const EInOutError& e) {
        throw FileError(e, ExpandFileName(fileName), path.Host);
    }
    // Outside the try, so an EInOutError from an OnChange handler is not reported as a failure of
    // this file.
    Changed();
}

void TBitmap::LoadFromBytes(std::span<const std::uint8_t> data) {
    TakeImage(DecodeAnyBmp(data));
    Changed();
}

void TBitmap::SaveToFile(const String& fileName) const {
    const THostPath path = ResolveDosPath(fileName, TResolveMode::Create);
    try {
        if (path.Error) throw EInOutError(path.Error);
        SaveBmpFile(FImage, path, SaveBitsPerPixel);
    } catch (const EInOutError& e) {
        throw FileError(e, ExpandFileName(fileName), path.Host);
    }
}

// A file of 70 bytes becomes 74: the length 70, then the file. That is the second layout
// DecodeAnyBmp accepts, so SetData reads it back.
std::vector<std::uint8_t> TBitmap::Data() const {
    if (Empty()) return {};
    const std::vector<std::uint8_t> file = EncodeBmp(FImage, SaveBitsPerPixel);
    std::vector<std::uint8_t> data(LengthPrefixSize);
    PutLE32(data.data(), std::uint32_t(file.size()));
    data.insert(data.end(), file.begin(), file.end());
    return data;
}

void TBitmap::SetData(std::span<const std::uint8_t> data) {
    // Data() gives no bytes for an empty bitmap, so no bytes must mean empty here and not go to
    // the decoder.
    if (data.empty())
        Assign(nullptr);
    else
        LoadFromBytes(data);
}

void TBitmap::LoadFromResourceName(const String& name) {
    const std::span<const std::uint8_t> data = FindResource(ResourceType, name);
    if (data.empty())
        Assign(nullptr);
    else
        LoadFromBytes(data);
}

void TBitmap::SetTransparent(bool transparent) {
    if (transparent == FTransparent) return;
    FTransparent = transparent;
    Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode mode) {
    if (mode == FTransparentMode) return;
    FTransparentMode = mode;
    Changed();
}

TColor TBitmap::TransparentColor() const {
    if (FTransparentMode == tmFixed) return FTransparentColor;
    if (Empty()) return clWhite;
    // Rows count from the top, so Height() - 1 is the bottom one. The colour is read on each call
    // and follows the picture.
    return PixelToColor(FImage.GetPixel(0, Height() - 1));
}

void TBitmap::SetTransparentColor(TColor color) {
    // In tmAuto even the stored colour goes on, because the mode still has to change to tmFixed.
    if (FTransparentMode == tmFixed && color == FTransparentColor) return;
    FTransparentColor = color;
    FTransparentMode = tmFixed;
    Changed();
}

void TBitmap::DrawTo(DeviceContext& dc, const TRect& r, std::uint32_t rop) {
    if (Empty()) return;
    const int w = Width(), h = Height();
    if (!FTransparent) {
        DeviceContext src(&FImage);
        dc.StretchBlt(r.Left, r.Top, r.Width(), r.Height(), src, 0, 0, w, h, rop);
        return;
    }
    // Keep the destination where the mask is white, then add the picture where it is black.
    const Pixel key = ColorToPixel(TransparentColor()) & ColorBits;
    // The two copies are built so that no pixel needs a test while stretching. A transparent pixel
    // has a white mask and a black image: AND keeps the destination, OR adds nothing. Any other
    // has a black mask: AND clears the destination, OR puts the colour in.
    Surface mask(w, h), image(w, h);
    for (int y = 0; y < h; ++y) {
        const Pixel* s = FImage.Row(y);
        Pixel* m = mask.Row(y);
        Pixel* i = image.Row(y);
        for (int x = 0; x < w; ++x) {
            const bool clear = (s[x] & ColorBits) == key;
            m[x] = clear ? ColorBits : 0;
            i[x] = clear ? 0 : s[x];
        }
    }
    DeviceContext maskDC(&mask), imageDC(&image);
    dc.StretchBlt(r.Left, r.Top, r.Width(), r.Height(), maskDC, 0, 0, w, h, SRCAND);
    dc.StretchBlt(r.Left, r.Top, r.Width(), r.Height(), imageDC, 0, 0, w, h, SRCPAINT);
}

void TBitmap::BrushCopyTo(DeviceContext& dc, const TRect& dest, const TRect& sourceRect,
                          TColor transparent, TColor replacement) {
    // Only the part of the source inside the picture is read; the copy keeps its place through
    // the origin of its context.
    const TRect wanted{
        std::min(sourceRect.Left, sourceRect.Right), std::min(sourceRect.Top, sourceRect.Bottom),
        std::max(sourceRect.Left, sourceRect.Right), std::max(sourceRect.Top, sourceRect.Bottom)};
    TRect part;
    // IntersectRect needs ordered edges, hence the sorted rectangle above; a source wholly outside
    // the picture draws nothing.
    if (!IntersectRect(part, wanted, FImage.BoundsRect())) return;
    const Pixel key = ColorToPixel(transparent) & ColorBits;
    const Pixel fill = ColorToPixel(replacement);
    // The replacement is done in a copy, so the bitmap keeps its own pixels and OnChange does not
    // fire.
    Surface copy(part.Width(), part.Height());
    for (int y = 0; y < part.Height(); ++y) {
        const Pixel* s = FImage.Row(part.Top + y) + part.Left;
        Pixel* d = copy.Row(y);
        for (int x = 0; x < part.Width(); ++x)
            d[x] = (s[x] & ColorBits) == key ? fill : s[x];
    }
    // If part starts at (32, 0), the origin (-32, 0) makes source column 32 read column 0 of the
    // copy. StretchBlt can thus take sourceRect unchanged, including swapped edges.
    DeviceContext src(&copy, {-part.Left, -part.Top}, Region(copy.BoundsRect()));
    dc.StretchBlt(dest.Left, dest.Top, dest.Width(), dest.Height(), src, sourceRect.Left,
                  sourceRect.Top, sourceRect.Width(), sourceRect.Height(), SRCCOPY);
}

} // namespace qx
