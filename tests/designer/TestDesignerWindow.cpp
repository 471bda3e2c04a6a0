// The designer's main window on the headless screen: the palette placing on the design form,
// the designing state, the menus, running the form, files, the order dialogs.
#include "support/UiFixture.h"

#include "components/QxPanel.h"
#include "components/RegisterComponents.h"
#include "designer/ComponentTree.h"
#include "designer/DesignSurface.h"
#include "designer/Designer.h"
#include "designer/Document.h"
#include "designer/OrderDialogs.h"
#include "designer/Palette.h"
#include "designer/PropertyBrowser.h"
#include "support/ScratchDrive.h"
#include "ui/Button.h"
#include "ui/ClassRegistry.h"
#include "ui/Dialogs.h"
#include "ui/Edit.h"
#include "ui/FormReader.h"
#include "ui/GroupBox.h"
#include "ui/HintWindow.h"
#include "ui/Label.h"
#include "ui/ListBox.h"
#include "ui/Menus.h"
#include "ui/Panel.h"
#include "ui/ScrollBar.h"
#include "ui/SpeedButton.h"
#include "ui/Timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace qx::test {
namespace {

namespace fs = std::filesystem;

// Fixture for the tests below: each gets a shown designer window holding an empty new form. The
// helpers inject mouse events in screen coordinates and pump, so a test drives the window as a
// user would and then reads the outcome from the surface, the document, the tree and the
// inspector.
class DesignerWindowTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Done before the window is created, so that classes such as TQxPanel are registered by
        // the time a test picks them from the palette.
        RegisterComponentClasses();
        Application()->CreateForm(FWindow);
        FWindow->Show();
        FWindow->NewForm();
        Pump();
    }
    // Asked from the window at each call, because NewForm puts another form in place. A pointer
    // kept from before such a call no longer names the design form.
    TForm* Design() { return FWindow->DesignForm(); }
    // A point of the design form's client area on the screen.
    TPoint OnForm(int x, int y) { return Design()->ClientToScreen({x, y}); }
    // Half a click: with Release it makes a drag, with further moves in between. The pointer is
    // moved first so that the button goes down where the pointer already is.
    void Press(TPoint p) {
        System().InjectMouseMove(p);
        System().InjectMouseButton(MouseButton::Left, true, p);
        Pump();
    }
    // The move to p comes before the button goes up, so p is the last point of the drag and
    // decides where it ends.
    void Release(TPoint p) {
        System().InjectMouseMove(p);
        System().InjectMouseButton(MouseButton::Left, false, p);
        Pump();
    }
    // A palette click, then a click on the form: the control placed there.
    TComponent* PlaceByClick(const char* className, int x, int y) {
        // Counted first, so that a click which places nothing, or more than one component, fails
        // the check below.
        const std::size_t before = Design()->Components().size();
        // EXPECT rather than ASSERT, since a gtest ASSERT returns without a value and this helper
        // returns a pointer.
        EXPECT_TRUE(FWindow->Palette()->SelectClass(className));
        Click(OnForm(x, y));
        EXPECT_EQ(Design()->Components().size(), before + 1) << className << " placed";
        // The new component is taken to be the last in the list. An empty list gives null, which
        // the callers' own assertions then catch.
        return Design()->Components().empty() ? nullptr : Design()->Components().back();
    }
    void Wait(unsigned ms) { Backend().RunFor(ms); }

    TDesignerWindow* FWindow = nullptr;
    // Must stay declared before FTemp: members are initialised in order of declaration, and FTemp
    // is bound to this object's path.
    test::TempFolder FTempFolder{"qx-designer"};
    const fs::path& FTemp = FTempFolder.Path();
};

TEST_F(DesignerWindowTest, StartsWithAnEmptyFormSelectedInInspectorAndTree) {
    ASSERT_TRUE(Design());
    EXPECT_TRUE(Design()->Designing());
    EXPECT_TRUE(Design()->Showing());
    EXPECT_FALSE(Design()->Visible()) << "as designed: shown, but not written Visible";
    EXPECT_EQ(FWindow->Document()->ClassName(), "TForm1");
    // The one line is the form itself; every component placed later adds a line.
    EXPECT_EQ(FWindow->Tree()->Lines().size(), 1u);
    EXPECT_EQ(FWindow->Inspector()->Selection(), std::vector<TComponent*>{Design()});
    struct Item {
        const char* Menu;
        const char* Item;
        TShortCut Keys;
    };
    // Function keys are counted from VK_F1: plus 10 is F11 and plus 8 is F9. F11 appears twice,
    // told apart by Shift, and scNone stands for an item without a key.
    const Item items[] = {
        {"File", "New", scNone},
        {"File", "Open...", ShortCut('O', ssCtrl)},
        {"File", "Save", ShortCut('S', ssCtrl)},
        {"File", "Save As...", scNone},
        {"File", "Save Unit...", scNone},
        {"File", "Exit", scNone},
        {"Edit", "Undo", ShortCut('Z', ssCtrl)},
        {"Edit", "Redo", ShortCut('Y', ssCtrl)},
        {"Edit", "Cut", ShortCut('X', ssCtrl)},
        {"Edit", "Copy", ShortCut('C', ssCtrl)},
        {"Edit", "Paste", ShortCut('V', ssCtrl)},
        {"Edit", "Delete", ShortCut(VK_DELETE, 0)},
        {"Edit", "Select All", ShortCut('A', ssCtrl)},
        {"View", "Inspector", ShortCut(VK_F1 + 10, 0)},
        {"View", "Component Tree", ShortCut(VK_F1 + 10, ssShift)},
        {"View", "Grid Options...", scNone},
        {"Arrange", "Align...", scNone},
        {"Arrange", "Size...", scNone},
        {"Arrange", "Space Evenly", scNone},
        {"Arrange", "Tab Order...", scNone},
        {"Arrange", "Creation Order...", scNone},
        {"Run", "Run Form", ShortCut(VK_F1 + 8, 0)},
        {"Help", "About...", scNone},
    };
    for (const Item& i : items) {
        TMenuItem* m = FWindow->MenuItem(i.Menu, i.Item);
        // ASSERT here, because m is dereferenced next; the checks after it are EXPECT, so one
        // wrong key does not hide the others.
        ASSERT_TRUE(m) << i.Menu << " > " << i.Item;
        EXPECT_EQ(m->ShortCut(), i.Keys) << i.Item;
        // The caption holds the '&' while the lookup above used the plain text, so MenuItem has to
        // match without regard to the mnemonic mark.
        EXPECT_NE(m->Caption().find('&'), String::npos) << i.Item << ": a mnemonic";
    }
    EXPECT_FALSE(FWindow->MenuItem("Edit", "Undo")->Enabled()) << "nothing to undo yet";
}

TEST_F(DesignerWindowTest, TheMenusShortCutsWorkWhileTheFormHasTheFocus) {
    PlaceByClick("TButton", 16, 16);
    // The placing click left the focus on the design form, not on the main window, so the key
    // below must find its way from there to the main menu.
    ASSERT_EQ(GetFocus(), Design()->Handle());
    System().InjectKey(VK_F1 + 8, true); // F9: Run Form
    System().InjectKey(VK_F1 + 8, false);
    Pump();
    ASSERT_TRUE(FWindow->TestWindow());
    EXPECT_NE(FWindow->TestWindow()->FindComponent("Button1"), nullptr);
}

TEST_F(DesignerWindowTest, PaletteThenFormPlacesAndTheArrowComesBack) {
    // With snapping on, a placed control may move to a grid point; off, the point (40, 30) is kept
    // exactly for the checks on Left and Top.
    FWindow->Surface()->SetSnapToGrid(false);
    TComponent* placed = PlaceByClick("TButton", 40, 30);
    auto* button = dynamic_cast<TButton*>(placed);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->Name(), "Button1");
    EXPECT_EQ(button->Parent(), Design());
    EXPECT_EQ(button->Left(), 40);
    EXPECT_EQ(button->Top(), 30);
    EXPECT_TRUE(button->Designing());
    EXPECT_EQ(FWindow->Palette()->PlacingClass(), nullptr) << "back to selecting";
    EXPECT_TRUE(FWindow->Palette()->ArrowButton()->Down());
    EXPECT_EQ(FWindow->Inspector()->Selection(), std::vector<TComponent*>{button});
    // A tree line is indented by two spaces for each level: the form has none, a control on it
    // two, and a control inside a container four.
    EXPECT_EQ(FWindow->Tree()->Lines().back(), "  Button1: TButton");
    EXPECT_TRUE(FWindow->MenuItem("Edit", "Undo")->Enabled());

    // Dragging places with the dragged size.
    ASSERT_TRUE(FWindow->Palette()->SelectClass("TPanel"));
    // The drag runs from (100, 60) by way of (150, 80) to (170, 100). The press and release points
    // become opposite corners, so the panel is 70 wide and 40 high; the middle point leaves no
    // trace.
    Press(OnForm(100, 60));
    System().InjectMouseMove(OnForm(150, 80));
    Pump();
    Release(OnForm(170, 100));
    auto* panel = dynamic_cast<TPanel*>(Design()->Components().back());
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->BoundsRect(), TRect(100, 60, 170, 100));

    // Undo by the menu takes the panel away, redo brings it back.
    FWindow->MenuItem("Edit", "Undo")->Click();
    EXPECT_EQ(Design()->FindComponent("Panel1"), nullptr);
    // The form and Button1 remain: placing the panel was the last step, and one undo takes back
    // just that step.
    EXPECT_EQ(FWindow->Tree()->Lines().size(), 2u);
    FWindow->MenuItem("Edit", "Redo")->Click();
    // Looked up by name and not through the pointer panel, which was obtained before the undo took
    // that panel off the form.
    EXPECT_NE(Design()->FindComponent("Panel1"), nullptr);
}

TEST_F(DesignerWindowTest, APlacedButtonClickedFiresNoOnClickButIsSelected) {
    auto* button = dynamic_cast<TButton*>(PlaceByClick("TButton", 16, 16));
    ASSERT_TRUE(button);
    int clicks = 0;
    // Set on the live button itself, not as a handler name in the document, so that a click
    // getting through to the button would be counted.
    button->OnClick = [&](TObject*) { ++clicks; };
    // Placing leaves the button selected. Without clearing that, the selection check below would
    // pass even if the click did nothing.
    FWindow->Surface()->SelectNone();
    Click(button->ClientToScreen({10, 10}));
    EXPECT_EQ(clicks, 0) << "the designer takes the mouse";
    EXPECT_EQ(FWindow->Surface()->Selection(), std::vector<TComponent*>{button});
    // Space and Enter press a focused button in a running form, so here they must be kept from it.
    Key(VK_SPACE);
    Key(VK_RETURN);
    EXPECT_EQ(clicks, 0) << "and the keys";
}

TEST_F(DesignerWindowTest, DoubleClickNamesTheDefaultEvent) {
    auto* button = dynamic_cast<TButton*>(PlaceByClick("TButton", 16, 16));
    ASSERT_TRUE(button);
    const TPoint p = button->ClientToScreen({10, 10});
    System().InjectMouseMove(p);
    // Both clicks are injected at the same point without pumping or waiting between them, so they
    // are near enough in place and time to count as a double click.
    for (int i = 0; i < 2; ++i) {
        System().InjectMouseButton(MouseButton::Left, true, p);
        System().InjectMouseButton(MouseButton::Left, false, p);
    }
    Pump();
    // The name is made from the component's name and the event without its "On": Button1 and
    // OnClick give Button1Click.
    EXPECT_EQ(FWindow->Document()->EventHandler(*button, "OnClick"), "Button1Click");
    EXPECT_EQ(FWindow->Inspector()->Page(), ipEvents);
    EXPECT_EQ(TDesignDocument::DefaultEvent(*button), "OnClick");
    // OnClick, else OnChange, else the first event.
    TScrollBar bar(nullptr);
    EXPECT_EQ(TDesignDocument::DefaultEvent(bar), "OnChange");
    TTimer timer(nullptr);
    // The timer has neither of the two preferred events, so its first event is taken. A bare
    // TComponent has no event to offer and gives an empty string.
    EXPECT_EQ(TDesignDocument::DefaultEvent(timer), "OnTimer");
    EXPECT_EQ(TDesignDocument::DefaultEvent(TComponent(nullptr)), "");
}

TEST_F(DesignerWindowTest, AClockPanelTicksAndIsSavedShowingWhatItShowed) {
    // Set before the panel is placed, so that its first reading is already 19:52:30.
    Backend().SetTimeOfDay(19, 52, 30);
    auto* clock = dynamic_cast<TQxPanel*>(PlaceByClick("TQxPanel", 8, 8));
    ASSERT_TRUE(clock);
    // Two whole seconds and 100 ms to spare: the second tick has surely come and the third has
    // not, which gives 19:52:32.
    Wait(2100);
    const String shown = clock->Caption();
    EXPECT_EQ(shown, "19:52:32") << "it ticks while designed";
    const fs::path file = FTemp / "CLOCK.DFM";
    ASSERT_TRUE(FWindow->SaveFile(file.string()));
    EXPECT_NE(ReadText(file).find("Caption = '" + shown + "'"), std::string::npos)
        << ReadText(file);
}

TEST_F(DesignerWindowTest, ANonVisualComponentIsSavedAtItsIconsPlace) {
    FWindow->Surface()->SetSnapToGrid(false);
    TComponent* dialog = PlaceByClick("TOpenDialog", 144, 44);
    ASSERT_TRUE(dynamic_cast<TOpenDialog*>(dialog));
    // A non-visual component has no bounds of its own on the form, so its place is read from the
    // icon the surface draws for it.
    const TRect icon = FWindow->Surface()->IconRect(dialog);
    const fs::path file = FTemp / "ICON.DFM";
    ASSERT_TRUE(FWindow->SaveFile(file.string()));
    const std::string text = ReadText(file);
    EXPECT_NE(text.find("Left = " + std::to_string(icon.Left)), std::string::npos) << text;
    EXPECT_NE(text.find("Top = " + std::to_string(icon.Top)), std::string::npos) << text;
    // With snapping off the icon's corner is the clicked point, so the file is expected to hold
    // Left = 144 and Top = 44.
    EXPECT_EQ(icon.Left, 144);
    EXPECT_EQ(icon.Top, 44);
}

TEST_F(DesignerWindowTest, RunFormOpensARunningCopyWithNothingBound) {
    auto* button = dynamic_cast<TButton*>(PlaceByClick("TButton", 16, 16));
    ASSERT_TRUE(button);
    // Gives the document a handler name for the button, so that the check on the copy shows the
    // name is not turned into a call.
    FWindow->Surface()->SetEventHandler(*button, "OnClick", "Button1Click");
    FWindow->MenuItem("Run", "Run Form")->Click();
    Pump();
    TForm* run = FWindow->TestWindow();
    ASSERT_TRUE(run);
    EXPECT_FALSE(run->Designing());
    EXPECT_TRUE(run->Visible());
    auto* copy = dynamic_cast<TButton*>(run->FindComponent("Button1"));
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->Designing());
    EXPECT_EQ(copy->BoundsRect(), button->BoundsRect());
    EXPECT_FALSE(copy->OnClick) << "handlers are names only";
    int clicks = 0;
    // The running copy can be given a real handler. This is the counterpart of the design-time
    // test, where the same kind of click must leave the count at 0.
    copy->OnClick = [&](TObject*) { ++clicks; };
    Click(copy->ClientToScreen({10, 10}));
    EXPECT_EQ(clicks, 1) << "the copy behaves as it runs";
    EXPECT_TRUE(Design()->Designing()) << "the design form stays as it was";
    run->Close();
    Pump();
}

TEST_F(DesignerWindowTest, AFileTheReaderRefusesIsReportedAndTheFormStays) {
    FWindow->Surface()->SetSnapToGrid(false);
    PlaceByClick("TButton", 16, 16);
    // Placing the button marked the document as changed. With the mark cleared there is no
    // question about unsaved work, so the boxes counted below are error boxes.
    FWindow->Document()->SetModified(false);
    TForm* before = Design();
    const fs::path bad = FTemp / "BAD.DFM";
    // "Left" without a value is what the reader refuses. The stream is a temporary, closed at the
    // end of this statement, so the text is on disk before OpenFile reads it.
    std::ofstream(bad) << "object Form1: TForm1\n  Left = \n";
    const std::size_t shown = Application()->ShownMessages().size();
    // The error boxes closed as they open.
    Backend().OnIdle = [this] {
        System().InjectKey(VK_RETURN, true);
        System().InjectKey(VK_RETURN, false);
        return true;
    };
    EXPECT_FALSE(FWindow->OpenFile(bad.string()));
    EXPECT_EQ(Application()->ShownMessages().size(), shown + 1) << "an error box";
    // The same object and not merely an equal form: the new file has to be read successfully
    // before the old form is given up.
    EXPECT_EQ(Design(), before);
    EXPECT_NE(Design()->FindComponent("Button1"), nullptr);
    EXPECT_FALSE(FWindow->OpenFile((FTemp / "MISSING.DFM").string()));
    EXPECT_EQ(Design(), before);
    EXPECT_EQ(Application()->ShownMessages().size(), shown + 2);
    // The handler presses Enter whenever the backend is idle, so it must not stay installed for
    // what follows the test.
    Backend().OnIdle = nullptr;
}

TEST_F(DesignerWindowTest, TabAndCreationOrderCommandsUndo) {
    FWindow->Surface()->SetSnapToGrid(false);
    auto* a = dynamic_cast<TWinControl*>(PlaceByClick("TEdit", 8, 8));
    auto* b = dynamic_cast<TWinControl*>(PlaceByClick("TEdit", 8, 40));
    auto* c = dynamic_cast<TWinControl*>(PlaceByClick("TButton", 8, 72));
    TComponent* t1 = PlaceByClick("TTimer", 200, 8);
    TComponent* t2 = PlaceByClick("TOpenDialog", 200, 48);
    ASSERT_TRUE(a && b && c && t1 && t2);
    TDesignSurface& s = *FWindow->Surface();
    // The whole form as text. Comparing it after an undo also catches changes in properties that
    // the order checks do not look at.
    const std::string original = FWindow->Document()->Text();
    EXPECT_EQ(TabOrderOf(*Design()), (std::vector<TWinControl*>{a, b, c}));

    s.Undo().Run(MakeTabOrderCommand(s.Context(), *Design(), {c, a, b}));
    EXPECT_EQ(TabOrderOf(*Design()), (std::vector<TWinControl*>{c, a, b}));
    EXPECT_EQ(c->TabOrder(), 0);
    // The order is already c, a, b, so there is no command to run. The undo below therefore takes
    // back the one real change.
    EXPECT_EQ(MakeTabOrderCommand(s.Context(), *Design(), {c, a, b}), nullptr) << "no change";
    s.UndoChange();
    EXPECT_EQ(TabOrderOf(*Design()), (std::vector<TWinControl*>{a, b, c}));
    EXPECT_EQ(FWindow->Document()->Text(), original);

    // Just the two non-visual components are listed; the edits and the button are ordered by their
    // tab order instead.
    EXPECT_EQ(CreationOrderOf(*Design()), (std::vector<TComponent*>{t1, t2}));
    s.Undo().Run(MakeCreationOrderCommand(s.Context(), {t2, t1}));
    EXPECT_EQ(CreationOrderOf(*Design()), (std::vector<TComponent*>{t2, t1}));
    // The file lists components in creation order, so the position in the text shows the change. A
    // missing OpenDialog1 would yield npos, the largest value, and fail as well.
    EXPECT_LT(FWindow->Document()->Text().find("OpenDialog1"),
              FWindow->Document()->Text().find("Timer1"));
    s.UndoChange();
    EXPECT_EQ(FWindow->Document()->Text(), original);
    s.RedoChange();
    EXPECT_EQ(CreationOrderOf(*Design()), (std::vector<TComponent*>{t2, t1}));
}

TEST_F(DesignerWindowTest, OrderDialogMovesTheChosenLine) {
    // Owns the three timers. It is declared before the dialog and so destroyed after it, which
    // keeps the pointers in the dialog's list valid.
    TForm owner(nullptr);
    auto* x = new TTimer(&owner);
    x->SetName("x");
    auto* y = new TTimer(&owner);
    y->SetName("y");
    auto* z = new TTimer(&owner);
    z->SetName("z");
    TOrderDialog box(nullptr, "Creation Order", "Order:", {x, y, z});
    // Index 2 is z. The first click up gives x, z, y, the second z, x, y, and the third finds z on
    // the top line and changes nothing.
    box.List()->SetItemIndex(2);
    box.UpButton()->Click();
    EXPECT_EQ(box.Items(), (std::vector<TComponent*>{x, z, y}));
    box.UpButton()->Click();
    box.UpButton()->Click();
    EXPECT_EQ(box.Items(), (std::vector<TComponent*>{z, x, y})) << "stops at the top";
    box.DownButton()->Click();
    EXPECT_EQ(box.Items(), (std::vector<TComponent*>{x, z, y}));
    // The selection travels with the moved line: z went down from 0 to 1, so a further click would
    // move z again.
    EXPECT_EQ(box.List()->ItemIndex(), 1);
}

TEST_F(DesignerWindowTest, CopiedControlsPasteIntoAnotherForm) {
    FWindow->Surface()->SetSnapToGrid(false);
    auto* box = dynamic_cast<TGroupBox*>(PlaceByClick("TGroupBox", 8, 8));
    ASSERT_TRUE(box);
    FWindow->Palette()->SelectClass("TButton");
    // The point is in the group box's client area, so the button becomes a child of the box.
    // PlaceByClick would take a point of the form instead.
    Click(box->ClientToScreen({20, 30}));
    // The value is given as it is written in a form file, so the quotes belong to the notation:
    // the caption becomes Kiste without them.
    FWindow->Surface()->SetProperty(std::vector<TComponent*>{box}, "Caption", "'Kiste'");
    FWindow->Surface()->Select(box);
    FWindow->MenuItem("Edit", "Copy")->Click();
    // Clears the mark left by placing and editing, so that NewForm goes ahead without asking.
    FWindow->Document()->SetModified(false);
    // The old form is dropped here and its group box with it; from now on the controls are looked
    // up on the new form, not through box.
    ASSERT_TRUE(FWindow->NewForm());
    ASSERT_EQ(Design()->ComponentCount(), 0);
    FWindow->MenuItem("Edit", "Paste")->Click();
    auto* pasted = dynamic_cast<TGroupBox*>(Design()->FindComponent("GroupBox1"));
    ASSERT_TRUE(pasted) << "the group box, with its properties";
    EXPECT_EQ(pasted->Caption(), "Kiste");
    ASSERT_EQ(pasted->ControlCount(), 1) << "and its children";
    EXPECT_EQ(pasted->Controls()[0]->Name(), "Button1");
    EXPECT_EQ(FWindow->Tree()->Lines().size(), 3u);
    FWindow->MenuItem("Edit", "Undo")->Click();
    // One undo removes both the box and the button in it, so a paste is a single step however many
    // components it creates.
    EXPECT_EQ(Design()->ComponentCount(), 0) << "the paste undone";
}

TEST_F(DesignerWindowTest, AChangedFormIsNotDroppedWithoutAsking) {
    PlaceByClick("TButton", 16, 16);
    ASSERT_TRUE(FWindow->Document()->Modified());
    TForm* before = Design();
    // The question answered by a key as it opens (with Alt for a button's letter).
    WPARAM answer = VK_ESCAPE;
    bool alt = false;
    int asked = 0;
    Backend().OnIdle = [&] {
        // Stops a question that does not react to the key from being answered forever.
        if (++asked > 5) return false; // not answered: the wait fails the test
        // Alt goes down before the letter and up after it, so 'N' arrives as the mnemonic of the
        // No button.
        if (alt) System().InjectKey(VK_MENU, true);
        System().InjectKey(answer, true);
        System().InjectKey(answer, false);
        if (alt) System().InjectKey(VK_MENU, false);
        return true;
    };
    EXPECT_FALSE(FWindow->NewForm()) << "Cancel keeps the changed form";
    EXPECT_EQ(Design(), before);
    EXPECT_GE(asked, 1);
    answer = 'N';
    alt = true;
    asked = 0;
    EXPECT_TRUE(FWindow->NewForm()) << "No drops it";
    EXPECT_NE(Design(), before);
    EXPECT_EQ(Design()->ComponentCount(), 0);
    Backend().OnIdle = nullptr;
    // An unchanged form goes without a question.
    asked = 0;
    // No key source is installed any more, so a question appearing here would stay unanswered.
    EXPECT_TRUE(FWindow->NewForm());
}

TEST_F(DesignerWindowTest, APaletteButtonShowsItsClassAsHint) {
    TSpeedButton* button = FWindow->Palette()->ButtonOf("TLabel");
    // The button must be visible as well as present, since the pointer cannot rest on a hidden
    // one.
    ASSERT_TRUE(button && button->Visible());
    System().InjectMouseMove(button->ClientToScreen({10, 10}));
    Pump();
    // Ten milliseconds past the pause, so that the hint timer has run out.
    Backend().RunFor(TApplication::DefaultHintPause + 10);
    ASSERT_TRUE(Application()->HintShowing());
    EXPECT_EQ(Application()->HintWindow()->Caption(), "TLabel");
}

// Keys typed into the next modal dialog as it waits: each a chord, modifiers first.
void AnswerDialog(HeadlessBackend& backend, std::vector<std::vector<WPARAM>> chords) {
    // Held by a shared pointer because the handler outlives this function, and copies of the
    // handler then still take from one queue.
    auto pending = std::make_shared<std::vector<std::vector<WPARAM>>>(std::move(chords));
    backend.OnIdle = [pending] {
        // With the queue used up, false reports that no more input will come, so a dialog still
        // open is not waited for endlessly.
        if (pending->empty()) return false;
        // Copied before the erase, which would leave a reference to the first element naming the
        // next chord.
        const std::vector<WPARAM> chord = pending->front();
        pending->erase(pending->begin());
        for (WPARAM k : chord)
            WindowSystem::Get().InjectKey(k, true);
        // Released in reverse: for Ctrl+Down, Ctrl goes down first and up last, so it is held for
        // the whole of the Down key.
        for (auto k = chord.rbegin(); k != chord.rend(); ++k)
            WindowSystem::Get().InjectKey(*k, false);
        return true;
    };
}

TEST_F(DesignerWindowTest, ArrangeDialogsAlignAndOrderTheSelection) {
    FWindow->Surface()->SetSnapToGrid(false);
    auto* a = dynamic_cast<TWinControl*>(PlaceByClick("TEdit", 20, 8));
    auto* b = dynamic_cast<TWinControl*>(PlaceByClick("TEdit", 44, 40));
    auto* c = dynamic_cast<TWinControl*>(PlaceByClick("TEdit", 9, 72));
    ASSERT_TRUE(a && b && c);
    TDesignSurface& s = *FWindow->Surface();
    // a comes first and is the one the others align to: b at 44 and c at 9 both go to 20, although
    // c lies further left.
    s.SetSelection({a, b, c});
    // Align: "Left sides" (one down in the horizontal list), OK.
    AnswerDialog(Backend(), {{VK_DOWN}, {VK_RETURN}});
    FWindow->MenuItem("Arrange", "Align...")->Click();
    EXPECT_EQ(b->Left(), 20);
    EXPECT_EQ(c->Left(), 20);
    FWindow->MenuItem("Edit", "Undo")->Click();
    EXPECT_EQ(b->Left(), 44);

    // Size: width "Grow to largest".
    const int widest = std::max({a->Width(), b->Width(), c->Width()});
    // Set on the control directly and not through the surface. The extra 30 makes b the widest
    // beyond doubt, so a and c must grow to it.
    b->SetWidth(widest + 30);
    AnswerDialog(Backend(), {{VK_DOWN}, {VK_DOWN}, {VK_RETURN}});
    FWindow->MenuItem("Arrange", "Size...")->Click();
    EXPECT_EQ(a->Width(), widest + 30);
    EXPECT_EQ(c->Width(), widest + 30);

    // Tab order: the first line moved down one (Ctrl+Down), OK; undone by the menu.
    s.Select(Design());
    // a is on the first line, so moving it down one turns a, b, c into b, a, c before Enter
    // accepts the list.
    AnswerDialog(Backend(), {{VK_CONTROL, VK_DOWN}, {VK_RETURN}});
    FWindow->MenuItem("Arrange", "Tab Order...")->Click();
    EXPECT_EQ(TabOrderOf(*Design()), (std::vector<TWinControl*>{b, a, c}));
    FWindow->MenuItem("Edit", "Undo")->Click();
    EXPECT_EQ(TabOrderOf(*Design()), (std::vector<TWinControl*>{a, b, c}));

    // Cancel changes nothing.
    AnswerDialog(Backend(), {{VK_CONTROL, VK_DOWN}, {VK_ESCAPE}});
    FWindow->MenuItem("Arrange", "Tab Order...")->Click();
    EXPECT_EQ(TabOrderOf(*Design()), (std::vector<TWinControl*>{a, b, c}));

    // Creation order of the non-visual ones.
    TComponent* t1 = PlaceByClick("TTimer", 200, 8);
    TComponent* t2 = PlaceByClick("TTimer", 200, 48);
    // The edits are not in this list, so its first line is t1 and one step down puts t2 before it.
    AnswerDialog(Backend(), {{VK_CONTROL, VK_DOWN}, {VK_RETURN}});
    FWindow->MenuItem("Arrange", "Creation Order...")->Click();
    EXPECT_EQ(CreationOrderOf(*Design()), (std::vector<TComponent*>{t2, t1}));
    Backend().OnIdle = nullptr;
}

TEST_F(DesignerWindowTest, TheTreeSelectsAHiddenControl) {
    auto* box = dynamic_cast<TGroupBox*>(PlaceByClick("TGroupBox", 8, 8));
    ASSERT_TRUE(box);
    FWindow->Palette()->SelectClass("TButton");
    Click(box->ClientToScreen({20, 30}));
    // The form owns the button although the group box is its parent, so the newest component is
    // still the last in the form's own list.
    auto* inner = dynamic_cast<TButton*>(Design()->Components().back());
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->Parent(), box) << "the container took it";
    FWindow->Surface()->SetProperty(std::vector<TComponent*>{inner}, "Visible", "False");
    EXPECT_EQ(FWindow->Tree()->Lines()[2], "    Button1: TButton");
    // Calls the tree's event directly, as a choice in the tree would. It has to reach the surface
    // and, through the shared selection, the inspector.
    FWindow->Tree()->OnSelect(inner);
    EXPECT_EQ(FWindow->Surface()->Selection(), std::vector<TComponent*>{inner});
    EXPECT_EQ(FWindow->Inspector()->Selection(), std::vector<TComponent*>{inner});
}

} // namespace
} // namespace qx::test
