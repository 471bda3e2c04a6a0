#pragma once

// The component palette: tabs of speed buttons, one per class that can be placed on a form,
// each with its picture (compiled in from resources/designer/) and the class name as its hint,
// and an arrow button that goes back to selecting.

#include "ui/Panel.h"

#include <functional>
#include <string_view>
#include <vector>

namespace qx {

class TSpeedButton;
struct TClassInfo;

// The tabs in their order, and the tab a class belongs on ("Additional" for a class the table
// does not know, so that a newly registered control still shows).
const std::vector<String>& PaletteTabs();
String PaletteTabOf(std::string_view className);
// A class the palette offers: one that can be created, is not a form, and is neither the bare
// component nor a menu item (items are made inside a menu).
bool IsPaletteClass(const TClassInfo& info);
// The resource type of the palette pictures; each is named by its class, in upper case.
inline constexpr const char* PaletteResourceType = "PALETTEBITMAP";

class TComponentPalette : public TPanel {
public:
    static constexpr int ButtonSide = 28;
    static constexpr int TabHeight = 20;

    // Offers the placeable classes registered now.
    explicit TComponentPalette(TComponent* owner);

    // The class whose button is down; null while the arrow is (selecting).
    const TClassInfo* PlacingClass() const { return FPlacing; }
    // Puts the arrow down again (after a control was placed).
    void SelectArrow();
    // Presses the class's button as a click does (tab shown too); false when not offered.
    bool SelectClass(std::string_view className);
    void ShowTab(const String& tab);
    const String& CurrentTab() const { return FCurrentTab; }
    // The button of a class, null when not offered.
    TSpeedButton* ButtonOf(std::string_view className) const;
    TSpeedButton* ArrowButton() const { return FArrow; }
    TSpeedButton* TabButton(const String& tab) const;
    // The classes offered, tab by tab, each tab in the classic order (menus first on Standard).
    std::vector<const TClassInfo*> Classes() const;

    // A class button or the arrow pressed: the class, or null for the arrow.
    std::function<void(const TClassInfo* cls)> OnSelect;

private:
    struct Entry {
        const TClassInfo* Class;
        String Tab;
        TSpeedButton* Button;
    };
    void ChooseButton(TSpeedButton* button, const TClassInfo* cls);

    std::vector<Entry> FEntries;
    std::vector<std::pair<String, TSpeedButton*>> FTabs;
    TSpeedButton* FArrow = nullptr;
    const TClassInfo* FPlacing = nullptr;
    String FCurrentTab;
};

} // namespace qx
