/*
 * Keeps trees of menu items and mirrors them into menus of the window system, and converts short
 * cuts to and from text. A menu owns a nameless root item; window-system menus are made on first
 * use by Handle, and later changes go through Changed or RebuildHandle, which rewrite the entries
 * affected and tell the menu at the root. Commands come back by id, sub-menus by handle and keys
 * by short cut; each is looked up in the tree and ends in the item's Click. Popup menus share one
 * hidden window, whose procedure offers each message to the registered menus in turn.
 */
#include "ui/Menus.h"

#include "rtl/Messages.h"
#include "rtl/Strings.h"
#include "ui/ClassRegistry.h"
#include "win/WinApi.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <set>

namespace qx {

namespace {

// Command ids of the items alive, so that each id names one item.
std::set<Word>& UsedCommands() {
    static std::set<Word> used;
    return used;
}

// Counts upwards and passes over 0 and the ids still in use, so a freed id comes back only after
// the counter has wrapped: with 1, 2 and 3 given out and 2 freed, the next is 4. The destructor of
// TMenuItem gives the id back.
Word UniqueCommand() {
    static Word next = 0;
    auto& used = UsedCommands();
    do
        next = Word(next + 1);
    while (next == 0 || used.count(next));
    used.insert(next);
    return next;
}

// Key names for the short-cut texts: the framework's German ones, and the English ones that
// TextToShortCut also reads.
struct KeyName {
    Word Key;
    // Has to go through Utf8ToAnsi before it is shown or compared, as KeyText and TextKey do.
    const char* German; // UTF-8
    const char* English;
};

constexpr std::array<KeyName, 15> KeyNames{{
    {VK_BACK, "Rück", "BkSp"},
    {VK_TAB, "Tab", "Tab"},
    {VK_ESCAPE, "Esc", "Esc"},
    {VK_RETURN, "Eingabe", "Enter"},
    {VK_SPACE, "Leer", "Space"},
    {VK_PRIOR, "Bild auf", "PgUp"},
    {VK_NEXT, "Bild ab", "PgDn"},
    {VK_END, "Ende", "End"},
    {VK_HOME, "Pos1", "Home"},
    {VK_LEFT, "Links", "Left"},
    {VK_UP, "Auf", "Up"},
    {VK_RIGHT, "Rechts", "Right"},
    {VK_DOWN, "Ab", "Down"},
    {VK_INSERT, "Einfg", "Ins"},
    {VK_DELETE, "Entf", "Del"},
}};

// The names include the plus sign and are plain ASCII, so they are used without the conversion the
// key names need.
struct ModifierName {
    TShortCut Bit;
    const char* German;
    const char* English;
};

// In the order the texts put them.
constexpr std::array<ModifierName, 3> ModifierNames{{
    {scShift, "Umsch+", "Shift+"},
    {scCtrl, "Strg+", "Ctrl+"},
    {scAlt, "Alt+", "Alt+"},
}};

constexpr Word FirstFunctionKey = VK_F1;
constexpr int FunctionKeys = 12;

String KeyText(Word key) {
    // Only capital letters count as letters here, because key codes in the range of the small ones
    // mean other keys: 0x70 is 'p' as a character but F1 as a key.
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return String(1, char(key));
    if (key >= FirstFunctionKey && key < FirstFunctionKey + FunctionKeys)
        return "F" + std::to_string(key - FirstFunctionKey + 1);
    for (const KeyName& k : KeyNames)
        if (k.Key == key) return Utf8ToAnsi(k.German);
    return {};
}

bool StartsWithText(const String& s, const String& prefix) {
    return s.size() >= prefix.size() && SameText(s.substr(0, prefix.size()), prefix);
}

// The reverse of KeyText, ignoring case and accepting both languages; 0 means that no key has this
// name.
Word TextKey(const String& s) {
    if (s.size() == 1) {
        char c = AnsiUpperCase(s)[0];
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return Word(c);
    }
    for (int i = 0; i < FunctionKeys; ++i)
        if (SameText(s, "F" + std::to_string(i + 1))) return Word(FirstFunctionKey + i);
    for (const KeyName& k : KeyNames)
        if (SameText(s, Utf8ToAnsi(k.German)) || SameText(s, k.English)) return k.Key;
    return 0;
}

// The hidden window that receives the commands of every popup menu, as the original's
// popup list does.
constexpr const char* PopupListClass = "#PopupList";

std::vector<TPopupMenu*>& PopupMenus() {
    static std::vector<TPopupMenu*> menus;
    return menus;
}

LRESULT PopupListProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    // A handler run from here may create or free popup menus, so the loops go over a copy of the
    // list, and alive checks each pointer against the current list before it is used.
    std::vector<TPopupMenu*> menus = PopupMenus();
    auto alive = [](TPopupMenu* m) {
        auto& all = PopupMenus();
        return std::find(all.begin(), all.end(), m) != all.end();
    };
    switch (msg) {
    case WM_COMMAND:
        // The first menu that knows the command ends the search; ids are unique among living
        // items, so no other menu could claim it.
        for (TPopupMenu* m : menus)
            if (alive(m) && m->DispatchCommand(Word(wp))) return 0;
        return 0;
    case WM_INITMENUPOPUP:
        // Sent before a sub-menu opens, with its handle in wp. For the top level of a popup menu
        // no item is found, since the search covers only items below the root; its OnPopup is
        // fired by Popup.
        for (TPopupMenu* m : menus)
            if (alive(m) && m->DispatchPopup(HMENU{std::uint32_t(wp)})) return 0;
        return 0;
    default: return DefWindowProc(h, msg, wp, lp);
    }
}

// The window system may have been started again since (tests do): a handle of the old one is
// recognised by its class.
HWND PopupListWindow() {
    static HWND window;
    if (IsWindow(window) && GetClassName(window) == PopupListClass) return window;
    if (!IsClassRegistered(PopupListClass)) {
        WNDCLASS cls;
        cls.ClassName = PopupListClass;
        cls.WndProc = MakeWndProc(PopupListProc);
        RegisterClass(cls);
    }
    // Created without WS_VISIBLE and without a size, as it only receives messages.
    window = CreateWindowEx(0, PopupListClass, "", WS_POPUP, 0, 0, 0, 0, NullWnd);
    return window;
}

} // namespace

TShortCut ShortCut(Word key, TShiftState shift) {
    // The low byte of a short cut holds the key and the modifier flags lie above it, so a larger
    // key code cannot be represented.
    if (key & 0xFF00) return scNone;
    TShortCut sc = key;
    if (shift & ssShift) sc |= scShift;
    if (shift & ssCtrl) sc |= scCtrl;
    if (shift & ssAlt) sc |= scAlt;
    return sc;
}

void ShortCutToKey(TShortCut sc, Word& key, TShiftState& shift) {
    key = sc & 0xFF;
    shift = 0;
    if (sc & scShift) shift |= ssShift;
    if (sc & scCtrl) shift |= ssCtrl;
    if (sc & scAlt) shift |= ssAlt;
}

String ShortCutToText(TShortCut sc) {
    // A key without a name gives an empty text even when modifiers are set. Otherwise the
    // modifiers come in table order: F5 with Ctrl and Shift reads "Umsch+Strg+F5".
    String name = KeyText(sc & 0xFF);
    if (name.empty()) return {};
    String text;
    for (const ModifierName& m : ModifierNames)
        if (sc & m.Bit) text += m.German;
    return text + name;
}

TShortCut TextToShortCut(const String& text) {
    String rest = text;
    TShortCut mods = 0;
    // Each pass strips one modifier, so they may come in any order and in either language:
    // "ctrl+Umsch+entf" loses "ctrl+", then "Umsch+", and leaves "entf" for TextKey. A prefix is
    // taken only when something follows it, so "Strg+" alone stays whole, names no key and yields
    // scNone.
    for (bool found = true; found;) {
        found = false;
        for (const ModifierName& m : ModifierNames)
            for (const char* name : {m.German, m.English})
                if (!found && StartsWithText(rest, name) && rest.size() > std::strlen(name)) {
                    mods |= m.Bit;
                    rest = rest.substr(std::strlen(name));
                    found = true;
                }
    }
    Word key = TextKey(rest);
    return key ? TShortCut(key | mods) : scNone;
}

// -- TMenuItem

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), FCommand(UniqueCommand()) {}

// Rebuilding the parent's menu allocates; nothing else in here can raise.
TMenuItem::~TMenuItem() { // NOLINT(bugprone-exception-escape)
    // From here on Changed returns at once for this item, so taking out the sub-items below
    // reports nothing to a menu.
    BeginDestroy();
    // Leaving the parent first makes it rewrite its entries without this item, before this item's
    // own menu is destroyed.
    if (FParent) FParent->Remove(this);
    // The loop ends because the destructor of each sub-item removes it from FItems through Remove.
    while (!FItems.empty())
        delete FItems.back(); // each takes itself out
    UsedCommands().erase(FCommand);
    if (FHandle) DestroyMenu(FHandle);
}

const TClassInfo& TMenuItem::StaticClassInfo() {
    using I = TMenuItem;
    static const TClassInfo info = ClassBuilder<I, TComponent>("TMenuItem")
                                       .String("Caption", &I::Caption, &I::SetCaption, "")
                                       .Bool("Checked", &I::Checked, &I::SetChecked, false)
                                       .Bool("Enabled", &I::Enabled, &I::SetEnabled, true)
                                       .Int("GroupIndex", &I::GroupIndex, &I::SetGroupIndex, 0)
                                       .Int("HelpContext", &I::HelpContext, &I::SetHelpContext, 0)
                                       .String("Hint", &I::Hint, &I::SetHint, "")
                                       .Int("ShortCut", &I::ShortCut, &I::SetShortCut, 0)
                                       .Bool("Visible", &I::Visible, &I::SetVisible, true)
                                       .Event("OnClick", &I::OnClick)
                                       .Build();
    return info;
}

void TMenuItem::SetCaption(const String& v) {
    // Compared in the form it is stored in, so a text that ShortStr turns into the present caption
    // counts as no change.
    String s = ShortStr(v);
    if (s == FCaption) return;
    FCaption = s;
    Changed();
}

void TMenuItem::SetChecked(bool v) {
    if (v == FChecked) return;
    FChecked = v;
    Changed();
}

void TMenuItem::SetEnabled(bool v) {
    if (v == FEnabled) return;
    FEnabled = v;
    Changed();
}

void TMenuItem::SetVisible(bool v) {
    if (v == FVisible) return;
    FVisible = v;
    Changed();
}

void TMenuItem::SetHint(const String& v) {
    // No Changed call: the hint is not part of the menu entry.
    FHint = ShortStr(v);
}

void TMenuItem::SetShortCut(TShortCut v) {
    if (v == FShortCut) return;
    FShortCut = v;
    Changed();
}

TMenuItem* TMenuItem::Items(int index) const {
    if (index < 0 || index >= Count()) throw EStringListError(LoadStr(SListIndexError));
    return FItems[std::size_t(index)];
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : int(it - FItems.begin());
}

void TMenuItem::Add(TMenuItem* item) {
    Insert(Count(), item);
}

// All checks come before the first change, so a refused insertion leaves both items as they were.
// A null item is ignored.
void TMenuItem::Insert(int index, TMenuItem* item) {
    if (!item) return;
    if (item->FParent) throw EMenuError(LoadStr(SMenuReinserted));
    if (index < 0 || index > Count()) throw EStringListError(LoadStr(SListIndexError));
    // An item without a parent can still be the root above this one. With B inside A, adding A to
    // B would close a ring, which the walk up from B finds.
    for (const TMenuItem* p = this; p; p = p->FParent)
        if (p == item) throw EMenuError(LoadStr(SMenuReinserted));
    FItems.insert(FItems.begin() + index, item);
    item->FParent = this;
    RebuildHandle();
}

// Only takes the item out; it is not freed and belongs to the caller afterwards. An index out of
// range raises in Items.
void TMenuItem::Delete(int index) {
    TMenuItem* item = Items(index);
    FItems.erase(FItems.begin() + index);
    item->FParent = nullptr;
    RebuildHandle();
}

void TMenuItem::Remove(TMenuItem* item) {
    int i = IndexOf(item);
    if (i >= 0) Delete(i);
}

int TMenuItem::MenuIndex() const {
    return FParent ? FParent->IndexOf(this) : -1;
}

void TMenuItem::SetMenuIndex(int index) {
    if (!FParent) return;
    // Remove clears FParent, so the parent is kept in a local for the insertion.
    TMenuItem* parent = FParent;
    // The index is the place after the move. In A, B, C, D, moving A to 2 first leaves B, C, D,
    // and inserting at 2 gives B, C, A, D. The upper limit, Count() - 1, is the end of the
    // shortened list.
    index = std::clamp(index, 0, parent->Count() - 1);
    if (index == MenuIndex()) return;
    parent->Remove(this);
    parent->Insert(index, this);
}

TMenu* TMenuItem::GetParentMenu() const {
    // Only the root item is tied to a menu, by the constructor of TMenu; for a tree that hangs on
    // no menu the result is null.
    const TMenuItem* root = this;
    while (root->FParent)
        root = root->FParent;
    return root->FMenu;
}

TComponent* TMenuItem::GetParentComponent() const {
    // A top item hangs on the menu's own root item, which no description names.
    if (FParent && !FParent->FParent && FParent->FMenu) return FParent->FMenu;
    return FParent;
}

// The counterpart of GetParentComponent: a menu stands for its root item. The item goes to the
// end, and a parent of any other class is ignored.
void TMenuItem::SetParentComponent(TComponent* parent) {
    if (auto* menu = dynamic_cast<TMenu*>(parent))
        menu->Items()->Add(this);
    else if (auto* item = dynamic_cast<TMenuItem*>(parent))
        item->Add(this);
}

// Visible has no flag: the callers leave hidden items out of the menu altogether.
UINT TMenuItem::Flags() const {
    if (IsLine()) return MF_SEPARATOR;
    UINT f = MF_STRING;
    if (FChecked) f |= MF_CHECKED;
    if (!FEnabled) f |= MF_GRAYED;
    if (!FItems.empty()) f |= MF_POPUP;
    return f;
}

String TMenuItem::Text() const {
    String shortcut = ShortCutToText(FShortCut);
    // The tab makes the menu set the short cut in a column of its own, as in "Speichern\tStrg+S".
    return shortcut.empty() ? FCaption : FCaption + "\t" + shortcut;
}

HMENU TMenuItem::Handle() {
    // Also true for a handle that has died with its window system, so such a menu is made again.
    if (!IsMenu(FHandle)) {
        FHandle = FMenu && FMenu->IsBar() ? CreateMenu() : CreatePopupMenu();
        // FHandle is already set at this point. Filling the menu makes the sub-menus, whose
        // Changed calls look at this handle again and must find it valid, or the calls would never
        // end.
        RebuildHandle();
    }
    return FHandle;
}

// Made before any entries are written: making one tells its parent, which rewrites them.
void TMenuItem::SubHandlesNeeded() {
    for (TMenuItem* item : FItems)
        if (item->FVisible && !item->FItems.empty()) item->Handle();
}

void TMenuItem::RebuildHandle() {
    if (IsMenu(FHandle)) {
        SubHandlesNeeded();
        // RemoveMenu leaves an attached sub-menu alive, where DeleteMenu would destroy it; the
        // sub-items keep their handles and are attached again below.
        while (GetMenuItemCount(FHandle) > 0)
            RemoveMenu(FHandle, 0, MF_BYPOSITION);
        for (TMenuItem* item : FItems)
            if (item->FVisible)
                AppendMenu(FHandle, item->Flags(), item->FCommand, item->Text(),
                           item->FItems.empty() ? HMENU{} : item->Handle());
    }
    // Whether this item has sub-items shows in its parent's entry.
    Changed();
}

void TMenuItem::Changed() {
    // An item being destroyed has no entry to bring up to date.
    if (Destroying()) return;
    if (FParent && IsMenu(FParent->FHandle)) {
        FParent->SubHandlesNeeded();
        // Entry positions count visible items only. In A, B (hidden), C, D a change of C gives pos
        // 1: the entries from 1 on are removed, then C and D are appended again, or D alone if C
        // has just been hidden.
        int pos = 0;
        for (TMenuItem* item : FParent->FItems) {
            if (item == this) break;
            if (item->FVisible) ++pos;
        }
        // The parent's entries from this one on, which a change of Visible shifts.
        while (GetMenuItemCount(FParent->FHandle) > pos)
            RemoveMenu(FParent->FHandle, UINT(pos), MF_BYPOSITION);
        for (std::size_t i = std::size_t(FParent->IndexOf(this)); i < FParent->FItems.size(); ++i) {
            TMenuItem* item = FParent->FItems[i];
            if (item->FVisible)
                AppendMenu(FParent->FHandle, item->Flags(), item->FCommand, item->Text(),
                           item->FItems.empty() ? HMENU{} : item->Handle());
        }
    }
    if (TMenu* menu = GetParentMenu()) menu->MenuChanged();
}

void TMenuItem::Click() {
    // A disabled item ignores the call, whether it comes from a command, a sub-menu opening or a
    // short cut.
    if (FEnabled && OnClick) OnClick(this);
}

// -- TMenu

TMenu::TMenu(TComponent* owner) : TComponent(owner), FItems(new TMenuItem(nullptr)) {
    // Marks the root: GetParentMenu and Handle go by this pointer.
    FItems->FMenu = this;
}

TMenu::~TMenu() {
    BeginDestroy();
    // The root has no owner, so it is freed here, and its sub-items with it. It marks itself as
    // being destroyed first, so no MenuChanged call comes out of the tree while this object is
    // half gone.
    delete FItems;
}

const TClassInfo& TMenu::StaticClassInfo() {
    // The form designer's place of the component's icon.
    static const TClassInfo info = ClassBuilder<TMenu, TComponent>("TMenu")
                                       .Int("Left", &TMenu::DesignLeft, &TMenu::SetDesignLeft, 0)
                                       .Int("Top", &TMenu::DesignTop, &TMenu::SetDesignTop, 0)
                                       .Abstract()
                                       .Build();
    return info;
}

namespace {

// Goes depth first through the items below the given one, which is not tested itself. Items
// without a short cut never match, even when scNone is looked for.
TMenuItem* Find(TMenuItem* item, UINT value, TFindItemKind kind) {
    for (int i = 0; i < item->Count(); ++i) {
        TMenuItem* c = item->Items(i);
        bool hit = kind == fkCommand    ? c->Command() == value
                   : kind == fkShortCut ? c->ShortCut() != scNone && c->ShortCut() == value
                                        : false;
        if (hit) return c;
        // Count is asked first because Handle would make a menu for an item that needs none.
        if (kind == fkHandle && c->Count() && c->Handle().Value == value) return c;
        if (TMenuItem* found = Find(c, value, kind)) return found;
    }
    return nullptr;
}

// An item can be reached only if it and the items above it are enabled and visible. The root is
// not tested, as it has no entry of its own.
bool Reachable(const TMenuItem* item) {
    for (; item && item->Parent(); item = item->Parent())
        if (!item->Enabled() || !item->Visible()) return false;
    return true;
}

} // namespace

TMenuItem* TMenu::FindItem(UINT value, TFindItemKind kind) const {
    return Find(FItems, value, kind);
}

// True means that the command belongs to this menu, even if the item is disabled and Click did
// nothing.
bool TMenu::DispatchCommand(Word command) {
    TMenuItem* item = FindItem(command, fkCommand);
    if (!item) return false;
    item->Click();
    return true;
}

// Fires OnClick of the item that owns the sub-menu, so a handler can still adjust the sub-items
// before they appear.
bool TMenu::DispatchPopup(HMENU submenu) {
    TMenuItem* item = FindItem(submenu.Value, fkHandle);
    if (!item) return false;
    item->Click();
    return true;
}

bool TMenu::IsShortCut(Word key, TShiftState shift) {
    // Other bits of the shift state, such as mouse buttons, are masked out before the search. The
    // first item in tree order with this short cut decides; false leaves the key to the caller.
    TShortCut sc = ShortCut(key, shift & (ssShift | ssCtrl | ssAlt));
    if (sc == scNone) return false;
    TMenuItem* item = FindItem(sc, fkShortCut);
    if (!item || !Reachable(item)) return false;
    item->Click();
    return true;
}

// -- TMainMenu

const TClassInfo& TMainMenu::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TMainMenu, TMenu>("TMainMenu").Build();
    return info;
}

void TMainMenu::SetWindowHandle(HWND h) {
    // Only remembered for redrawing; attaching the menu to the window is not done here.
    FWindowHandle = h;
}

void TMainMenu::MenuChanged() {
    // The window system does not repaint a menu bar by itself when entries change. It is redrawn
    // only while the window exists and shows this very menu.
    if (IsWindow(FWindowHandle) && GetMenu(FWindowHandle) == Handle()) DrawMenuBar(FWindowHandle);
}

// -- TPopupMenu

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner) {
    PopupMenus().push_back(this);
}

TPopupMenu::~TPopupMenu() {
    auto& menus = PopupMenus();
    // Once out of the list, the menu counts as dead for a PopupListProc loop that is still
    // running.
    menus.erase(std::remove(menus.begin(), menus.end(), this), menus.end());
}

const TClassInfo& TPopupMenu::StaticClassInfo() {
    using P = TPopupMenu;
    static const TClassInfo info =
        ClassBuilder<P, TMenu>("TPopupMenu")
            .Enum("Alignment", &P::Alignment, &P::SetAlignment, {"paLeft", "paRight", "paCenter"},
                  paLeft)
            .Bool("AutoPopup", &P::AutoPopup, &P::SetAutoPopup, DefaultAutoPopup)
            .Event("OnPopup", &P::OnPopup)
            .Build();
    return info;
}

void TPopupMenu::SetPopupComponent(TComponent* c) {
    // The component is asked to announce its end, and Notification then clears the pointer.
    // Signing off the old one first also keeps a repeated call with the same component to a single
    // registration.
    if (FPopupComponent) FPopupComponent->RemoveFreeNotification(this);
    FPopupComponent = c;
    if (c) c->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* component, TOperation operation) {
    TMenu::Notification(component, operation);
    if (operation == opRemove && component == FPopupComponent) FPopupComponent = nullptr;
}

void TPopupMenu::DoPopup() {
    if (OnPopup) OnPopup(this);
}

void TPopupMenu::Popup(int x, int y) {
    // Comes before Handle is read, so items that OnPopup adds or changes are in the menu when it
    // opens.
    DoPopup();
    // Indexed by FAlignment, so the order must stay that of paLeft, paRight, paCenter.
    static constexpr UINT Align[] = {TPM_LEFTALIGN, TPM_RIGHTALIGN, TPM_CENTERALIGN};
    HWND list = PopupListWindow();
    TrackPopupMenu(Handle(), Align[FAlignment] | TPM_RIGHTBUTTON, x, y, list);
}

// -- Building menus in code

namespace {
void AddAll(TMenuItem* parent, std::initializer_list<TMenuItem*> items) {
    for (TMenuItem* item : items)
        parent->Add(item);
}
} // namespace

TMenuItem* NewItem(const String& caption, TShortCut shortCut, bool checked, bool enabled,
                   TNotifyEvent onClick, Longint helpContext, const String& name) {
    // Made without an owner: once added to a parent, the item is freed by that parent's
    // destructor; until then it belongs to the caller.
    auto* item = new TMenuItem(nullptr);
    item->SetName(name);
    item->SetCaption(caption);
    item->SetShortCut(shortCut);
    item->SetChecked(checked);
    item->SetEnabled(enabled);
    item->OnClick = std::move(onClick);
    item->SetHelpContext(helpContext);
    return item;
}

TMenuItem* NewLine() {
    // A separator is an ordinary item with "-" as its caption, and takes a command id like the
    // others.
    return NewItem("-", scNone, false, true, nullptr);
}

TMenuItem* NewSubMenu(const String& caption, Longint helpContext, const String& name,
                      std::initializer_list<TMenuItem*> items) {
    TMenuItem* item = NewItem(caption, scNone, false, true, nullptr, helpContext, name);
    AddAll(item, items);
    return item;
}

TMainMenu* NewMenu(TComponent* owner, const String& name, std::initializer_list<TMenuItem*> items) {
    auto* menu = new TMainMenu(owner);
    menu->SetName(name);
    // Ownership is split: the owner frees the menu, and the menu frees these items through its
    // root. An item that already has a parent raises EMenuError in Insert.
    AddAll(menu->Items(), items);
    return menu;
}

TPopupMenu* NewPopupMenu(TComponent* owner, const String& name, TPopupAlignment alignment,
                         bool autoPopup, std::initializer_list<TMenuItem*> items) {
    // The constructor also registers the menu for the shared hidden window, so its commands arrive
    // without further setup.
    auto* menu = new TPopupMenu(owner);
    menu->SetName(name);
    menu->SetAlignment(alignment);
    menu->SetAutoPopup(autoPopup);
    AddAll(menu->Items(), items);
    return menu;
}

} // namespace qx
