#pragma once

#include "ui/Dialogs.h"

#include <memory>
#include <vector>

namespace qx {

class TFont;

// The modal font dialog: the faces the library draws, a size in points, bold, italic,
// underline and strike-out, and a sample drawn with the choice. OK copies the choice into Font
// and gives True; Abbrechen, Escape and the close box give False and leave Font as it was.
class TFontDialog : public TCommonDialog {
public:
    explicit TFontDialog(TComponent* owner);
    ~TFontDialog() override;

    QX_DECLARE_CLASSINFO

    TFont* Font() const { return FFont.get(); }
    void SetFont(const TFont* font);

    // The faces offered, as the graphics layer knows them.
    static const std::vector<String>& FaceNames();
    // The sizes offered in the list; any other size can be typed.
    static const std::vector<int>& SizeChoices();

    bool Execute();

private:
    class TFontForm;

    std::unique_ptr<TFont> FFont;
};

} // namespace qx
