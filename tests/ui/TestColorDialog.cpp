/*
 * Runs TColorDialog by script and checks the colour it leaves behind. Execute() does not return
 * until the dialog has ended, so a test hands over a list of steps that are carried out on the
 * open form in the meantime. Afterwards it looks at the result, at StillOpen and at the dialog's
 * Color, which may change only when the dialog ends with OK. The last test reads the component
 * from a form description instead.
 */
#include "support/ModalSteps.h"
#include "support/UiFixture.h"
#include "ui/Button.h"
#include "ui/ClassRegistry.h"
#include "ui/ColorDialog.h"
#include "ui/Edit.h"
#include "ui/FormReader.h"
#include "ui/RegisterClasses.h"

namespace qx::test {
namespace {

class ColorDialogTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Main = NewForm(200, 100);
        Dialog = new TColorDialog(Main);
    }
    void TearDown() override {
        // Unhooked before the base class tears down, so that no leftover idle handler runs while
        // the forms go.
        Backend().OnIdle = nullptr;
        UiTest::TearDown();
    }
    bool Execute(std::vector<TModalSteps::Step> steps) {
        TModalSteps modal(Backend());
        const bool result = modal.Run([this] { return Dialog->Execute(); }, std::move(steps));
        // Copied to the fixture because modal ends with this call. True means that the steps ran
        // out while the dialog was still waiting.
        StillOpen = modal.StillOpen;
        Pump();
        return result;
    }
    // A click on the swatch of a colour.
    static TModalSteps::Step ClickSwatch(TColor color) {
        // The colour is captured by value, as the step runs long after ClickSwatch has returned.
        return [color](TForm& f) {
            TControl* swatches = PartOf<TControl>(f, "Swatches");
            // Returns from this step only: the click is left out, but the remaining steps still
            // run.
            ASSERT_NE(swatches, nullptr);
            const TRect r = SwatchRectOf(color);
            InjectClickAt(swatches, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
        };
    }
    static TRect SwatchRectOf(TColor color);

    TForm* Main = nullptr;
    TColorDialog* Dialog = nullptr;
    bool StillOpen = false;
};

// The swatches lie in rows of eight: the sixteen basic colours, then the system colours.
TRect ColorDialogTest::SwatchRectOf(TColor color) {
    // The position in this list is the position on the dialog, so the order has to match the
    // swatches there.
    const TColor basic[] = {clBlack, clMaroon,  clGreen,  clOlive, clNavy, clPurple,
                            clTeal,  clGray,    clSilver, clRed,   clLime, clYellow,
                            clBlue,  clFuchsia, clAqua,   clWhite};
    int index = -1;
    for (int i = 0; i < 16; ++i)
        if (basic[i] == color) index = i;
    const bool system = index < 0;
    // System colours are negative and count from -1, so clWindowText, -9, has index 8. A colour
    // that is neither in the list nor negative has no swatch and must not be passed.
    if (system) index = -color - 1;
    constexpr int W = 22, H = 18, Gap = 4;
    const int top = system ? Gap + 2 * (H + Gap) + 16 : Gap;
    // A swatch takes 26 by 22 pixels with its gap. clRed has index 9, so column 1 and row 1: x = 4
    // + 26 = 30, y = 4 + 22 = 26. The system colours begin at 4 + 44 + 16 = 64.
    const int x = Gap + (index % 8) * (W + Gap), y = top + (index / 8) * (H + Gap);
    return {x, y, x + W, y + H};
}

TEST_F(ColorDialogTest, ASwatchChosenComesBackWithOK) {
    struct Case {
        TColor Swatch;
        const char* Red;
    };
    const Case cases[] = {{clRed, "255"}, {clNavy, "0"}, {clBtnFace, "192"}, {clWhite, "255"}};
    for (const Case& c : cases) {
        // Reset each time, so the colour of the case before cannot pass for a result.
        Dialog->SetColor(clBlack);
        String red;
        const bool ok = Execute({ClickSwatch(c.Swatch),
                                 [&red](TForm& f) { red = PartOf<TEdit>(f, "RedEdit")->Text(); },
                                 ClickPartStep("OKButton")});
        EXPECT_TRUE(ok) << c.Swatch;
        EXPECT_FALSE(StillOpen);
        EXPECT_EQ(Dialog->Color(), c.Swatch) << "a system colour stays one";
        EXPECT_EQ(red, c.Red) << "the parts show the swatch's RGB";
    }
}

TEST_F(ColorDialogTest, TypedPartsMakeTheColour) {
    // Begins with a system colour to show that typed parts replace it with a plain RGB value.
    Dialog->SetColor(clBtnFace);
    const bool ok =
        Execute({RetypeStep("RedEdit", "1"), RetypeStep("GreenEdit", "2"),
                 RetypeStep("BlueEdit", "3"), [](TForm&) { InjectKeyPress(VK_RETURN); }});
    EXPECT_TRUE(ok);
    EXPECT_EQ(Dialog->Color(), RGB(1, 2, 3));
}

TEST_F(ColorDialogTest, CancelEscapeAndTheCloseBoxLeaveTheColour) {
    // Each ending first picks red, since without a change there would be nothing to discard.
    const std::vector<TModalSteps::Step> endings[] = {
        {ClickSwatch(clRed), ClickPartStep("CancelButton")},
        {ClickSwatch(clRed), [](TForm&) { InjectKeyPress(VK_ESCAPE); }},
        {ClickSwatch(clRed), [](TForm& f) { f.Close(); }},
    };
    for (const auto& steps : endings) {
        Dialog->SetColor(clTeal);
        EXPECT_FALSE(Execute(steps));
        EXPECT_FALSE(StillOpen);
        EXPECT_EQ(Dialog->Color(), clTeal);
    }
}

TEST_F(ColorDialogTest, APartOutOfRangeIsRefusedAndTheDialogStaysOpen) {
    Dialog->SetColor(clTeal);
    std::size_t messages = Application()->ShownMessages().size();
    // The click on OK brings up a message box, so the Return of the third step goes there and not
    // to the dialog. The fourth step then finds the dialog, captioned "Farbe", in front again.
    const bool ok = Execute({RetypeStep("GreenEdit", "300"), ClickPartStep("OKButton"),
                             [](TForm&) { InjectKeyPress(VK_RETURN); }, // the message box
                             [](TForm& f) { EXPECT_EQ(f.Caption(), "Farbe"); }});
    EXPECT_FALSE(ok);
    EXPECT_TRUE(StillOpen) << "the dialog waited for a good value";
    ASSERT_EQ(Application()->ShownMessages().size(), messages + 1);
    EXPECT_EQ(Application()->ShownMessages().back().Text,
              "Der Wert muss zwischen 0 und 255 liegen");
    EXPECT_EQ(Dialog->Color(), clTeal);
}

TEST_F(ColorDialogTest, IsARegisteredComponentAFormCanHold) {
    RegisterFrameworkClasses();
    const TClassInfo* cls = FindClass("TColorDialog");
    ASSERT_NE(cls, nullptr);
    const TPropInfo* color = cls->FindProperty("Color");
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->Kind, TPropKind::Color);
    // Reads into the existing Main, which then owns the new dialog; FindComponent finds it by the
    // name in the text.
    ReadComponent(Main,
                  "object Form1: TForm\n"
                  "  object ColorDialog1: TColorDialog\n"
                  "    Color = clRed\n"
                  "    Left = 8\n"
                  "  end\n"
                  "end\n",
                  "test");
    auto* read = dynamic_cast<TColorDialog*>(Main->FindComponent("ColorDialog1"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Color(), clRed);
    // The dialog is no control with bounds, so Left is kept as its design position.
    EXPECT_EQ(read->DesignLeft(), 8);
}

} // namespace
} // namespace qx::test
