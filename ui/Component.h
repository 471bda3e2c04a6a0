#pragma once

#include "ui/Object.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace qx {

enum TOperation { opInsert, opRemove };

// ComponentState flags.
enum TComponentStateFlag : std::uint32_t {
    csLoading = 0x01,
    csReading = 0x02,
    csWriting = 0x04,
    csDestroying = 0x08,
    csDesigning = 0x10,
};
using TComponentState = std::uint32_t;

// A component: owns the components created with it as owner and deletes them with itself.
// Components that keep a pointer to another one are told (opRemove) before it goes, through
// Notification, and clear their pointer there. The owner's Notification passes every insertion
// and removal on to its components, in their order, as the classic framework does; a component
// that keeps no pointers to its siblings (a control, a timer) leaves that broadcast with
// SetHearsSiblings(false) and is told only of the components it asked about with
// FreeNotification, so that a form of many components costs the same for each.
class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return FOwner; }
    const std::vector<TComponent*>& Components() const { return FComponents; }
    int ComponentCount() const { return int(FComponents.size()); }
    TComponent* FindComponent(const String& name) const; // among the owned ones, no case
    bool Owns(const TComponent* c) const { return FOwned.contains(c); }
    // The place among the owner's components (creation order); -1 without an owner. Setting it
    // moves the component there, the others keeping their order (the designer's undo puts a
    // restored component back where it was).
    int ComponentIndex() const;
    void SetComponentIndex(int index);

    const String& Name() const { return FName; }
    virtual void SetName(const String& name);
    Longint Tag() const { return FTag; }
    void SetTag(Longint tag) { FTag = tag; }
    // Where the form designer shows a non-visual component's icon, in the form's client area;
    // the classes that have such an icon publish it as Left and Top.
    int DesignLeft() const { return FDesignLeft; }
    void SetDesignLeft(int v) { FDesignLeft = v; }
    int DesignTop() const { return FDesignTop; }
    void SetDesignTop(int v) { FDesignTop = v; }

    TComponentState ComponentState() const { return FComponentState; }
    bool Loading() const { return FComponentState & csLoading; }
    bool Designing() const { return FComponentState & csDesigning; }
    bool Destroying() const { return FComponentState & csDestroying; }

    void InsertComponent(TComponent* c);
    void RemoveComponent(TComponent* c);
    // `c` is told (opRemove) when this component is destroyed, although neither owns the other.
    void FreeNotification(TComponent* c);
    void RemoveFreeNotification(TComponent* c);

    // The form reader sets csLoading before the properties are read and calls Loaded after
    // all components of the form have their properties and references.
    void SetLoading(bool loading);
    virtual void Loaded();
    // Design time (csDesigning), for this component and those it owns: the form reader and the
    // designer set it on what they create.
    void SetDesigning(bool designing);
    // The form reader gives a component read inside another one that one as its parent (a
    // control's Parent); components that have no parent ignore it.
    virtual void SetParentComponent(TComponent* parent) { (void)parent; }
    // The component it was given so (a control's Parent, a menu item's item or menu); a form
    // writer nests it there.
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual bool IsControl() const { return false; }
    // Marks the start of destruction for this component and everything it owns.
    void BeginDestroy();

    const TClassInfo* ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

protected:
    virtual void Notification(TComponent* component, TOperation operation);
    // Whether the owner's broadcast reaches this component (the default) or only what it asked
    // for through FreeNotification.
    void SetHearsSiblings(bool hears);
    bool HearsSiblings() const { return FHearsSiblings; }
    // Deletes the owned components now. Derived classes whose parts the owned components still
    // use (a control's children) call this first in their destructor, while they are whole.
    void DestroyComponents();

private:
    void NotifyAll(TComponent* component, TOperation operation);
    // Whether the owner's broadcast must call this component: it hears it itself or passes it
    // on to components of its own.
    bool Listens() const { return FHearsSiblings || !FListeners.empty(); }
    void UpdateListing();
    void AddListener(TComponent* c);
    void RemoveListener(TComponent* c);

    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
    std::unordered_set<const TComponent*> FOwned;
    // The owned components that Listens(), in the order of FComponents (by FOrder).
    std::vector<TComponent*> FListeners;
    std::uint64_t FListenersChanged = 0; // counts changes, so that a broadcast finds its place
    std::uint64_t FNextOrder = 0;
    std::uint64_t FOrder = 0; // place among the owner's components
    bool FHearsSiblings = true;
    bool FListed = false; // in the owner's FListeners
    std::vector<TComponent*> FFreeNotifies;
    String FName;
    Longint FTag = 0;
    int FDesignLeft = 0;
    int FDesignTop = 0;
    TComponentState FComponentState = 0;
};

// Deletes a component (the classic Free): safe for null.
inline void FreeAndNil(TComponent*& c) {
    delete c;
    c = nullptr;
}

} // namespace qx
