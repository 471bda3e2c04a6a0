#pragma once

// Driving a modal form in a test through real input: each step runs when the modal loop waits
// for input, with the form that is active then. A form still open after the last step is
// cancelled, and StillOpen says so.

#include "backends/headless/HeadlessBackend.h"
#include "rtl/ScopeExit.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Screen.h"
#include "win/WindowSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace qx::test {

class TModalSteps {
public:
    using Step = std::function<void(TForm& modal)>;

    explicit TModalSteps(HeadlessBackend& backend) : FBackend(backend) {}

    // Runs `show` (which opens a modal form and returns when it closes) with the steps.
    template <class Show> auto Run(Show show, std::vector<Step> steps) {
        std::size_t next = 0;
        StillOpen = false;
        FBackend.OnIdle = [&, this]() {
            TForm* modal = Screen()->ActiveForm();
            if (!modal) return false;
            if (next < steps.size()) {
                steps[next++](*modal);
                return true;
            }
            StillOpen = true;
            modal->SetModalResult(mrCancel);
            return true;
        };
        const auto reset = OnScopeExit([this] { FBackend.OnIdle = nullptr; });
        return show();
    }

    bool StillOpen = false;

private:
    HeadlessBackend& FBackend;
};

inline void InjectClickAt(TControl* c, TPoint client, bool twice = false) {
    WindowSystem& ws = WindowSystem::Get();
    const TPoint p = c->ClientToScreen(client);
    ws.InjectMouseMove(p);
    for (int i = 0; i < (twice ? 2 : 1); ++i) {
        ws.InjectMouseButton(MouseButton::Left, true, p);
        ws.InjectMouseButton(MouseButton::Left, false, p);
    }
}

inline void InjectKeyPress(WPARAM vk, bool shift = false, bool ctrl = false) {
    WindowSystem& ws = WindowSystem::Get();
    if (shift) ws.InjectKey(VK_SHIFT, true);
    if (ctrl) ws.InjectKey(VK_CONTROL, true);
    ws.InjectKey(vk, true);
    ws.InjectKey(vk, false);
    if (ctrl) ws.InjectKey(VK_CONTROL, false);
    if (shift) ws.InjectKey(VK_SHIFT, false);
}

inline void InjectTyping(std::string_view s) {
    for (unsigned char ch : s)
        WindowSystem::Get().InjectChar(ch);
}

// The component of that name on the modal form, of the given class.
template <class T> T* PartOf(TForm& form, const char* name) {
    return dynamic_cast<T*>(form.FindComponent(name));
}

// Steps for a dialog's parts: a click in the middle of the named control, and the named edit's
// text replaced by typing.
inline TModalSteps::Step ClickPartStep(const char* name) {
    return [name](TForm& f) {
        auto* c = PartOf<TControl>(f, name);
        ASSERT_NE(c, nullptr) << name;
        InjectClickAt(c, {c->Width() / 2, c->Height() / 2});
    };
}

inline TModalSteps::Step RetypeStep(const char* edit, const char* text) {
    return [edit, text](TForm& f) {
        TEdit* e = PartOf<TEdit>(f, edit);
        ASSERT_NE(e, nullptr) << edit;
        InjectClickAt(e, {4, 4});
        InjectKeyPress(VK_HOME);
        InjectKeyPress(VK_END, true);
        InjectTyping(text);
    };
}

} // namespace qx::test
