#include "components/Qx3dlbl.h"
#include "components/QxAnim.h"
#include "components/QxGauge.h"
#include "components/QxGrabBar.h"
#include "components/Qxbibtn.h"
#include "components/RegisterComponents.h"
#include "support/ClassDefaults.h"
#include "support/UiFixture.h"

#include <algorithm>
#include <map>

namespace qx::test {
namespace {

// The framework's forms need the window system to be created.
using RegisterComponents = UiTest;

// The walk over the registry as a program on the pack has it: every class with a factory,
// the framework's and the pack's, every stored default.
TEST_F(RegisterComponents, EveryRegisteredDefaultIsWhatAFreshInstanceHas) {
    RegisterComponentClasses();
    // Where a control starts on another value than the class library's table declares, the
    // description carries the value, as the original's writer does.
    const std::vector<String> walked = ExpectRegisteredDefaults({
        {"TQxGrabBar.Cursor", "the bar starts on its split cursor"},
    });
    for (const char* name :
         {"TComponent", "TTimer", "TForm", "TPanel", "TGroupBox", "TButton", "TBitBtn", "TQxPanel",
          "TQxBiBtn", "TQxWAV", "TQxGauge", "TQxGrabBar", "TQx3dLabel", "TQxAnimate", "TQxPicBox"})
        EXPECT_NE(std::find(walked.begin(), walked.end(), name), walked.end())
            << name << " is walked";
}

// What the walk does not hold: the order a form description lists a control's own properties
// in, which of them it always carries, and the stored defaults and enumeration names it writes.
TEST(PackTables, PublishedInDeclarationOrder) {
    struct Case {
        const TClassInfo* Info;
        std::vector<String> Own;               // in declaration order
        std::vector<const char*> AlwaysStored; // no stored default
        std::map<String, long long> Defaults;
        std::map<String, std::vector<String>> EnumNames;
        std::vector<const char*> FromBase; // published by the class library
    };
    const Case cases[] = {
        {&TQxGrabBar::StaticClassInfo(),
         {"BorderStyle", "Style", "Thickness", "WindowA", "WindowB", "OnMove", "Color", "Ctl3D",
          "ParentColor", "ParentCtl3D", "ParentShowHint", "ShowHint", "Visible", "OnClick",
          "OnDblClick", "OnMouseDown", "OnMouseMove", "OnMouseUp"},
         {"Thickness"},
         {{"BorderStyle", bsSingle}, {"Style", qxgbHorizontal}},
         {{"Style", {"qxgbHorizontal", "qxgbVertical"}}},
         {}},
        {&TQxBiBtn::StaticClassInfo(),
         {"OnClick",   "OnEnter",    "OnExit", "OnKeyDown",   "OnKeyPress", "OnKeyUp", "Caption",
          "CaptionOn", "CaptionOff", "LED",    "LEDInterval", "Enabled",    "Font",    "ShowHint",
          "TabOrder",  "TabStop",    "Border", "PictureON",   "PictureOFF", "Value"},
         {"Caption", "CaptionOn", "CaptionOff", "LED", "LEDInterval", "Border", "Value"},
         {{"TabOrder", -1}, {"TabStop", 0}, {"Enabled", 1}},
         {},
         {}},
        {&TQxAnimate::StaticClassInfo(),
         {"Picture", "Cols", "Rows", "Interval", "AktPic", "Stretch", "ReversePlay", "ShowHint",
          "Visible", "Enabled", "OnChangePic", "OnClick", "OnDblClick", "OnMouseDown",
          "OnMouseMove", "OnMouseUp"},
         {"Cols", "Rows", "Interval", "AktPic", "Stretch", "ReversePlay"},
         {},
         {},
         {"Hint"}},
        {&TQxGauge::StaticClassInfo(),
         {"Align", "Boxes", "BoxColor", "Enabled", "MinValue", "MaxValue", "ParentColor",
          "ParentShowHint", "Progress", "ShowHint", "Visible"},
         {"Boxes", "BoxColor", "Progress"},
         {{"MaxValue", 100}, {"MinValue", 0}},
         {},
         {}},
        {&TQx3dLabel::StaticClassInfo(),
         {"Caption", "BorderStyle", "CaptionStyle", "CaptionSpacing", "Color", "Font", "Align",
          "ShowHint", "Alignment", "OnClick", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag",
          "OnMouseDown", "OnMouseMove", "OnMouseUp"},
         {"Caption", "BorderStyle", "CaptionStyle", "CaptionSpacing", "Alignment"},
         {{"Color", clWindow}},
         {{"Alignment", {"dtCenter", "dtLeft", "dtRight"}}},
         {}},
    };
    for (const Case& c : cases) {
        const TClassInfo& info = *c.Info;
        std::vector<String> own;
        for (const TPropInfo& p : info.Properties)
            own.push_back(p.Name);
        EXPECT_EQ(own, c.Own) << info.Name;
        for (const char* always : c.AlwaysStored)
            EXPECT_FALSE(info.FindProperty(always)->HasDefault) << info.Name << "." << always;
        for (const auto& [name, value] : c.Defaults)
            EXPECT_EQ(info.FindProperty(name)->DefaultOrd, value) << info.Name << "." << name;
        for (const auto& [name, names] : c.EnumNames)
            EXPECT_EQ(info.FindProperty(name)->Names, names) << info.Name << "." << name;
        for (const char* name : c.FromBase) {
            ASSERT_NE(info.Parent, nullptr) << info.Name;
            EXPECT_NE(info.Parent->FindProperty(name), nullptr)
                << info.Name << "." << name << " comes from the base";
        }
    }
}

} // namespace
} // namespace qx::test
