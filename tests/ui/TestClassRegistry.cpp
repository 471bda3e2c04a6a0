/*
 * Checks the class tables made by ClassBuilder and the registry that finds them by name. Small
 * sample classes publish known properties, fields and methods, and two of them are wrong on
 * purpose to test the checking code itself. That code creates a fresh instance through a table's
 * factory and compares what its getters give with the declared defaults. The registry outlives a
 * single test, so a test that registers a further class takes it out again.
 */
#include "UiFixture.h"
#include "gfx/Color.h"
#include "rtl/Exceptions.h"
#include "ui/ClassRegistry.h"
#include "ui/Cursors.h"
#include "ui/CustomControl.h"
#include "ui/Events.h"
#include "ui/Font.h"
#include "ui/Form.h"
#include "ui/GraphicControl.h"
#include "ui/RegisterClasses.h"
#include "ui/Timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace qx {
namespace {

// The values index the list of names given to Enum() in TRegThing's table, so both must keep the
// same order.
enum TRegStyle { rsPlain, rsRaised, rsLowered };
// Used by both the member initialiser and the table, so a changed default cannot make the two
// disagree.
constexpr int DefaultWidth = 40;
constexpr TColor DefaultShade = clBtnFace;

class TRegFont : public TPersistent {
public:
    // Declares StaticClassInfo(), which is defined below, and the virtual ClassInfo() that returns
    // the same table for an instance. TForgetful shows what happens without the second part.
    QX_DECLARE_CLASSINFO
    int Height() const { return FHeight; }
    void SetHeight(int h) { FHeight = h; }
    unsigned Style() const { return FStyle; }
    void SetStyle(unsigned s) { FStyle = s; }

private:
    // Must equal the default given for Height in the table. The walk reaches it through
    // TRegThing's Font and would report TRegThing.Font.Height.
    int FHeight = -13;
    unsigned FStyle = 0;
};

const TClassInfo& TRegFont::StaticClassInfo() {
    // Built once, on the first call. The address of this object is the identity of the class:
    // lookups, Parent and the walk compare tables by pointer, so a second table for the class
    // would count as another one.
    static const TClassInfo info =
        ClassBuilder<TRegFont, TPersistent>("TRegFont")
            .Int("Height", &TRegFont::Height, &TRegFont::SetHeight, -13)
            .Set("Style", &TRegFont::Style, &TRegFont::SetStyle, {"fsBold", "fsItalic"}, 0)
            .Build();
    return info;
}

// Sample with properties of many kinds, one sub-object and two events. The tests use it as the
// class with known names, ranges and defaults.
class TRegThing : public TComponent {
public:
    explicit TRegThing(TComponent* owner) : TComponent(owner) {}
    QX_DECLARE_CLASSINFO

    int Width() const { return FWidth; }
    void SetWidth(int w) { FWidth = w; }
    // Integer instead of int on purpose: the range of the property is taken from the setter's
    // type, here -32768 to 32767.
    Integer Small() const { return FSmall; }
    void SetSmall(Integer v) { FSmall = v; }
    TRegStyle Style() const { return FStyle; }
    void SetStyle(TRegStyle s) { FStyle = s; }
    TColor Shade() const { return FShade; }
    void SetShade(TColor c) { FShade = c; }
    const String& Caption() const { return FCaption; }
    void SetCaption(const String& s) { FCaption = s; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool v) { FVisible = v; }
    double Zoom() const { return FZoom; }
    void SetZoom(double z) { FZoom = z; }
    // Getter only. The thing owns its font for life, and the table publishes it as an object whose
    // own properties are walked, not as a value to assign.
    TRegFont* Font() const { return FFont.get(); }
    TRegThing* Buddy() const { return FBuddy; }
    void SetBuddy(TRegThing* b) { FBuddy = b; }
    // A public member, which the table reaches directly; OnTimer goes through a getter and setter
    // instead, so both ways of publishing an event are covered.
    TNotifyEvent OnClick;
    const TNotifyEvent& OnTimer() const { return FOnTimer; }
    // Counts its calls, so a test can tell an assignment through the setter from one that writes
    // the member directly.
    void SetOnTimer(TNotifyEvent e) {
        FOnTimer = std::move(e);
        ++TimerAssignments;
    }
    int TimerAssignments = 0;

private:
    int FWidth = DefaultWidth;
    Integer FSmall = 0;
    TRegStyle FStyle = rsRaised;
    TColor FShade = DefaultShade;
    String FCaption = "Knopf";
    bool FVisible = true;
    double FZoom = 1.0;
    std::unique_ptr<TRegFont> FFont = std::make_unique<TRegFont>();
    // A plain reference: unlike FFont it is not owned.
    TRegThing* FBuddy = nullptr;
    TNotifyEvent FOnTimer;
};

const TClassInfo& TRegThing::StaticClassInfo() {
    using T = TRegThing;
    // The order of these calls is the order in which AllProperties() lists the entries. Small is
    // given no default, so it is left out of the default check; the other defaults have to match
    // the member initialisers above.
    static const TClassInfo info =
        ClassBuilder<T, TComponent>("TRegThing")
            .Int("Width", &T::Width, &T::SetWidth, DefaultWidth)
            .Int("Small", &T::Small, &T::SetSmall)
            .Enum("Style", &T::Style, &T::SetStyle, {"rsPlain", "rsRaised", "rsLowered"}, rsRaised)
            .Color("Shade", &T::Shade, &T::SetShade, DefaultShade)
            .String("Caption", &T::Caption, &T::SetCaption, "Knopf")
            .Bool("Visible", &T::Visible, &T::SetVisible, true)
            .Float("Zoom", &T::Zoom, &T::SetZoom, 1.0)
            .Object("Font", &T::Font)
            .Component("Buddy", &T::Buddy, &T::SetBuddy)
            .Event("OnClick", &T::OnClick)
            .Event("OnTimer", &T::OnTimer, &T::SetOnTimer)
            .Build();
    return info;
}

// Adds one property to TRegThing, to show how a derived table is joined to its base: lookups go on
// to the parent's table and listings begin there.
class TRegButton : public TRegThing {
public:
    using TRegThing::TRegThing;
    QX_DECLARE_CLASSINFO
    int Cursor() const { return FCursor; }
    void SetCursor(int c) { FCursor = c; }

private:
    int FCursor = crDefault;
};

const TClassInfo& TRegButton::StaticClassInfo() {
    // Holds Cursor alone; the second template argument names the class whose table becomes Parent.
    static const TClassInfo info =
        ClassBuilder<TRegButton, TRegThing>("TRegButton")
            .Int("Cursor", &TRegButton::Cursor, &TRegButton::SetCursor, crDefault)
            .Idents(CursorIdents())
            .Build();
    return info;
}

// Declares a default its constructor does not give: the walk must notice.
class TWrongDefault : public TComponent {
public:
    using TComponent::TComponent;
    QX_DECLARE_CLASSINFO
    int Width() const { return 10; }
    void SetWidth(int) {}
};

const TClassInfo& TWrongDefault::StaticClassInfo() {
    // The getter gives 10 and the table says 12, so the walk must report exactly
    // "TWrongDefault.Width".
    static const TClassInfo info =
        ClassBuilder<TWrongDefault, TComponent>("TWrongDefault")
            .Int("Width", &TWrongDefault::Width, &TWrongDefault::SetWidth, 12)
            .Build();
    return info;
}

// Has a table but forgot the virtual that gives it.
class TForgetful : public TRegThing {
public:
    using TRegThing::TRegThing;
    // Declared by hand instead of by the macro, so ClassInfo() stays the one inherited from
    // TRegThing and returns TRegThing's table even for a TForgetful.
    static const TClassInfo& StaticClassInfo();
};

const TClassInfo& TForgetful::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TForgetful, TRegThing>("TForgetful").Build();
    return info;
}

// Stands in for a form: it publishes a field that can take a component and a method that can be
// bound to an event.
class TRegForm : public TComponent {
public:
    using TComponent::TComponent;
    QX_DECLARE_CLASSINFO
    TRegButton* Button1 = nullptr;
    // Keeps the sender of each call, which shows both that the bound method ran on this instance
    // and what it was passed.
    std::vector<TObject*> Clicks;
    void Button1Click(TObject* sender) { Clicks.push_back(sender); }
};

const TClassInfo& TRegForm::StaticClassInfo() {
    // The template argument of Method is recorded as the event type. SetEvent compares it with the
    // type of the property and refuses a method meant for another kind of event.
    static const TClassInfo info =
        ClassBuilder<TRegForm, TComponent>("TRegForm")
            .Field("Button1", &TRegForm::Button1)
            .Method<TNotifyEvent>("Button1Click", &TRegForm::Button1Click)
            .Build();
    return info;
}

// Every published default that a fresh instance does not have, as "Class.Prop" texts;
// sub-objects (Font.Height) are walked through their own tables.
void CollectMismatches(const TObject& obj, const TClassInfo& info, const std::string& prefix,
                       int depth, std::vector<std::string>& out) {
    // Ends the recursion should sub-objects lead back to one another. The instance itself is depth
    // 0, so sub-objects down to depth 4 are walked.
    constexpr int MaxSubObjectDepth = 4;
    for (const TPropInfo* p : info.AllProperties()) {
        // Without a getter there is nothing to compare the default with.
        if (!p->Readable) continue;
        // Builds the path as it descends: "TRegThing." plus "Font", then "TRegThing.Font." plus
        // "Height".
        std::string name = prefix + p->Name;
        if (p->Kind == TPropKind::Object && depth < MaxSubObjectDepth) {
            TPersistent* sub = p->GetObject(obj);
            // Uses the table of the object actually found, which may be of a class derived from
            // the declared one. A missing object, or one without a table, is passed over.
            if (sub && sub->ClassInfo())
                CollectMismatches(*sub, *sub->ClassInfo(), name + ".", depth + 1, out);
            // A sub-object has no default of its own to compare; its parts have been checked
            // above.
            continue;
        }
        // A property such as Small declares none, so no value can contradict it.
        if (!p->HasDefault) continue;
        switch (p->Kind) {
        case TPropKind::Float:
            // Exact comparison is meant: declared default and initial value are the same constant,
            // with no arithmetic between them.
            if (p->GetFloat(obj) != p->DefaultFloat) out.push_back(name);
            break;
        case TPropKind::String:
            if (p->GetString(obj) != p->DefaultString) out.push_back(name);
            break;
        default:
            // Kinds that are read as ordinals, such as enums and colours, share this one
            // comparison.
            if (p->GetOrd) {
                if (p->GetOrd(obj) != p->DefaultOrd) out.push_back(name);
            } else {
                // A default that cannot be read back is reported rather than skipped, as otherwise
                // it would pass unchecked.
                out.push_back(name + " (default of a kind without one)");
            }
        }
    }
}

// Creates an instance without an owner, compares it with its table and destroys it on return. The
// table must have a factory, so callers leave out those whose Create is null. An empty result
// means that all compared defaults agree.
std::vector<std::string> DefaultMismatches(const TClassInfo& info) {
    std::vector<std::string> out;
    std::unique_ptr<TComponent> instance(info.Create(nullptr));
    // Checked first, because an instance that names another table would be described wrongly
    // wherever ClassInfo() is used. The result is then this one entry and no defaults are
    // compared.
    if (instance->ClassInfo() != &info) {
        out.push_back(info.Name + ": ClassInfo() gives " +
                      (instance->ClassInfo() ? instance->ClassInfo()->Name : String("nothing")));
        return out;
    }
    CollectMismatches(*instance, info, info.Name + ".", 0, out);
    return out;
}

// The framework's forms need the window system to be created.
class ClassRegistryTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Runs again before each test, which works because registering a table that is already
        // there changes nothing.
        RegisterFrameworkClasses();
        RegisterClasses({&TRegThing::StaticClassInfo(), &TRegButton::StaticClassInfo()});
    }
};

// The generic walk: every registered class with a factory, every published default.
TEST_F(ClassRegistryTest, EveryRegisteredDefaultIsWhatAFreshInstanceHas) {
    std::vector<String> walked;
    for (const TClassInfo* info : RegisteredClasses()) {
        // A class that cannot be created has no fresh instance to look at.
        if (!info->Create) continue;
        walked.push_back(info->Name);
        // Comparing with an empty list instead of testing for emptiness makes a failure print the
        // names that differ.
        EXPECT_EQ(DefaultMismatches(*info), std::vector<std::string>()) << info->Name;
    }
    // A loop over a registry that is empty or lacks classes would pass without checking them, so
    // the presence of these is tested separately.
    for (const char* name : {"TComponent", "TTimer", "TForm", "TPanel", "TGroupBox", "TButton",
                             "TBitBtn", "TRegThing", "TRegButton"})
        EXPECT_NE(std::find(walked.begin(), walked.end(), name), walked.end())
            << name << " is walked";
}

// A control publishing common properties around its own, with a colour of its own.
class TRegPanel : public TCustomControl {
public:
    // PublishControl takes the declared defaults from constants of these names in the class.
    // TRegShape has none of its own and so gets TControl's, clWindow for Color.
    static constexpr TColor DefaultColor = clBtnFace;
    static constexpr bool DefaultParentColor = false;
    // Gives a fresh panel the colour that its table declares; the walk over this class checks that
    // the two agree.
    explicit TRegPanel(TComponent* owner) : TCustomControl(owner) { SetColor(DefaultColor); }
    QX_DECLARE_CLASSINFO
    Integer Bevel() const { return FBevel; }
    void SetBevel(Integer b) { FBevel = b; }

private:
    Integer FBevel = 1;
};

const TClassInfo& TRegPanel::StaticClassInfo() {
    // PublishControl is a free function that takes the builder by name, so the calls cannot form a
    // single chain. The lambda, run once, keeps the table a constant static all the same.
    static const TClassInfo info = [] {
        ClassBuilder<TRegPanel, TCustomControl> b("TRegPanel");
        PublishControl(b, ppAlign);
        b.Int("Bevel", &TRegPanel::Bevel, &TRegPanel::SetBevel, 1);
        // NotStored applies to the entry added last. The call adds Color, ParentColor and TabStop
        // in that order, so it falls on TabStop.
        PublishControl(b, ppTabStop | ppColor | ppParentColor).NotStored();
        // Visible still comes before OnClick: the function orders the entries within a call, not
        // the order in which the bits are written.
        PublishControl(b, ppOnClick | ppVisible);
        return b.Build();
    }();
    return info;
}

class TRegShape : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    QX_DECLARE_CLASSINFO
};

const TClassInfo& TRegShape::StaticClassInfo() {
    static const TClassInfo info = [] {
        ClassBuilder<TRegShape, TGraphicControl> b("TRegShape");
        // Color is published here without a DefaultColor in the class, the counterpart to
        // TRegPanel.
        PublishControl(b, ppAlign | ppColor | ppFont | ppParentColor | ppParentFont |
                              ppParentShowHint | ppShowHint | ppVisible | ppMouseEvents);
        return b.Build();
    }();
    return info;
}

TEST_F(ClassRegistryTest, PublishControlAddsTheChosenPropertiesInTheClassicOrder) {
    std::vector<String> names;
    // Properties holds only the entries of the class itself. AllProperties() would begin with
    // those of the base classes, such as Name and Tag.
    for (const TPropInfo& p : TRegPanel::StaticClassInfo().Properties)
        names.push_back(p.Name);
    EXPECT_EQ(names, (std::vector<String>{"Align", "Bevel", "Color", "ParentColor", "TabStop",
                                          "Visible", "OnClick"}))
        << "each call in the classic order, whatever the order of the bits";
    const TClassInfo& panel = TRegPanel::StaticClassInfo();
    EXPECT_EQ(panel.FindProperty("Color")->DefaultOrd, clBtnFace) << "the class's own default";
    EXPECT_FALSE(panel.FindProperty("TabStop")->Stored) << "NotStored after the call";
    EXPECT_TRUE(panel.FindProperty("Visible")->Stored);
    EXPECT_EQ(TRegShape::StaticClassInfo().FindProperty("Color")->DefaultOrd, clWindow)
        << "TControl's default";

    const TClassInfo* classes[] = {&panel, &TRegShape::StaticClassInfo()};
    for (const TClassInfo* info : classes) {
        RegisterClass(*info);
        EXPECT_EQ(DefaultMismatches(*info), std::vector<std::string>()) << info->Name;
        // Taken out again so that the registry is as the other tests expect it.
        UnRegisterClass(*info);
    }
}

TEST_F(ClassRegistryTest, FrameworkTablesPublishWhatEveryControlAndFontHas) {
    struct Case {
        const TClassInfo* Info;
        std::vector<String> Names;
    };
    // The lists are complete and in order, so a property added to one of these tables, or moved
    // within it, must be changed here too. TWinControl shows the rule: TControl's entries first,
    // then its own HelpContext.
    const Case cases[] = {
        {&TControl::StaticClassInfo(),
         {"Name", "Tag", "Left", "Top", "Width", "Height", "Cursor", "Hint"}},
        {&TWinControl::StaticClassInfo(),
         {"Name", "Tag", "Left", "Top", "Width", "Height", "Cursor", "Hint", "HelpContext"}},
        {&TFont::StaticClassInfo(), {"Color", "Height", "Name", "Pitch", "Size", "Style"}},
        {&TTimer::StaticClassInfo(),
         {"Name", "Tag", "Enabled", "Interval", "OnTimer", "Left", "Top"}},
    };
    for (const Case& c : cases) {
        std::vector<String> names;
        for (const TPropInfo* p : c.Info->AllProperties())
            names.push_back(p->Name);
        EXPECT_EQ(names, c.Names) << c.Info->Name;
    }
    // A description always carries what has no default, and never what another one stands for.
    const TClassInfo& font = TFont::StaticClassInfo();
    EXPECT_FALSE(font.FindProperty("Height")->HasDefault);
    EXPECT_FALSE(font.FindProperty("Name")->HasDefault);
    EXPECT_FALSE(font.FindProperty("Size")->Stored);
    for (const char* always : {"Left", "Top", "Width", "Height"})
        EXPECT_FALSE(TControl::StaticClassInfo().FindProperty(always)->HasDefault) << always;
    const TClassInfo& form = TForm::StaticClassInfo();
    for (const char* name :
         {"ActiveControl", "BorderStyle", "Caption",    "ClientHeight",  "ClientWidth",
          "Color",         "Ctl3D",       "Font",       "PixelsPerInch", "Position",
          "Scaled",        "Visible",     "TextHeight", "OnActivate",    "OnClose",
          "OnCloseQuery",  "OnCreate",    "OnDestroy",  "OnShow",        "OnHide",
          "OnPaint",       "OnResize",    "OnClick"})
        EXPECT_TRUE(form.FindProperty(name)) << "TForm." << name;
    EXPECT_FALSE(form.FindProperty("ClientWidth")->Stored) << "Width is";
    EXPECT_EQ(form.FindProperty("TabOrder"), nullptr) << "a form is in no tab order";
}

TEST_F(ClassRegistryTest, TheWalkCatchesAWrongDefaultAndAMissingClassInfoOverride) {
    // Works on the table alone; the class need not be registered. That keeps the two faulty
    // samples out of the walk over all registered classes.
    EXPECT_EQ(DefaultMismatches(TWrongDefault::StaticClassInfo()),
              std::vector<std::string>{"TWrongDefault.Width"});
    EXPECT_EQ(DefaultMismatches(TForgetful::StaticClassInfo()),
              std::vector<std::string>{"TForgetful: ClassInfo() gives TRegThing"});
}

TEST_F(ClassRegistryTest, ClassesAreFoundByNameWithoutRegardToCase) {
    EXPECT_EQ(FindClass("tregbutton"), &TRegButton::StaticClassInfo());
    EXPECT_EQ(FindClass("TCOMPONENT"), &TComponent::StaticClassInfo()) << "always registered";
    // The whole name has to match; a beginning is not enough.
    EXPECT_EQ(FindClass("TRegButto"), nullptr);
    EXPECT_EQ(FindClass(""), nullptr);
}

TEST_F(ClassRegistryTest, RegisteringAgainIsHarmlessAnotherClassOfTheNameIsRefused) {
    const std::size_t before = RegisteredClasses().size();
    RegisterClass(TRegThing::StaticClassInfo());
    EXPECT_EQ(RegisteredClasses().size(), before);

    // The same name as TRegThing but for its case, in another table object. Since names are
    // compared without case and tables by address, this is a clash and not a repetition.
    static const TClassInfo impostor = ClassBuilder<TRegThing, TComponent>("TREGTHING").Build();
    EXPECT_THROW(RegisterClass(impostor), EInvalidOperation);
    EXPECT_EQ(FindClass("TRegThing"), &TRegThing::StaticClassInfo());

    RegisterClass(TWrongDefault::StaticClassInfo());
    EXPECT_EQ(FindClass("TWrongDefault"), &TWrongDefault::StaticClassInfo());
    // Must not stay registered: its wrong default would fail the walk over all classes if that ran
    // later in the same process.
    UnRegisterClass(TWrongDefault::StaticClassInfo());
    EXPECT_EQ(FindClass("TWrongDefault"), nullptr);
}

TEST_F(ClassRegistryTest, PropertiesListBaseClassesFirstInDeclarationOrder) {
    std::vector<String> names;
    for (const TPropInfo* p : TRegButton::StaticClassInfo().AllProperties())
        names.push_back(p->Name);
    // TComponent's Name and Tag, then TRegThing's entries as declared, and Cursor from TRegButton
    // last.
    const std::vector<String> expected = {"Name",  "Tag",     "Width",   "Small", "Style",
                                          "Shade", "Caption", "Visible", "Zoom",  "Font",
                                          "Buddy", "OnClick", "OnTimer", "Cursor"};
    EXPECT_EQ(names, expected);
}

TEST_F(ClassRegistryTest, LookupWalksTheBaseClassesWithoutRegardToCase) {
    const TClassInfo& button = TRegButton::StaticClassInfo();
    const TPropInfo* tag = button.FindProperty("TAG");
    ASSERT_TRUE(tag);
    // The same pointer, not an equal copy: a derived table refers to the entries of its base.
    EXPECT_EQ(tag, TComponent::StaticClassInfo().FindProperty("Tag")) << "the base's entry";
    // A misspelt name gives null, not an exception, so callers have to test the result.
    EXPECT_EQ(button.FindProperty("Widht"), nullptr);
    EXPECT_TRUE(button.InheritsFrom(TComponent::StaticClassInfo()));
    // Takes a name as well as a table, and the name without regard to case.
    EXPECT_TRUE(button.InheritsFrom("tregthing"));
    EXPECT_FALSE(TRegThing::StaticClassInfo().InheritsFrom("TRegButton"));
    EXPECT_EQ(button.Parent, &TRegThing::StaticClassInfo());
    EXPECT_EQ(TRegFont::StaticClassInfo().Parent, nullptr) << "TPersistent has no table";
    EXPECT_EQ(TRegFont::StaticClassInfo().Create, nullptr) << "not a component";
}

TEST_F(ClassRegistryTest, RangesComeFromTheSettersTypesAndTheNames) {
    const TClassInfo& info = TRegThing::StaticClassInfo();
    const TPropInfo* small = info.FindProperty("Small");
    ASSERT_TRUE(small);
    EXPECT_EQ(small->MinValue, -32768);
    EXPECT_EQ(small->MaxValue, 32767);
    EXPECT_FALSE(small->HasDefault) << "no default: always written";
    const TPropInfo* style = info.FindProperty("Style");
    ASSERT_TRUE(style);
    // Three names stand for the ordinals 0 to 2, so the largest is one less than their number.
    EXPECT_EQ(style->MaxValue, 2);
    const TPropInfo* fontStyle = TRegFont::StaticClassInfo().FindProperty("Style");
    ASSERT_TRUE(fontStyle);
    // A set has one bit for each name: fsBold is 1 and fsItalic is 2, together 3.
    EXPECT_EQ(fontStyle->MaxValue, 3) << "two names, two bits";
}

TEST_F(ClassRegistryTest, AccessorsReachTheMembersAndCheckClasses) {
    // Created on the stack with a null owner, so that no owner tries to delete them as well.
    TRegThing a(nullptr), b(nullptr);
    TComponent plain(nullptr);
    const TClassInfo& info = TRegThing::StaticClassInfo();
    info.FindProperty("Style")->SetOrd(a, rsLowered);
    EXPECT_EQ(a.Style(), rsLowered);
    info.FindProperty("Caption")->SetString(a, "Ende");
    EXPECT_EQ(a.Caption(), "Ende");
    const TPropInfo* buddy = info.FindProperty("Buddy");
    EXPECT_TRUE(buddy->SetComponent(a, &b));
    EXPECT_EQ(a.Buddy(), &b);
    // The class is checked at run time, and a refusal is told by the result false, not by an
    // exception.
    EXPECT_FALSE(buddy->SetComponent(a, &plain)) << "a TComponent is no TRegThing";
    EXPECT_EQ(a.Buddy(), &b) << "unchanged by the refused one";
    EXPECT_EQ(buddy->GetComponent(a), &b);
}

TEST_F(ClassRegistryTest, MethodsBindToTheirInstanceAndOnlyToEventsOfTheirType) {
    TRegForm form(nullptr);
    TRegThing thing(nullptr);
    // The name differs from the declared one in case, as it may in a form description.
    const TMethodInfo* m = TRegForm::StaticClassInfo().FindMethod("button1click");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->EventType, std::type_index(typeid(TNotifyEvent)));

    const TClassInfo& info = TRegThing::StaticClassInfo();
    // The arguments are the object that has the event, the method to bind and the instance to call
    // it on. Thing raises the event here and form handles it.
    ASSERT_TRUE(info.FindProperty("OnClick")->SetEvent(thing, *m, form));
    thing.OnClick(&thing);
    ASSERT_EQ(form.Clicks.size(), 1u);
    EXPECT_EQ(form.Clicks[0], &thing);

    const TPropInfo* onTimer = info.FindProperty("OnTimer");
    EXPECT_TRUE(onTimer->SetEvent(thing, *m, form));
    // One call in all: binding OnClick just before did not pass through this setter.
    EXPECT_EQ(thing.TimerAssignments, 1) << "through the setter";
    EXPECT_TRUE(onTimer->IsEventAssigned(thing));

    // Made by hand with a key event as its type. Bind returns a value of that type, so the entry
    // is consistent in itself and is refused only because OnClick takes a TNotifyEvent.
    TMethodInfo other;
    other.Name = "KeyDown";
    other.EventType = typeid(TKeyEvent);
    other.Bind = [](TObject&) { return std::any(TKeyEvent()); };
    EXPECT_FALSE(info.FindProperty("OnClick")->SetEvent(thing, other, form));
}

TEST_F(ClassRegistryTest, FieldsTakeOnlyTheirClassAndPublishItForTheReader) {
    TRegForm form(nullptr);
    TRegButton button(nullptr);
    TRegThing thing(nullptr);
    const TClassInfo& info = TRegForm::StaticClassInfo();
    const TFieldInfo* f = info.FindField("BUTTON1");
    ASSERT_TRUE(f);
    // A TRegThing is the base of the field's class, not one of its kind. Storing it would leave a
    // TRegButton pointer to something else, so the field stays null.
    EXPECT_FALSE(f->Set(form, &thing));
    EXPECT_EQ(form.Button1, nullptr);
    EXPECT_TRUE(f->Set(form, &button));
    EXPECT_EQ(form.Button1, &button);
    EXPECT_EQ(info.FindFieldClass("tregbutton"), &TRegButton::StaticClassInfo());
    // TRegThing is registered, and still not found: the search covers only the classes of the
    // published fields.
    EXPECT_EQ(info.FindFieldClass("TRegThing"), nullptr);
}

TEST_F(ClassRegistryTest, IdentifierTablesOfColoursAndCursors) {
    struct Case {
        std::span<const TIdentEntry> Table;
        const char* Name;
        long long Value;
    };
    // Two names are written in another case to show that FindIdent ignores it. System colours are
    // negative numbers, plain ones RGB values such as 0x00FF00 for lime.
    const Case cases[] = {
        {ColorIdents(), "clBtnFace", clBtnFace}, {ColorIdents(), "CLWINDOWTEXT", -9},
        {ColorIdents(), "clLime", 0x00FF00},     {ColorIdents(), "clBtnHighlight", -21},
        {CursorIdents(), "crHourGlass", -11},    {CursorIdents(), "crdefault", 0},
    };
    for (const Case& c : cases) {
        const TIdentEntry* e = FindIdent(c.Table, c.Name);
        // Stops the test at the first missing name, since the next line reads through the pointer.
        ASSERT_TRUE(e) << c.Name;
        EXPECT_EQ(e->Value, c.Value) << c.Name;
    }
    EXPECT_EQ(FindIdent(ColorIdents(), "clPink"), nullptr);
}

} // namespace
} // namespace qx
