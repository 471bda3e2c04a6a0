#pragma once

#include "ui/Object.h"

#include <cstdint>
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
// Notification, and clear their pointer there.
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

    const String& Name() const { return FName; }
    virtual void SetName(const String& name);
    Longint Tag() const { return FTag; }
    void SetTag(Longint tag) { FTag = tag; }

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
    // The form reader gives a component read inside another one that one as its parent (a
    // control's Parent); components that have no parent ignore it.
    virtual void SetParentComponent(TComponent* parent) { (void)parent; }
    virtual bool IsControl() const { return false; }
    // Marks the start of destruction for this component and everything it owns.
    void BeginDestroy();

    const TClassInfo* ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

protected:
    virtual void Notification(TComponent* component, TOperation operation);
    void SetDesigning(bool designing);
    // Deletes the owned components now. Derived classes whose parts the owned components still
    // use (a control's children) call this first in their destructor, while they are whole.
    void DestroyComponents();

private:
    void NotifyAll(TComponent* component, TOperation operation);

    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    String FName;
    Longint FTag = 0;
    TComponentState FComponentState = 0;
};

// Deletes a component (the classic Free): safe for null.
inline void FreeAndNil(TComponent*& c) {
    delete c;
    c = nullptr;
}

} // namespace qx
