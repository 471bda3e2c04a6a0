#pragma once

#include "ui/Form.h"

#include <vector>

namespace qx {

class TButton;
class TLabel;

// The string list editor of the inspector: the lines in an editable text area, their count
// beside it, OK and Cancel. Keys in the text: characters, Enter splits a line, Backspace and
// Delete join lines at their ends, arrows, Home, End; Ctrl+Enter is OK, Escape Cancel.
class TStringsEditor : public TForm {
public:
    explicit TStringsEditor(TComponent* owner);
    ~TStringsEditor() override;

    std::vector<String> Lines() const;
    void SetLines(const std::vector<String>& lines);
    TWinControl* TextArea() const;

    // Shows the editor modally on `lines`; true and the new lines with OK.
    static bool Execute(std::vector<String>& lines, const String& caption);

private:
    class TLinesEdit;
    void UpdateCount();

    TLinesEdit* FText = nullptr;
    TLabel* FCount = nullptr;
};

} // namespace qx
