#pragma once

#include "rtl/Strings.h"

namespace qx {

// The process-wide clipboard: text only, kept in the program (the designer's cut, copy and
// paste of components as form-description text).
class TClipboard {
public:
    String AsText() const { return FText; }
    void SetAsText(const String& text) { FText = text; }
    bool HasText() const { return !FText.empty(); }
    void Clear() { FText.clear(); }

private:
    String FText;
};

TClipboard& Clipboard();

} // namespace qx
