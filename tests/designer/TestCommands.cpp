/*
 * Checks that changes made through the design surface can be undone and redone without leaving a
 * trace. The main measure is the document's text: it is taken before and after a change, and undo
 * and redo have to bring it back byte for byte. The undo count beside it shows that a user's
 * action is one command, or none when it failed. Tables of named changes run on a form built by
 * clicks and on form files; further tests follow references, deleted objects, the selection and
 * the redo list.
 */
#include "SurfaceFixture.h"

#include "components/RegisterComponents.h"
#include "ui/ClassRegistry.h"
#include "ui/Clipboard.h"
#include "ui/FormWriter.h"
#include "ui/RegisterClasses.h"

#include <functional>
#include <string>
#include <vector>

namespace qx::test {
namespace {

// A form of a panel holding a button, a timer created between, and two buttons on the form.
class CommandsTest : public SurfaceTest {
public:
    // The cases below drive the fixture from outside.
    using SurfaceTest::ClickAt;
    using SurfaceTest::Drag;
    using SurfaceTest::Form;
    using SurfaceTest::KeyWith;
    using SurfaceTest::OnControl;
    using SurfaceTest::OnForm;
    using SurfaceTest::PlaceAt;
    using SurfaceTest::Surface;

protected:
    // The order matters: the panel is there first, so the click for Inner lands on it, and names
    // are numbered as the components are made. Inner is Button1, inside the panel; B1 and B2 are
    // Button2 and Button3 on the form.
    void SetUp() override {
        SurfaceTest::SetUp();
        Panel = dynamic_cast<TWinControl*>(PlaceDrag("TPanel", 200, 16, 392, 200));
        Inner = PlaceAt("TButton", 216, 32);
        Surface->SetPlacingClass(FindClass("TTimer"));
        // The icon's corner lies on the grid at (40, 240); the last case of the table takes hold
        // of it at (44, 244).
        ClickAt(OnForm(40, 240));
        B1 = PlaceAt("TButton", 16, 16);
        B2 = PlaceAt("TButton", 16, 64);
        ASSERT_NE(Panel, nullptr);
        ASSERT_EQ(Inner->Parent(), Panel);
    }

public:
    // Looked up afresh at each call, as a redo may put a new object in place of the old one; null
    // when no component has the name.
    TComponent* Named(const char* name) const { return Form()->FindComponent(name); }
    TControl* Control(const char* name) const { return dynamic_cast<TControl*>(Named(name)); }

protected:
    TWinControl* Panel = nullptr;
    TControl* Inner = nullptr;
    TControl* B1 = nullptr;
    TControl* B2 = nullptr;
};

// The fixture comes in as a parameter. Its protected members cannot be reached through a
// CommandsTest reference, not even from a test class derived from it, so what the changes use has
// to be public.
struct Case {
    const char* Name;
    std::function<void(CommandsTest&)> Change;
};

TEST_F(CommandsTest, UndoingEveryKindGivesBackTheSameBytesAndRedoTheChange) {
    const std::vector<Case> cases = {
        {"place by click", [](CommandsTest& t) { t.PlaceAt("TEdit", 16, 120); }},
        {"move by drag",
         [](CommandsTest& t) {
             t.ClickAt(t.OnControl(t.Control("Button1"), 5, 5));
             t.Drag(t.OnControl(t.Control("Button1"), 5, 5),
                    t.OnControl(t.Control("Button1"), 5 + 24, 5 + 40));
         }},
        {"size by handle",
         [](CommandsTest& t) {
             t.ClickAt(t.OnControl(t.Control("Button2"), 5, 5));
             // (74, 24) is the last pixel of a 75 by 25 button, where the bottom-right handle
             // lies. Handles belong to a selected control, hence the click before.
             const TPoint corner = t.OnControl(t.Control("Button2"), 74, 24);
             t.Drag(corner, {corner.X + 16, corner.Y + 8});
         }},
        {"nudge", [](CommandsTest& t) { t.KeyWith(VK_RIGHT, false, true); }},
        {"property with a side effect",
         [](CommandsTest& t) {
             // A font of its own turns ParentFont off: undone too.
             std::vector<TComponent*> one{t.Named("Button1")};
             t.Surface->SetProperty(one, "Font.Size", "14");
         }},
        {"property of several",
         [](CommandsTest& t) {
             std::vector<TComponent*> two{t.Named("Button1"), t.Named("Button2")};
             // Values are written as in a form file: a string brings its own quotes, a number or a
             // component's name does not.
             t.Surface->SetProperty(two, "Caption", "'Gleich'");
         }},
        {"rename",
         [](CommandsTest& t) {
             std::vector<TComponent*> one{t.Named("Button2")};
             t.Surface->SetProperty(one, "Name", "'btnOk'");
         }},
        {"event handler",
         [](CommandsTest& t) {
             t.Surface->SetEventHandler(*t.Named("Button1"), "OnClick", "Button1Click");
         }},
        {"delete a container with children and a timer between",
         [](CommandsTest& t) {
             // The panel takes Button1 with it. Button2 and Button3 stay, so the undo must put the
             // removed ones back at their old places in the text, not at its end.
             t.Surface->SetSelection({t.Named("Panel1"), t.Named("Timer1")});
             t.Surface->Delete();
         }},
        {"cut",
         [](CommandsTest& t) {
             t.Surface->SetSelection({t.Named("Button1")});
             t.Surface->Cut();
         }},
        {"paste",
         [](CommandsTest& t) {
             t.Surface->SetSelection({t.Named("Panel1")});
             // Copy leaves the undo list alone: the paste is the one command counted for this
             // case.
             t.Surface->Copy();
             t.Surface->Paste();
         }},
        {"re-parent by a drop",
         [](CommandsTest& t) {
             TControl* b = t.Control("Button1");
             t.ClickAt(t.OnControl(b, 5, 5));
             t.Drag(t.OnControl(b, 5, 5), t.OnForm(260, 150));
             ASSERT_EQ(t.Control("Button1")->Parent(), t.Named("Panel1"));
         }},
        {"align",
         [](CommandsTest& t) {
             // The panel comes first and is the reference, so Button3 moves from top 64 to 16.
             t.Surface->SetSelection({t.Named("Panel1"), t.Named("Button3")});
             t.Surface->Arrange(TArrange::Tops);
         }},
        {"move a non-visual component",
         [](CommandsTest& t) { t.Drag(t.OnForm(44, 244), t.OnForm(44 + 64, 244 + 8)); }},
    };
    // The cases share one form. The last undo of a round gives the next case its starting state,
    // though not its selection: the nudge moves what an earlier case left selected.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string before = Bytes();
        const int depth = Surface->Undo().Count();
        c.Change(*this);
        const std::string after = Bytes();
        // Without a difference the undo checks below would pass for a change that did nothing.
        ASSERT_NE(after, before) << "the change changes the form";
        EXPECT_EQ(Surface->Undo().Count(), depth + 1) << "one command";
        Surface->UndoChange();
        EXPECT_EQ(Bytes(), before);
        Surface->RedoChange();
        EXPECT_EQ(Bytes(), after);
        Surface->UndoChange();
        EXPECT_EQ(Bytes(), before) << "and undone again for the next case";
    }
}

TEST_F(CommandsTest, UndoingADeleteSetsTheReferencesOthersHeldAgain) {
    TControl* edit = PlaceAt("TEdit", 16, 120);
    TControl* label = PlaceAt("TLabel", 16, 150);
    Surface->SetProperty(std::vector<TComponent*>{label}, "FocusControl", "Edit1");
    Surface->SetProperty(std::vector<TComponent*>{Form()}, "ActiveControl", "Edit1");
    const std::string before = Bytes();
    Surface->SetSelection({edit});
    Surface->Delete();
    EXPECT_EQ(PropertyText(*label, "FocusControl"), "nil") << "the delete cleared it";
    // One undo has to do it all: the edit comes back and both references to it are set again.
    Surface->UndoChange();
    EXPECT_EQ(Bytes(), before) << "the label and the form point at the edit again";
}

// The program's own form files, opened as the designer opens them: every kind of change undone
// gives back the file's bytes (what the reader kept of the text included).
class FileCommandsTest : public UiTest {
protected:
    // The classes have to be known before a form file can be read, as its objects are made from
    // their class names.
    void SetUp() override {
        UiTest::SetUp();
        RegisterFrameworkClasses();
        RegisterComponentClasses();
    }
};

TEST_F(FileCommandsTest, UndoingEachKindGivesBackTheFilesBytes) {
    struct Kind {
        const char* Name;
        std::function<void(TDesignSurface&, TForm*, std::vector<TComponent*>&)> Change;
    };
    const std::vector<Kind> kinds = {
        {"arrange",
         [](TDesignSurface& s, TForm*, std::vector<TComponent*>& c) {
             s.SetSelection({c[0], c[1]});
             s.Arrange(TArrange::Tops);
         }},
        {"font",
         [](TDesignSurface& s, TForm*, std::vector<TComponent*>& c) {
             s.SetProperty(std::vector<TComponent*>{c[1]}, "Font.Size", "20");
         }},
        {"caption",
         [](TDesignSurface& s, TForm* f, std::vector<TComponent*>&) {
             s.SetProperty(std::vector<TComponent*>{f}, "Caption", "'Anders'");
         }},
        {"event",
         [](TDesignSurface& s, TForm*, std::vector<TComponent*>& c) {
             s.SetEventHandler(*c[0], "OnClick", "Anders");
         }},
        {"paste",
         [](TDesignSurface& s, TForm*, std::vector<TComponent*>& c) {
             s.SetSelection({c[0]});
             s.Copy();
             s.Paste();
         }},
        {"delete all",
         [](TDesignSurface& s, TForm* f, std::vector<TComponent*>&) {
             // Takes what the form owns, non-visual components included, so a container and its
             // children can be selected together.
             s.SetSelection(
                 std::vector<TComponent*>(f->Components().begin(), f->Components().end()));
             s.Delete();
         }},
    };
    int changes = 0;
    for (const char* file : {"demo/Extra.dfm.in", "demo/Main.dfm.in", "demo/Picbox.dfm.in"})
        for (const Kind& k : kinds) {
            SCOPED_TRACE(std::string(file) + ": " + k.Name);
            // A fresh document for each kind, so no change builds on the one before.
            auto doc = TDesignDocument::Open(std::string(QX_SOURCE_DIR) + "/" + file);
            doc->Form()->Show();
            HeadlessBackend::Pump();
            // Declared after the document and therefore destroyed before it.
            TDesignSurface surface(*doc);
            // Taken once the form is shown and the surface is up, so what these do to the text is
            // not counted as the command's.
            const std::string original = doc->Text();
            std::vector<TComponent*> controls;
            for (TComponent* c : doc->Form()->Components())
                if (c->IsControl()) controls.push_back(c);
            ASSERT_GE(controls.size(), 2u);
            const int depth = surface.Undo().Count();
            k.Change(surface, doc->Form(), controls);
            // Aligned controls may not move: then there is nothing to undo.
            if (surface.Undo().Count() == depth) continue;
            ++changes;
            EXPECT_NE(doc->Text(), original);
            surface.UndoChange();
            // A failure here does not print two whole form files, as EXPECT_EQ would.
            EXPECT_TRUE(doc->Text() == original) << "the bytes differ";
        }
    // Three files times six kinds are 18 runs, and 15 of them must have changed something. So at
    // most three may be skipped above, and the test cannot pass by doing nothing.
    EXPECT_GE(changes, 3 * int(kinds.size()) - 3);
}

TEST_F(CommandsTest, DeletedComponentsWithTimersWaitSafelyOutsideTheForm) {
    // Their own timers go on while they are out of the form: nothing draws on a missing parent.
    TControl* anim = PlaceDrag("TQxAnimate", 16, 120, 80, 180);
    TControl* clock = PlaceDrag("TQxPanel", 100, 120, 180, 150);
    TControl* blink = PlaceDrag("TQxBiBtn", 16, 200, 100, 240);
    ASSERT_TRUE(anim && clock && blink);
    Surface->SetProperty(std::vector<TComponent*>{anim}, "Cols", "4");
    Surface->SetProperty(std::vector<TComponent*>{anim}, "Interval", "100");
    Surface->SetProperty(std::vector<TComponent*>{blink}, "LED", "True");
    Surface->SetProperty(std::vector<TComponent*>{blink}, "Value", "True");
    const std::string before = Bytes();
    Surface->SetSelection({anim, clock, blink});
    // The removed objects are kept, not destroyed, which is why the pointer from before the delete
    // can be compared below.
    Surface->Delete();
    // Time runs while the three are out of the form and again after their return, so their timers
    // can fire in both states.
    Backend().RunFor(3000);
    Surface->UndoChange();
    Backend().RunFor(1000);
    EXPECT_EQ(Form()->FindComponent("QxAnimate1"), anim) << "the same objects came back";
    std::string now = Bytes();
    // The clock's caption is the time it shows: compared without it.
    auto withoutClock = [](std::string t) {
        // Keeps the text before the clock panel's object; a text without one is kept whole.
        const auto at = t.find("object QxPanel1");
        return at == std::string::npos ? t : t.substr(0, at);
    };
    EXPECT_EQ(withoutClock(now), withoutClock(before));
}

TEST_F(CommandsTest, ManyLevelsUndoToTheStartAndRedoToTheEnd) {
    const std::string start = Bytes();
    // SetUp's own placings are on the undo list already, so the start is this depth and not zero.
    const int depth = Surface->Undo().Count();
    // Moves Button3, still selected from its placing; with the caption and the delete that makes
    // three commands.
    KeyWith(VK_DOWN, false, false);
    Surface->SetSelection({Named("Button1"), Named("Button2")});
    Surface->SetProperty(Surface->Selection(), "Caption", "'x'");
    Surface->Delete();
    const std::string end = Bytes();
    while (Surface->Undo().Count() > depth)
        Surface->UndoChange();
    EXPECT_EQ(Bytes(), start);
    while (Surface->Undo().CanRedo())
        Surface->RedoChange();
    EXPECT_EQ(Bytes(), end);
    // Goes on past the start of this test, through the placings of SetUp.
    while (Surface->Undo().CanUndo())
        Surface->UndoChange();
    EXPECT_EQ(Form()->ComponentCount(), 0) << "back to the empty form";
}

TEST_F(CommandsTest, ANewChangeForgetsWhatWasUndone) {
    KeyWith(VK_DOWN, false, false);
    Surface->UndoChange();
    EXPECT_TRUE(Surface->Undo().CanRedo());
    EXPECT_EQ(Surface->Undo().RedoName(), "Move");
    KeyWith(VK_UP, false, false);
    EXPECT_FALSE(Surface->Undo().CanRedo());
}

TEST_F(CommandsTest, TheSelectionForgetsWhatAnUndoTakesAway) {
    TControl* edit = PlaceAt("TEdit", 16, 120);
    ASSERT_EQ(Surface->Selection().front(), edit);
    Surface->UndoChange();
    // The edit is gone from the form after the undo, and a selection still holding it would point
    // at something no longer there.
    EXPECT_TRUE(Surface->Selection().empty());
    Surface->RedoChange();
    EXPECT_NE(Named("Edit1"), nullptr) << "made again from its text";
}

TEST_F(CommandsTest, ABadPropertyTextChangesNothingAndIsNotKept) {
    const std::string before = Bytes();
    const int depth = Surface->Undo().Count();
    std::vector<TComponent*> one{Named("Button1")};
    // A string is no value for the whole number Width. The error reaches the caller, and by then
    // nothing may be changed or put on the undo list.
    EXPECT_THROW(Surface->SetProperty(one, "Width", "'breit'"), Exception);
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(Surface->Undo().Count(), depth);
}

} // namespace
} // namespace qx::test
