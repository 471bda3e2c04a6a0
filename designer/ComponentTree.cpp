/*
 * Lists the components of a design form as indented lines and turns a click on a line into a
 * component. Rebuild walks the controls from parent to child into FItems, then adds owned
 * components the walk missed; a line and its item share one index. FUpdating is raised while code
 * changes the list, so that ListClicked reports only choices made by the user. A free notification
 * on the root empties the tree when the root is destroyed.
 */
#include "designer/ComponentTree.h"

#include "ui/ClassRegistry.h"
#include "ui/ListBox.h"
#include "ui/Strings.h"
#include "ui/WinControl.h"

#include <algorithm>

namespace qx {

String ComponentTreeLine(const TComponent& c, int level) {
    const TClassInfo* info = c.ClassInfo();
    return String(std::size_t(2 * level), ' ') + (c.Name().empty() ? "(unnamed)" : c.Name()) +
           ": " + (info ? info->Name : "?");
}

TComponentTree::TComponentTree(TComponent* owner) : TForm(owner) {
    SetCaption("Component Tree");
    SetBorderStyle(bsSizeable);
    SetBounds(0, 0, 200, 300);
    FList = new TListBox(this);
    FList->SetParent(this);
    FList->SetAlign(alClient);
    FList->OnClick = [this](TObject*) { ListClicked(); };
}

void TComponentTree::SetRoot(TComponent* root) {
    // Both sides drop the link, so the former root no longer reports to this tree.
    if (FRoot) {
        FRoot->RemoveFreeNotification(this);
        RemoveFreeNotification(FRoot);
    }
    FRoot = root;
    if (FRoot) FRoot->FreeNotification(this);
    Rebuild();
}

void TComponentTree::Notification(TComponent* component, TOperation operation) {
    TForm::Notification(component, operation);
    if (operation == opRemove && component == FRoot) {
        FRoot = nullptr;
        FItems.clear();
        // While the tree itself is being destroyed, its list box may be gone already.
        if (!Destroying()) FList->Items()->Clear();
    }
}

// A control with another owner is left out together with everything inside it.
void TComponentTree::AddControl(TControl* c, int level) {
    FItems.push_back(c);
    if (auto* w = dynamic_cast<TWinControl*>(c))
        for (TControl* child : w->Controls())
            if (child->Owner() == FRoot) AddControl(child, level + 1);
}

void TComponentTree::Rebuild() {
    FItems.clear();
    if (FRoot) {
        FItems.push_back(FRoot);
        if (auto* w = dynamic_cast<TWinControl*>(FRoot))
            for (TControl* child : w->Controls())
                if (child->Owner() == FRoot) AddControl(child, 1);
        // Owned components not reached through parents: non-visual ones (and controls
        // without a parent), under the form.
        for (TComponent* c : FRoot->Components())
            if (std::find(FItems.begin(), FItems.end(), c) == FItems.end()) FItems.push_back(c);
    }
    const int index = FList->ItemIndex();
    FUpdating = true;
    const std::vector<String> lines = Lines();
    FList->Items()->BeginUpdate();
    FList->Items()->Clear();
    for (const String& line : lines)
        FList->Items()->Add(line);
    FList->Items()->EndUpdate();
    FList->SetItemIndex(std::min(index, int(lines.size()) - 1));
    FUpdating = false;
}

std::vector<String> TComponentTree::Lines() const {
    std::vector<String> lines;
    for (TComponent* c : FItems) {
        int level = 0;
        if (c != FRoot) {
            level = 1;
            // A control directly on the root has level 1, one in a panel on it level 2.
            if (auto* control = dynamic_cast<TControl*>(c))
                for (TWinControl* p = control->Parent(); p && p != FRoot; p = p->Parent())
                    ++level;
        }
        lines.push_back(ComponentTreeLine(*c, level));
    }
    return lines;
}

void TComponentTree::SetSelection(const std::vector<TComponent*>& selection) {
    // Stays -1, no highlight, for an empty selection or a component that is not listed.
    int index = -1;
    if (!selection.empty()) {
        auto it = std::find(FItems.begin(), FItems.end(), selection.front());
        if (it != FItems.end()) index = int(it - FItems.begin());
    }
    FUpdating = true;
    FList->SetItemIndex(index);
    FUpdating = false;
}

void TComponentTree::ListClicked() {
    if (FUpdating) return;
    const int index = FList->ItemIndex();
    if (index < 0 || index >= int(FItems.size())) return;
    if (OnSelect) OnSelect(FItems[std::size_t(index)]);
}

} // namespace qx
