/*
 * Exercises the picture button from outside: injected mouse and key input on one side, pixels read
 * back and properties on the other. NewButton gives each button a handler that records its clicks
 * in Clicks, and the tests count them there. Painting tests take the glyph's place from
 * CalcLayout, the same static method whose numbers have a test of their own, so a layout error
 * would show there first. Focus matters throughout: it decides which button is active, and the
 * active button has an additional outline that moves its bevel inwards.
 */
#include "rtl/Strings.h"
#include "support/ClassDefaults.h"
#include "support/UiFixture.h"
#include "ui/BitBtn.h"
#include "ui/Canvas.h"
#include "ui/ClassRegistry.h"
#include "ui/CustomControl.h"
#include "ui/FormReader.h"
#include "ui/GroupBox.h"

#include <vector>

namespace qx::test {
namespace {

// A focusable control that is no button.
class TEditLike : public TCustomControl {
public:
    // As a tab stop it can take the focus away from the buttons, which the tests of the default
    // button need.
    explicit TEditLike(TComponent* owner) : TCustomControl(owner) { SetTabStop(true); }
};

class BitBtnTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Form = NewForm(200, 120);
    }
    // Creates a button owned by Form and pumps, so it is ready for input and for reading pixels on
    // return. The handler also checks that the sender is the button itself.
    TBitBtn* NewButton(int left, int top, int width = 60, int height = 30) {
        auto* b = new TBitBtn(Form);
        b->SetBounds(left, top, width, height);
        b->SetParent(Form);
        b->OnClick = [this, b](TObject* sender) {
            EXPECT_EQ(sender, b);
            Clicks.push_back(b);
        };
        Pump();
        return b;
    }
    TPoint Screen(TControl* c, int x, int y) { return c->ClientToScreen({x, y}); }
    // The letter arrives while Alt is still held down; the final Pump handles the release, so that
    // no Alt state reaches the next step.
    void PressAlt(WPARAM letter) {
        System().InjectKey(VK_MENU, true);
        Key(letter);
        System().InjectKey(VK_MENU, false);
        Pump();
    }
    int ClicksOf(TBitBtn* b) const { return int(std::count(Clicks.begin(), Clicks.end(), b)); }

    TForm* Form = nullptr;
    std::vector<TBitBtn*> Clicks;
};

// System colours are resolved to plain RGB here, because the tests compare them with the colours
// of painted pixels.
const TColor White = ColorToRGB(clBtnHighlight);
const TColor Gray = ColorToRGB(clBtnShadow);
const TColor Face = ColorToRGB(clBtnFace);

TEST_F(BitBtnTest, CloseKindGivesCaptionPictureAndClosesItsForm) {
    TForm* second = nullptr;
    Application()->CreateForm(second);
    second->SetBounds(300, 300, 200, 120);
    second->Show();
    Pump();
    auto* b = new TBitBtn(second);
    b->SetBounds(10, 10, 90, 40);
    b->SetParent(second);
    b->SetKind(bkClose);
    EXPECT_EQ(b->Caption(), A("&Schließen"));
    EXPECT_EQ(b->Kind(), bkClose);
    // The kind carries no modal result, so the close has to come from the click itself and works
    // on a form that is not shown modally.
    EXPECT_EQ(b->ModalResult(), mrNone);
    EXPECT_EQ(b->NumGlyphs(), 2) << "normal and disabled image";
    ASSERT_FALSE(b->Glyph()->Empty());
    // Two square images side by side make the picture twice as wide as it is high.
    EXPECT_EQ(b->Glyph()->Width(), 2 * b->Glyph()->Height());
    const Surface& img = b->Glyph()->Image();
    // Reads the bottom left pixel, whose colour is the one left out when the glyph is drawn.
    EXPECT_EQ(PixelToColor(img.GetPixel(0, img.Height() - 1)), clOlive)
        << "a transparent background";
    Pump();
    Click(Screen(b, 45, 20));
    EXPECT_FALSE(second->Visible()) << "the click closed the form";
    EXPECT_FALSE(Application()->Terminated()) << "not the main form";
}

TEST_F(BitBtnTest, AltWithTheAcceleratorClicksTheButton) {
    TBitBtn* other = NewButton(10, 50);
    other->SetCaption("&Weiter");
    TBitBtn* close = NewButton(100, 50);
    close->SetKind(bkClose);
    // The focus stays on the other button, so Alt+S further down has to find its button by the
    // accelerator and not by the focus.
    other->SetFocus();
    PressAlt('X');
    EXPECT_FALSE(Application()->Terminated()) << "no button has X";
    EXPECT_TRUE(Clicks.empty());
    PressAlt('W');
    EXPECT_EQ(ClicksOf(other), 1) << "Alt+W";
    PressAlt('S');
    EXPECT_TRUE(Application()->Terminated()) << "Alt+S closed the main form";
}

// An accelerator is the character after a single ampersand, in either case. A doubled ampersand is
// a literal one: in "Fish && &Chips" only the C counts, and "&&x" has none. An ampersand at the
// end of the caption marks nothing.
TEST_F(BitBtnTest, AcceleratorRule) {
    struct Case {
        const char* Caption;
        char Key;
        bool Expected;
    };
    const Case cases[] = {
        {"&Schließen", 's', true},     {"&Schließen", 'S', true},
        {"&Schließen", 'c', false},    {"Fish && &Chips", 'c', true},
        {"Fish && Chips", 'c', false}, {"&&x", 'x', false},
        {"Ende&", 'e', false},         {"", 'a', false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsAccel(WPARAM(c.Key), A(c.Caption)), c.Expected) << c.Caption << " " << c.Key;
}

TEST_F(BitBtnTest, EnterClicksTheActiveButtonEscapeOnlyACancelButton) {
    TBitBtn* a = NewButton(10, 10);
    TBitBtn* b = NewButton(10, 50);
    a->SetFocus();
    Pump();
    Key(VK_ESCAPE);
    EXPECT_TRUE(Clicks.empty()) << "no cancel button";
    Key(VK_RETURN);
    EXPECT_EQ(ClicksOf(a), 1) << "Enter: the focused button";
    // From here on b has the cancel role without the focus, which shows that Escape goes by the
    // role while Enter went by the focus.
    b->SetCancel(true);
    Key(VK_ESCAPE);
    EXPECT_EQ(ClicksOf(b), 1) << "Escape: the cancel button, though not focused";
    EXPECT_EQ(ClicksOf(a), 1);

    // With a control that is no button focused, Enter goes to the default button.
    auto* edit = new TEditLike(Form);
    edit->SetBounds(100, 10, 40, 20);
    edit->SetParent(Form);
    edit->SetFocus();
    Pump();
    Key(VK_RETURN);
    // The total is still the one click of each button from above, so this Enter clicked nothing.
    EXPECT_EQ(Clicks.size(), 2u) << "no default button yet";
    b->SetDefault(true);
    EXPECT_TRUE(b->Active());
    Key(VK_RETURN);
    EXPECT_EQ(ClicksOf(b), 2) << "the default button";
    // Button b stays the default, but a focused button takes the active state from it, and Enter
    // follows the active state.
    a->SetFocus();
    Pump();
    EXPECT_FALSE(b->Active()) << "another button has the focus";
    Key(VK_RETURN);
    EXPECT_EQ(ClicksOf(a), 2);
}

// Column 1 at half height tells the states apart: an active button has its second black outline
// there, any other the white highlight of its bevel. The default button is active only while no
// other button has the focus.
TEST_F(BitBtnTest, ActiveButtonHasTheThickOutline) {
    TBitBtn* a = NewButton(10, 10);
    TBitBtn* b = NewButton(10, 50);
    b->SetDefault(true);
    a->SetFocus();
    EXPECT_EQ(At(a, 1, 15), ColorToRGB(clBlack)) << "focused: second outline";
    EXPECT_EQ(At(b, 1, 15), White) << "default, but a button has the focus";
    EXPECT_EQ(At(a, 0, 0), Face) << "the corners are left out";
    auto* edit = new TEditLike(Form);
    edit->SetBounds(100, 10, 40, 20);
    edit->SetParent(Form);
    edit->SetFocus();
    EXPECT_EQ(At(a, 1, 15), White) << "no longer focused";
    EXPECT_EQ(At(b, 1, 15), ColorToRGB(clBlack)) << "the default button is active again";
}

TEST_F(BitBtnTest, PressedWhileHeldInsideClickOnlyOnReleaseInside) {
    TBitBtn* b = NewButton(10, 10);
    // The button is 60 wide, so x = 80 is beyond its right edge at the same height.
    const TPoint inside = Screen(b, 30, 15), outside = Screen(b, 80, 15);
    System().InjectMouseMove(inside);
    System().InjectMouseButton(MouseButton::Left, true, inside);
    Pump();
    EXPECT_TRUE(b->Down());
    // The press gave the button the focus, so the outline takes columns 0 and 1 and the bevel is
    // read in column 2.
    EXPECT_EQ(At(b, 2, 15), Gray) << "sunken face";
    System().InjectMouseMove(outside);
    Pump();
    EXPECT_FALSE(b->Down()) << "the mouse left it";
    EXPECT_EQ(At(b, 2, 15), White) << "raised again (inside the focus outline)";
    System().InjectMouseMove(inside);
    Pump();
    EXPECT_TRUE(b->Down()) << "back inside";
    // The move comes before the release, so the button is already up when the mouse button goes up
    // outside, and no click follows.
    System().InjectMouseMove(outside);
    System().InjectMouseButton(MouseButton::Left, false, outside);
    Pump();
    EXPECT_FALSE(b->Down());
    EXPECT_TRUE(Clicks.empty()) << "released outside";
    Click(inside);
    EXPECT_EQ(ClicksOf(b), 1);
    EXPECT_TRUE(b->Focused()) << "a press takes the focus";
}

TEST_F(BitBtnTest, SpacePressesAndReleases) {
    TBitBtn* b = NewButton(10, 10);
    b->SetFocus();
    Pump();
    System().InjectKey(VK_SPACE, true);
    Pump();
    EXPECT_TRUE(b->Down());
    EXPECT_TRUE(Clicks.empty()) << "the click comes with the release";
    System().InjectKey(VK_SPACE, false);
    Pump();
    EXPECT_FALSE(b->Down());
    EXPECT_EQ(ClicksOf(b), 1);
}

TEST_F(BitBtnTest, PressedContentMovesOnePixelRightAndDown) {
    TBitBtn* b = NewButton(10, 10, 40, 30);
    TBitmap glyph;
    glyph.SetSize(8, 8);
    glyph.Canvas()->Brush()->SetColor(clBlue);
    glyph.Canvas()->FillRect({0, 0, 8, 8});
    // The bottom left pixel sets the transparent colour. Without this red dot that colour would be
    // blue and the whole glyph would vanish.
    glyph.Canvas()->SetPixel(0, 7, clRed); // transparent
    b->SetGlyph(&glyph);
    // The area is the 40 x 30 button less one pixel on each side, with no caption, so the probes
    // below follow the layout instead of fixed numbers.
    const TPoint g =
        TBitBtn::CalcLayout({1, 1, 39, 29}, {8, 8}, {0, 0}, blGlyphLeft, -1, 4).GlyphPos;
    EXPECT_EQ(At(b, g.X + 1, g.Y + 1), ColorToRGB(clBlue));
    // The 8 pixel wide glyph covers g.X to g.X + 7, so offset 8 is the first column past it.
    // Pressed, it covers g.X + 1 to g.X + 8: the same pixel turns blue and the old left column
    // shows the face.
    EXPECT_EQ(At(b, g.X + 8, g.Y + 8), Face) << "past the glyph";
    System().InjectMouseButton(MouseButton::Left, true, Screen(b, 20, 15));
    Pump();
    EXPECT_EQ(At(b, g.X + 8, g.Y + 8), ColorToRGB(clBlue)) << "moved with the press";
    EXPECT_EQ(At(b, g.X, g.Y + 2), Face) << "left column free";
    System().InjectMouseButton(MouseButton::Left, false, Screen(b, 20, 15));
    Pump();
}

TEST_F(BitBtnTest, TheBottomLeftColourOfTheGlyphIsNotDrawn) {
    TBitBtn* b = NewButton(10, 10, 40, 30);
    TBitmap glyph;
    glyph.SetSize(8, 8);
    glyph.Canvas()->Brush()->SetColor(clRed);
    glyph.Canvas()->FillRect({0, 0, 8, 8});
    glyph.Canvas()->Brush()->SetColor(clBlue);
    // Leaves a red frame two pixels wide around a blue square of 4 x 4. Offset 3 therefore falls
    // into the blue and offset 1 into the frame.
    glyph.Canvas()->FillRect({2, 2, 6, 6});
    b->SetGlyph(&glyph);
    EXPECT_EQ(b->NumGlyphs(), 1) << "square: one image";
    const TPoint g =
        TBitBtn::CalcLayout({1, 1, 39, 29}, {8, 8}, {0, 0}, blGlyphLeft, -1, 4).GlyphPos;
    EXPECT_EQ(At(b, g.X + 3, g.Y + 3), ColorToRGB(clBlue)) << "the picture";
    EXPECT_EQ(At(b, g.X + 1, g.Y + 1), Face) << "its transparent colour shows the face";
    // Looks at the whole button, because a single red pixel anywhere would mean that the
    // transparent colour was painted.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_NE(At(b, x, y), ColorToRGB(clRed)) << x << "," << y;
}

TEST_F(BitBtnTest, DisabledShowsTheSecondImageOrAGreyedOne) {
    TBitBtn* b = NewButton(10, 10, 40, 30);
    TBitmap glyph;
    // At 16 x 8 the picture counts as two images of 8 x 8, green for enabled and blue for
    // disabled. The red pixel at the bottom left of the first one keeps green from being the
    // transparent colour.
    glyph.SetSize(16, 8);
    glyph.Canvas()->Brush()->SetColor(clGreen);
    glyph.Canvas()->FillRect({0, 0, 8, 8});
    glyph.Canvas()->Brush()->SetColor(clBlue);
    glyph.Canvas()->FillRect({8, 0, 16, 8});
    glyph.Canvas()->SetPixel(0, 7, clRed);
    b->SetGlyph(&glyph);
    EXPECT_EQ(b->NumGlyphs(), 2) << "twice as wide as high: two images";
    const TPoint g =
        TBitBtn::CalcLayout({1, 1, 39, 29}, {8, 8}, {0, 0}, blGlyphLeft, -1, 4).GlyphPos;
    EXPECT_EQ(At(b, g.X + 4, g.Y + 4), ColorToRGB(clGreen)) << "enabled: first image";
    b->SetEnabled(false);
    EXPECT_EQ(At(b, g.X + 4, g.Y + 4), ColorToRGB(clBlue)) << "disabled: second image";
    b->SetNumGlyphs(1);
    // Only the left half counts now, 16 wide: the dark green is embossed in the shadow colour.
    const TPoint g1 =
        TBitBtn::CalcLayout({1, 1, 39, 29}, {16, 8}, {0, 0}, blGlyphLeft, -1, 4).GlyphPos;
    EXPECT_EQ(At(b, g1.X + 4, g1.Y + 4), Gray) << "greyed picture";
    // The picture's last pixel is at offset 15, 7, so offset 16, 8 can be reached only by a copy
    // shifted by one pixel.
    EXPECT_EQ(At(b, g1.X + 16, g1.Y + 8), White) << "its highlight, one pixel down and right";
    // A number above the maximum is cut down to it and not refused.
    b->SetNumGlyphs(9);
    EXPECT_EQ(b->NumGlyphs(), TBitBtn::MaxNumGlyphs);
}

TEST_F(BitBtnTest, DisabledCaptionIsEmbossed) {
    TBitBtn* b = NewButton(10, 10, 60, 30);
    b->SetCaption("III");
    b->SetEnabled(false);
    int shadow = 0, black = 0;
    // Stays three pixels away from the edges, because the bevel also uses the shadow colour and
    // the outline may be black; only the caption's pixels should count.
    for (int y = 3; y < 27; ++y)
        for (int x = 3; x < 57; ++x) {
            const TColor c = At(b, x, y);
            shadow += c == Gray;
            black += c == ColorToRGB(clBlack);
        }
    EXPECT_GT(shadow, 0) << "grey text";
    EXPECT_EQ(black, 0) << "no black text";
}

TEST_F(BitBtnTest, LayoutFollowsMarginAndSpacing) {
    // A margin or spacing of -1 asks for centring. With spacing 4 the group is 16 + 4 + 30 = 50
    // wide, so it starts at (100 - 50) / 2 = 25 and the text at 45. With both at -1 the free 100 -
    // 46 = 54 pixels split into three gaps of 18, which gives 18 and 52. With margin 2 the glyph
    // ends at 18, and the text is centred in the remaining 82: 18 + 26 = 44.
    struct Case {
        const char* Name;
        TButtonLayout Layout;
        int Margin, Spacing;
        TSize Text;
        TPoint Glyph, TextPos;
    };
    // A 100 x 40 face, a 16 x 16 glyph.
    const Case cases[] = {
        {"centred group", blGlyphLeft, -1, 4, {30, 16}, {25, 12}, {45, 12}},
        {"all centred", blGlyphLeft, -1, -1, {30, 16}, {18, 12}, {52, 12}},
        {"fixed margin", blGlyphLeft, 2, -1, {30, 16}, {2, 12}, {44, 12}},
        {"glyph right", blGlyphRight, -1, 4, {30, 16}, {59, 12}, {25, 12}},
        {"glyph on top", blGlyphTop, -1, 4, {30, 16}, {42, 2}, {35, 22}},
        {"no caption", blGlyphLeft, -1, 4, {0, 0}, {42, 12}, {58, 20}},
    };
    // On the right, the text comes first at 25 and the glyph follows at 25 + 30 + 4 = 59. On top,
    // the heights add up to 16 + 4 + 16 = 36, so the glyph starts at 2 and the text at 22, each
    // centred across. Without a caption the spacing does not count: the glyph alone is centred at
    // 42, and the empty text sits right behind it at 58.
    for (const Case& c : cases) {
        const auto at =
            TBitBtn::CalcLayout({0, 0, 100, 40}, {16, 16}, c.Text, c.Layout, c.Margin, c.Spacing);
        EXPECT_EQ(at.GlyphPos, c.Glyph) << c.Name;
        EXPECT_EQ(at.TextRect.TopLeft(), c.TextPos) << c.Name;
    }
}

TEST_F(BitBtnTest, KindSetsItsSettingsAndFallsBackToCustom) {
    TBitBtn* b = NewButton(10, 10);
    b->SetKind(bkOK);
    EXPECT_TRUE(b->Default());
    EXPECT_FALSE(b->Cancel());
    EXPECT_EQ(b->ModalResult(), mrOk);
    // Changing the kind also takes back what the former one had set: Default goes off as Cancel
    // comes on.
    b->SetKind(bkCancel);
    EXPECT_FALSE(b->Default());
    EXPECT_TRUE(b->Cancel());
    EXPECT_EQ(b->Caption(), A("Abbrechen"));
    // Setting by hand a property that belongs to the kind makes the button custom, while the
    // caption test above shows what the kind itself had set.
    b->SetModalResult(mrNone);
    EXPECT_EQ(b->Kind(), bkCustom) << "its modal result changed";
    // Starts again from a predefined kind, otherwise the fall back to bkCustom through the glyph
    // could not be seen.
    b->SetKind(bkClose);
    TBitmap own;
    own.SetSize(4, 4);
    b->SetGlyph(&own);
    EXPECT_EQ(b->Kind(), bkCustom) << "its picture changed";
    b->SetKind(bkYes);
    EXPECT_EQ(b->Kind(), bkYes);
}

TEST_F(BitBtnTest, ClickHandsTheModalResultToTheForm) {
    TBitBtn* b = NewButton(10, 10);
    b->SetModalResult(mrRetry);
    // Calls the method directly, so neither the mouse nor the focus has a part in it; the form's
    // result and the handler are both served.
    b->Click();
    EXPECT_EQ(Form->ModalResult(), mrRetry);
    EXPECT_EQ(ClicksOf(b), 1);
}

TEST_F(BitBtnTest, FreshButtonHasItsPublishedDefaults) {
    TBitBtn b(nullptr);
    EXPECT_TRUE(b.TabStop());
    // Compares with an empty list, so that a failure prints the mismatches themselves.
    EXPECT_EQ(DefaultMismatches(b, TBitBtn::StaticClassInfo(), "TBitBtn."),
              std::vector<std::string>());
}

TEST_F(BitBtnTest, LoadedKindKeepsAStreamedCaptionAndTabsSkipTheGroupBox) {
    // The reader has to find the classes by the names in the text, so they are registered before
    // reading.
    RegisterClasses({&TBitBtn::StaticClassInfo(), &TGroupBox::StaticClassInfo()});
    TForm* f = nullptr;
    Application()->CreateForm(f);
    // Ende has a kind but no caption, so it gets the kind's. In Fertig the caption comes before
    // the kind, so setting the kind afterwards must not overwrite it. The tab orders put the group
    // box at 1, between the buttons First at 0 and Ende at 2.
    ReadComponent(f,
                  "object F: TForm\n"
                  "  object First: TBitBtn\n"
                  "    Left = 10\n Top = 10\n Width = 60\n Height = 30\n"
                  "    TabOrder = 0\n"
                  "  end\n"
                  "  object Box: TGroupBox\n"
                  "    Left = 80\n Top = 10\n Width = 60\n Height = 60\n"
                  "    Caption = 'Box'\n"
                  "    TabOrder = 1\n"
                  "  end\n"
                  "  object Ende: TBitBtn\n"
                  "    Left = 10\n Top = 50\n Width = 60\n Height = 30\n"
                  "    TabOrder = 2\n"
                  "    Kind = bkClose\n"
                  "  end\n"
                  "  object Fertig: TBitBtn\n"
                  "    Caption = 'Fertig'\n"
                  "    Kind = bkOK\n"
                  "  end\n"
                  "end\n",
                  "Test.dfm");
    auto* first = dynamic_cast<TBitBtn*>(f->FindComponent("First"));
    auto* close = dynamic_cast<TBitBtn*>(f->FindComponent("Ende"));
    auto* done = dynamic_cast<TBitBtn*>(f->FindComponent("Fertig"));
    // The casts give null for a missing component or one of another class, so the test stops here
    // before using them.
    ASSERT_TRUE(first && close && done);
    EXPECT_EQ(close->Caption(), A("&Schließen")) << "no caption streamed: the kind's";
    EXPECT_EQ(done->Caption(), "Fertig") << "a streamed caption stays";
    EXPECT_TRUE(done->Default());
    f->SetBounds(50, 50, 200, 150);
    f->Show();
    first->SetFocus();
    Pump();
    // One Tab from order 0 lands on order 2, which is possible only if the group box at 1 is
    // passed over.
    Key(VK_TAB);
    EXPECT_TRUE(close->Focused()) << "the group box is no tab stop";
}

} // namespace
} // namespace qx::test
