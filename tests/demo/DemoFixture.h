#pragma once

#include "demo/Main.h"
#include "support/UiFixture.h"

#include <memory>

namespace qx::test {

// The demo on the headless screen: its classes registered, its main window shown, and a demo
// window shown on it, not modal (the test is the loop).
class DemoTest : public UiTest {
protected:
    void ShowMain();
    template <class W> std::unique_ptr<W> ShowWindow() {
        std::unique_ptr<W> w(new W(frmMain));
        w->Show();
        Pump();
        return w;
    }
};

} // namespace qx::test
