// The order of components: a component moved among its owner's (the creation order a
// designer changes) keeps every reference and notification.
#include "ui/Component.h"
#include "ui/Form.h"
#include "ui/Menus.h"
#include "ui/Timer.h"

#include <gtest/gtest.h>

namespace qx::test {
namespace {

TEST(ComponentIndex, MovesAmongTheOwnersComponentsWithoutNotifying) {
    TForm form(nullptr);
    auto* a = new TTimer(&form);
    auto* menu = new TMainMenu(&form);
    auto* b = new TTimer(&form);
    form.SetMenu(menu);
    EXPECT_EQ(a->ComponentIndex(), 0);
    EXPECT_EQ(b->ComponentIndex(), 2);
    EXPECT_EQ(TComponent(nullptr).ComponentIndex(), -1);

    b->SetComponentIndex(0);
    EXPECT_EQ(form.Components(), (std::vector<TComponent*>{b, a, menu}));
    EXPECT_EQ(form.Menu(), menu) << "no removal was announced, the form keeps its menu";
    menu->SetComponentIndex(99);
    EXPECT_EQ(form.Components(), (std::vector<TComponent*>{b, a, menu})) << "kept in range";
    a->SetComponentIndex(-5);
    EXPECT_EQ(form.Components(), (std::vector<TComponent*>{a, b, menu}));

    // The broadcasts still reach everyone in the new order: a component added and removed
    // after the moves is forgotten by the form's menu reference logic as before.
    delete menu;
    EXPECT_EQ(form.Menu(), nullptr);
    auto* c = new TTimer(&form);
    EXPECT_EQ(c->ComponentIndex(), 2);
    delete a;
    EXPECT_EQ(form.Components(), (std::vector<TComponent*>{b, c}));
}

} // namespace
} // namespace qx::test
