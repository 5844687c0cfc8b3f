#pragma once
#include <cstdint>
#include <memory>

class CArchive;
class CPackedGrid;

// The root of every filter: a grid that nothing refuses stays.
class CConditionRoot {
public:
    virtual ~CConditionRoot() = default;
    // Called for every single grid of a filtering, millions of times: implementations keep
    // any scratch space in the object and allocate nothing here.
    virtual bool IsAccepted(const CPackedGrid& grid) const;
};

// What the document, the factory and the dialogs know of a condition. Each kind only
// adds its own values; a dialog edits a Clone and hands it back through Assign, and the
// document compares with IsEqual to know whether the filtered grids are stale.
class CCondition : public CConditionRoot {
public:
    bool IsAccepted(const CPackedGrid& grid) const override;
    // Brings the defaults in line with the current number of matches.
    virtual void Reset() {}
    // Saves or loads the values; version is the save file's version (2..7 read, 7 written),
    // on which the layout of older files depends.
    virtual void Serialize(CArchive& ar, int32_t version);
    // Takes the values of a condition of the same kind; another kind is ignored.
    virtual void Assign(const CCondition& other);
    virtual std::unique_ptr<CCondition> Clone() const { return nullptr; }
    // False for a condition of another kind.
    virtual bool IsEqual(const CCondition& other) const;
    // Called after the number of matches changed: GetNbMatch() is already the new number,
    // the argument is the number before the change.
    virtual void AdaptToMatchCount(int32_t otherNbMatch);
    // The document's reset of all filters.
    virtual void ResetAll() {}
};
