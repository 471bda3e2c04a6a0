/*
 * Lets the user rearrange two orders of a form: the tab order inside one container, and the
 * creation order of components that are neither controls nor menu items. TabOrderOf and
 * CreationOrderOf supply the present order, TOrderDialog moves entries in its own list, and the
 * Make functions turn a changed order into a command. The commands store names and look the
 * components up again when they run.
 */
#include "designer/OrderDialogs.h"

#include "designer/Commands.h"
#include "designer/ComponentTree.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ListBox.h"
#include "ui/Menus.h"
#include "ui/Strings.h"
#include "ui/WinControl.h"

#include <algorithm>

namespace qx {

// Controls that are no TWinControl are skipped. The sort is stable, so equal tab orders keep their
// sequence from Controls().
std::vector<TWinControl*> TabOrderOf(const TWinControl& container) {
    std::vector<TWinControl*> list;
    for (TControl* c : container.Controls())
        if (auto* w = dynamic_cast<TWinControl*>(c)) list.push_back(w);
    std::stable_sort(list.begin(), list.end(), [](const TWinControl* a, const TWinControl* b) {
        return a->TabOrder() < b->TabOrder();
    });
    return list;
}

void ApplyTabOrder(const std::vector<TWinControl*>& order) {
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i]->SetTabOrder(TTabOrder(i));
}

std::vector<TComponent*> CreationOrderOf(const TComponent& root) {
    std::vector<TComponent*> list;
    for (TComponent* c : root.Components())
        if (!c->IsControl() && !dynamic_cast<TMenuItem*>(c)) list.push_back(c);
    return list;
}

// Only the places held by the listed components are dealt out again: with A, B and C at 2, 5 and
// 7, the order C, A, B puts C at 2, A at 5 and B at 7. The owner test must be the same in both
// loops, or next would run past the end of places.
void ApplyCreationOrder(TComponent& root, const std::vector<TComponent*>& order) {
    // The places the components hold now, filled in the new order.
    std::vector<int> places;
    for (TComponent* c : order)
        if (c->Owner() == &root) places.push_back(c->ComponentIndex());
    std::sort(places.begin(), places.end());
    std::size_t next = 0;
    for (TComponent* c : order)
        if (c->Owner() == &root) c->SetComponentIndex(places[next++]);
}

namespace {

class TTabOrderCommand : public TCommand {
public:
    TTabOrderCommand(TDesignContext ctx, TChildOrder before, std::vector<String> after)
        : FCtx(std::move(ctx)), FBefore(std::move(before)), FAfter(std::move(after)) {}
    void Do() override {
        // When the container is not found, nothing happens. Names in FAfter that find no windowed
        // control are skipped, and the rest are numbered from 0 without a gap.
        auto* container = dynamic_cast<TWinControl*>(FCtx.Find(FBefore.Parent));
        if (!container) return;
        std::vector<TWinControl*> order;
        for (const String& name : FAfter)
            if (auto* w = dynamic_cast<TWinControl*>(FCtx.Find(name))) order.push_back(w);
        ApplyTabOrder(order);
    }
    void Undo() override { RestoreChildOrder(FCtx, FBefore); }
    String Name() const override { return "Tab Order"; }

private:
    TDesignContext FCtx;
    TChildOrder FBefore;
    std::vector<String> FAfter;
};

class TCreationOrderCommand : public TCommand {
public:
    TCreationOrderCommand(TDesignContext ctx, std::vector<String> before, std::vector<String> after)
        : FCtx(std::move(ctx)), FBefore(std::move(before)), FAfter(std::move(after)) {}
    void Do() override { Apply(FAfter); }
    void Undo() override { Apply(FBefore); }
    String Name() const override { return "Creation Order"; }

private:
    // Do and Undo differ only in the list they pass; a name that finds nothing is left out.
    void Apply(const std::vector<String>& names) {
        std::vector<TComponent*> order;
        for (const String& name : names)
            if (TComponent* c = FCtx.Find(name)) order.push_back(c);
        ApplyCreationOrder(*FCtx.Root(), order);
    }
    TDesignContext FCtx;
    std::vector<String> FBefore, FAfter;
};

std::vector<String> NamesOf(const TDesignContext& ctx, const auto& components) {
    std::vector<String> names;
    for (const TComponent* c : components)
        names.push_back(ctx.RefOf(c));
    return names;
}

} // namespace

// Null means that the order is unchanged and there is nothing to run. The old order is captured
// here, so the command has to be made before the new one is applied.
std::unique_ptr<TCommand> MakeTabOrderCommand(const TDesignContext& ctx, TWinControl& container,
                                              const std::vector<TWinControl*>& order) {
    if (order == TabOrderOf(container)) return nullptr;
    return std::make_unique<TTabOrderCommand>(ctx, CaptureChildOrder(ctx, &container),
                                              NamesOf(ctx, order));
}

std::unique_ptr<TCommand> MakeCreationOrderCommand(const TDesignContext& ctx,
                                                   const std::vector<TComponent*>& order) {
    const std::vector<TComponent*> before = CreationOrderOf(*ctx.Root());
    if (order == before) return nullptr;
    return std::make_unique<TCreationOrderCommand>(ctx, NamesOf(ctx, before), NamesOf(ctx, order));
}

TOrderDialog::TOrderDialog(TComponent* owner, const String& caption, const String& prompt,
                           std::vector<TComponent*> items)
    : TForm(owner), FItems(std::move(items)) {
    SetCaption(caption);
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(300);
    SetClientHeight(240);
    auto* label = new TLabel(this);
    label->SetParent(this);
    label->SetBounds(8, 8, 200, 16);
    label->SetCaption(prompt);
    FList = new TListBox(this);
    FList->SetParent(this);
    FList->SetBounds(8, 28, 200, 200);
    FList->SetTabOrder(0);
    // Ctrl+Up and Ctrl+Down move the chosen entry; setting key to 0 marks the key as handled, so
    // the list box does not also move its selection. Other keys pass through untouched.
    FList->OnKeyDown = [this](TObject*, Word& key, TShiftState shift) {
        if (!(shift & ssCtrl) || (key != VK_UP && key != VK_DOWN)) return;
        MoveChosen(key == VK_UP ? -1 : 1);
        key = 0;
    };
    auto button = [this](const String& text, int top) {
        auto* b = new TButton(this);
        b->SetParent(this);
        b->SetBounds(216, top, 76, 25);
        b->SetCaption(text);
        return b;
    };
    FUp = button("&Up", 28);
    FUp->OnClick = [this](TObject*) { MoveChosen(-1); };
    FDown = button("&Down", 60);
    FDown->OnClick = [this](TObject*) { MoveChosen(1); };
    TButton* ok = button("OK", 170);
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    TButton* cancel = button("Cancel", 202);
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    Fill();
    if (!FItems.empty()) FList->SetItemIndex(0);
    SetActiveControl(FList);
}

void TOrderDialog::Fill() {
    // Read first, because Clear loses the selection that is put back at the end.
    const int index = FList->ItemIndex();
    FList->Items()->BeginUpdate();
    FList->Items()->Clear();
    for (TComponent* c : FItems)
        FList->Items()->Add(ComponentTreeLine(*c, 0));
    FList->Items()->EndUpdate();
    FList->SetItemIndex(index);
}

// Line i of the list shows FItems[i], so the two must change together. With nothing selected index
// is -1 and a step down would give 0, a valid target, hence the test of index itself. With three
// items, moving entry 2 down gives 3 and is refused.
void TOrderDialog::MoveChosen(int step) {
    const int index = FList->ItemIndex();
    const int to = index + step;
    if (index < 0 || to < 0 || to >= int(FItems.size())) return;
    std::swap(FItems[std::size_t(index)], FItems[std::size_t(to)]);
    Fill();
    FList->SetItemIndex(to);
}

} // namespace qx
