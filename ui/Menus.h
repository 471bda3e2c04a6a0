#pragma once

// Menus as components: a TMainMenu is a form's menu bar, a TPopupMenu a menu that opens at the
// mouse (a control's PopupMenu on a right click, or Popup in code); both hold a tree of
// TMenuItem. The window system draws and tracks them (win/Menu.h); each item with sub-items
// has a popup menu handle of its own, filled from its visible sub-items whenever they change,
// and each item a command id that comes back as WM_COMMAND when it is chosen.
//
// One unit, as the original's: the items, the two kinds of menu and the short-cut functions
// share the command ids and the rebuilding of the handles.
//
// In a form description the items are objects nested in their menu (or item); each is owned
// by the form, its place in the tree is its parent, and the form's Menu property names its
// TMainMenu:
//
//   object MainMenu1: TMainMenu
//     object File1: TMenuItem
//       Caption = '&Datei'
//       object Open1: TMenuItem
//         Caption = '&'#214'ffnen...'
//         ShortCut = 16463
//         OnClick = Open1Click
//       end
//     end
//   end

#include "rtl/Exceptions.h"
#include "ui/ClassInfoMacro.h"
#include "ui/Component.h"
#include "ui/Events.h"
#include "win/Menu.h"

#include <initializer_list>
#include <vector>

namespace qx {

// A key with Shift, Ctrl and Alt, as the original encodes it: the virtual key in the low byte,
// scShift, scCtrl and scAlt above it. Form descriptions store it as an integer (Ctrl+O: 16463).
using TShortCut = Word;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
inline constexpr TShortCut scNone = 0;

TShortCut ShortCut(Word key, TShiftState shift);
void ShortCutToKey(TShortCut shortCut, Word& key, TShiftState& shift);
// "Strg+O", "Umschalt+F5", "Alt+Entf": the German key names of the framework; TextToShortCut
// also takes the English ones ("Ctrl+O"), without regard to case; scNone for text it cannot
// read.
String ShortCutToText(TShortCut shortCut);
TShortCut TextToShortCut(const String& text);

class TMenu;

// An item put into a menu twice, or into itself.
class EMenuError : public Exception {
public:
    using Exception::Exception;
};

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override; // NOLINT(bugprone-exception-escape): see the definition

    QX_DECLARE_CLASSINFO

    const String& Caption() const { return FCaption; }
    void SetCaption(const String& v);
    bool Checked() const { return FChecked; }
    void SetChecked(bool v);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v);
    bool Visible() const { return FVisible; }
    void SetVisible(bool v);
    Byte GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(Byte v) { FGroupIndex = v; }
    Longint HelpContext() const { return FHelpContext; }
    void SetHelpContext(Longint v) { FHelpContext = v; }
    const String& Hint() const { return FHint; }
    void SetHint(const String& v);
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut v);

    // The sub-items, in menu order.
    int Count() const { return int(FItems.size()); }
    TMenuItem* Items(int index) const;
    int IndexOf(const TMenuItem* item) const;
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    void Delete(int index); // takes the item out without freeing it, as the original
    void Remove(TMenuItem* item);
    TMenuItem* Parent() const { return FParent; }
    int MenuIndex() const;
    void SetMenuIndex(int index);
    // The menu the item is in (through its parents), or null.
    TMenu* GetParentMenu() const;

    // A separator: the caption "-".
    bool IsLine() const { return FCaption == "-"; }
    Word Command() const { return FCommand; }
    // The popup of the sub-items (made when first asked for).
    HMENU Handle();

    // Fires OnClick; for an item with sub-items the window system calls it when the sub-menu
    // opens, as the original does.
    virtual void Click();

    void SetParentComponent(TComponent* parent) override;
    TComponent* GetParentComponent() const override;

    TNotifyEvent OnClick;

private:
    friend class TMenu;
    // The entries of the handle again from the visible sub-items, then the menu told.
    void RebuildHandle();
    void SubHandlesNeeded();
    void Changed();
    UINT Flags() const;
    String Text() const;

    TMenuItem* FParent = nullptr;
    TMenu* FMenu = nullptr; // for the root item of a menu
    std::vector<TMenuItem*> FItems;
    HMENU FHandle;
    Word FCommand = 0;
    String FCaption;
    bool FChecked = false;
    bool FEnabled = true;
    bool FVisible = true;
    Byte FGroupIndex = 0;
    Longint FHelpContext = 0;
    String FHint;
    TShortCut FShortCut = scNone;
};

enum TFindItemKind { fkCommand, fkHandle, fkShortCut };

class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* owner);
    ~TMenu() override;

    QX_DECLARE_CLASSINFO

    // The root of the tree: its sub-items are the menu's items.
    TMenuItem* Items() const { return FItems; }
    HMENU Handle() { return FItems->Handle(); }
    // The enabled, visible item of this command, popup handle or short cut, or null.
    TMenuItem* FindItem(UINT value, TFindItemKind kind) const;
    bool DispatchCommand(Word command);
    bool DispatchPopup(HMENU submenu);
    // Fires the item of a short cut; false when no enabled item has it.
    bool IsShortCut(Word key, TShiftState shift);

protected:
    friend class TMenuItem;
    virtual bool IsBar() const { return false; }
    // The items changed.
    virtual void MenuChanged() {}

private:
    TMenuItem* FItems;
};

// A form's menu bar.
class TMainMenu : public TMenu {
public:
    explicit TMainMenu(TComponent* owner) : TMenu(owner) {}

    QX_DECLARE_CLASSINFO

    // The window showing the bar; its form sets it.
    HWND WindowHandle() const { return FWindowHandle; }
    void SetWindowHandle(HWND h);

protected:
    bool IsBar() const override { return true; }
    void MenuChanged() override;

private:
    HWND FWindowHandle;
};

enum TPopupAlignment { paLeft, paRight, paCenter };

class TPopupMenu : public TMenu {
public:
    static constexpr bool DefaultAutoPopup = true;

    explicit TPopupMenu(TComponent* owner);
    ~TPopupMenu() override;

    QX_DECLARE_CLASSINFO

    TPopupAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TPopupAlignment v) { FAlignment = v; }
    // Opens on a right click of a control that names it.
    bool AutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool v) { FAutoPopup = v; }
    // The control it was opened for.
    TComponent* PopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent* c);
    // Shows the menu at a screen point and tracks it until an item is chosen or it is
    // cancelled; the chosen item's OnClick fires when the menu is closed.
    virtual void Popup(int x, int y);

    TNotifyEvent OnPopup;

protected:
    virtual void DoPopup();
    void Notification(TComponent* component, TOperation operation) override;

private:
    TPopupAlignment FAlignment = paLeft;
    bool FAutoPopup = DefaultAutoPopup;
    TComponent* FPopupComponent = nullptr;
};

// Menus built in code, as the original's helpers build them: the items are unowned and belong to
// the item or menu they are put in, which frees them.
TMenuItem* NewItem(const String& caption, TShortCut shortCut, bool checked, bool enabled,
                   TNotifyEvent onClick, Longint helpContext = 0, const String& name = {});
TMenuItem* NewLine();
TMenuItem* NewSubMenu(const String& caption, Longint helpContext, const String& name,
                      std::initializer_list<TMenuItem*> items);
TMainMenu* NewMenu(TComponent* owner, const String& name, std::initializer_list<TMenuItem*> items);
TPopupMenu* NewPopupMenu(TComponent* owner, const String& name, TPopupAlignment alignment,
                         bool autoPopup, std::initializer_list<TMenuItem*> items);

} // namespace qx
