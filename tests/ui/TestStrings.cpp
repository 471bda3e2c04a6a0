#include "rtl/Exceptions.h"
#include "ui/Strings.h"

#include <gtest/gtest.h>

#include <vector>

namespace qx {
namespace {

// A list of one's own on TStrings alone: its Put is TStrings's, Delete then Insert.
class TPlainStrings : public TStrings {
public:
    int Count() const override { return int(FLines.size()); }
    void Insert(int index, const String& s) override {
        if (index < 0 || index > Count()) IndexError();
        FLines.insert(FLines.begin() + index, s);
    }
    void Delete(int index) override {
        if (index < 0 || index >= Count()) IndexError();
        FLines.erase(FLines.begin() + index);
    }
    void Clear() override { FLines.clear(); }
    int Updates = 0; // times the update state went back to 0

protected:
    String Get(int index) const override { return FLines.at(std::size_t(index)); }
    void SetUpdateState(bool updating) override { Updates += updating ? 0 : 1; }

private:
    std::vector<String> FLines;
};

// A change that fails inside an update block ends the block all the same: the strings do not
// stay updating, and later changes are announced again.
TEST(TStrings, AFailedChangeInsideAnUpdateEndsTheUpdate) {
    TPlainStrings s;
    s.Add("a");
    EXPECT_THROW(s.SetStrings(5, "x"), EStringListError);
    EXPECT_EQ(s.UpdateCount(), 0) << "Put's update ended by the exception";
    EXPECT_EQ(s.Updates, 1);
    s.SetStrings(0, "b");
    EXPECT_EQ(s.Strings(0), "b");
    EXPECT_EQ(s.Updates, 2) << "announced again";
    s.SetLines({"x", "y"});
    EXPECT_EQ(s.Count(), 2);
    EXPECT_EQ(s.UpdateCount(), 0);
}

} // namespace
} // namespace qx
