/*
 * Neutral defaults for a condition: accept the grid, store and copy nothing, and treat two objects
 * of the same dynamic type as equal.
 */
#include "model/condition.h"

#include <typeinfo>

bool CConditionRoot::IsAccepted(const CPackedGrid&) const { return true; }

bool CCondition::IsAccepted(const CPackedGrid&) const { return true; }

void CCondition::Serialize(CArchive&, int32_t) {}

void CCondition::Assign(const CCondition&) {}

bool CCondition::IsEqual(const CCondition& other) const { return this == &other || typeid(*this) == typeid(other); }

void CCondition::AdaptToMatchCount(int32_t) {}
