#pragma once

#include "ui/CustomControl.h"

namespace qx {

// A frame around a group of controls with its caption set into the top edge. It holds
// controls but never takes the focus itself.
class TGroupBox : public TCustomControl {
public:
    // The caption starts this far from the left edge.
    static constexpr int CaptionIndent = 8;

    explicit TGroupBox(TComponent* owner);
    ~TGroupBox() override;

    QX_DECLARE_CLASSINFO

    // Below the caption and inside the frame: where aligned children go.
    TRect AlignRect() const override;
    // Height of the caption's text in the group box's font.
    int CaptionHeight() const;

protected:
    void Paint() override;
    void CMFontChanged(TMessage& m) override;
    void CMCtl3DChanged(TMessage& m) override;
};

} // namespace qx
