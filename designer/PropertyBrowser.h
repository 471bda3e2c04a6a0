#pragma once

// The object inspector: a tool window listing the published properties of the selected
// components on its Properties page and their events on its Events page, in a two-column grid
// (name | value) with an editor for each kind of property (designer/PropertyEditors.h).
//
// Keyboard: Up/Down/PgUp/PgDn/Home/End move between rows; Enter edits the value (or expands a
// set or an object, opens the dialog of a font, picture or string list, names an event's
// handler); Tab goes from the name column to the value's edit and back; in the edit Enter
// applies, Escape puts the old value back, Up/Down apply and move; Alt+Down or F4 opens the
// drop-down of a Boolean, enumeration or colour; "+" and "-" expand and collapse; Delete (or
// the button beside "...") clears a picture. The divider between the columns can be dragged. A
// value is applied by Enter, Tab, Up/Down or a click on another row, not by the focus leaving for
// another window.

#include "designer/PropertyEditors.h"
#include "ui/Form.h"

#include <functional>
#include <set>
#include <vector>

namespace qx {

class TCustomControl;
class TEdit;
class TListBox;
class TPanel;
class TScrollBar;
class TSpeedButton;

enum TBrowserPage { ipProperties, ipEvents };

class TPropertyBrowser : public TForm {
public:
    // The grid's row height and the indent of each level of a nested row, in pixels.
    static constexpr int RowHeight = 16;
    static constexpr int LevelIndent = 10;

    explicit TPropertyBrowser(TComponent* owner);
    ~TPropertyBrowser() override;

    // Common properties of all: the same name and kind in each, a value shown where all agree.
    void SetSelection(std::vector<TComponent*> components);
    const std::vector<TComponent*>& Selection() const { return FSelection; }
    // Values changed elsewhere (undo, a drag on the form): the rows read them again.
    void Refresh();

    TBrowserPage Page() const { return FPage; }
    void SetPage(TBrowserPage page);

    // A value edited: the designer applies it (undoably) to every selected component. It may
    // raise an Exception for a value the component refuses; the inspector shows its message
    // and keeps the old value.
    std::function<void(const String& path, const String& valueText)> OnModify;
    // Events page: the handler name shown, and a double-click (or Enter) on an event, which
    // passes "" for the designer's default name when it has none (its own name when it has
    // one), or a name typed (an identifier; other text is refused with a message).
    std::function<String(TComponent& c, const String& event)> OnGetHandler;
    std::function<void(const String& event, const String& handlerOrEmpty)> OnSetHandler;

    // The rows as shown, for the designer's scripts and tests.
    struct TRowInfo {
        String Path;  // "Font.Style"; a set member's row has its set's path
        String Name;  // "Style", or a set member's name "fsBold"
        String Value; // as shown; empty where the selected components disagree
        int Level = 0;
        bool Expandable = false;
        bool Expanded = false;
        bool Bold = false; // not the stored default
    };
    int RowCount() const { return int(FRows.size()); }
    TRowInfo Row(int index) const;
    // The first row of that path (a set member's: of its name), -1 when none.
    int FindRow(const String& path, const String& member = "") const;
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int index);
    // Where a row lies on the grid, in the grid's client coordinates (outside it when scrolled
    // out of view), and the value column's left edge.
    TRect RowRect(int index) const;
    int ValueColumnX() const;
    TCustomControl* Grid() const;
    TEdit* ValueEdit() const;
    TListBox* DropDownList() const { return FList; }
    TSpeedButton* PageButton(TBrowserPage page) const;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    class TGrid;
    class TInplaceEdit;
    friend class TGrid;
    friend class TInplaceEdit;

    struct TRow {
        String Path;
        String Name;
        int Level = 0;
        const TPropInfo* Prop = nullptr;
        TEditorKind Kind = TEditorKind::Text;
        int Bit = -1; // a set member's bit
        String Value; // the description text where all agree
        String Shown;
        bool Known = false;
        bool Default = true;
    };

    void BuildRows();
    void AddPropertyRows(const std::vector<const TPersistent*>& objects, const String& prefix,
                         int level);
    void AddEventRows();
    void FillValue(TRow& row) const;
    static bool Expandable(const TRow& row);
    bool Expanded(const TRow& row) const;
    void ToggleExpanded(int index);
    bool TextEditable(const TRow& row) const;
    void UpdateTitle();
    // Places the edit, the buttons and the scroll bar for the rows and the selected row.
    void UpdateEditors();
    void ScrollTo(int top);
    int VisibleRows() const;
    void MakeVisible(int index);
    void MoveTo(int index);

    // The edit's text applied to the selected row; false (and the old value back) when it is
    // refused.
    bool ApplyEdit();
    bool Modify(const String& path, const String& valueText);
    void SetHandler(const TRow& row, const String& name);
    void Refuse(const String& message);
    void RevertEdit();
    // Enter or a double-click on the selected row (not on its edit).
    void Activate(bool doubleClick);
    void OpenDropDown();
    void CloseDropDown(bool choose);
    void OpenDialog();
    void ClearPicture();
    void EditColor(const TRow& row);
    void EditFont(const TRow& row);
    void EditPicture(const TRow& row);
    void EditStrings(const TRow& row);

    std::vector<TComponent*> FSelection;
    std::vector<TRow> FRows;
    std::set<String> FExpanded; // paths of expanded rows, kept across selections
    TBrowserPage FPage = ipProperties;
    int FItemIndex = -1;
    int FTopRow = 0;
    bool FUpdating = false;

    TPanel* FTitle = nullptr;
    TPanel* FTabs = nullptr;
    TSpeedButton* FPageButtons[2] = {};
    TScrollBar* FScroll = nullptr;
    TGrid* FGrid = nullptr;
    TInplaceEdit* FEdit = nullptr;
    TSpeedButton* FDropButton = nullptr;
    TSpeedButton* FDialogButton = nullptr;
    TSpeedButton* FClearButton = nullptr; // a picture's
    TListBox* FList = nullptr;
};

} // namespace qx
