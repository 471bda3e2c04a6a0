#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace qx {

// The newest entries of a log that a long-running program would otherwise grow without bound:
// once Capacity entries are held, each new one replaces the oldest. Whoever must see every
// entry is told as it is added (an observer of the log's owner), not by reading it later.
template <class T> class TRingLog {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        reference operator*() const { return (*FLog)[FIndex]; }
        pointer operator->() const { return &(*FLog)[FIndex]; }
        const_iterator& operator++() {
            ++FIndex;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++FIndex;
            return old;
        }
        bool operator==(const const_iterator& o) const { return FIndex == o.FIndex; }

    private:
        friend class TRingLog;
        const_iterator(const TRingLog* log, std::size_t index) : FLog(log), FIndex(index) {}
        const TRingLog* FLog = nullptr;
        std::size_t FIndex = 0;
    };

    using value_type = T;
    using iterator = const_iterator;

    explicit TRingLog(std::size_t capacity) : FCapacity(capacity ? capacity : 1) {}

    void push_back(T value) {
        ++FTotal;
        if (FItems.size() < FCapacity) {
            FItems.push_back(std::move(value));
            return;
        }
        FItems[FHead] = std::move(value);
        FHead = (FHead + 1) % FCapacity;
    }
    void clear() {
        FItems.clear();
        FHead = 0;
        FTotal = 0;
    }

    // Oldest first.
    const T& operator[](std::size_t i) const { return FItems[(FHead + i) % FItems.size()]; }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[FItems.size() - 1]; }
    std::size_t size() const { return FItems.size(); }
    bool empty() const { return FItems.empty(); }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, FItems.size()}; }

    std::size_t Capacity() const { return FCapacity; }
    // Entries added since construction or the last clear, those dropped included.
    std::uint64_t Total() const { return FTotal; }

    friend bool operator==(const TRingLog& log, const std::vector<T>& items) {
        return log.size() == items.size() && std::equal(log.begin(), log.end(), items.begin());
    }

private:
    std::size_t FCapacity;
    std::vector<T> FItems; // a ring once full: FHead is the oldest
    std::size_t FHead = 0;
    std::uint64_t FTotal = 0;
};

} // namespace qx
