/*
 * Drives a single-line edit field with injected keys, characters and mouse events, then checks its
 * text, caret, selection and pixels. The fixture puts one field on a form and records the text at
 * each OnChange, so a test can compare the whole sequence of changes. Input is injected into the
 * simulated system and takes effect when messages are pumped, which the helpers do before they
 * return. Keys reach the field only while it has the focus, so tests that type call Focus first;
 * those that set properties from code need not.
 */
#include "rtl/Strings.h"
#include "support/UiFixture.h"
#include "ui/Button.h"
#include "ui/ClassRegistry.h"
#include "ui/Edit.h"
#include "ui/FormReader.h"
#include "ui/RegisterClasses.h"

#include <string>
#include <vector>

namespace qx::test {
namespace {

class EditTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Form = NewForm(200, 100);
        Edit = NewEdit(10, 10, 120);
        // Attached after the field is built, so Changes starts empty. The text is copied at the
        // moment of the event, which keeps intermediate states that the final text would no longer
        // show.
        Edit->OnChange = [this](TObject* sender) {
            EXPECT_EQ(sender, Edit) << "OnChange's Sender";
            Changes.push_back(Edit->Text());
        };
    }
    TEdit* NewEdit(int left, int top, int width) {
        auto* e = new TEdit(Form);
        e->SetBounds(left, top, width, 25);
        e->SetParent(Form);
        Pump();
        return e;
    }
    void Focus(TWinControl* c) {
        c->SetFocus();
        Pump();
    }
    void Type(std::string_view cp1252) {
        // The bytes go through unsigned char because the umlauts lie above 127 and would turn
        // negative where plain char is signed.
        for (unsigned char ch : cp1252)
            System().InjectChar(ch);
        Pump();
    }
    void ShiftKey(WPARAM vk) {
        // Shift has to be down before the key and released after it, or later keys in the same
        // test would extend the selection too. The last Pump delivers the release.
        System().InjectKey(VK_SHIFT, true);
        Key(vk);
        System().InjectKey(VK_SHIFT, false);
        Pump();
    }
    TPoint ScreenOf(TControl* c, int x, int y) { return c->ClientToScreen({x, y}); }

    TForm* Form = nullptr;
    TEdit* Edit = nullptr;
    std::vector<String> Changes;
};

TEST_F(EditTest, TypedCharactersGoInAtTheCaretIncludingGermanLetters) {
    Focus(Edit);
    Type("Gr");
    Type(A("öß"));
    Type("e");
    EXPECT_EQ(Edit->Text(), A("Größe"));
    // The caret counts characters of the one-byte string: G, r, ö, ß and e make 5.
    EXPECT_EQ(Edit->CaretPos(), 5) << "caret after the last character typed";
    Key(VK_HOME);
    Type(A("Ü"));
    EXPECT_EQ(Edit->Text(), A("ÜGröße")) << "typed at the caret, not at the end";
    EXPECT_TRUE(Edit->Modified());
}

// One editing step: a key (with or without Shift) or characters typed.
struct Step {
    // When Chars is set it decides the step, and Vk and Shift are ignored.
    WPARAM Vk = 0;
    bool Shift = false;
    const char* Chars = nullptr;
};

// Start is the text before the steps; the last three fields are the state expected after them.
// SelStart is the left edge of the selection whichever way it was made, and a SelLength of 0 means
// just a caret.
struct EditCase {
    const char* Name;
    const char* Start;
    std::vector<Step> Steps;
    const char* Text;
    int SelStart;
    int SelLength;
};

TEST_F(EditTest, KeysEditAndSelectAsTheSystemsFieldDoes) {
    const Step home{VK_HOME}, end{VK_END}, left{VK_LEFT}, right{VK_RIGHT}, del{VK_DELETE};
    const Step back{VK_BACK};
    const Step sLeft{VK_LEFT, true}, sRight{VK_RIGHT, true}, sHome{VK_HOME, true};
    const Step sEnd{VK_END, true};
    // In "shift left selects backwards" the caret goes from 4 to 2 while the anchor stays at 4,
    // giving start 2 and length 2. In "shift back over the anchor" the anchor is 2 and the caret
    // runs 3, 2, 1, so the selection flips to the other side: start 1, length 1.
    const std::vector<EditCase> cases = {
        {"backspace at the end", "abc", {end, back}, "ab", 2, 0},
        {"backspace at the start does nothing", "abc", {home, back}, "abc", 0, 0},
        {"delete at the start", "abc", {home, del}, "bc", 0, 0},
        {"delete at the end does nothing", "abc", {end, del}, "abc", 3, 0},
        {"left then backspace", "abc", {end, left, back}, "ac", 1, 0},
        {"right then delete", "abc", {home, right, del}, "ac", 1, 0},
        {"left stops at the start", "ab", {home, left, left}, "ab", 0, 0},
        {"right stops at the end", "ab", {end, right}, "ab", 2, 0},
        {"shift left selects backwards", "abcd", {end, sLeft, sLeft}, "abcd", 2, 2},
        {"shift right selects forwards", "abcd", {home, sRight}, "abcd", 0, 1},
        {"shift home selects to the start", "abcd", {end, left, sHome}, "abcd", 0, 3},
        {"shift end selects to the end", "abcd", {home, right, sEnd}, "abcd", 1, 3},
        {"typing replaces the selection",
         "abcd",
         {home, sRight, sRight, {0, false, "X"}},
         "Xcd",
         1,
         0},
        {"delete removes the selection", "abcd", {end, sLeft, sLeft, del}, "ab", 2, 0},
        {"backspace removes the selection", "abcd", {home, sEnd, back}, "", 0, 0},
        {"left collapses a selection to its start",
         "abcd",
         {end, sLeft, sLeft, left},
         "abcd",
         2,
         0},
        {"right collapses a selection to its end", "abcd", {home, sRight, right}, "abcd", 1, 0},
        {"shift back over the anchor",
         "abcd",
         {home, right, right, sRight, sLeft, sLeft},
         "abcd",
         1,
         1},
    };
    Focus(Edit);
    for (const EditCase& c : cases) {
        // Setting the text also puts the caret at the start, so no selection is carried over from
        // the case before. The one Focus above the loop serves all the cases.
        Edit->SetText(c.Start);
        for (const Step& s : c.Steps) {
            if (s.Chars)
                Type(s.Chars);
            else if (s.Shift)
                ShiftKey(s.Vk);
            else
                Key(s.Vk);
        }
        EXPECT_EQ(Edit->Text(), c.Text) << c.Name;
        EXPECT_EQ(Edit->SelStart(), c.SelStart) << c.Name;
        EXPECT_EQ(Edit->SelLength(), c.SelLength) << c.Name;
    }
}

TEST_F(EditTest, SelectionPropertiesReadAndReplaceTheSelectedText) {
    Edit->SetText("Hallo Welt");
    // Positions count from 0: "Hallo " takes 0 to 5, so "Welt" is start 6, length 4. Replacing it
    // with the five letters of "Leute" leaves the caret at 6 + 5 = 11.
    Edit->SetSelStart(6);
    Edit->SetSelLength(4);
    EXPECT_EQ(Edit->SelText(), "Welt");
    Edit->SetSelText("Leute");
    EXPECT_EQ(Edit->Text(), "Hallo Leute");
    EXPECT_EQ(Edit->SelStart(), 11) << "caret after the inserted text";
    EXPECT_EQ(Edit->SelLength(), 0);
    Edit->SelectAll();
    EXPECT_EQ(Edit->SelLength(), 11);
    // SelectAll left the start at 0, so a length of 50 is cut to the 11 characters there are.
    Edit->SetSelLength(50);
    EXPECT_EQ(Edit->SelLength(), 11) << "a length past the end stops at the end";
    Edit->ClearSelection();
    EXPECT_EQ(Edit->Text(), "");
}

TEST_F(EditTest, OnChangeFiresForEveryChangeOfTextAndNotForCaretMoves) {
    Focus(Edit);
    Type("ab");
    Key(VK_LEFT);
    Key(VK_HOME);
    // Selects "ab" from the caret at 0, so the Delete that follows removes both letters in one
    // change and Changes gets a single "".
    ShiftKey(VK_END);
    Key(VK_DELETE);
    Key(VK_DELETE); // nothing left to delete
    Edit->SetText("neu");
    Edit->SetText("neu"); // the same text is no change
    EXPECT_EQ(Changes, (std::vector<String>{"a", "ab", "", "neu"}));
    EXPECT_EQ(Edit->SelStart(), 0) << "setting Text puts the caret at the start";
    EXPECT_FALSE(Edit->Modified()) << "setting Text clears Modified";
}

TEST_F(EditTest, MaxLengthLimitsTypingButNotSettingText) {
    Edit->SetMaxLength(3);
    // The focus is needed for typing only; the limit belongs to the field and holds from the
    // moment it is set.
    Focus(Edit);
    Type("abcde");
    EXPECT_EQ(Edit->Text(), "abc");
    EXPECT_EQ(Changes.size(), 3u) << "refused characters change nothing";
    // Selects the "c". The limit is measured without the selected text, so "Z" fits: 3 - 1 + 1 =
    // 3.
    ShiftKey(VK_LEFT);
    Type("Z");
    EXPECT_EQ(Edit->Text(), "abZ") << "a replaced selection makes room";
    Edit->SetText("langer Text");
    EXPECT_EQ(Edit->Text(), "langer Text") << "Text set from code ignores MaxLength";

    Edit->SetMaxLength(0);
    // One below the limit, so that "y" brings the text to 255 and is taken while "z" is refused.
    Edit->SetText(String(254, 'x'));
    Key(VK_END);
    Type("yz");
    EXPECT_EQ(Edit->Text().size(), 255u) << "0 stands for the short string's 255";
    Edit->SetText(String(300, 'x'));
    EXPECT_EQ(Edit->Text().size(), 255u) << "Text is a short string";
}

TEST_F(EditTest, ReadOnlyMovesTheCaretButKeepsTheText) {
    Edit->SetText("fest");
    Edit->SetReadOnly(true);
    // SetText above has itself fired OnChange, so the record is emptied before the keys are tried.
    Changes.clear();
    Focus(Edit);
    // Each deleting key is pressed where it would have something to remove, Backspace at the end
    // and Delete at the start. Elsewhere the text would stay the same even in a field that can be
    // edited.
    Key(VK_END);
    Type("x");
    Key(VK_BACK);
    Key(VK_HOME);
    Key(VK_DELETE);
    EXPECT_EQ(Edit->Text(), "fest");
    EXPECT_EQ(Edit->CaretPos(), 0);
    EXPECT_TRUE(Changes.empty());
}

TEST_F(EditTest, EnterEscapeAndTabGoToTheForm) {
    auto* ok = new TButton(Form);
    ok->SetBounds(10, 50, 75, 25);
    ok->SetDefault(true);
    ok->SetParent(Form);
    auto* cancel = new TButton(Form);
    cancel->SetBounds(100, 50, 75, 25);
    cancel->SetCancel(true);
    cancel->SetParent(Form);
    std::vector<String> clicks;
    ok->OnClick = [&](TObject*) { clicks.push_back("ok"); };
    cancel->OnClick = [&](TObject*) { clicks.push_back("cancel"); };
    Pump();
    // The field asks for characters and arrow keys, but not for Tab or for all keys. That is what
    // leaves Enter, Escape and Tab to the form, which turns them into the default button, the
    // cancel button and a move of the focus.
    EXPECT_EQ(Edit->Perform(WM_GETDLGCODE), LRESULT(DLGC_WANTCHARS | DLGC_WANTARROWS));
    Focus(Edit);
    Type("a");
    Key(VK_RETURN);
    Key(VK_ESCAPE);
    EXPECT_EQ(clicks, (std::vector<String>{"ok", "cancel"}));
    EXPECT_EQ(Edit->Text(), "a") << "Enter and Escape typed no character";
    Key(VK_TAB);
    EXPECT_TRUE(ok->Focused()) << "Tab moves on";
    EXPECT_EQ(Edit->Text(), "a");
}

TEST_F(EditTest, TabbingInSelectsAllAndAClickPlacesTheCaret) {
    TEdit* second = NewEdit(10, 50, 120);
    second->SetText("zweites Feld");
    Edit->SetText("erstes");
    Focus(Edit);
    Key(VK_TAB);
    ASSERT_TRUE(second->Focused());
    // "zweites Feld" is 7 + 1 + 4 = 12 characters, so the selection covers the whole text.
    EXPECT_EQ(second->SelStart(), 0);
    EXPECT_EQ(second->SelLength(), 12) << "AutoSelect on entering by keyboard";

    // A click between the 2nd and 3rd character of the first field.
    const int x = Edit->XOfChar(2);
    Click(ScreenOf(Edit, x, 5));
    ASSERT_TRUE(Edit->Focused());
    EXPECT_EQ(Edit->SelLength(), 0) << "a click does not select all";
    EXPECT_EQ(Edit->CaretPos(), 2);
    // One pixel right of boundary 4 is still nearer to it than to boundary 5, so the position
    // rounds back to 4.
    EXPECT_EQ(Edit->CharAtX(Edit->XOfChar(4) + 1), 4) << "nearest boundary";

    // Shift+click extends from the caret.
    System().InjectKey(VK_SHIFT, true);
    // The anchor stays where the plain click put it, at 2, and only the caret moves to 5, hence
    // start 2 and length 3.
    Click(ScreenOf(Edit, Edit->XOfChar(5), 5));
    System().InjectKey(VK_SHIFT, false);
    Pump();
    EXPECT_EQ(Edit->SelStart(), 2);
    EXPECT_EQ(Edit->SelLength(), 3);

    second->SetAutoSelect(false);
    // The focus is still in the first field here, so this caret position is set before Tab enters
    // the second one and has to survive the entry.
    second->SetSelStart(3);
    Key(VK_TAB);
    ASSERT_TRUE(second->Focused());
    EXPECT_EQ(second->SelStart(), 3) << "without AutoSelect the caret stays";
    EXPECT_EQ(second->SelLength(), 0) << "without AutoSelect";
}

TEST_F(EditTest, DraggingTheMouseSelects) {
    Edit->SetText("abcdef");
    Focus(Edit);
    const TPoint from = ScreenOf(Edit, Edit->XOfChar(1), 5);
    const TPoint to = ScreenOf(Edit, Edit->XOfChar(4), 5);
    // The press at boundary 1 sets the anchor and the move to boundary 4 with the button held
    // takes the caret along. The caret ends at the moving side, so it is 4 while SelStart is 1.
    System().InjectMouseMove(from);
    System().InjectMouseButton(MouseButton::Left, true, from);
    System().InjectMouseMove(to);
    System().InjectMouseButton(MouseButton::Left, false, to);
    Pump();
    EXPECT_EQ(Edit->SelStart(), 1);
    EXPECT_EQ(Edit->SelLength(), 3);
    EXPECT_EQ(Edit->CaretPos(), 4);
}

TEST_F(EditTest, LongTextScrollsToKeepTheCaretInView) {
    Focus(Edit);
    // Sixty wide letters need far more room than the 120 pixels of the field.
    Type(std::string(60, 'm'));
    const TRect area = Edit->TextArea();
    EXPECT_GT(Edit->ScrollOffset(), 0) << "scrolled after typing past the right edge";
    // XOfChar takes the scrolling into account, so its result can be compared directly with the
    // text area.
    int caret = Edit->XOfChar(Edit->CaretPos());
    EXPECT_GE(caret, area.Left);
    EXPECT_LT(caret, area.Right) << "caret in view at the end";
    Key(VK_HOME);
    EXPECT_EQ(Edit->ScrollOffset(), 0);
    Key(VK_END);
    caret = Edit->XOfChar(Edit->CaretPos());
    EXPECT_LT(caret, area.Right);
    // The caret is one pixel wide and Right is exclusive, so Right - 1 is the last column where it
    // is still in view.
    EXPECT_EQ(caret, area.Right - 1) << "just enough for the caret";
    ShiftKey(VK_HOME);
    Key(VK_DELETE);
    EXPECT_EQ(Edit->ScrollOffset(), 0) << "nothing left to scroll";
}

// Pixels: the field's background, the highlight of a selection, the inverted caret.
TEST_F(EditTest, SelectionIsHighlightedAndTheCaretInvertedWhileFocused) {
    const TColor window = ColorToRGB(clWindow);
    Edit->SetText("a    b");
    Edit->SetSelStart(1);
    // Spaces leave no ink, so a pixel in the middle of the selection shows the pure background or
    // highlight colour. The selection runs from boundary 1 to boundary 5, and the sample lies
    // halfway between them.
    Edit->SetSelLength(4); // the four spaces
    const TRect area = Edit->TextArea();
    const int y = area.Top + 5;
    const int inSelection = (Edit->XOfChar(1) + Edit->XOfChar(5)) / 2;
    EXPECT_EQ(At(Edit, inSelection, y), window) << "HideSelection: no highlight without focus";
    Focus(Edit);
    EXPECT_EQ(At(Edit, inSelection, y), ColorToRGB(clHighlight)) << "selected spaces";
    EXPECT_EQ(At(Edit, Edit->XOfChar(6) + 3, y), window) << "after the text";

    // With no text there is neither ink nor selection around the caret, so the black pixel can
    // only come from the inversion.
    Edit->SetText("");
    const int caretX = Edit->XOfChar(0);
    EXPECT_EQ(At(Edit, caretX, y), ColorToRGB(clBlack)) << "the caret inverts the white";
    EXPECT_EQ(At(Edit, caretX + 1, y), window) << "one pixel wide";
    Focus(Form);
    EXPECT_EQ(At(Edit, caretX, y), window) << "no caret without the focus";
}

TEST_F(EditTest, DisabledTextIsGrey) {
    Edit->SetText("WWW");
    // Collects each pixel in the width of the three letters that differs from the background. The
    // field has no focus here, so no caret pixel gets among them.
    auto inkColours = [&]() {
        std::vector<TColor> ink;
        const TRect area = Edit->TextArea();
        for (int y = area.Top; y < area.Bottom; ++y)
            for (int x = area.Left; x < Edit->XOfChar(3); ++x)
                if (TColor c = At(Edit, x, y); c != ColorToRGB(clWindow)) ink.push_back(c);
        return ink;
    };
    std::vector<TColor> ink = inkColours();
    // Guards front() against an empty vector; the second check below keeps the loop from passing
    // because it had nothing to look at.
    ASSERT_FALSE(ink.empty());
    EXPECT_EQ(ink.front(), ColorToRGB(clWindowText));
    Edit->SetEnabled(false);
    ink = inkColours();
    ASSERT_FALSE(ink.empty());
    for (TColor c : ink)
        ASSERT_EQ(c, ColorToRGB(clGrayText)) << "every inked pixel grey";
}

TEST_F(EditTest, BorderIsTheSunkenClientEdgeOrAPlainLine) {
    // Reads the leftmost column of the window, five pixels down to stay clear of the corner. Pump
    // comes before Compose so that a repaint still waiting in the queue is on the screen when the
    // pixel is read.
    auto outer = [&](TWinControl* c) {
        Pump();
        System().Compose();
        const TRect r = GetWindowRect(c->Handle());
        return PixelToColor(System().Screen().GetPixel(r.Left, r.Top + 5));
    };
    EXPECT_EQ(outer(Edit), ColorToRGB(clBtnShadow)) << "3-D edge";
    // The sunken edge takes 2 pixels on each side, so 4 in width; the plain line takes 1 on each
    // side, so 2.
    EXPECT_EQ(Edit->ClientWidth(), 120 - 4);
    Edit->SetCtl3D(false);
    EXPECT_EQ(outer(Edit), ColorToRGB(clWindowFrame)) << "flat: a frame line";
    EXPECT_EQ(Edit->ClientWidth(), 120 - 2);
    Edit->SetBorderStyle(bsNone);
    EXPECT_EQ(Edit->ClientWidth(), 120);
    // Without a border the leftmost column already belongs to the client area, so it shows the
    // field's own background.
    EXPECT_EQ(outer(Edit), ColorToRGB(clWindow)) << "no border";
}

TEST_F(EditTest, AutoSizeFitsTheHeightToTheFont) {
    const int cell = Edit->Font()->Handle()->Metrics().Height;
    EXPECT_EQ(Edit->Height(), cell + 2 * (2 + TCustomEdit::TextMarginY)) << "3-D edge";
    // A negative height asks for the size of the letters without the internal leading, so the cell
    // comes out taller than 20. The check therefore reads the height from the new font's metrics;
    // the 6 is the 2-pixel edge and a margin of 1, above and below.
    Edit->Font()->SetHeight(-20);
    EXPECT_EQ(Edit->Height(), Edit->Font()->Handle()->Metrics().Height + 6);
    Edit->SetAutoSize(false);
    Edit->SetHeight(40);
    Edit->Font()->SetHeight(-8);
    EXPECT_EQ(Edit->Height(), 40) << "without AutoSize the height stays";
}

TEST_F(EditTest, PasswordCharHidesTheText) {
    Edit->SetPasswordChar('*');
    Edit->SetText("geheim");
    EXPECT_EQ(Edit->Text(), "geheim");
    // Taking the difference of two positions removes the left margin and leaves the bare width of
    // six stars.
    EXPECT_EQ(Edit->XOfChar(6) - Edit->XOfChar(0), Edit->Font()->Handle()->TextWidth("******"))
        << "laid out as stars";
}

TEST_F(EditTest, FormDescriptionSetsTheProperties) {
    // Comes before the reading because the description names its classes as text, and TEdit has to
    // be known by that name to be created.
    RegisterFrameworkClasses();
    TForm form(nullptr);
    ReadComponent(&form,
                  "object F: TForm\n"
                  "  object Edit1: TEdit\n"
                  "    Left = 8\n    Top = 16\n    Width = 100\n    Height = 24\n"
                  "    MaxLength = 12\n    PasswordChar = '*'\n    ReadOnly = True\n"
                  "    TabOrder = 0\n    Text = 'Gr'#246#223'e'\n"
                  "  end\n"
                  "end\n",
                  "Edit.dfm");
    // FindComponent gives the base type, so the cast also checks that the right class was made.
    // TabStop is expected to be true although the description doesn't mention it, since it is the
    // field's default.
    auto* e = dynamic_cast<TEdit*>(form.FindComponent("Edit1"));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Text(), A("Größe"));
    EXPECT_EQ(e->MaxLength(), 12);
    EXPECT_EQ(e->PasswordChar(), '*');
    EXPECT_TRUE(e->ReadOnly());
    EXPECT_TRUE(e->TabStop());
    EXPECT_EQ(e->Left(), 8);
}

} // namespace
} // namespace qx::test
