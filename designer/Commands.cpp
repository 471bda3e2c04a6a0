/*
 * Makes, reverts and replays edits to a design form. A command stores component names through
 * RefOf and looks them up again with Find each time it runs, so commands must be undone and redone
 * in stack order. Layout commands keep bounds, parents and child orders, property commands keep a
 * text snapshot of their targets, and component commands hold the removed objects themselves.
 * TUndoStack moves a command between its done and undone lists and fires OnChange once the lists
 * are settled.
 */
#include "designer/Commands.h"

#include "designer/Document.h"
#include "rtl/Strings.h"
#include "ui/ClassRegistry.h"
#include "ui/Form.h"
#include "ui/FormReader.h"
#include "ui/FormWriter.h"

#include <algorithm>
#include <set>

namespace qx {

TCommand::~TCommand() = default;

// -- The stack

void TUndoStack::Run(std::unique_ptr<TCommand> command) {
    // Do runs before anything is stored: if it throws, both lists stay as they were, the redo list
    // included, and OnChange does not fire.
    command->Do();
    Push(std::move(command));
}

void TUndoStack::Push(std::unique_ptr<TCommand> command) {
    FDone.push_back(std::move(command));
    // A new change makes the undone commands unusable, because the names they hold belong to a
    // state that no longer follows. Destroying an undone Insert here also deletes the components
    // it still holds.
    FUndone.clear();
    Changed();
}

void TUndoStack::Undo() {
    if (FDone.empty()) return;
    // The stack owns its commands through unique_ptr, so the command is moved out before the
    // emptied slot is popped.
    std::unique_ptr<TCommand> c = std::move(FDone.back());
    FDone.pop_back();
    c->Undo();
    FUndone.push_back(std::move(c));
    Changed();
}

void TUndoStack::Redo() {
    if (FUndone.empty()) return;
    std::unique_ptr<TCommand> c = std::move(FUndone.back());
    FUndone.pop_back();
    c->Do();
    FDone.push_back(std::move(c));
    Changed();
}

String TUndoStack::UndoName() const {
    return FDone.empty() ? String() : FDone.back()->Name();
}

String TUndoStack::RedoName() const {
    return FUndone.empty() ? String() : FUndone.back()->Name();
}

// Destroys the commands of both lists, and with them the components that a done Remove or an
// undone Insert holds outside the form.
void TUndoStack::Clear() {
    FDone.clear();
    FUndone.clear();
    Changed();
}

// Push, Undo, Redo and Clear call this last, so a listener that asks for CanUndo or RedoName gets
// the new state.
void TUndoStack::Changed() {
    FireEvent(OnChange);
}

// -- Naming components

TForm* TDesignContext::Root() const {
    return Doc->Form();
}

TComponent* TDesignContext::Find(const String& name) const {
    if (name.empty()) return Root();
    return Root()->FindComponent(name);
}

// Null and the form both map to the empty string. Passing that result to Find therefore gives the
// form, which is why a non-visual component's missing parent turns into the form in the child
// orders.
String TDesignContext::RefOf(const TComponent* c) const {
    if (!c || c == Root()) return {};
    return c->Name();
}

// Climbs each control's parent chain and drops the control when an ancestor is selected too, so
// that moving or deleting a panel does not handle its children twice. With Panel1 and the Button1
// inside it selected, only Panel1 comes back. Non-visual components have no chain to climb and
// pass; a component listed twice is returned once, and the selection's order is kept.
std::vector<TComponent*> TopLevelParts(std::span<TComponent* const> selection) {
    std::vector<TComponent*> parts;
    for (TComponent* c : selection) {
        bool inside = false;
        if (c->IsControl())
            for (TControl* p = static_cast<TControl*>(c)->Parent(); p && !inside; p = p->Parent())
                inside = std::find(selection.begin(), selection.end(), p) != selection.end();
        if (!inside && std::find(parts.begin(), parts.end(), c) == parts.end()) parts.push_back(c);
    }
    return parts;
}

// -- Bounds and child order

TRect ComponentBounds(const TComponent* c) {
    if (c->IsControl()) return static_cast<const TControl*>(c)->BoundsRect();
    // A non-visual component has a place but no size, so two such rectangles are equal exactly
    // when the positions are.
    return Bounds(c->DesignLeft(), c->DesignTop(), 0, 0);
}

void SetComponentBounds(TComponent* c, const TRect& r) {
    if (c->IsControl()) {
        static_cast<TControl*>(c)->SetBoundsRect(r);
        return;
    }
    // Only the corner counts for a non-visual component; Right and Bottom are ignored.
    c->SetDesignLeft(r.Left);
    c->SetDesignTop(r.Top);
}

TChildOrder CaptureChildOrder(const TDesignContext& ctx, const TComponent* parent) {
    TChildOrder order;
    order.Parent = ctx.RefOf(parent);
    auto* w = dynamic_cast<const TWinControl*>(parent);
    // A parent that is not a windowed control gives an order with empty lists, and restoring that
    // one changes nothing.
    if (!w) return order;
    for (TControl* c : w->Controls())
        order.Children.push_back(c->Name());
    // The tab list as the parent keeps it: every windowed child by its TabOrder.
    std::vector<std::pair<int, String>> byTab;
    for (TControl* c : w->Controls())
        if (c->IsWindowed())
            byTab.emplace_back(static_cast<TWinControl*>(c)->TabOrder(), c->Name());
    // Pairs compare by TabOrder first; the name decides only between equal numbers.
    std::sort(byTab.begin(), byTab.end());
    for (auto& [tab, name] : byTab)
        order.Tabs.push_back(name);
    return order;
}

// Works by name and passes over children that are gone or now lie in another parent, so parents
// must be put right before this is called. To get A B C D from A C B D, the first mismatch is at
// index 1; bringing B, C and D to the front in turn gives A C D B, A D B C and then A B C D.
void RestoreChildOrder(const TDesignContext& ctx, const TChildOrder& order) {
    auto* w = dynamic_cast<TWinControl*>(ctx.Find(order.Parent));
    if (!w) return;
    // From the first child out of place on, each is brought to the front in turn.
    std::size_t first = 0;
    const auto& now = w->Controls();
    while (first < order.Children.size() && first < now.size() &&
           SameText(now[first]->Name(), order.Children[first]))
        ++first;
    for (std::size_t i = first; i < order.Children.size(); ++i)
        if (auto* c = dynamic_cast<TControl*>(ctx.Find(order.Children[i])); c && c->Parent() == w)
            c->BringToFront();
    // Positions are handed out from 0 upwards, and a child that already has its number is left
    // alone.
    for (std::size_t i = 0; i < order.Tabs.size(); ++i)
        if (auto* c = dynamic_cast<TWinControl*>(ctx.Find(order.Tabs[i])); c && c->Parent() == w)
            if (c->TabOrder() != int(i)) c->SetTabOrder(int(i));
}

// -- Layout

TLayoutCommand::TLayoutCommand(TDesignContext ctx, String name, std::vector<Entry> entries,
                               std::vector<TChildOrder> before)
    : FCtx(std::move(ctx)), FName(std::move(name)), FEntries(std::move(entries)),
      FBefore(std::move(before)) {
    // For a change that is already made, this records the final orders. Planned calls the
    // constructor too early for that and throws the result away.
    CaptureAfter();
}

std::unique_ptr<TLayoutCommand> TLayoutCommand::Planned(TDesignContext ctx, String name,
                                                        std::vector<Entry> entries) {
    // A set, so a parent shared by several entries is captured once. Old and new parents both
    // count, because a move between them alters the child lists of both.
    std::set<String> parents;
    for (const Entry& e : entries) {
        parents.insert(e.OldParent);
        parents.insert(e.NewParent);
    }
    std::vector<TChildOrder> before;
    for (const String& p : parents)
        before.push_back(CaptureChildOrder(ctx, ctx.Find(p)));
    auto command = std::make_unique<TLayoutCommand>(ctx, std::move(name), std::move(entries),
                                                    std::move(before));
    // The orders just captured are those before the change. The empty list tells Do to capture
    // them again after its first Apply.
    command->FAfter.clear();
    return command;
}

void TLayoutCommand::CaptureAfter() {
    FAfter.clear();
    for (const TChildOrder& b : FBefore)
        FAfter.push_back(CaptureChildOrder(FCtx, FCtx.Find(b.Parent)));
}

void TLayoutCommand::Apply(bool forward) {
    for (const Entry& e : FEntries) {
        TComponent* c = FCtx.Find(e.Target);
        if (!c) continue;
        const String& parent = forward ? e.NewParent : e.OldParent;
        // The parent comes before the bounds, since bounds are relative to the client area of the
        // parent the control ends up in.
        if (c->IsControl() && e.OldParent != e.NewParent)
            if (auto* p = dynamic_cast<TWinControl*>(FCtx.Find(parent)))
                static_cast<TControl*>(c)->SetParent(p);
        SetComponentBounds(c, forward ? e.NewBounds : e.OldBounds);
    }
}

void TLayoutCommand::Do() {
    Apply(true);
    // The first Do of a planned command records the resulting orders. A redo puts the recorded
    // ones back, as Apply itself deals only with parents and bounds.
    if (FAfter.empty())
        CaptureAfter();
    else
        for (const TChildOrder& o : FAfter)
            RestoreChildOrder(FCtx, o);
}

void TLayoutCommand::Undo() {
    // Parents go back first: RestoreChildOrder skips a child that does not lie in the parent it is
    // restoring.
    Apply(false);
    for (const TChildOrder& o : FBefore)
        RestoreChildOrder(FCtx, o);
}

// -- Properties

namespace {

// Every stored, writable property path of an object, sub-objects dotted, events left out.
void CollectPaths(const TPersistent& obj, const String& prefix, std::vector<String>& out,
                  int depth = 0) {
    const TClassInfo* info = obj.ClassInfo();
    // Depth starts at 0, so the longest path has five parts, like A.B.C.D.X. The limit also ends
    // the walk when sub-objects refer back to one another.
    if (!info || depth > 4) return;
    for (const TPropInfo* p : info->AllProperties()) {
        if (p->Kind == TPropKind::Event) continue;
        const String path = prefix + p->Name;
        if (p->Kind == TPropKind::Object) {
            if (!p->GetObject) continue;
            if (const TPersistent* sub = p->GetObject(obj))
                CollectPaths(*sub, path + ".", out, depth + 1);
            continue;
        }
        if (p->Readable && p->Writable) out.push_back(path);
    }
}

// Pairs each path with its text as it is now; PutBack later compares the object with exactly these
// texts.
std::vector<std::pair<String, String>> Snapshot(const TPersistent& obj) {
    std::vector<String> paths;
    CollectPaths(obj, {}, paths);
    std::vector<std::pair<String, String>> values;
    for (const String& p : paths)
        values.emplace_back(p, PropertyText(obj, p));
    return values;
}

// Puts back every property that differs; a few rounds, as one setter may change another
// (ParentFont after Font).
void PutBack(TPersistent& obj, const std::vector<std::pair<String, String>>& values,
             TComponent* root) {
    constexpr int Rounds = 3;
    // A round that writes nothing ends the loop, so an object that is already right costs one pass
    // of comparisons. The cap stops two setters that keep changing each other from running on
    // forever.
    for (int round = 0; round < Rounds; ++round) {
        bool changed = false;
        for (const auto& [path, text] : values) {
            if (SameText(path, "Name")) continue; // put back first, by the caller
            if (PropertyText(obj, path) == text) continue;
            SetPropertyText(obj, path, text, root);
            changed = true;
        }
        if (!changed) return;
    }
}

} // namespace

TPropertyCommand::TPropertyCommand(TDesignContext ctx, std::span<TComponent* const> targets,
                                   String path, String valueText)
    : FCtx(std::move(ctx)), FPath(std::move(path)), FValue(std::move(valueText)) {
    // Both names start out equal, and the snapshot is taken here, so the command has to be built
    // before the property changes.
    for (TComponent* c : targets)
        FTargets.push_back({FCtx.RefOf(c), FCtx.RefOf(c), Snapshot(*c)});
}

void TPropertyCommand::Do() {
    const bool renames = SameText(FPath, "Name");
    std::size_t done = 0;
    try {
        for (; done < FTargets.size(); ++done) {
            Target& t = FTargets[done];
            TComponent* c = FCtx.Find(t.Before);
            if (!c) continue;
            SetPropertyText(*c, FPath, FValue, FCtx.Root());
            // The new name is read back from the component instead of copied from FValue, so
            // UndoTarget looks for the name it really bears. The form is found by the empty string
            // whatever it is called, so its reference stays empty.
            if (renames && !t.Before.empty()) t.After = c->Name();
        }
    } catch (...) {
        // All or nothing: the targets already changed get their values back.
        for (std::size_t i = 0; i < done; ++i)
            UndoTarget(FTargets[i]);
        // Rethrown so that TUndoStack::Run does not keep the command.
        throw;
    }
    if (FCtx.Doc) FCtx.Doc->SetModified(true);
}

void TPropertyCommand::UndoTarget(Target& t) {
    TComponent* c = FCtx.Find(t.After);
    if (!c) return;
    // The name is handled here because PutBack skips it. Once it is back, Before finds the
    // component again, and After is reset to match.
    if (!t.Before.empty() && !SameText(c->Name(), t.Before)) c->SetName(t.Before);
    t.After = t.Before;
    PutBack(*c, t.Old, FCtx.Root());
}

void TPropertyCommand::Undo() {
    for (Target& t : FTargets)
        UndoTarget(t);
}

// -- Events

TEventCommand::TEventCommand(TDesignContext ctx, TComponent& c, String event, String handler)
    : FCtx(std::move(ctx)), FTarget(FCtx.RefOf(&c)), FEvent(std::move(event)),
      FOld(FCtx.Doc->EventHandler(c, FEvent)), FNew(std::move(handler)) {}

// The old handler was read when the command was built, so Do and Undo can alternate any number of
// times. A target that is not found is passed over.
void TEventCommand::Do() {
    if (TComponent* c = FCtx.Find(FTarget)) FCtx.Doc->SetEventHandler(*c, FEvent, FNew);
}

void TEventCommand::Undo() {
    if (TComponent* c = FCtx.Find(FTarget)) FCtx.Doc->SetEventHandler(*c, FEvent, FOld);
}

// -- Components coming and going

TComponentsCommand::TComponentsCommand(TDesignContext ctx, TKind kind, String name,
                                       std::span<TComponent* const> parts)
    : FCtx(std::move(ctx)), FKind(kind), FName(std::move(name)) {
    std::set<String> parents;
    // Only the top-level parts are listed; what lies inside them is gathered by Take when they
    // leave.
    for (TComponent* c : TopLevelParts(parts)) {
        if (c == FCtx.Root()) continue;
        Part p;
        p.Name = c->Name();
        TComponent* parent = c->IsControl() ? static_cast<TControl*>(c)->Parent() : nullptr;
        p.Parent = FCtx.RefOf(parent);
        FParts.push_back(std::move(p));
        if (parent) parents.insert(FCtx.RefOf(parent));
    }
    for (const String& p : parents)
        FOrders.push_back(CaptureChildOrder(FCtx, FCtx.Find(p)));
    // Either kind of command is built while its parts are in the form, so this list includes the
    // parts' own positions, which Restore relies on.
    for (TComponent* c : FCtx.Root()->Components())
        FCreationOrder.push_back(c->Name());
    CaptureReferences();
}

namespace {

// The part and the controls inside it.
void AddSubtree(TComponent* c, std::set<const TComponent*>& out) {
    out.insert(c);
    if (auto* w = dynamic_cast<TWinControl*>(c))
        for (TControl* child : w->Controls())
            AddSubtree(child, out);
}

} // namespace

// The references other components hold to the parts: a delete clears them (opRemove), and
// the parts coming back must find them set again.
void TComponentsCommand::CaptureReferences() {
    std::set<const TComponent*> inside;
    for (const Part& p : FParts)
        if (TComponent* c = FCtx.Find(p.Name)) AddSubtree(c, inside);
    // Only holders that stay in the form are searched; a reference between two parts travels along
    // with the objects.
    std::vector<TComponent*> others{FCtx.Root()};
    for (TComponent* c : FCtx.Root()->Components())
        if (!inside.contains(c)) others.push_back(c);
    for (TComponent* c : others)
        for (const TPropInfo* p : c->ClassInfo()->AllProperties())
            if (p->Kind == TPropKind::Component && p->GetComponent && p->SetComponent &&
                inside.contains(p->GetComponent(*c)))
                FReferences.push_back({FCtx.RefOf(c), p->Name, PropertyText(*c, p->Name)});
}

TComponentsCommand::~TComponentsCommand() {
    // What is out of the form is this command's: the deepest first.
    for (auto it = FDetached.rbegin(); it != FDetached.rend(); ++it)
        delete *it;
}

// Takes the parts out of the form, whole: they keep what the document knows of them (handler
// names, the text they were read from) for their coming back.
void TComponentsCommand::Take() {
    TForm* root = FCtx.Root();
    for (const Part& p : FParts) {
        TComponent* c = FCtx.Find(p.Name);
        if (!c || c == root) continue;
        // The form owns the children too: they go with their parent.
        std::vector<TComponent*> gone{c};
        // An index loop, because the list grows while it is read and iterators would not survive
        // that. A panel comes first, then its children, then theirs. Controls the form does not
        // own are not listed.
        for (std::size_t i = 0; i < gone.size(); ++i)
            if (auto* w = dynamic_cast<TWinControl*>(gone[i]))
                for (TControl* child : w->Controls())
                    if (root->Owns(child)) gone.push_back(child);
        // Announced while the component is still in the form, so the surface can drop its
        // selection entry and icon before the parent changes.
        for (TComponent* g : gone)
            if (FCtx.Removing) FCtx.Removing(g);
        // Only the top part changes its parent; the controls inside keep theirs, so the subtree
        // stays in one piece.
        if (c->IsControl()) static_cast<TControl*>(c)->SetParent(FCtx.Limbo);
        for (TComponent* g : gone) {
            root->RemoveComponent(g);
            // Filled in step with FDetached: the same index in both lists means the same
            // component, and Restore pairs them that way.
            FDetachedBounds.push_back(ComponentBounds(g));
        }
        FDetached.insert(FDetached.end(), gone.begin(), gone.end());
    }
    // Not every holder hears the removal (one that asked for a free notification only).
    for (const Reference& r : FReferences)
        if (TComponent* c = FCtx.Find(r.Holder)) SetPropertyText(*c, r.Path, "nil", root);
    FCtx.Doc->SetModified(true);
}

void TComponentsCommand::Restore() {
    TForm* root = FCtx.Root();
    // Ownership leaves the command first: from here on the form owns the parts, and the destructor
    // must find nothing to delete.
    std::vector<TComponent*> back = std::move(FDetached);
    std::vector<TRect> bounds = std::move(FDetachedBounds);
    FDetached.clear();
    FDetachedBounds.clear();
    // Insertion comes first, because Find looks components up through the form and could not reach
    // the parts before it.
    for (TComponent* c : back)
        root->InsertComponent(c);
    for (const Part& p : FParts) {
        TComponent* c = FCtx.Find(p.Name);
        if (c && c->IsControl())
            if (auto* parent = dynamic_cast<TWinControl*>(FCtx.Find(p.Parent)))
                static_cast<TControl*>(c)->SetParent(parent);
    }
    // A window made anew may size itself to its font (an edit's AutoSize): the bounds as they
    // were.
    for (std::size_t i = 0; i < back.size(); ++i)
        SetComponentBounds(back[i], bounds[i]);
    for (const TChildOrder& o : FOrders)
        RestoreChildOrder(FCtx, o);
    // Creation order: each in turn to its place, the earliest first.
    for (std::size_t i = 0; i < FCreationOrder.size(); ++i)
        if (TComponent* c = FCtx.Find(FCreationOrder[i]); c && c->ComponentIndex() != int(i))
            c->SetComponentIndex(int(i));
    // References are set last, when the parts can be found by name again.
    for (const Reference& r : FReferences)
        if (TComponent* c = FCtx.Find(r.Holder)) SetPropertyText(*c, r.Path, r.Text, root);
    FCtx.Doc->SetModified(true);
}

// Place and Paste push an Insert when its components already exist, so its Do serves as the redo
// that brings back what Undo took.
void TComponentsCommand::Do() {
    if (FKind == Insert)
        Restore();
    else
        Take();
}

void TComponentsCommand::Undo() {
    if (FKind == Insert)
        Take();
    else
        Restore();
}

// -- Compound

void TCompoundCommand::Do() {
    for (auto& c : FParts)
        c->Do();
}

void TCompoundCommand::Undo() {
    // Backwards, because a later part may build on an earlier one: after paste then move, the move
    // must be undone while the pasted component is still in the form.
    for (auto it = FParts.rbegin(); it != FParts.rend(); ++it)
        (*it)->Undo();
}

} // namespace qx
