#pragma once

#include "designer/DesignSurface.h"
#include "designer/Document.h"
#include "ui/UiFixture.h"

#include <memory>
#include <string>

namespace qx::test {

// A new document's form shown on the headless screen at a fixed place, with a design surface
// on it, and real input through the window system.
class SurfaceTest : public UiTest {
protected:
    static constexpr int FormLeft = 100, FormTop = 100, ClientW = 400, ClientH = 300;

    void SetUp() override;
    void TearDown() override;

    TForm* Form() const { return Doc->Form(); }
    std::string Bytes() const { return Doc->Text(); }
    // A point of the form's client area on the screen.
    TPoint OnForm(int x, int y) const { return Form()->ClientToScreen({x, y}); }
    TPoint OnControl(const TControl* c, int x, int y) const { return c->ClientToScreen({x, y}); }

    void Press(TPoint screen, bool down = true);
    void MoveTo(TPoint screen);
    // Press at `from`, move in `steps` steps to `to`, release there.
    void Drag(TPoint from, TPoint to, int steps = 4);
    void ClickAt(TPoint screen);
    // A key with Shift and/or Ctrl held.
    void KeyWith(WPARAM vk, bool shift, bool ctrl);
    // Places one through the palette's way: the class set, then a click (or a drag) on the form.
    TControl* PlaceAt(const char* className, int x, int y);
    TControl* PlaceDrag(const char* className, int x0, int y0, int x1, int y1);

    std::unique_ptr<TDesignDocument> Doc;
    std::unique_ptr<TDesignSurface> Surface;
};

} // namespace qx::test
