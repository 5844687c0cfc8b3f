#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/condition.h"
#include "platform/archive.h"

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
    // Deletes the item at i and closes the gap; an index out of range does nothing.
    void RemoveAt(int32_t i) {
        if (i < 0 || i >= GetCount()) return;
        m_items.erase(m_items.begin() + i);
    }
    // Deletes every item; the places stay.
    void Clear() { m_items.clear(); }

    // Copies of every item of the other list.
    void CopyFrom(const TConditionItems& other) {
        ClearForCount(other.GetCount());
        for (const auto& item : other.m_items) m_items.push_back(std::make_unique<T>(*item));
    }
    // Item by item, as each item compares itself.
    bool IsEqual(const TConditionItems& other) const {
        return std::equal(m_items.begin(), m_items.end(), other.m_items.begin(), other.m_items.end(),
                          [](const auto& a, const auto& b) { return a->IsEqual(*b); });
    }
    // int32 count, then each item. The count is checked against what the rest of the file
    // can hold, at minBytes an item, before anything is allocated; a damaged file leaves the
    // list as it was.
    void Serialize(CArchive& ar, int32_t version, size_t minBytes) {
        if (ar.IsStoring()) {
            ar << GetCount();
            for (const auto& item : m_items) item->Serialize(ar, version);
            return;
        }
        const int32_t count = ar.ReadInt32();
        ar.CheckCount(count, minBytes);
        std::vector<std::unique_ptr<T>> items;
        items.reserve(static_cast<size_t>(std::max(count, int32_t{1})));
        for (int32_t i = 0; i < count; ++i) {
            items.push_back(std::make_unique<T>());
            items.back()->Serialize(ar, version);
        }
        m_items = std::move(items);
        m_places = std::max(count, int32_t{1});
    }

private:
    void ClearForCount(int32_t count) {
        m_items.clear();
        SetPlaces(std::max(count, int32_t{1}));
    }
    void SetPlaces(int32_t places) {
        m_places = places;
        m_items.reserve(static_cast<size_t>(places));
    }

    std::vector<std::unique_ptr<T>> m_items;
    int32_t m_places = 0;
};

// What the three list conditions share: their items, copy, compare, clone and save. Derived
// is the condition's own class, Item the class of its items, which provides IsEqual (names
// left out), Serialize (archive, version) and MinFileBytes (version).
template <class Derived, class Item>
class TListCondition : public CCondition {
public:
    void Serialize(CArchive& ar, int32_t version) override {
        m_items.Serialize(ar, version, Item::MinFileBytes(version));
    }
    void Assign(const CCondition& other) override {
        const auto* o = dynamic_cast<const Derived*>(&other);
        if (o != nullptr && o != this) m_items.CopyFrom(o->m_items);
    }
    std::unique_ptr<CCondition> Clone() const override {
        auto c = std::make_unique<Derived>();
        c->Assign(*this);
        return c;
    }
    bool IsEqual(const CCondition& other) const override {
        const auto* o = dynamic_cast<const Derived*>(&other);
        return o != nullptr && m_items.IsEqual(o->m_items);
    }
    void ResetAll() override { m_items.Clear(); }

    int32_t GetCount() const { return m_items.GetCount(); }
    int32_t GetPlaces() const { return m_items.GetPlaces(); }

protected:
    TConditionItems<Item> m_items;
};
