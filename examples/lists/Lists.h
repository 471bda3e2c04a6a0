#pragma once

// Unit Lists: two lists of fruit. Entries move from one list to the other by drag and drop or
// through the menu bar (with short cuts); a right click on a list opens its popup menu.

#include "ui/Control.h"
#include "ui/Form.h"

namespace qx {

class TLabel;
class TListBox;
class TMainMenu;
class TMenuItem;
class TPopupMenu;

class TfrmLists : public TForm {
public:
    explicit TfrmLists(TComponent* owner);

    QX_DECLARE_CLASSINFO

    TListBox* lstLeft = nullptr;
    TListBox* lstRight = nullptr;
    TLabel* lblStatus = nullptr;
    TMainMenu* mnuMain = nullptr;
    TMenuItem* mnuSorted = nullptr;
    TPopupMenu* mnuList = nullptr;

    void lstMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void lstDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State,
                     bool& Accept);
    void lstDragDrop(TObject* Sender, TObject* Source, int X, int Y);
    void mnuNewClick(TObject* Sender);
    void mnuExitClick(TObject* Sender);
    void mnuToRightClick(TObject* Sender);
    void mnuToLeftClick(TObject* Sender);
    void mnuSortedClick(TObject* Sender);
    void mnuAllRightClick(TObject* Sender);
    void mnuAllLeftClick(TObject* Sender);
    void mnuClearClick(TObject* Sender);

private:
    // Moves the selected entry (or all) of `from` to the end of `to`.
    void MoveSelected(TListBox* from, TListBox* to);
    void MoveAll(TListBox* from, TListBox* to);
    void ShowCount();
};

int ListsMain();

} // namespace qx
