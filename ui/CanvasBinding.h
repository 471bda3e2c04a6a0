#pragma once

#include "ui/Canvas.h"

namespace qx {

// Lends a device context to a canvas for one scope (a paint): bound now, unbound when the
// scope ends, also by an exception, so that the canvas never keeps a context that is gone.
class TCanvasBinding {
public:
    TCanvasBinding(TCanvas& canvas, HDC dc) : FCanvas(canvas) { canvas.SetHandle(dc); }
    ~TCanvasBinding() { FCanvas.SetHandle(nullptr); }
    TCanvasBinding(const TCanvasBinding&) = delete;
    TCanvasBinding& operator=(const TCanvasBinding&) = delete;

private:
    TCanvas& FCanvas;
};

} // namespace qx
