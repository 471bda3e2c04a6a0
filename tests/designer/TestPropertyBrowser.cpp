/*
 * Drives a property inspector with injected clicks, keys and typing, and checks what its rows
 * show, what it reports and what reaches the components. A fixture holds a small form with the
 * inspector beside it; input is injected and then pumped, so that it has been handled before the
 * checks look. An edit leaves the inspector through a callback, as a property path with its text
 * or as an event with a handler name, and the callback does the actual change. Dialogs and message
 * boxes run their own modal loop, so the answers to them are handed over beforehand as steps. The
 * last test needs no form: it checks how typed text is converted to and from the text form of a
 * value.
 */
#include "designer/Document.h"
#include "designer/PropertyBrowser.h"
#include "designer/PropertyEditors.h"
#include "designer/StringsEditor.h"
#include "rtl/Drives.h"
#include "support/ModalSteps.h"
#include "support/ScratchDrive.h"
#include "support/UiFixture.h"
#include "ui/BitBtn.h"
#include "ui/Bitmap.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ClassRegistry.h"
#include "ui/Edit.h"
#include "ui/Font.h"
#include "ui/FormReader.h"
#include "ui/Label.h"
#include "ui/ListBox.h"
#include "ui/Memo.h"
#include "ui/RegisterClasses.h"
#include "ui/SpeedButton.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <stdlib.h>
#include <utility>
#include <vector>

namespace qx::test {
namespace {

// A form with a button and a check box under an inspector; OnModify records each change and
// applies it to every selected component, as the designer does.
class PropertyBrowserTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        RegisterFrameworkClasses();
        Host = NewForm(300, 200);
        Button = new TButton(Host);
        Button->SetName("Button1");
        Button->SetCaption("Button1");
        Button->SetBounds(8, 16, 75, 25);
        Button->SetParent(Host);
        Check = new TCheckBox(Host);
        Check->SetName("CheckBox1");
        Check->SetCaption("CheckBox1");
        Check->SetBounds(8, 56, 97, 17);
        Check->SetParent(Host);

        Inspector = new TPropertyBrowser(Host);
        Inspector->SetLeft(420);
        Inspector->SetTop(20);
        Inspector->SetClientHeight(600);
        // The change is recorded before it is applied, and once per call however many components
        // are selected. A test can therefore tell one edit of two components from two edits.
        Inspector->OnModify = [this](const String& path, const String& text) {
            Changes.emplace_back(path, text);
            for (TComponent* c : Inspector->Selection())
                SetPropertyText(*c, path, text, Host);
        };
        Inspector->Show();
        Pump();
    }
    void TearDown() override {
        // The idle callback is dropped before the base class tears down, so one left over from a
        // test cannot run during the tear-down.
        Backend().OnIdle = nullptr;
        UiTest::TearDown();
    }

    // The row of a property (of a set member), asserted to be there.
    int RowOf(const String& path, const String& member = "") {
        // An ASSERT macro cannot be used in a function that returns a value, so a missing row is
        // recorded as a failure and -1 is still returned. A caller that goes on to index with the
        // result has to expect that.
        const int i = Inspector->FindRow(path, member);
        EXPECT_GE(i, 0) << path << " " << member;
        return i;
    }
    // A point in the grid's client coordinates, halfway down the row: a row from 32 to 48 gives a
    // Y of 40. The 30 pixels from the left put the click on the name; the +/- box of a top-level
    // row is clicked at half of LevelIndent instead.
    TPoint NameCell(int row) {
        const TRect r = Inspector->RowRect(row);
        return {r.Left + 30, (r.Top + r.Bottom) / 2};
    }
    // Measured from the value column's present position, so the point stays right after the
    // divider has been dragged.
    TPoint ValueCell(int row) {
        const TRect r = Inspector->RowRect(row);
        return {Inspector->ValueColumnX() + 10, (r.Top + r.Bottom) / 2};
    }
    // Takes an index into the rows as they are now. Expanding a row, changing the selection or
    // switching the page can shift the indexes, so look the row up again with RowOf after any of
    // these.
    void ClickRow(int row, bool onValue) {
        InjectClickAt(Inspector->Grid(), onValue ? ValueCell(row) : NameCell(row));
        Pump();
    }
    void Key(WPARAM vk, bool shift = false) {
        InjectKeyPress(vk, shift);
        Pump();
    }
    void Type(std::string_view s) {
        InjectTyping(s);
        Pump();
    }
    // Runs `act` with a message box expected: its text is kept and it is answered with Enter.
    String MessageDuring(const std::function<void()>& act) {
        // ShownMessages keeps earlier messages too, so the count from before tells whether a new
        // one came. Without it, a test expecting a message could pass on the text of the previous
        // one.
        const std::size_t before = Application()->ShownMessages().size();
        TModalSteps steps(Backend());
        steps.Run(
            [&] {
                // The input is pumped inside the modal run, because the box opens while the key is
                // being handled and the step that answers it must already be waiting.
                act();
                Pump();
                return 0;
            },
            {[](TForm&) { InjectKeyPress(VK_RETURN); }});
        // No new message gives an empty string, which fails any comparison with an expected text.
        if (Application()->ShownMessages().size() == before) return {};
        return Application()->ShownMessages().back().Text;
    }
    // Rows of level 0 in the order shown; the parts of an expanded property and the members of a
    // set lie deeper and are left out.
    std::vector<String> TopLevelNames() {
        std::vector<String> names;
        for (int i = 0; i < Inspector->RowCount(); ++i)
            if (Inspector->Row(i).Level == 0) names.push_back(Inspector->Row(i).Name);
        return names;
    }

    // Host is the owner given to the other three, so the pointers here are plain references. A
    // test that deletes one of them sets its pointer to null.
    TForm* Host = nullptr;
    TButton* Button = nullptr;
    TCheckBox* Check = nullptr;
    TPropertyBrowser* Inspector = nullptr;
    // Path and text of each call to the fixture's OnModify, oldest first. A test that installs its
    // own OnModify leaves this empty.
    std::vector<std::pair<String, String>> Changes;
};

TEST_F(PropertyBrowserTest, ListsAButtonsPropertiesInRegistryOrderWithTheirValues) {
    Inspector->SetSelection({Button});
    Pump();
    std::vector<String> expected;
    // The expected names come from the class registry and not from a fixed list, so a newly
    // registered property does not break the test as long as the inspector shows it in registry
    // order.
    for (const TPropInfo* p : TButton::StaticClassInfo().AllProperties())
        if (p->Kind != TPropKind::Event && p->Readable) expected.push_back(p->Name);
    EXPECT_EQ(TopLevelNames(), expected);

    struct Case {
        const char* Path;
        const char* Value;
        // Whether the value is drawn bold, which marks one that differs from its default: Left is
        // 8 and bold, while Visible is True and plain.
        bool Bold;
    };
    const Case cases[] = {
        {"Name", "Button1", true},
        {"Caption", "Button1", true},
        {"Left", "8", true},
        {"Top", "16", true},
        {"Width", "75", true},
        {"Visible", "True", false},
        {"Cursor", "crDefault", false},
        {"Font", "(TFont)", false},
        {"ModalResult", "0", false},
    };
    for (const Case& c : cases) {
        const int i = RowOf(c.Path);
        // RowOf has already reported the missing row; going on with -1 would index outside the
        // rows.
        if (i < 0) continue;
        EXPECT_EQ(Inspector->Row(i).Value, c.Value) << c.Path;
        EXPECT_EQ(Inspector->Row(i).Bold, c.Bold) << c.Path << ": bold for a value not default";
    }
    EXPECT_EQ(Inspector->FindRow("OnClick"), -1) << "events are on their own page";
    // A font of its own is written, one taken from the parent is not.
    Button->Font()->SetStyle(fsItalic);
    // The style was set on the font directly, behind the inspector's back, so the rows have to be
    // read anew.
    Inspector->Refresh();
    EXPECT_TRUE(Inspector->Row(RowOf("Font")).Bold);
    EXPECT_EQ(Inspector->Row(RowOf("ParentFont")).Value, "False");
}

TEST_F(PropertyBrowserTest, TheGridPaintsTheSelectedRowAndBoldValues) {
    Inspector->SetSelection({Button});
    ClickRow(RowOf("Left"), false);
    // The windows are drawn together into the screen image here; the pixels read below come from
    // that image.
    System().Compose();
    const TRect r = Inspector->RowRect(RowOf("Left"));
    // Three pixels in from the row's corner, so that the pixel is the cell's background and not
    // part of the name.
    const TPoint inName = Inspector->Grid()->ClientToScreen({r.Left + 3, r.Top + 3});
    EXPECT_EQ(System().Screen().GetPixel(inName.X, inName.Y), ColorToPixel(clHighlight))
        << "the selected row's name cell is highlighted";
    const TRect other = Inspector->RowRect(RowOf("Top"));
    const TPoint otherName = Inspector->Grid()->ClientToScreen({other.Left + 3, other.Top + 3});
    EXPECT_EQ(System().Screen().GetPixel(otherName.X, otherName.Y), ColorToPixel(clBtnFace));
}

TEST_F(PropertyBrowserTest, AnIntegerEditedInPlaceIsAppliedByEnter) {
    Inspector->SetSelection({Button});
    const int left = RowOf("Left");
    ClickRow(left, true);
    ASSERT_TRUE(Inspector->ValueEdit()->Focused()) << "a click on the value edits it";
    // The typed text has to replace the old 8, so the click must leave the whole value selected;
    // otherwise the digits would be joined to the old one, as in 8120.
    Type("120");
    EXPECT_TRUE(Changes.empty()) << "nothing applied before Enter";
    Key(VK_RETURN);
    ASSERT_EQ(Changes.size(), 1u);
    EXPECT_EQ(Changes[0], std::make_pair(String("Left"), String("120")));
    EXPECT_EQ(Button->Left(), 120);
    EXPECT_EQ(Inspector->Row(left).Value, "120");
}

// Each refused text must leave three things as they were: no change reported, the button still at
// 8, and the edit showing 8 again. The last one also gives the next case the same start.
TEST_F(PropertyBrowserTest, BadIntegerTextIsRefusedWithAMessageAndChangesNothing) {
    Inspector->SetSelection({Button});
    struct Case {
        const char* Typed;
        const char* Message;
    };
    // The three ways to fail: a character that is no digit, no text at all, and a number of eleven
    // digits that is beyond the 32-bit range named in the message.
    const Case cases[] = {
        {"12x", "'12x' ist kein g\xfcltiger Integerwert"},
        {"", "'' ist kein g\xfcltiger Integerwert"},
        {"99999999999", "Der Wert muss zwischen -2147483648 und 2147483647 liegen"},
    };
    for (const Case& c : cases) {
        const int left = RowOf("Left");
        ClickRow(left, true);
        Type(c.Typed);
        // Typing nothing would leave the selected 8 in place, and Enter would then find a valid
        // number. Backspace deletes it, so that the edit really is empty.
        if (!*c.Typed) Key(VK_BACK);
        EXPECT_EQ(MessageDuring([] { InjectKeyPress(VK_RETURN); }), c.Message) << c.Typed;
        EXPECT_TRUE(Changes.empty()) << c.Typed;
        EXPECT_EQ(Button->Left(), 8) << c.Typed;
        EXPECT_EQ(Inspector->ValueEdit()->Text(), "8") << c.Typed << ": the old value is back";
    }
}

TEST_F(PropertyBrowserTest, EscapeCancelsAnEditAndTheKeysMoveBetweenRows) {
    Inspector->SetSelection({Button});
    const int top = RowOf("Top");
    ClickRow(top, false);
    ASSERT_TRUE(Inspector->Grid()->Focused());
    // With the focus on the name column, the arrows move the selected row and change no value.
    Key(VK_UP);
    EXPECT_EQ(Inspector->ItemIndex(), top - 1);
    Key(VK_DOWN);
    EXPECT_EQ(Inspector->ItemIndex(), top);
    Type("77"); // typing on a row starts its edit
    ASSERT_TRUE(Inspector->ValueEdit()->Focused());
    EXPECT_EQ(Inspector->ValueEdit()->Text(), "77");
    Key(VK_ESCAPE);
    EXPECT_TRUE(Changes.empty());
    EXPECT_EQ(Inspector->ValueEdit()->Text(), "16");
    EXPECT_TRUE(Inspector->Grid()->Focused()) << "Escape goes back to the name column";
    Key(VK_TAB);
    EXPECT_TRUE(Inspector->ValueEdit()->Focused()) << "Tab goes to the value";
    Key(VK_TAB);
    EXPECT_TRUE(Inspector->Grid()->Focused()) << "and back";
    // Enter on the name column opens the edit again with its text selected, so 40 replaces the 16.
    Key(VK_RETURN);
    Type("40");
    Key(VK_DOWN); // applies, then the next row
    // The single change is the 40; the 77 dropped by Escape must not turn up here.
    ASSERT_EQ(Changes.size(), 1u);
    EXPECT_EQ(Changes[0], std::make_pair(String("Top"), String("40")));
    EXPECT_EQ(Inspector->ItemIndex(), top + 1);
}

TEST_F(PropertyBrowserTest, AnEnumerationIsChosenFromItsDropDown) {
    Inspector->SetSelection({Button});
    const int mode = RowOf("DragMode");
    // The name is clicked and not the value, so F4 is pressed with the grid focused.
    ClickRow(mode, false);
    Key(VK_F4);
    TListBox* list = Inspector->DropDownList();
    ASSERT_TRUE(list->Visible());
    EXPECT_EQ(list->Items()->Lines(), (std::vector<String>{"dmManual", "dmAutomatic"}));
    EXPECT_EQ(list->ItemIndex(), 0) << "the present value is chosen";
    const TRect item = list->ItemRect(1);
    // Item 1 is dmAutomatic, and one click both chooses it and closes the list.
    InjectClickAt(list, {item.Left + 5, (item.Top + item.Bottom) / 2});
    Pump();
    EXPECT_FALSE(list->Visible());
    ASSERT_EQ(Changes.size(), 1u);
    EXPECT_EQ(Changes[0], std::make_pair(String("DragMode"), String("dmAutomatic")));
    EXPECT_EQ(Button->DragMode(), dmAutomatic);
    EXPECT_EQ(Inspector->Row(mode).Value, "dmAutomatic");

    // Keys in the drop-down: Down, Enter; and Escape closes without a change.
    Changes.clear();
    const int visible = RowOf("Visible");
    ClickRow(visible, false);
    Key(VK_F4);
    ASSERT_TRUE(list->Visible());
    Key(VK_ESCAPE);
    EXPECT_FALSE(list->Visible());
    EXPECT_TRUE(Changes.empty());
    Key(VK_F4);
    // The list opens on the present value True, and False stands above it, so one Up reaches it.
    // Nothing is applied until Enter.
    Key(VK_UP);
    Key(VK_RETURN);
    ASSERT_EQ(Changes.size(), 1u);
    EXPECT_EQ(Changes[0], std::make_pair(String("Visible"), String("False")));
}

// Walks down three levels: Font at 0, Font.Style at 1 and the member fsBold at 2. The first is
// opened with the mouse and the second with the plus key.
TEST_F(PropertyBrowserTest, ASetExpandsIntoBooleansAndOneMemberToggles) {
    Inspector->SetSelection({Button});
    const int font = RowOf("Font");
    ASSERT_TRUE(Inspector->Row(font).Expandable);
    // Half an indent from the left edge is inside the +/- box of a level 0 row; a deeper row would
    // have its box further right.
    InjectClickAt(Inspector->Grid(),
                  {TPropertyBrowser::LevelIndent / 2, (Inspector->RowRect(font).Top + 8)});
    Pump();
    ASSERT_TRUE(Inspector->Row(font).Expanded) << "a click on the +/- box expands";
    // Can be looked up only now, since the rows inside Font exist while Font is expanded.
    const int style = RowOf("Font.Style");
    EXPECT_EQ(Inspector->Row(style).Level, 1);
    EXPECT_EQ(Inspector->Row(style).Value, "[]");
    ClickRow(style, false);
    Type("+");
    ASSERT_TRUE(Inspector->Row(style).Expanded);
    const int bold = RowOf("Font.Style", "fsBold");
    EXPECT_EQ(Inspector->Row(bold).Value, "False");
    // The members follow the order of the enumeration, so fsItalic comes directly below fsBold.
    EXPECT_EQ(Inspector->Row(bold + 1).Name, "fsItalic");
    EXPECT_EQ(Inspector->Row(bold).Level, 2);
    ClickRow(bold, false);
    InjectClickAt(Inspector->Grid(), ValueCell(bold), true); // a double-click steps the value
    Pump();
    ASSERT_EQ(Changes.size(), 1u);
    // A member has no path of its own for writing: toggling fsBold reports the whole set, which
    // goes from [] to [fsBold].
    EXPECT_EQ(Changes[0], std::make_pair(String("Font.Style"), String("[fsBold]")));
    EXPECT_EQ(Button->Font()->Style(), TFontStyles(fsBold));
    EXPECT_EQ(Inspector->Row(RowOf("Font.Style")).Value, "[fsBold]");
    EXPECT_TRUE(Inspector->Row(RowOf("Font.Style")).Bold);
    EXPECT_EQ(Inspector->Row(RowOf("Font.Style", "fsItalic")).Value, "False");
    ClickRow(RowOf("Font.Style"), false);
    Type("-");
    // Collapsing removes the member rows from the list, so the lookup finds nothing.
    EXPECT_EQ(Inspector->FindRow("Font.Style", "fsBold"), -1);
}

TEST_F(PropertyBrowserTest, SeveralComponentsShowTheirCommonPropertiesAndChangeTogether) {
    // Moves the check box from 56 to the button's 16, so that one property agrees. The widths stay
    // at 75 and 97 and serve as the one that differs.
    Check->SetTop(16);
    Inspector->SetSelection({Button, Check});
    std::vector<String> expected;
    for (const TPropInfo* p : TButton::StaticClassInfo().AllProperties()) {
        const TPropInfo* q = TCheckBox::StaticClassInfo().FindProperty(p->Name);
        // A property is common when both classes have it under the same name and with the same
        // kind. Name is left out although both have it.
        if (p->Kind != TPropKind::Event && p->Readable && q && q->Kind == p->Kind &&
            p->Name != "Name")
            expected.push_back(p->Name);
    }
    EXPECT_EQ(TopLevelNames(), expected);
    EXPECT_EQ(Inspector->FindRow("Cancel"), -1) << "a button's own property";
    EXPECT_EQ(Inspector->FindRow("Checked"), -1) << "a check box's own property";
    EXPECT_EQ(Inspector->Row(RowOf("Top")).Value, "16") << "both agree";
    EXPECT_EQ(Inspector->Row(RowOf("Width")).Value, "") << "they differ";
    ClickRow(RowOf("Width"), true);
    Type("50");
    Key(VK_RETURN);
    // The inspector calls OnModify once, and the callback goes through the selection; a call for
    // each component would give two entries here.
    ASSERT_EQ(Changes.size(), 1u) << "one change for all";
    EXPECT_EQ(Changes[0], std::make_pair(String("Width"), String("50")));
    EXPECT_EQ(Button->Width(), 50);
    EXPECT_EQ(Check->Width(), 50);
    EXPECT_EQ(Inspector->Row(RowOf("Width")).Value, "50");
}

TEST_F(PropertyBrowserTest, TheEventsPageNamesHandlers) {
    // Stands in for the document's handlers. Looking up an event that is not in the map yields an
    // empty name, which means no handler.
    std::map<String, String> handlers = {{"OnEnter", "ButtonEnter"}};
    std::vector<std::pair<String, String>> named;
    Inspector->OnGetHandler = [&](TComponent&, const String& event) { return handlers[event]; };
    Inspector->OnSetHandler = [&](const String& event, const String& name) {
        named.emplace_back(event, name);
        // An empty name asks for a default: OnClick without its first two letters is Click, which
        // gives Button1Click.
        handlers[event] = name.empty() ? "Button1" + event.substr(2) : name;
    };
    Inspector->SetSelection({Button});
    InjectClickAt(Inspector->PageButton(ipEvents), {10, 10});
    Pump();
    EXPECT_EQ(Inspector->Page(), ipEvents);
    std::vector<String> expected;
    for (const TPropInfo* p : TButton::StaticClassInfo().AllProperties())
        if (p->Kind == TPropKind::Event) expected.push_back(p->Name);
    EXPECT_EQ(TopLevelNames(), expected);
    EXPECT_EQ(Inspector->Row(RowOf("OnEnter")).Value, "ButtonEnter");

    const int click = RowOf("OnClick");
    InjectClickAt(Inspector->Grid(), NameCell(click), true);
    Pump();
    ASSERT_EQ(named.size(), 1u);
    // The inspector passes on the empty name and leaves the default to the callback; the row then
    // shows what OnGetHandler returns.
    EXPECT_EQ(named[0], std::make_pair(String("OnClick"), String()))
        << "a double-click asks for the default name";
    EXPECT_EQ(Inspector->Row(click).Value, "Button1Click");

    const int enter = RowOf("OnMouseUp");
    ClickRow(enter, true);
    Key(VK_RETURN);
    ASSERT_EQ(named.size(), 2u);
    EXPECT_EQ(named[1], std::make_pair(String("OnMouseUp"), String()))
        << "Enter in an empty name asks for the default name";
    // Drops the OnMouseUp entry, so the next one is again at index 1 with a size of 2. The handler
    // itself stays in the map.
    named.pop_back();

    const int exit = RowOf("OnExit");
    ClickRow(exit, true);
    Type("LeaveIt");
    Key(VK_RETURN);
    ASSERT_EQ(named.size(), 2u);
    EXPECT_EQ(named[1], std::make_pair(String("OnExit"), String("LeaveIt")));
    EXPECT_EQ(Inspector->Row(exit).Value, "LeaveIt");

    ClickRow(RowOf("OnKeyDown"), true);
    // Not an identifier on two counts: it begins with a digit and contains a space. It must be
    // refused before OnSetHandler is called, so the size of named stays at 2.
    Type("1 bad");
    EXPECT_EQ(MessageDuring([] { InjectKeyPress(VK_RETURN); }),
              "'1 bad' ist kein g\xfcltiger Bezeichner");
    EXPECT_EQ(named.size(), 2u) << "a name that is no identifier is refused";

    InjectClickAt(Inspector->PageButton(ipProperties), {10, 10});
    Pump();
    EXPECT_EQ(Inspector->Page(), ipProperties);
    EXPECT_GE(Inspector->FindRow("Left"), 0);
}

TEST_F(PropertyBrowserTest, ARefusalOfTheDesignerIsShownAndTheOldValueStays) {
    // Takes the place of the fixture's callback. The inspector has to catch the exception, show
    // its text and put the old value back into the edit.
    Inspector->OnModify = [](const String&, const String&) {
        throw EReadError("Eigenschaft abgelehnt");
    };
    Inspector->SetSelection({Button});
    ClickRow(RowOf("Caption"), true);
    Type("Neu");
    EXPECT_EQ(MessageDuring([] { InjectKeyPress(VK_RETURN); }), "Eigenschaft abgelehnt");
    EXPECT_EQ(Inspector->ValueEdit()->Text(), "Button1");
    EXPECT_EQ(Button->Caption(), "Button1");
}

TEST_F(PropertyBrowserTest, ASelectedComponentThatIsFreedLeavesTheInspector) {
    Inspector->SetSelection({Button, Check});
    // Freed while still selected, so the inspector must drop its pointer by itself. The row
    // checked below shows that it also read the values again: the two captions differed, and now
    // the button's alone counts.
    delete Check;
    Check = nullptr;
    Pump();
    ASSERT_EQ(Inspector->Selection().size(), 1u);
    EXPECT_EQ(Inspector->Row(RowOf("Caption")).Value, "Button1");
}

TEST_F(PropertyBrowserTest, AComponentNoLongerSelectedIsLetGoOnBothSides) {
    // Freed after the inspector let it go, then the inspector freed: neither touches the other.
    Inspector->SetSelection({Button});
    // Replaces the selection, so the button is freed as a component already let go, while the
    // inspector is freed with the check box still selected.
    Inspector->SetSelection({Check});
    delete Button;
    Button = nullptr;
    delete Inspector;
    Inspector = nullptr;
    Pump();
    EXPECT_EQ(Host->FindComponent("Button1"), nullptr);
}

// Enter on the row opens the editor. The steps then add a line and accept; the result comes back
// as one change under the path Items.Strings, with each line quoted inside the parentheses.
TEST_F(PropertyBrowserTest, StringsOpenTheStringListEditor) {
    auto* list = new TListBox(Host);
    list->SetName("ListBox1");
    list->SetParent(Host);
    list->Items()->SetLines({"eins"});
    Inspector->SetSelection({list});
    ClickRow(RowOf("Items"), false);
    EXPECT_EQ(Inspector->Row(RowOf("Items")).Value, "(TStringList)");
    TModalSteps steps(Backend());
    steps.Run(
        [&] {
            Key(VK_RETURN);
            return 0;
        },
        {[](TForm&) {
             // A plain Enter starts a new line in the editor. The expected result needs the caret
             // to be behind eins when the editor opens.
             InjectKeyPress(VK_RETURN);
             InjectTyping("zwei");
         },
         [](TForm&) { InjectKeyPress(VK_RETURN, false, true); }});
    // True here would mean that the steps ran out with the dialog still showing.
    EXPECT_FALSE(steps.StillOpen);
    ASSERT_EQ(Changes.size(), 1u);
    EXPECT_EQ(Changes[0], std::make_pair(String("Items.Strings"), String("('eins' 'zwei')")));
}

TEST_F(PropertyBrowserTest, AColourIsChosenByNameOrInTheColourDialog) {
    Inspector->SetSelection({Check});
    const int color = RowOf("Color");
    EXPECT_EQ(Inspector->Row(color).Value, "clBtnFace");
    ClickRow(color, false);
    Key(VK_F4);
    TListBox* list = Inspector->DropDownList();
    ASSERT_TRUE(list->Visible());
    const int red = list->Items()->IndexOf("clRed");
    ASSERT_GE(red, 0) << "the colour names are offered";
    // Scrolls clRed into view first, because a click can hit an item only where it is visible.
    list->SetTopIndex(red);
    Pump();
    const TRect item = list->ItemRect(red);
    InjectClickAt(list, {item.Left + 5, (item.Top + item.Bottom) / 2});
    Pump();
    ASSERT_EQ(Changes.size(), 1u);
    EXPECT_EQ(Changes[0], std::make_pair(String("Color"), String("clRed")));
    EXPECT_EQ(Check->Color(), clRed);

    // "..." opens the colour dialog on the value; its choice comes back as a name.
    TModalSteps steps(Backend());
    // Starts on a colour other than the expected one, so the check on it fails if the first step
    // never ran.
    TColor shown = clBlack;
    steps.Run(
        [&] {
            // Here the dialog is opened by a double-click in the value cell.
            InjectClickAt(Inspector->Grid(), ValueCell(color), true);
            Pump();
            return 0;
        },
        {[&](TForm& f) {
             EXPECT_EQ(f.Caption(), "Farbe");
             // Read before the swatch is clicked, so it is the colour the dialog started with.
             shown = PartOf<TControl>(f, "Preview")->Color();
             // The X is 4 + 104 + 10 = 118: past the margin and four swatches of 26, and 10 into
             // the fifth, in the first row. That swatch must come back as clNavy.
             InjectClickAt(PartOf<TControl>(f, "Swatches"), {4 + 4 * 26 + 10, 4 + 9});
         },
         [](TForm& f) {
             TControl* ok = PartOf<TControl>(f, "OKButton");
             InjectClickAt(ok, {10, 10});
         }});
    EXPECT_FALSE(steps.StillOpen);
    EXPECT_EQ(shown, clRed) << "the dialog starts on the value";
    ASSERT_EQ(Changes.size(), 2u);
    EXPECT_EQ(Changes[1], std::make_pair(String("Color"), String("clNavy")));
}

TEST_F(PropertyBrowserTest, APictureIsLoadedFromDriveCAndCleared) {
    test::ScratchDrive drive("qx-inspector");
    // Has to come before SaveToFile, which writes to drive C. The broken file is put into the same
    // folder from the host's side.
    drive.Mount();
    TBitmap picture;
    picture.SetWidth(4);
    picture.SetHeight(3);
    picture.SaveToFile("C:\\PIC.BMP");
    test::WriteHostFile(drive.Folder() / "BAD.BMP", "no picture");

    auto* bit = new TBitBtn(Host);
    bit->SetName("BitBtn1");
    bit->SetParent(Host);
    Inspector->SetSelection({bit});
    const int glyph = RowOf("Glyph");
    EXPECT_EQ(Inspector->Row(glyph).Value, "(None)");
    ClickRow(glyph, false);
    // Enter on the selected Glyph row opens the file dialog, and the first step types the name and
    // confirms it. The row must therefore still be selected, with the focus in the grid, at each
    // call.
    auto load = [&](const char* name) {
        TModalSteps steps(Backend());
        steps.Run(
            [&] {
                Key(VK_RETURN);
                return 0;
            },
            {[name](TForm&) {
                 InjectTyping(name);
                 InjectKeyPress(VK_RETURN);
             },
             [](TForm&) { InjectKeyPress(VK_RETURN); }}); // a message box, if any
    };
    // The broken file goes first, while the glyph is still empty, so any trace of it would show in
    // the checks that follow.
    load("C:\\BAD.BMP");
    EXPECT_TRUE(Changes.empty()) << "a broken file changes nothing";
    ASSERT_FALSE(Application()->ShownMessages().empty());
    EXPECT_TRUE(bit->Glyph()->Empty());

    load("C:\\PIC.BMP");
    ASSERT_EQ(Changes.size(), 1u);
    EXPECT_EQ(Changes[0].first, "Glyph.Data");
    EXPECT_EQ(bit->Glyph()->Width(), 4);
    EXPECT_EQ(Inspector->Row(glyph).Value, "(TBitmap)");
    EXPECT_TRUE(Inspector->Row(glyph).Bold);

    // Clearing is a change like any other: it goes through OnModify with empty braces as the data.
    Key(VK_DELETE);
    ASSERT_EQ(Changes.size(), 2u);
    EXPECT_EQ(Changes[1], std::make_pair(String("Glyph.Data"), String("{}")));
    EXPECT_TRUE(bit->Glyph()->Empty());
    EXPECT_EQ(Inspector->Row(glyph).Value, "(None)");
    auto* clear = dynamic_cast<TSpeedButton*>(Inspector->FindComponent("ClearButton"));
    ASSERT_NE(clear, nullptr);
    // The button is shown only while there is a picture, so it must be hidden here and back after
    // the next load.
    EXPECT_FALSE(clear->Visible()) << "nothing to clear";

    // The button beside "..." clears it too.
    load("C:\\PIC.BMP");
    ASSERT_EQ(Changes.size(), 3u);
    ASSERT_TRUE(clear->Visible());
    InjectClickAt(clear, {clear->Width() / 2, clear->Height() / 2});
    Pump();
    ASSERT_EQ(Changes.size(), 4u);
    EXPECT_EQ(Changes[3], std::make_pair(String("Glyph.Data"), String("{}")));
    EXPECT_TRUE(bit->Glyph()->Empty());
}

// The face and the bold box are changed and the rest is left alone, so two changes must arrive and
// none for the other parts. This relies on the button's font starting with a face other than Arial
// and without a style.
TEST_F(PropertyBrowserTest, TheFontDialogChangesOnlyTheFontsPartsThatChanged) {
    Inspector->SetSelection({Button});
    ClickRow(RowOf("Font"), false);
    TModalSteps steps(Backend());
    steps.Run(
        [&] {
            InjectClickAt(Inspector->Grid(), ValueCell(RowOf("Font")), true);
            Pump();
            return 0;
        },
        {[](TForm& f) {
             auto* faces = PartOf<TListBox>(f, "FaceList");
             const TRect r = faces->ItemRect(faces->Items()->IndexOf("Arial"));
             InjectClickAt(faces, {r.Left + 5, (r.Top + r.Bottom) / 2});
         },
         [](TForm& f) {
             InjectClickAt(PartOf<TControl>(f, "BoldCheck"), {5, 5});
         },
         [](TForm& f) {
             InjectClickAt(PartOf<TControl>(f, "OKButton"), {10, 10});
         }});
    EXPECT_FALSE(steps.StillOpen);
    ASSERT_EQ(Changes.size(), 2u);
    // A string part arrives quoted, as in 'Arial', while a set such as the style keeps its
    // brackets.
    EXPECT_EQ(Changes[0], std::make_pair(String("Font.Name"), String("'Arial'")));
    EXPECT_EQ(Changes[1], std::make_pair(String("Font.Style"), String("[fsBold]")));
}

TEST_F(PropertyBrowserTest, ManyRowsScroll) {
    Inspector->SetClientHeight(150);
    Pump();
    Inspector->SetSelection({Button});
    // The number of whole rows that fit. The check below divides the same way, so a leftover strip
    // does not matter: with rows of 16 in a grid of 130, visible is 8, and a last row ending at
    // 128 or at 130 gives 8 as well.
    const int visible = Inspector->Grid()->ClientHeight() / TPropertyBrowser::RowHeight;
    ASSERT_LT(visible, Inspector->RowCount());
    ClickRow(0, false);
    Key(VK_END);
    const int last = Inspector->RowCount() - 1;
    EXPECT_EQ(Inspector->ItemIndex(), last);
    EXPECT_EQ(Inspector->RowRect(last).Bottom / TPropertyBrowser::RowHeight, visible)
        << "the last row is scrolled into view at the bottom";
    Key(VK_HOME);
    EXPECT_EQ(Inspector->RowRect(0).Top, 0);
    // The rows under a click follow the scrolling.
    Key(VK_NEXT);
    const int index = Inspector->ItemIndex();
    // Clicks the selected row where RowRect says it is now; if drawing and hit test disagreed
    // about the scroll position, another row would be selected.
    ClickRow(index, false);
    EXPECT_EQ(Inspector->ItemIndex(), index);
}

TEST_F(PropertyBrowserTest, TheDividerBetweenTheColumnsIsDragged) {
    Inspector->SetSelection({Button});
    // One pixel left of the value column, which is where the divider can be grabbed. The Y lies in
    // row 2, so a press wrongly taken as a click would select that row and not leave 0.
    const int x = Inspector->ValueColumnX() - 1, y = Inspector->RowRect(2).Top + 5;
    TControl* grid = Inspector->Grid();
    System().InjectMouseMove(grid->ClientToScreen({x, y}));
    System().InjectMouseButton(MouseButton::Left, true, grid->ClientToScreen({x, y}));
    System().InjectMouseMove(grid->ClientToScreen({x + 30, y}));
    System().InjectMouseButton(MouseButton::Left, false, grid->ClientToScreen({x + 30, y}));
    Pump();
    // The column moves by the distance dragged and not to the pointer: from 100, x is 99, the
    // pointer ends at 129 and the column at 130, which is x + 31.
    EXPECT_EQ(Inspector->ValueColumnX(), x + 31);
    EXPECT_EQ(Inspector->ItemIndex(), 0) << "a drag of the divider selects no row";
    ClickRow(RowOf("Left"), true);
    EXPECT_EQ(Inspector->ValueEdit()->Left(), x + 32) << "the edit follows the column";
}

// The inspector wired to a design document as the designer wires it: what is edited is what
// the document saves.
TEST_F(PropertyBrowserTest, EditsAreWhatTheDesignDocumentSaves) {
    auto doc = TDesignDocument::New("TForm1");
    auto* button = new TButton(doc->Form());
    button->SetName("Button1");
    button->SetParent(doc->Form());
    button->SetCaption("Button1");
    // Replaces the fixture's callback, so names in the text are resolved against the document's
    // form and not against Host.
    Inspector->OnModify = [&](const String& path, const String& text) {
        for (TComponent* c : Inspector->Selection())
            SetPropertyText(*c, path, text, doc->Form());
    };
    Inspector->OnGetHandler = [&](TComponent& c, const String& event) {
        return doc->EventHandler(c, event);
    };
    Inspector->OnSetHandler = [&](const String& event, const String& name) {
        for (TComponent* c : Inspector->Selection())
            doc->SetEventHandler(*c, event,
                                 name.empty() ? doc->DefaultHandlerName(*c, event) : name);
    };
    Inspector->SetSelection({button});
    ClickRow(RowOf("Caption"), true);
    // The literal is split because a hex escape takes in every hex digit that follows, and the e
    // would become part of it.
    Type("Gr\xf6\xdf"
         "e");
    Key(VK_RETURN);
    ClickRow(RowOf("Left"), true);
    Type("40");
    Key(VK_RETURN);
    // Renamed before the handler is made, so the default name has to be built from the new name:
    // OkButtonClick.
    ClickRow(RowOf("Name"), true);
    Type("OkButton");
    Key(VK_RETURN);
    InjectClickAt(Inspector->PageButton(ipEvents), {10, 10});
    Pump();
    InjectClickAt(Inspector->Grid(), NameCell(RowOf("OnClick")), true);
    Pump();
    EXPECT_EQ(Inspector->Row(RowOf("OnClick")).Value, "OkButtonClick");

    const std::string text = doc->Text();
    // The two letters typed as single bytes are expected as UTF-8 pairs in the saved text: F6
    // becomes C3 B6 and DF becomes C3 9F.
    for (const char* line : {"object OkButton: TButton",
                             "Caption = 'Gr\xc3\xb6\xc3\x9f"
                             "e'",
                             "Left = 40", "OnClick = OkButtonClick"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    EXPECT_EQ(text.find("Visible"), std::string::npos) << "a default is not written";
}

TEST(PropertyEditors, TypedTextBecomesDescriptionText) {
    const TClassInfo& check = TCheckBox::StaticClassInfo();
    struct Case {
        const char* Property;
        const char* Typed;
        const char* Text; // null: refused
    };
    // Numbers lose blanks around them, and $1F is read as hexadecimal, 16 + 15 = 31. Names of
    // constants match in any case and come back in their declared spelling. Strings are quoted,
    // with inner quotes doubled and a tab written as #9 outside the quotes. A colour number is
    // filled up to eight digits.
    const Case cases[] = {
        {"Left", "12", "12"},
        {"Left", " -3 ", "-3"},
        {"Left", "$1F", "31"},
        {"Left", "1.5", nullptr},
        {"Cursor", "crhourglass", "crHourGlass"},
        {"Cursor", "-11", "-11"},
        {"Visible", "true", "True"},
        {"Visible", "ja", nullptr},
        {"DragMode", "DMAUTOMATIC", "dmAutomatic"},
        {"Caption",
         "Gr\xf6\xdf"
         "e 'x'",
         "'Gr\xc3\xb6\xc3\x9f"
         "e ''x'''"},
        {"Caption", "a\tb", "'a'#9'b'"},
        {"Caption", "", "''"},
        {"Color", "clred", "clRed"},
        {"Color", "$FF8000", "$00FF8000"},
        {"Color", "rot", nullptr},
    };
    for (const Case& c : cases) {
        const TPropInfo* p = check.FindProperty(c.Property);
        ASSERT_NE(p, nullptr) << c.Property;
        if (c.Text) {
            EXPECT_EQ(TypedValueText(*p, c.Typed), c.Text) << c.Property << " " << c.Typed;
        } else {
            // A refusal is an exception and not an empty result, because an empty caption is a
            // valid value and gives a pair of quotes.
            EXPECT_THROW(TypedValueText(*p, c.Typed), EPropertyValue)
                << c.Property << " " << c.Typed;
        }
    }
    // A component reference: a name, or nil for none.
    const TPropInfo* focus = TLabel::StaticClassInfo().FindProperty("FocusControl");
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(TypedValueText(*focus, " Edit1 "), "Edit1");
    EXPECT_EQ(TypedValueText(*focus, ""), "nil");
    // Refused because an identifier cannot begin with a digit.
    EXPECT_THROW(TypedValueText(*focus, "1x"), EPropertyValue);
    // Both spellings of the same text must read back alike: decimal codes outside the quotes,
    // where 246 is F6 and 223 is DF, and UTF-8 inside them. The doubled quotes become single ones.
    for (const char* quoted : {"'Gr'#246#223'e ''x'''", "'Gr\xc3\xb6\xc3\x9f"
                                                        "e ''x'''"})
        EXPECT_EQ(UnquotedText(quoted), "Gr\xf6\xdf"
                                        "e 'x'")
            << quoted;
}

} // namespace
} // namespace qx::test
