/*
 * Feeds form descriptions, from strings, data files and the resource table, to ReadComponent and
 * ReadComponentRes and checks the components, values, call order and error messages that come out.
 * The component classes above the tests publish their members through a StaticClassInfo table,
 * which is how the reader finds them by name. Setters and hooks report to the shared Log, which
 * the fixture empties before each test. A failed read is expected as an EReadError whose message
 * begins "file(line): ", with the root left as it was before. Tests that read several texts build
 * a new root for each, since a read adds components to the root it is given.
 */
#include "gfx/Color.h"
#include "rtl/Exceptions.h"
#include "rtl/Resources.h"
#include "rtl/Strings.h"
#include "ui/ClassRegistry.h"
#include "ui/Events.h"
#include "ui/FormParser.h"
#include "ui/FormReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace qx {
namespace {

// Every setter and hook of the test classes writes a line here, marked when it ran outside
// csLoading, so a test sees order and loading state at once.
std::vector<std::string> Log;

// Takes the component's name at the moment of the call, so a name must be set before the
// properties that are logged. With Thing1 loading, SetCount(7) gives "Thing1.Count=7"; after
// loading the same call gives "Thing1.Count=7 (not loading)" and no longer matches an expected
// line.
void Note(const TComponent* c, const std::string& what) {
    Log.push_back(c->Name() + "." + what + (c->Loading() ? "" : " (not loading)"));
}

enum TThingStyle { tsOne, tsTwo, tsThree };
// Each value is the bit at the position its name has in the list given to .Set below: toA is bit
// 0, toB bit 1, toC bit 2. [toA, toC] therefore arrives as 1 + 4 = 5. Reordering one list without
// the other changes what a text means.
enum TThingOption : unsigned { toA = 0x01, toB = 0x02, toC = 0x04 };
using TThingOptions = unsigned;

// Used both as the initial value of FLevel and as the default in the property table, so that the
// two cannot drift apart.
constexpr int DefaultLevel = 3;

class TSubThing : public TPersistent {
public:
    // The sub-object is no component and has no component name or loading state of its own. It
    // borrows both from the thing it is a member of, which therefore lives as long as the pointer
    // is needed.
    explicit TSubThing(TComponent* owner) : FOwner(owner) {}
    QX_DECLARE_CLASSINFO

    int Height() const { return FHeight; }
    // Logs under the owner's name with the path written out, so Height on the sub-object of Thing1
    // shows as "Thing1.Sub.Height=-13".
    void SetHeight(int h) {
        FHeight = h;
        Note(FOwner, "Sub.Height=" + std::to_string(h));
    }
    const String& Name() const { return FName; }
    void SetName(const String& n) {
        FName = n;
        Note(FOwner, "Sub.Name=" + n);
    }

private:
    TComponent* FOwner;
    int FHeight = 0;
    String FName;
};

// The table is built on the first call and then stays at one address for the rest of the program.
// The fixture relies on that when it registers classes by the address of this result.
const TClassInfo& TSubThing::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TSubThing, TPersistent>("TSubThing")
                                       .Int("Height", &TSubThing::Height, &TSubThing::SetHeight)
                                       .String("Name", &TSubThing::Name, &TSubThing::SetName)
                                       .Build();
    return info;
}

class TTestThing : public TComponent {
public:
    // FSub receives this while the thing is still under construction. That works because its
    // constructor only stores the pointer; calling Note from there would use an object whose
    // members are not built yet.
    explicit TTestThing(TComponent* owner) : TComponent(owner), FSub(this) {}
    QX_DECLARE_CLASSINFO

    int Count() const { return FCount; }
    void SetCount(int v) {
        FCount = v;
        Note(this, "Count=" + std::to_string(v));
    }
    int Level() const { return FLevel; }
    // Writes nothing to Log, unlike most setters here, so a Level line in a text has no entry to
    // expect. SetPartner is silent in the same way.
    void SetLevel(int v) { FLevel = v; }
    bool Flag() const { return FFlag; }
    void SetFlag(bool v) {
        FFlag = v;
        Note(this, std::string("Flag=") + (v ? "1" : "0"));
    }
    TThingStyle Style() const { return FStyle; }
    void SetStyle(TThingStyle v) {
        FStyle = v;
        // Logged as a number, so tsThree, the third name from zero, shows as "Style=2".
        Note(this, "Style=" + std::to_string(int(v)));
    }
    TThingOptions Options() const { return FOptions; }
    void SetOptions(TThingOptions v) {
        FOptions = v;
        Note(this, "Options=" + std::to_string(v));
    }
    const String& Text() const { return FText; }
    void SetText(const String& v) {
        FText = v;
        Note(this, "Text=" + v);
    }
    TColor Color() const { return FColor; }
    void SetColor(TColor v) {
        FColor = v;
        Note(this, "Color=" + std::to_string(v));
    }
    double Ratio() const { return FRatio; }
    void SetRatio(double v) {
        FRatio = v;
        // std::to_string prints six decimals for a double, which is why 1.5 is expected as
        // "1.500000".
        Note(this, "Ratio=" + std::to_string(v));
    }
    Integer Small() const { return FSmall; }
    void SetSmall(Integer v) {
        FSmall = v;
        Note(this, "Small=" + std::to_string(v));
    }
    // Published with a null setter in the table below, which makes it read-only. A text that
    // assigns it must fail with the message "ist schreibgeschützt", as ReadOnly.dfm checks.
    int Serial() const { return 42; }
    TSubThing* Sub() const { return &FSub; }
    const std::vector<String>& Lines() const { return FLines; }
    void SetLines(const std::vector<String>& v) {
        FLines = v;
        Note(this, "Lines=" + std::to_string(v.size()));
    }
    std::vector<std::uint8_t> Data() const { return FData; }
    void SetData(std::span<const std::uint8_t> v) {
        // Copies the bytes, because the span only views memory that belongs to the caller.
        FData.assign(v.begin(), v.end());
        Note(this, "Data=" + std::to_string(v.size()));
    }
    TComponent* Buddy() const { return FBuddy; }
    void SetBuddy(TComponent* v) {
        FBuddy = v;
        Note(this, "Buddy=" + (v ? v->Name() : String("nil")));
    }
    TTestThing* Partner() const { return FPartner; }
    // The parameter type is narrower than Buddy's. A reference to a component that exists but is
    // no TTestThing must be refused for Partner, which WrongReferenceClass.dfm checks with Other1.
    void SetPartner(TTestThing* v) { FPartner = v; }
    TNotifyEvent OnPing;

    void Ping() {
        // An unassigned event is skipped, so Ping may be called on a thing whose text names no
        // handler. The thing passes itself, which lets the handler tell who fired.
        if (OnPing) OnPing(this);
    }
    TComponent* ParentComponent() const { return FParent; }
    // A count instead of a flag, so that a second call of Loaded would show up as 2.
    int LoadedCount = 0;

    // The parent is the enclosing object of the text and is kept apart from the owner, which is
    // the root for nested components too. Thing3 inside Thing2 has Thing2 as parent and the form
    // as owner.
    void SetParentComponent(TComponent* parent) override {
        FParent = parent;
        Note(this, "Parent=" + (parent ? parent->Name() : String("nil")));
    }
    // The log line is written before the base call, while the component still counts as loading.
    // Moved after it, the line could gain the "(not loading)" mark and would no longer match the
    // expected "Thing1.Loaded".
    void Loaded() override {
        ++LoadedCount;
        Note(this, "Loaded");
        TComponent::Loaded();
    }

private:
    int FCount = 0;
    int FLevel = DefaultLevel;
    bool FFlag = false;
    TThingStyle FStyle = tsOne;
    TThingOptions FOptions = 0;
    String FText;
    TColor FColor = clWindow;
    double FRatio = 1.0;
    Integer FSmall = 0;
    // Mutable because the const getter Sub() hands out a non-const pointer, through which
    // Sub.Height and Sub.Name are set.
    mutable TSubThing FSub;
    std::vector<String> FLines;
    std::vector<std::uint8_t> FData;
    TComponent* FBuddy = nullptr;
    TTestThing* FPartner = nullptr;
    TComponent* FParent = nullptr;
};

const TClassInfo& TTestThing::StaticClassInfo() {
    using T = TTestThing;
    // The trailing value of an entry is the property's default and equals the initial value of the
    // field behind it, such as false for Flag and 1.0 for Ratio. Count, Text and the list, data
    // and reference entries declare none. The names given to Style and Options are matched by
    // position, so they must keep the order of the enum.
    static const TClassInfo info =
        ClassBuilder<T, TComponent>("TTestThing")
            .Int("Count", &T::Count, &T::SetCount)
            .Int("Level", &T::Level, &T::SetLevel, DefaultLevel)
            .Bool("Flag", &T::Flag, &T::SetFlag, false)
            .Enum("Style", &T::Style, &T::SetStyle, {"tsOne", "tsTwo", "tsThree"}, tsOne)
            .Set("Options", &T::Options, &T::SetOptions, {"toA", "toB", "toC"}, 0)
            .String("Text", &T::Text, &T::SetText)
            .Color("Color", &T::Color, &T::SetColor, clWindow)
            .Float("Ratio", &T::Ratio, &T::SetRatio, 1.0)
            .Int("Small", &T::Small, &T::SetSmall, 0)
            .Int("Serial", &T::Serial, nullptr)
            .Object("Sub", &T::Sub)
            .Strings("Lines", &T::Lines, &T::SetLines)
            .Binary("Data", &T::Data, &T::SetData)
            .Component("Buddy", &T::Buddy, &T::SetBuddy)
            .Component("Partner", &T::Partner, &T::SetPartner)
            .Event("OnPing", &T::OnPing)
            .Build();
    return info;
}

// A derived class: its tables chain to TTestThing's.
class TTestPanel : public TTestThing {
public:
    using TTestThing::TTestThing;
    QX_DECLARE_CLASSINFO
};

const TClassInfo& TTestPanel::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TTestPanel, TTestThing>("TTestPanel").Build();
    return info;
}

// A registered class related to neither TTestThing nor TTestForm. Naming it as the root, for the
// field Thing1 or as a Partner gets past the class lookup and so reaches the "passt nicht"
// messages instead of "nicht gefunden".
class TOtherThing : public TComponent {
public:
    using TComponent::TComponent;
    QX_DECLARE_CLASSINFO
};

const TClassInfo& TOtherThing::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TOtherThing, TComponent>("TOtherThing").Build();
    return info;
}

class TAbstractThing : public TComponent {
public:
    using TComponent::TComponent;
    QX_DECLARE_CLASSINFO
};

const TClassInfo& TAbstractThing::StaticClassInfo() {
    // Abstract() leaves the class findable by name but not creatable. The fixture registers it, so
    // AbstractClass.dfm must end in "kann nicht erzeugt werden" and not in an unknown class.
    static const TClassInfo info =
        ClassBuilder<TAbstractThing, TComponent>("TAbstractThing").Abstract().Build();
    return info;
}

// A setter that refuses -1 with an exception of its own, and a Loaded that refuses -2.
class TThrowing : public TComponent {
public:
    using TComponent::TComponent;
    QX_DECLARE_CLASSINFO
    int Value() const { return FValue; }
    void SetValue(int v) {
        // Thrown before the assignment, so a refused value leaves FValue unchanged. The exception
        // is no EReadError; the tests catch that type alone, so the reader has to convert this one
        // and add the file and line.
        if (v == -1) throw EInvalidOperation("kaputt");
        FValue = v;
    }
    void Loaded() override {
        TComponent::Loaded();
        // SetValue accepts -2, so this failure comes only after the text has been read, in the
        // round of Loaded calls. It checks that the reader still undoes everything that late.
        if (FValue == -2) throw EInvalidOperation("kaputt geladen");
    }

private:
    int FValue = 0;
};

// A property as wide as the reader's numbers.
class TWideThing : public TComponent {
public:
    using TComponent::TComponent;
    QX_DECLARE_CLASSINFO
    long long Value() const { return FValue; }
    void SetValue(long long v) { FValue = v; }

private:
    long long FValue = 0;
};

const TClassInfo& TWideThing::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TWideThing, TComponent>("TWideThing")
                                       .Int("Value", &TWideThing::Value, &TWideThing::SetValue)
                                       .Build();
    return info;
}

const TClassInfo& TThrowing::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TThrowing, TComponent>("TThrowing")
                                       .Int("Value", &TThrowing::Value, &TThrowing::SetValue)
                                       .Build();
    return info;
}

// The form: published fields and methods; its own property Left and Caption.
class TTestForm : public TComponent {
public:
    using TComponent::TComponent;
    QX_DECLARE_CLASSINFO

    TTestThing* Thing1 = nullptr;
    TTestPanel* Thing2 = nullptr;
    // A published field that finds no object of its name is an error, as FieldNotFilled.dfm shows
    // for this one. That is why ThingText always adds an empty Thing2 and Extra.
    TTestThing* Extra = nullptr;
    std::vector<TObject*> PingSenders;

    void ThingPing(TObject* sender) { PingSenders.push_back(sender); }
    // Published under its name but with one parameter too many for OnPing. The lookup by name
    // succeeds and the comparison of types has to fail, which gives a message different from that
    // for a missing handler.
    void WrongSignature(TObject*, int) {}

    int Left() const { return FLeft; }
    void SetLeft(int v) {
        FLeft = v;
        Note(this, "Left=" + std::to_string(v));
    }
    const String& Caption() const { return FCaption; }
    void SetCaption(const String& v) {
        FCaption = v;
        Note(this, "Caption=" + v);
    }
    void Loaded() override {
        Note(this, "Loaded");
        TComponent::Loaded();
    }

private:
    int FLeft = 0;
    String FCaption;
};

const TClassInfo& TTestForm::StaticClassInfo() {
    using F = TTestForm;
    // Left and Caption are values to set, the Field entries are pointers the reader fills with the
    // component of the same name, and the Method entries are what an event line such as OnPing =
    // ThingPing is looked up in.
    static const TClassInfo info = ClassBuilder<F, TComponent>("TTestForm")
                                       .Int("Left", &F::Left, &F::SetLeft)
                                       .String("Caption", &F::Caption, &F::SetCaption)
                                       .Field("Thing1", &F::Thing1)
                                       .Field("Thing2", &F::Thing2)
                                       .Field("Extra", &F::Extra)
                                       .Method("ThingPing", &F::ThingPing)
                                       .Method("WrongSignature", &F::WrongSignature)
                                       .Build();
    return info;
}

std::string ReadFile(const std::string& name) {
    // Opened in binary mode so that the reader sees the line ends and other bytes exactly as
    // stored; some data files are about just those, such as CrOnlyLines.dfm. A file that cannot be
    // opened marks the test as failed, but the function goes on and returns an empty string.
    std::ifstream in(std::string(QX_TEST_DATA) + "/forms/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class FormReaderTest : public ::testing::Test {
protected:
    // Runs before each test without a matching removal, so registering the same class again must
    // be accepted. Log is global and would otherwise still hold the lines of the test before.
    void SetUp() override {
        // TTestPanel is found without registration too, through the form's field Thing2.
        RegisterClasses({&TTestThing::StaticClassInfo(), &TOtherThing::StaticClassInfo(),
                         &TAbstractThing::StaticClassInfo(), &TThrowing::StaticClassInfo()});
        Log.clear();
    }

    // A form whose component Thing1 carries the given property lines; the form's other
    // fields get empty objects.
    static std::string ThingText(const std::string& lines) {
        return "object TestForm: TTestForm\n  object Thing1: TTestThing\n" + lines +
               "\n  end\n  object Thing2: TTestPanel\n  end\n  object Extra: TTestThing\n  "
               "end\nend\n";
    }
    void ReadThing(const std::string& lines) { ReadComponent(&Form, ThingText(lines), "Test.dfm"); }

    std::string ErrorOf(const std::string& text, const String& file = "Test.dfm") {
        try {
            ReadComponent(&Form, text, file);
        } catch (const EReadError& e) {
            return e.what();
        }
        return "no error";
    }

    // Has no owner and is a member of the fixture, which the test framework creates anew for each
    // test. The components read into it belong to it and go with it.
    TTestForm Form{nullptr};
};

TEST_F(FormReaderTest, SetsPropertiesInStreamOrderWhileLoadingThenLoadsRootFirst) {
    ReadComponent(&Form, ReadFile("Good.dfm"), "Good.dfm");
    // Comparing the whole log checks three things at once: the order, that no setter ran twice or
    // unasked, and that each ran while loading, because a late call would carry a mark.
    // Thing1.Buddy names Thing3, which does not exist yet when Thing1 is read; this is why the
    // references have to wait.
    const std::vector<std::string> expected = {
        "TestForm.Left=200",
        "TestForm.Caption=" + A("Größe und Schließen"),
        "Thing1.Parent=TestForm",
        "Thing1.Count=7",
        "Thing1.Flag=1",
        "Thing1.Style=2",
        "Thing1.Options=5",
        "Thing1.Text=It's joined!",
        "Thing1.Color=-16",
        "Thing1.Ratio=1.500000",
        "Thing1.Small=-31",
        "Thing1.Sub.Height=-13",
        "Thing1.Sub.Name=System",
        "Thing1.Lines=2",
        "Thing1.Data=4",
        "Thing2.Parent=Thing1",
        "Thing2.Count=2",
        "Thing3.Parent=Thing2",
        "Thing3.Text=innen",
        "Extra.Parent=TestForm",
        "Extra.Color=255",
        // references after the whole text, in text order
        "Thing1.Buddy=Thing3",
        "Thing2.Buddy=TestForm",
        // Loaded: the root first, then in creation order
        "TestForm.Loaded",
        "Thing1.Loaded",
        "Thing2.Loaded",
        "Thing3.Loaded",
        "Extra.Loaded",
    };
    EXPECT_EQ(Log, expected);
}

TEST_F(FormReaderTest, EveryComponentIsOwnedByTheRootLoadedOnceAndNoLongerLoading) {
    ReadComponent(&Form, ReadFile("Good.dfm"), "Good.dfm");
    // Thing1, Thing2, Thing3 and Extra. Nested objects are in the same flat list, because the root
    // owns them whatever their parent is.
    ASSERT_EQ(Form.ComponentCount(), 4);
    EXPECT_EQ(Form.Name(), "TestForm") << "the root takes the text's name";
    EXPECT_EQ(Form.ComponentState() & (csLoading | csReading), 0u) << "root";
    for (TComponent* c : Form.Components()) {
        auto* thing = dynamic_cast<TTestThing*>(c);
        ASSERT_TRUE(thing) << c->Name();
        EXPECT_EQ(thing->LoadedCount, 1) << c->Name();
        EXPECT_EQ(c->ComponentState() & (csLoading | csReading), 0u) << c->Name();
        EXPECT_EQ(c->Owner(), &Form) << c->Name();
    }
    // Thing3 is no field of the form and its class is not registered by the fixture. The reader
    // can still create it because the field Thing2 has the type TTestPanel.
    auto* thing3 = dynamic_cast<TTestPanel*>(Form.FindComponent("Thing3"));
    ASSERT_TRUE(thing3) << "the class comes from the form's field of another component";
    EXPECT_EQ(thing3->ParentComponent(), Form.Thing2) << "the enclosing object is the parent";
}

TEST_F(FormReaderTest, ReferencesResolveForwardAndToTheRoot) {
    ReadComponent(&Form, ReadFile("Good.dfm"), "Good.dfm");
    // The pointers are followed below, so a missing component must end the test here instead of
    // crashing it.
    ASSERT_TRUE(Form.Thing1 && Form.Thing2);
    EXPECT_EQ(Form.Thing1->Buddy(), Form.FindComponent("Thing3")) << "declared later";
    EXPECT_EQ(Form.Thing2->Buddy(), &Form) << "the root by its name";
}

TEST_F(FormReaderTest, FieldsPointToTheComponentsOfTheirName) {
    ReadComponent(&Form, ReadFile("Good.dfm"), "Good.dfm");
    EXPECT_EQ(Form.Thing1, Form.FindComponent("Thing1"));
    EXPECT_EQ(Form.Thing2, Form.FindComponent("Thing2"));
    EXPECT_EQ(Form.Extra, Form.FindComponent("Extra"));
}

TEST_F(FormReaderTest, EventsCallTheRootsMethodWithTheFiringComponent) {
    ReadComponent(&Form, ReadFile("Good.dfm"), "Good.dfm");
    ASSERT_TRUE(Form.Thing1 && Form.Extra);
    // Fired in the reverse of the text order, so the recorded senders can only come from the calls
    // themselves.
    Form.Extra->Ping();
    Form.Thing1->Ping();
    ASSERT_EQ(Form.PingSenders.size(), 2u);
    EXPECT_EQ(Form.PingSenders[0], Form.Extra) << "Sender";
    EXPECT_EQ(Form.PingSenders[1], Form.Thing1) << "Sender";
    EXPECT_FALSE(Form.Thing2->OnPing) << "not assigned in the text";
}

TEST_F(FormReaderTest, ValuesOfEveryKindArriveThroughTheSetters) {
    ReadComponent(&Form, ReadFile("Good.dfm"), "Good.dfm");
    TTestThing* t = Form.Thing1;
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Sub()->Height(), -13);
    EXPECT_EQ(t->Sub()->Name(), "System");
    // The blanks before the closing quotes belong to the strings and must survive.
    EXPECT_EQ(t->Lines(), (std::vector<String>{"Eine Bitmap, die aus ", "mehreren "}));
    EXPECT_EQ(t->Data(), (std::vector<std::uint8_t>{0x0A, 0x1B, 0x2C, 0xFF}));
    EXPECT_EQ(t->Options(), TThingOptions(toA | toC));
    EXPECT_EQ(t->Style(), tsThree);
    EXPECT_DOUBLE_EQ(t->Ratio(), 1.5);
}

TEST_F(FormReaderTest, StringsJoinQuotedPartsCodesAndLinesAsCodePage1252) {
    struct Case {
        const char* Literal;
        String Expected;
    };
    // In #65#$42'c' the codes 65 and hexadecimal 42 are A and B, so the result is ABc. In '''' the
    // outer quotes delimit and the inner pair stands for one apostrophe. The expected "Größe"
    // literal is cut before its e, since that letter is a hexadecimal digit and would be drawn
    // into the escape \xDF.
    const Case cases[] = {
        {"'Schließen'", A("Schließen")},
        {"'Gr'#246#223'e'", "Gr\xF6\xDF"
                            "e"},
        {"'It''s'", "It's"},
        {"''''", "'"},
        {"''", ""},
        {"#65#$42'c'", "ABc"},
        {"'a' +\n      'b' + #13#10", "ab\r\n"},
        {"'€'", "\x80"},
    };
    for (const Case& c : cases) {
        Log.clear();
        // A form of its own for each case, because the names Thing1, Thing2 and Extra would
        // already be taken on a second read.
        TTestForm form(nullptr);
        ReadComponent(&form, ThingText(std::string("    Text = ") + c.Literal), "Test.dfm");
        ASSERT_TRUE(form.Thing1) << c.Literal;
        EXPECT_EQ(form.Thing1->Text(), c.Expected) << c.Literal;
    }
}

TEST_F(FormReaderTest, NumbersSetsAndIdentifiersTakeTheirTextualForms) {
    // $7fFF is 32767 with digits in mixed case, and 25E-1 is 25 times 0.1, or 2.5. The empty
    // brackets are complete values and give an empty set, list and byte block, not an error.
    ReadThing("    Count = $7fFF\n    Small = -32768\n    Color = clRed\n    Ratio = 25E-1\n"
              "    Style = TSTWO\n    Options = []\n    Flag = false\n    Lines = ()\n"
              "    Data = {}");
    TTestThing* t = Form.Thing1;
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Count(), 0x7FFF);
    EXPECT_EQ(t->Small(), -32768);
    EXPECT_EQ(t->Color(), clRed);
    EXPECT_DOUBLE_EQ(t->Ratio(), 2.5);
    EXPECT_EQ(t->Style(), tsTwo) << "identifiers without regard to case";
    EXPECT_EQ(t->Options(), 0u);
    EXPECT_FALSE(t->Flag());
    EXPECT_TRUE(t->Lines().empty());
    EXPECT_TRUE(t->Data().empty());
}

TEST_F(FormReaderTest, NilClearsAReferenceAndAnIntegerIsAFloat) {
    // nil must not be looked up as the name of a component, which would end in the error
    // BadReference.dfm expects. Ratio is written without a decimal point and still has to reach
    // the setter for a double.
    ReadThing("    Buddy = nil\n    Ratio = 2");
    ASSERT_TRUE(Form.Thing1);
    EXPECT_EQ(Form.Thing1->Buddy(), nullptr);
    EXPECT_DOUBLE_EQ(Form.Thing1->Ratio(), 2.0);
}

TEST_F(FormReaderTest, RootOfABaseClassIsAcceptedAndCrLfLinesAndBomAreRead) {
    TTestThing root(nullptr); // no fields to fill
    // The text names TComponent while the root is a TTestThing; a base class of the actual root is
    // enough, and Tag comes from that base. The three bytes in front are the UTF-8 byte order
    // mark, which must not be taken for part of the word object.
    ReadComponent(&root, "\xEF\xBB\xBFobject Main: TComponent\r\n  Tag = 5\r\nend\r\n", "Main.dfm");
    EXPECT_EQ(root.Tag(), 5);
    EXPECT_EQ(root.Name(), "Main");
}

// Each committed bad file: its line, a word of its message, and nothing left behind.
TEST_F(FormReaderTest, BadFilesRaiseReadErrorsNamingFileAndLineAndLeaveNothing) {
    struct Case {
        const char* File;
        int Line;
        std::string Text;
    };
    // The umlauts are compared as this source file holds them, without A(), so messages are
    // expected in another encoding than the property strings. Among the limits, $10000000000000005
    // is 2^64 + 5 and would become 5 if it wrapped in 64 bits, 9223372036854775808 is one more
    // than a long long holds, and 1.5E400 is beyond the range of a double.
    const Case cases[] = {
        {"UnknownClass.dfm", 5, "Klasse TMystery nicht gefunden"},
        {"UnknownProperty.dfm", 4, "Eigenschaft 'Foo' existiert nicht"},
        {"WrongType.dfm", 3, "Ungültiger Wert für Eigenschaft 'Count'"},
        {"BadEnum.dfm", 3, "'tsFour' ist kein gültiger Wert für Eigenschaft 'Style'"},
        {"BadSetElement.dfm", 3, "'toZ' ist kein gültiger Wert für Eigenschaft 'Options'"},
        {"BadReference.dfm", 3, "Komponente 'Nobody' für Eigenschaft 'Buddy' nicht gefunden"},
        {"WrongReferenceClass.dfm", 3, "Komponente 'Other1' passt nicht zu Eigenschaft 'Partner'"},
        {"BadEvent.dfm", 3, "Methode 'NoSuchHandler' für Ereignis 'OnPing' nicht gefunden"},
        {"WrongSignature.dfm", 3, "Methode 'WrongSignature' passt nicht zu Ereignis 'OnPing'"},
        {"UnterminatedString.dfm", 3, "Nicht abgeschlossener String"},
        {"MissingEnd.dfm", 2, "Objekt Thing1 wird nicht mit 'end' abgeschlossen"},
        {"UnindentedMissingEnd.dfm", 5, "Objekt Thing2 wird nicht mit 'end' abgeschlossen"},
        {"CompactMissingEnd.dfm", 3, "Objekt Thing2 wird nicht mit 'end' abgeschlossen"},
        {"BadHex.dfm", 5, "Ungültige Hexadezimalziffer 'G'"},
        {"OddHex.dfm", 3, "Ungerade Anzahl"},
        {"OutOfRange.dfm", 3, "Wert 40000 außerhalb des zulässigen Bereichs"},
        {"WrongFieldClass.dfm", 2, "Feld 'Thing1' passt nicht zur Klasse TOtherThing"},
        {"DuplicateName.dfm", 4, "Eine Komponente namens thing1 existiert bereits"},
        {"Inherited.dfm", 1, "'inherited' wird nicht unterstützt"},
        {"RootMismatch.dfm", 1, "Klasse TOtherThing passt nicht zu TTestForm"},
        {"BadCharCode.dfm", 3, "Ungültiger Zeichencode #300"},
        {"BadNumber.dfm", 3, "Ungültige Zahl 12abc"},
        {"PropertyAfterObject.dfm", 4, "Unerwartetes Symbol 'Left'"},
        {"TrailingText.dfm", 3, "Unerwartetes Symbol 'object'"},
        {"NotAnObject.dfm", 3, "Eigenschaft 'Count' hat keine Untereigenschaften"},
        {"ReadOnly.dfm", 3, "Eigenschaft 'Serial' ist schreibgeschützt"},
        {"AbstractClass.dfm", 2, "Klasse TAbstractThing kann nicht erzeugt werden"},
        {"ObjectValue.dfm", 3, "Ungültiger Wert für Eigenschaft 'Sub'"},
        {"BadListItem.dfm", 5, "Ungültiger Wert für Eigenschaft 'Lines'"},
        {"TooDeep.dfm", 65, "zu tief verschachtelt"},
        {"HexTooLarge.dfm", 3, "Wert $10000000000000005 außerhalb des zulässigen Bereichs"},
        {"DecimalTooLarge.dfm", 3, "Wert 9223372036854775808 außerhalb des zulässigen Bereichs"},
        {"NegativeTooLarge.dfm", 3, "Wert -9223372036854775809 außerhalb des zulässigen"},
        {"FloatTooLarge.dfm", 3,
         "Wert 1.5E400 außerhalb des zulässigen Bereichs für Eigenschaft "
         "'Ratio'"},
        {"Blank.dfm", 1, "Die Formularbeschreibung ist leer"},
        {"CrOnlyLines.dfm", 4, "Eigenschaft 'Colour' existiert nicht"},
        {"FieldNotFilled.dfm", 1, "Kein Objekt für das Feld 'Extra' des Formulars"},
        {"SetterRaises.dfm", 6, "kaputt"},
        {"LoadedRaises.dfm", 8, "kaputt geladen"},
    };
    for (const Case& c : cases) {
        TTestForm form(nullptr);
        // Stays in place when nothing is thrown, so a file that is wrongly accepted fails the
        // prefix check below and shows as "no error".
        std::string message = "no error";
        try {
            ReadComponent(&form, ReadFile(c.File), c.File);
        } catch (const EReadError& e) {
            message = e.what();
        }
        std::string prefix = std::string(c.File) + "(" + std::to_string(c.Line) + "): ";
        // Compares the whole beginning, for example "BadHex.dfm(5): ", so a right message at a
        // wrong line fails too.
        EXPECT_EQ(message.substr(0, prefix.size()), prefix) << message;
        EXPECT_NE(message.find(c.Text), std::string::npos) << c.File << ": " << message;
        EXPECT_EQ(form.ComponentCount(), 0) << c.File;
        // The fields must be null again, because the components they pointed to are gone after the
        // clean-up.
        EXPECT_FALSE(form.Thing1 || form.Thing2 || form.Extra) << c.File << ": fields cleared";
        EXPECT_FALSE(form.Loading()) << c.File;
    }
}

TEST_F(FormReaderTest, AnExceptionOfASetterBecomesAReadErrorAtItsLineAfterTheCleanUp) {
    try {
        // Thing1 is complete before Boom fails, so the checks after the read show that finished
        // components are removed as well. Value = -1 stands on the fifth line, the number expected
        // in the message.
        ReadComponent(&Form,
                      "object TestForm: TTestForm\n  object Thing1: TTestThing\n  end\n"
                      "  object Boom: TThrowing\n    Value = -1\n  end\nend\n",
                      "Test.dfm");
        ADD_FAILURE() << "the setter's exception must leave the reader";
    } catch (const EReadError& e) {
        EXPECT_STREQ(e.what(), "Test.dfm(5): kaputt");
    }
    EXPECT_EQ(Form.ComponentCount(), 0);
    EXPECT_EQ(Form.Thing1, nullptr);
}

// The largest numbers that still fit, next to the ones that do not (the bad files above).
TEST_F(FormReaderTest, NumbersUpToTheLimitsOfTheReaderArriveWhole) {
    // Not among the classes the fixture registers, and the root used here has no field of this
    // type.
    RegisterClass(TWideThing::StaticClassInfo());
    struct Case {
        const char* Literal;
        long long Expected;
    };
    // The smallest long long is written as a subtraction because C++ has no negative literals and
    // 9223372036854775808 alone does not fit the type. The last case has far more digits than 64
    // bits need but the value 1: the limit is on the value, not on the length.
    const Case cases[] = {
        {"$7FFFFFFFFFFFFFFF", 9223372036854775807LL},
        {"9223372036854775807", 9223372036854775807LL},
        {"-9223372036854775808", -9223372036854775807LL - 1},
        {"-$7FFFFFFFFFFFFFFF", -9223372036854775807LL},
        {"$0000000000000000000000000001", 1},
    };
    for (const Case& c : cases) {
        // This root publishes no component fields, so the text needs no objects besides Wide.
        TTestThing root(nullptr);
        ReadComponent(
            &root,
            std::string("object Root: TTestThing\n  object Wide: TWideThing\n    Value = ") +
                c.Literal + "\n  end\nend\n",
            "Wide.dfm");
        auto* wide = dynamic_cast<TWideThing*>(root.FindComponent("Wide"));
        ASSERT_TRUE(wide) << c.Literal;
        EXPECT_EQ(wide->Value(), c.Expected) << c.Literal;
    }
}

TEST_F(FormReaderTest, EveryPrefixOfAGoodFileFailsCleanlyOrReads) {
    const std::string text = ReadFile("Good.dfm");
    // Starts with the empty text and stops one byte short of the whole. A cut that only loses the
    // final line break may still read, so success is accepted without a check. Only EReadError is
    // caught; another exception would fail the test.
    for (std::size_t n = 0; n < text.size(); ++n) {
        TTestForm form(nullptr);
        try {
            ReadComponent(&form, std::string_view(text).substr(0, n), "Cut.dfm");
        } catch (const EReadError&) {
            EXPECT_EQ(form.ComponentCount(), 0) << "prefix " << n;
        }
    }
}

TEST_F(FormReaderTest, ReadsAFormFromTheResourceTable) {
    // Static because the span given to RegisterResource merely views these bytes, and nothing here
    // takes the entry out of the table again.
    static const std::string text = "object TestForm: TTestForm\n  Left = 9\n"
                                    "  object Thing1: TTestThing\n  end\n"
                                    "  object Thing2: TTestPanel\n  end\n"
                                    "  object Extra: TTestThing\n  end\nend\n";
    RegisterResource("Form", "TTestForm",
                     {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    EXPECT_EQ(FindResource("FORM", "ttestform").size(), text.size()) << "names without case";
    EXPECT_TRUE(FindResource("BITMAP", "TTESTFORM").empty()) << "the type counts";
    ReadComponentRes(&Form, "TTESTFORM");
    EXPECT_EQ(Form.Left(), 9);
    EXPECT_TRUE(Form.Thing1);

    TTestForm other(nullptr);
    try {
        ReadComponentRes(&other, "NOSUCHFORM");
        ADD_FAILURE() << "a missing resource must raise";
    } catch (const EReadError& e) {
        EXPECT_NE(std::string(e.what()).find("NOSUCHFORM"), std::string::npos) << e.what();
    }
}

TEST_F(FormReaderTest, MessagesOfAResourceNameTheFileItWasMadeFrom) {
    static const std::string bad = "object TestForm: TTestForm\n  Colour = 1\nend\n";
    const std::span<const std::uint8_t> bytes{reinterpret_cast<const std::uint8_t*>(bad.data()),
                                              bad.size()};
    RegisterResource("FORM", "TBADFORM", bytes, "Bad.dfm");
    RegisterResource("FORM", "TNAMELESS", bytes);
    RegisterResource("FORM", "TEMPTYFORM", {}, "Empty.dfm");
    struct Case {
        const char* Resource;
        std::string Message;
    };
    // The file name given at registration leads the message; without one the resource's own name
    // takes its place. TEMPTYFORM is registered with no bytes, which must count as an empty
    // description and not as a missing resource.
    const Case cases[] = {
        {"TBADFORM", "Bad.dfm(2): Eigenschaft 'Colour' existiert nicht"},
        {"TNAMELESS", "TNAMELESS(2): Eigenschaft 'Colour' existiert nicht"},
        {"TEMPTYFORM", "Empty.dfm(1): Die Formularbeschreibung ist leer"},
    };
    for (const Case& c : cases) {
        TTestForm form(nullptr);
        std::string message = "no error";
        try {
            ReadComponentRes(&form, c.Resource);
        } catch (const EReadError& e) {
            message = e.what();
        }
        EXPECT_EQ(message, c.Message) << c.Resource;
    }
}

} // namespace
} // namespace qx
