#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

// The owned items of a list condition (preferences, odds rows, grid sets). Items live on the
// heap so a dialog may keep a pointer to one while others are added. The list has 16 places
// when new and grows by 16 whenever an added item fills its last place; a loaded or copied
// list starts with as many places as the source (at least 1).
template <class T>
class TConditionItems {
public:
    static constexpr int32_t kGrowBy = 16;

    TConditionItems() { SetPlaces(kGrowBy); }

    int32_t GetCount() const { return static_cast<int32_t>(m_items.size()); }
    int32_t GetPlaces() const { return m_places; }

    T& operator[](int32_t i) { return *m_items[static_cast<size_t>(i)]; }
    const T& operator[](int32_t i) const { return *m_items[static_cast<size_t>(i)]; }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    // Appends an item and returns its index. A full loaded list grows on its first add too.
    int32_t Add(std::unique_ptr<T> item) {
        m_items.push_back(std::move(item));
        if (GetCount() >= m_places) SetPlaces(m_places + kGrowBy);
        return GetCount() - 1;
    }
    // Appends an item read from a file or copied from another list, within the places
    // that ClearForCount made.
    void AddCopied(std::unique_ptr<T> item) { m_items.push_back(std::move(item)); }
    // Deletes the item at i and closes the gap; an index out of range does nothing.
    void RemoveAt(int32_t i) {
        if (i < 0 || i >= GetCount()) return;
        m_items.erase(m_items.begin() + i);
    }
    // Deletes every item; the places stay.
    void Clear() { m_items.clear(); }
    // Deletes every item and makes room for count items, as a loaded or copied list does.
    void ClearForCount(int32_t count) {
        m_items.clear();
        SetPlaces(std::max(count, int32_t{1}));
    }

private:
    void SetPlaces(int32_t places) {
        m_places = places;
        m_items.reserve(static_cast<size_t>(places));
    }

    std::vector<std::unique_ptr<T>> m_items;
    int32_t m_places = 0;
};
