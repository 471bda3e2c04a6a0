#include "rtl/Exceptions.h"
#include "support/UiFixture.h"
#include "ui/AlignLock.h"
#include "ui/Panel.h"

#include <stdexcept>
#include <string>

namespace qx::test {
namespace {

// A container whose alignment can be made to fail.
class TFailingPanel : public TPanel {
public:
    using TPanel::TPanel;
    bool Fail = false;
    void AlignControls(TControl* control, TRect* rect) override {
        if (Fail) throw EInvalidOperation("alignment failed");
        TPanel::AlignControls(control, rect);
    }
};

// A box of 200 x 150 with a child aligned to its top: the child's width follows the box's
// whenever the box aligns.
class AlignLockTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Form = NewForm(300, 200);
        Box = new TFailingPanel(Form);
        Box->SetBevelOuter(bvNone); // the child spans the whole box
        Box->SetBounds(0, 0, 200, 150);
        Box->SetParent(Form);
        Child = new TPanel(Form);
        Child->SetParent(Box);
        Child->SetAlign(alTop);
        Pump();
    }
    // The box aligns again once it is no longer locked.
    void ExpectUnlocked(int width) {
        Box->SetWidth(width);
        EXPECT_EQ(Child->Width(), width) << "the box aligns again";
    }
    TForm* Form = nullptr;
    TFailingPanel* Box = nullptr;
    TPanel* Child = nullptr;
};

TEST_F(AlignLockTest, HoldsTheAlignmentUntilTheOutermostLockIsReleased) {
    ASSERT_EQ(Child->Width(), 200);
    {
        TAlignLock outer(*Box);
        Box->SetWidth(250);
        EXPECT_EQ(Child->Width(), 200) << "held";
        {
            TAlignLock inner(*Box);
            Box->SetWidth(260);
            inner.Release();
        }
        EXPECT_EQ(Child->Width(), 200) << "still held by the outer lock";
        outer.Release();
        EXPECT_EQ(Child->Width(), 260) << "aligned once at the end";
    }
    ExpectUnlocked(240);
}

TEST_F(AlignLockTest, AnExceptionInsideEndsTheLockAndAligns) {
    try {
        TAlignLock lock(*Box);
        Box->SetWidth(250);
        throw std::runtime_error("inside");
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "inside");
    }
    EXPECT_EQ(Child->Width(), 250) << "aligned on the way out";
    ExpectUnlocked(230);
}

// Release hands a failed alignment to the caller; on the way out of an exception the lock keeps
// it to itself, so that the exception on its way is the one that arrives.
TEST_F(AlignLockTest, AFailedAlignmentReachesTheCallerOnlyThroughRelease) {
    {
        TAlignLock lock(*Box);
        Box->SetWidth(250);
        Box->Fail = true;
        EXPECT_THROW(lock.Release(), EInvalidOperation);
    }
    Box->Fail = false;
    ExpectUnlocked(230);
    try {
        TAlignLock lock(*Box);
        Box->SetWidth(250);
        Box->Fail = true;
        throw std::runtime_error("inside");
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "inside") << "not the alignment's";
    }
    Box->Fail = false;
    ExpectUnlocked(220);
}

} // namespace
} // namespace qx::test
