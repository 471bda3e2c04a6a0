/*
 * Runs the font dialog modally and operates it from inside with a list of steps that click, type
 * or look at its controls. Execute returns only when the modal run is over, so whatever a step
 * finds out is passed back through captured variables. The tests then compare the dialog's Font
 * with what was chosen: OK writes the choice back, while Cancel, Escape or a refused size leave it
 * as it was.
 */
#include "support/ModalSteps.h"
#include "support/UiFixture.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ClassRegistry.h"
#include "ui/Edit.h"
#include "ui/Font.h"
#include "ui/FontDialog.h"
#include "ui/ListBox.h"
#include "ui/RegisterClasses.h"

#include <algorithm>

namespace qx::test {
namespace {

class FontDialogTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Main = NewForm(200, 100);
        // Owned by the form, so the fixture doesn't delete it. The font set here is the known
        // starting point that the tests for cancelled and refused input compare with.
        Dialog = new TFontDialog(Main);
        Dialog->Font()->SetName("System");
        Dialog->Font()->SetHeight(-13);
    }
    void TearDown() override {
        // An idle handler still set must not run while the form and dialog are being taken down,
        // so it goes before the base class does its part.
        Backend().OnIdle = nullptr;
        UiTest::TearDown();
    }
    bool Execute(std::vector<TModalSteps::Step> steps) {
        TModalSteps modal(Backend());
        const bool result = modal.Run([this] { return Dialog->Execute(); }, std::move(steps));
        // Copied out because modal ends with this function. It tells a dialog that was closed from
        // one still open when the steps ran out; Execute returns false in both cases if OK was not
        // accepted.
        StillOpen = modal.StillOpen;
        Pump();
        return result;
    }
    static TModalSteps::Step ClickItem(const char* list, const char* item) {
        // Only the pointers are captured, so list and item must outlive the step; string literals
        // do. The controls are looked up when the step runs, as the dialog is not there yet when
        // the list of steps is written. A failed ASSERT leaves just this step, not the test.
        return [list, item](TForm& f) {
            auto* l = PartOf<TListBox>(f, list);
            ASSERT_NE(l, nullptr) << list;
            const int i = l->Items()->IndexOf(item);
            ASSERT_GE(i, 0) << item;
            const TRect r = l->ItemRect(i);
            InjectClickAt(l, {r.Left + 10, (r.Top + r.Bottom) / 2});
        };
    }

    TForm* Main = nullptr;
    TFontDialog* Dialog = nullptr;
    bool StillOpen = false;
};

TEST_F(FontDialogTest, OffersTheFacesTheLibraryDraws) {
    std::vector<String> faces;
    EXPECT_TRUE(Execute({[&faces](TForm& f) {
                             faces = PartOf<TListBox>(f, "FaceList")->Items()->Lines();
                             EXPECT_EQ(f.Caption(), "Schriftart");
                         },
                         ClickPartStep("OKButton")}));
    EXPECT_EQ(faces, TFontDialog::FaceNames());
    for (const String& face : faces) {
        // Asks for each offered face and checks that the font made has that very name, so the list
        // offers no face that would be replaced by another one.
        LogFont request;
        request.FaceName = face;
        request.Height = -13;
        EXPECT_EQ(Font::Create(request)->ActualFaceName(), face) << "a face of our own";
    }
}

TEST_F(FontDialogTest, TheChoiceComesBackWithOK) {
    Dialog->Font()->SetColor(clRed);
    const bool ok = Execute({ClickItem("FaceList", "Arial"), ClickItem("SizeList", "12"),
                             ClickPartStep("BoldCheck"), ClickPartStep("UnderlineCheck"),
                             ClickPartStep("OKButton")});
    EXPECT_TRUE(ok);
    EXPECT_FALSE(StillOpen);
    const TFont& f = *Dialog->Font();
    EXPECT_EQ(f.Name(), "Arial");
    EXPECT_EQ(f.Size(), 12);
    // 12 points at 96 pixels per inch are 12 * 96 / 72 = 16 pixels, negative because the height is
    // that of the letters and not of the cell.
    EXPECT_EQ(f.Height(), -16);
    EXPECT_EQ(f.Style(), TFontStyles(fsBold | fsUnderline));
    EXPECT_EQ(f.Color(), clRed) << "the colour is not the dialog's to change";
}

TEST_F(FontDialogTest, ATypedSizeIsTakenAndAnUnchangedSizeKeepsTheHeight) {
    // As a size this would be -15 * 72 / 96 = -11.25, which no whole number of points can hold.
    // The height survives OK only if it isn't worked out again from the size shown.
    Dialog->Font()->SetHeight(15); // a cell height: its size is negative
    EXPECT_TRUE(Execute({ClickItem("FaceList", "Courier New"), ClickPartStep("OKButton")}));
    EXPECT_EQ(Dialog->Font()->Height(), 15) << "the size was not touched";
    EXPECT_TRUE(Execute({RetypeStep("SizeEdit", "17"), ClickPartStep("OKButton")}));
    EXPECT_EQ(Dialog->Font()->Size(), 17);
    EXPECT_EQ(Dialog->Font()->Name(), "Courier New");
}

TEST_F(FontDialogTest, ABadSizeIsRefusedAndTheDialogStaysOpen) {
    // The message is in the one-byte code page, where \xfc is ü. The escape ends there because the
    // next letter, l, is no hexadecimal digit.
    const char* cases[][2] = {{"abc", "'abc' ist kein g\xfcltiger Integerwert"},
                              {"0", "Der Wert muss zwischen 1 und 999 liegen"}};
    for (const auto& c : cases) {
        // The list of messages grows from case to case, so the check is for one more than before.
        const std::size_t before = Application()->ShownMessages().size();
        // The third step presses Enter to close the message, not the dialog. After it the steps
        // are used up with the dialog still on the screen, which is why the result is false and
        // StillOpen true.
        const bool ok = Execute({RetypeStep("SizeEdit", c[0]), ClickPartStep("OKButton"),
                                 [](TForm&) { InjectKeyPress(VK_RETURN); }});
        EXPECT_FALSE(ok) << c[0];
        EXPECT_TRUE(StillOpen) << c[0];
        ASSERT_EQ(Application()->ShownMessages().size(), before + 1) << c[0];
        EXPECT_EQ(Application()->ShownMessages().back().Text, c[1]);
        EXPECT_EQ(Dialog->Font()->Height(), -13);
    }
}

TEST_F(FontDialogTest, CancelAndEscapeLeaveTheFont) {
    // Both make the same changes first and differ only in how they leave, so a font altered while
    // choosing would show up either way.
    const std::vector<TModalSteps::Step> endings[] = {
        {ClickItem("FaceList", "Arial"), ClickPartStep("ItalicCheck"),
         ClickPartStep("CancelButton")},
        {ClickItem("FaceList", "Arial"), ClickPartStep("ItalicCheck"),
         [](TForm&) { InjectKeyPress(VK_ESCAPE); }},
    };
    for (const auto& steps : endings) {
        EXPECT_FALSE(Execute(steps));
        EXPECT_FALSE(StillOpen);
        EXPECT_EQ(Dialog->Font()->Name(), "System");
        EXPECT_EQ(Dialog->Font()->Style(), TFontStyles(0));
    }
}

TEST_F(FontDialogTest, TheSampleIsDrawnWithTheChoice) {
    // The sample's ink spreads wider in 24 points than in 8.
    auto inkWidth = [this](const char* size) {
        int width = 0;
        // No step presses OK: the sample is measured while the dialog is open, and the result of
        // the run is of no interest.
        Execute({ClickItem("FaceList", "Arial"), RetypeStep("SizeEdit", size),
                 [this, &width](TForm& f) {
                     TControl* sample = PartOf<TControl>(f, "Sample");
                     System().Compose();
                     const TPoint o = sample->ClientToScreen({0, 0});
                     // Starting values that any inked pixel replaces. If none is found the width
                     // is -1 minus the sample's width, a negative number that fails the first
                     // check below.
                     int first = sample->Width(), last = -1;
                     // The two outermost pixels on each side are left out so that the sample's
                     // border isn't taken for ink.
                     for (int y = 2; y < sample->Height() - 2; ++y)
                         for (int x = 2; x < sample->Width() - 2; ++x)
                             if (System().Screen().GetPixel(o.X + x, o.Y + y) !=
                                 ColorToPixel(clWindow)) {
                                 first = std::min(first, x);
                                 last = std::max(last, x);
                             }
                     width = last - first;
                 }});
        return width;
    };
    const int small = inkWidth("8"), large = inkWidth("24");
    EXPECT_GT(small, 10);
    // Three times the point size should give about three times the width; asking for more than
    // twice leaves room for rounding to whole pixels.
    EXPECT_GT(large, 2 * small);
}

TEST_F(FontDialogTest, IsARegisteredComponent) {
    RegisterFrameworkClasses();
    const TClassInfo* cls = FindClass("TFontDialog");
    ASSERT_NE(cls, nullptr);
    const TPropInfo* font = cls->FindProperty("Font");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Kind, TPropKind::Object);
    // Compares pointers, so the property must hand out the dialog's own font object. With a copy,
    // changes made through the property would not reach the dialog.
    EXPECT_EQ(font->GetObject(*Dialog), Dialog->Font());
}

} // namespace
} // namespace qx::test
