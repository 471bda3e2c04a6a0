/*
 * Implements the top-level window: its frame, menu and icon, loading from a resource, showing,
 * focus, closing and the modal loop. A form is made hidden and entered in Screen; InitFromResource
 * then reads its properties, creates the window, fires OnCreate and shows it if Visible was set.
 * FActiveControl is the control that gets the focus when the form is activated, FFocusedControl
 * the one last reported as focused; both are cleared when their control goes. Close asks
 * CloseQuery, then OnClose, and acts on the answer, but for a modal form it just sets FModalResult
 * and leaves the asking to ShowModal's loop.
 */
#include "ui/Form.h"

#include "rtl/Exceptions.h"
#include "rtl/Messages.h"
#include "rtl/ScopeExit.h"
#include "ui/Application.h"
#include "ui/CanvasBinding.h"
#include "ui/ControlCanvas.h"
#include "ui/Font.h"
#include "ui/FormReader.h"
#include "ui/Menus.h"
#include "ui/RegisterClasses.h"
#include "ui/Screen.h"

#include <algorithm>

namespace qx {

// Climbs to the topmost parent and returns it if it is a form. The result is null for a null
// control and for a chain that does not end in a form; a form without a parent gives itself.
TForm* GetParentForm(const TControl* control) {
    if (!control) return nullptr;
    while (control->Parent())
        control = control->Parent();
    return dynamic_cast<TForm*>(const_cast<TControl*>(control));
}

TForm::TForm(TComponent* owner) : TWinControl(owner), FCanvas(std::make_unique<TControlCanvas>()) {
    FCanvas->SetControl(this);
    SetVisible(false);
    SetBounds(0, 0, 320, 240);
    SetColor(DefaultColor);
    SetParentFont(false);
    Screen()->AddForm(this);
}

// The order matters. Screen lets go of the form first, OnDestroy then runs while the components
// still exist, and both focus pointers are cleared before DestroyComponents frees what they point
// to. The canvas gives up its handle before the base destructor runs.
TForm::~TForm() {
    BeginDestroy();
    if (Screen()->ActiveForm() == this) Screen()->SetActiveForm(nullptr);
    Screen()->RemoveForm(this);
    if (OnDestroy) OnDestroy(this);
    FActiveControl = nullptr;
    FFocusedControl = nullptr;
    DestroyComponents();
    FCanvas->FreeHandle();
}

// The classic published set. Width and Height (TControl's) carry the size; the client size
// is read but not written. TextHeight closes the list, as the original writes it last.
const TClassInfo& TForm::StaticClassInfo() {
    using F = TForm;
    // Built once, on the first call. The shared control properties are added in several
    // PublishControl calls so that each group falls into its alphabetical place among the form's
    // own.
    static const TClassInfo info = [] {
        ClassBuilder<F, TWinControl> b("TForm");
        b.Component("ActiveControl", &F::ActiveControl, &F::SetActiveControl)
            .Enum("BorderStyle", &F::BorderStyle, &F::SetBorderStyle,
                  {"bsNone", "bsSingle", "bsSizeable", "bsDialog"}, bsSizeable)
            .String("Caption", &F::Caption, &F::SetCaption)
            .Int("ClientHeight", &F::ClientHeight, &F::SetClientHeight)
            .NotStored()
            .Int("ClientWidth", &F::ClientWidth, &F::SetClientWidth)
            .NotStored();
        PublishControl(b, ppColor | ppCtl3D | ppFont);
        b.Component("Menu", &F::Menu, &F::SetMenu)
            .Int("PixelsPerInch", &F::PixelsPerInch, &F::SetPixelsPerInch);
        PublishControl(b, ppPopupMenu);
        b.Enum(
             "Position", &F::Position, &F::SetPosition,
             {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter"},
             poDesigned)
            .Bool("Scaled", &F::Scaled, &F::SetScaled, DefaultScaled);
        PublishControl(b, ppShowHint);
        b.Bool("Visible", &F::Visible, &F::SetVisible, false)
            .Event("OnActivate", &F::OnActivate)
            .Event("OnClick", &F::OnClick)
            .Event("OnClose", &F::OnClose)
            .Event("OnCloseQuery", &F::OnCloseQuery)
            .Event("OnCreate", &F::OnCreate)
            .Event("OnDblClick", &F::OnDblClick)
            .Event("OnDeactivate", &F::OnDeactivate)
            .Event("OnDestroy", &F::OnDestroy)
            .Event("OnHide", &F::OnHide)
            .Event("OnKeyDown", &F::OnKeyDown)
            .Event("OnKeyPress", &F::OnKeyPress)
            .Event("OnKeyUp", &F::OnKeyUp)
            .Event("OnMouseDown", &F::OnMouseDown)
            .Event("OnMouseMove", &F::OnMouseMove)
            .Event("OnMouseUp", &F::OnMouseUp)
            .Event("OnPaint", &F::OnPaint)
            .Event("OnResize", &F::OnResize)
            .Event("OnShow", &F::OnShow)
            .Int("TextHeight", &F::TextHeight, &F::SetTextHeight);
        return b.Build();
    }();
    return info;
}

// The resource is looked up under the name of the form's class.
void TForm::InitFromResource() {
    InitFromResource(ClassName());
}

// Classes are registered first, so that the reader can find those the resource names. The window
// is created before DoCreate, which lets an OnCreate handler rely on the handle.
void TForm::InitFromResource(const String& resourceName) {
    RegisterFrameworkClasses();
    ReadComponentRes(this, resourceName);
    HandleNeeded();
    DoCreate();
    // Visible was only kept while loading; the form shows now, with everything in place.
    if (Visible()) Perform(CM_VISIBLECHANGED, 1);
}

void TForm::DoCreate() {
    if (OnCreate) OnCreate(this);
}

TCanvas* TForm::Canvas() const {
    return FCanvas.get();
}

namespace {
struct FrameStyle {
    DWORD Style;
    DWORD ExStyle;
};
// bsSizeable leaves the switch and shares the last return, which also serves a value outside the
// listed styles.
FrameStyle StyleOf(TFormBorderStyle b) {
    switch (b) {
    case bsNone: return {WS_POPUP, 0};
    case bsSingle: return {WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0};
    case bsDialog: return {WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME};
    case bsSizeable: break;
    }
    return {WS_OVERLAPPEDWINDOW, 0};
}
} // namespace

void TForm::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    FrameStyle fs = StyleOf(FBorderStyle);
    // The styles are assigned, not added, so whatever the base class chose is dropped. That is why
    // the base call comes first and WS_DISABLED is put back by hand.
    p.Style = fs.Style | WS_CLIPCHILDREN;
    p.ExStyle = fs.ExStyle;
    if (!Enabled()) p.Style |= WS_DISABLED;
    // Forms other than the main one stay above it.
    TForm* main = Application()->MainForm();
    // A parent window set by the caller, as the font dialog does, goes before the main form. The
    // main form itself, or any form made before the main one has a window, gets no owner here.
    p.WndParent = ParentWindow();
    if (!p.WndParent && main && main != this && main->HandleAllocated())
        p.WndParent = main->Handle();
}

// An icon or menu set before there was a window was just stored; it is attached here, and again
// whenever the window is created anew.
void TForm::CreateWnd() {
    TWinControl::CreateWnd();
    if (FIcon) SetWindowIcon(FHandle, FIcon);
    if (FMenu) {
        FMenu->SetWindowHandle(FHandle);
        ::qx::SetMenu(FHandle, FMenu->Handle());
    }
}

// The old menu loses its link to this window and its free notification before the new one takes
// over. Without a window the rest is left to CreateWnd. The new menu may have another owner, so
// FreeNotification makes sure its end is reported to Notification.
void TForm::SetMenu(TMainMenu* menu) {
    if (menu == FMenu) return;
    if (FMenu) {
        FMenu->RemoveFreeNotification(this);
        FMenu->SetWindowHandle({});
    }
    FMenu = menu;
    if (menu) menu->FreeNotification(this);
    if (!HandleAllocated()) return;
    if (menu) menu->SetWindowHandle(FHandle);
    ::qx::SetMenu(FHandle, menu ? menu->Handle() : HMENU{});
}

bool TForm::IsShortCut(Word key, TShiftState shift) {
    return FMenu && FMenu->IsShortCut(key, shift);
}

// The popup menus are asked from the control outwards, the form's main menu last; the first that
// knows the key ends the search.
bool IsMenuKey(TControl* control, Word key, TShiftState shift) {
    for (TControl* c = control; c; c = c->Parent())
        if (c->PopupMenu() && c->PopupMenu()->IsShortCut(key, shift)) return true;
    TForm* form = GetParentForm(control);
    return form && form->IsShortCut(key, shift);
}

// Clears each pointer to a component that is going, so none is left dangling. The menu bar is
// taken off too, unless the form is itself being destroyed.
void TForm::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == FActiveControl) FActiveControl = nullptr;
    if (component == FFocusedControl) FFocusedControl = nullptr;
    if (component == FMenu) {
        FMenu = nullptr;
        if (HandleAllocated() && !Destroying()) ::qx::SetMenu(FHandle, {});
    }
}

TRect TForm::ClientRect() const {
    if (HandleAllocated()) return GetClientRect(FHandle);
    FrameStyle fs = StyleOf(FBorderStyle);
    // The frame around an empty client area is the space the frame takes. Where that is 8 pixels
    // across, a form 320 wide has a client width of 312; a form smaller than its frame gets 0.
    TRect frame = AdjustWindowRectEx({0, 0, 0, 0}, fs.Style, FMenu != nullptr, fs.ExStyle);
    return {0, 0, std::max(0, Width() - frame.Width()), std::max(0, Height() - frame.Height())};
}

void TForm::SetBorderStyle(TFormBorderStyle s) {
    if (s == FBorderStyle) return;
    // The client area keeps its size across a change of frame.
    TRect client = ClientRect();
    // The client size has to be read before this line, as ClientRect works from FBorderStyle when
    // there is no window. With a client area of 300 by 200 and a new frame that adds 6 and 25, the
    // form becomes 306 by 225.
    FBorderStyle = s;
    FrameStyle fs = StyleOf(s);
    TRect outer = AdjustWindowRectEx(client, fs.Style, FMenu != nullptr, fs.ExStyle);
    RecreateWnd();
    SetBounds(Left(), Top(), outer.Width(), outer.Height());
}

void TForm::SetIcon(std::shared_ptr<const IconImage> icon) {
    FIcon = std::move(icon);
    if (HandleAllocated()) SetWindowIcon(FHandle, FIcon);
}

bool TForm::Showing() const {
    return HandleAllocated() && IsWindowVisible(FHandle);
}

bool TForm::Active() const {
    return HandleAllocated() && GetActiveWindow() == FHandle;
}

void TForm::CenterOnScreen() {
    SetBounds((Screen()->Width() - Width()) / 2, (Screen()->Height() - Height()) / 2, Width(),
              Height());
}

// Does nothing while loading; InitFromResource sends the message again at the end. Centring
// happens at the first showing only, so a form that was moved and hidden comes back where it was.
// OnShow runs before the window appears, and activating the window leads on to WMActivate, which
// places the focus.
void TForm::CMVisibleChanged(TMessage&) {
    if (Loading()) return;
    if (Visible()) {
        if (!FShownOnce && FPosition == poScreenCenter) CenterOnScreen();
        FShownOnce = true;
        DoShow();
        HandleNeeded();
        ShowWindow(FHandle, SW_SHOW);
        BringWindowToTop(FHandle);
        SetActiveWindow(FHandle);
    } else {
        DoHide();
        if (HandleAllocated()) ShowWindow(FHandle, SW_HIDE);
    }
}

void TForm::DoShow() {
    if (OnShow) OnShow(this);
}

void TForm::DoHide() {
    if (OnHide) OnHide(this);
}

void TForm::SetActiveControl(TWinControl* c) {
    if (c == FActiveControl) return;
    FActiveControl = c;
    // A control outside the form's parent chain (nested in a windowless one) still says when
    // it goes.
    if (c) c->FreeNotification(this);
    // The focus moves at once just when the form is loaded and active. Otherwise the control is
    // remembered and WMActivate focuses it later.
    if (c && !Loading() && Active() && c->CanFocus()) c->SetFocus();
}

// The control must still lie inside this form and be able to take the focus; if not, the form's
// own window takes it.
void TForm::FocusActiveControl() {
    if (FActiveControl && FActiveControl != this && ContainsControl(FActiveControl) &&
        FActiveControl->CanFocus())
        ::qx::SetFocus(FActiveControl->Handle());
    else if (HandleAllocated())
        ::qx::SetFocus(FHandle);
}

// Clears the focus pointers if they point to c or to anything inside it. The lambda tests for null
// first, as either pointer may be unset.
void TForm::ForgetControl(const TWinControl* c) {
    auto inside = [c](const TWinControl* w) { return w && (w == c || c->ContainsControl(w)); };
    if (inside(FFocusedControl)) FFocusedControl = nullptr;
    if (inside(FActiveControl)) FActiveControl = nullptr;
}

void TForm::SetFocusedControl(TWinControl* c) {
    if (c == FFocusedControl) return;
    TWinControl* old = FFocusedControl;
    FFocusedControl = c;
    // Losing the focus (c null) keeps FActiveControl, so the form returns to the same control when
    // it is activated again. Both fields are set before any message goes out, so handlers already
    // see the new state.
    if (c && c != this) FActiveControl = c;
    // CM_EXIT from the old control up to (not including) the first parent that holds the new
    // one; CM_ENTER from below that parent down to the new control.
    auto chain = [this](TWinControl* w) {
        std::vector<TWinControl*> v;
        for (; w && w != this; w = w->Parent())
            v.push_back(w);
        return v;
    };
    // Each chain runs from the control outwards and stops below the form. Going from an edit in
    // panel A to a button in panel B, both panels in one group, sends CM_EXIT to the edit and A,
    // then CM_ENTER to B and the button; the group is in both chains and hears nothing.
    std::vector<TWinControl*> oldChain = chain(old), newChain = chain(c);
    for (TWinControl* w : oldChain)
        if (std::find(newChain.begin(), newChain.end(), w) == newChain.end()) w->Perform(CM_EXIT);
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
        if (std::find(oldChain.begin(), oldChain.end(), *it) == oldChain.end())
            (*it)->Perform(CM_ENTER);
}

void TForm::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case WM_CLOSE: WMClose(m); return;
    case WM_ACTIVATE: WMActivate(m); return;
    // The object is gone after the delete, so nothing may follow it but the return.
    case CM_RELEASE: delete this; return;
    case WM_COMMAND:
        // LParam is 0 for a command from a menu; a control's command carries its window there and
        // goes on to the base class.
        if (m.LParam == 0 && FMenu && FMenu->DispatchCommand(Word(m.WParam))) return;
        break;
    case WM_INITMENUPOPUP:
        if (FMenu) FMenu->DispatchPopup(HMENU{std::uint32_t(m.WParam)});
        return;
    default: break;
    }
    TWinControl::Dispatch(m);
}

// The default handling is left out on purpose: what becomes of the window is decided in Close.
void TForm::WMClose(TMessage&) {
    Close();
}

void TForm::WMActivate(TMessage& m) {
    // The default handling comes first, so that the focus set below has the last word.
    DefaultHandler(m);
    if (LOWORD(LPARAM(m.WParam)) != WA_INACTIVE) {
        Screen()->SetActiveForm(this);
        // A form shown without an ActiveControl starts at its first tab stop.
        if (!FActiveControl && !Designing())
            FActiveControl = FindNextControl(nullptr, true, true, false);
        FocusActiveControl();
        if (OnActivate) OnActivate(this);
    } else if (OnDeactivate) {
        OnDeactivate(this);
    }
}

void TForm::PaintWindow(HDC dc) {
    // The canvas draws on dc for as long as this object lives, that is, until Paint has returned.
    TCanvasBinding bind(*FCanvas, dc);
    Paint();
}

void TForm::Paint() {
    if (OnPaint) OnPaint(this);
}

void TForm::CMTextChanged(TMessage& m) {
    TWinControl::CMTextChanged(m);
}

bool TForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::DoClose(TCloseAction& action) {
    if (OnClose) OnClose(this, action);
}

// A modal form does not ask here, since ShowModal asks once it sees the result. For the others
// caHide is what happens without an OnClose handler. With the main form every answer but caNone
// ends the application, caFree included.
void TForm::Close() {
    if (FModal) {
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone) return;
    if (Application()->MainForm() == this)
        Application()->Terminate();
    else if (action == caHide)
        Hide();
    else if (action == caFree)
        Release();
    else
        Hide();
}

// Posts a message instead of deleting at once, so a handler of the form can call this and still
// return into a living object.
void TForm::Release() {
    PostMessage(Handle(), CM_RELEASE);
}

TModalResult TForm::ShowModal() {
    // The form must be hidden, enabled and not already modal.
    if (Visible() || !Enabled() || FModal) throw EInvalidOperation(LoadStr(SCannotShowModal));
    // The other windows of the application take no input while the form is up.
    std::vector<HWND> disabled;
    // Windows that are disabled already are left out of the list. With one modal form opened from
    // another, the inner one therefore does not re-enable what the outer one has blocked.
    for (TForm* f : Screen()->Forms())
        if (f != this && f->HandleAllocated() && IsWindowEnabled(f->FHandle)) {
            EnableWindow(f->FHandle, false);
            disabled.push_back(f->FHandle);
        }
    HWND previous = GetActiveWindow();
    // A handler may delete the form, its owner (and the form with it) or the main form.
    TDestroyGuard self(this);
    TForm* mainForm = Application()->MainForm() != this ? Application()->MainForm() : nullptr;
    TDestroyGuard main(mainForm);
    // Runs on every way out from here, an exception included. The other windows are enabled before
    // the form is hidden, so that one of them can become active. The guards are declared earlier
    // and so outlive this object, which needs them to know whether the form may still be touched.
    auto restore = OnScopeExit([&] {
        for (HWND h : disabled)
            if (IsWindow(h)) EnableWindow(h, true);
        if (!self.Destroyed()) {
            FModal = false;
            if (Visible()) Hide();
        }
        if (IsWindow(previous)) SetActiveWindow(previous);
    });
    FModal = true;
    FModalResult = mrNone;
    Show();
    do {
        Application()->HandleMessage();
        // Tested before any member is read, because the message may have deleted the form.
        if (self.Destroyed()) return mrCancel;
        // When the application ends or the main form is gone, the loop stops without asking
        // CloseQuery or OnClose.
        if (Application()->Terminated() || (mainForm && main.Destroyed()))
            FModalResult = mrCancel;
        else if (FModalResult != mrNone) {
            // Closing the modal form asks as Close does; caNone keeps it open.
            TCloseAction action = CloseQuery() ? caHide : caNone;
            // CloseQuery and OnClose can each delete the form, hence a test after both. Of the
            // answers just caNone counts: with mrOk set, caNone puts the result back to mrNone and
            // the loop goes on, while caFree ends it like caHide and does not free the form.
            if (action != caNone && !self.Destroyed()) DoClose(action);
            if (self.Destroyed()) return mrCancel;
            if (action == caNone) FModalResult = mrNone;
        }
    } while (FModalResult == mrNone);
    return FModalResult;
}

void TForm::CMDialogKey(TMessage& m) {
    Word key = Word(m.WParam);
    TShiftState shift = KeyShiftState();
    switch (key) {
    case VK_TAB:
        // Ctrl+Tab is not used for moving between controls and goes to the base class.
        if (shift & ssCtrl) break;
        SelectNext(FActiveControl, !(shift & ssShift), true);
        m.Result = 1;
        return;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        if (FActiveControl && FActiveControl->Parent()) {
            // The arrow keys stay among the children of the active control's parent, while Tab
            // above moves through the whole form. Right and Down go forward, Left and Up back.
            FActiveControl->Parent()->SelectNext(FActiveControl, key == VK_RIGHT || key == VK_DOWN,
                                                 false);
            m.Result = 1;
        }
        return;
    default: break;
    }
    TWinControl::CMDialogKey(m);
}

void TForm::CMDialogChar(TMessage& m) {
    TWinControl::CMDialogChar(m);
}

} // namespace qx
