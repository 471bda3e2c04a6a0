/*
 * Shows the properties or events of the selected components as rows of text, and turns what is
 * typed, picked or double-clicked into calls of OnModify and OnSetHandler. SetSelection stores the
 * components, BuildRows reads them into FRows, and UpdateEditors lays one shared edit and its
 * buttons over the row at FItemIndex. Changes go the other way: ApplyEdit checks the text, Modify
 * or SetHandler calls out, and Refresh reads everything back from the components. Each rebuild
 * clears FRows, so a reference to a row must not be used after a call that can lead to one.
 */
#include "designer/PropertyBrowser.h"

#include "rtl/Messages.h"
#include "rtl/Strings.h"
#include "ui/Bitmap.h"
#include "ui/Canvas.h"
#include "ui/CustomControl.h"
#include "ui/Edit.h"
#include "ui/Font.h"
#include "ui/ListBox.h"
#include "ui/MessageBox.h"
#include "ui/Panel.h"
#include "ui/ScrollBar.h"
#include "ui/SpeedButton.h"

#include <algorithm>
#include <cstdlib>

namespace qx {

namespace {

constexpr const char* InspectorCaption = "Object Inspector";
constexpr const char* PageCaptions[] = {"Properties", "Events"};
constexpr const char* FontName = "MS Sans Serif";
constexpr int FontHeight = -11;
constexpr int InitialClientWidth = 220;
constexpr int InitialClientHeight = 360;
constexpr int TitleHeight = 20;
constexpr int TabsHeight = 24;
constexpr int TabWidth = 72;
constexpr int ScrollBarWidth = 16;
// The name column's share of the grid, and the least it keeps.
constexpr int NameColumnPercent = 45;
// NameWidth applies this minimum last, so in a very narrow grid it wins over the room for the
// value column.
constexpr int MinNameColumn = 60;
constexpr int MinValueColumn = 40;
// How near the divider between the columns a press grabs it, in pixels.
constexpr int DividerGrip = 2;
// The +/- box before an expandable row's name.
constexpr int ExpanderSize = 9;
// Kept free on every row, expandable or not, so that names of one level line up.
constexpr int ExpanderRoom = 12;
constexpr int TextMargin = 2;
// The colour swatch before a colour's name.
constexpr int SwatchSize = 10;
// Rows the drop-down shows at most before it scrolls.
constexpr int DropDownRows = 8;

// The kinds whose value can be picked from a list. Callers also check that the property is
// writable before they offer the list.
bool HasDropDown(TEditorKind k) {
    return k == TEditorKind::List || k == TEditorKind::Color || k == TEditorKind::SetItem;
}

// Color is in both groups, so a writable colour row carries a dialog button as well as a drop-down
// button.
bool HasDialog(TEditorKind k) {
    return k == TEditorKind::Color || k == TEditorKind::Font || k == TEditorKind::Picture ||
           k == TEditorKind::Strings;
}

// A small black triangle pointing down, the drop-down button's picture.
void DrawArrowGlyph(TBitmap& glyph) {
    constexpr int W = 7, H = 4;
    glyph.SetWidth(W);
    glyph.SetHeight(H);
    TCanvas* c = glyph.Canvas();
    c->Brush()->SetColor(clSilver);
    c->FillRect({0, 0, W, H});
    // Each line loses a pixel at both ends: 7 pixels at y = 0, then 5, 3 and 1.
    for (int y = 0; y < H; ++y)
        for (int x = y; x < W - y; ++x)
            c->SetPixels(x, y, clBlack);
    glyph.SetTransparentColor(clSilver);
}

} // namespace

// ---- the in-place edit: Tab, Enter, Escape and the arrows are its own ----

class TPropertyBrowser::TInplaceEdit : public TEdit {
public:
    // The inspector is passed on as the owner too, so it frees the edit, and the reference stays
    // valid for the edit's lifetime.
    TInplaceEdit(TPropertyBrowser& inspector) : TEdit(&inspector), FInspector(inspector) {}

protected:
    void WMGetDlgCode(TMessage& m) override {
        TEdit::WMGetDlgCode(m);
        // Adds to the edit's own answer. Without these flags Windows dialog navigation would take
        // Tab, Enter and Escape before KeyDown saw them.
        m.Result |= DLGC_WANTTAB | DLGC_WANTALLKEYS;
    }
    void KeyDown(Word& key, TShiftState shift) override;
    // A double-click on a value steps it, as on the grid.
    void DblClick() override {
        TEdit::DblClick();
        FInspector.Activate(true);
    }

private:
    TPropertyBrowser& FInspector;
};

// ---- the grid: paints the rows, takes the mouse and the keys of the name column ----

class TPropertyBrowser::TGrid : public TCustomControl {
public:
    TGrid(TPropertyBrowser& inspector) : TCustomControl(&inspector), FInspector(inspector) {
        SetTabStop(true);
        SetColor(clBtnFace);
        // Keeps the colour set above from following the parent's.
        SetParentColor(false);
    }

    // The name column: a share of the grid until the divider is dragged, then that width; the
    // value column keeps some room either way.
    int NameWidth() const {
        // In a grid 200 wide the share is 90. At 80 wide it would be 36, which the minimum raises
        // to 60, leaving 20 for the values.
        const int wanted = FNameWidth > 0 ? FNameWidth : ClientWidth() * NameColumnPercent / 100;
        return std::max(MinNameColumn, std::min(wanted, ClientWidth() - MinValueColumn));
    }

protected:
    void WMGetDlgCode(TMessage& m) override {
        // Replaces the inherited answer: the grid handles arrows, Tab, Enter and typed characters
        // itself in KeyDown and KeyPress.
        m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB | DLGC_WANTALLKEYS;
    }

    void Paint() override {
        TPropertyBrowser& in = FInspector;
        TCanvas* c = Canvas();
        c->Font()->Assign(Font());
        c->Brush()->SetColor(clBtnFace);
        c->FillRect(ClientRect());
        const int split = NameWidth();
        // One row more than VisibleRows, which counts whole rows, so that a row cut off by the
        // bottom edge is painted too. With FTopRow 5 and 10 visible, rows 5 to 15 are drawn.
        const int last = std::min(in.RowCount(), in.FTopRow + in.VisibleRows() + 1);
        for (int i = in.FTopRow; i < last; ++i) {
            const TRow& row = in.FRows[std::size_t(i)];
            const TRect r = in.RowRect(i);
            // Both cells stop a pixel short of the row's bottom and leave out the column at split,
            // where the grid lines are drawn.
            const TRect name{r.Left, r.Top, split, r.Bottom - 1};
            const TRect value{split + 1, r.Top, r.Right, r.Bottom - 1};
            const bool selected = i == in.FItemIndex;
            c->Brush()->SetColor(selected ? clHighlight : clBtnFace);
            c->FillRect(name);
            const int indent = TextMargin + row.Level * LevelIndent;
            c->Font()->SetStyle(0);
            c->Font()->SetColor(selected ? clHighlightText : clBtnText);
            c->TextRect(name, indent + ExpanderRoom, r.Top + 1, row.Name);
            if (Expandable(row)) PaintExpander(indent, r.Top, in.Expanded(row), selected);
            // Depends on the focus, which is why DoEnter and DoExit repaint the grid.
            if (selected && Focused()) c->DrawFocusRect(name);
            c->Brush()->SetColor(clBtnFace);
            // Bold marks a value that differs from the default. A row whose components disagree
            // shows no value and is not bold.
            c->Font()->SetStyle(row.Known && !row.Default ? TFontStyles(fsBold) : 0);
            c->Font()->SetColor(clNavy);
            int textX = value.Left + TextMargin;
            if (row.Kind == TEditorKind::Color && row.Known) {
                // A swatch of the colour before its name.
                const TPropRef ref = ResolveProperty(*in.FSelection.front(), row.Path);
                // The colour is read from the first component, since the row keeps text and not
                // the number. That is enough because Known means that all the components gave the
                // same text.
                const TRect swatch{textX, r.Top + 3, textX + SwatchSize, r.Top + 3 + SwatchSize};
                c->FillRect(value);
                c->Brush()->SetColor(clBlack);
                c->FrameRect(swatch);
                c->Brush()->SetColor(TColor(ref.Prop->GetOrd(*ref.Object)));
                c->FillRect({swatch.Left + 1, swatch.Top + 1, swatch.Right - 1, swatch.Bottom - 1});
                c->Brush()->SetColor(clBtnFace);
                textX = swatch.Right + TextMargin;
            }
            c->TextRect(value, textX, r.Top + 1, row.Known ? row.Shown : "");
            c->Pen()->SetColor(clBtnShadow);
            c->MoveTo(0, r.Bottom - 1);
            c->LineTo(r.Right, r.Bottom - 1);
            c->MoveTo(split, r.Top);
            c->LineTo(split, r.Bottom - 1);
        }
    }

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
        TCustomControl::MouseDown(button, shift, x, y);
        if (button != mbLeft) return;
        TPropertyBrowser& in = FInspector;
        FLastX = x;
        // Tested before the row is worked out, so that grabbing the divider neither changes the
        // selection nor applies the edit.
        if (OnDivider(x)) {
            FDragging = true;
            return;
        }
        // Counts from the first row in view: with FTopRow 5, a press in the third row shown gives
        // 7.
        const int index = in.FTopRow + y / RowHeight;
        if (index < 0 || index >= in.RowCount()) {
            SetFocus();
            return;
        }
        // The typed text belongs to the row being left, so it is applied while FItemIndex still
        // names that row. If it is refused, the selection stays there for the user to try again.
        if (index != in.FItemIndex && !in.ApplyEdit()) return;
        in.MoveTo(index);
        // Fetched only now, because ApplyEdit may have rebuilt FRows.
        const TRow& row = in.FRows[std::size_t(index)];
        const int indent = TextMargin + row.Level * LevelIndent;
        // The second press of a double-click does not toggle here: DblClick goes to Activate,
        // which toggles set and object rows itself, and the two would cancel out.
        if (Expandable(row) && x >= indent && x < indent + ExpanderRoom && !(shift & ssDouble)) {
            in.ToggleExpanded(index);
            return;
        }
        // A press on an editable value puts the caret there with the text selected, so typing
        // replaces it. Anywhere else the grid takes the focus and with it the keys.
        if (x > NameWidth() && in.TextEditable(row) && in.FEdit->Visible()) {
            in.FEdit->SetFocus();
            in.FEdit->SelectAll();
        } else {
            SetFocus();
        }
    }

    void MouseMove(TShiftState shift, int x, int y) override {
        TCustomControl::MouseMove(shift, x, y);
        if (FDragging) {
            // Just the lower limit is applied to the stored width. NameWidth applies the upper one
            // when it reads it, so a width cut down by a narrow grid comes back when the grid
            // grows. From here on the percentage is no longer used.
            FNameWidth = std::max(MinNameColumn, x);
            // The edit and the buttons sit at the divider's old place until they are laid out
            // again; this also repaints the grid.
            FInspector.UpdateEditors();
            return;
        }
        SetCursor(OnDivider(x) ? crHSplit : crDefault);
    }

    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override {
        TCustomControl::MouseUp(button, shift, x, y);
        FDragging = false;
    }

    void DblClick() override {
        TCustomControl::DblClick();
        // DblClick gets no position, so the x of the last press tells whether it hit the divider.
        if (!OnDivider(FLastX)) FInspector.Activate(true);
    }

    void KeyDown(Word& key, TShiftState shift) override {
        TPropertyBrowser& in = FInspector;
        // One less than a full page, so that a row of the old page stays in view: 10 visible rows
        // give steps of 9. MoveTo limits the target, so the keys below need no checks at the ends.
        const int page = std::max(1, in.VisibleRows() - 1);
        switch (key) {
        case VK_UP: in.MoveTo(in.FItemIndex - 1); break;
        case VK_DOWN:
            if (shift & ssAlt)
                in.OpenDropDown();
            else
                in.MoveTo(in.FItemIndex + 1);
            break;
        case VK_PRIOR: in.MoveTo(in.FItemIndex - page); break;
        case VK_NEXT: in.MoveTo(in.FItemIndex + page); break;
        case VK_HOME: in.MoveTo(0); break;
        case VK_END: in.MoveTo(in.RowCount() - 1); break;
        case VK_RETURN: in.Activate(false); break;
        case VK_F4: in.OpenDropDown(); break;
        case VK_DELETE: in.ClearPicture(); break;
        // Tab goes from the name to the value, and Tab in the edit comes back here.
        case VK_TAB:
            if (in.FItemIndex >= 0 && in.TextEditable(in.FRows[std::size_t(in.FItemIndex)]) &&
                in.FEdit->Visible()) {
                in.FEdit->SetFocus();
                in.FEdit->SelectAll();
            }
            break;
        default: TCustomControl::KeyDown(key, shift); return;
        }
        // Marks the key as handled. The default branch returns earlier, so that a key passed to
        // the base class is left as that class sets it.
        key = 0;
    }

    void KeyPress(char& key) override {
        TPropertyBrowser& in = FInspector;
        const char ch = key;
        // Every character is swallowed, also when there is no row or the row cannot take it.
        key = 0;
        if (in.FItemIndex < 0) return;
        const TRow& row = in.FRows[std::size_t(in.FItemIndex)];
        if ((ch == '+' || ch == '-') && Expandable(row)) {
            // Toggles just when the state differs from the one asked for, so '+' on an open row
            // and '-' on a closed one do nothing.
            if (in.Expanded(row) != (ch == '+')) in.ToggleExpanded(in.FItemIndex);
            return;
        }
        // Typing on a row starts editing its value with that character.
        if (static_cast<unsigned char>(ch) >= ' ' && in.TextEditable(row) && in.FEdit->Visible()) {
            // Everything is selected first, so the typed character replaces the old value instead
            // of being added to it.
            in.FEdit->SetFocus();
            in.FEdit->SelectAll();
            in.FEdit->SetSelText(String(1, ch));
        }
    }

    void DoEnter() override {
        TCustomControl::DoEnter();
        Invalidate();
    }
    void DoExit() override {
        TCustomControl::DoExit();
        Invalidate();
    }
    void Resize() override {
        TCustomControl::Resize();
        // The place of the divider, the number of visible rows and the scroll range all follow
        // from the grid's size.
        FInspector.UpdateEditors();
    }

private:
    // With a grip of 2 this is a strip 5 pixels wide, from NameWidth() - 2 to NameWidth() + 2.
    bool OnDivider(int x) const { return std::abs(x - NameWidth()) <= DividerGrip; }

    void PaintExpander(int x, int top, bool expanded, bool selected) {
        TCanvas* c = Canvas();
        const int y = top + (RowHeight - ExpanderSize) / 2;
        const TColor ink = selected ? clHighlightText : clBtnText;
        c->Brush()->SetColor(ink);
        c->FrameRect({x, y, x + ExpanderSize, y + ExpanderSize});
        // 9 / 2 = 4, the middle pixel of 0 to 8, so both strokes cross in the centre of the box.
        const int mid = ExpanderSize / 2;
        c->Pen()->SetColor(ink);
        c->MoveTo(x + 2, y + mid);
        c->LineTo(x + ExpanderSize - 2, y + mid);
        // The upright stroke makes the minus of an open row into the plus of a closed one.
        if (!expanded) {
            c->MoveTo(x + mid, y + 2);
            c->LineTo(x + mid, y + ExpanderSize - 2);
        }
    }

    TPropertyBrowser& FInspector;
    int FNameWidth = 0; // 0: the share of the grid
    bool FDragging = false;
    int FLastX = 0;
};

void TPropertyBrowser::TInplaceEdit::KeyDown(Word& key, TShiftState shift) {
    TPropertyBrowser& in = FInspector;
    switch (key) {
    case VK_RETURN:
        key = 0;
        // Enter on an event without a name asks for the default one, as on the grid.
        if (in.FItemIndex >= 0 && in.FRows[std::size_t(in.FItemIndex)].Kind == TEditorKind::Event &&
            Text().empty()) {
            in.Activate(false);
            return;
        }
        // The focus stays in the edit either way; after a success the text is selected, ready to
        // be typed over.
        if (in.ApplyEdit()) SelectAll();
        return;
    case VK_ESCAPE:
        key = 0;
        in.RevertEdit();
        in.FGrid->SetFocus();
        return;
    case VK_TAB:
        key = 0;
        // When the text is refused the focus stays here, so the value can be corrected.
        if (in.ApplyEdit()) in.FGrid->SetFocus();
        return;
    case VK_UP:
    case VK_DOWN:
        // Alt+Down is turned into F4 and leaves the switch, to be handled by the code below it.
        if ((shift & ssAlt) && key == VK_DOWN) key = VK_F4;
        if (key == VK_F4) break;
        if (in.ApplyEdit()) {
            // Moves on only once the text is accepted. The key is still needed for the direction,
            // so it is cleared afterwards.
            in.MoveTo(in.FItemIndex + (key == VK_UP ? -1 : 1));
            // The new row may have no editable text. UpdateEditors has then hidden the edit and
            // given the focus to the grid.
            if (Visible()) {
                SetFocus();
                SelectAll();
            }
        }
        key = 0;
        return;
    default: break;
    }
    // Reached by a plain F4 through the default branch and by Alt+Down through the break.
    if (key == VK_F4) {
        key = 0;
        in.OpenDropDown();
        return;
    }
    TEdit::KeyDown(key, shift);
}

// ---- the inspector ----

TPropertyBrowser::TPropertyBrowser(TComponent* owner) : TForm(owner) {
    SetCaption(InspectorCaption);
    SetBorderStyle(bsSizeable);
    Font()->SetName(FontName);
    Font()->SetHeight(FontHeight);
    SetClientWidth(InitialClientWidth);
    SetClientHeight(InitialClientHeight);

    FTitle = new TPanel(this);
    FTitle->SetName("TitlePanel");
    FTitle->SetAlign(alTop);
    FTitle->SetHeight(TitleHeight);
    FTitle->SetAlignment(taLeftJustify);
    FTitle->SetBevelOuter(bvLowered);
    FTitle->SetParent(this);

    FTabs = new TPanel(this);
    FTabs->SetName("PagePanel");
    FTabs->SetAlign(alTop);
    FTabs->SetHeight(TabsHeight);
    FTabs->SetBevelOuter(bvNone);
    FTabs->SetParent(this);
    // The loop number serves as page, as caption index and as index into FPageButtons, so the two
    // TBrowserPage values must be 0 and 1.
    for (int page = 0; page < 2; ++page) {
        auto* b = new TSpeedButton(this);
        b->SetName(page == ipProperties ? "PropertiesButton" : "EventsButton");
        b->SetCaption(PageCaptions[page]);
        // One group for both buttons: pressing one releases the other.
        b->SetGroupIndex(1);
        b->SetBounds(2 + page * TabWidth, 2, TabWidth, TabsHeight - 4);
        b->SetDown(page == ipProperties);
        b->SetParent(FTabs);
        b->OnClick = [this, page](TObject*) { SetPage(TBrowserPage(page)); };
        FPageButtons[page] = b;
    }

    FScroll = new TScrollBar(this);
    FScroll->SetName("ScrollBar");
    FScroll->SetKind(sbVertical);
    FScroll->SetAlign(alRight);
    FScroll->SetWidth(ScrollBarWidth);
    FScroll->SetTabStop(false);
    FScroll->SetParent(this);
    FScroll->OnChange = [this](TObject*) {
        // UpdateEditors sets the scroll bar itself while FUpdating is true. Without the test, that
        // change would come back here as if the user had scrolled.
        if (!FUpdating) ScrollTo(FScroll->Position());
    };

    FGrid = new TGrid(*this);
    FGrid->SetName("Grid");
    // Takes what the title, the page buttons and the scroll bar leave.
    FGrid->SetAlign(alClient);
    FGrid->SetParent(this);

    FEdit = new TInplaceEdit(*this);
    FEdit->SetName("ValueEdit");
    FEdit->SetAutoSize(false);
    FEdit->SetBorderStyle(bsNone);
    FEdit->SetVisible(false);
    // A child of the grid, like the three buttons below, so RowRect's coordinates can be used for
    // their bounds as they are.
    FEdit->SetParent(FGrid);

    FDropButton = new TSpeedButton(this);
    FDropButton->SetName("DropDownButton");
    DrawArrowGlyph(*FDropButton->Glyph());
    FDropButton->SetVisible(false);
    FDropButton->SetParent(FGrid);
    FDropButton->OnClick = [this](TObject*) { OpenDropDown(); };

    FDialogButton = new TSpeedButton(this);
    FDialogButton->SetName("DialogButton");
    FDialogButton->SetCaption("...");
    FDialogButton->SetVisible(false);
    FDialogButton->SetParent(FGrid);
    FDialogButton->OnClick = [this](TObject*) { OpenDialog(); };

    // The last of the controls that UpdateEditors lays out. That method takes a non-null
    // FClearButton as the sign that the others exist, so a new one must be created before it.
    FClearButton = new TSpeedButton(this);
    FClearButton->SetName("ClearButton");
    FClearButton->SetCaption(A("×"));
    FClearButton->SetHint("Clear");
    FClearButton->SetShowHint(true);
    FClearButton->SetVisible(false);
    FClearButton->SetParent(FGrid);
    FClearButton->OnClick = [this](TObject*) { ClearPicture(); };

    FList = new TListBox(this);
    FList->SetName("DropDownList");
    FList->SetVisible(false);
    // A child of the form and not of the grid, so that it can reach beyond the grid's edges;
    // OpenDropDown converts the coordinates for it.
    FList->SetParent(this);
    FList->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
        // A release that is not on an item leaves the list open.
        if (FList->ItemAtPos({x, y}) >= 0) CloseDropDown(true);
    };
    FList->OnKeyDown = [this](TObject*, Word& key, TShiftState) {
        if (key == VK_RETURN || key == VK_ESCAPE) {
            const bool choose = key == VK_RETURN;
            key = 0;
            CloseDropDown(choose);
        }
    };
    FList->OnExit = [this](TObject*) {
        // Losing the focus closes the list without a choice. CloseDropDown hides the list before
        // it moves the focus, so the exit it causes itself finds the list hidden and stops here.
        if (FList->Visible()) CloseDropDown(false);
    };

    SetActiveControl(FGrid);
    UpdateTitle();
}

TPropertyBrowser::~TPropertyBrowser() {
    // Both sides of the link: the component's list and this one's, which still names it.
    for (TComponent* c : FSelection) {
        c->RemoveFreeNotification(this);
        RemoveFreeNotification(c);
    }
}

void TPropertyBrowser::Notification(TComponent* component, TOperation operation) {
    TForm::Notification(component, operation);
    if (operation != opRemove) return;
    const auto it = std::find(FSelection.begin(), FSelection.end(), component);
    // Notices also arrive for components that are not selected; those leave the rows alone.
    if (it == FSelection.end()) return;
    // Removed before the rows are rebuilt, because BuildRows reads every component in FSelection
    // and this one is going away.
    FSelection.erase(it);
    // While the inspector itself is being destroyed, its title and grid must not be touched any
    // more.
    if (!Destroying()) {
        BuildRows();
        UpdateTitle();
    }
}

void TPropertyBrowser::SetSelection(std::vector<TComponent*> components) {
    // Both sides of the link: the component's list and this one's, which still names it.
    for (TComponent* c : FSelection) {
        c->RemoveFreeNotification(this);
        RemoveFreeNotification(c);
    }
    // Nulls are dropped here because the code that follows uses each component without a test.
    components.erase(std::remove(components.begin(), components.end(), nullptr), components.end());
    FSelection = std::move(components);
    // Asks each component to report its removal, so that Notification can take it out before the
    // pointer goes stale.
    for (TComponent* c : FSelection)
        c->FreeNotification(this);
    if (FList->Visible()) CloseDropDown(false);
    // Copied before BuildRows clears the rows. A member of a set shares the path of its set, so
    // after a change of selection the set's own row is chosen, not the member.
    const String keep = FItemIndex >= 0 ? FRows[std::size_t(FItemIndex)].Path : String();
    FItemIndex = -1;
    BuildRows();
    // The same property stays selected from one component to the next, as in the classic one.
    int index = keep.empty() ? -1 : FindRow(keep);
    // Falls back to the first row when the new components lack the property; with no rows at all
    // the index stays -1.
    if (index < 0 && !FRows.empty()) index = 0;
    FItemIndex = index;
    MakeVisible(FItemIndex);
    UpdateTitle();
    UpdateEditors();
}

void TPropertyBrowser::Refresh() {
    // To be called after the components changed. The selected row keeps its number, limited to the
    // new count, and text typed but not yet applied is replaced by the current value.
    BuildRows();
    UpdateTitle(); // a name may have changed
    UpdateEditors();
}

void TPropertyBrowser::SetPage(TBrowserPage page) {
    if (FList->Visible()) CloseDropDown(false);
    // Done even when the page stays the same, so that the button also agrees when the call came
    // from code and not from a click.
    FPageButtons[page]->SetDown(true);
    if (page == FPage) return;
    FPage = page;
    // Index and scroll position belong to the rows of the other page, so the new one starts at its
    // top.
    FItemIndex = -1;
    FTopRow = 0;
    BuildRows();
    FItemIndex = FRows.empty() ? -1 : 0;
    UpdateEditors();
}

TSpeedButton* TPropertyBrowser::PageButton(TBrowserPage page) const {
    return FPageButtons[page];
}

TEdit* TPropertyBrowser::ValueEdit() const {
    return FEdit;
}

TCustomControl* TPropertyBrowser::Grid() const {
    return FGrid;
}

TPropertyBrowser::TRowInfo TPropertyBrowser::Row(int index) const {
    // at() throws for an index out of range, unlike the unchecked access used elsewhere in this
    // class.
    const TRow& r = FRows.at(std::size_t(index));
    TRowInfo info;
    info.Path = r.Path;
    info.Name = r.Name;
    // Empty when the components disagree, just as the grid paints it.
    info.Value = r.Known ? r.Shown : String();
    info.Level = r.Level;
    info.Expandable = Expandable(r);
    info.Expanded = info.Expandable && Expanded(r);
    info.Bold = r.Known && !r.Default;
    return info;
}

int TPropertyBrowser::FindRow(const String& path, const String& member) const {
    for (std::size_t i = 0; i < FRows.size(); ++i) {
        const TRow& r = FRows[i];
        if (!SameText(r.Path, path)) continue;
        // A set and its members carry the same path, and Bit tells them apart: negative for the
        // property itself, otherwise a member, found by its name. A row inside a collapsed one is
        // not in FRows and gives -1.
        if (member.empty() ? r.Bit < 0 : (r.Bit >= 0 && SameText(r.Name, member))) return int(i);
    }
    return -1;
}

void TPropertyBrowser::SetItemIndex(int index) {
    MoveTo(index);
}

TRect TPropertyBrowser::RowRect(int index) const {
    // In grid coordinates: with FTopRow 5, row 7 starts at 2 * RowHeight. A row scrolled off above
    // gets a negative top.
    const int top = (index - FTopRow) * RowHeight;
    return {0, top, FGrid->ClientWidth(), top + RowHeight};
}

int TPropertyBrowser::ValueColumnX() const {
    // One pixel past the line between the columns.
    return FGrid->NameWidth() + 1;
}

// ---- rows ----

void TPropertyBrowser::BuildRows() {
    FRows.clear();
    if (!FSelection.empty()) {
        if (FPage == ipProperties) {
            // Held as TPersistent, so that AddPropertyRows can call itself with sub-objects, which
            // need not be components.
            std::vector<const TPersistent*> objects(FSelection.begin(), FSelection.end());
            AddPropertyRows(objects, "", 0);
        } else {
            AddEventRows();
        }
    }
    // Keeps the index valid after the list got shorter; with no rows left it becomes -1.
    if (FItemIndex >= int(FRows.size())) FItemIndex = int(FRows.size()) - 1;
    if (FGrid) FGrid->Invalidate();
}

void TPropertyBrowser::AddPropertyRows(const std::vector<const TPersistent*>& objects,
                                       const String& prefix, int level) {
    // The first object supplies the list and the others can just take away from it, so the rows
    // are the properties they all share. The list must not be empty.
    const TClassInfo* cls = objects.front()->ClassInfo();
    if (!cls) return;
    for (const TPropInfo* prop : cls->AllProperties()) {
        if (prop->Kind == TPropKind::Event || !prop->Readable) continue;
        // Names are unique: a shared one would be refused for all but one.
        if (level == 0 && objects.size() > 1 && SameText(prop->Name, "Name")) continue;
        const TEditorKind kind = EditorKindOf(*objects.front(), *prop);
        // Same name is not enough: property kind and editor must agree too, since one row edits
        // the value of all the objects.
        const bool common = std::all_of(objects.begin() + 1, objects.end(), [&](auto* o) {
            const TPropInfo* other =
                o->ClassInfo() ? o->ClassInfo()->FindProperty(prop->Name) : nullptr;
            return other && other->Kind == prop->Kind && EditorKindOf(*o, *other) == kind;
        });
        if (!common) continue;
        TRow row;
        row.Path = prefix + prop->Name;
        row.Name = prop->Name;
        row.Level = level;
        row.Prop = prop;
        row.Kind = kind;
        // Reads through the whole selection by path, not through objects, so Path must lead all
        // the way from the component.
        FillValue(row);
        FRows.push_back(row);
        // Tests the local row, not the element in FRows, which may move as more rows are added.
        if (!Expanded(row)) continue;
        if (kind == TEditorKind::Set) {
            // The position of a name is its bit: the first name stands for 1, the second for 2,
            // the third for 4.
            for (std::size_t bit = 0; bit < prop->Names.size(); ++bit) {
                TRow member;
                member.Path = row.Path;
                member.Name = prop->Names[bit];
                member.Level = level + 1;
                member.Prop = prop;
                member.Kind = TEditorKind::SetItem;
                member.Bit = int(bit);
                FillValue(member);
                FRows.push_back(member);
            }
        } else {
            std::vector<const TPersistent*> subs;
            for (const TPersistent* o : objects)
                if (const TPersistent* sub =
                        o->ClassInfo()->FindProperty(prop->Name)->GetObject(*o))
                    subs.push_back(sub);
            // Goes deeper only when every object has the sub-object. The prefix grows on the way:
            // "Font." in front of a property gives the path that FillValue needs.
            if (subs.size() == objects.size()) AddPropertyRows(subs, row.Path + ".", level + 1);
        }
    }
}

void TPropertyBrowser::AddEventRows() {
    const TClassInfo* cls = FSelection.front()->ClassInfo();
    if (!cls) return;
    for (const TPropInfo* prop : cls->AllProperties()) {
        if (prop->Kind != TPropKind::Event) continue;
        // The event types must match as well, so that one handler can serve all the selected
        // components.
        const bool common = std::all_of(FSelection.begin() + 1, FSelection.end(), [&](auto* c) {
            const TPropInfo* other = c->ClassInfo()->FindProperty(prop->Name);
            return other && other->Kind == TPropKind::Event && other->EventType == prop->EventType;
        });
        if (!common) continue;
        TRow row;
        row.Path = prop->Name;
        row.Name = prop->Name;
        row.Prop = prop;
        row.Kind = TEditorKind::Event;
        FillValue(row);
        FRows.push_back(row);
    }
}

void TPropertyBrowser::FillValue(TRow& row) const {
    String first;
    bool allDefault = true;
    for (std::size_t i = 0; i < FSelection.size(); ++i) {
        const TComponent& c = *FSelection[i];
        String text;
        bool isDefault = true;
        if (row.Kind == TEditorKind::Event) {
            // Without a callback an event counts as having no handler. The cast is there because
            // OnGetHandler takes a component it may change.
            text = OnGetHandler ? OnGetHandler(const_cast<TComponent&>(c), row.Path) : String();
            isDefault = text.empty();
        } else if (row.Kind == TEditorKind::SetItem) {
            const TPropRef ref = ResolveProperty(c, row.Path);
            // A mask in 64 bits: Bit 3 gives 8, and bits above 31 work too.
            const long long bit = 1LL << row.Bit;
            const bool on = ref && (ref.Prop->GetOrd(*ref.Object) & bit);
            text = on ? "True" : "False";
            // A property that is not stored counts as default. One that is stored but has no
            // declared default does not, whatever the bit is.
            isDefault = !row.Prop->Stored ||
                        (row.Prop->HasDefault && bool(row.Prop->DefaultOrd & bit) == on);
        } else {
            // Some kinds show the value of a property inside their object. The text then comes
            // from that inner path, while the default is judged on the outer property.
            const char* inner = InnerPropertyName(row.Kind);
            text = ValueText(c, inner ? row.Path + "." + inner : row.Path);
            isDefault = ValueIsDefault(c, row.Path);
        }
        allDefault = allDefault && isDefault;
        if (i == 0) {
            first = text;
        } else if (text != first) {
            // One differing component is enough: the row goes blank, and Default is set so that it
            // does not look changed.
            row.Known = false;
            row.Value.clear();
            row.Shown.clear();
            row.Default = true;
            return;
        }
    }
    row.Known = !FSelection.empty();
    // Value keeps the text as read, Shown the form for display. They can differ for the kinds
    // handled in the else branch below.
    row.Value = first;
    row.Default = allDefault;
    if (row.Kind == TEditorKind::Event || row.Kind == TEditorKind::SetItem) {
        row.Shown = first;
    } else {
        // The owner of the property in the first component, for the class of its sub-object.
        const TPropRef ref = ResolveProperty(*FSelection.front(), row.Path);
        row.Shown = ref ? ShownText(*ref.Object, *row.Prop, first) : first;
    }
}

bool TPropertyBrowser::Expandable(const TRow& row) {
    return row.Kind == TEditorKind::Set || row.Kind == TEditorKind::Object ||
           row.Kind == TEditorKind::Font;
}

bool TPropertyBrowser::Expanded(const TRow& row) const {
    // Kept by path in upper case and apart from the rows, so an open property stays open after a
    // rebuild and for the next component that has the same path.
    return Expandable(row) && FExpanded.count(AnsiUpperCase(row.Path)) > 0;
}

void TPropertyBrowser::ToggleExpanded(int index) {
    const TRow& row = FRows.at(std::size_t(index));
    if (!Expandable(row)) return;
    // Copied out first; row refers into FRows and is no longer valid after BuildRows.
    const String key = AnsiUpperCase(row.Path);
    // erase returns 0 when the key was not there, and then it is inserted: one line for both
    // directions.
    if (!FExpanded.erase(key)) FExpanded.insert(key);
    // Rows come and go just below this one, so its index still fits after the rebuild.
    FItemIndex = index;
    BuildRows();
    UpdateEditors();
}

bool TPropertyBrowser::TextEditable(const TRow& row) const {
    // Sets, objects and fonts are changed through the rows beneath them or a dialog, not by
    // typing. An event needs no Writable test, since its handler goes through OnSetHandler.
    switch (row.Kind) {
    case TEditorKind::Text:
    case TEditorKind::List:
    case TEditorKind::Color:
    case TEditorKind::SetItem: return row.Prop->Writable;
    case TEditorKind::Event: return true;
    default: return false;
    }
}

void TPropertyBrowser::UpdateTitle() {
    String text;
    // One component gives text such as "Button1: TButton", several give "3 components", and none
    // leaves the title blank.
    if (FSelection.size() == 1)
        text = FSelection.front()->Name() + ": " + FSelection.front()->ClassName();
    else if (FSelection.size() > 1)
        text = IntToStr(static_cast<long long>(FSelection.size())) + " components";
    FTitle->SetCaption(" " + text);
}

int TPropertyBrowser::VisibleRows() const {
    // Whole rows only, and at least 1, so that paging and scroll limits still work in a grid lower
    // than a row.
    return std::max(1, FGrid->ClientHeight() / RowHeight);
}

void TPropertyBrowser::ScrollTo(int top) {
    // The last page stays full: 30 rows with 10 visible allow a top of at most 20.
    const int maxTop = std::max(0, RowCount() - VisibleRows());
    top = std::clamp(top, 0, maxTop);
    if (top == FTopRow) return;
    FTopRow = top;
    UpdateEditors();
    FGrid->Invalidate();
}

void TPropertyBrowser::MakeVisible(int index) {
    if (index < 0) return;
    // Scrolls as little as needed: with 10 rows in view from 0, index 12 gives a top of 3. This
    // changes just FTopRow, so callers lay out the editors afterwards.
    if (index < FTopRow)
        FTopRow = index;
    else if (index >= FTopRow + VisibleRows())
        FTopRow = index - VisibleRows() + 1;
    FTopRow = std::clamp(FTopRow, 0, std::max(0, RowCount() - VisibleRows()));
}

void TPropertyBrowser::MoveTo(int index) {
    if (FRows.empty()) return;
    // Callers may pass an index past either end. Typed text is not applied here and UpdateEditors
    // overwrites it, so a caller that wants to keep it calls ApplyEdit first, as MouseDown does.
    index = std::clamp(index, 0, RowCount() - 1);
    if (FList->Visible()) CloseDropDown(false);
    FItemIndex = index;
    MakeVisible(index);
    UpdateEditors();
    FGrid->Invalidate();
}

void TPropertyBrowser::UpdateEditors() {
    // The grid is sized while the inspector is being built, before its editors exist.
    if (!FClearButton || FUpdating) return;
    // Blocks calls that come back through the scroll bar, focus or size events while the controls
    // are being moved.
    FUpdating = true;
    const int maxTop = std::max(0, RowCount() - VisibleRows());
    // The number of rows or the height may have shrunk since the last time, so the old top can be
    // too large.
    FTopRow = std::clamp(FTopRow, 0, maxTop);
    FScroll->SetParams(FTopRow, 0, maxTop);
    FScroll->SetLargeChange(std::max(1, VisibleRows() - 1));
    FScroll->SetEnabled(maxTop > 0);

    const bool hasRow = FItemIndex >= 0 && FItemIndex < RowCount();
    const TRow* row = hasRow ? &FRows[std::size_t(FItemIndex)] : nullptr;
    // A selected row can be scrolled out of view. It stays selected, but its edit and buttons are
    // hidden.
    const bool inView = hasRow && FItemIndex >= FTopRow && FItemIndex < FTopRow + VisibleRows();
    TRect cell = hasRow ? RowRect(FItemIndex) : TRect{};
    cell.Left = ValueColumnX();
    cell.Bottom -= 1;
    int right = cell.Right;
    // Buttons are square and fill the cell from the right, each one moving right further left. In
    // a cell 15 high that ends at 200, the first starts at 185 and the second at 170; the edit
    // gets what remains.
    auto place = [&](TSpeedButton* b, bool shown) {
        b->SetVisible(shown && inView);
        if (!shown || !inView) return;
        const int w = cell.Height();
        right -= w;
        b->SetBounds(right, cell.Top, w, cell.Height());
    };
    place(FDialogButton, row && HasDialog(row->Kind));
    // Offered unless the picture is known to be the default. Components that disagree get it too,
    // since at least one of them may hold a picture.
    place(FClearButton, row && row->Kind == TEditorKind::Picture && !(row->Known && row->Default));
    place(FDropButton, row && HasDropDown(row->Kind) && row->Prop->Writable);

    const bool editable = row && inView && TextEditable(*row);
    if (editable) {
        FEdit->SetBounds(cell.Left + 1, cell.Top + 1, std::max(1, right - cell.Left - 1),
                         cell.Height() - 1);
        FEdit->SetText(row->Known ? row->Shown : String());
        // ApplyEdit takes the modified flag as the sign of user input, so text set by the
        // inspector must clear it.
        FEdit->SetModified(false);
    } else if (FEdit->Focused()) {
        // Moved before the edit is hidden, so that the keyboard stays with the inspector.
        FGrid->SetFocus();
    }
    FEdit->SetVisible(editable);
    FUpdating = false;
    FGrid->Invalidate();
}

// ---- applying values ----

void TPropertyBrowser::Refuse(const String& message) {
    MessageBox(message, Caption(), MB_OK | MB_ICONEXCLAMATION);
}

void TPropertyBrowser::RevertEdit() {
    if (FItemIndex < 0) return;
    const TRow& row = FRows[std::size_t(FItemIndex)];
    // Puts back the text held in the row, without reading the components again.
    FEdit->SetText(row.Known ? row.Shown : String());
    FEdit->SetModified(false);
}

bool TPropertyBrowser::Modify(const String& path, const String& valueText) {
    // The inspector does not write values itself; without a callback nothing can change, and that
    // counts as a failure.
    if (!OnModify) return false;
    try {
        OnModify(path, valueText);
    } catch (const Exception& e) {
        // The rows are read again before the message appears, so behind it the grid shows what the
        // components really hold.
        Refresh();
        Refuse(e.Message());
        return false;
    }
    Refresh();
    return true;
}

void TPropertyBrowser::SetHandler(const TRow& row, const String& name) {
    if (!OnSetHandler) return;
    try {
        // An empty name is passed on as well. Errors are treated as in Modify, but the caller gets
        // no result.
        OnSetHandler(row.Path, name);
    } catch (const Exception& e) {
        Refresh();
        Refuse(e.Message());
        return;
    }
    Refresh();
}

bool TPropertyBrowser::ApplyEdit() {
    // True means that the caller may go on, and that includes having nothing to apply; false means
    // that the text or the change was refused.
    if (FItemIndex < 0 || !FEdit->Visible()) return true;
    // A copy, because Modify and SetHandler take parts of the row by reference and rebuild FRows
    // in Refresh.
    const TRow row = FRows[std::size_t(FItemIndex)];
    const String typed = FEdit->Text();
    // Text that was not touched, or was typed back to what it was, causes no change. When the
    // components disagree the row has no text to compare with, so any typed text is applied.
    if (!FEdit->Modified() || (row.Known && typed == row.Shown)) return true;
    try {
        if (row.Kind == TEditorKind::Event) {
            const String name = TypedValueText(*row.Prop, typed);
            SetHandler(row, name);
            return true;
        }
        if (row.Kind == TEditorKind::SetItem) {
            // A temporary Boolean property lets TypedValueText check the member's text by the same
            // rules as a real one.
            TPropInfo boolean;
            boolean.Name = row.Name;
            boolean.Kind = TPropKind::Boolean;
            const bool on = TypedValueText(boolean, typed) == "True";
            const TPropRef ref = ResolveProperty(*FSelection.front(), row.Path);
            long long bits = ref.Prop->GetOrd(*ref.Object);
            // The whole set is written, based on the first component's bits: from 5, turning Bit 1
            // on gives 7, and turning Bit 2 off gives 1.
            bits = on ? bits | (1LL << row.Bit) : bits & ~(1LL << row.Bit);
            return Modify(row.Path, SetValueText(*row.Prop, bits));
        }
        return Modify(row.Path, TypedValueText(*row.Prop, typed));
    } catch (const EPropertyValue& e) {
        // The text could not be read as a value, so nothing was passed on; the old text returns
        // before the message is shown.
        RevertEdit();
        Refuse(e.Message());
        return false;
    }
}

void TPropertyBrowser::Activate(bool doubleClick) {
    if (FItemIndex < 0) return;
    // A copy for the same reason as in ApplyEdit: most branches below can rebuild the rows.
    const TRow row = FRows[std::size_t(FItemIndex)];
    switch (row.Kind) {
    case TEditorKind::Event:
        // The handler named now, or the designer's default name for a new one.
        SetHandler(row, row.Known ? row.Value : String());
        return;
    case TEditorKind::Set:
    case TEditorKind::Object: ToggleExpanded(FItemIndex); return;
    case TEditorKind::Font:
        // Enter opens the rows beneath, since the font dialog is reached by a double-click or the
        // button.
        if (doubleClick)
            EditFont(row);
        else
            ToggleExpanded(FItemIndex);
        return;
    case TEditorKind::Picture:
    case TEditorKind::Strings: OpenDialog(); return;
    case TEditorKind::List:
    case TEditorKind::SetItem:
        if (doubleClick && row.Prop->Writable) {
            // A double-click steps to the next value, as in the classic inspector.
            const std::vector<String> choices = row.Kind == TEditorKind::SetItem
                                                    ? std::vector<String>{"False", "True"}
                                                    : ValueChoices(*row.Prop);
            if (choices.empty()) return;
            const auto it = std::find_if(choices.begin(), choices.end(),
                                         [&](const String& s) { return SameText(s, row.Shown); });
            // Wraps around: from "True", the second of two, (1 + 1) % 2 = 0 leads back to "False".
            // A value not in the list, such as the blank of differing components, starts at the
            // first choice.
            const std::size_t next =
                it == choices.end() ? 0 : (it - choices.begin() + 1) % choices.size();
            FEdit->SetText(choices[next]);
            // Set by hand, as ApplyEdit would otherwise ignore text that was not typed. Going
            // through the edit gives a step the same checks as typing.
            FEdit->SetModified(true);
            ApplyEdit();
            return;
        }
        break;
    case TEditorKind::Color:
        if (doubleClick) {
            EditColor(row);
            return;
        }
        break;
    default: break;
    }
    // Where the kinds without an action of their own end, and also Enter on a list, a set member
    // or a colour: the value is opened for typing.
    if (TextEditable(row) && FEdit->Visible()) {
        FEdit->SetFocus();
        FEdit->SelectAll();
    }
}

// ---- the drop-down ----

void TPropertyBrowser::OpenDropDown() {
    if (FItemIndex < 0) return;
    const TRow& row = FRows[std::size_t(FItemIndex)];
    // Alt+Down and F4 come here for any kind of row, so the kind is checked again and not left to
    // the button's visibility.
    if (!HasDropDown(row.Kind) || !row.Prop->Writable) return;
    const std::vector<String> choices = row.Kind == TEditorKind::SetItem
                                            ? std::vector<String>{"False", "True"}
                                            : ValueChoices(*row.Prop);
    if (choices.empty()) return;
    FList->Items()->SetLines(choices);
    const TRect cell = RowRect(FItemIndex);
    // A list of 20 choices is shown 8 at a time, a shorter one at its full length.
    const int rows = std::min(int(choices.size()), DropDownRows);
    const int height = rows * FList->ItemHeight() + 4;
    // The cell is in grid coordinates and the list belongs to the form, so the point goes by way
    // of the screen.
    const TPoint origin = ScreenToClient(FGrid->ClientToScreen({ValueColumnX(), cell.Bottom}));
    // Right below the row at first. In a form 360 high, a list of 108 starting at 300 would end at
    // 408, so it is moved up until its bottom meets the top of the row.
    int top = origin.Y;
    // Above the row when there is no room below it.
    if (top + height > ClientHeight()) top = std::max(0, origin.Y - RowHeight - height);
    FList->SetBounds(origin.X, top, std::max(1, FGrid->ClientWidth() - ValueColumnX()), height);
    int current = -1;
    // Compares with the text in the edit, so a value typed but not yet applied is the one marked.
    // Without a match nothing is marked.
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (SameText(choices[i], FEdit->Text())) current = int(i);
    FList->SetItemIndex(current);
    FList->BringToFront();
    // Shown before it gets the focus, as a hidden window cannot take it.
    FList->SetVisible(true);
    FList->SetFocus();
}

void TPropertyBrowser::CloseDropDown(bool choose) {
    // Choice and text are read before anything else, while the list still has the state the user
    // left it in.
    const int chosen = FList->ItemIndex();
    const String text = chosen >= 0 ? FList->Items()->Strings(chosen) : String();
    FList->SetVisible(false);
    if (FEdit->Visible()) FEdit->SetFocus();
    if (!choose || chosen < 0) return;
    FEdit->SetText(text);
    // A picked item is treated as typed text and takes the same way through ApplyEdit, with its
    // checks and messages.
    FEdit->SetModified(true);
    // The rebuild after a change may have hidden the edit, so it is tested again before the text
    // is selected.
    if (ApplyEdit() && FEdit->Visible()) FEdit->SelectAll();
}

} // namespace qx
