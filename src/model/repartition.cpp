/*
 * Fills and archives three percentages per match; all kMaxMatches rows are stored, whatever the
 * game's number of matches, so the layout is fixed.
 */
#include "model/repartition.h"

#include "platform/archive.h"

void CRepartition::SetAll(float p1, float pN, float p2) {
    for (auto& m : m_values) m = {p1, pN, p2};
}

void CRepartition::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        for (const auto& m : m_values)
            for (double v : m) ar << v;
        return;
    }
    ar.CheckCount(kMaxMatches * 3, sizeof(double));
    for (auto& m : m_values)
        for (double& v : m) ar >> v;
}
