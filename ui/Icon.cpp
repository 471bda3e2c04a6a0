/*
 * Builds an icon from a picture resource and an optional mask resource, giving one mask entry per
 * pixel, row by row.
 */
#include "ui/Icon.h"

#include "gfx/Bmp.h"
#include "rtl/Exceptions.h"
#include "rtl/Resources.h"

namespace qx {

std::shared_ptr<const IconImage> LoadIconResource(const String& name) {
    auto picture = FindResource("ICON", name);
    if (picture.empty()) return nullptr;
    auto icon = std::make_shared<IconImage>();
    icon->Image = DecodeBmp(picture);
    auto maskData = FindResource("ICON", name + "_MASK");
    // Zero means opaque, so an icon without a mask resource is drawn in full.
    icon->Mask.assign(std::size_t(icon->Image.Width()) * icon->Image.Height(), 0);
    if (!maskData.empty()) {
        Surface mask = DecodeBmp(maskData);
        // The copy below indexes by the mask's size, which must therefore equal the picture's.
        if (mask.Width() != icon->Image.Width() || mask.Height() != icon->Image.Height())
            throw EInvalidGraphic(LoadStr(SInvalidBitmap));
        for (int y = 0; y < mask.Height(); ++y)
            for (int x = 0; x < mask.Width(); ++x)
                icon->Mask[std::size_t(y) * mask.Width() + x] =
                    (mask.GetPixel(x, y) & 0xFFFFFF) != 0;
    }
    return icon;
}

} // namespace qx
