/*
 * Keeps the ownership tree of components and tells interested ones when another comes or goes. An
 * owner lists its components in creation order, broadcasts opInsert and opRemove through
 * Notification, and deletes what it still owns in its destructor. Only components in FListeners
 * get the broadcast; UpdateListing keeps that list in step and carries a change up the chain of
 * owners. FFreeNotifies links pairs that the broadcast does not cover. The listener searches rely
 * on FListeners being sorted by FOrder.
 */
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

// The source does the copying through its AssignTo, whose base version throws; so a source class
// without an override ends in EInvalidOperation, as does a null source.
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
    // Marks the whole tree first, so a handler told below can already ask Destroying().
    BeginDestroy();
    // Everyone who asked is told first, then the owned components go.
    std::vector<TComponent*> notifies = FFreeNotifies;
    FFreeNotifies.clear();
    for (TComponent* c : notifies) {
        // Drops the other half of the link, so that c does not later notify an object that is
        // gone.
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
        // Detached before the delete, so the destructor of c finds no owner to report to, and the
        // remaining listeners hear opRemove while c is still whole.
        RemoveComponent(c);
        delete c;
    }
}

TComponent* TComponent::FindComponent(const String& name) const {
    // Unnamed components have an empty name and would match.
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
    FOwned.insert(c);
    c->FOwner = this;
    c->FOrder = FNextOrder++;
    // Needs FOwner and FOrder set, as AddListener finds the place by FOrder.
    c->UpdateListing();
    if (FComponentState & csLoading) c->FComponentState |= csLoading;
    // When this runs from the constructor of c, only its TComponent part exists yet; the derived
    // constructors come later.
    NotifyAll(c, opInsert);
}

void TComponent::RemoveComponent(TComponent* c) {
    if (!Owns(c)) return;
    // Told before the removal, so handlers still find c among the components.
    NotifyAll(c, opRemove);
    if (!Owns(c)) return; // a handler took it away already
    // Owned components mostly go from the end (DestroyComponents), so the search starts there.
    auto it = std::find(FComponents.rbegin(), FComponents.rend(), c);
    FComponents.erase(std::next(it).base());
    FOwned.erase(c);
    if (c->FListed) RemoveListener(c);
    c->FListed = false;
    c->FOwner = nullptr;
}

int TComponent::ComponentIndex() const {
    if (!FOwner) return -1;
    const auto& list = FOwner->FComponents;
    return int(std::find(list.begin(), list.end(), this) - list.begin());
}

void TComponent::SetComponentIndex(int index) {
    if (!FOwner) return;
    auto& list = FOwner->FComponents;
    index = std::clamp(index, 0, int(list.size()) - 1);
    const int current = ComponentIndex();
    if (index == current) return;
    // index is the place in the finished list: moving A to 2 in A B C D gives B C A D.
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, this);
    // The listeners are kept sorted by place: number the places anew and sort them again.
    for (TComponent* c : list)
        c->FOrder = FOwner->FNextOrder++;
    std::sort(FOwner->FListeners.begin(), FOwner->FListeners.end(),
              [](const TComponent* a, const TComponent* b) { return a->FOrder < b->FOrder; });
    ++FOwner->FListenersChanged;
}

// A component that hears no siblings is still listed while it has listeners of its own, since the
// broadcast reaches them through it.
void TComponent::UpdateListing() {
    if (!FOwner || FListed == Listens()) return;
    if (FListed)
        FOwner->RemoveListener(this);
    else
        FOwner->AddListener(this);
    FListed = !FListed;
}

void TComponent::AddListener(TComponent* c) {
    const bool first = FListeners.empty();
    auto at = std::partition_point(FListeners.begin(), FListeners.end(),
                                   [c](const TComponent* x) { return x->FOrder < c->FOrder; });
    FListeners.insert(at, c);
    ++FListenersChanged;
    if (first) UpdateListing();
}

void TComponent::RemoveListener(TComponent* c) {
    auto at = std::partition_point(FListeners.begin(), FListeners.end(),
                                   [c](const TComponent* x) { return x->FOrder < c->FOrder; });
    if (at == FListeners.end() || *at != c) return;
    FListeners.erase(at);
    ++FListenersChanged;
    if (FListeners.empty()) UpdateListing();
}

void TComponent::SetHearsSiblings(bool hears) {
    FHearsSiblings = hears;
    UpdateListing();
}

// The owner and every component it owns learn about an insertion or removal, as the owner's
// Notification passes it on.
void TComponent::NotifyAll(TComponent* component, TOperation operation) {
    Notification(component, operation);
}

void TComponent::Notification(TComponent* component, TOperation operation) {
    if (operation == opRemove) RemoveFreeNotification(component);
    // A handler may add or remove components: then the walk goes on after the last one told,
    // by its place in the order.
    for (std::size_t i = 0; i < FListeners.size();) {
        TComponent* c = FListeners[i];
        // Copied before the call, since the handler may delete c.
        const std::uint64_t order = c->FOrder, changes = FListenersChanged;
        if (c != component) c->Notification(component, operation);
        // With orders 2, 5 and 7, if 2 leaves while 5 is told, the first order above 5 is at index
        // 1, which is 7; a plain step to index 2 would miss it.
        if (changes == FListenersChanged)
            ++i;
        else
            i = std::size_t(
                std::partition_point(FListeners.begin(), FListeners.end(),
                                     [order](const TComponent* x) { return x->FOrder <= order; }) -
                FListeners.begin());
    }
}

// Links both ways, so whichever goes first tells the other. Whether the broadcast covers c is
// tested only here, so c must leave the broadcast before it asks.
void TComponent::FreeNotification(TComponent* c) {
    if (!c || c == this) return;
    // The common owner tells both anyway, unless the one who asks has left its broadcast.
    if (FOwner && c->FOwner == FOwner && c->FHearsSiblings) return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), c) == FFreeNotifies.end())
        FFreeNotifies.push_back(c);
    if (std::find(c->FFreeNotifies.begin(), c->FFreeNotifies.end(), this) == c->FFreeNotifies.end())
        c->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* c) {
    if (FFreeNotifies.empty()) return;
    FFreeNotifies.erase(std::remove(FFreeNotifies.begin(), FFreeNotifies.end(), c),
                        FFreeNotifies.end());
}

void TComponent::SetLoading(bool loading) {
    if (loading)
        FComponentState |= csLoading | csReading;
    else
        FComponentState &= ~(csLoading | csReading);
}

// csReading stays set until SetLoading(false).
void TComponent::Loaded() {
    FComponentState &= ~csLoading;
}

// Reaches the components owned now; unlike csLoading, the flag is not passed on by
// InsertComponent.
void TComponent::SetDesigning(bool designing) {
    if (designing)
        FComponentState |= csDesigning;
    else
        FComponentState &= ~csDesigning;
    for (TComponent* c : FComponents)
        c->SetDesigning(designing);
}

} // namespace qx
