/*
 * Looks up published properties, methods and fields by name, and keeps the list of classes that
 * can be found by name. Each table points to its base's table through Parent, so a member search
 * starts at the class itself and climbs until Parent is null. TComponent's table is built here
 * with no base and ends the chains that reach it. Tables are built on first use and referred to by
 * address from then on, so a registered table must stay alive and in place while it is listed.
 */
#include "ui/ClassRegistry.h"

#include "gfx/Color.h"
#include "rtl/Exceptions.h"
#include "rtl/Strings.h"
#include "ui/Cursors.h"

#include <algorithm>

namespace qx {

namespace {

// Published names are identifiers, plain ASCII; folding only ASCII keeps this free of
// allocations on the reader's path.
bool SameIdent(std::string_view a, std::string_view b) {
    // Equal lengths are what make b[i] valid in the loop below, which is bounded by a alone.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x == y) continue;
        // Both sides fold to upper case: for "clred" and "clRed" only index 2 differs, and 'r'
        // becomes 'R' to match.
        if (x >= 'a' && x <= 'z') x = char(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = char(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

const TIdentEntry ColorTable[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clLtGray, "clLtGray"},
    {clDkGray, "clDkGray"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
};

const TIdentEntry CursorTable[] = {
    {crDefault, "crDefault"},   {crNone, "crNone"},       {crArrow, "crArrow"},
    {crCross, "crCross"},       {crIBeam, "crIBeam"},     {crSize, "crSize"},
    {crSizeNESW, "crSizeNESW"}, {crSizeNS, "crSizeNS"},   {crSizeNWSE, "crSizeNWSE"},
    {crSizeWE, "crSizeWE"},     {crUpArrow, "crUpArrow"}, {crHourGlass, "crHourGlass"},
    {crDrag, "crDrag"},         {crNoDrop, "crNoDrop"},   {crHSplit, "crHSplit"},
    {crVSplit, "crVSplit"},
};

struct Registry {
    std::vector<const TClassInfo*> Classes; // registration order; lookups are few per form
    // Runs on the first call of TheRegistry, so TComponent comes first, ahead of anything
    // RegisterClass adds.
    Registry() { Classes.push_back(&TComponent::StaticClassInfo()); }
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

String FormatName(MsgId id, const String& name) {
    return FormatMsg(id, {name});
}

} // namespace

// The nearest class wins if a name occurs twice along the chain. The pointer refers into that
// class's Properties vector and lasts as long as the vector is unchanged. ClassBuilder also calls
// this on a half-built table to detect duplicates.
const TPropInfo* TClassInfo::FindProperty(std::string_view name) const {
    for (const TClassInfo* c = this; c; c = c->Parent)
        for (const TPropInfo& p : c->Properties)
            if (SameIdent(p.Name, name)) return &p;
    return nullptr;
}

const TMethodInfo* TClassInfo::FindMethod(std::string_view name) const {
    for (const TClassInfo* c = this; c; c = c->Parent)
        for (const TMethodInfo& m : c->Methods)
            if (SameIdent(m.Name, name)) return &m;
    return nullptr;
}

const TFieldInfo* TClassInfo::FindField(std::string_view name) const {
    for (const TClassInfo* c = this; c; c = c->Parent)
        for (const TFieldInfo& f : c->Fields)
            if (SameIdent(f.Name, name)) return &f;
    return nullptr;
}

// Matches the name of the field's class, not of the field; fields whose class publishes no table
// are skipped.
const TClassInfo* TClassInfo::FindFieldClass(std::string_view className) const {
    for (const TClassInfo* c = this; c; c = c->Parent)
        for (const TFieldInfo& f : c->Fields)
            if (f.FieldClass) {
                // This call may build the field class's table, if nothing has asked for it before.
                const TClassInfo& fc = f.FieldClass();
                if (SameIdent(fc.Name, className)) return &fc;
            }
    return nullptr;
}

std::vector<const TPropInfo*> TClassInfo::AllProperties() const {
    std::vector<const TClassInfo*> chain;
    for (const TClassInfo* c = this; c; c = c->Parent)
        chain.push_back(c);
    std::vector<const TPropInfo*> result;
    // The chain was collected from derived to base, so walking it backwards puts the root first:
    // for a component, Name and Tag precede what its derived classes add.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const TPropInfo& p : (*it)->Properties)
            result.push_back(&p);
    return result;
}

// A class counts as inheriting from itself. Comparing addresses is enough because each class hands
// out one static table.
bool TClassInfo::InheritsFrom(const TClassInfo& base) const {
    for (const TClassInfo* c = this; c; c = c->Parent)
        if (c == &base) return true;
    return false;
}

bool TClassInfo::InheritsFrom(std::string_view baseName) const {
    for (const TClassInfo* c = this; c; c = c->Parent)
        if (SameIdent(c->Name, baseName)) return true;
    return false;
}

std::span<const TIdentEntry> ColorIdents() {
    return ColorTable;
}
std::span<const TIdentEntry> CursorIdents() {
    return CursorTable;
}

const TIdentEntry* FindIdent(std::span<const TIdentEntry> idents, std::string_view name) {
    for (const TIdentEntry& e : idents)
        if (SameIdent(e.Name, name)) return &e;
    return nullptr;
}

void RegisterClass(const TClassInfo& info) {
    Registry& r = TheRegistry();
    for (const TClassInfo* c : r.Classes) {
        // Must precede the name test: a table already listed would otherwise match its own name
        // and throw.
        if (c == &info) return;
        if (SameIdent(c->Name, info.Name))
            throw EInvalidOperation(FormatName(SClassAlreadyRegistered, info.Name));
    }
    r.Classes.push_back(&info);
}

// Null entries are skipped. If one class throws, those before it stay registered and those after
// it are not reached.
void RegisterClasses(std::initializer_list<const TClassInfo*> infos) {
    for (const TClassInfo* info : infos)
        if (info) RegisterClass(*info);
}

// Removes by address, keeping the order of the rest; a table that isn't listed changes nothing.
void UnRegisterClass(const TClassInfo& info) {
    auto& classes = TheRegistry().Classes;
    classes.erase(std::remove(classes.begin(), classes.end(), &info), classes.end());
}

const TClassInfo* FindClass(std::string_view name) {
    for (const TClassInfo* c : TheRegistry().Classes)
        if (SameIdent(c->Name, name)) return c;
    return nullptr;
}

// Returns a copy of the list, so a caller can register classes while iterating over it.
std::vector<const TClassInfo*> RegisteredClasses() {
    return TheRegistry().Classes;
}

const TClassInfo& TComponent::StaticClassInfo() {
    // Tag has a stored default of 0 and Name has none.
    static const TClassInfo info = ClassBuilder<TComponent>("TComponent")
                                       .String("Name", &TComponent::Name, &TComponent::SetName)
                                       .Int("Tag", &TComponent::Tag, &TComponent::SetTag, 0)
                                       .Build();
    return info;
}

// A derived class without a table of its own inherits the nearest override and reports that base's
// table.
const TClassInfo* TComponent::ClassInfo() const {
    return &StaticClassInfo();
}

} // namespace qx
