/*
 * Checks the font, pen and brush objects through their public setters: starting values, one
 * notification for each effective change, Assign between objects, and the descriptor or realised
 * font derived from them. CountChanges is the shared tool: it hangs a counting handler on an
 * object, runs one action and returns the number of calls. Several tests build on state left by
 * their earlier lines, so the order of the setters matters there. The last two tests reach the
 * objects through their class tables.
 */
#include "rtl/Exceptions.h"
#include "support/ClassDefaults.h"
#include "ui/Brush.h"
#include "ui/ClassRegistry.h"
#include "ui/Font.h"
#include "ui/Pen.h"

#include <gtest/gtest.h>

#include <functional>

namespace qx {
namespace {

// Counts the OnChange calls of an object and checks their Sender.
template <class T> int CountChanges(T& object, const std::function<void()>& action) {
    int n = 0;
    object.OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, &object) << "Sender is the changed object";
        ++n;
    };
    action();
    // The handler refers to the local n, so it must come off before n goes out of scope; a later
    // change to the object would otherwise write to a dead variable.
    object.OnChange = nullptr;
    return n;
}

TEST(TFont, DefaultsAreTheSystemFontInWindowText) {
    TFont f;
    EXPECT_EQ(f.Name(), "System");
    EXPECT_EQ(f.Height(), -13);
    // 13 * 72 / 96 is 9.75, which rounds to 10.
    EXPECT_EQ(f.Size(), 10) << "13 pixels at 96 dpi";
    EXPECT_EQ(f.Color(), clWindowText);
    EXPECT_EQ(f.Style(), 0u);
}

TEST(TFont, SizeAndHeightConvertAt96PixelsPerInch) {
    struct Case {
        int Size, Height;
    };
    // Height = -MulDiv(Size, 96, 72), rounded half away from zero.
    for (Case c : {Case{15, -20}, Case{10, -13}, Case{8, -11}, Case{12, -16}, Case{1, -1},
                   Case{0, 0}, Case{-12, 16}}) {
        TFont f;
        // Size 10 gives 10 * 96 / 72 = 13.33 and so height -13; size -12 has the opposite sign and
        // gives 16.
        f.SetSize(c.Size);
        EXPECT_EQ(f.Height(), c.Height) << "Size " << c.Size;
    }
    struct Back {
        int Height, Size;
    };
    // The way back is -Height * 72 / 96 with the same rounding: -2 gives 1.5 and so 2, which a
    // truncating division would miss, and -11 gives 8.25 and so 8.
    for (Back b :
         {Back{-13, 10}, Back{-20, 15}, Back{-11, 8}, Back{-16, 12}, Back{16, -12}, Back{-2, 2}}) {
        TFont f;
        f.SetHeight(b.Height);
        EXPECT_EQ(f.Size(), b.Size) << "Height " << b.Height;
    }
}

TEST(TFont, OnChangeOncePerEffectiveChange) {
    struct Case {
        const char* What;
        std::function<void(TFont&)> Change;
        int Expected;
    };
    // The cases that expect 0 rely on the defaults, because each case starts from a fresh font.
    // Size 10 is no change since it converts to the height -13 the font already has, and two style
    // bits set in one call count once.
    const Case cases[] = {
        {"name", [](TFont& x) { x.SetName("Arial"); }, 1},
        {"same name", [](TFont& x) { x.SetName("System"); }, 0},
        {"empty name ignored", [](TFont& x) { x.SetName(""); }, 0},
        {"height", [](TFont& x) { x.SetHeight(-20); }, 1},
        {"same height", [](TFont& x) { x.SetHeight(-13); }, 0},
        {"size", [](TFont& x) { x.SetSize(15); }, 1},
        {"same size", [](TFont& x) { x.SetSize(10); }, 0},
        {"colour", [](TFont& x) { x.SetColor(clRed); }, 1},
        {"same colour", [](TFont& x) { x.SetColor(clWindowText); }, 0},
        {"style", [](TFont& x) { x.SetStyle(fsBold | fsItalic); }, 1},
        {"same style", [](TFont& x) { x.SetStyle(0); }, 0},
        {"pitch", [](TFont& x) { x.SetPitch(fpFixed); }, 1},
        {"same pitch", [](TFont& x) { x.SetPitch(fpDefault); }, 0},
    };
    for (const Case& c : cases) {
        TFont font;
        EXPECT_EQ(CountChanges(font, [&] { c.Change(font); }), c.Expected) << c.What;
    }
    // A count of 0 only shows that no handler ran, so the name itself is checked as well.
    TFont f;
    f.SetName("");
    EXPECT_EQ(f.Name(), "System") << "an empty name leaves the name";
}

TEST(TFont, AssignCopiesEverythingWithOneChange) {
    TFont a, b;
    a.SetName("Arial");
    a.SetHeight(-20);
    a.SetColor(clRed);
    a.SetStyle(fsUnderline);
    // Four properties differ between a and b here, yet the copy must report them in a single call.
    EXPECT_EQ(CountChanges(b, [&] { b.Assign(&a); }), 1);
    EXPECT_EQ(b.Name(), "Arial");
    EXPECT_EQ(b.Height(), -20);
    EXPECT_EQ(b.Color(), clRed);
    EXPECT_EQ(b.Style(), unsigned(fsUnderline));
    EXPECT_EQ(CountChanges(b, [&] { b.Assign(&a); }), 0) << "assigning an equal font";
    a.SetColor(clBlue);
    EXPECT_EQ(b.Color(), clRed) << "independent after the copy";
}

// Assign accepts a pen at compile time, so the class mismatch shows only at run time, as an
// exception.
TEST(TFont, AssignFromAnotherClassRaises) {
    TFont f;
    TPen p;
    EXPECT_THROW(f.Assign(&p), EInvalidOperation);
}

TEST(TFont, HandleIsCachedAndFollowsChanges) {
    TFont f;
    // This reference is kept so that the later comparisons can tell a cached font from a newly
    // realised one.
    FontRef first = f.Handle();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Metrics().Height, 16) << "System -13 has a 16-pixel cell";
    EXPECT_EQ(f.Handle(), first) << "asking again gives the same font";
    f.SetColor(clRed);
    EXPECT_EQ(f.Handle(), first) << "the colour is not part of the realised font";
    f.SetHeight(-20);
    // The height and bold checks fetch the handle again after the setter, so they fail if a stale
    // cached font comes back.
    EXPECT_EQ(f.Handle()->Request().Height, -20) << "re-realised after a height change";
    f.SetStyle(fsBold);
    EXPECT_TRUE(f.Handle()->Request().Bold);
}

TEST(TPen, DefaultsAndChanges) {
    TPen p;
    EXPECT_EQ(p.Color(), clBlack);
    EXPECT_EQ(p.Width(), 1);
    EXPECT_EQ(p.Style(), psSolid);
    EXPECT_EQ(p.Mode(), pmCopy);
    EXPECT_EQ(CountChanges(p, [&] { p.SetColor(clRed); }), 1);
    EXPECT_EQ(CountChanges(p, [&] { p.SetColor(clRed); }), 0);
    EXPECT_EQ(CountChanges(p, [&] { p.SetWidth(3); }), 1);
    EXPECT_EQ(CountChanges(p, [&] { p.SetWidth(-1); }), 0) << "negative width ignored";
    EXPECT_EQ(p.Width(), 3);
    EXPECT_EQ(CountChanges(p, [&] { p.SetStyle(psDot); }), 1);
    EXPECT_EQ(CountChanges(p, [&] { p.SetMode(pmXor); }), 1);
    EXPECT_EQ(CountChanges(p, [&] { p.SetMode(pmXor); }), 0);
    // Desc reflects the state built up above: red, width 3 because -1 was refused, dotted and xor,
    // with the property enums turned into PenStyle and PenMode.
    const PenDesc d = p.Desc();
    EXPECT_EQ(d.Color, clRed);
    EXPECT_EQ(d.Width, 3);
    EXPECT_EQ(d.Style, PenStyle::Dot);
    EXPECT_EQ(d.Mode, PenMode::Xor);

    TPen q;
    EXPECT_EQ(CountChanges(q, [&] { q.Assign(&p); }), 1);
    EXPECT_EQ(q.Color(), clRed);
    EXPECT_EQ(q.Width(), 3);
    EXPECT_EQ(q.Mode(), pmXor);
    EXPECT_EQ(CountChanges(q, [&] { q.Assign(&p); }), 0);
}

TEST(TPen, SystemColourResolvedForTheContext) {
    TPen p;
    p.SetColor(clBtnFace);
    // clBtnFace names a system colour rather than an RGB value, so the descriptor has to carry the
    // colour it resolves to.
    EXPECT_EQ(p.Desc().Color, ColorToRGB(clBtnFace));
}

TEST(TBrush, DefaultsAndChanges) {
    TBrush b;
    EXPECT_EQ(b.Color(), clWhite);
    EXPECT_EQ(b.Style(), bsSolid);
    EXPECT_EQ(CountChanges(b, [&] { b.SetColor(clWhite); }), 0);
    EXPECT_EQ(CountChanges(b, [&] { b.SetColor(clLime); }), 1);
    EXPECT_EQ(CountChanges(b, [&] { b.SetStyle(bsClear); }), 1);
    EXPECT_EQ(b.Desc().Style, BrushStyle::Clear);
    // A fresh brush is white and solid, so both properties differ from b and one call still has to
    // cover them.
    TBrush c;
    EXPECT_EQ(CountChanges(c, [&] { c.Assign(&b); }), 1);
    EXPECT_EQ(c.Color(), clLime);
    EXPECT_EQ(c.Style(), bsClear);
    TFont f;
    EXPECT_THROW(c.Assign(&f), EInvalidOperation);
}

TEST(GraphicsObjects, PublishedDefaultsMatchAFreshObject) {
    TFont font;
    TPen pen;
    TBrush brush;
    const TPersistent* objects[] = {&font, &pen, &brush};
    for (const TPersistent* o : objects) {
        const TClassInfo* info = o->ClassInfo();
        // info is dereferenced below, so a null pointer has to end the test here.
        ASSERT_TRUE(info);
        // Comparing the list with an empty vector makes a failure print the mismatches, and the
        // class name prefix tells the three objects apart.
        EXPECT_EQ(test::DefaultMismatches(*o, *info, info->Name + "."), std::vector<std::string>());
    }
    EXPECT_EQ(font.ClassName(), "TFont");
}

TEST(GraphicsObjects, FontPropertiesSetThroughTheTable) {
    TFont f;
    const TClassInfo& info = TFont::StaticClassInfo();
    // The lower-case spelling checks that the lookup ignores case.
    const TPropInfo* height = info.FindProperty("height");
    const TPropInfo* style = info.FindProperty("Style");
    const TPropInfo* name = info.FindProperty("Name");
    ASSERT_TRUE(height && style && name);
    height->SetOrd(f, -20);
    EXPECT_EQ(f.Size(), 15);
    // 0x3 sets bits 0 and 1, and Names[1] is fsItalic, so the order of the names fixes the meaning
    // of the bits.
    style->SetOrd(f, 0x3);
    EXPECT_EQ(f.Style(), unsigned(fsBold | fsItalic)) << "bit n is the n-th name";
    EXPECT_EQ(style->Names[1], "fsItalic");
    name->SetString(f, "Arial");
    EXPECT_EQ(f.Name(), "Arial");
}

} // namespace
} // namespace qx
