/*
 * Checks which components an owner tells of insertions and removals, and in what order. Listeners
 * write each notification to a log shared within the test, and comparing the whole log fixes
 * content and order at once. An owner destroys what it still owns, so the tests delete only those
 * components whose removal they want to see.
 */
#include "ui/Component.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qx {
namespace {

using Log = std::vector<std::string>;

// Writes down every notification it gets, as "listener op component".
class TListener : public TComponent {
public:
    TListener(TComponent* owner, Log& log, const char* name, bool hears = true)
        : TComponent(owner), FLog(log) {
        // The base constructor has already inserted the component when an owner was passed, so
        // siblings hear of it before it has a name. Tests that need the name in the log pass null
        // and call InsertComponent later.
        SetName(name);
        SetHearsSiblings(hears);
    }
    // Called after the entry is written, so whatever the handler sets off appears behind it in the
    // log.
    std::function<void(TComponent*, TOperation)> OnTold;

protected:
    void Notification(TComponent* c, TOperation op) override {
        // The base class passes the notification on to the owned components. Calling it first puts
        // their entries before this one's.
        TComponent::Notification(c, op);
        FLog.push_back(Name() + (op == opInsert ? " insert " : " remove ") + c->Name());
        if (OnTold) OnTold(c, op);
    }

private:
    // A reference, so the log must outlive its listeners. The tests declare it before the owner,
    // which is therefore destroyed first.
    Log& FLog;
};

TEST(Component, SiblingsAreToldInTheirOrder) {
    Log log;
    TComponent owner(nullptr);
    auto* a = new TListener(nullptr, log, "a");
    auto* b = new TListener(nullptr, log, "b");
    auto* c = new TListener(nullptr, log, "c");
    for (TComponent* x : {a, b, c})
        owner.InsertComponent(x);
    EXPECT_EQ(log, (Log{"a insert b", "a insert c", "b insert c"})) << "insertions";
    log.clear();
    // Deleting an owned component takes it out of its owner, which will not delete it a second
    // time.
    delete b;
    EXPECT_EQ(log, (Log{"a remove b", "c remove b"})) << "removal, the removed one left out";
    EXPECT_TRUE(owner.Owns(a)) << "a still owned";
    EXPECT_FALSE(owner.Owns(b)) << "b gone";
    EXPECT_EQ(owner.ComponentCount(), 2);
}

TEST(Component, ThoseOutOfTheBroadcastHearOnlyWhatTheyAskedFor) {
    Log log;
    TComponent owner(nullptr);
    auto* quiet = new TListener(&owner, log, "quiet", false);
    auto* watched = new TListener(&owner, log, "watched", false);
    auto* other = new TListener(&owner, log, "other", false);
    // Asks that quiet be told when watched goes, although quiet takes no part in the broadcast.
    watched->FreeNotification(quiet);
    EXPECT_EQ(log, Log{}) << "no insertions heard";
    delete other;
    EXPECT_EQ(log, Log{}) << "not asked about";
    delete watched;
    EXPECT_EQ(log, Log{"quiet remove watched"}) << "asked about";
    log.clear();
    delete quiet;
    EXPECT_EQ(owner.ComponentCount(), 0);
    // The earlier request leaves nothing behind: watched is already gone and nobody hears quiet
    // go.
    EXPECT_EQ(log, Log{});
}

TEST(Component, TheBroadcastGoesDownThroughComponentsThatDoNotHearIt) {
    Log log;
    TComponent owner(nullptr);
    // Out of the broadcast itself, but the owner of a component that does hear it.
    auto* group = new TListener(&owner, log, "group", false);
    new TListener(group, log, "inner");
    auto* x = new TListener(nullptr, log, "x", false);
    log.clear();
    owner.InsertComponent(x);
    delete x;
    EXPECT_EQ(log, (Log{"inner insert x", "group insert x", "inner remove x", "group remove x"}))
        << "passed on by the group, which is called for it";
}

TEST(Component, HandlersMayRemoveComponentsDuringTheBroadcast) {
    Log log;
    TComponent owner(nullptr);
    auto* a = new TListener(&owner, log, "a");
    auto* b = new TListener(&owner, log, "b");
    new TListener(&owner, log, "c");
    auto* d = new TListener(&owner, log, "d");
    // While hearing of d's removal, a deletes b; c is still told of d, b is not.
    a->OnTold = [&](TComponent* c, TOperation op) {
        // Acts only on d's removal. The nested call for b's own removal has c == b and passes by,
        // and the null set afterwards rules out a second delete.
        if (op == opRemove && c == d && b) {
            delete b;
            b = nullptr;
        }
    };
    log.clear();
    delete d;
    // d is half destroyed by then and hears b's removal only as a plain component.
    EXPECT_EQ(log, (Log{"a remove d", "a remove b", "c remove b", "c remove d"}))
        << "b's removal told in between, then the walk goes on after a";
    EXPECT_EQ(owner.ComponentCount(), 2);
}

TEST(Component, OwnerDestroysManyComponentsFromTheEnd) {
    Log log;
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* first = new TListener(owner.get(), log, "first");
    // These take no part in the broadcast, so only first writes to the log. It was inserted first
    // and is destroyed last, and so hears all 1000 go; destroyed from the front it would hear
    // none.
    for (int i = 0; i < 1000; ++i)
        new TListener(owner.get(), log, "t", false);
    EXPECT_EQ(owner->ComponentCount(), 1001);
    EXPECT_TRUE(owner->Owns(first));
    log.clear();
    owner.reset();
    ASSERT_EQ(log.size(), 1000u) << "first hears every other one go, then goes itself";
    EXPECT_EQ(log.front(), "first remove t");
}

TEST(ComponentIndex, MovesAComponentAndKeepsTheBroadcastInTheNewOrder) {
    Log log;
    TComponent owner(nullptr);
    auto* a = new TListener(&owner, log, "a");
    auto* b = new TListener(&owner, log, "b");
    auto* c = new TListener(&owner, log, "c");
    EXPECT_EQ(c->ComponentIndex(), 2);
    c->SetComponentIndex(0);
    // Moving c from 2 to 0 shifts the others up by one, so a now has index 1.
    EXPECT_EQ(owner.Components(), (std::vector<TComponent*>{c, a, b}));
    EXPECT_EQ(a->ComponentIndex(), 1);
    // The last valid index is 2, so 99 is taken as 2.
    a->SetComponentIndex(99);
    EXPECT_EQ(owner.Components(), (std::vector<TComponent*>{c, b, a})) << "clamped to the end";
    log.clear();
    new TListener(&owner, log, "d"); // named after its insertion
    EXPECT_EQ(log, (Log{"c insert ", "b insert ", "a insert "})) << "told in the new order";
    TComponent lone(nullptr);
    EXPECT_EQ(lone.ComponentIndex(), -1);
    lone.SetComponentIndex(3); // without an owner: nothing to move
}

} // namespace
} // namespace qx
