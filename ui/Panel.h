#pragma once

#include "ui/CustomPanel.h"

namespace qx {

// The panel of form descriptions: TCustomPanel with its properties published.
class TPanel : public TCustomPanel {
public:
    explicit TPanel(TComponent* owner) : TCustomPanel(owner) {}

    QX_DECLARE_CLASSINFO
};

} // namespace qx
