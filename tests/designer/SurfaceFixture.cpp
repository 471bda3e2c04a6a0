/*
 * Builds a shown design form of a fixed client size with a design surface on it, and turns test
 * steps into mouse and key events injected into the headless window system. Clicks, drags and
 * placings are put together from single moves and presses. Events are pumped after each of them,
 * so a test can look at the result as soon as a helper returns.
 */
#include "SurfaceFixture.h"

#include "components/RegisterComponents.h"
#include "ui/ClassRegistry.h"
#include "ui/RegisterClasses.h"

namespace qx::test {

void SurfaceTest::SetUp() {
    UiTest::SetUp();
    RegisterFrameworkClasses();
    RegisterComponentClasses();
    Doc = TDesignDocument::New("TForm1");
    TForm* form = Doc->Form();
    form->SetBounds(FormLeft, FormTop, 100, 100);
    form->SetClientWidth(ClientW);
    form->SetClientHeight(ClientH);
    form->Show();
    Pump();
    Surface = std::make_unique<TDesignSurface>(*Doc);
    Pump();
}

// The surface was built on the document and refers to it, so it goes first.
void SurfaceTest::TearDown() {
    Surface.reset();
    Doc.reset();
    UiTest::TearDown();
}

void SurfaceTest::Press(TPoint p, bool down) {
    // Each press its own click: never the second of a double click.
    if (down) Backend().RunFor(GetDoubleClickTime() + 1);
    System().InjectMouseButton(MouseButton::Left, down, p);
    Pump();
}

void SurfaceTest::MoveTo(TPoint p) {
    System().InjectMouseMove(p);
    Pump();
}

void SurfaceTest::Drag(TPoint from, TPoint to, int steps) {
    MoveTo(from);
    Press(from);
    // The last step lands exactly on the target, as i equals steps there: 0 to 10 in 4 steps gives
    // 2, 5, 7, 10.
    for (int i = 1; i <= steps; ++i)
        MoveTo({from.X + (to.X - from.X) * i / steps, from.Y + (to.Y - from.Y) * i / steps});
    Press(to, false);
}

void SurfaceTest::ClickAt(TPoint p) {
    MoveTo(p);
    Press(p);
    Press(p, false);
}

void SurfaceTest::KeyWith(WPARAM vk, bool shift, bool ctrl) {
    // One step at a time: the shift state is read when the key is handled.
    auto key = [this](WPARAM k, bool down) {
        System().InjectKey(k, down);
        Pump();
    };
    if (shift) key(VK_SHIFT, true);
    if (ctrl) key(VK_CONTROL, true);
    key(vk, true);
    key(vk, false);
    if (ctrl) key(VK_CONTROL, false);
    if (shift) key(VK_SHIFT, false);
}

TControl* SurfaceTest::PlaceAt(const char* className, int x, int y) {
    Surface->SetPlacingClass(FindClass(className));
    ClickAt(OnForm(x, y));
    EXPECT_EQ(Surface->Selection().size(), 1u) << "the placed one is selected";
    // The cast gives null for a placed component that is no control, such as a timer.
    return Surface->Selection().empty() ? nullptr
                                        : dynamic_cast<TControl*>(Surface->Selection().front());
}

TControl* SurfaceTest::PlaceDrag(const char* className, int x0, int y0, int x1, int y1) {
    Surface->SetPlacingClass(FindClass(className));
    Drag(OnForm(x0, y0), OnForm(x1, y1));
    return Surface->Selection().empty() ? nullptr
                                        : dynamic_cast<TControl*>(Surface->Selection().front());
}

} // namespace qx::test
