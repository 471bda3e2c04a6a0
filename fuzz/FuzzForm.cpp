#include "backends/headless/HeadlessBackend.h"
#include "rtl/Exceptions.h"
#include "ui/ClassRegistry.h"
#include "ui/Font.h"
#include "ui/Form.h"
#include "ui/FormReader.h"
#include "ui/RegisterClasses.h"
#include "win/WindowSystem.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

// Any form description must end in a loaded form or in one of our exceptions; ASan, UBSan and
// LeakSanitizer catch the rest. The reader creates real controls, so the headless window system
// runs for the whole process.

namespace qx {
namespace {

// Longer inputs are cut: the reader's cost grows with the text, and a hang is what we look for.
constexpr std::size_t MaxFormBytes = 64u << 10;

// A component with a property of every kind the reader knows, so that mutations reach each
// value parser and setter path, not only the ones the framework's controls publish.
class TTestThing : public TComponent {
public:
    using TComponent::TComponent;
    QX_DECLARE_CLASSINFO

    int Count() const { return FCount; }
    void SetCount(int v) { FCount = v; }
    bool Flag() const { return FFlag; }
    void SetFlag(bool v) { FFlag = v; }
    int Style() const { return FStyle; }
    void SetStyle(int v) { FStyle = v; }
    unsigned Options() const { return FOptions; }
    void SetOptions(unsigned v) { FOptions = v; }
    const String& Text() const { return FText; }
    void SetText(const String& v) { FText = v; }
    TColor Color() const { return FColor; }
    void SetColor(TColor v) { FColor = v; }
    double Ratio() const { return FRatio; }
    void SetRatio(double v) { FRatio = v; }
    Integer Small() const { return FSmall; }
    void SetSmall(Integer v) { FSmall = v; }
    int Serial() const { return 0; }
    TFont* Sub() const { return FSub.get(); }
    const std::vector<String>& Lines() const { return FLines; }
    void SetLines(const std::vector<String>& v) { FLines = v; }
    std::vector<std::uint8_t> Data() const { return FData; }
    void SetData(std::span<const std::uint8_t> v) { FData.assign(v.begin(), v.end()); }
    TComponent* Buddy() const { return FBuddy; }
    void SetBuddy(TComponent* v) { FBuddy = v; }
    TTestThing* Partner() const { return FPartner; }
    void SetPartner(TTestThing* v) { FPartner = v; }
    TNotifyEvent OnPing;

protected:
    // References to components deleted before the form are dropped, as a real control does.
    void Notification(TComponent* c, TOperation op) override {
        TComponent::Notification(c, op);
        if (op != opRemove) return;
        if (c == FBuddy) FBuddy = nullptr;
        if (c == FPartner) FPartner = nullptr;
    }

private:
    int FCount = 0;
    bool FFlag = false;
    int FStyle = 0;
    unsigned FOptions = 0;
    String FText;
    TColor FColor = clWindow;
    double FRatio = 1.0;
    Integer FSmall = 0;
    std::unique_ptr<TFont> FSub = std::make_unique<TFont>();
    std::vector<String> FLines;
    std::vector<std::uint8_t> FData;
    TComponent* FBuddy = nullptr;
    TTestThing* FPartner = nullptr;
};

const TClassInfo& TTestThing::StaticClassInfo() {
    using T = TTestThing;
    static const TClassInfo info =
        ClassBuilder<T, TComponent>("TTestThing")
            .Int("Count", &T::Count, &T::SetCount)
            .Bool("Flag", &T::Flag, &T::SetFlag, false)
            .Enum("Style", &T::Style, &T::SetStyle, {"tsOne", "tsTwo", "tsThree"}, 0)
            .Set("Options", &T::Options, &T::SetOptions, {"toA", "toB", "toC"}, 0)
            .String("Text", &T::Text, &T::SetText)
            .Color("Color", &T::Color, &T::SetColor, clWindow)
            .Float("Ratio", &T::Ratio, &T::SetRatio, 1.0)
            .Int("Small", &T::Small, &T::SetSmall, 0)
            .Int("Serial", &T::Serial, nullptr)
            .Object("Sub", &T::Sub)
            .Strings("Lines", &T::Lines, &T::SetLines)
            .Binary("Data", &T::Data, &T::SetData)
            .Component("Buddy", &T::Buddy, &T::SetBuddy)
            .Component("Partner", &T::Partner, &T::SetPartner)
            .Event("OnPing", &T::OnPing)
            .Build();
    return info;
}

class TTestPanel : public TTestThing {
public:
    using TTestThing::TTestThing;
    QX_DECLARE_CLASSINFO
};

const TClassInfo& TTestPanel::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TTestPanel, TTestThing>("TTestPanel").Build();
    return info;
}

// The root: a real form with published fields of both kinds and handlers of two signatures.
class TTestForm : public TForm {
public:
    using TForm::TForm;
    QX_DECLARE_CLASSINFO

    TTestThing* Thing1 = nullptr;
    TTestPanel* Thing2 = nullptr;
    TTestThing* Extra = nullptr;
    TControl* Button1 = nullptr;
    TWinControl* Panel1 = nullptr;
    TComponent* Timer1 = nullptr;

    void Handler(TObject*) {}
    void WrongSignature(TObject*, int) {}
};

const TClassInfo& TTestForm::StaticClassInfo() {
    using F = TTestForm;
    static const TClassInfo info = ClassBuilder<F, TForm>("TTestForm")
                                       .Field("Thing1", &F::Thing1)
                                       .Field("Thing2", &F::Thing2)
                                       .Field("Extra", &F::Extra)
                                       .Field("Button1", &F::Button1)
                                       .Field("Panel1", &F::Panel1)
                                       .Field("Timer1", &F::Timer1)
                                       .Method<TNotifyEvent>("ThingPing", &F::Handler)
                                       .Method<TNotifyEvent>("ButtonClick", &F::Handler)
                                       .Method<TNotifyEvent>("FormCreate", &F::Handler)
                                       .Method<TNotifyEvent>("Timer1Timer", &F::Handler)
                                       .Method("WrongSignature", &F::WrongSignature)
                                       .Build();
    return info;
}

void StartOnce() {
    static const bool started = [] {
        WindowSystem::Start(std::make_unique<HeadlessBackend>());
        RegisterFrameworkClasses();
        RegisterClasses({&TTestThing::StaticClassInfo(), &TTestPanel::StaticClassInfo()});
        return true;
    }();
    (void)started;
}

} // namespace
} // namespace qx

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qx::StartOnce();
    const std::string_view text(reinterpret_cast<const char*>(data),
                                std::min(size, qx::MaxFormBytes));
    auto form = std::make_unique<qx::TTestForm>(nullptr);
    try {
        qx::ReadComponent(form.get(), text, "Fuzz.dfm");
        // What loading posted (a visible form's show and paint) runs too.
        qx::HeadlessBackend::Pump();
    } catch (const qx::Exception& e) {
        // For looking at a corpus: which inputs fail, and why.
        if (std::getenv("QX_FUZZ_VERBOSE")) std::fprintf(stderr, "%s\n", e.what());
    }
    form.reset();
    qx::HeadlessBackend::Pump();
    return 0;
}
