/*
 * Plays a user working with main menus, popup menus, short cuts and the system menu, then checks
 * which items fired and what is on screen. An open menu runs its own loop, and the code that
 * opened it does not go on until the menu closes. Tests therefore queue their actions with Then
 * before opening a menu, and the backend's idle hook runs one action whenever the loop waits for
 * input. Later tests cover building menus in code, short cut texts and reading menus from a form
 * description.
 */
#include "rtl/Strings.h"
#include "support/UiFixture.h"
#include "ui/Edit.h"
#include "ui/FormReader.h"
#include "ui/Label.h"
#include "ui/Menus.h"
#include "ui/Panel.h"
#include "ui/RegisterClasses.h"
#include "win/Menu.h"
#include "win/NonClient.h"

#include <deque>
#include <functional>

namespace qx::test {
namespace {

constexpr int FormLeft = 100, FormTop = 100; // UiTest::NewForm's place
constexpr int Frame = NonClient::FrameWidth;
// The caption lies above the bar, so the bar starts below both the frame and the caption.
constexpr int BarTop = Frame + NonClient::CaptionHeight; // in window coordinates
constexpr int BarInset = NonClient::MenuBarHeight + 1;   // the bar and its line
constexpr int ItemHeight = 20;                           // the system font's cell and 4 pixels
constexpr int SeparatorHeight = 8;

// The windows of open popups, as the menu loop shows them.
std::vector<HWND> Popups() {
    // Keeps the order of GetTopLevelWindows, topmost first. With a cascade open, front() is the
    // cascade and back() the drop-down it came from. "#32768" is the system's window class for
    // menus.
    std::vector<HWND> out;
    for (HWND h : GetTopLevelWindows())
        if (GetClassName(h) == "#32768" && IsWindowVisible(h)) out.push_back(h);
    return out;
}

// The middle of a popup's row, counting a separator as the rows above it give.
TPoint RowPoint(HWND popup, int itemsAbove, int separatorsAbove = 0) {
    // The 1 is the popup's border. For "Mehr", with two items and one separator above it, the
    // point is 1 + 40 + 8 + 10 = 59 pixels below the top edge.
    TRect r = GetWindowRect(popup);
    return {r.Left + 30, r.Top + 1 + itemsAbove * ItemHeight + separatorsAbove * SeparatorHeight +
                             ItemHeight / 2};
}

} // namespace

// Fixture with a ready-made bar and a queue of user steps. The bar is not attached to the form in
// SetUp, so a test can change it first or leave it out.
class MenuTest : public UiTest {
protected:
    // The bar has two titles. "Datei" holds Öffnen (0), the disabled Grau (1), a separator (2),
    // Mehr (3) with the sub-item Tief, and the checked Haken (4). "Bearbeiten" holds Kopieren.
    // Tests rely on these positions.
    void SetUp() override {
        UiTest::SetUp();
        Form = NewForm(300, 150);
        Bar = new TMainMenu(Form);
        FileMenu = Add(Bar->Items(), "&Datei");
        Open = Add(FileMenu, "Ö&ffnen...");
        Open->SetShortCut(ShortCut('O', ssCtrl));
        Grey = Add(FileMenu, "&Grau");
        Grey->SetEnabled(false);
        Grey->SetShortCut(ShortCut('G', ssCtrl));
        Add(FileMenu, "-");
        More = Add(FileMenu, "&Mehr");
        Deep = Add(More, "&Tief");
        Check = Add(FileMenu, "&Haken");
        Check->SetChecked(true);
        EditMenu = Add(Bar->Items(), "&Bearbeiten");
        Copy = Add(EditMenu, "&Kopieren");
        // Runs when there is no input left, also inside a menu loop. This is how a test acts while
        // the call that opened the menu is still waiting.
        Backend().OnIdle = [this] { return NextStep(); };
    }
    // The hook refers to this fixture, so it is removed before the base class takes things down
    // and can no longer start a step.
    void TearDown() override {
        Backend().OnIdle = nullptr;
        UiTest::TearDown();
    }

    // Items get the form as owner. A test that adds an item to a menu uses this too, so that its
    // clicks are recorded like the others.
    TMenuItem* Add(TMenuItem* parent, const char* caption) {
        auto* item = new TMenuItem(Form);
        item->SetCaption(Utf8ToAnsi(caption));
        // A title's OnClick fires as its sub-menu opens: kept apart from the commands.
        item->OnClick = [this](TObject* s) {
            (static_cast<TMenuItem*>(s)->Count() ? Opened : Clicked).push_back(s);
        };
        parent->Add(item);
        return item;
    }

    // What the user does while a menu loop waits: one step each time it waits for input.
    void Then(std::function<void()> step) { Steps.push_back(std::move(step)); }
    // Returns whether it supplied something to do; false tells the backend that there is nothing
    // more.
    bool NextStep() {
        if (Steps.empty()) {
            // A loop still waiting is a failure; Escape and a press outside end any menu.
            if (InMenuLoop() && ++Rescues < 5) {
                // Reports the failure and then breaks out, so a wrong test fails instead of
                // hanging. The counter allows four such attempts per test, because the fifth no
                // longer passes the comparison.
                ADD_FAILURE() << "menu loop still open after the last step";
                Press(Right(), {1000, 700});
                Keys({VK_ESCAPE});
                return true;
            }
            return false;
        }
        // The step leaves the queue before it runs. If it brings about another wait, the next call
        // finds the following step and not the same one again.
        auto step = std::move(Steps.front());
        Steps.pop_front();
        step();
        return true;
    }

    // Injects without pumping, so it can be used inside a step, where the menu loop fetches the
    // input itself. Outside a step, a Pump has to follow.
    void Keys(std::initializer_list<WPARAM> keys) {
        for (WPARAM k : keys) {
            System().InjectKey(k, true);
            System().InjectKey(k, false);
        }
    }
    static MouseButton Left() { return MouseButton::Left; }
    static MouseButton Right() { return MouseButton::Right; }
    // A complete click, with the mouse moved to the spot first. Like Keys, it does not pump.
    void Press(MouseButton b, TPoint p) {
        System().InjectMouseMove(p);
        System().InjectMouseButton(b, true, p);
        System().InjectMouseButton(b, false, p);
    }
    // Alt stays down around the letter. Releasing it before the letter would be a press of Alt
    // alone, which selects the bar instead.
    void AltKey(WPARAM letter) {
        System().InjectKey(VK_MENU, true);
        System().InjectKey(letter, true);
        System().InjectKey(letter, false);
        System().InjectKey(VK_MENU, false);
    }
    Pixel ScreenPixelAt(int x, int y) {
        System().Compose();
        return System().Screen().GetPixel(x, y);
    }
    // Over the first title, "Datei", in screen coordinates.
    TPoint TitlePoint() const { return {FormLeft + Frame + 10, FormTop + BarTop + 9}; }

    TForm* Form = nullptr;
    TMainMenu* Bar = nullptr;
    // Assigned in SetUp before a test body runs; the form owns the items.
    TMenuItem *FileMenu, *Open, *Grey, *More, *Deep, *Check, *EditMenu, *Copy;
    // Commands go here and items with sub-items go to Opened, so a test can require that exactly
    // one command fired even though titles fired on the way.
    std::vector<TObject*> Clicked;
    std::vector<TObject*> Opened;
    std::deque<std::function<void()>> Steps;
    int Rescues = 0;
};

TEST_F(MenuTest, TheBarTakesItsHeightFromTheClientArea) {
    // Taken before the menu is set, to show that the bar is cut out of the client area and not
    // added to the window.
    int outer = Form->Height();
    ASSERT_EQ(Form->ClientHeight(), 150);
    Form->SetMenu(Bar);
    Pump();
    EXPECT_EQ(Form->Height(), outer) << "the window keeps its size";
    EXPECT_EQ(Form->ClientHeight(), 150 - BarInset);
    EXPECT_EQ(Form->ClientWidth(), 300);
    EXPECT_EQ(Form->ClientOrigin().Y, FormTop + BarTop + BarInset);
    EXPECT_EQ(GetMenu(Form->Handle()), Bar->Handle());
    // The bar in the menu colour, the line below it, the first title's text on it.
    System().Compose();
    // The separating line is the row just below the bar. BarInset counts it as well, hence its +
    // 1.
    int line = FormTop + BarTop + NonClient::MenuBarHeight;
    // 200 pixels to the right is beyond both titles, so the plain bar colour shows here.
    EXPECT_EQ(ScreenPixelAt(FormLeft + 200, FormTop + BarTop + 2), ColorToPixel(clMenu));
    EXPECT_EQ(ScreenPixelAt(FormLeft + 200, line), ColorToPixel(clWindowFrame));
    // Looks for a pixel in the text colour under the first title, without depending on the exact
    // shape of the letters.
    bool text = false;
    for (int x = FormLeft + Frame; x < FormLeft + Frame + 40; ++x)
        for (int y = FormTop + BarTop; y < line; ++y)
            text = text || ScreenPixelAt(x, y) == ColorToPixel(clMenuText);
    EXPECT_TRUE(text) << "\"Datei\" drawn on the bar";

    Form->SetMenu(nullptr);
    EXPECT_EQ(Form->ClientHeight(), 150) << "the bar gone again";
    EXPECT_FALSE(GetMenu(Form->Handle()));
}

TEST_F(MenuTest, MouseOpensTheDropDownAndChoosesAnItem) {
    Form->SetMenu(Bar);
    Pump();
    std::vector<HWND> seen;
    TRect r;
    // Steps are queued before the press at the end, because the Pump after it does not return
    // until the menu has closed. Window positions are saved here since the popup is gone by then.
    Then([&] {
        seen = Popups();
        r = GetWindowRect(seen.at(0));
        // The disabled item does nothing and the menu stays; then "Öffnen".
        Press(Left(), RowPoint(seen.at(0), 1));
    });
    // The popup from the first step is still open, so its saved handle can be used again.
    Then([&] {
        EXPECT_EQ(Popups().size(), 1u) << "a grey item leaves the menu open";
        Press(Left(), RowPoint(seen.at(0), 0));
    });
    Press(Left(), TitlePoint());
    Pump();
    ASSERT_EQ(seen.size(), 1u) << "one drop-down under the title";
    EXPECT_EQ(r.Left, FormLeft + Frame);
    EXPECT_EQ(r.Top, FormTop + BarTop + NonClient::MenuBarHeight);
    EXPECT_EQ(Clicked, (std::vector<TObject*>{Open}));
    EXPECT_TRUE(Popups().empty());
    EXPECT_FALSE(InMenuLoop());
    EXPECT_FALSE(GetCapture()) << "the loop gave the mouse back";
}

TEST_F(MenuTest, TheMouseOpensACascadeAndMovesAlongTheBar) {
    Form->SetMenu(Bar);
    Pump();
    size_t levels = 0;
    TPoint deep;
    Then([&] {
        // Onto "Mehr": its cascade opens to the right of the drop-down.
        System().InjectMouseMove(RowPoint(Popups().at(0), 2, 1));
    });
    Then([&] {
        levels = Popups().size();
        HWND cascade = Popups().front(); // the topmost, opened last
        deep = RowPoint(cascade, 0);
        // Allows an overlap of one pixel between the cascade and the right edge of the drop-down.
        EXPECT_GE(GetWindowRect(cascade).Left, GetWindowRect(Popups().back()).Right - 1);
        Press(Left(), deep);
    });
    Press(Left(), TitlePoint());
    Pump();
    EXPECT_EQ(levels, 2u);
    EXPECT_EQ(Clicked, (std::vector<TObject*>{Deep}));
    // The title and "Mehr" both fired as they opened, in that order, while "Tief" alone counts as
    // chosen.
    EXPECT_EQ(Opened, (std::vector<TObject*>{FileMenu, More}));

    // With a drop-down open, the mouse over the next title opens that one's instead.
    Clicked.clear();
    std::vector<HWND> before, after;
    Then([&] {
        before = Popups();
        TPoint next = TitlePoint();
        next.X += 60; // over "Bearbeiten"
        System().InjectMouseMove(next);
    });
    Then([&] {
        after = Popups();
        Press(Left(), RowPoint(after.at(0), 0));
    });
    Press(Left(), TitlePoint());
    Pump();
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(after.size(), 1u);
    // Different handles show that the first drop-down was replaced; both lists hold one window, so
    // the two were not open together.
    EXPECT_NE(before[0], after[0]);
    EXPECT_EQ(Clicked, (std::vector<TObject*>{Copy}));
}

TEST_F(MenuTest, EscapeAndAPressOutsideCloseWithoutChoosing) {
    Form->SetMenu(Bar);
    Pump();
    Then([&] { Keys({VK_ESCAPE}); }); // the drop-down closes, the title stays selected
    // The first Escape closes the drop-down and leaves its title highlighted. The second leaves
    // the bar and ends the loop.
    Then([&] {
        EXPECT_TRUE(Popups().empty());
        EXPECT_TRUE(GetMenuState(Bar->Handle(), 0, MF_BYPOSITION) & MF_HILITE);
        Keys({VK_ESCAPE});
    });
    AltKey('D');
    Pump();
    EXPECT_FALSE(InMenuLoop());
    EXPECT_FALSE(GetMenuState(Bar->Handle(), 0, MF_BYPOSITION) & MF_HILITE);

    // Screen point (350, 220), inside the form but away from the bar and the drop-down.
    Then([&] { Press(Left(), {FormLeft + 250, FormTop + 120}); }); // the client area
    Press(Left(), TitlePoint());
    Pump();
    EXPECT_FALSE(InMenuLoop());
    EXPECT_TRUE(Popups().empty());
    EXPECT_TRUE(Clicked.empty());
}

// Keys of the menu loop, each case from a fresh start: Alt+mnemonic, F10, Alt alone.
TEST_F(MenuTest, KeysNavigateAndChoose) {
    Form->SetMenu(Bar);
    Pump();
    // Start opens or selects the menu, then the keys follow one at a time. Fired is the one item
    // expected in Clicked.
    struct Case {
        const char* What;
        std::function<void()> Start;
        std::vector<WPARAM> Keys;
        TMenuItem* Fired; // null: nothing
    };
    // Down stops on a disabled item but passes a separator. From Öffnen, three presses go to Grau,
    // Mehr and Haken. Enter on Grau does nothing, so that case needs two Escapes, one for the
    // drop-down and one for the bar.
    std::vector<Case> cases = {
        {"Alt+D, Enter: the first item", [&] { AltKey('D'); }, {VK_RETURN}, Open},
        {"Alt+D, Down past the grey item and the separator",
         [&] { AltKey('D'); },
         {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN},
         Check},
        {"Alt+D, Up wraps to the last item", [&] { AltKey('D'); }, {VK_UP, VK_RETURN}, Check},
        {"Alt+D, Down, Enter on the grey item does nothing",
         [&] { AltKey('D'); },
         {VK_DOWN, VK_RETURN, VK_ESCAPE, VK_ESCAPE},
         nullptr},
        {"Alt+D, M opens the cascade, T chooses in it", [&] { AltKey('D'); }, {'M', 'T'}, Deep},
        {"Alt+D, M, Left closes the cascade again",
         [&] { AltKey('D'); },
         {'M', VK_LEFT, 'H'},
         Check},
        {"Alt+B: the second title", [&] { AltKey('B'); }, {VK_RETURN}, Copy},
        {"F10, Right, Down, Enter", [&] { Keys({VK_F10}); }, {VK_RIGHT, VK_DOWN, VK_RETURN}, Copy},
        {"Alt alone, Enter opens, Enter chooses",
         [&] { Keys({VK_MENU}); },
         {VK_RETURN, VK_RETURN},
         Open},
        {"Alt+D, Right moves to the next title's menu",
         [&] { AltKey('D'); },
         {VK_RIGHT, VK_RETURN},
         Copy},
        {"Alt+D, F10 leaves the menu", [&] { AltKey('D'); }, {VK_F10}, nullptr},
    };
    for (const Case& c : cases) {
        Clicked.clear();
        // Each key is a step of its own, so the loop has dealt with one key before the next
        // arrives. The steps are queued before Start because Start leads into the loop.
        for (WPARAM k : c.Keys)
            Then([this, k] { Keys({k}); });
        c.Start();
        Pump();
        EXPECT_FALSE(InMenuLoop()) << c.What;
        if (c.Fired)
            EXPECT_EQ(Clicked, (std::vector<TObject*>{c.Fired})) << c.What;
        else
            EXPECT_TRUE(Clicked.empty()) << c.What;
        EXPECT_TRUE(Popups().empty()) << c.What;
    }
}

TEST_F(MenuTest, AMnemonicWithAnUmlautAndAnAltLetterWithoutAnItem) {
    Open->SetCaption(Utf8ToAnsi("&Öffnen"));
    Form->SetMenu(Bar);
    Pump();
    // Sent as a character, in the ANSI code page. The cast matters because "ö" is above 127 there
    // and would turn negative where char is signed. A small letter must match the capital
    // mnemonic.
    Then([&] { System().InjectChar(static_cast<unsigned char>(Utf8ToAnsi("ö")[0])); });
    AltKey('D');
    Pump();
    EXPECT_EQ(Clicked, (std::vector<TObject*>{Open})) << "ö chooses &Öffnen";
    Clicked.clear();
    // No step is queued, so a loop opened by mistake would be reported by NextStep.
    AltKey('Q'); // no title has it: nothing opens, nothing waits
    Pump();
    EXPECT_FALSE(InMenuLoop());
    EXPECT_TRUE(Clicked.empty());
}

TEST_F(MenuTest, ShortCutsFireEnabledItemsAndTypeNothing) {
    Form->SetMenu(Bar);
    auto* edit = new TEdit(Form);
    edit->SetParent(Form);
    Pump();
    edit->SetFocus();
    // Holds Ctrl around the key and then pumps. Short cuts work without opening a menu, so no
    // steps are needed.
    auto ctrl = [&](WPARAM k) {
        System().InjectKey(VK_CONTROL, true);
        System().InjectKey(k, true);
        System().InjectKey(k, false);
        System().InjectKey(VK_CONTROL, false);
        Pump();
    };
    ctrl('O');
    EXPECT_EQ(Clicked, (std::vector<TObject*>{Open}));
    EXPECT_EQ(edit->Text(), "") << "the short cut's character is not typed";
    ctrl('G');
    EXPECT_EQ(Clicked.size(), 1u) << "a grey item's short cut does nothing";
    // "Öffnen" itself stays enabled. Its short cut must be refused because of the title above it.
    FileMenu->SetEnabled(false);
    ctrl('O');
    EXPECT_EQ(Clicked.size(), 1u) << "nor one under a grey title";
    Key('A');
    // Shows that the control key does not stay down and that the edit still takes ordinary
    // characters.
    EXPECT_EQ(edit->Text(), "a") << "keys after a short cut type as before";
}

TEST_F(MenuTest, ALabelsAcceleratorComesBeforeTheBar) {
    Form->SetMenu(Bar);
    auto* edit = new TEdit(Form);
    edit->SetParent(Form);
    edit->SetBounds(10, 40, 100, 24);
    auto* other = new TEdit(Form);
    other->SetParent(Form);
    other->SetBounds(10, 80, 100, 24);
    auto* label = new TLabel(Form);
    label->SetParent(Form);
    label->SetCaption("&Datum");
    label->SetFocusControl(edit);
    Pump();
    // The focus starts on the other edit, so the check below proves that Alt+D moved it.
    other->SetFocus();
    AltKey('D'); // a menu loop opened here would find no steps and fail
    Pump();
    EXPECT_TRUE(edit->Focused()) << "the label's &D took Alt+D";
    EXPECT_FALSE(InMenuLoop());
    EXPECT_TRUE(Opened.empty());
    // Without the ampersand the label no longer claims the letter, so the same keys reach the bar.
    // This time a step is queued to answer the menu.
    label->SetCaption("Datum");
    Then([&] { Keys({VK_RETURN}); });
    AltKey('D');
    Pump();
    EXPECT_EQ(Clicked, (std::vector<TObject*>{Open})) << "without it, the bar's &Datei opens";
}

TEST_F(MenuTest, ACheckedItemShowsItsMarkAndPopupClickFiresTheParent) {
    Form->SetMenu(Bar);
    Pump();
    EXPECT_TRUE(GetMenuState(Bar->Handle(), Check->Command(), MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(Bar->Handle(), Grey->Command(), MF_BYCOMMAND) & MF_GRAYED);
    bool markOnChecked = false, markOnOpen = false;
    // Searches the left margin of one row, 11 pixels wide and 13 high, for the text colour. It has
    // to run while the popup is on screen, so it is called from a step.
    auto markIn = [this](HWND popup, int items, int separators) {
        TPoint row = RowPoint(popup, items, separators);
        TRect r = GetWindowRect(popup);
        bool found = false;
        for (int x = r.Left + 1; x < r.Left + 12; ++x)
            for (int y = row.Y - 6; y <= row.Y + 6; ++y)
                found = found || ScreenPixelAt(x, y) == ColorToPixel(clMenuText);
        return found;
    };
    std::vector<TObject*> atOpen;
    Then([&] {
        System().Compose();
        // "Haken" has three items and one separator above it; "Öffnen" is the first row and serves
        // as the unmarked comparison.
        markOnChecked = markIn(Popups().at(0), 3, 1);
        markOnOpen = markIn(Popups().at(0), 0, 0);
        // Copied while the menu is open, to show that the title's event came on opening and not on
        // closing.
        atOpen = Opened;
        Keys({VK_ESCAPE, VK_ESCAPE});
    });
    AltKey('D');
    Pump();
    EXPECT_TRUE(markOnChecked) << "check mark left of \"Haken\"";
    EXPECT_FALSE(markOnOpen) << "none left of \"Öffnen\"";
    EXPECT_EQ(atOpen, (std::vector<TObject*>{FileMenu})) << "OnClick of the title as it opens";
    Check->SetChecked(false);
    EXPECT_FALSE(GetMenuState(Bar->Handle(), Check->Command(), MF_BYCOMMAND) & MF_CHECKED);
}

TEST_F(MenuTest, ARightClickOpensThePopupMenuAtTheMouse) {
    auto* panel = new TPanel(Form);
    panel->SetParent(Form);
    panel->SetBounds(10, 10, 100, 60);
    auto* popup = new TPopupMenu(Form);
    TMenuItem* first = Add(popup->Items(), "&Eins");
    TMenuItem* off = Add(popup->Items(), "&Aus");
    off->SetEnabled(false);
    int popups = 0;
    popup->OnPopup = [&](TObject*) { ++popups; };
    panel->SetPopupMenu(popup);
    Pump();
    TPoint at = panel->ClientToScreen({20, 20});
    TRect shown;
    // The press on the disabled row must leave the popup open, or Popups().at(0) in the next step
    // would throw.
    Then([&] {
        shown = GetWindowRect(Popups().at(0));
        Press(Left(), RowPoint(Popups().at(0), 1)); // grey: stays
    });
    Then([&] { Press(Left(), RowPoint(Popups().at(0), 0)); });
    Press(Right(), at);
    Pump();
    // The popup's top left corner sits exactly at the point of the click.
    EXPECT_EQ(shown.Left, at.X);
    EXPECT_EQ(shown.Top, at.Y);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(popup->PopupComponent(), panel);
    EXPECT_EQ(Clicked, (std::vector<TObject*>{first}));

    Clicked.clear();
    Then([&] { Keys({VK_ESCAPE}); });
    Press(Right(), at);
    Pump();
    EXPECT_TRUE(Clicked.empty()) << "Escape closes the popup menu";
    EXPECT_TRUE(Popups().empty());

    popup->SetAutoPopup(false);
    Press(Right(), at);
    Pump();
    // The count went from 1 to 2 with the Escape round and must stay there, since the last right
    // click showed no menu.
    EXPECT_EQ(popups, 2) << "no AutoPopup, no menu";
    delete popup;
    EXPECT_EQ(panel->PopupMenu(), nullptr) << "a freed menu is forgotten";
    // With the popup freed, a right click must still be harmless. A menu opening here would wait
    // without steps and be reported as a failure.
    Press(Right(), at);
    Pump();
}

TEST_F(MenuTest, LeftAndRightGoOnBetweenTheBarAndTheSystemMenu) {
    Form->SetMenu(Bar);
    Pump();
    // The system menu is a window of its own class and runs outside the menu loop, so Popups does
    // not list it and InMenuLoop is false while it is open.
    auto systemMenuOpen = [] {
        for (HWND h : GetTopLevelWindows())
            if (GetClassName(h) == "#SysMenu" && IsWindowVisible(h)) return true;
        return false;
    };
    // Left from the first title ends the menu loop and opens the system menu, so the Pump below
    // returns without a further step.
    Then([&] { Keys({VK_LEFT}); }); // from the first title
    AltKey('D');
    Pump();
    EXPECT_FALSE(InMenuLoop());
    EXPECT_TRUE(systemMenuOpen()) << "Left from the first title";
    // Queued before Right is sent, because Right leaves the system menu and starts a menu loop
    // that waits for this Enter.
    Then([&] { Keys({VK_RETURN}); });
    Keys({VK_RIGHT}); // the system menu has the keyboard: Right opens the first title
    Pump();
    EXPECT_FALSE(systemMenuOpen());
    EXPECT_EQ(Clicked, (std::vector<TObject*>{Open}));
    Clicked.clear();
    Then([&] { Keys({VK_RIGHT}); }); // from the last title
    AltKey('B');
    Pump();
    EXPECT_TRUE(systemMenuOpen()) << "Right from the last title";
    // The same in the other direction: Left from the system menu opens the last title, where Enter
    // takes its first item, "Kopieren".
    Then([&] { Keys({VK_RETURN}); });
    Keys({VK_LEFT});
    Pump();
    EXPECT_EQ(Clicked, (std::vector<TObject*>{Copy})) << "Left from the system menu: the last";
}

TEST_F(MenuTest, TheSystemMenuStillOpensBesideTheBar) {
    Form->SetMenu(Bar);
    Pump();
    // The left end of the caption, where the system menu's icon is.
    Press(Left(), {FormLeft + Frame + 5, FormTop + Frame + 5});
    Pump();
    bool open = false;
    for (HWND h : GetTopLevelWindows())
        open = open || (GetClassName(h) == "#SysMenu" && IsWindowVisible(h));
    EXPECT_TRUE(open);
    EXPECT_FALSE(InMenuLoop());
    Keys({VK_ESCAPE});
    Pump();
}

TEST_F(MenuTest, ItemsChangedWhileTheFormShows) {
    Form->SetMenu(Bar);
    Pump();
    TMenuItem* extra = Add(Bar->Items(), "&Extra");
    // Three entries: the two from SetUp and the new one. No Pump is needed, since the native menu
    // follows the items at once.
    EXPECT_EQ(GetMenuItemCount(Bar->Handle()), 3);
    extra->SetVisible(false);
    EXPECT_EQ(GetMenuItemCount(Bar->Handle()), 2) << "a hidden item has no entry";
    extra->SetVisible(true);
    EXPECT_EQ(GetMenuString(Bar->Handle(), 2, MF_BYPOSITION), "&Extra");
    // The native text is the caption, a tab and the name of the short cut in German.
    EXPECT_EQ(GetMenuString(FileMenu->Handle(), 0, MF_BYPOSITION),
              Utf8ToAnsi("Ö&ffnen...\tStrg+O"));
    // "Tief" was the one sub-item of "Mehr". Position 3 below is "Mehr", since the separator takes
    // a position too.
    delete Deep;
    EXPECT_EQ(More->Count(), 0);
    EXPECT_FALSE(GetMenuState(FileMenu->Handle(), 3, MF_BYPOSITION) & MF_POPUP)
        << "an item without sub-items is a command again";
    // An item cannot be its own child, and one that already has a parent is refused, even by that
    // same parent.
    EXPECT_THROW(FileMenu->Add(FileMenu), EMenuError);
    EXPECT_THROW(EditMenu->Add(Copy), EMenuError) << "an item has one place";
    // Freeing the bar must also clear the form's reference to it and give the client area its
    // height back.
    delete Bar;
    EXPECT_EQ(Form->Menu(), nullptr);
    EXPECT_EQ(Form->ClientHeight(), 150);
}

TEST_F(MenuTest, MenusBuiltInCodeFreeTheirItems) {
    int fired = 0;
    // Builds a whole menu in one expression. The items have no owner, so it is the menu that has
    // to free them.
    TPopupMenu* popup = NewPopupMenu(
        Form, "pmCode", paCenter, false,
        {NewItem("&Eins", ShortCut('E', ssCtrl), true, true, [&](TObject*) { ++fired; }), NewLine(),
         NewSubMenu("&Mehr", 0, "miMore",
                    {NewItem("&Zwei", scNone, false, false, nullptr, 7, "miTwo")})});
    ASSERT_EQ(popup->Items()->Count(), 3);
    EXPECT_TRUE(popup->Items()->Items(0)->Checked());
    EXPECT_TRUE(popup->Items()->Items(1)->IsLine());
    TMenuItem* two = popup->Items()->Items(2)->Items(0);
    EXPECT_EQ(two->Name(), "miTwo");
    EXPECT_EQ(two->HelpContext(), 7);
    EXPECT_FALSE(two->Enabled());
    EXPECT_EQ(popup->Alignment(), paCenter);
    EXPECT_FALSE(popup->AutoPopup());
    // The query also fires the item it finds, so fired becomes 1 although the menu was never
    // shown.
    EXPECT_TRUE(popup->IsShortCut('E', ssCtrl));
    EXPECT_EQ(fired, 1);
    // Saved before the delete, to check afterwards that the native menu was destroyed as well.
    HMENU handle = popup->Handle();
    delete popup; // and with it the unowned items (the sanitizer build sees a leak)
    EXPECT_FALSE(IsMenu(handle));
}

TEST(ShortCutText, EncodingAndTexts) {
    // One encoded short cut and its German text, checked in both directions. The code is the key
    // plus flag bits: 16463 is 16384 for Ctrl plus 79 for 'O'.
    struct Case {
        TShortCut Sc;
        const char* Text; // UTF-8
    };
    const Case cases[] = {
        {16463, "Strg+O"}, // Ctrl+O as form descriptions store it
        {TShortCut(scShift | (VK_F1 + 4)), "Umsch+F5"},
        {TShortCut(scAlt | VK_DELETE), "Alt+Entf"},
        {TShortCut(scShift | scCtrl | 'S'), "Umsch+Strg+S"},
        {TShortCut(VK_BACK), "Rück"},
        {TShortCut(scCtrl | VK_PRIOR), "Strg+Bild auf"},
    };
    EXPECT_EQ(ShortCut('O', ssCtrl), 16463);
    for (const Case& c : cases) {
        EXPECT_EQ(ShortCutToText(c.Sc), Utf8ToAnsi(c.Text)) << c.Text;
        EXPECT_EQ(TextToShortCut(Utf8ToAnsi(c.Text)), c.Sc) << c.Text;
    }
    EXPECT_EQ(TextToShortCut("Ctrl+O"), 16463) << "the English names read too";
    // Reading ignores case, while the result equals the code with the capital letter.
    EXPECT_EQ(TextToShortCut("shift+ctrl+s"), TShortCut(scShift | scCtrl | 'S'));
    // Text that cannot be read yields scNone rather than an exception: nothing at all, a missing
    // key, two letters, an unknown modifier, and a function key beyond those supported.
    for (const char* bad : {"", "Strg+", "Strg+OO", "Hyper+O", "F13"})
        EXPECT_EQ(TextToShortCut(bad), scNone) << bad;
    EXPECT_EQ(ShortCutToText(0), "");
    Word key = 0;
    TShiftState shift = 0;
    ShortCutToKey(16463, key, shift);
    EXPECT_EQ(key, 'O');
    EXPECT_EQ(shift, TShiftState(ssCtrl));
}

// A form description with a main menu and a popup menu.
class TMenuForm : public TForm {
public:
    using TForm::TForm;
    // Declares the StaticClassInfo defined below, through which the reader finds the members and
    // handlers by name.
    QX_DECLARE_CLASSINFO
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* Datei1 = nullptr;
    TMenuItem* Oeffnen1 = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TPanel* Panel1 = nullptr;
    int Opens = 0;
    void Oeffnen1Click(TObject*) { ++Opens; }
    // Does nothing when called; the test checks that the description could bind it.
    void Panel1DragDrop(TObject*, TObject*, int, int) {}
};

const TClassInfo& TMenuForm::StaticClassInfo() {
    using F = TMenuForm;
    // The names must match the object and handler names in the description. Objects without an
    // entry here, such as N1 and Ende1, are still created and can be reached through their parent.
    static const TClassInfo info = ClassBuilder<F, TForm>("TMenuForm")
                                       .Field("MainMenu1", &F::MainMenu1)
                                       .Field("Datei1", &F::Datei1)
                                       .Field("Oeffnen1", &F::Oeffnen1)
                                       .Field("PopupMenu1", &F::PopupMenu1)
                                       .Field("Panel1", &F::Panel1)
                                       .Method<TNotifyEvent>("Oeffnen1Click", &F::Oeffnen1Click)
                                       .Method<TDragDropEvent>("Panel1DragDrop", &F::Panel1DragDrop)
                                       .Build();
    return info;
}

TEST_F(MenuTest, AFormDescriptionWithMenusLoads) {
    RegisterFrameworkClasses();
    TMenuForm* f = nullptr;
    Application()->CreateForm(f);
    // The form names MainMenu1 and PopupMenu1 before either object appears, so such references
    // have to be settled after the objects exist. In the caption, #214 is the character code of
    // "Ö".
    ReadComponent(f, R"(object MenuForm: TMenuForm
  Left = 50
  Top = 60
  Width = 300
  Height = 200
  Menu = MainMenu1
  PopupMenu = PopupMenu1
  object Panel1: TPanel
    Left = 8
    Top = 8
    Width = 100
    Height = 40
    DragCursor = crUpArrow
    DragMode = dmAutomatic
    PopupMenu = PopupMenu1
    OnDragDrop = Panel1DragDrop
  end
  object MainMenu1: TMainMenu
    object Datei1: TMenuItem
      Caption = '&Datei'
      object Oeffnen1: TMenuItem
        Caption = '&'#214'ffnen...'
        ShortCut = 16463
        OnClick = Oeffnen1Click
      end
      object N1: TMenuItem
        Caption = '-'
      end
      object Ende1: TMenuItem
        Caption = '&Beenden'
        Enabled = False
        Checked = True
      end
    end
  end
  object PopupMenu1: TPopupMenu
    Alignment = paRight
    AutoPopup = False
    object Eins1: TMenuItem
      Caption = 'Eins'
    end
  end
end
)",
                  "MenuForm.dfm");
    ASSERT_TRUE(f->MainMenu1 && f->Datei1 && f->Oeffnen1 && f->PopupMenu1 && f->Panel1);
    EXPECT_EQ(f->Menu(), f->MainMenu1);
    EXPECT_EQ(f->Datei1->Parent(), f->MainMenu1->Items());
    ASSERT_EQ(f->Datei1->Count(), 3);
    EXPECT_EQ(f->Oeffnen1->ShortCut(), 16463);
    EXPECT_TRUE(f->Datei1->Items(1)->IsLine());
    EXPECT_FALSE(f->Datei1->Items(2)->Enabled());
    EXPECT_TRUE(f->Datei1->Items(2)->Checked());
    EXPECT_EQ(f->Datei1->Items(2)->Owner(), f) << "items belong to the form";
    EXPECT_EQ(f->PopupMenu1->Alignment(), paRight);
    EXPECT_FALSE(f->PopupMenu1->AutoPopup());
    EXPECT_EQ(f->PopupMenu1->Items()->Count(), 1);
    EXPECT_EQ(f->Panel1->PopupMenu(), f->PopupMenu1);
    EXPECT_EQ(f->Panel1->DragMode(), dmAutomatic);
    EXPECT_TRUE(bool(f->Panel1->OnDragDrop));
    f->Show();
    Pump();
    EXPECT_EQ(f->ClientHeight(), 200 - 27 - BarInset) << "outer size kept, bar from the client";
    EXPECT_EQ(GetMenuItemCount(f->MainMenu1->Handle()), 1);
    // Ctrl is held around Key, so the 'O' arrives as the short cut 16463 given in the description.
    System().InjectKey(VK_CONTROL, true);
    Key('O');
    System().InjectKey(VK_CONTROL, false);
    Pump();
    EXPECT_EQ(f->Opens, 1) << "the loaded short cut fires the bound handler";
    delete f;
}

TEST_F(MenuTest, BadMenuDescriptionsFailWithTheirLineAndLeaveNothing) {
    RegisterFrameworkClasses();
    // A faulty description and the line number its error message must contain.
    struct Case {
        const char* Text;
        const char* Says;
    };
    const Case cases[] = {
        {"object F: TForm\n  Menu = P\n  object P: TPopupMenu\n  end\nend\n", "(2)"},
        {"object F: TForm\n  object M: TMainMenu\n    object I: TMenuItem\n      ShortCut = "
         "70000\n    end\n  end\nend\n",
         "(4)"},
        {"object F: TForm\n  object M: TMainMenu\n    Caption = 'x'\n  end\nend\n", "(3)"},
    };
    for (const Case& c : cases) {
        TForm* f = nullptr;
        Application()->CreateForm(f);
        // Taken before reading, so that components created ahead of the error can be detected if
        // they are left behind.
        int before = f->ComponentCount();
        try {
            ReadComponent(f, c.Text, "Bad.dfm");
            // Records the failure without leaving the function, so the checks and the delete below
            // still run.
            ADD_FAILURE() << "read: " << c.Text;
        } catch (const EReadError& e) {
            EXPECT_NE(e.Message().find(c.Says), String::npos) << e.Message();
        }
        EXPECT_EQ(f->ComponentCount(), before) << c.Text;
        EXPECT_EQ(f->Menu(), nullptr);
        delete f;
    }
}

} // namespace qx::test
