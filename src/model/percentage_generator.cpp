/*
 * Draws sets of distinct single grids from the percentages of each match, and checks, reads,
 * writes and remembers those percentages. Both generators put a drawn sign on each match of a
 * candidate grid and offer it to the run, which keeps it or drops it as a duplicate and decides
 * when to stop. One draws against fixed percentages, the other against counts that go down with
 * each kept grid.
 */
#include "model/percentage_generator.h"

#include <cmath>
#include <unordered_set>

#include "base/format.h"
#include "base/import_export.h"
#include "model/grid_info.h"
#include "platform/random.h"

namespace {

// Counted over the whole run, not in a row. It ends a run that asks for more grids than the
// percentages can give: with 100/0/0 on every match and 5 asked, one grid is kept and the next
// 1000 draws are duplicates.
constexpr int32_t kMaxRejections = 1000;

// The grids made so far in one run. A hash of the packed words gives the same answers as
// comparing with every grid made, without the cost growing with the square of the count.
class CGenerationRun {
public:
    // Grids already in out stay there but are not entered in m_seen, so a new grid is compared
    // only with those of its own run.
    CGenerationRun(int n, int32_t asked, CPackedGridList& out) : m_mask(PackedMatchMask(n)), m_asked(asked), m_out(out) {
        if (!m_out.IsComputed()) m_out.SetEmpty();
        if (asked > 0) {
            m_out.Reserve(m_out.GetCount() + asked);
            m_seen.reserve(static_cast<size_t>(asked));
        }
        // Matches outside the game hold "1" in every grid.
        for (int m = 0; m < kMaxMatches; ++m) m_candidate.SetSign(m, SIGN_1);
    }

    // Inside a loop guarded by this, Left() is at least 1, which GenerateWholeSet needs for its
    // modulo.
    bool Running() const { return m_made < m_asked && m_rejections < kMaxRejections && !m_stopped; }
    int32_t Made() const { return m_made; }
    int32_t Left() const { return m_asked - m_made; }
    void SetSign(int m, int signIndex) { m_candidate.SetSign(m, static_cast<uint8_t>(1 << signIndex)); }

    // True when the candidate was kept; a duplicate is dropped.
    bool Offer() {
        if (!m_seen.insert(m_candidate.Word() & m_mask).second) {
            // In a whole set whose percentages add up to 100 the last grid is forced, since each
            // match has one sign left; drawing again would give the same duplicate.
            if (Left() == 1)
                m_stopped = true;
            else
                ++m_rejections;
            return false;
        }
        m_out.Add(m_candidate);
        ++m_made;
        return true;
    }

private:
    uint64_t m_mask;
    int32_t m_asked;
    CPackedGridList& m_out;
    CPackedGrid m_candidate;
    std::unordered_set<uint64_t> m_seen;
    int32_t m_made = 0;
    int32_t m_rejections = 0;
    bool m_stopped = false;
};

int SignFromThresholds(int64_t x, int64_t first, int64_t second) {
    if (x < first) return 0;
    if (x < first + second) return 1;
    return 2;
}

}  // namespace

CPercentageTable DefaultPercentages() {
    CPercentageTable t;
    for (CPercentageRow& row : t) row = {100, 0, 0};
    return t;
}

bool CheckPercentages(const CPercentageTable& percentages, int n, std::array<bool, kMaxMatches>& matchOk) {
    bool all = true;
    for (int m = 0; m < kMaxMatches; ++m) {
        const CPercentageRow& p = percentages[static_cast<size_t>(m)];
        const bool ok = m < n && int64_t{p[0]} + p[1] + p[2] == 100;
        matchOk[static_cast<size_t>(m)] = ok;
        if (m < n && !ok) all = false;
    }
    return all;
}

int32_t GenerateGridPerGrid(const CPercentageTable& percentages, int n, int32_t asked, CPackedGridList& out) {
    CGenerationRun run(n, asked, out);
    while (run.Running()) {
        for (int m = 0; m < n; ++m) {
            const CPercentageRow& p = percentages[static_cast<size_t>(m)];
            run.SetSign(m, SignFromThresholds(Rand() % 100, p[0], p[1]));
        }
        run.Offer();
    }
    return run.Made();
}

CPercentageRow WholeSetCounts(const CPercentageRow& percentages, int32_t asked) {
    CPercentageRow count{};
    int64_t deficit = asked;
    bool anyPositive = false;
    for (size_t k = 0; k < 3; ++k) {
        // For 7 grids at 50/30/20 the shares 3.5, 2.1 and 1.4 become 3, 2 and 1, which leaves 1 to
        // hand out.
        count[k] = static_cast<int32_t>(int64_t{asked} * percentages[k] / 100);
        deficit -= count[k];
        anyPositive = anyPositive || percentages[k] > 0;
    }
    // Without anyPositive, three percentages of 0 would loop for ever, as no sign could take a
    // unit.
    while (deficit > 0 && anyPositive) {
        const size_t k = static_cast<size_t>(Rand() % 3);
        if (percentages[k] > 0) {
            ++count[k];
            --deficit;
        }
    }
    return count;
}

int32_t GenerateWholeSet(const CPercentageTable& percentages, int n, int32_t asked, CPackedGridList& out) {
    std::array<CPercentageRow, kMaxMatches> left{};
    for (int m = 0; m < n; ++m) left[static_cast<size_t>(m)] = WholeSetCounts(percentages[static_cast<size_t>(m)], asked);
    // Beyond the generator's 32767 the draw would never reach the higher remainders.
    const int64_t multiplier = asked > 32000 ? 100 : 1;

    CGenerationRun run(n, asked, out);
    std::array<int, kMaxMatches> signs{};
    while (run.Running()) {
        for (int m = 0; m < n; ++m) {
            const CPercentageRow& c = left[static_cast<size_t>(m)];
            // The counts of a match add up to Left() when its percentages add up to 100. With 2, 1
            // and 1 left, x = 0 or 1 gives "1", 2 the draw and 3 "2"; a sign with none left cannot
            // come up.
            const int64_t x = (Rand() * multiplier) % run.Left();
            signs[static_cast<size_t>(m)] = SignFromThresholds(x, c[0], c[1]);
            run.SetSign(m, signs[static_cast<size_t>(m)]);
        }
        // Only a kept grid uses up its signs; lowering the counts for a duplicate would put them
        // out of step with Left().
        if (run.Offer())
            for (int m = 0; m < n; ++m) --left[static_cast<size_t>(m)][static_cast<size_t>(signs[static_cast<size_t>(m)])];
    }
    return run.Made();
}

void WritePercentages(CFile& file, const CPercentageTable& percentages, int n) {
    for (int m = 0; m < n; ++m) {
        const CPercentageRow& p = percentages[static_cast<size_t>(m)];
        WriteLine(file, FormatText("%03i,%03i,%03i", {p[0], p[1], p[2]}));
    }
}

EPercentageRead ReadPercentages(CFile& file, int n, CPercentageTable& percentages) {
    CPercentageTable read = percentages;
    for (int m = 0; m < n; ++m) {
        for (size_t k = 0; k < 3; ++k) {
            const int32_t v = ReadInteger(file);
            // A negative result counts as a missing number. The sum of a row is not tested here;
            // CheckPercentages does that.
            if (v < 0) return EPercentageRead::NotEnough;
            if (v > 100) return EPercentageRead::Invalid;
            read[static_cast<size_t>(m)][k] = v;
        }
    }
    percentages = read;
    return EPercentageRead::Ok;
}

// Same condition as CGridInfo::IsLotoFootRecord; a change to one belongs in the other too.
bool HasLotoFootDistribution(const CGridInfo& info) {
    const std::string type = info.GetType();
    return !info.GetRepartitionText().empty() && info.GetId() != -1 && (type == "LF7" || type == "LF15");
}

void PercentagesFromDistribution(const CGridInfo& info, int rows, CPercentageTable& percentages) {
    const CRepartition r = info.GetRepartition(true);
    for (int m = 0; m < rows && m < kMaxMatches; ++m)
        for (int k = 0; k < 3; ++k)
            percentages[static_cast<size_t>(m)][static_cast<size_t>(k)] = static_cast<int32_t>(std::lround(r.Get(m, k)));
}

CRememberedPercentages& RememberedPercentages() {
    static CRememberedPercentages remembered;
    return remembered;
}

// Assigns into the one static object, so references taken earlier stay valid and see the start
// values.
void ResetRememberedPercentages() { RememberedPercentages() = CRememberedPercentages(); }
