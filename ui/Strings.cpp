/*
 * Keeps lists of text lines: an abstract list that builds its bulk operations on a few virtual
 * primitives, and an in-memory list that implements them on a vector. AddStrings, SetLines and the
 * basic Put wrap their steps in a TStringsUpdate, so that OnChange comes once, when the update
 * count is back at 0. Text, SetText and Assign go through Lines or single lines and end in
 * SetLines. Once sorted, the in-memory list places lines by binary search in Find and refuses Put
 * and Insert, which could break the order.
 */
#include "ui/Strings.h"

#include "rtl/Exceptions.h"
#include "rtl/Messages.h"
#include "rtl/Strings.h"
#include "ui/ClassRegistry.h"

#include <algorithm>

namespace qx {

namespace {

// The order of a sorted list: without regard to case, then by the bytes, so that the order is
// total.
int CompareLines(const String& a, const String& b) {
    const String ua = AnsiUpperCase(a), ub = AnsiUpperCase(b);
    if (ua != ub) return ua < ub ? -1 : 1;
    // Lines that differ only in case are ordered by bytes: "ABC" comes before "abc".
    return a == b ? 0 : (a < b ? -1 : 1);
}

} // namespace

// The lines are published as Strings, which a form description writes as Items.Strings.
const TClassInfo& TStrings::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TStrings, TPersistent>("TStrings")
            .Strings(
                "Strings", [](const TStrings& l) { return l.Lines(); },
                [](TStrings& l, const std::vector<String>& v) { l.SetLines(v); })
            .Build();
    return info;
}

void TStrings::IndexError() {
    throw EStringListError(LoadStr(SListIndexError));
}

int TStrings::Add(const String& s) {
    const int index = Count();
    Insert(index, s);
    return index;
}

void TStrings::Put(int index, const String& s) {
    TStringsUpdate update(*this);
    // Delete also checks the index. After the last line is deleted, index equals Count, which
    // Insert accepts as appending.
    Delete(index);
    Insert(index, s);
}

int TStrings::IndexOf(const String& s) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(Get(i), s)) return i;
    return -1;
}

void TStrings::AddStrings(const TStrings* strings) {
    if (!strings) return;
    TStringsUpdate update(*this);
    // Each line goes through the virtual Add, so a sorted list puts every one in its place.
    for (int i = 0; i < strings->Count(); ++i)
        Add(strings->Get(i));
}

String TStrings::Text() const {
    String text;
    for (int i = 0; i < Count(); ++i) {
        text += Get(i);
        text += "\r\n";
    }
    return text;
}

// Empty lines between breaks are kept: "a\r\n\r\nb" gives "a", "" and "b". A break at the very end
// adds no line, so the output of Text reads back as the same lines as long as none holds a break
// itself; empty text gives an empty list.
void TStrings::SetText(const String& text) {
    std::vector<String> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == String::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // CR LF is one break.
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    SetLines(lines);
}

std::vector<String> TStrings::Lines() const {
    std::vector<String> lines;
    lines.reserve(std::size_t(Count()));
    for (int i = 0; i < Count(); ++i)
        lines.push_back(Get(i));
    return lines;
}

void TStrings::SetLines(const std::vector<String>& lines) {
    // The block announces a change at its end even when the old and the new lines are both empty.
    TStringsUpdate update(*this);
    Clear();
    for (const String& line : lines)
        Add(line);
}

void TStrings::BeginUpdate() {
    if (FUpdateCount++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
    // A surplus EndUpdate is ignored; a negative count would keep the next BeginUpdate from
    // starting a block.
    if (FUpdateCount == 0) return;
    if (--FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::Assign(const TPersistent* source) {
    if (const auto* other = dynamic_cast<const TStrings*>(source)) {
        // Copies the lines alone, not the handlers or Sorted; a sorted target orders them anew
        // through Add.
        if (other != this) SetLines(other->Lines());
        return;
    }
    TPersistent::Assign(source);
}

TStringList::~TStringList() {
    OnChange = nullptr;
    OnChanging = nullptr;
}

const TClassInfo& TStringList::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TStringList, TStrings>("TStringList").Build();
    return info;
}

String TStringList::Get(int index) const {
    if (index < 0 || index >= Count()) IndexError();
    return FList[std::size_t(index)];
}

void TStringList::Put(int index, const String& s) {
    if (FSorted) throw EStringListError(LoadStr(SSortedListError));
    // Checked before Changing, so that a bad index raises without announcing anything.
    if (index < 0 || index >= Count()) IndexError();
    Changing();
    FList[std::size_t(index)] = ShortStr(s);
    Changed();
}

int TStringList::Add(const String& s) {
    int index = Count();
    // Duplicates are kept: Find leaves index at the first line equal without regard to case, and
    // the new one goes in front of it.
    if (FSorted) Find(s, index);
    Changing();
    FList.insert(FList.begin() + index, ShortStr(s));
    Changed();
    return index;
}

void TStringList::Insert(int index, const String& s) {
    if (FSorted) throw EStringListError(LoadStr(SSortedListError));
    if (index < 0 || index > Count()) IndexError();
    Changing();
    FList.insert(FList.begin() + index, ShortStr(s));
    Changed();
}

void TStringList::Delete(int index) {
    if (index < 0 || index >= Count()) IndexError();
    Changing();
    FList.erase(FList.begin() + index);
    Changed();
}

void TStringList::Clear() {
    if (FList.empty()) return;
    Changing();
    FList.clear();
    Changed();
}

int TStringList::IndexOf(const String& s) const {
    if (!FSorted) return TStrings::IndexOf(s);
    int index = 0;
    return Find(s, index) ? index : -1;
}

void TStringList::SetSorted(bool v) {
    if (v == FSorted) return;
    // Sorted before FSorted is set, so handlers that Sort calls still see an unsorted list.
    if (v) Sort();
    FSorted = v;
}

void TStringList::Sort() {
    if (std::is_sorted(FList.begin(), FList.end(),
                       [](const String& a, const String& b) { return CompareLines(a, b) < 0; }))
        return;
    Changing();
    std::stable_sort(FList.begin(), FList.end(),
                     [](const String& a, const String& b) { return CompareLines(a, b) < 0; });
    Changed();
}

// Needs the list to be in order already. With "Apple", "pear", "Plum", searching "PEAR" gives
// index 1 and true, "Banana" gives 1 and false, and a line after all others gives Count.
bool TStringList::Find(const String& s, int& index) const {
    // The list is ordered by the upper-case text first, so equal lines lie together.
    const String wanted = AnsiUpperCase(s);
    const auto it = std::lower_bound(
        FList.begin(), FList.end(), wanted,
        [](const String& line, const String& w) { return AnsiUpperCase(line) < w; });
    index = int(it - FList.begin());
    return it != FList.end() && AnsiUpperCase(*it) == wanted;
}

void TStringList::SetUpdateState(bool updating) {
    if (updating)
        Changing();
    else
        Changed();
}

void TStringList::Changing() {
    if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

void TStringList::Changed() {
    // EndUpdate lowers the count before it calls SetUpdateState, so the closing call of a block
    // passes this test.
    if (UpdateCount() == 0 && OnChange) OnChange(this);
}

} // namespace qx
