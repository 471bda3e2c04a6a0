/*
 * Checks that components written as text give back the description they were read from, or one
 * that reads into the same components. TDesignRead reads a description in design mode and keeps
 * what the live components cannot hold, such as the root's class name and the handler names, then
 * hands it to the writer through callbacks. TThingForm supplies a single component for exact
 * comparisons of property text. Further tests cover properties set by path, pasting with renamed
 * components, refused input and templates with picture references. The fixture must have
 * registered the classes before a text is read.
 */
#include "components/RegisterComponents.h"
#include "gfx/Color.h"
#include "rtl/Exceptions.h"
#include "rtl/Strings.h"
#include "support/ScratchDrive.h"
#include "support/UiFixture.h"
#include "ui/Button.h"
#include "ui/ClassRegistry.h"
#include "ui/Edit.h"
#include "ui/Events.h"
#include "ui/Form.h"
#include "ui/FormParser.h"
#include "ui/FormReader.h"
#include "ui/FormTemplate.h"
#include "ui/FormWriter.h"
#include "ui/GroupBox.h"
#include "ui/Label.h"
#include "ui/Memo.h"
#include "ui/Panel.h"
#include "ui/RegisterClasses.h"
#include "ui/Timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace qx {
namespace {

using test::ReadText;

namespace fs = std::filesystem;

enum TThingStyle { tsOne, tsTwo, tsThree };
using TThingOptions = unsigned;

// A sub-object with defaults, so that a thing without them writes none.
class TSubThing : public TPersistent {
public:
    QX_DECLARE_CLASSINFO
    int Height() const { return FHeight; }
    void SetHeight(int h) { FHeight = h; }
    const String& Name() const { return FName; }
    void SetName(const String& n) { FName = n; }

private:
    int FHeight = 0;
    String FName;
};

const TClassInfo& TSubThing::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TSubThing, TPersistent>("TSubThing")
                                       .Int("Height", &TSubThing::Height, &TSubThing::SetHeight, 0)
                                       .String("Name", &TSubThing::Name, &TSubThing::SetName, "")
                                       .Build();
    return info;
}

// Every kind of property, named as the tree's test descriptions name them (Good.dfm,
// Controls.dfm), so that those read in design mode too; nested things hang on their parent.
class TTestThing : public TComponent {
public:
    explicit TTestThing(TComponent* owner) : TComponent(owner) {}
    QX_DECLARE_CLASSINFO

    int Count() const { return FCount; }
    void SetCount(int v) { FCount = v; }
    int Level() const { return FLevel; }
    void SetLevel(int v) { FLevel = v; }
    bool Flag() const { return FFlag; }
    void SetFlag(bool v) { FFlag = v; }
    TThingStyle Style() const { return FStyle; }
    void SetStyle(TThingStyle v) { FStyle = v; }
    TThingOptions Options() const { return FOptions; }
    void SetOptions(TThingOptions v) { FOptions = v; }
    const String& Text() const { return FText; }
    void SetText(const String& v) { FText = v; }
    TColor Color() const { return FColor; }
    void SetColor(TColor v) { FColor = v; }
    double Ratio() const { return FRatio; }
    void SetRatio(double v) { FRatio = v; }
    Integer Small() const { return FSmall; }
    void SetSmall(Integer v) { FSmall = v; }
    TSubThing* Sub() const { return &FSub; }
    const std::vector<String>& Lines() const { return FLines; }
    void SetLines(const std::vector<String>& v) { FLines = v; }
    std::vector<std::uint8_t> Data() const { return FData; }
    void SetData(std::span<const std::uint8_t> v) { FData.assign(v.begin(), v.end()); }
    TComponent* Buddy() const { return FBuddy; }
    void SetBuddy(TComponent* v) { Watch(FBuddy, v); }
    TTestThing* Partner() const { return FPartner; }
    // Watch takes a reference to a TComponent pointer, to which a field of type TTestThing* cannot
    // bind. The local variable takes that place, so that the new partner is registered for
    // notification, and the field is then set directly.
    void SetPartner(TTestThing* v) {
        TComponent* c = FPartner;
        Watch(c, v);
        FPartner = v;
    }
    TNotifyEvent OnPing;

    void SetParentComponent(TComponent* parent) override { FParent = parent; }
    // Tells where the thing is nested, as opposed to who owns it. Dump prints it and the paste
    // test checks it.
    TComponent* GetParentComponent() const override { return FParent; }

protected:
    // Clears each reference to a component that is being destroyed, so that a later write does not
    // follow a dangling pointer. The three tests are independent because one component may be
    // buddy, partner and parent at the same time.
    void Notification(TComponent* c, TOperation op) override {
        TComponent::Notification(c, op);
        if (op != opRemove) return;
        if (c == FBuddy) FBuddy = nullptr;
        if (c == FPartner) FPartner = nullptr;
        if (c == FParent) FParent = nullptr;
    }

private:
    // Asks the new target to report its destruction to this object, which ends up in Notification.
    // A target that was replaced may still report; Notification compares pointers, so this changes
    // nothing. Null is just stored.
    void Watch(TComponent*& field, TComponent* v) {
        field = v;
        if (v) v->FreeNotification(this);
    }

    int FCount = 0;
    int FLevel = 3;
    bool FFlag = false;
    TThingStyle FStyle = tsOne;
    TThingOptions FOptions = 0;
    String FText;
    TColor FColor = clBtnFace;
    double FRatio = 0;
    Integer FSmall = 0;
    mutable TSubThing FSub;
    std::vector<String> FLines;
    std::vector<std::uint8_t> FData;
    TComponent* FBuddy = nullptr;
    TTestThing* FPartner = nullptr;
    TComponent* FParent = nullptr;
};

const TClassInfo& TTestThing::StaticClassInfo() {
    using T = TTestThing;
    // The order of these entries is the order in which the writer puts the properties out. Each
    // default equals the initial value of its field, so a new thing writes no property at all;
    // changing one without the other would break that.
    static const TClassInfo info =
        ClassBuilder<T, TComponent>("TTestThing")
            .Int("Count", &T::Count, &T::SetCount, 0)
            .Int("Level", &T::Level, &T::SetLevel, 3)
            .Bool("Flag", &T::Flag, &T::SetFlag, false)
            .Enum("Style", &T::Style, &T::SetStyle, {"tsOne", "tsTwo", "tsThree"}, tsOne)
            .Set("Options", &T::Options, &T::SetOptions, {"toA", "toB", "toC"}, 0u)
            .String("Text", &T::Text, &T::SetText, "")
            .Color("Color", &T::Color, &T::SetColor, clBtnFace)
            .Float("Ratio", &T::Ratio, &T::SetRatio, 0.0)
            .Int("Small", &T::Small, &T::SetSmall, 0)
            .Object("Sub", &T::Sub)
            .Strings("Lines", &T::Lines, &T::SetLines)
            .Binary("Data", &T::Data, &T::SetData)
            .Component("Buddy", &T::Buddy, &T::SetBuddy)
            .Component("Partner", &T::Partner, &T::SetPartner)
            .Event("OnPing", &T::OnPing)
            .Build();
    return info;
}

class TTestPanel : public TTestThing {
public:
    using TTestThing::TTestThing;
    QX_DECLARE_CLASSINFO
};

const TClassInfo& TTestPanel::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TTestPanel, TTestThing>("TTestPanel").Build();
    return info;
}

// A description read in design mode as the designer reads it, with what the writer needs to
// give it back: the handler names, what the read set, the template's picture references.
struct TDesignRead {
    // Owns the components whose addresses are the keys of Events, so the two must be used together
    // and the form kept as long as the map is.
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    String ClassName;
    // In design mode a handler is only a name, with no method behind it, so it cannot be stored in
    // the component's event. The key is the component together with the name of the event.
    std::map<std::pair<const TComponent*, String>, String> Events;
    TFormReadRecord Record;
    std::vector<TFormTemplateRef> Refs;

    // Meant for one description per object, since components and handler names add up. The record
    // has to be hooked into the options before ReadComponent runs, and Settle follows once the
    // read is complete; Write asks the record for kept text after that.
    void Read(const std::string& text, const String& fileName) {
        TFormReadOptions o;
        o.Designing = true;
        // The live root is a plain TForm whatever class the text names. The name is caught here
        // and given back in Write, so the first line can come out unchanged.
        o.RootClassName = &ClassName;
        o.OnEvent = [this](TComponent& c, const TPropInfo& p, const String& h) {
            Events[{&c, p.Name}] = h;
        };
        Record.Hook(o);
        ReadComponent(Form.get(), text, fileName, o);
        Record.Settle();
    }

    void ReadFile(const std::string& path) {
        std::string text = ReadText(path);
        // A template is expanded first, which replaces its picture references by the bytes of the
        // files. Refs notes the line, property and path of each, so that Write can turn the bytes
        // back into the reference.
        if (path.ends_with(".dfm.in"))
            text = ExpandFormTemplate(text, FindTemplateRoot(text, path), path, &Refs);
        Read(text, path);
    }

    std::string Write(bool refs = true) const {
        TFormWriteOptions w;
        w.RootClassName = ClassName;
        w.EventName = [this](const TComponent& c, const TPropInfo& p) {
            auto it = Events.find({&c, p.Name});
            // An empty name tells the writer that the event has no handler in the text.
            return it == Events.end() ? String() : it->second;
        };
        w.KeptText = [this](const TComponent& c, std::string_view p) {
            return Record.KeptText(c, p);
        };
        if (refs)
            w.BinaryRef = [this](const TComponent& c, std::string_view p,
                                 std::span<const std::uint8_t>) -> String {
                // A reference applies only if both the line the property was read from and its
                // name agree, since the same property name can occur in many objects. An empty
                // result means that there is no reference for this property.
                const int line = Record.KeptLine(c, p);
                for (const TFormTemplateRef& r : Refs)
                    if (r.Line == line && r.Property == p) return r.Path;
                return {};
            };
        return WriteComponent(*Form, w);
    }

    // Every component with its class, parent and the value of every property, events by name.
    std::string Dump() const {
        std::string out;
        // The root is not in its own component list and is put in front of it.
        std::vector<const TComponent*> all{Form.get()};
        all.insert(all.end(), Form->Components().begin(), Form->Components().end());
        for (const TComponent* c : all) {
            const TComponent* parent = c->GetParentComponent();
            out +=
                c->Name() + ": " + c->ClassName() + " in " + (parent ? parent->Name() : "-") + "\n";
            DumpProps(*c, *c, "", out);
        }
        return out;
    }

private:
    // While obj descends into sub-objects, c stays the component they belong to. PropertyText
    // needs the component with the full path, so the prefix grows on the way: for the sub-object
    // Sub it is "Sub." and yields "Sub.Height".
    void DumpProps(const TComponent& c, const TObject& obj, const String& prefix,
                   std::string& out) const {
        for (const TPropInfo* p : obj.ClassInfo()->AllProperties()) {
            const String path = prefix + p->Name;
            if (p->Kind == TPropKind::Object) {
                if (const TPersistent* sub = p->GetObject(obj)) DumpProps(c, *sub, path + ".", out);
                continue;
            }
            String value;
            // The component has no handler to show for an event, so the name comes from the map.
            // Events without one are left out of the dump.
            if (p->Kind == TPropKind::Event) {
                auto it = Events.find({&c, p->Name});
                if (it == Events.end()) continue;
                value = it->second;
            } else {
                value = PropertyText(c, path);
            }
            out += "  " + path + " = " + value + "\n";
        }
    }
};

class FormWriterTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        RegisterFrameworkClasses();
        RegisterComponentClasses();
        RegisterClasses({&TTestThing::StaticClassInfo(), &TTestPanel::StaticClassInfo()});
    }
    // Undoes the registration in reverse, the derived class before its base and the base fixture
    // last. The reader tests use the names TTestThing and TTestPanel for different classes, so
    // these should not stay behind in the registry.
    void TearDown() override {
        UnRegisterClass(TTestPanel::StaticClassInfo());
        UnRegisterClass(TTestThing::StaticClassInfo());
        UiTest::TearDown();
    }
};

std::vector<std::string> TreeFormFiles() {
    std::vector<std::string> files;
    const fs::path top = QX_SOURCE_DIR;
    auto add = [&](const fs::path& dir, std::string_view suffix) {
        // A directory that does not exist adds no files. The search does not go into
        // subdirectories, and a name ending in .dfm.in does not match the suffix .dfm.
        if (!fs::is_directory(dir)) return;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file() && e.path().string().ends_with(suffix))
                files.push_back(e.path().string());
    };
    add(top / "demo", ".dfm.in");
    for (const auto& e : fs::directory_iterator(top / "examples"))
        if (e.is_directory()) add(e.path(), ".dfm.in");
    add(top / "tests/data/forms", ".dfm");
    add(top / "fuzz/corpus/form", ".dfm");
    // Directory iteration has no defined order; sorting makes the run and its failure output
    // repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

// The program's and the examples' descriptions are in the writer's form. The test and fuzz
// descriptions are written by hand to provoke the reader (a form of no properties, where a
// form's place, size and font have no stored default; the client size instead of the size):
// they keep their shape, and their written form must be a fixed point that reads into the
// same components.
bool Shipped(const std::string& path) {
    const fs::path top = QX_SOURCE_DIR;
    // The closing slash belongs to the prefix, so that a neighbouring directory such as demo2
    // would not count as demo.
    return path.starts_with((top / "demo/").string()) ||
           path.starts_with((top / "examples/").string());
}

TEST_F(FormWriterTest, EveryFormFileOfTheTreeThatReadsComesBackByteForByte) {
    // Descriptions that the reader refuses are skipped below, so the loop alone could pass without
    // comparing anything. The counters are checked at the end to rule that out.
    int exact = 0, fixedPoints = 0;
    for (const std::string& path : TreeFormFiles()) {
        SCOPED_TRACE(path);
        TDesignRead first;
        try {
            first.ReadFile(path);
        } catch (const EReadError&) {
            continue; // a description made to be refused
        }
        const std::string written = first.Write();
        if (Shipped(path)) {
            // Compared with the template as stored, not with its expanded text, so the picture
            // references have to come back as well.
            EXPECT_EQ(written, ReadText(path));
            ++exact;
            continue;
        }
        TDesignRead second;
        // The written text is read into fresh components. Writing those must give the same text
        // again, and the dumps must agree, which would reveal a value that the writer lost without
        // spoiling the text.
        second.Read(written, path);
        EXPECT_EQ(second.Write(), written);
        EXPECT_EQ(second.Dump(), first.Dump());
        ++fixedPoints;
    }
    // The demo's four and the examples' four at least.
    EXPECT_GE(exact, 8);
    EXPECT_GE(fixedPoints, 10);
}

// A thing on a plain form, for the cases below.
struct TThingForm {
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TTestThing* Thing;
    // Form is declared before Thing and so is already built when its pointer is used here;
    // swapping the two members would break this. The form owns the thing and destroys it.
    TThingForm() : Thing(new TTestThing(Form.get())) {
        Form->SetName("Form1");
        Thing->SetName("Thing1");
    }
    // The thing's object block as written.
    std::string Block() const {
        // Writes the thing without the form around it, so the block begins at the left margin.
        TComponent* parts[] = {Thing};
        return WriteComponents(parts);
    }
};

TEST_F(FormWriterTest, DefaultsAreLeftOutAndEverythingElseWrittenInDeclarationOrder) {
    TThingForm f;
    EXPECT_EQ(f.Block(), "object Thing1: TTestThing\nend\n");
    // The setters run largely against the order of declaration, so the order of the expected text
    // can come only from the property table. The number 5 appears as toA and toC, 255 as clRed,
    // and Sub.Height is missing because it still is 0.
    f.Thing->SetData(std::vector<std::uint8_t>{0x0A, 0x1B});
    f.Thing->SetLines({"a", "b"});
    f.Thing->SetSmall(-31);
    f.Thing->Sub()->SetName("System");
    f.Thing->SetRatio(1.5);
    f.Thing->SetColor(255);
    f.Thing->SetOptions(5);
    f.Thing->SetStyle(tsThree);
    f.Thing->SetFlag(true);
    f.Thing->SetLevel(4);
    f.Thing->SetBuddy(f.Form.get());
    EXPECT_EQ(f.Block(), "object Thing1: TTestThing\n"
                         "  Level = 4\n"
                         "  Flag = True\n"
                         "  Style = tsThree\n"
                         "  Options = [toA, toC]\n"
                         "  Color = clRed\n"
                         "  Ratio = 1.5\n"
                         "  Small = -31\n"
                         "  Sub.Name = 'System'\n"
                         "  Lines = (\n"
                         "    'a'\n"
                         "    'b')\n"
                         "  Data = {\n"
                         "    0A1B}\n"
                         "  Buddy = Form1\n"
                         "end\n");
    f.Thing->SetLevel(3); // back at its default: gone again
    EXPECT_EQ(f.Block().find("Level"), std::string::npos);
}

TEST_F(FormWriterTest, StringsKeepLettersAndCodeTheRest) {
    // Apostrophes are doubled inside the quotes, so a string of two gives six in a row: four for
    // the content and two around it. Control characters and bytes without a visible letter become
    // codes that follow the quoted part directly, as in 'a'#13#10'b'.
    struct Case {
        std::string Ansi; // code page 1252
        const char* Written;
    } cases[] = {
        {"", "''"},
        {"It's", "'It''s'"},
        {A("Größe ©"), "'Größe ©'"},
        {"a\r\nb", "'a'#13#10'b'"},
        {"\t", "#9"},
        {"x\xA0y\xAD", "'x'#160'y'#173"}, // no-break space and soft hyphen stay visible
        {"\x81", "#129"},                 // no character in code page 1252
        {"\x80 \x9F", "'€ Ÿ'"},
        {"''", "''''''"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormStringText(c.Ansi), c.Written) << c.Written;
        // What is written reads back to the same string.
        TThingForm f;
        // The last argument is the root in which names of components would be looked up.
        SetPropertyText(*f.Thing, "Text", c.Written, f.Form.get());
        EXPECT_EQ(f.Thing->Text(), c.Ansi) << c.Written;
    }
}

TEST_F(FormWriterTest, BinaryDataWrapsAtThirtyTwoBytes) {
    TThingForm f;
    // 40 bytes need one full row of 32 and one of 8. The values are multiples of 7 cut to a byte:
    // number 31 is 217, or D9, and ends the first row, and number 37 is 259 - 256 = 3, the 03 in
    // the second.
    std::vector<std::uint8_t> bytes(40);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::uint8_t(i * 7);
    f.Thing->SetData(bytes);
    const std::string block = f.Block();
    const std::string expected =
        "  Data = {\n"
        "    00070E151C232A31383F464D545B626970777E858C939AA1A8AFB6BDC4CBD2D9\n"
        "    E0E7EEF5FC030A11}\n";
    EXPECT_NE(block.find(expected), std::string::npos) << block;
    TThingForm g;
    ReadComponentsInto(g.Form.get(), nullptr, block, "clip", {});
    // The form g already has a Thing1, so the pasted thing is renamed to Thing2.
    EXPECT_EQ(static_cast<TTestThing*>(g.Form->FindComponent("Thing2"))->Data(), bytes);
}

TEST_F(FormWriterTest, ReferencesAndNestingFollowTheComponents) {
    auto form = std::make_unique<TForm>(nullptr);
    form->SetName("Form1");
    auto* box = new TGroupBox(form.get());
    box->SetName("GroupBox1");
    box->SetParent(form.get());
    auto* label = new TLabel(form.get());
    label->SetName("Label1");
    label->SetParent(box);
    auto* edit = new TEdit(form.get());
    edit->SetName("Edit1");
    edit->SetParent(box);
    auto* timer = new TTimer(form.get());
    timer->SetName("Timer1");
    auto* button = new TButton(form.get());
    button->SetName("Button1");
    button->SetParent(form.get());
    label->SetFocusControl(edit);
    // The order of the objects: controls in child order, the timer in its creation place.
    std::vector<String> order;
    // WrittenChildren lists what stands directly below the given component. Label1 and Edit1 are
    // missing because their parent is the group box, though the form owns them.
    for (TComponent* c : WrittenChildren(*form, *form))
        order.push_back(c->Name());
    EXPECT_EQ(order, (std::vector<String>{"GroupBox1", "Timer1", "Button1"}));
    // Moves the button to the front of the child order. The controls change places among
    // themselves, while the timer, which is no control, keeps its place between them.
    button->SendToBack();
    order.clear();
    for (TComponent* c : WrittenChildren(*form, *form))
        order.push_back(c->Name());
    EXPECT_EQ(order, (std::vector<String>{"Button1", "Timer1", "GroupBox1"}));
    const std::string text = WriteComponent(*form);
    // Two levels deep, so the object line is indented by four blanks and its properties by six.
    EXPECT_NE(text.find("    object Label1: TLabel\n"), std::string::npos);
    EXPECT_NE(text.find("      FocusControl = Edit1\n"), std::string::npos);
    // The focus control goes with its edit: no name of a component that is gone.
    delete edit;
    EXPECT_EQ(WriteComponent(*form).find("FocusControl"), std::string::npos);
}

TEST_F(FormWriterTest, TextKeptAsReadFollowsItsComponentIntoAnotherParent) {
    TDesignRead d;
    // The two-part string shows whether the text is kept as read: a value written anew would have
    // no reason to be split after Eins. The carriage returns are there to check that they are
    // dropped.
    d.Read("object Form1: TForm1\r\n"
           "  object Panel1: TPanel\r\n"
           "    TabOrder = 0\r\n"
           "  end\r\n"
           "  object Memo1: TMemo\r\n"
           "    Lines.Strings = (\r\n"
           "      'Eins' +\r\n"
           "      'Zwei')\r\n"
           "    TabOrder = 1\r\n"
           "  end\r\n"
           "end\r\n",
           "crlf.dfm");
    auto* memo = static_cast<TMemo*>(d.Form->FindComponent("Memo1"));
    // Puts the memo one level deeper. The kept lines must move along by two blanks, the property
    // from four to six and its strings from six to eight.
    memo->SetParent(static_cast<TPanel*>(d.Form->FindComponent("Panel1")));
    const std::string text = d.Write();
    EXPECT_NE(text.find("      Lines.Strings = (\n"
                        "        'Eins' +\n"
                        "        'Zwei')\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

TEST_F(FormWriterTest, PropertyTextAndDefaults) {
    TThingForm f;
    f.Thing->SetOptions(6);
    f.Thing->SetLines({"a", "b c"});
    f.Thing->Sub()->SetHeight(-13);
    // Options 6 is 2 + 4, hence toB and toC. A list comes out on one line here, unlike in a
    // written form. Buddy declares no default, so nil does not count as being at its default,
    // although the writer leaves an unset reference out.
    struct Case {
        const char* Path;
        const char* Text;
        bool AtDefault;
    } cases[] = {
        {"Options", "[toB, toC]", false}, {"Style", "tsOne", true},
        {"Color", "clBtnFace", true},     {"Lines", "('a' 'b c')", false},
        {"Sub.Height", "-13", false},     {"Sub.Name", "''", true},
        {"Buddy", "nil", false},          {"Level", "3", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PropertyText(*f.Thing, c.Path), c.Text) << c.Path;
        EXPECT_EQ(IsStoredDefault(*f.Thing, c.Path), c.AtDefault) << c.Path;
    }
    // A path that leads nowhere raises an error instead of giving an empty text, which could be
    // mistaken for a value.
    EXPECT_THROW(PropertyText(*f.Thing, "Nothing"), EReadError);
    // Written: stored and not at the default; a control's font only while it has its own.
    EXPECT_TRUE(IsPropertyWritten(*f.Thing, "Options"));
    EXPECT_FALSE(IsPropertyWritten(*f.Thing, "Style"));
    TForm form(nullptr);
    auto* button = new TButton(&form);
    button->SetParent(&form);
    EXPECT_FALSE(IsPropertyWritten(*button, "Font"));
    EXPECT_FALSE(IsPropertyWritten(*button, "Font.Height"));
    // Changing the font also ends the button's use of its parent's font. From then on both Font
    // and its Height have to be written, while before neither was.
    button->Font()->SetHeight(-20);
    EXPECT_FALSE(button->ParentFont());
    EXPECT_TRUE(IsPropertyWritten(*button, "Font"));
    EXPECT_TRUE(IsPropertyWritten(*button, "Font.Height"));
    // Count is a plain number, so a path cannot go on below it.
    EXPECT_THROW(PropertyText(*f.Thing, "Count.Sub"), EReadError);
}

TEST_F(FormWriterTest, SetPropertyTextTakesWhatPropertyTextWritesAndRefusesTheRest) {
    TThingForm f;
    // The target for Buddy = Thing2, since a name is accepted only if the component exists under
    // the given root.
    auto* other = new TTestThing(f.Form.get());
    other->SetName("Thing2");
    // Written differs from Text where several spellings mean one value: 65280 is the colour named
    // clLime, 2.5E3 is 2500, and code 246 is the letter ö.
    struct Good {
        const char* Path;
        const char* Text;
        const char* Written; // as PropertyText gives it back
    } good[] = {
        {"Options", "[toA, toB]", "[toA, toB]"},
        {"Style", "tsTwo", "tsTwo"},
        {"Color", "clNavy", "clNavy"},
        {"Color", "65280", "clLime"},
        {"Lines", "('x' 'y')", "('x' 'y')"},
        {"Sub.Height", "-11", "-11"},
        {"Buddy", "Thing2", "Thing2"},
        {"Buddy", "Form1", "Form1"},
        {"Text", "'Gr'#246'e'", "'Gröe'"},
        {"Ratio", "2.5E3", "2500"},
        {"Data", "{0A0B}", "{0A0B}"},
        {"Flag", "True", "True"},
    };
    for (const Good& g : good) {
        SetPropertyText(*f.Thing, g.Path, g.Text, f.Form.get());
        EXPECT_EQ(PropertyText(*f.Thing, g.Path), g.Written) << g.Path;
    }
    // The refusals cover unknown names, values of the wrong kind, numbers that are malformed or
    // too large, empty text, and more than one value. In [toA, toZ] the first element is valid,
    // and still nothing may be set.
    struct Bad {
        const char* Path;
        const char* Text;
    } bad[] = {
        {"Style", "tsFour"},      {"Options", "[toA, toZ]"},
        {"Count", "'text'"},      {"Count", "12abc"},
        {"Buddy", "Nobody"},      {"Nothing", "1"},
        {"Text", "'open"},        {"Count", ""},
        {"Count", "1 2"},         {"Flag", "Perhaps"},
        {"Small", "99999999999"}, {"Sub", "1"},
    };
    for (const Bad& b : bad) {
        // The whole form is compared, so a value that was partly taken before the error, or a
        // change to another component, is noticed.
        const std::string before = WriteComponent(*f.Form);
        try {
            SetPropertyText(*f.Thing, b.Path, b.Text, f.Form.get());
            ADD_FAILURE() << b.Path << " = " << b.Text << " was taken";
        } catch (const EReadError& e) {
            // A single value comes from no file, so a line position in the message would mean
            // nothing to the user.
            EXPECT_EQ(e.Message().find("(1)"), std::string::npos) << e.Message();
        }
        EXPECT_EQ(WriteComponent(*f.Form), before) << b.Path << " = " << b.Text;
    }
}

TEST_F(FormWriterTest, PastedNamesAreMadeUniqueAndReferencesFollow) {
    TThingForm f;
    auto* second = new TTestThing(f.Form.get());
    second->SetName("Thing2");
    // Thing1, Thing2 and Form1 are all taken in the target form. Names inside the clip mean the
    // pasted objects first: Buddy = Thing2 has to follow the nested panel to its new name Thing4
    // and must not point to the Thing2 that was there before.
    const char* clip = "object Thing1: TTestThing\n"
                       "  Buddy = Thing2\n"
                       "  object Thing2: TTestPanel\n"
                       "    Partner = Thing1\n"
                       "    Buddy = Missing\n"
                       "  end\n"
                       "end\n"
                       "object Form1: TTestThing\n"
                       "  Buddy = Thing3\n"
                       "end\n";
    std::vector<TComponent*> made = ReadComponentsInto(f.Form.get(), nullptr, clip, "clip", {});
    // Only the outermost objects are returned; the nested panel is found through the form.
    ASSERT_EQ(made.size(), 2u);
    // Thing1 and Thing2 are taken: the first free numbers; the form's own name too.
    auto* outer = static_cast<TTestThing*>(made[0]);
    EXPECT_EQ(outer->Name(), "Thing3");
    auto* inner = static_cast<TTestThing*>(f.Form->FindComponent("Thing4"));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetParentComponent(), outer);
    EXPECT_EQ(outer->Buddy(), inner) << "the pasted Thing2, renamed";
    EXPECT_EQ(inner->Partner(), outer);
    EXPECT_EQ(inner->Buddy(), nullptr) << "not in this form: unset";
    EXPECT_EQ(made[1]->Name(), "Form2");
    // No object of the clip is called Thing3. The name fits the first pasted thing, which received
    // it when it was renamed.
    EXPECT_EQ(static_cast<TTestThing*>(made[1])->Buddy(), outer);
    // The two things from before and the three pasted ones, the nested one included.
    EXPECT_EQ(f.Form->ComponentCount(), 5);
}

TEST_F(FormWriterTest, BadPasteCreatesNothing) {
    TThingForm f;
    // The texts fail at different moments. In the second, A is already complete when the unknown
    // class of B is met, and it must still be removed again. An empty clipboard is refused too,
    // not taken as nothing to paste.
    const char* texts[] = {
        "object A: TTestThing\n  Count = 1\n",                                     // no end
        "object A: TTestThing\nend\nobject B: TNoSuchClass\nend\n",                // second unknown
        "object A: TTestThing\n  Style = tsNine\nend\n",                           // bad value
        "object A: TTestThing\n  object B: TTestThing\n  end\n  Count = 1\nend\n", // late
        "Count = 1\n",
        "",
    };
    for (const char* text : texts) {
        EXPECT_THROW(ReadComponentsInto(f.Form.get(), nullptr, text, "clip", {}), EReadError)
            << text;
        // The one component left is the Thing1 that was there before the paste.
        EXPECT_EQ(f.Form->ComponentCount(), 1) << text;
        EXPECT_FALSE(f.Form->Loading());
    }
}

// Committed hostile clipboard texts: each refused, nothing of it left in the form.
TEST_F(FormWriterTest, HostileClipboardFilesAreRefusedWhole) {
    int files = 0;
    for (const auto& e : fs::directory_iterator(fs::path(QX_TEST_DATA) / "clipboard")) {
        SCOPED_TRACE(e.path().string());
        ++files;
        TForm form(nullptr);
        auto* kept = new TButton(&form);
        kept->SetName("Button1");
        TFormReadOptions o;
        o.Designing = true;
        EXPECT_THROW(ReadComponentsInto(&form, nullptr, ReadText(e.path().string()), "clip", o),
                     EReadError);
        // Compares the pointers themselves, so the button must still be the same object and
        // nothing may have joined it.
        EXPECT_EQ(form.Components(), (std::vector<TComponent*>{kept}));
        EXPECT_FALSE(form.Loading());
    }
    // Guards against a directory that has lost its files, with which the loop would check nothing.
    EXPECT_GE(files, 8);
}

TEST_F(FormWriterTest, DesignReadMarksEverythingAndReportsEventsByName) {
    TForm form(nullptr);
    String className;
    std::vector<std::string> events;
    TFormReadOptions o;
    o.Designing = true;
    o.RootClassName = &className;
    // With this callback the handler names are reported instead of being looked up, so neither
    // FormCreate nor Nowhere has to exist. It runs during the read, and the component must already
    // be marked as designing by then.
    o.OnEvent = [&](TComponent& c, const TPropInfo& p, const String& h) {
        events.push_back(c.Name() + "." + p.Name + "=" + h);
        EXPECT_TRUE(c.Designing()) << "before its properties";
    };
    ReadComponent(&form,
                  "object frmX: TfrmProgramOnly\n  OnCreate = FormCreate\n"
                  "  object Button1: TButton\n    OnClick = Nowhere\n  end\nend\n",
                  "x.dfm", o);
    EXPECT_EQ(className, "TfrmProgramOnly");
    EXPECT_TRUE(form.Designing());
    ASSERT_EQ(form.ComponentCount(), 1);
    EXPECT_TRUE(form.Components()[0]->Designing());
    EXPECT_EQ(events,
              (std::vector<std::string>{"frmX.OnCreate=FormCreate", "Button1.OnClick=Nowhere"}));
    // Not designing, the same text is refused: another class, no such method.
    TForm plain(nullptr);
    EXPECT_THROW(ReadComponent(&plain, "object frmX: TfrmProgramOnly\nend\n", "x.dfm"), EReadError);
}

TEST_F(FormWriterTest, TemplatePathsStayInsideTheirRoot) {
    // A path is accepted only if it is relative and stays below the root by its text alone. A step
    // upwards is refused wherever it stands, and so are empty segments, as in a//b or a trailing
    // slash, and a line break.
    struct Case {
        const char* Path;
        bool Safe;
    } cases[] = {
        {"a.bmp", true},     {"resources/pictures/DOG.bmp", true},
        {"", false},         {"/etc/passwd", false},
        {"../a.bmp", false}, {"a/../../b", false},
        {"a//b", false},     {"a\b.bmp", false},
        {"a/", false},       {"a\nb", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSafeTemplatePath(c.Path), c.Safe) << c.Path;

    String prop;
    std::string path;
    // Leading blanks and the carriage return at the end belong to neither the property nor the
    // path.
    EXPECT_TRUE(ParseTemplateLine("    Glyph.Data = @x/y.bmp\r", &prop, &path));
    EXPECT_EQ(prop, "Glyph.Data");
    EXPECT_EQ(path, "x/y.bmp");
    // A string that happens to hold " = @" is no reference.
    EXPECT_FALSE(ParseTemplateLine("    Caption = 'a = @b'", &prop, &path));
    // Without a property name in front there is nothing the picture could be assigned to.
    EXPECT_FALSE(ParseTemplateLine("= @a.bmp", &prop, &path));

    const fs::path dir = fs::temp_directory_path() / "qx-template-test";
    // Clears away what an earlier run may have left, since the directory has a fixed name.
    fs::remove_all(dir);
    fs::create_directories(dir / "sub");
    // The stream is a temporary and closes at the end of the statement, so the two bytes are on
    // disk before the template is expanded.
    std::ofstream(dir / "sub/p.bin", std::ios::binary) << "AB";
    const std::string text = ExpandFormTemplate("object F: TForm\n  X.Data = @sub/p.bin\nend\n",
                                                dir.string(), "t.dfm.in");
    // The file's two bytes 41 and 42, the letters A and B, follow their number in four bytes with
    // the lowest first, 02000000.
    EXPECT_EQ(text, "object F: TForm\n  X.Data = {020000004142}\nend\n");
    try {
        ExpandFormTemplate("object F: TForm\n\n  X.Data = @sub/missing.bin\nend\n", dir.string(),
                           "t.dfm.in");
        ADD_FAILURE() << "a missing picture was taken";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message().substr(0, 12), "t.dfm.in(3):") << e.Message();
    }
    EXPECT_THROW(ExpandFormTemplate("  X.Data = @../p.bin\n", (dir / "sub").string(), "t"),
                 EReadError);
    // A link out of the root is refused as well.
    fs::create_directories(dir / "root");
    // The path link/p.bin contains no step upwards and leads to a file that exists. A check of the
    // text alone would accept it, so the expansion has to look at where the link ends.
    fs::create_directory_symlink(dir / "sub", dir / "root/link");
    EXPECT_THROW(ExpandFormTemplate("  X.Data = @link/p.bin\n", (dir / "root").string(), "t"),
                 EReadError);
    fs::remove_all(dir);
}

} // namespace
} // namespace qx
