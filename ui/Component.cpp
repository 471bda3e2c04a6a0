#include "ui/Component.h"

#include "rtl/Exceptions.h"
#include "rtl/Strings.h"
#include "ui/ClassRegistry.h"

#include <algorithm>

namespace qx {

String TObject::ClassName() const {
    const TClassInfo* info = ClassInfo();
    return info ? info->Name : String("TObject");
}

namespace {

[[noreturn]] void CannotAssign(const String& source, const String& dest) {
    throw EInvalidOperation(A("Eine ") + source + A(" kann nicht zu einer ") + dest +
                            A(" zugewiesen werden"));
}

} // namespace

void TPersistent::Assign(const TPersistent* source) {
    if (!source) CannotAssign("nil", ClassName());
    source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* dest) const {
    CannotAssign(ClassName(), dest->ClassName());
}

TComponent::TComponent(TComponent* owner) {
    if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
    BeginDestroy();
    // Everyone who asked is told first, then the owned components go.
    std::vector<TComponent*> notifies = FFreeNotifies;
    FFreeNotifies.clear();
    for (TComponent* c : notifies) {
        c->RemoveFreeNotification(this);
        c->Notification(this, opRemove);
    }
    DestroyComponents();
    if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::BeginDestroy() {
    if (FComponentState & csDestroying) return;
    FComponentState |= csDestroying;
    for (TComponent* c : FComponents)
        c->BeginDestroy();
}

void TComponent::DestroyComponents() {
    while (!FComponents.empty()) {
        TComponent* c = FComponents.back();
        RemoveComponent(c);
        delete c;
    }
}

TComponent* TComponent::FindComponent(const String& name) const {
    if (name.empty()) return nullptr;
    for (TComponent* c : FComponents)
        if (SameText(c->FName, name)) return c;
    return nullptr;
}

void TComponent::SetName(const String& name) {
    FName = name;
}

void TComponent::InsertComponent(TComponent* c) {
    if (c->FOwner) c->FOwner->RemoveComponent(c);
    FComponents.push_back(c);
    c->FOwner = this;
    if (FComponentState & csLoading) c->FComponentState |= csLoading;
    NotifyAll(c, opInsert);
}

void TComponent::RemoveComponent(TComponent* c) {
    auto it = std::find(FComponents.begin(), FComponents.end(), c);
    if (it == FComponents.end()) return;
    NotifyAll(c, opRemove);
    FComponents.erase(std::find(FComponents.begin(), FComponents.end(), c));
    c->FOwner = nullptr;
}

// The owner and every component it owns learn about an insertion or removal, as the owner's
// Notification passes it on.
void TComponent::NotifyAll(TComponent* component, TOperation operation) {
    Notification(component, operation);
}

void TComponent::Notification(TComponent* component, TOperation operation) {
    if (operation == opRemove) RemoveFreeNotification(component);
    std::vector<TComponent*> owned = FComponents;
    for (TComponent* c : owned)
        if (c != component &&
            std::find(FComponents.begin(), FComponents.end(), c) != FComponents.end())
            c->Notification(component, operation);
}

void TComponent::FreeNotification(TComponent* c) {
    if (!c || c == this) return;
    if (FOwner && c->FOwner == FOwner) return; // the common owner tells both anyway
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), c) == FFreeNotifies.end())
        FFreeNotifies.push_back(c);
    if (std::find(c->FFreeNotifies.begin(), c->FFreeNotifies.end(), this) == c->FFreeNotifies.end())
        c->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* c) {
    FFreeNotifies.erase(std::remove(FFreeNotifies.begin(), FFreeNotifies.end(), c),
                        FFreeNotifies.end());
}

void TComponent::SetLoading(bool loading) {
    if (loading)
        FComponentState |= csLoading | csReading;
    else
        FComponentState &= ~(csLoading | csReading);
}

void TComponent::Loaded() {
    FComponentState &= ~csLoading;
}

void TComponent::SetDesigning(bool designing) {
    if (designing)
        FComponentState |= csDesigning;
    else
        FComponentState &= ~csDesigning;
    for (TComponent* c : FComponents)
        c->SetDesigning(designing);
}

} // namespace qx
