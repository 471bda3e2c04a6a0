/*
 * Moves entries between two list boxes by drag and drop or by menu. The list boxes hold all the
 * data; the form keeps no copy. Drops and the menu's move commands end in MoveSelected or MoveAll,
 * while filling and clearing work on the lists directly. Whichever path changes the contents calls
 * ShowCount afterwards, so the status label agrees with the lists.
 */
#include "Lists.h"

#include "components/RegisterComponents.h"
#include "rtl/Strings.h"
#include "ui/Application.h"
#include "ui/Label.h"
#include "ui/ListBox.h"
#include "ui/Menus.h"
#include "ui/Strings.h"

namespace qx {

namespace {
const char* const Fruit[] = {"Apfel", "Birne", "Kirsche", "Pflaume", "Quitte"};
}

TfrmLists::TfrmLists(TComponent* owner) : TForm(owner) {
    InitFromResource();
}

const TClassInfo& TfrmLists::StaticClassInfo() {
    using F = TfrmLists;
    // The names must match those in the form description. The table is built on the first call and
    // lives until the program ends, so the address given to RegisterClasses stays valid.
    static const TClassInfo info = ClassBuilder<F, TForm>("TfrmLists")
                                       .Field("lstLeft", &F::lstLeft)
                                       .Field("lstRight", &F::lstRight)
                                       .Field("lblStatus", &F::lblStatus)
                                       .Field("mnuMain", &F::mnuMain)
                                       .Field("mnuSorted", &F::mnuSorted)
                                       .Field("mnuList", &F::mnuList)
                                       .Method("lstMouseDown", &F::lstMouseDown)
                                       .Method("lstDragOver", &F::lstDragOver)
                                       .Method("lstDragDrop", &F::lstDragDrop)
                                       .Method("mnuNewClick", &F::mnuNewClick)
                                       .Method("mnuExitClick", &F::mnuExitClick)
                                       .Method("mnuToRightClick", &F::mnuToRightClick)
                                       .Method("mnuToLeftClick", &F::mnuToLeftClick)
                                       .Method("mnuSortedClick", &F::mnuSortedClick)
                                       .Method("mnuAllRightClick", &F::mnuAllRightClick)
                                       .Method("mnuAllLeftClick", &F::mnuAllLeftClick)
                                       .Method("mnuClearClick", &F::mnuClearClick)
                                       .Build();
    return info;
}

// A press on an entry may start a drag; a press that does not move stays a click.
void TfrmLists::lstMouseDown(TObject* Sender, TMouseButton Button, TShiftState, int X, int Y) {
    // The cast is unchecked, so the description may bind this handler to list boxes only.
    auto* list = static_cast<TListBox*>(Sender);
    if (Button == mbLeft && list->ItemAtPos({X, Y}) >= 0) list->BeginDrag(false);
}

// Each list takes entries from the other one only.
void TfrmLists::lstDragOver(TObject* Sender, TObject* Source, int, int, TDragState, bool& Accept) {
    // A drag within one list, or from any other control, matches neither pair and is refused.
    Accept = (Sender == lstLeft && Source == lstRight) || (Sender == lstRight && Source == lstLeft);
}

void TfrmLists::lstDragDrop(TObject* Sender, TObject* Source, int, int) {
    // The casts rely on lstDragOver having accepted just the two lists. The drop position is
    // ignored: what moves is the entry selected in Source.
    MoveSelected(static_cast<TListBox*>(Source), static_cast<TListBox*>(Sender));
}

void TfrmLists::mnuNewClick(TObject*) {
    // Both lists are emptied first, so choosing this again restores the starting stock instead of
    // adding duplicates.
    lstLeft->Items()->Clear();
    lstRight->Items()->Clear();
    for (const char* f : Fruit)
        lstLeft->Items()->Add(f);
    ShowCount();
}

void TfrmLists::mnuExitClick(TObject*) {
    Close();
}

void TfrmLists::mnuToRightClick(TObject*) {
    MoveSelected(lstLeft, lstRight);
}

void TfrmLists::mnuToLeftClick(TObject*) {
    MoveSelected(lstRight, lstLeft);
}

void TfrmLists::mnuSortedClick(TObject*) {
    // The menu item's check mark is the only record of the sort state; it is flipped first and
    // both lists then follow it.
    mnuSorted->SetChecked(!mnuSorted->Checked());
    lstLeft->SetSorted(mnuSorted->Checked());
    lstRight->SetSorted(mnuSorted->Checked());
}

void TfrmLists::mnuAllRightClick(TObject*) {
    MoveAll(lstLeft, lstRight);
}

void TfrmLists::mnuAllLeftClick(TObject*) {
    MoveAll(lstRight, lstLeft);
}

// The popup menu's item: empties the list it was opened on.
void TfrmLists::mnuClearClick(TObject*) {
    // The cast gives null when the menu was not opened on a list box, and then nothing is cleared.
    if (auto* list = dynamic_cast<TListBox*>(mnuList->PopupComponent())) list->Items()->Clear();
    ShowCount();
}

void TfrmLists::MoveSelected(TListBox* from, TListBox* to) {
    int i = from->ItemIndex();
    if (i < 0) return;
    // The text is added before the delete, because afterwards index i no longer refers to this
    // entry.
    to->Items()->Add(from->Items()->Strings(i));
    from->Items()->Delete(i);
    ShowCount();
}

void TfrmLists::MoveAll(TListBox* from, TListBox* to) {
    // Each delete moves the rest up, so index 0 is the next entry: after Apfel goes, Birne is at
    // 0. The two lists must differ, or the count would never reach zero.
    while (from->Items()->Count() > 0) {
        to->Items()->Add(from->Items()->Strings(0));
        from->Items()->Delete(0);
    }
    ShowCount();
}

void TfrmLists::ShowCount() {
    lblStatus->SetCaption("Vorrat: " + IntToStr(lstLeft->Items()->Count()) +
                          ", Korb: " + IntToStr(lstRight->Items()->Count()));
}

int ListsMain() {
    RegisterComponentClasses();
    RegisterClasses({&TfrmLists::StaticClassInfo()});
    Application()->SetTitle("Listen");
    TfrmLists* form = nullptr;
    // An exception from loading the description is not caught here; it passes to the caller.
    Application()->CreateForm(form);
    Application()->Run();
    return 0;
}

} // namespace qx
