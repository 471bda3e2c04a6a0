#pragma once

// Undo and redo of the designer's changes: each change is a command that can do and undo
// itself. Commands name the components of the form by their names, not by pointer (anyone may
// delete a component meanwhile); the stack is linear, so a name always means, when a command
// runs, what it meant when the command was made. Only what a delete took out of the form does a
// command hold itself, until it comes back. Undoing a command gives back the form
// description's bytes as they were before it (the tests hold the text before against after).

#include "gfx/Geometry.h"
#include "rtl/Types.h"

#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace qx {

class TComponent;
class TControl;
class TForm;
class TWinControl;
class TDesignDocument;

class TCommand {
public:
    virtual ~TCommand();
    virtual void Do() = 0;
    virtual void Undo() = 0;
    virtual String Name() const = 0;
};

// Many levels; running or pushing a command forgets what was undone.
class TUndoStack {
public:
    // Does the command and keeps it; a command that raises is not kept.
    void Run(std::unique_ptr<TCommand> command);
    // Keeps a command whose change is made already (a drag moved the controls live).
    void Push(std::unique_ptr<TCommand> command);
    bool CanUndo() const { return !FDone.empty(); }
    bool CanRedo() const { return !FUndone.empty(); }
    void Undo();
    void Redo();
    // What Undo and Redo would do ("Move"), empty when nothing.
    String UndoName() const;
    String RedoName() const;
    void Clear();
    int Count() const { return int(FDone.size()); }
    std::function<void()> OnChange;

private:
    void Changed();
    std::vector<std::unique_ptr<TCommand>> FDone, FUndone;
};

// What the commands work on: the document, and who must hear of a component before it goes
// (the surface's selection).
struct TDesignContext {
    TDesignDocument* Doc = nullptr;
    std::function<void(TComponent*)> Removing;
    // A hidden window where deleted controls wait (null: without a parent).
    TWinControl* Limbo = nullptr;

    TForm* Root() const;
    // A component of the design form by name; "" is the form itself. Null when none.
    TComponent* Find(const String& name) const;
    // The name a command keeps for a component: "" for the form.
    String RefOf(const TComponent* c) const;
};

// Where a parent's children lie: their order (z-order) and tab order, by name.
struct TChildOrder {
    String Parent;
    std::vector<String> Children;
    std::vector<String> Tabs;
};
TChildOrder CaptureChildOrder(const TDesignContext& ctx, const TComponent* parent);
void RestoreChildOrder(const TDesignContext& ctx, const TChildOrder& order);

// Bounds and parents of controls (and the design positions of non-visual components), before
// and after: move, size, re-parent, align.
class TLayoutCommand : public TCommand {
public:
    struct Entry {
        String Target;
        String OldParent, NewParent;
        TRect OldBounds, NewBounds;
    };
    // `before` holds the child orders of every parent involved as they were; the command takes
    // the ones after from the form when it is made (the change is done) and on its first Do.
    TLayoutCommand(TDesignContext ctx, String name, std::vector<Entry> entries,
                   std::vector<TChildOrder> before);
    // For a change not made yet: the orders after are taken on the first Do.
    static std::unique_ptr<TLayoutCommand> Planned(TDesignContext ctx, String name,
                                                   std::vector<Entry> entries);
    void Do() override;
    void Undo() override;
    String Name() const override { return FName; }
    // Captures the orders after, once the change is made (by Do or by whoever made it).
    void CaptureAfter();

private:
    void Apply(bool forward);
    TDesignContext FCtx;
    String FName;
    std::vector<Entry> FEntries;
    std::vector<TChildOrder> FBefore, FAfter;
};

// The bounds (or the design position) of a component, in its parent's client coordinates.
TRect ComponentBounds(const TComponent* c);
void SetComponentBounds(TComponent* c, const TRect& r);

// One property of several components, old and new value text per target. Side effects of a
// setter (ParentFont turned off by a font change) are undone too: the command keeps every
// property of the targets as it was and puts back what changed.
class TPropertyCommand : public TCommand {
public:
    TPropertyCommand(TDesignContext ctx, std::span<TComponent* const> targets, String path,
                     String valueText);
    void Do() override;
    void Undo() override;
    String Name() const override { return "Property " + FPath; }

private:
    struct Target {
        String Before, After; // its name before and after (a Name edit renames)
        std::vector<std::pair<String, String>> Old; // every property path and its text
    };
    void UndoTarget(Target& t);
    TDesignContext FCtx;
    std::vector<Target> FTargets;
    String FPath, FValue;
};

// The handler name of an event.
class TEventCommand : public TCommand {
public:
    TEventCommand(TDesignContext ctx, TComponent& c, String event, String handler);
    void Do() override;
    void Undo() override;
    String Name() const override { return "Event " + FEvent; }

private:
    TDesignContext FCtx;
    String FTarget, FEvent, FOld, FNew;
};

// Components that come (place, paste) or go (delete, cut). Going, they are taken out of the
// form whole and kept by the command (which deletes them when it goes); coming back, they
// return to their parent, their place among its children, their creation order and the
// references other components held to them, and the document still knows them as it did.
class TComponentsCommand : public TCommand {
public:
    enum TKind { Insert, Remove };
    // Taken from the form as it is: for Remove before the change, for Insert after it.
    TComponentsCommand(TDesignContext ctx, TKind kind, String name,
                       std::span<TComponent* const> parts);
    ~TComponentsCommand() override;
    TComponentsCommand(const TComponentsCommand&) = delete;
    TComponentsCommand& operator=(const TComponentsCommand&) = delete;
    void Do() override;
    void Undo() override;
    String Name() const override { return FName; }

private:
    struct Part {
        String Name, Parent;
    };
    struct Reference {
        String Holder, Path, Text;
    };
    void Restore();
    void Take();
    void CaptureReferences();
    TDesignContext FCtx;
    TKind FKind;
    String FName;
    std::vector<Part> FParts;
    std::vector<TChildOrder> FOrders;
    std::vector<String> FCreationOrder; // every component of the form, by name
    std::vector<Reference> FReferences; // other components' references to the parts
    std::vector<TComponent*> FDetached; // while out of the form: the parts and their insides
    std::vector<TRect> FDetachedBounds; // their bounds then
};

// Several commands as one (paste then move, a drop with re-parenting).
class TCompoundCommand : public TCommand {
public:
    explicit TCompoundCommand(String name) : FName(std::move(name)) {}
    void Add(std::unique_ptr<TCommand> command) { FParts.push_back(std::move(command)); }
    void Do() override;
    void Undo() override;
    String Name() const override { return FName; }

private:
    String FName;
    std::vector<std::unique_ptr<TCommand>> FParts;
};

// The top-level ones of a selection: those whose parent (or owner chain) is not selected too.
std::vector<TComponent*> TopLevelParts(std::span<TComponent* const> selection);

} // namespace qx
