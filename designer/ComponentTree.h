#pragma once

// The component tree: every component of the design form in a list, indented by parent
// (controls under their parent in child order, non-visual components under the form), so that
// controls that are hidden, tiny or covered can be selected by clicking their line.

#include "ui/Form.h"

#include <functional>
#include <vector>

namespace qx {

class TListBox;

class TComponentTree : public TForm {
public:
    explicit TComponentTree(TComponent* owner);

    // The form whose components are listed (null: none); the list is built again.
    void SetRoot(TComponent* root);
    // Builds the list again (components added, removed, renamed or moved to another parent).
    void Rebuild();
    // Highlights the line of the first of these, without firing OnSelect.
    void SetSelection(const std::vector<TComponent*>& selection);

    // The components in list order; the line of each is Lines()[i].
    const std::vector<TComponent*>& Items() const { return FItems; }
    std::vector<String> Lines() const;
    TListBox* List() const { return FList; }

    // A line clicked (or chosen with the keys): the component on it.
    std::function<void(TComponent* c)> OnSelect;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    void AddControl(TControl* c, int level);
    void ListClicked();

    TListBox* FList = nullptr;
    TComponent* FRoot = nullptr;
    std::vector<TComponent*> FItems;
    bool FUpdating = false;
};

// The line of one component: "Name: TClass" indented two blanks per level.
String ComponentTreeLine(const TComponent& c, int level);

} // namespace qx
