#pragma once

#include "gfx/DeviceContext.h"
#include "gfx/Surface.h"
#include "ui/ClassInfoMacro.h"
#include "ui/GraphicsObject.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace qx {

class TCanvas;
class TBitmapCanvas;

enum TTransparentMode { tmAuto, tmFixed };

// A picture in memory, screen-compatible (32 bits). An empty bitmap is 0 x 0 and draws nothing.
// Its canvas draws on its pixels and fires the bitmap's OnChange.
class TBitmap : public TGraphicsObject {
public:
    // Pixels that setting Width or Height adds.
    static constexpr TColor NewPixelColor = clWhite;
    // Bits per pixel of SaveToFile: every colour of the picture kept.
    static constexpr int SaveBitsPerPixel = 24;

    TBitmap();
    ~TBitmap() override;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return FImage.Width(); }
    int Height() const { return FImage.Height(); }
    // The content in the overlapping part stays; negative sizes count as 0.
    void SetWidth(int width);
    void SetHeight(int height);
    void SetSize(int width, int height);
    bool Empty() const { return FImage.IsEmpty(); }

    TCanvas* Canvas();

    // The pixels, for the library's own drawing and decoding. Writes through Image() do not
    // fire OnChange (call Modified()), and the size is changed only through SetWidth/SetHeight.
    const Surface& Image() const { return FImage; }
    Surface& Image() { return FImage; }
    void Modified() { Changed(); }

    // A copy of another bitmap's picture and transparency; null empties this one.
    void Assign(const TPersistent* source) override;
    QX_DECLARE_CLASSINFO

    // A BMP file on a DOS path. On any failure (EInOutError, EInvalidGraphic) the bitmap is
    // left as it was.
    void LoadFromFile(const String& fileName);
    // The bytes of a BMP file as stored in form descriptions and resources: the whole file, the
    // file without its 14-byte header (the bare DIB), or the whole file after a 32-bit length.
    void LoadFromBytes(std::span<const std::uint8_t> data);
    void SaveToFile(const String& fileName) const;
    // The picture as form descriptions store it: a 32-bit length, then the BMP file; nothing
    // for an empty bitmap. SetData takes any form LoadFromBytes does; no bytes empty it.
    std::vector<std::uint8_t> Data() const;
    void SetData(std::span<const std::uint8_t> data);
    // A picture compiled into the program as a resource of type ResourceType (the bytes of a
    // BMP file); a name that is not there leaves the bitmap empty.
    static constexpr const char* ResourceType = "BITMAP";
    void LoadFromResourceName(const String& name);

    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool transparent);
    TTransparentMode TransparentMode() const { return FTransparentMode; }
    void SetTransparentMode(TTransparentMode mode);
    // tmAuto: the colour of the bottom-left pixel (clWhite for an empty bitmap); setting a
    // colour switches to tmFixed.
    TColor TransparentColor() const;
    void SetTransparentColor(TColor color);

    // Draws the picture stretched onto r of dc with the raster operation rop; a transparent
    // bitmap leaves the pixels of its transparent colour out.
    void DrawTo(DeviceContext& dc, const TRect& r, std::uint32_t rop);
    // Copies sourceRect onto dest of dc, its pixels of `transparent` replaced by `replacement`.
    void BrushCopyTo(DeviceContext& dc, const TRect& dest, const TRect& sourceRect,
                     TColor transparent, TColor replacement);

private:
    friend class TBitmapCanvas;

    void TakeImage(Surface&& image);
    // After the picture was replaced or resized: the canvas follows, and the count of live
    // pictures for the resource figures stays in step with Empty().
    void ImageChanged();

    Surface FImage;
    std::unique_ptr<TBitmapCanvas> FCanvas;
    bool FTransparent = false;
    TTransparentMode FTransparentMode = tmAuto;
    TColor FTransparentColor = clWhite;
    bool FCounted = false;
};

} // namespace qx
