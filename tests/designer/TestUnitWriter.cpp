// The C++ unit of a designed form: fields and handlers declared, bodies kept when saved again.
#include "backends/headless/HeadlessBackend.h"
#include "components/RegisterComponents.h"
#include "designer/Document.h"
#include "designer/UnitWriter.h"
#include "designer/units/GeneratedUnit.h"
#include "rtl/Exceptions.h"
#include "support/ScratchDrive.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/ClassRegistry.h"
#include "ui/Component.h"
#include "ui/Edit.h"
#include "ui/Events.h"
#include "ui/Form.h"
#include "ui/RegisterClasses.h"
#include "ui/Screen.h"
#include "ui/ScrollBar.h"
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

// Gives each test a headless window system and the registered framework and component classes. The
// last test walks this registry, so a class registered here is checked there as well.
class UnitWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowSystem::Start(std::make_unique<HeadlessBackend>());
        RegisterFrameworkClasses();
        RegisterComponentClasses();
    }
    void TearDown() override {
        // The application and the screen go first, while the window system is still there.
        TApplication::Shutdown();
        TScreen::Shutdown();
        WindowSystem::Shutdown();
    }

    // Makes a component owned by the form, so the caller gets a plain pointer and does not delete
    // it for cleanup. The parent is set under if constexpr because a T that is no TControl need
    // not have SetParent at all.
    template <class T> T* Place(TDesignDocument& doc, const char* name) {
        auto* c = new T(doc.Form());
        c->SetName(name);
        if constexpr (std::is_base_of_v<TControl, T>) c->SetParent(doc.Form());
        return c;
    }

    // The form of the committed unit tests/designer/units/GeneratedUnit.{h,cpp}.
    std::unique_ptr<TDesignDocument> Designed() {
        // Components are placed in the order in which the committed unit lists their fields. Its
        // handlers follow the components too, except that FormClose comes first there although it
        // is set last here.
        auto doc = TDesignDocument::New("TfrmGenerated");
        auto* button = Place<TButton>(*doc, "Button1");
        auto* edit = Place<TEdit>(*doc, "Edit1");
        auto* bar = Place<TScrollBar>(*doc, "ScrollBar1");
        auto* timer = Place<TTimer>(*doc, "Timer1");
        doc->SetEventHandler(*button, "OnClick", "Button1Click");
        doc->SetEventHandler(*edit, "OnKeyPress", "Edit1KeyPress");
        doc->SetEventHandler(*edit, "OnClick", "Button1Click"); // shared: declared once
        doc->SetEventHandler(*bar, "OnScroll", "ScrollBar1Scroll");
        doc->SetEventHandler(*timer, "OnTimer", "Timer1Timer");
        doc->SetEventHandler(*doc->Form(), "OnClose", "FormClose");
        return doc;
    }
};

const fs::path Units = fs::path(QX_SOURCE_DIR) / "tests/designer/units";

// The committed unit is what the writer makes of the form, and it compiles into this test.
TEST_F(UnitWriterTest, NewUnitIsTheCommittedOne) {
    auto doc = Designed();
    // The two empty strings stand for the header and source saved before: there are none, so the
    // writer makes the whole unit. The file name turns up in the source's first include.
    TUnitText unit = WriteUnit(*doc, "GeneratedUnit.h", "", "");
    EXPECT_EQ(unit.Header, ReadText(Units / "GeneratedUnit.h"));
    EXPECT_EQ(unit.Source, ReadText(Units / "GeneratedUnit.cpp"));
}

TEST_F(UnitWriterTest, GeneratedClassPublishesItsFieldsAndHandlersOfTheEventsTypes) {
    const TClassInfo& info = TfrmGenerated::StaticClassInfo();
    EXPECT_EQ(info.Name, "TfrmGenerated");
    // Comparing addresses is enough, because StaticClassInfo hands out a reference to one static
    // object per class.
    EXPECT_EQ(info.Parent, &TForm::StaticClassInfo());
    for (const char* field : {"Button1", "Edit1", "ScrollBar1", "Timer1"})
        EXPECT_NE(info.FindField(field), nullptr) << field;
    // The event is held as a type_index because a type_info cannot be copied into a table.
    // Button1Click and Timer1Timer share TNotifyEvent, as both take only the sender.
    struct Case {
        const char* Method;
        std::type_index Event;
    } cases[] = {
        {"Button1Click", typeid(TNotifyEvent)},     {"Edit1KeyPress", typeid(TKeyPressEvent)},
        {"ScrollBar1Scroll", typeid(TScrollEvent)}, {"Timer1Timer", typeid(TNotifyEvent)},
        {"FormClose", typeid(TCloseEvent)},
    };
    for (const Case& c : cases) {
        const TMethodInfo* m = info.FindMethod(c.Method);
        ASSERT_NE(m, nullptr) << c.Method;
        EXPECT_TRUE(m->EventType == c.Event) << c.Method << " fits its event";
    }
}

TEST_F(UnitWriterTest, SavingAgainKeepsTheUsersCodeAndAddsWhatIsNew) {
    auto doc = Designed();
    TUnitText first = WriteUnit(*doc, "GeneratedUnit.h", "", "");
    // The user's work: a body, a helper outside the generated parts, a member of their own.
    std::string source = first.Source;
    const std::string body = "void TfrmGenerated::Button1Click(TObject* /*Sender*/) {}";
    // Must hold before the replacement below: replace at npos would throw std::out_of_range
    // instead of giving a clear failure. The new text also drops the commented parameter name, so
    // the handler has to be recognised without its exact signature text.
    ASSERT_NE(source.find(body), std::string::npos);
    source.replace(source.find(body), body.size(),
                   "void TfrmGenerated::Button1Click(TObject*) {\n    Close();\n}");
    // 15 is the length of the namespace line with its line break; the helper lands between the
    // marked includes and the constructor.
    source.replace(source.find("namespace qx {\n"), 15,
                   "namespace qx {\n\nstatic int Helper() { return 7; }\n");
    std::string header = first.Header;
    // The first "};" in the header closes the class, so the member goes in after the last marked
    // part.
    header.replace(header.find("};\n"), 3, "    int FCount = 0; // mine\n};\n");

    // The form changes: a button more with a handler, the timer gone.
    auto* button = Place<TButton>(*doc, "Button2");
    doc->SetEventHandler(*button, "OnClick", "Button2Click");
    delete doc->Form()->FindComponent("Timer1");

    // This time the edited texts go in, and the writer has to merge the changed form into them.
    TUnitText second = WriteUnit(*doc, "GeneratedUnit.h", header, source);
    EXPECT_NE(second.Source.find("void TfrmGenerated::Button1Click(TObject*) {\n    Close();\n}"),
              std::string::npos);
    EXPECT_NE(second.Source.find("static int Helper() { return 7; }"), std::string::npos);
    EXPECT_NE(second.Header.find("    int FCount = 0; // mine\n"), std::string::npos);
    EXPECT_NE(second.Header.find("    TButton* Button2 = nullptr;\n"), std::string::npos);
    // Fields follow the form: with the timer deleted, both its declaration and its entry in the
    // class table must go.
    EXPECT_EQ(second.Header.find("TTimer* Timer1"), std::string::npos);
    EXPECT_EQ(second.Source.find(".Field(\"Timer1\""), std::string::npos);
    EXPECT_NE(second.Source.find(".Field(\"Button2\", &TfrmGenerated::Button2)"),
              std::string::npos);
    EXPECT_NE(second.Source.find("void TfrmGenerated::Button2Click(TObject* /*Sender*/) {}\n"),
              std::string::npos);
    // The timer's handler is no longer named, but its code stays, declared and published.
    EXPECT_NE(second.Header.find("    void Timer1Timer(TObject* Sender);\n"), std::string::npos);
    EXPECT_NE(second.Source.find("void TfrmGenerated::Timer1Timer("), std::string::npos);
    EXPECT_NE(second.Source.find(".Method(\"Timer1Timer\""), std::string::npos);
    // Nothing twice, and saving once more changes nothing.
    auto count = [](const std::string& text, const std::string& what) {
        int n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos;
             at = text.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count(second.Source, "TfrmGenerated::Button2Click"), 2); // the table, the body
    EXPECT_EQ(count(second.Header, "void Button1Click("), 1);
    // The form is unchanged and the writer reads its own output, so both texts must come back
    // identical.
    TUnitText third = WriteUnit(*doc, "GeneratedUnit.h", second.Header, second.Source);
    EXPECT_EQ(third.Header, second.Header);
    EXPECT_EQ(third.Source, second.Source);
}

TEST_F(UnitWriterTest, UnitWithoutItsMarkersIsRefusedRatherThanOverwritten) {
    auto doc = Designed();
    TUnitText unit = WriteUnit(*doc, "GeneratedUnit.h", "", "");
    std::string header = unit.Header;
    // Takes out the 27 characters of the opening marker line and leaves its end marker in place.
    // The source stays whole here, and the header does below, so each file is shown to be refused
    // by itself.
    header.erase(header.find("    // qx-designer: fields\n"), 27);
    EXPECT_THROW(WriteUnit(*doc, "GeneratedUnit.h", header, unit.Source), EInvalidOperation);
    std::string source = unit.Source;
    // The "void" in the search text picks the end marker before FormClose; the one after the
    // includes is followed by the namespace. Only the marker's 19 characters are erased.
    source.erase(source.find("// qx-designer: end\n\nvoid"), 19);
    EXPECT_THROW(WriteUnit(*doc, "GeneratedUnit.h", unit.Header, source), EInvalidOperation);
}

TEST_F(UnitWriterTest, SaveUnitWritesBothFilesAndUpdatesThem) {
    const fs::path dir =
        fs::temp_directory_path() /
        ("qx-unit-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(dir);
    auto doc = Designed();
    doc->SaveUnit((dir / "GeneratedUnit.h").string(), (dir / "GeneratedUnit.cpp").string());
    EXPECT_EQ(ReadText(dir / "GeneratedUnit.h"), ReadText(Units / "GeneratedUnit.h"));
    // The line lies outside the marked parts. The temporary stream closes at the end of the
    // statement, so the text is on disk before SaveUnit runs again.
    std::ofstream(dir / "GeneratedUnit.cpp", std::ios::app) << "// the user's last line\n";
    doc->SaveUnit((dir / "GeneratedUnit.h").string(), (dir / "GeneratedUnit.cpp").string());
    EXPECT_NE(ReadText(dir / "GeneratedUnit.cpp").find("// the user's last line\n"),
              std::string::npos);
    // The checks above are EXPECTs, so a failed one still lets the test get here and remove the
    // directory.
    fs::remove_all(dir);
}

TEST_F(UnitWriterTest, ParametersOfAnEventTypeTheDesignerDoesNotKnow) {
    using TOddEvent = std::function<void(TObject*, int, const String&)>;
    EXPECT_EQ(EventParameters(typeid(TOddEvent)), "TObject* Arg1, int Arg2, const String& Arg3")
        << "named by place, typed as the signature says";
    // A known event type gives its own parameter names instead of Arg1 and onwards.
    EXPECT_EQ(EventParameters(typeid(TMouseEvent)),
              "TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y");
}

TEST_F(UnitWriterTest, EveryPlaceableClassHasItsHeader) {
    for (const TClassInfo* info : RegisteredClasses()) {
        // Skipped are classes without a Create function, forms of any kind, and TComponent itself,
        // but not the classes derived from it.
        if (!info->Create || info->InheritsFrom(TForm::StaticClassInfo()) ||
            info == &TComponent::StaticClassInfo())
            continue;
        const String header = ClassHeader(info->Name);
        // Stops the test here, since an empty header would make the path below name the source
        // directory.
        ASSERT_FALSE(header.empty()) << info->Name;
        const std::string text = ReadText(fs::path(QX_SOURCE_DIR) / header);
        // The space after the name keeps a forward declaration such as "class TButton;" or a
        // longer class name from matching.
        EXPECT_NE(text.find("class " + info->Name + " "), std::string::npos)
            << info->Name << " in " << header;
    }
}

} // namespace
} // namespace qx
