#include "support/UiFixture.h"
#include "ui/CustomControl.h"

#include <string>
#include <vector>

// Focus moving between nested containers: OnExit from the control that loses the focus
// outwards to below the first container that also holds the new one, then OnEnter from
// there inwards to the new control; the containers both share hear nothing.

namespace qx::test {
namespace {

class TBox : public TCustomControl {
public:
    explicit TBox(TComponent* owner) : TCustomControl(owner) { SetTabStop(true); }
};

class FocusChainTest : public UiTest {
protected:
    // Form
    //   Outer1: Inner1: A
    //   Outer2: Inner2: B, B2
    //   C
    void SetUp() override {
        UiTest::SetUp();
        Form = NewForm(300, 200);
        Outer1 = Add("Outer1", Form, 0, 0, 140, 90);
        Inner1 = Add("Inner1", Outer1, 5, 5, 120, 70);
        A = Add("A", Inner1, 5, 5, 40, 20);
        Outer2 = Add("Outer2", Form, 150, 0, 140, 90);
        Inner2 = Add("Inner2", Outer2, 5, 5, 120, 70);
        B = Add("B", Inner2, 5, 5, 40, 20);
        B2 = Add("B2", Inner2, 5, 35, 40, 20);
        C = Add("C", Form, 10, 120, 40, 20);
        C->SetFocus();
        Pump();
        Events.clear();
    }
    TBox* Add(const char* name, TWinControl* parent, int x, int y, int w, int h) {
        auto* b = new TBox(Form);
        b->SetName(name);
        b->SetBounds(x, y, w, h);
        b->SetParent(parent);
        b->OnEnter = [this](TObject* s) { Events.push_back("enter " + Name(s)); };
        b->OnExit = [this](TObject* s) { Events.push_back("exit " + Name(s)); };
        return b;
    }
    static std::string Name(TObject* s) { return static_cast<TComponent*>(s)->Name(); }

    TForm* Form = nullptr;
    TBox *Outer1 = nullptr, *Inner1 = nullptr, *A = nullptr;
    TBox *Outer2 = nullptr, *Inner2 = nullptr, *B = nullptr, *B2 = nullptr, *C = nullptr;
    std::vector<std::string> Events;
};

TEST_F(FocusChainTest, EnterRunsInwardsAndExitOutwards) {
    using Steps = std::vector<std::string>;
    struct Move {
        TBox* FocusTarget;
        Steps Expected;
    };
    const std::vector<Move> moves = {
        {A, {"exit C", "enter Outer1", "enter Inner1", "enter A"}},
        {B, {"exit A", "exit Inner1", "exit Outer1", "enter Outer2", "enter Inner2", "enter B"}},
        {B2, {"exit B", "enter B2"}}, // the containers both share hear nothing
        {Inner2, {"exit B2"}},        // into the container that held the focus
        {C, {"exit Inner2", "exit Outer2", "enter C"}},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(Name(m.FocusTarget));
        m.FocusTarget->SetFocus();
        Pump();
        EXPECT_TRUE(m.FocusTarget->Focused());
        EXPECT_EQ(Events, m.Expected);
        Events.clear();
    }
}

} // namespace
} // namespace qx::test
