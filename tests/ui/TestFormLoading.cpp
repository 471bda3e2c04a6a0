/*
 * Builds forms from stored descriptions and checks that sizes, fonts, events, tab order, pictures
 * and errors come out right. The test classes publish their properties, fields and methods by name
 * in StaticClassInfo; the form constructors call InitFromResource, which uses these names to
 * create the components, set the field pointers and bind the events. The fixture loads one good
 * form for each test. Tests of failed loads put a second form beside it and compare counts taken
 * before and after, for which the two global counters outlive the forms.
 */
#include "rtl/Exceptions.h"
#include "rtl/Strings.h"
#include "support/UiFixture.h"
#include "ui/Bitmap.h"
#include "ui/Canvas.h"
#include "ui/CustomControl.h"
#include "ui/Font.h"
#include "ui/FormReader.h"
#include "ui/GraphicControl.h"
#include "ui/RegisterClasses.h"
#include "ui/Timer.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// The form descriptions of this test are compiled in as resources of type FORM
// (tests/CMakeLists.txt): TTESTLOADFORM, TTESTLOADFORMCLIENT, TTESTLOADFORMBAD.

namespace qx::test {
namespace {

// A sizeable frame: two 4-pixel borders across, the 19-pixel caption and its line down.
constexpr int SizeableFrameWidth = 8;
constexpr int SizeableFrameHeight = 27;
constexpr int ScreenWidth = 1024;
constexpr int ScreenHeight = 768;
constexpr int Timer1Interval = 250; // as the description sets it

// Raised in the constructor of TTestButton and lowered in its destructor, so equal values before
// and after a failed load mean that no button was left over.
int LiveButtons = 0;
int AllTicks = 0; // of every TTestLoadForm, also of ones already gone

// A windowed control as a form description sees it: a few common properties, a picture.
class TTestButton : public TCustomControl {
public:
    // The constructor applies this, so a button is a tab stop unless something changes it later.
    static constexpr bool DefaultTabStop = true;

    explicit TTestButton(TComponent* owner)
        : TCustomControl(owner), FGlyph(std::make_unique<TBitmap>()) {
        SetTabStop(DefaultTabStop);
        ++LiveButtons;
    }
    ~TTestButton() override { --LiveButtons; }
    QX_DECLARE_CLASSINFO

    TBitmap* Glyph() const { return FGlyph.get(); }

private:
    // Owned by the button; Glyph() hands out a plain pointer that is valid only as long as the
    // button lives.
    std::unique_ptr<TBitmap> FGlyph;
};

// The info is built at the first call and the same object is returned from then on, so classes can
// be compared by its address.
const TClassInfo& TTestButton::StaticClassInfo() {
    static const TClassInfo info = [] {
        ClassBuilder<TTestButton, TCustomControl> b("TTestButton");
        PublishControl(b, ppCaption | ppColor | ppFont);
        // Published through its getter alone: the button keeps its bitmap object, and loading
        // fills that one.
        b.Object("Glyph", &TTestButton::Glyph);
        PublishControl(b, ppParentColor | ppParentFont | ppTabOrder | ppTabStop | ppVisible |
                              ppOnClick);
        return b.Build();
    }();
    return info;
}

class TTestLabel : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    QX_DECLARE_CLASSINFO
};

const TClassInfo& TTestLabel::StaticClassInfo() {
    static const TClassInfo info = [] {
        ClassBuilder<TTestLabel, TGraphicControl> b("TTestLabel");
        PublishControl(b, ppCaption | ppFont | ppParentFont | ppVisible);
        return b.Build();
    }();
    return info;
}

// A form without fields: any description of its class may leave out any component.
class TTestLoadDialog : public TForm {
public:
    // Empty, for ReadComponent.
    explicit TTestLoadDialog(TComponent* owner) : TForm(owner) {}
    // Loads at once. A form made with the other constructor stays empty until ReadComponent fills
    // it.
    TTestLoadDialog(TComponent* owner, const String& resourceName) : TForm(owner) {
        InitFromResource(resourceName);
    }
    QX_DECLARE_CLASSINFO

    int Creates = 0;
    // Set when FormShow runs while Creates is still 0, and never cleared, so a wrong order stays
    // visible after loading.
    bool ShownBeforeCreate = false;
    int Shows = 0;

    void FormCreate(TObject*) { ++Creates; }
    void FormShow(TObject*) {
        ++Shows;
        if (Creates == 0) ShownBeforeCreate = true;
    }
};

const TClassInfo& TTestLoadDialog::StaticClassInfo() {
    using F = TTestLoadDialog;
    // The strings are the names a description uses for its handlers; they have to match it,
    // whatever the C++ methods are called.
    static const TClassInfo info = ClassBuilder<F, TForm>("TTestLoadDialog")
                                       .Method<TNotifyEvent>("FormCreate", &F::FormCreate)
                                       .Method<TNotifyEvent>("FormShow", &F::FormShow)
                                       .Build();
    return info;
}

class TTestLoadForm : public TForm {
public:
    // Loading has to run in this constructor's body, after the member initializers. Done from the
    // base constructor, the nullptr initializers below would wipe out the pointers it had just
    // set.
    explicit TTestLoadForm(TComponent* owner) : TForm(owner) { InitFromResource(); }
    // Same class with another description, used for the resources that must fail.
    TTestLoadForm(TComponent* owner, const String& resourceName) : TForm(owner) {
        InitFromResource(resourceName);
    }
    QX_DECLARE_CLASSINFO

    TTestButton* Button1 = nullptr;
    TTestButton* Button2 = nullptr;
    // Serves as a container: Button3 is its child.
    TTestButton* Box1 = nullptr;
    TTestButton* Button3 = nullptr;
    TTestLabel* Label1 = nullptr;
    TTimer* Timer1 = nullptr;

    // The senders in order of the calls, so a test can tell which control raised the event.
    std::vector<TObject*> Clicks;
    std::vector<TObject*> Ticks;
    int Creates = 0;
    bool FieldsSetAtCreate = false;

    void ButtonClick(TObject* sender) { Clicks.push_back(sender); }
    // Counts twice: Ticks goes away with the form, AllTicks stays and would show a timer that
    // outlived its form.
    void Timer1Timer(TObject* sender) {
        Ticks.push_back(sender);
        ++AllTicks;
    }
    void FormCreate(TObject*) {
        ++Creates;
        // Samples the pointers at the moment of OnCreate; it stays false if the event comes before
        // the components.
        FieldsSetAtCreate = Button1 && Box1 && Timer1;
    }
};

const TClassInfo& TTestLoadForm::StaticClassInfo() {
    using F = TTestLoadForm;
    // Field ties the name of an object in the description to the pointer that receives it; the
    // member's type tells which class to create.
    static const TClassInfo info = ClassBuilder<F, TForm>("TTestLoadForm")
                                       .Field("Button1", &F::Button1)
                                       .Field("Button2", &F::Button2)
                                       .Field("Box1", &F::Box1)
                                       .Field("Button3", &F::Button3)
                                       .Field("Label1", &F::Label1)
                                       .Field("Timer1", &F::Timer1)
                                       .Method<TNotifyEvent>("ButtonClick", &F::ButtonClick)
                                       .Method<TNotifyEvent>("Timer1Timer", &F::Timer1Timer)
                                       .Method<TNotifyEvent>("FormCreate", &F::FormCreate)
                                       .Build();
    return info;
}

class FormLoadingTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The expected positions are worked out from these constants. A failed ASSERT here ends
        // SetUp before the form is made, and the test body is then skipped.
        ASSERT_EQ(Screen()->Width(), ScreenWidth);
        ASSERT_EQ(Screen()->Height(), ScreenHeight);
        Application()->CreateForm(Form);
    }
    TTestLoadForm* Form = nullptr;
};

TEST_F(FormLoadingTest, CreateFormBuildsTheFormFromTheResourceNamedAfterItsClass) {
    ASSERT_TRUE(Form);
    EXPECT_EQ(Application()->MainForm(), Form) << "the first form created";
    EXPECT_EQ(Form->Owner(), Application());
    EXPECT_EQ(Form->Name(), "TestLoadForm");
    EXPECT_EQ(Form->Caption(), A("Größe")) << "#nnn codes in code page 1252";
    EXPECT_TRUE(Form->Button1 && Form->Button2 && Form->Box1 && Form->Button3 && Form->Label1 &&
                Form->Timer1)
        << "every field points to its component";
    EXPECT_EQ(Form->Button3->Parent(), Form->Box1) << "nested objects are children";
    EXPECT_EQ(Form->Creates, 1) << "OnCreate once";
    EXPECT_TRUE(Form->FieldsSetAtCreate) << "OnCreate after the components";
    EXPECT_FALSE(Form->Loading()) << "loading is over";
    EXPECT_FALSE(Form->Button3->Loading());
    // The window exists already but is hidden, as the next check shows.
    EXPECT_TRUE(Form->HandleAllocated()) << "the window is made after loading";
    EXPECT_FALSE(Form->Showing()) << "Visible is False by default";
    EXPECT_FALSE(Form->Scaled());
    EXPECT_EQ(Form->PixelsPerInch(), 96);
    EXPECT_EQ(Form->TextHeight(), 13);
}

TEST_F(FormLoadingTest, OuterSizeAsStoredAndCentredOnTheScreenAtFirstShow) {
    EXPECT_EQ(Form->Width(), 404);
    EXPECT_EQ(Form->Height(), 264);
    // 404 - 8 = 396 across and 264 - 27 = 237 down.
    EXPECT_EQ(Form->ClientWidth(), 404 - SizeableFrameWidth);
    EXPECT_EQ(Form->ClientHeight(), 264 - SizeableFrameHeight);
    EXPECT_EQ(Form->Left(), 200) << "the stored place until shown";
    EXPECT_EQ(Form->Top(), 99);
    Form->Show();
    Pump();
    // (1024 - 404) / 2 = 310 and (768 - 264) / 2 = 252.
    EXPECT_EQ(Form->Left(), (ScreenWidth - 404) / 2);
    EXPECT_EQ(Form->Top(), (ScreenHeight - 264) / 2);
    EXPECT_EQ(GetWindowRect(Form->Handle()).Left, (ScreenWidth - 404) / 2) << "the window too";
    EXPECT_EQ(Form->Width(), 404) << "centring keeps the size";
}

TEST_F(FormLoadingTest, ClientSizeAsStoredAndAVisibleFormShowsAfterLoading) {
    // Nobody calls Show on this form: it becomes visible within its constructor, so the order of
    // OnCreate and OnShow can only be read from what the handlers recorded.
    auto* dialog = new TTestLoadDialog(Form, "TTestLoadFormClient");
    EXPECT_EQ(dialog->ClientWidth(), 240);
    EXPECT_EQ(dialog->ClientHeight(), 120);
    EXPECT_GT(dialog->Width(), 240) << "the outer size follows from the dialog frame";
    EXPECT_TRUE(dialog->Showing()) << "Visible = True shows it once loaded";
    EXPECT_FALSE(dialog->ShownBeforeCreate)
        << "OnCreate comes before OnShow, wherever the file has Visible";
    EXPECT_EQ(dialog->Shows, 1);
    EXPECT_EQ(dialog->Left(), 40) << "poDesigned keeps the stored place";
    EXPECT_EQ(dialog->Top(), 30);
    EXPECT_EQ(dialog->Owner(), Form);
    delete dialog;
}

TEST_F(FormLoadingTest, TheFontOfTheFileReachesTheFormAndTheChildrenThatInheritIt) {
    struct Case {
        const char* What;
        TControl* Control;
        const char* Name;
        // Negative, as Windows fonts have it for the height of the characters without the leading:
        // at 96 pixels per inch, -16 is 12 points (16 * 72 / 96).
        int Height;
        TColor Color;
        TFontStyles Style;
        bool ParentFont;
    };
    // Box1 breaks the chain with a font of its own, so Button3 must take Courier New from its
    // direct parent and not Arial from the form.
    const Case cases[] = {
        {"form", Form, "Arial", -11, clMaroon, fsBold, false},
        {"Button1 (ParentFont)", Form->Button1, "Arial", -11, clMaroon, fsBold, true},
        {"Box1 (own font)", Form->Box1, "Courier New", -16, clNavy, 0, false},
        {"Button3 (inside Box1)", Form->Button3, "Courier New", -16, clNavy, 0, true},
        {"Label1 (windowless)", Form->Label1, "Courier New", -16, clNavy, 0, true},
    };
    for (const Case& c : cases) {
        const TFont* f = c.Control->Font();
        EXPECT_EQ(f->Name(), c.Name) << c.What;
        EXPECT_EQ(f->Height(), c.Height) << c.What;
        EXPECT_EQ(f->Color(), c.Color) << c.What;
        EXPECT_EQ(f->Style(), c.Style) << c.What;
        EXPECT_EQ(c.Control->ParentFont(), c.ParentFont) << c.What;
    }
}

TEST_F(FormLoadingTest, AClickThroughTheWindowSystemCallsTheFormsMethodWithTheSender) {
    // The form is loaded hidden, and a click on the screen can only reach a visible window.
    Form->Show();
    Pump();
    Click(Form->Button1->ClientToScreen({40, 15}));
    // An ASSERT, because the next line reads the first element.
    ASSERT_EQ(Form->Clicks.size(), 1u);
    EXPECT_EQ(Form->Clicks[0], Form->Button1);
    Click(Form->Button3->ClientToScreen({30, 12}));
    ASSERT_EQ(Form->Clicks.size(), 2u) << "one method bound to two events";
    EXPECT_EQ(Form->Clicks[1], Form->Button3);
    Click(Form->Button2->ClientToScreen({40, 15}));
    EXPECT_EQ(Form->Clicks.size(), 2u) << "Button2 has no OnClick";
}

TEST_F(FormLoadingTest, TheTimerOfTheFormRunsAfterLoading) {
    ASSERT_TRUE(Form->Timer1->Running()) << "OnTimer went through its setter";
    EXPECT_EQ(Form->Timer1->Interval(), Timer1Interval);
    EXPECT_TRUE(Form->Timer1->Enabled());
    // Four and a half intervals, 1125 ms: ticks fall at 250, 500, 750 and 1000, and the extra half
    // keeps the end well away from the next one.
    Backend().RunFor(4 * Timer1Interval + Timer1Interval / 2);
    ASSERT_EQ(Form->Ticks.size(), 4u);
    for (TObject* sender : Form->Ticks)
        EXPECT_EQ(sender, Form->Timer1);
}

TEST_F(FormLoadingTest, TabOrderFromTheFileEvenWhenItRunsAgainstCreationOrder) {
    // Box1 comes first here and Button1 last, so the numbers cannot simply be the order of
    // creation.
    EXPECT_EQ(Form->Box1->TabOrder(), 0);
    EXPECT_EQ(Form->Button2->TabOrder(), 1);
    EXPECT_EQ(Form->Button1->TabOrder(), 2);
    EXPECT_EQ(Form->Button3->TabOrder(), 0) << "within its own parent";
    // Button2 is not first in the tab order, so the focus check below tells a stored ActiveControl
    // from a mere choice of the first stop.
    EXPECT_EQ(Form->ActiveControl(), Form->Button2);
    Form->Show();
    Pump();
    EXPECT_TRUE(Form->Button2->Focused()) << "ActiveControl takes the focus when shown";
    Key(VK_TAB);
    EXPECT_TRUE(Form->Button1->Focused()) << "Tab goes from order 1 to order 2";
}

TEST_F(FormLoadingTest, BitmapDataInTheFileBecomesThePicture) {
    const TBitmap* glyph = Form->Button1->Glyph();
    ASSERT_EQ(glyph->Width(), 2);
    ASSERT_EQ(glyph->Height(), 2);
    TBitmap* g = Form->Button1->Glyph();
    // Rows count downwards from 0, so in a picture two pixels high y = 1 is the bottom row.
    EXPECT_EQ(g->Canvas()->Pixels(0, 1), clRed) << "bottom-left";
    EXPECT_EQ(g->Canvas()->Pixels(1, 0), clWhite) << "top-right";
    EXPECT_TRUE(Form->Button2->Glyph()->Empty()) << "no data, no picture";
}

TEST_F(FormLoadingTest, AnUnknownPropertyRaisesAReadErrorAndLeavesNothingBehind) {
    // Taken with the fixture's good form already loaded; the checks below look for a return to
    // these numbers, not to zero.
    const int forms = Screen()->FormCount();
    const int owned = Application()->ComponentCount();
    const int buttons = LiveButtons;
    const int ticks = AllTicks;
    try {
        // The error leaves the constructor, so the destructor of TTestLoadForm does not run, only
        // those of its members and of TForm. These have to take the form off the lists of the
        // application and the screen and free the components read so far.
        TTestLoadForm bad(Application(), "TTestLoadFormBad");
        ADD_FAILURE() << "an unknown property must raise";
    } catch (const EReadError& e) {
        const std::string what = e.what();
        // The message names the form file the resource was made from, not the resource.
        EXPECT_NE(what.find("TestLoadFormUnknownProperty.dfm(11)"), std::string::npos)
            << "the form file and its line: " << what;
        EXPECT_NE(what.find("Colour"), std::string::npos) << what;
    }
    EXPECT_EQ(Screen()->FormCount(), forms);
    EXPECT_EQ(Application()->ComponentCount(), owned);
    EXPECT_EQ(LiveButtons, buttons) << "the buttons read before the error are gone";
    // The timer read before the error would call a method of the form that is gone.
    const std::size_t goodTicks = Form->Ticks.size();
    // The good form's timer ticks during this time too, so AllTicks may grow by just as much as
    // that form's own list; any surplus would come from a leftover timer.
    Backend().RunFor(4 * Timer1Interval);
    EXPECT_EQ(std::size_t(AllTicks - ticks), Form->Ticks.size() - goodTicks)
        << "only the good form's timer still runs";
}

// Reads in binary, so bytes and line ends arrive unchanged. A file that cannot be opened is
// recorded as a failure and gives an empty string; the calling test goes on.
std::string ReadFormFile(const std::string& name) {
    std::ifstream in(std::string(QX_TEST_DATA) + "/forms/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Mistakes that only the real controls find, each reported at its line, and the form left
// whole: a broken picture, no timer left, and a refused description whose ActiveControl was a
// control outside the parent chain (nested in a windowless one).
TEST_F(FormLoadingTest, ControlsRefusingTheirValuesAreReportedAtTheLineAndLeaveNothing) {
    struct Case {
        const char* File;
        int Line;
        std::string Text;
        // Makes the test forbid new timers while this file is read.
        bool NoTimerLeft;
    };
    const Case cases[] = {
        {"BadPicture.dfm", 5, "Bitmap", false},
        {"NoTimerLeft.dfm", 4, "Nicht genügend Timer verfügbar", true},
        {"DanglingActiveControl.dfm", 10,
         "Komponente 'Nobody' für Eigenschaft 'FocusControl' nicht gefunden", false},
    };
    // Kept so that each case can put it back.
    const int timerLimit = System().TimerLimit();
    for (const Case& c : cases) {
        // With the limit at the number of timers now alive, the next one is refused, while the
        // timer of the fixture's form keeps its place.
        if (c.NoTimerLeft) System().SetTimerLimit(System().LiveTimers());
        // Constructed empty and loaded afterwards, so the object survives the failed read and can
        // be examined.
        TTestLoadDialog dialog(nullptr);
        // Stays in place if nothing is raised, and then fails the prefix check.
        std::string message = "no error";
        try {
            ReadComponent(&dialog, ReadFormFile(c.File), c.File);
        } catch (const EReadError& e) {
            message = e.what();
        }
        // Stands after the catch, so the limit is restored whether or not the read failed.
        System().SetTimerLimit(timerLimit);
        // The first case, for example, expects a message that begins with "BadPicture.dfm(5): ".
        const std::string prefix = std::string(c.File) + "(" + std::to_string(c.Line) + "): ";
        EXPECT_EQ(message.substr(0, prefix.size()), prefix) << message;
        EXPECT_NE(message.find(c.Text), std::string::npos) << message;
        // A refused description must leave the dialog as empty as it was, with no pointer to a
        // control that has been freed.
        EXPECT_EQ(dialog.ComponentCount(), 0) << c.File;
        EXPECT_EQ(dialog.ActiveControl(), nullptr) << c.File;
        EXPECT_EQ(dialog.ControlCount(), 0) << c.File;
    }
}

TEST_F(FormLoadingTest, AFormWithoutItsResourceRaisesAReadErrorNamingIt) {
    const int forms = Screen()->FormCount();
    try {
        TTestLoadForm missing(nullptr, "TNoSuchForm");
        ADD_FAILURE() << "a missing resource must raise";
    } catch (const EReadError& e) {
        EXPECT_NE(std::string(e.what()).find("TNoSuchForm"), std::string::npos) << e.what();
    }
    // The form existed for a moment before the error, so it has to be off the screen's list again.
    EXPECT_EQ(Screen()->FormCount(), forms);
}

TEST_F(FormLoadingTest, RegisteringTheFrameworkClassesAgainChangesNothing) {
    const std::size_t before = RegisteredClasses().size();
    // Must find the classes already registered, or the count below would not stay the same.
    RegisterFrameworkClasses();
    EXPECT_EQ(RegisteredClasses().size(), before);
    EXPECT_EQ(FindClass("TTimer"), &TTimer::StaticClassInfo());
    // The lookup ignores case.
    EXPECT_EQ(FindClass("tform"), &TForm::StaticClassInfo());
    // The loads above still create buttons of this class, because the form's published fields
    // supply it.
    EXPECT_EQ(FindClass("TTestButton"), nullptr) << "a form's field classes need no registration";
}

} // namespace
} // namespace qx::test
