#include "UiFixture.h"
#include "ui/ControlCanvas.h"
#include "ui/CustomControl.h"
#include "ui/Font.h"
#include "ui/GraphicControl.h"

#include <memory>
#include <string>
#include <vector>

namespace qx::test {
namespace {

// Records what it is told about others.
class TWatcher : public TComponent {
public:
    TWatcher(TComponent* owner, std::vector<std::string>& log, std::string name)
        : TComponent(owner), FLog(log), FName(std::move(name)) {}
    ~TWatcher() override { FLog.push_back(FName + " gone"); }
    TComponent* Watched = nullptr;

protected:
    void Notification(TComponent* c, TOperation op) override {
        TComponent::Notification(c, op);
        if (op == opRemove && c == Watched) {
            Watched = nullptr;
            FLog.push_back(FName + " told");
        }
    }

private:
    std::vector<std::string>& FLog;
    std::string FName;
};

TEST(ComponentTest, OwnerDeletesOwnedAndOthersAreToldFirst) {
    std::vector<std::string> log;
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* a = new TWatcher(owner.get(), log, "a");
    auto* b = new TWatcher(owner.get(), log, "b");
    EXPECT_EQ(owner->ComponentCount(), 2);
    TWatcher outside(nullptr, log, "outside");
    outside.Watched = a;
    a->FreeNotification(&outside);
    b->Watched = a; // same owner: told through the owner
    delete a;
    EXPECT_EQ(log, (std::vector<std::string>{"a gone", "outside told", "b told"}));
    EXPECT_EQ(owner->ComponentCount(), 1);
    EXPECT_EQ(b->Watched, nullptr);
    log.clear();
    owner.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"b gone"}));
}

// Paints itself in one colour, windowless or with a window of its own.
template <class Base> class TColourBox : public Base {
public:
    TColourBox(TComponent* owner, TColor colour) : Base(owner), FColour(colour) {}

protected:
    void Paint() override {
        this->Canvas()->Brush()->SetColor(FColour);
        this->Canvas()->FillRect(this->ClientRect());
    }

private:
    TColor FColour;
};

class ZOrderTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Form = NewForm(200, 150);
    }
    template <class Box> Box* Add(TColor colour, int left, int top) {
        auto* b = new Box(Form, colour);
        b->SetBounds(left, top, 40, 40);
        b->SetParent(Form);
        return b;
    }
    TColor At(TPoint client) {
        Pump();
        TControlCanvas::FreeDeviceContexts();
        System().Compose();
        TPoint p = Form->ClientToScreen(client);
        return PixelToColor(System().Screen().GetPixel(p.X, p.Y));
    }
    TForm* Form = nullptr;
};

using TGraphicBox = TColourBox<TGraphicControl>;
using TWindowedBox = TColourBox<TCustomControl>;

TEST_F(ZOrderTest, WindowlessControlsChangeTheirPaintOrderAndHitTesting) {
    auto* a = Add<TGraphicBox>(clRed, 10, 10);
    auto* b = Add<TGraphicBox>(clLime, 30, 30);
    auto* w = Add<TWindowedBox>(clBlue, 45, 45);
    const TPoint overlap{40, 40}, underWindow{47, 47};
    EXPECT_EQ(At(overlap), ColorToRGB(clLime)) << "the later one lies above";
    a->BringToFront();
    EXPECT_EQ(At(overlap), ColorToRGB(clRed));
    EXPECT_EQ(Form->ControlAtPos(overlap, false), a);
    EXPECT_EQ(Form->Controls().back(), a);
    EXPECT_EQ(At(underWindow), ColorToRGB(clBlue)) << "windowed controls stay above";
    a->SendToBack();
    EXPECT_EQ(At(overlap), ColorToRGB(clLime));
    EXPECT_EQ(Form->ControlAtPos(overlap, false), b);
    EXPECT_EQ(Form->Controls().front(), a);
    EXPECT_EQ(a->Parent(), Form);
    EXPECT_EQ(w->Parent(), Form);
}

TEST_F(ZOrderTest, WindowedControlsChangeTheWindowOrderAndKeepWindowAndTabOrder) {
    auto* a = Add<TWindowedBox>(clRed, 10, 10);
    auto* b = Add<TWindowedBox>(clLime, 30, 30);
    a->SetTabStop(true);
    b->SetTabStop(true);
    Pump();
    const HWND ha = a->Handle();
    const TPoint overlap{40, 40};
    EXPECT_EQ(At(overlap), ColorToRGB(clLime));
    a->SetFocus();
    a->BringToFront();
    EXPECT_EQ(At(overlap), ColorToRGB(clRed));
    EXPECT_EQ(a->Handle(), ha) << "the same window, raised";
    EXPECT_EQ(GetChildren(Form->Handle()).front(), ha);
    EXPECT_EQ(WindowFromPoint(Form->ClientToScreen(overlap)), ha);
    EXPECT_TRUE(a->Focused()) << "the focus stays";
    EXPECT_EQ(a->TabOrder(), 0) << "z-order is not tab order";
    EXPECT_EQ(b->TabOrder(), 1);
    a->SendToBack();
    EXPECT_EQ(At(overlap), ColorToRGB(clLime));
    EXPECT_EQ(GetChildren(Form->Handle()).back(), ha);
    EXPECT_EQ(WindowFromPoint(Form->ClientToScreen(overlap)), b->Handle());
    EXPECT_EQ(a->TabOrder(), 0);

    // Without a parent or a window there is nothing to order.
    TWindowedBox lone(nullptr, clRed);
    lone.BringToFront();
    lone.SendToBack();
}

TEST_F(ZOrderTest, FormsChangeTheirPlaceAmongTheScreensWindows) {
    TForm* other = NewForm(100, 100);
    ASSERT_EQ(GetTopLevelWindows().front(), other->Handle());
    Form->BringToFront();
    EXPECT_EQ(GetTopLevelWindows().front(), Form->Handle());
    Form->SendToBack();
    EXPECT_EQ(GetTopLevelWindows().back(), Form->Handle());
}

class TClickGraphic : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
};
class TClickCustom : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
};

class ControlMouseTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Form = NewForm(200, 150);
        Graphic = new TClickGraphic(Form);
        Graphic->SetBounds(10, 10, 40, 30);
        Graphic->SetParent(Form);
        Custom = new TClickCustom(Form);
        Custom->SetBounds(100, 10, 40, 30);
        Custom->SetParent(Form);
        for (TControl* c : {static_cast<TControl*>(Graphic), static_cast<TControl*>(Custom)}) {
            c->OnClick = [this](TObject* s) { Log.push_back(Name(s) + " click"); };
            c->OnDblClick = [this](TObject* s) { Log.push_back(Name(s) + " dblclick"); };
        }
        Pump();
    }
    std::string Name(TObject* s) { return s == Graphic ? "graphic" : "custom"; }
    TPoint At(TControl* c, int x, int y) { return c->ClientToScreen({x, y}); }
    void Press(TPoint p, bool down) {
        Backend().SetNow(Backend().NowMs() + 1000); // never a double click
        System().InjectMouseMove(p);
        System().InjectMouseButton(MouseButton::Left, down, p);
        Pump();
    }
    TForm* Form = nullptr;
    TClickGraphic* Graphic = nullptr;
    TClickCustom* Custom = nullptr;
    std::vector<std::string> Log;
};

TEST_F(ControlMouseTest, ClickNeedsPressAndReleaseInside) {
    for (TControl* c : {static_cast<TControl*>(Graphic), static_cast<TControl*>(Custom)}) {
        std::string n = c == Graphic ? "graphic" : "custom";
        Log.clear();
        Press(At(c, 5, 5), true);
        Press(At(c, 6, 6), false);
        EXPECT_EQ(Log, std::vector<std::string>{n + " click"}) << n;
        Log.clear();
        Press(At(c, 5, 5), true);
        Press(At(c, 60, 5), false); // released outside: the capture brings it back, no click
        EXPECT_TRUE(Log.empty()) << n;
        EXPECT_EQ(GetCaptureControl(), nullptr) << n;
    }
}

TEST_F(ControlMouseTest, DoubleClickIsNoSecondClick) {
    for (TControl* c : {static_cast<TControl*>(Graphic), static_cast<TControl*>(Custom)}) {
        std::string n = c == Graphic ? "graphic" : "custom";
        Log.clear();
        TPoint p = At(c, 5, 5);
        Click(p);
        Backend().SetNow(Backend().NowMs() + 100);
        Click(p);
        EXPECT_EQ(Log, (std::vector<std::string>{n + " click", n + " dblclick"})) << n;
        Backend().SetNow(Backend().NowMs() + 5000);
    }
}

TEST_F(ControlMouseTest, ParentColorAndFontFollow) {
    EXPECT_EQ(Graphic->Color(), Form->Color());
    Form->SetColor(clRed);
    EXPECT_EQ(Graphic->Color(), clRed) << "ParentColor";
    Graphic->SetColor(clLime);
    Form->SetColor(clNavy);
    EXPECT_EQ(Graphic->Color(), clLime) << "own colour ends ParentColor";
    Form->Font()->SetHeight(-20);
    EXPECT_EQ(Custom->Font()->Height(), -20) << "ParentFont";
}

} // namespace
} // namespace qx::test
