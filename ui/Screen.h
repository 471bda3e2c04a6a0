#pragma once

#include "ui/ClassInfoMacro.h"
#include "ui/Component.h"
#include "ui/Cursors.h"

#include <vector>

namespace qx {

class TForm;

// The screen as the program sees it: its size, the forms, the active form and a cursor that
// overrides the controls' own.
class TScreen : public TComponent {
public:
    explicit TScreen(TComponent* owner);
    ~TScreen() override;

    int Width() const;
    int Height() const;
    TCursor Cursor() const { return FCursor; }
    // Takes effect at once; crDefault gives the window under the mouse its own cursor back.
    void SetCursor(TCursor c);

    const std::vector<TForm*>& Forms() const { return FForms; }
    int FormCount() const { return int(FForms.size()); }
    TForm* ActiveForm() const { return FActiveForm; }

    // Kept by the forms themselves.
    void AddForm(TForm* f);
    void RemoveForm(TForm* f);
    void SetActiveForm(TForm* f) { FActiveForm = f; }

    // Ends the screen object; the next Screen() makes a fresh one (for tests).
    static void Shutdown();

private:
    std::vector<TForm*> FForms;
    TForm* FActiveForm = nullptr;
    TCursor FCursor = crDefault;
};

// The program's screen object, made on first use.
TScreen* Screen();

} // namespace qx
