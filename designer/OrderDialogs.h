#pragma once

// The tab order dialog (the windowed children of a container, in the order Tab walks them)
// and the creation order dialog (the non-visual components of the form, in the order they
// are created and written): a list with Up and Down buttons, OK and Cancel.

#include "ui/Form.h"

#include <memory>
#include <vector>

namespace qx {

class TButton;
class TCommand;
class TListBox;
struct TDesignContext;

// The windowed children of a container in tab order.
std::vector<TWinControl*> TabOrderOf(const TWinControl& container);
// Gives each control its place in the list as its tab order.
void ApplyTabOrder(const std::vector<TWinControl*>& order);
// The root's non-visual components (neither controls nor menu items) in creation order.
std::vector<TComponent*> CreationOrderOf(const TComponent& root);
// Puts the given components in that order among the places they hold in the root's list.
void ApplyCreationOrder(TComponent& root, const std::vector<TComponent*>& order);

// Undoable changes of either order, run through the surface's undo stack. Like the surface's
// commands they keep names, not pointers, so that they still apply after a delete was undone.
// Null when the order stays as it is.
std::unique_ptr<TCommand> MakeTabOrderCommand(const TDesignContext& ctx, TWinControl& container,
                                              const std::vector<TWinControl*>& order);
std::unique_ptr<TCommand> MakeCreationOrderCommand(const TDesignContext& ctx,
                                                   const std::vector<TComponent*>& order);

// The dialog of either order: components listed as "Name: TClass", the chosen one moved with
// Up and Down (or Ctrl+Up, Ctrl+Down); OK gives the new order.
class TOrderDialog : public TForm {
public:
    TOrderDialog(TComponent* owner, const String& caption, const String& prompt,
                 std::vector<TComponent*> items);

    const std::vector<TComponent*>& Items() const { return FItems; }
    // Moves the chosen line up (-1) or down (+1).
    void MoveChosen(int step);
    TListBox* List() const { return FList; }
    TButton* UpButton() const { return FUp; }
    TButton* DownButton() const { return FDown; }

private:
    void Fill();

    std::vector<TComponent*> FItems;
    TListBox* FList = nullptr;
    TButton* FUp = nullptr;
    TButton* FDown = nullptr;
};

} // namespace qx
