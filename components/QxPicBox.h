#pragma once

#include "gfx/Surface.h"
#include "rtl/Types.h"
#include "ui/ListBox.h"

#include <memory>

namespace qx {

class TBitmap;
struct THostPath;
struct TThumbnailCache;

// An owner-drawn list of bitmap file names, each shown as a thumbnail centred in its cell, over
// an optional background picture, with the file name and a raised bevel when asked. The list
// fills itself with the BMP files a pattern finds. A missing or empty file shows as a red
// cross, a file of PicMaxSize bytes or more as a green one.
class TQxPicBox : public TCustomListBox {
public:
    static constexpr int DefaultItemHeight = 50;
    static constexpr Integer DefaultPicHeight = 40;
    static constexpr Integer DefaultPicWidth = 40;
    static constexpr Longint DefaultPicMaxSize = 100000;
    static constexpr Longint MinPicMaxSize = 1;
    static constexpr Longint MaxPicMaxSize = 1000000;
    // The thumbnail is never drawn smaller than this, unless the cell is lower.
    static constexpr Integer MinPicSize = 10;
    static constexpr TColor MissingCrossColor = clRed;
    static constexpr TColor TooLargeCrossColor = clGreen;
    static constexpr int CrossPenWidth = 2;
    // The file name stands this far above the bottom edge of the cell.
    static constexpr int CaptionBottomGap = 2;
    static constexpr int BevelWidth = 2;

    explicit TQxPicBox(TComponent* owner);
    ~TQxPicBox() override;

    QX_DECLARE_CLASSINFO

    // The owned background picture; setting copies into it.
    TBitmap* BacKPic() const { return FBacKPic.get(); }
    void SetBacKPic(const TBitmap* value);
    bool Border() const { return FBorder; }
    void SetBorder(bool value);
    // Whether the file name is drawn; a Boolean here, not the control text.
    bool Caption() const { return FCaption; }
    void SetCaption(bool value);
    const String& PicPattern() const { return FPicPattern; }
    // Stores the pattern with its extension made BMP and refills Items from the disk.
    void SetPicPattern(const String& value);
    // Stored as given; the bounds are applied and written back when an item is painted.
    Integer PicHeight() const { return FPicHeight; }
    void SetPicHeight(Integer value);
    Integer PicWidth() const { return FPicWidth; }
    void SetPicWidth(Integer value);
    Longint PicMaxSize() const { return FPicMaxSize; }
    void SetPicMaxSize(Longint value);

protected:
    void DrawItem(int index, const TRect& rect, TOwnerDrawState state) override;
    void PaintWindow(HDC dc) override;

private:
    void DrawCross(TCanvas* canvas, const TRect& p, TColor color);
    void DrawBackground(TCanvas* canvas, const TRect& rect);
    void DrawThumbnail(TCanvas* canvas, const TRect& p, const Surface& thumbnail);

    std::unique_ptr<TBitmap> FBacKPic;
    String FPicPattern;
    Longint FPicMaxSize = DefaultPicMaxSize;
    Integer FPicHeight = DefaultPicHeight;
    Integer FPicWidth = DefaultPicWidth;
    bool FBorder = false;
    bool FCaption = false;
    // The boxes of one owner (one window) share the record of the failures they reported: a
    // failing file would otherwise bring its error box back with every repaint it causes.
    const TComponent* FBookKey;
    // The background stretched onto the cell size, with the picture and the stretch mode it
    // was made from: every cell of a paint shows the same one, and stretching it again for
    // each cell was most of what drawing a cell cost.
    std::unique_ptr<TBitmap> FCellPlate;
    Surface FCellPlateSource;
    int FCellPlateMode = 0;
    // In a paint, once the plate was checked against the background: the other cells of the
    // paint take it as it is.
    bool FInPaint = false;
    bool FPlateChecked = false;
    // The thumbnail on its way to the canvas, kept from item to item.
    std::unique_ptr<TBitmap> FThumbnail;
    // Thumbnails decoded before, by file and size: a repaint reads no file that did not change.
    std::unique_ptr<TThumbnailCache> FThumbnails;
};

} // namespace qx
