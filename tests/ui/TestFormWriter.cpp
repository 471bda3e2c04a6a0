#include "UiFixture.h"
#include "components/RegisterComponents.h"
#include "gfx/Color.h"
#include "rtl/Exceptions.h"
#include "rtl/Strings.h"
#include "ui/Button.h"
#include "ui/ClassRegistry.h"
#include "ui/Edit.h"
#include "ui/Events.h"
#include "ui/Form.h"
#include "ui/FormParser.h"
#include "ui/FormReader.h"
#include "ui/FormTemplate.h"
#include "ui/FormWriter.h"
#include "ui/GroupBox.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/RegisterClasses.h"
#include "ui/Timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace qx {
namespace {

namespace fs = std::filesystem;

enum TThingStyle { tsOne, tsTwo, tsThree };
using TThingOptions = unsigned;

// A sub-object with defaults, so that a thing without them writes none.
class TSubThing : public TPersistent {
public:
    QX_DECLARE_CLASSINFO
    int Height() const { return FHeight; }
    void SetHeight(int h) { FHeight = h; }
    const String& Name() const { return FName; }
    void SetName(const String& n) { FName = n; }

private:
    int FHeight = 0;
    String FName;
};

const TClassInfo& TSubThing::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TSubThing, TPersistent>("TSubThing")
                                       .Int("Height", &TSubThing::Height, &TSubThing::SetHeight, 0)
                                       .String("Name", &TSubThing::Name, &TSubThing::SetName, "")
                                       .Build();
    return info;
}

// Every kind of property, named as the tree's test descriptions name them (Good.dfm,
// Controls.dfm), so that those read in design mode too; nested things hang on their parent.
class TTestThing : public TComponent {
public:
    explicit TTestThing(TComponent* owner) : TComponent(owner) {}
    QX_DECLARE_CLASSINFO

    int Count() const { return FCount; }
    void SetCount(int v) { FCount = v; }
    int Level() const { return FLevel; }
    void SetLevel(int v) { FLevel = v; }
    bool Flag() const { return FFlag; }
    void SetFlag(bool v) { FFlag = v; }
    TThingStyle Style() const { return FStyle; }
    void SetStyle(TThingStyle v) { FStyle = v; }
    TThingOptions Options() const { return FOptions; }
    void SetOptions(TThingOptions v) { FOptions = v; }
    const String& Text() const { return FText; }
    void SetText(const String& v) { FText = v; }
    TColor Color() const { return FColor; }
    void SetColor(TColor v) { FColor = v; }
    double Ratio() const { return FRatio; }
    void SetRatio(double v) { FRatio = v; }
    Integer Small() const { return FSmall; }
    void SetSmall(Integer v) { FSmall = v; }
    TSubThing* Sub() const { return &FSub; }
    const std::vector<String>& Lines() const { return FLines; }
    void SetLines(const std::vector<String>& v) { FLines = v; }
    std::vector<std::uint8_t> Data() const { return FData; }
    void SetData(std::span<const std::uint8_t> v) { FData.assign(v.begin(), v.end()); }
    TComponent* Buddy() const { return FBuddy; }
    void SetBuddy(TComponent* v) { Watch(FBuddy, v); }
    TTestThing* Partner() const { return FPartner; }
    void SetPartner(TTestThing* v) {
        TComponent* c = FPartner;
        Watch(c, v);
        FPartner = v;
    }
    TNotifyEvent OnPing;

    void SetParentComponent(TComponent* parent) override { FParent = parent; }
    TComponent* GetParentComponent() const override { return FParent; }

protected:
    void Notification(TComponent* c, TOperation op) override {
        TComponent::Notification(c, op);
        if (op != opRemove) return;
        if (c == FBuddy) FBuddy = nullptr;
        if (c == FPartner) FPartner = nullptr;
        if (c == FParent) FParent = nullptr;
    }

private:
    void Watch(TComponent*& field, TComponent* v) {
        field = v;
        if (v) v->FreeNotification(this);
    }

    int FCount = 0;
    int FLevel = 3;
    bool FFlag = false;
    TThingStyle FStyle = tsOne;
    TThingOptions FOptions = 0;
    String FText;
    TColor FColor = clBtnFace;
    double FRatio = 0;
    Integer FSmall = 0;
    mutable TSubThing FSub;
    std::vector<String> FLines;
    std::vector<std::uint8_t> FData;
    TComponent* FBuddy = nullptr;
    TTestThing* FPartner = nullptr;
    TComponent* FParent = nullptr;
};

const TClassInfo& TTestThing::StaticClassInfo() {
    using T = TTestThing;
    static const TClassInfo info =
        ClassBuilder<T, TComponent>("TTestThing")
            .Int("Count", &T::Count, &T::SetCount, 0)
            .Int("Level", &T::Level, &T::SetLevel, 3)
            .Bool("Flag", &T::Flag, &T::SetFlag, false)
            .Enum("Style", &T::Style, &T::SetStyle, {"tsOne", "tsTwo", "tsThree"}, tsOne)
            .Set("Options", &T::Options, &T::SetOptions, {"toA", "toB", "toC"}, 0u)
            .String("Text", &T::Text, &T::SetText, "")
            .Color("Color", &T::Color, &T::SetColor, clBtnFace)
            .Float("Ratio", &T::Ratio, &T::SetRatio, 0.0)
            .Int("Small", &T::Small, &T::SetSmall, 0)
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

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A description read in design mode as the designer reads it, with what the writer needs to
// give it back: the handler names, what the read set, the template's picture references.
struct TDesignRead {
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    String ClassName;
    std::map<std::pair<const TComponent*, String>, String> Events;
    TFormReadRecord Record;
    std::vector<TFormTemplateRef> Refs;

    void Read(const std::string& text, const String& fileName) {
        TFormReadOptions o;
        o.Designing = true;
        o.RootClassName = &ClassName;
        o.OnEvent = [this](TComponent& c, const TPropInfo& p, const String& h) {
            Events[{&c, p.Name}] = h;
        };
        Record.Hook(o);
        ReadComponent(Form.get(), text, fileName, o);
        Record.Settle();
    }

    void ReadFile(const std::string& path) {
        std::string text = ReadText(path);
        if (path.ends_with(".dfm.in"))
            text = ExpandFormTemplate(text, FindTemplateRoot(text, path), path, &Refs);
        Read(text, path);
    }

    std::string Write(bool refs = true) const {
        TFormWriteOptions w;
        w.RootClassName = ClassName;
        w.EventName = [this](const TComponent& c, const TPropInfo& p) {
            auto it = Events.find({&c, p.Name});
            return it == Events.end() ? String() : it->second;
        };
        w.KeptText = [this](const TComponent& c, std::string_view p) {
            return Record.KeptText(c, p);
        };
        if (refs)
            w.BinaryRef = [this](const TComponent& c, std::string_view p,
                                 std::span<const std::uint8_t>) -> String {
                const int line = Record.KeptLine(c, p);
                for (const TFormTemplateRef& r : Refs)
                    if (r.Line == line && r.Property == p) return r.Path;
                return {};
            };
        return WriteComponent(*Form, w);
    }

    // Every component with its class, parent and the value of every property, events by name.
    std::string Dump() const {
        std::string out;
        std::vector<const TComponent*> all{Form.get()};
        all.insert(all.end(), Form->Components().begin(), Form->Components().end());
        for (const TComponent* c : all) {
            const TComponent* parent = c->GetParentComponent();
            out +=
                c->Name() + ": " + c->ClassName() + " in " + (parent ? parent->Name() : "-") + "\n";
            DumpProps(*c, *c, "", out);
        }
        return out;
    }

private:
    void DumpProps(const TComponent& c, const TObject& obj, const String& prefix,
                   std::string& out) const {
        for (const TPropInfo* p : obj.ClassInfo()->AllProperties()) {
            const String path = prefix + p->Name;
            if (p->Kind == TPropKind::Object) {
                if (const TPersistent* sub = p->GetObject(obj)) DumpProps(c, *sub, path + ".", out);
                continue;
            }
            String value;
            if (p->Kind == TPropKind::Event) {
                auto it = Events.find({&c, p->Name});
                if (it == Events.end()) continue;
                value = it->second;
            } else {
                value = PropertyText(c, path);
            }
            out += "  " + path + " = " + value + "\n";
        }
    }
};

class FormWriterTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        RegisterFrameworkClasses();
        RegisterComponentClasses();
        RegisterClasses({&TTestThing::StaticClassInfo(), &TTestPanel::StaticClassInfo()});
    }
    void TearDown() override {
        UnRegisterClass(TTestPanel::StaticClassInfo());
        UnRegisterClass(TTestThing::StaticClassInfo());
        UiTest::TearDown();
    }
};

std::vector<std::string> TreeFormFiles() {
    std::vector<std::string> files;
    const fs::path top = QX_SOURCE_DIR;
    auto add = [&](const fs::path& dir, std::string_view suffix) {
        if (!fs::is_directory(dir)) return;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file() && e.path().string().ends_with(suffix))
                files.push_back(e.path().string());
    };
    add(top / "demo", ".dfm.in");
    for (const auto& e : fs::directory_iterator(top / "examples"))
        if (e.is_directory()) add(e.path(), ".dfm.in");
    add(top / "tests/data/forms", ".dfm");
    add(top / "fuzz/corpus/form", ".dfm");
    std::sort(files.begin(), files.end());
    return files;
}

// The program's and the examples' descriptions are in the writer's form. The test and fuzz
// descriptions are written by hand to provoke the reader (a form of no properties, where a
// form's place, size and font have no stored default; the client size instead of the size):
// they keep their shape, and their written form must be a fixed point that reads into the
// same components.
bool Shipped(const std::string& path) {
    const fs::path top = QX_SOURCE_DIR;
    return path.starts_with((top / "demo/").string()) ||
           path.starts_with((top / "examples/").string());
}

TEST_F(FormWriterTest, EveryFormFileOfTheTreeThatReadsComesBackByteForByte) {
    int exact = 0, fixedPoints = 0;
    for (const std::string& path : TreeFormFiles()) {
        SCOPED_TRACE(path);
        TDesignRead first;
        try {
            first.ReadFile(path);
        } catch (const EReadError&) {
            continue; // a description made to be refused
        }
        const std::string written = first.Write();
        if (Shipped(path)) {
            EXPECT_EQ(written, ReadText(path));
            ++exact;
            continue;
        }
        TDesignRead second;
        second.Read(written, path);
        EXPECT_EQ(second.Write(), written);
        EXPECT_EQ(second.Dump(), first.Dump());
        ++fixedPoints;
    }
    // The demo's four and the examples' four at least.
    EXPECT_GE(exact, 8);
    EXPECT_GE(fixedPoints, 10);
}

} // namespace
} // namespace qx
