#pragma once

#include "rtl/Types.h"
#include "ui/ClassInfoMacro.h"
#include "ui/Events.h"
#include "ui/Object.h"

#include <vector>

namespace qx {

// A list of text lines. The lines are short strings; an index outside 0..Count-1 raises
// EStringListError with the classic message. Form descriptions write the lines as the
// published property Strings (Items.Strings = ('a' 'b')).
class TStrings : public TPersistent {
public:
    ~TStrings() override = default;

    virtual int Count() const = 0;
    String Strings(int index) const { return Get(index); }
    void SetStrings(int index, const String& s) { Put(index, s); }
    String operator[](int index) const { return Get(index); }

    // The index where the line went.
    virtual int Add(const String& s);
    virtual void Insert(int index, const String& s) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    // First line equal to s without regard to case, -1 when there is none.
    virtual int IndexOf(const String& s) const;
    void AddStrings(const TStrings* strings);

    // The lines, each followed by CR LF; setting splits at CR LF, LF or CR.
    String Text() const;
    void SetText(const String& text);
    std::vector<String> Lines() const;
    void SetLines(const std::vector<String>& lines);

    // Changes between BeginUpdate and the last EndUpdate are announced once at its end.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    void Assign(const TPersistent* source) override;
    QX_DECLARE_CLASSINFO

protected:
    virtual String Get(int index) const = 0;
    virtual void Put(int index, const String& s);
    // The update count went from 0 to 1 (true) or back (false).
    virtual void SetUpdateState(bool) {}
    [[noreturn]] static void IndexError();

private:
    int FUpdateCount = 0;
};

// BeginUpdate for a scope: EndUpdate when it ends, also by an exception, so that a failed
// change inside never leaves the strings updating for ever.
class TStringsUpdate {
public:
    explicit TStringsUpdate(TStrings& strings) : FStrings(strings) { strings.BeginUpdate(); }
    ~TStringsUpdate() { FStrings.EndUpdate(); }
    TStringsUpdate(const TStringsUpdate&) = delete;
    TStringsUpdate& operator=(const TStringsUpdate&) = delete;

private:
    TStrings& FStrings;
};

// The string list of the class library: lines kept in memory, unsorted by default; OnChanging
// and OnChange around every change (once around a BeginUpdate/EndUpdate block).
class TStringList : public TStrings {
public:
    TStringList() = default;
    ~TStringList() override;

    QX_DECLARE_CLASSINFO

    int Count() const override { return int(FList.size()); }
    int Add(const String& s) override;
    void Insert(int index, const String& s) override;
    void Delete(int index) override;
    void Clear() override;
    int IndexOf(const String& s) const override;

    // A sorted list keeps its lines in order without regard to case; Insert is refused there.
    bool Sorted() const { return FSorted; }
    void SetSorted(bool v);
    void Sort();
    // In a sorted list: the line's place, or where it would go.
    bool Find(const String& s, int& index) const;

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    String Get(int index) const override;
    void Put(int index, const String& s) override;
    void SetUpdateState(bool updating) override;
    virtual void Changing();
    virtual void Changed();

private:
    std::vector<String> FList;
    bool FSorted = false;
};

} // namespace qx
