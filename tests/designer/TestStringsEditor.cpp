/*
 * Drives the modal strings editor with injected keys and clicks and checks what it leaves in the
 * caller's vector. Each test hands Edit a list and a sequence of steps, which run while
 * TStringsEditor::Execute has its form open. Execute gets the vector by reference, so accepted
 * changes show up in it, while a cancelled run must leave it as it was.
 */
#include "designer/StringsEditor.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ModalSteps.h"
#include "ui/UiFixture.h"

#include <vector>

namespace qx::test {
namespace {

class StringsEditorTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        NewForm(200, 100);
    }
    void TearDown() override {
        Backend().OnIdle = nullptr;
        UiTest::TearDown();
    }
    // Edits `lines` with the steps; the keys go to the text area, which has the focus.
    bool Edit(std::vector<String>& lines, std::vector<TModalSteps::Step> steps) {
        TModalSteps modal(Backend());
        const bool ok =
            modal.Run([&] { return TStringsEditor::Execute(lines, "Items"); }, std::move(steps));
        // Copied out because modal ends with this call, while the tests look at the flag after
        // Edit has returned.
        StillOpen = modal.StillOpen;
        Pump();
        return ok;
    }
    static TModalSteps::Step Keys(std::vector<WPARAM> keys) {
        // The step runs after Keys has returned, so it holds its own copy of the key list.
        return [keys](TForm&) {
            for (WPARAM k : keys)
                InjectKeyPress(k);
        };
    }
    static TModalSteps::Step Typing(const char* text) {
        // Only the pointer is captured: the text must live until the step has run, as a string
        // literal does.
        return [text](TForm&) { InjectTyping(text); };
    }
    static TModalSteps::Step Click(const char* button) {
        // The button is looked up when the step runs, since the form does not exist yet when the
        // steps are listed.
        return [button](TForm& f) { InjectClickAt(PartOf<TControl>(f, button), {10, 10}); };
    }
    bool StillOpen = false;
};

TEST_F(StringsEditorTest, TypedLinesComeBackWithOK) {
    std::vector<String> lines = {"eins", "zwei"};
    String count;
    // Return after "zwei" opens a third line for "drei"; Up and Home then lead to the start of
    // "zwei", where "2 " goes in. The label is read before OK closes the form.
    const bool ok =
        Edit(lines, {[](TForm& f) { EXPECT_EQ(f.Caption(), "Items"); }, Keys({VK_RETURN}),
                     Typing("drei"), Keys({VK_UP, VK_HOME}), Typing("2 "),
                     [&count](TForm& f) { count = PartOf<TLabel>(f, "CountLabel")->Caption(); },
                     Click("OKButton")});
    EXPECT_TRUE(ok);
    EXPECT_FALSE(StillOpen);
    EXPECT_EQ(lines, (std::vector<String>{"eins", "2 zwei", "drei"}));
    EXPECT_EQ(count, "3 lines");
}

TEST_F(StringsEditorTest, BackspaceAndDeleteJoinLinesAndEnterSplitsOne) {
    std::vector<String> lines = {"ab", "cd", "ef"};
    // The caret starts at the end: Backspace at the start of "ef" joins it to "cd"; Delete at
    // the end of "ab" joins "cdef" to it; Enter two from the end splits it again.
    EXPECT_TRUE(Edit(lines, {Keys({VK_HOME, VK_BACK, VK_UP, VK_END, VK_DELETE, VK_END, VK_LEFT,
                                   VK_LEFT, VK_RETURN}),
                             [](TForm&) { InjectKeyPress(VK_RETURN, false, true); }}));
    EXPECT_EQ(lines, (std::vector<String>{"abcd", "ef"}));
}

TEST_F(StringsEditorTest, CancelAndEscapeLeaveTheLines) {
    for (auto ending : {Click("CancelButton"), Keys({VK_ESCAPE})}) {
        std::vector<String> lines = {"eins"};
        // Text and a line break go in first, so that each ending has something to discard.
        EXPECT_FALSE(Edit(lines, {Typing("xyz"), Keys({VK_RETURN}), ending}));
        EXPECT_FALSE(StillOpen);
        EXPECT_EQ(lines, std::vector<String>{"eins"});
    }
}

TEST_F(StringsEditorTest, AnEmptyListStaysEmpty) {
    std::vector<String> lines;
    // An empty text has to come back as no lines, not as one empty line.
    EXPECT_TRUE(Edit(lines, {Click("OKButton")}));
    EXPECT_TRUE(lines.empty());
}

} // namespace
} // namespace qx::test
