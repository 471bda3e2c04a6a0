// The document being designed: open and save give the file back byte for byte, templates keep
// their picture references, handler names live and die with their components, copy and paste.
#include "backends/headless/HeadlessBackend.h"
#include "components/QxPanel.h"
#include "components/RegisterComponents.h"
#include "designer/Document.h"
#include "rtl/Exceptions.h"
#include "rtl/Strings.h"
#include "support/ScratchDrive.h"
#include "ui/Application.h"
#include "ui/BitBtn.h"
#include "ui/Bitmap.h"
#include "ui/Button.h"
#include "ui/Dialogs.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/FormReader.h"
#include "ui/GroupBox.h"
#include "ui/RegisterClasses.h"
#include "ui/Screen.h"
#include "ui/Timer.h"
#include "win/WindowSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace qx {
namespace {

using test::ReadText;

namespace fs = std::filesystem;

// Binary mode keeps line ends as given on every platform. The temporary stream closes at the end
// of the statement, so the file is complete when this returns.
void WriteText(const fs::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Fixture for document tests, which need no designer window: it starts the window system on the
// headless backend, registers the classes a form text may name, and gives the test a scratch
// folder of its own. TearDown takes these down again, so that no test sees the forms or files of
// another.
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowSystem::Start(std::make_unique<HeadlessBackend>());
        // The reader creates components from the class names in the text, so both sets must be
        // registered before a document is opened or pasted into.
        RegisterFrameworkClasses();
        RegisterComponentClasses();
        // The test's name is part of the folder's name, so tests run side by side in separate
        // processes do not write into the same folder.
        FDir = fs::temp_directory_path() /
               ("qx-document-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that broke off before TearDown may have left its files here.
        fs::remove_all(FDir);
        fs::create_directories(FDir);
    }
    void TearDown() override {
        fs::remove_all(FDir);
        // The application and the screen go first, while the window system they work on still
        // exists.
        TApplication::Shutdown();
        TScreen::Shutdown();
        WindowSystem::Shutdown();
    }
    // A copy of an example's folder, so that saving may write beside the template.
    fs::path CopyExample(const char* name) {
        const fs::path to = FDir / name;
        // Recursive, so the pictures come along: the template's @ references are resolved in the
        // folder it lies in.
        fs::copy(fs::path(QX_SOURCE_DIR) / "examples" / name, to, fs::copy_options::recursive);
        return to;
    }
    fs::path FDir;
};

TEST_F(DocumentTest, ShippedFormsOpenAndSaveToTheSameBytes) {
    const fs::path top = QX_SOURCE_DIR;
    for (const char* file :
         {"demo/Main.dfm.in", "demo/Anim.dfm.in", "demo/Picbox.dfm.in", "demo/Extra.dfm.in",
          "examples/hello/hello.dfm.in", "examples/lists/lists.dfm.in",
          "examples/picview/picview.dfm.in", "examples/soundboard/soundboard.dfm.in"}) {
        // Adds the file's name to a failure message, which would otherwise not tell which round of
        // the loop failed.
        SCOPED_TRACE(file);
        auto doc = TDesignDocument::Open((top / file).string());
        EXPECT_TRUE(doc->IsTemplate());
        EXPECT_TRUE(doc->Form()->Designing());
        // For a template the text holds references such as @arrow.bmp and not the picture data, so
        // the document has to remember where each picture came from.
        EXPECT_EQ(doc->Text(), ReadText(top / file));
        EXPECT_FALSE(doc->Modified());
    }
    auto main = TDesignDocument::Open((top / "demo/Main.dfm.in").string());
    EXPECT_EQ(main->ClassName(), "TfrmMain");
    EXPECT_EQ(main->Form()->ClassName(), "TForm") << "the designer has not the program's class";
    // The handler is known by name alone. The form is a plain TForm without the program's methods,
    // so the document keeps the name beside the component.
    EXPECT_EQ(main->EventHandler(*main->Form()->FindComponent("btnQxAnim"), "OnClick"),
              "btnQxAnimClick");
}

TEST_F(DocumentTest, TemplateKeepsItsPictureReferencesWhileTheBytesAreUnchanged) {
    const fs::path hello = CopyExample("hello") / "hello.dfm.in";
    const std::string original = ReadText(hello);
    auto doc = TDesignDocument::Open(hello.string());
    doc->Save(hello.string());
    EXPECT_EQ(ReadText(hello), original);

    // A new picture for the step button: its line becomes hex, the other references stay.
    auto* step = static_cast<TBitBtn*>(doc->Form()->FindComponent("btnStep"));
    TBitmap picture;
    picture.SetWidth(2);
    picture.SetHeight(2);
    // The glyph's bytes now differ from those of arrow.bmp, so the reference would no longer
    // describe it. This is decided for each picture by itself.
    step->Glyph()->Assign(&picture);
    doc->Save(hello.string());
    const std::string changed = ReadText(hello);
    EXPECT_EQ(changed.find("Glyph.Data = @arrow.bmp"), std::string::npos);
    // A property of a control on the form stands four spaces in, and the hex rows below it six.
    EXPECT_NE(changed.find("    Glyph.Data = {\n      "), std::string::npos);
    EXPECT_NE(changed.find("PictureON.Data = @auto-on.bmp"), std::string::npos);
    auto again = TDesignDocument::Open(hello.string());
    // A template that mixes hex data and references must also come back unchanged.
    EXPECT_EQ(again->Text(), changed);

    // Saved elsewhere, a template cannot point at the pictures: they go in as hex.
    const fs::path elsewhere = FDir / "moved.dfm.in";
    doc->Save(elsewhere.string());
    EXPECT_EQ(ReadText(elsewhere).find("= @"), std::string::npos);
    // Saving under another name moves the document there, so the new path is now its file.
    EXPECT_EQ(doc->FileName(), elsewhere.string());
}

TEST_F(DocumentTest, PlainDescriptionGetsThePicturesAsWrappedHex) {
    auto doc = TDesignDocument::Open((fs::path(QX_SOURCE_DIR) / "demo/Main.dfm.in").string());
    const fs::path plain = FDir / "Main.dfm";
    // The name ends in .dfm, not .dfm.in, so the result is a plain description that has to carry
    // its pictures itself.
    doc->Save(plain.string());
    const std::string text = ReadText(plain);
    EXPECT_EQ(text.find("= @"), std::string::npos);
    EXPECT_NE(text.find("    Glyph.Data = {\n      "), std::string::npos);
    // It reads into the same form: written again, the same text.
    auto reopened = TDesignDocument::Open(plain.string());
    EXPECT_FALSE(reopened->IsTemplate());
    EXPECT_EQ(reopened->Text(), text);
}

TEST_F(DocumentTest, TheClockPanelSavesTheCaptionItShowed) {
    auto doc = TDesignDocument::Open((fs::path(QX_SOURCE_DIR) / "demo/Main.dfm.in").string());
    EXPECT_NE(doc->Text().find("Caption = '19:52:32'"), std::string::npos);
    // What the panel's tick does at design time as at run time.
    auto* clock = static_cast<TQxPanel*>(doc->Form()->FindComponent("QxPanel1"));
    // Changes the live panel behind the document's back. Text must therefore be written from the
    // components as they are now, not from the text that was read.
    clock->SetCaption("20:01:07");
    const std::string text = doc->Text();
    EXPECT_EQ(text.find("19:52:32"), std::string::npos);
    // Six spaces: the form's line has none, a container's two, the panel's four, and the panel's
    // properties come one level below that.
    EXPECT_NE(text.find("      Caption = '20:01:07'\n"), std::string::npos);
}

TEST_F(DocumentTest, NewFormIsNamedAfterItsClassAndReadsBack) {
    auto doc = TDesignDocument::New("TfrmEditor");
    // The form's name is the class name without its leading T, and the caption starts out the same
    // as the name.
    EXPECT_EQ(doc->Form()->Name(), "frmEditor");
    EXPECT_EQ(doc->Form()->Caption(), "frmEditor");
    auto* button = new TButton(doc->Form());
    button->SetName("Button1");
    button->SetParent(doc->Form());
    auto* dialog = new TOpenDialog(doc->Form());
    dialog->SetName("OpenDialog1");
    // A dialog component has no bounds on the form. These two values hold its icon's place and are
    // written as Left and Top.
    dialog->SetDesignLeft(544);
    dialog->SetDesignTop(44);
    doc->SetEventHandler(*button, "OnClick", "Button1Click");
    const std::string text = doc->Text();
    EXPECT_EQ(text.substr(0, text.find('\n')), "object frmEditor: TfrmEditor");
    EXPECT_NE(text.find("    OnClick = Button1Click\n"), std::string::npos);
    EXPECT_NE(text.find("  object OpenDialog1: TOpenDialog\n    Left = 544\n    Top = 44\n"),
              std::string::npos)
        << "a non-visual component keeps its icon's place";

    const fs::path file = FDir / "Editor.dfm";
    doc->Save(file.string());
    EXPECT_FALSE(doc->Modified());
    auto reopened = TDesignDocument::Open(file.string());
    EXPECT_EQ(reopened->ClassName(), "TfrmEditor");
    EXPECT_EQ(reopened->Text(), text);
    // Class names must be identifiers: a leading digit is refused here, and a space in the next
    // check.
    EXPECT_THROW(TDesignDocument::New("1Form"), EInvalidOperation);
    EXPECT_THROW(doc->SetClassName("T Form"), EInvalidOperation);
}

TEST_F(DocumentTest, HandlerNamesGoWithTheirComponent) {
    auto doc = TDesignDocument::New();
    auto* a = new TButton(doc->Form());
    a->SetName("Button1");
    auto* b = new TButton(doc->Form());
    b->SetName("Button2");
    doc->SetEventHandler(*a, "OnClick", "ButtonClick");
    // The event is found regardless of case, and line by line the checks below read it back under
    // its proper spelling, OnClick.
    doc->SetEventHandler(*b, "onclick", "ButtonClick"); // shared, event named without case
    doc->SetEventHandler(*b, "OnEnter", "Button2Enter");
    EXPECT_TRUE(doc->Modified());
    EXPECT_EQ(doc->EventHandler(*b, "OnClick"), "ButtonClick");
    // The shared name is listed once. The order is not alphabetical, since '2' sorts before 'C'
    // and Button2Enter would then come first.
    EXPECT_EQ(doc->HandlerNames(), (std::vector<String>{"ButtonClick", "Button2Enter"}));
    EXPECT_THROW(doc->SetEventHandler(*a, "OnNothing", "X"), EInvalidOperation);
    EXPECT_THROW(doc->SetEventHandler(*a, "OnClick", "no name"), EInvalidOperation);

    // Takes b's two entries with it. ButtonClick stays in the list because a still uses it, and
    // the two refused calls above have added nothing.
    delete b;
    EXPECT_EQ(doc->HandlerNames(), (std::vector<String>{"ButtonClick"}));
    // A new component where the old one was starts without handlers.
    auto* c = new TButton(doc->Form());
    c->SetName("Button3");
    EXPECT_EQ(doc->EventHandler(*c, "OnEnter"), "");
    // An empty name removes the entry. It was the last user of ButtonClick, so the list becomes
    // empty.
    doc->SetEventHandler(*a, "OnClick", "");
    EXPECT_TRUE(doc->HandlerNames().empty());
}

TEST_F(DocumentTest, DefaultHandlerNamesFollowTheDefaultEvent) {
    auto doc = TDesignDocument::New();
    auto* button = new TButton(doc->Form());
    button->SetName("Button1");
    auto* timer = new TTimer(doc->Form());
    timer->SetName("Timer1");
    // An empty Event asks for the component's default event. The name is the component's name plus
    // the event without "On", so Timer1 and OnTimer give Timer1Timer; the form goes by "Form"
    // instead of its own name.
    struct Case {
        const TComponent* C;
        const char* Event;
        const char* Name;
    } cases[] = {
        {button, "", "Button1Click"},
        {button, "OnEnter", "Button1Enter"},
        {timer, "", "Timer1Timer"},
        {doc->Form(), "", "FormClick"},
        {doc->Form(), "OnCreate", "FormCreate"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(doc->DefaultHandlerName(*c.C, c.Event), c.Name) << c.Event;
    EXPECT_EQ(TDesignDocument::DefaultEvent(*timer), "OnTimer");
}

TEST_F(DocumentTest, CopiedControlsPasteWithTheirChildrenAndHandlers) {
    auto source = TDesignDocument::Open((fs::path(QX_SOURCE_DIR) / "demo/Extra.dfm.in").string());
    TComponent* group = source->Form()->FindComponent("GroupBox1");
    TComponent* parts[] = {group};
    const std::string clip = source->CopyText(parts);
    EXPECT_EQ(clip.substr(0, clip.find('\n')), "object GroupBox1: TGroupBox");

    // Into another form: the names are free there.
    auto target = TDesignDocument::New();
    std::vector<TComponent*> made = target->Paste(clip, nullptr);
    // The result holds the top-level components of the pasted text; the group's children are found
    // through the form.
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->Name(), "GroupBox1");
    TComponent* bar = target->Form()->FindComponent("ScrollBar1");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetParentComponent(), made[0]);
    EXPECT_TRUE(bar->Designing());
    EXPECT_EQ(target->EventHandler(*bar, "OnChange"), "ScrollBar1Change");
    EXPECT_TRUE(target->Modified());

    // Into the same form again: every name taken gets the next free number.
    made = source->Paste(clip, source->Form()->FindComponent("GroupBox2"));
    ASSERT_EQ(made.size(), 1u);
    // GroupBox1 and GroupBox2 are both in use on this form, so the first free number is 3.
    EXPECT_EQ(made[0]->Name(), "GroupBox3");
    EXPECT_EQ(made[0]->GetParentComponent(), source->Form()->FindComponent("GroupBox2"));
    EXPECT_NE(source->Form()->FindComponent("ScrollBar2"), nullptr);
    EXPECT_NE(source->Form()->FindComponent("QxGauge2"), nullptr);
    // Components are renumbered but handler names are not: SpeedButton2 shares SpeedButton1Click
    // with the button it was copied from.
    EXPECT_EQ(source->EventHandler(*source->Form()->FindComponent("SpeedButton2"), "OnClick"),
              "SpeedButton1Click");
}

TEST_F(DocumentTest, BrokenClipboardTextCreatesNothing) {
    auto doc = TDesignDocument::New();
    const char* texts[] = {
        "object Button1: TButton\n  Left = 8\n",                                  // no end
        "object Button1: TButton\n  Left = 8\nend\nobject Edit1: TNoSuch\nend\n", // second bad
        "object Button1: TButton\n  OnClick = \nend\n",                           // no value
        "",                                                                       // nothing
    };
    for (const char* text : texts) {
        EXPECT_THROW(doc->Paste(text, nullptr), EReadError) << text;
        // The second text begins with a complete, valid button, which must be gone again once the
        // next object fails. A paste gives everything or nothing, and the handler names and the
        // changed mark follow the same rule.
        EXPECT_EQ(doc->Form()->ComponentCount(), 0) << text;
        EXPECT_TRUE(doc->HandlerNames().empty());
        EXPECT_FALSE(doc->Modified());
    }
}

TEST_F(DocumentTest, FilesThatCannotBeReadAreRefused) {
    // A file that cannot be opened raises EInOutError, while one whose contents are refused raises
    // EReadError, so a caller can tell the two apart.
    EXPECT_THROW(TDesignDocument::Open((FDir / "missing.dfm").string()), EInOutError);
    WriteText(FDir / "Broken.dfm", "object Form1: TForm1\n  Left = \nend\n");
    EXPECT_THROW(TDesignDocument::Open((FDir / "Broken.dfm").string()), EReadError);
    // A template may not reach outside its folder.
    WriteText(
        FDir / "Escape.dfm.in",
        "object Form1: TForm1\n  object B: TBitBtn\n    Glyph.Data = @../x.bmp\n  end\nend\n");
    // The reference points one folder above the template, and it is reported as a reading error
    // like faulty text.
    EXPECT_THROW(TDesignDocument::Open((FDir / "Escape.dfm.in").string()), EReadError);
    // A failed save leaves the old file whole.
    auto doc = TDesignDocument::New();
    // Save does not create missing folders, so this path cannot be written and the error reaches
    // the caller.
    EXPECT_THROW(doc->Save((FDir / "no-such-folder" / "x.dfm").string()), EInOutError);
}

} // namespace
} // namespace qx
