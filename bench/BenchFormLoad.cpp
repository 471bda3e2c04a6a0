// Loading a form of 50 components (5 group boxes of 9 controls each, 15 properties apiece with
// sub-object properties, references and events) from its description compiled in as a
// resource: parse, create, set, resolve, Loaded, and delete again.

#include "gfx/Color.h"
#include "rtl/Resources.h"
#include "ui/ClassRegistry.h"
#include "ui/Events.h"
#include "ui/FormParser.h"
#include "ui/FormReader.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace qx {
namespace {

// Times loading a form description from its resource, once in full and once for the parse alone.
// The classes are plain stores whose StaticClassInfo tables name the properties, fields and
// handler that a description can refer to, so the full run measures the reader and not painting or
// layout. Both benchmarks take the same bytes from FormText, and the control class is registered
// before the first load.
enum TBenchAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// The sub-object behind the Font properties. It is a TPersistent without an owner, so the control
// or form holding it in a unique_ptr decides its lifetime.
class TBenchFont : public TPersistent {
public:
    QX_DECLARE_CLASSINFO
    TColor Color() const { return FColor; }
    void SetColor(TColor c) { FColor = c; }
    int Height() const { return FHeight; }
    void SetHeight(int h) { FHeight = h; }
    const String& Name() const { return FName; }
    void SetName(const String& n) { FName = n; }
    unsigned Style() const { return FStyle; }
    void SetStyle(unsigned s) { FStyle = s; }

private:
    TColor FColor = clWindowText;
    int FHeight = -13;
    String FName = "System";
    unsigned FStyle = 0;
};

const TClassInfo& TBenchFont::StaticClassInfo() {
    using F = TBenchFont;
    // Built on the first call and shared by all later ones, so no iteration after that pays for
    // the table. The defaults given for Color and Style repeat the member initialisers; change
    // both together.
    static const TClassInfo info = ClassBuilder<F, TPersistent>("TBenchFont")
                                       .Color("Color", &F::Color, &F::SetColor, clWindowText)
                                       .Int("Height", &F::Height, &F::SetHeight)
                                       .String("Name", &F::Name, &F::SetName)
                                       .Set("Style", &F::Style, &F::SetStyle,
                                            {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}, 0)
                                       .Build();
    return info;
}

// Stands for a control: the published properties a real one has, plain stores behind them.
class TBenchControl : public TComponent {
public:
    using TComponent::TComponent;
    QX_DECLARE_CLASSINFO

    int Left() const { return FLeft; }
    void SetLeft(int v) { FLeft = v; }
    int Top() const { return FTop; }
    void SetTop(int v) { FTop = v; }
    int Width() const { return FWidth; }
    void SetWidth(int v) { FWidth = v; }
    int Height() const { return FHeight; }
    void SetHeight(int v) { FHeight = v; }
    const String& Caption() const { return FCaption; }
    void SetCaption(const String& v) { FCaption = v; }
    const String& Hint() const { return FHint; }
    void SetHint(const String& v) { FHint = v; }
    TColor Color() const { return FColor; }
    void SetColor(TColor v) { FColor = v; }
    // Hands out a borrowed pointer and has no setter: a description changes the font's own
    // properties in place and can't replace the object.
    TBenchFont* Font() const { return FFont.get(); }
    TBenchAlign Align() const { return FAlign; }
    void SetAlign(TBenchAlign v) { FAlign = v; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool v) { FShowHint = v; }
    int TabOrder() const { return FTabOrder; }
    void SetTabOrder(int v) { FTabOrder = v; }
    TBenchControl* Buddy() const { return FBuddy; }
    void SetBuddy(TBenchControl* v) { FBuddy = v; }
    TNotifyEvent OnClick;
    // Only records the parent. Lifetime follows the owner passed to the constructor, so a control
    // inside a group box is not deleted through this pointer.
    void SetParentComponent(TComponent* parent) override { FParent = parent; }

private:
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    String FCaption, FHint;
    TColor FColor = clBtnFace;
    // Made together with the control, so Font is never null while properties are being set. This
    // allocation is part of the measured load.
    std::unique_ptr<TBenchFont> FFont = std::make_unique<TBenchFont>();
    TBenchAlign FAlign = alNone;
    bool FShowHint = false;
    int FTabOrder = -1;
    TBenchControl* FBuddy = nullptr;
    TComponent* FParent = nullptr;
};

const TClassInfo& TBenchControl::StaticClassInfo() {
    using C = TBenchControl;
    // The stated defaults (empty Hint, clBtnFace, alNone, false, -1) match the member initialisers
    // and must stay so. The Align names follow the order of TBenchAlign, from alNone at 0 to
    // alClient at 5.
    static const TClassInfo info =
        ClassBuilder<C, TComponent>("TBenchControl")
            .Int("Left", &C::Left, &C::SetLeft)
            .Int("Top", &C::Top, &C::SetTop)
            .Int("Width", &C::Width, &C::SetWidth)
            .Int("Height", &C::Height, &C::SetHeight)
            .String("Caption", &C::Caption, &C::SetCaption)
            .String("Hint", &C::Hint, &C::SetHint, "")
            .Color("Color", &C::Color, &C::SetColor, clBtnFace)
            .Object("Font", &C::Font)
            .Enum("Align", &C::Align, &C::SetAlign,
                  {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"}, alNone)
            .Bool("ShowHint", &C::ShowHint, &C::SetShowHint, false)
            .Int("TabOrder", &C::TabOrder, &C::SetTabOrder, -1)
            .Component("Buddy", &C::Buddy, &C::SetBuddy)
            .Event("OnClick", &C::OnClick)
            .Build();
    return info;
}

class TBenchForm : public TComponent {
public:
    using TComponent::TComponent;
    QX_DECLARE_CLASSINFO

    TBenchControl* GroupBox1 = nullptr;
    TBenchControl* Control1 = nullptr;
    int Left() const { return FLeft; }
    void SetLeft(int v) { FLeft = v; }
    int Top() const { return FTop; }
    void SetTop(int v) { FTop = v; }
    const String& Caption() const { return FCaption; }
    void SetCaption(const String& v) { FCaption = v; }
    TBenchFont* Font() const { return FFont.get(); }
    // Empty on purpose: it gives OnClick in the description a published method to bind to, and is
    // never called by the benchmarks.
    void ControlClick(TObject*) {}

private:
    int FLeft = 0, FTop = 0;
    String FCaption;
    std::unique_ptr<TBenchFont> FFont = std::make_unique<TBenchFont>();
};

const TClassInfo& TBenchForm::StaticClassInfo() {
    using F = TBenchForm;
    static const TClassInfo info = ClassBuilder<F, TComponent>("TBenchForm")
                                       .Int("Left", &F::Left, &F::SetLeft)
                                       .Int("Top", &F::Top, &F::SetTop)
                                       .String("Caption", &F::Caption, &F::SetCaption)
                                       .Object("Font", &F::Font)
                                       .Field("GroupBox1", &F::GroupBox1)
                                       .Field("Control1", &F::Control1)
                                       .Method("ControlClick", &F::ControlClick)
                                       .Build();
    return info;
}

// 5 group boxes plus 5 x 9 controls give 50. The form is not part of its own component count.
constexpr int ComponentsInForm = 50;

// A view straight onto the resource bytes, without a copy. The length comes from the span and not
// from a terminator, and an empty span gives an empty view, which BM_FormLoad tests for.
std::string_view FormText() {
    std::span<const std::uint8_t> data = FindResource("FORM", "BENCH50");
    return {reinterpret_cast<const char*>(data.data()), data.size()};
}

void BM_FormLoad(benchmark::State& state) {
    // The reader creates controls from the class name in the text, so the class must be known
    // first. The form needs no such entry because the loop constructs it itself.
    RegisterClass(TBenchControl::StaticClassInfo());
    if (FormText().empty()) {
        state.SkipWithError("resource BENCH50 missing");
        return;
    }
    // The form is local to the loop body, so deleting it and the components it owns is timed along
    // with the load.
    for (auto _ : state) {
        TBenchForm form(nullptr);
        ReadComponentRes(&form, "BENCH50");
        if (form.ComponentCount() != ComponentsInForm) state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(form.Control1);
    }
    // Makes the rate one of components, not forms: 1,000 iterations report 50,000 items.
    state.SetItemsProcessed(state.iterations() * ComponentsInForm);
}
BENCHMARK(BM_FormLoad)->Unit(benchmark::kMicrosecond);

// The text to tree step alone.
void BM_FormParse(benchmark::State& state) {
    // Fetched once outside the loop, so the resource lookup is not timed. The tree's destruction
    // is, since it ends with each pass.
    std::string_view text = FormText();
    for (auto _ : state) {
        TFormObject tree = ParseForm(text, "BENCH50");
        benchmark::DoNotOptimize(tree.Children.data());
    }
    // The cast keeps the product signed, as the library's counter is.
    state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
}
BENCHMARK(BM_FormParse)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace qx

BENCHMARK_MAIN();
