#pragma once

#include "support/Pixels.h"
#include "support/SystemFixture.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/Screen.h"

namespace qx::test {

// The window system on the headless backend with a fresh application and screen object.
class UiTest : public SystemTest {
protected:
    void TearDown() override;

    // A visible form at a fixed place with the given client size.
    TForm* NewForm(int clientW = 200, int clientH = 150);
    // A form with the given outer bounds, shown (and the messages pumped) unless `show` is false.
    TForm* NewFormAt(const TRect& bounds, bool show = true);
    // Presses Enter whenever the program waits while a form other than `home` is active: a box
    // that waits for its answer. Answered() counts the presses.
    void AnswerBoxes(TForm* home);
    int Answered() const { return FAnswered; }

private:
    int FAnswered = 0;
};

} // namespace qx::test
