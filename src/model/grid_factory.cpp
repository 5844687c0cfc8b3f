#include "model/grid_factory.h"

#include <bit>
#include <limits>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/progress.h"
#include "model/condition.h"
#include "model/grid_index.h"
#include "model/reductor.h"
#include "platform/message_box.h"

// ---- Texts ----

void CLotoFootGridFactory::FillTexts() {
    // The English table carries the French texts, except for the error message.
    AddText("FREE_RESOURCES", "Libération des resources mémoire", "Libération des resources mémoire");
    AddText("NB_FREED_RESOURCES", "Nombre de resources libérées", "Nombre de resources libérées");
    AddText("SINGLE_GRID_GENERATION", "Génération des grilles simples à partir de votre grille multiple",
            "Génération des grilles simples à partir de votre grille multiple");
    AddText("NB_SINGLE_GRID", "Nombre de grilles simples", "Nombre de grilles simples");
    AddText("FILTERING_GRIDS", "Filtrage des grilles simples à partir de vos conditions",
            "Filtrage des grilles simples à partir de vos conditions");
    AddText("NB_FILTERED_GRIDS", "Nombre de grilles simples filtrées", "Nombre de grilles simples filtrées");
    AddText("RECOMPOSING_MULTIPLE_GRIDS", "Reconstruction de grilles multiples à partir des grilles simples",
            "Reconstruction de grilles multiples à partir des grilles simples");
    AddText("NB_MULTIPLE_GRIDS", "Nombre de grilles multiples créées", "Nombre de grilles multiples créées");
    AddText("ERROR_GRID_GENERATION", "Grid generation: an internal error has occured",
            "Génération des grilles: une erreur interne s'est produite");
}

const CLotoFootGridFactory& GetGridFactoryTexts() {
    static const CLotoFootGridFactory texts;
    return texts;
}

namespace {

// Registers the texts at start, before any window asks for them.
[[maybe_unused]] const CLotoFootGridFactory& g_registeredTexts = GetGridFactoryTexts();

std::string Text(const char* key) { return GetGridFactoryTexts().GetText(key); }

// One long operation on the shared progress window, prepared in the window's calling order.
class CProgressTask {
public:
    CProgressTask(const char* titleKey, const char* textKey, bool cancel, int32_t count)
        : m_progress(CreateProgress()), m_count(count), m_cancel(cancel) {
        m_progress->Start();
        m_progress->SetTitle(Text(titleKey));
        m_progress->SetText(Text(textKey));
        m_progress->ShowCancel(cancel);
        m_progress->SetRange(0, count);
        m_progress->SetPos(0);
        m_progress->PumpMessages();
    }
    ~CProgressTask() { m_progress->End(); }
    CProgressTask(const CProgressTask&) = delete;
    CProgressTask& operator=(const CProgressTask&) = delete;

    // One update; true when the user asked to cancel (work without Cancel never asks).
    bool Step(int32_t pos, int32_t counter) {
        m_progress->SetPos(pos);
        m_progress->SetCounter(counter);
        m_progress->SetProgress(m_count > 0 ? static_cast<float>(pos) / static_cast<float>(m_count) : 1.0f);
        m_progress->PumpMessages();
        return m_cancel && m_progress->IsCancelled();
    }

private:
    std::unique_ptr<IProgress> m_progress;
    int32_t m_count;
    bool m_cancel;
};

uint64_t Nibble(int m, uint8_t set) { return static_cast<uint64_t>(set) << (4 * m); }

// The odometer over the matches of a multiple grid that hold several signs; the matches
// with one sign never move, so only the others are kept as wheels. The current single
// grid is kept as a packed word.
class COdometer {
public:
    explicit COdometer(const CGrid& grid) {
        const int n = GetNbMatch();
        for (int m = 0; m < n; ++m) {
            const int c = grid.GetSignCount(m);
            if (c == 0) continue;
            uint8_t sets[3] = {};
            for (int j = 0; j < c; ++j) sets[j] = static_cast<uint8_t>(1 << grid.GetSignIndex(m, j));
            m_word |= Nibble(m, sets[0]);
            if (c == 1) continue;
            Wheel w;
            w.mask = Nibble(m, 0x0F);
            w.count = static_cast<uint8_t>(c);
            for (int j = 0; j < c; ++j) w.values[j] = Nibble(m, sets[j]);
            m_wheels.push_back(w);
        }
    }

    uint64_t Word() const { return m_word; }

    // Moves to the next single grid; false when the carry leaves the last match.
    bool Advance() {
        for (Wheel& w : m_wheels) {
            if (++w.digit < w.count) {
                m_word = (m_word & ~w.mask) | w.values[w.digit];
                return true;
            }
            w.digit = 0;
            m_word = (m_word & ~w.mask) | w.values[0];
        }
        return false;
    }

private:
    struct Wheel {
        uint64_t mask = 0;
        uint64_t values[3] = {};
        uint8_t count = 0, digit = 0;
    };
    std::vector<Wheel> m_wheels;
    uint64_t m_word = 0;
};

// Appends the count singles of grid to list; false when the odometer disagrees with the
// count. The list has room for them already.
bool DevelopInto(const CGrid& grid, int32_t count, CPackedGridList& list, CProgressTask* task) {
    COdometer odometer(grid);
    CPackedGrid single;
    int32_t produced = 0;
    bool more = true;
    while (more && produced < count) {
        single.SetWord(odometer.Word());
        list.Add(single);
        ++produced;
        if (task && (produced & 127) == 0) task->Step(produced, produced);
        more = odometer.Advance();
    }
    return produced == count && !more;
}

// The part of a grid that IsEqual compares, as a hash key (equal grids, equal keys).
uint64_t EqualityKey(const CGrid& g) {
    uint64_t key = 0;
    for (int m = 0; m < kMaxMatches; ++m) key |= static_cast<uint64_t>(g.GetSignSet(m)) << (3 * m);
    return key;
}
uint64_t EqualityKey(const CPackedGrid& p) {
    return p.Word() & PackedMatchMask(GetNbMatch());
}

// Same result as comparing each grid with every grid taken before, without the square.
template <class T>
TGridList<T> RemoveDuplicates(const TGridList<T>& list) {
    TGridList<T> result = TGridList<T>::MakeEmpty();
    std::unordered_multimap<uint64_t, const T*> taken;
    taken.reserve(static_cast<size_t>(list.size()));
    for (const T* g : list) {
        const uint64_t key = EqualityKey(*g);
        bool seen = false;
        for (auto [it, end] = taken.equal_range(key); it != end && !seen; ++it) seen = it->second->IsEqual(*g);
        if (seen) continue;
        taken.emplace(key, g);
        result.Add(*g);
    }
    return result;
}

template <class T>
void FreeWithProgress(TGridList<T>& list, bool progress) {
    if (!progress) {
        list.Free();
        return;
    }
    // The grids live in a few chunks, so they go at once rather than one by one.
    const int32_t count = list.size();
    CProgressTask task("FREE_RESOURCES", "NB_FREED_RESOURCES", false, count);
    list.Free();
    task.Step(count, count);
}

}  // namespace

void ReportGenerationError() { AfxMessageBox(Text("ERROR_GRID_GENERATION"), MB_OK); }

// ---- List utilities ----

void FreeGridArray(CPackedGridList& list, bool progress) { FreeWithProgress(list, progress); }
void FreeGridArray(CGridList& list, bool progress) { FreeWithProgress(list, progress); }

CGridList RemoveDuplicateGrids(const CGridList& list) { return RemoveDuplicates(list); }
CPackedGridList RemoveDuplicateGrids(const CPackedGridList& list) { return RemoveDuplicates(list); }

CGridList NewEmptyGrids(int32_t n) {
    CGridList list = CGridList::MakeEmpty();
    list.Reserve(n);
    const CGrid cleared;
    for (int32_t i = 0; i < n; ++i) list.Add(cleared);
    return list;
}

CGridList PackedArrayToGrids(const CPackedGridList& packed) {
    CGridList list = CGridList::MakeEmpty();
    list.Reserve(packed.size());
    for (const CPackedGrid* p : packed) {
        CGrid g;
        g.SetFromPacked(*p);
        list.Add(g);
    }
    return list;
}

void GridToPackedGrid(const CGrid& grid, CPackedGrid& packed) {
    const int n = GetNbMatch();
    for (int m = 0; m < n; ++m) {
        const int s = grid.GetSignIndex(m, 0);
        packed.SetSign(m, s < 0 ? 0 : static_cast<uint8_t>(1 << s));
    }
    packed.ResetKey();
}

void PackedGridToGrid(const CPackedGrid* packed, CGrid& grid) {
    if (!packed) return;
    for (int m = 0; m < kMaxMatches; ++m) {
        switch (packed->GetSign(m)) {
            case SIGN_1: grid.SetSign(m, 0, true); break;
            case SIGN_N: grid.SetSign(m, 1, true); break;
            case SIGN_2: grid.SetSign(m, 2, true); break;
            default: break;
        }
    }
}

CGrid UnionOfGrids(const CGridList& list) {
    CGrid u;
    for (const CGrid* g : list) u.UnionWith(*g);
    return u;
}

// ---- Counting ----

int32_t CountSingleGrids(const CGrid& grid) {
    const int n = GetNbMatch();
    int32_t count = 1;
    for (int m = 0; m < n; ++m) {
        const int c = grid.GetSignCount(m);
        if (c == 0) return 0;
        count *= c;
    }
    return count;
}

int64_t CountSingleGridsOfArray(const CGridList& list) {
    int64_t total = 0;
    for (const CGrid* g : list) total += CountSingleGrids(*g);
    return total;
}

// ---- Development ----

CPackedGridList DevelopGrid(const CGrid& grid, bool progress) {
    const int32_t count = CountSingleGrids(grid);
    if (count == 0) return {};
    std::unique_ptr<CProgressTask> task;
    if (progress) task = std::make_unique<CProgressTask>("SINGLE_GRID_GENERATION", "NB_SINGLE_GRID", false, count);
    CPackedGridList list;
    try {
        list.Reserve(count);
        if (DevelopInto(grid, count, list, task.get())) return list;
    } catch (const std::bad_alloc&) {
    }
    // A failed development leaves nothing behind: the caller keeps what it had.
    list.Free();
    task.reset();
    ReportGenerationError();
    return {};
}

CPackedGridList DevelopGridArray(const CGridList& list) {
    const int64_t total = CountSingleGridsOfArray(list);
    CPackedGridList result = CPackedGridList::MakeEmpty();
    bool ok = total <= std::numeric_limits<int32_t>::max();
    try {
        if (ok) result.Reserve(static_cast<int32_t>(total));
        for (const CGrid* g : list) {
            if (!ok) break;
            const int32_t count = CountSingleGrids(*g);
            if (count > 0) ok = DevelopInto(*g, count, result, nullptr);
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (ok) return result;
    result.Free();
    ReportGenerationError();
    return {};
}

// ---- Filtering ----

namespace {

// The loop shared by counting and collecting; -1 when cancelled.
template <class OnAccepted>
int32_t FilterLoop(const CPackedGridList& grids, std::span<CCondition* const> conditions, OnAccepted&& onAccepted) {
    const int32_t count = grids.size();
    CProgressTask task("FILTERING_GRIDS", "NB_FILTERED_GRIDS", true, count);
    int32_t accepted = 0;
    for (int32_t i = 0; i < count; ++i) {
        const CPackedGrid& grid = *grids[i];
        bool kept = true;
        for (const CCondition* c : conditions)
            if (!c->IsAccepted(grid)) {
                kept = false;
                break;
            }
        if (kept) {
            onAccepted(grid, i);
            ++accepted;
        }
        if ((i & 31) == 0 && task.Step(i, accepted)) return -1;
    }
    return accepted;
}

}  // namespace

int32_t FilterGrids(const CPackedGridList& grids, std::span<CCondition* const> conditions, CGridFilterSink* sink) {
    return FilterLoop(grids, conditions, [sink](const CPackedGrid& grid, int32_t i) {
        if (sink) sink->OnGridAccepted(grid, i);
    });
}

CPackedGridList FilterGridArray(const CPackedGridList& grids, std::span<CCondition* const> conditions) {
    CPackedGridList kept = CPackedGridList::MakeEmpty();
    if (FilterLoop(grids, conditions, [&kept](const CPackedGrid& grid, int32_t) { kept.Add(grid); }) < 0) return {};
    kept.ShrinkToFit();
    return kept;
}

// ---- Recomposition ----

CGridList RecomposeGrids(const CPackedGridList& singles, bool progress, int32_t limit) {
    const int32_t count = singles.size();
    std::unique_ptr<CProgressTask> task;
    if (progress) task = std::make_unique<CProgressTask>("RECOMPOSING_MULTIPLE_GRIDS", "NB_MULTIPLE_GRIDS", true, count);
    CGridIndex index(singles, true);
    const uint64_t game = PackedMatchMask(GetNbMatch());
    CGridList result = CGridList::MakeEmpty();
    std::vector<int32_t> neighbours(kMaxFindResults);
    std::vector<int32_t> covered, added;
    CPackedGrid probe;
    for (int32_t s = 0; s < count; ++s) {
        if (task && task->Step(s, result.size())) return {};
        if (!index.IsActive(s)) continue;
        const uint64_t seed = singles[s]->Word() & game;
        CGrid multiple;
        multiple.SetFromPacked(*singles[s]);
        covered.assign(1, s);
        // A seed that is not a single grid on every match is kept as it is.
        const bool single = SingleSignNibbles(seed) == seed && CountSingleGrids(multiple) == 1;
        const int32_t found = single ? index.Find(*singles[s], 1, neighbours.data()) : 0;
        for (int32_t k = 0; k < found; ++k) {
            // The neighbour differs from the seed on one match only, so the trial differs from
            // the current grid there: its singles are the covered ones plus the same with the
            // neighbour's sign on that match, and only those need looking up.
            const uint64_t other = singles[neighbours[k]]->Word() & game;
            const int match = std::countr_zero(seed ^ other) / 4;
            const uint8_t sign = static_cast<uint8_t>((other >> (4 * match)) & 0xF);
            const int signIndex = std::countr_zero(sign);
            if (!multiple.HasSign(match, signIndex)) {
                CGrid trial = multiple;
                trial.SetSign(match, signIndex, true);
                if (CountSingleGrids(trial) > limit) continue;
                // The seed's counterpart is the neighbour itself: the index would give it first.
                added.assign(1, neighbours[k]);
                const uint64_t clear = ~(uint64_t{0xF} << (4 * match));
                for (size_t c = 1; c < covered.size(); ++c) {
                    probe.SetWord(((singles[covered[c]]->Word() & game) & clear) | (uint64_t{sign} << (4 * match)));
                    const int32_t i = index.FindExact(probe);
                    if (i < 0) break;
                    added.push_back(i);
                }
                if (added.size() < covered.size()) continue;
                multiple = trial;
                covered.insert(covered.end(), added.begin(), added.end());
            }
            // Another sign would make it at least half as big again.
            if (3 * CountSingleGrids(multiple) / 2 > limit) break;
        }
        result.Add(multiple);
        for (int32_t c : covered) index.SetActive(c, false);
    }
    result.ShrinkToFit();
    return result;
}

// ---- Reduction ----

CPackedGridList ReduceWithEngine(CReductorEngine& engine, int32_t& count) {
    count = engine.Run();
    const std::vector<int32_t>& chosen = engine.GetResult();
    if (engine.GetStop() == kReductorCancel || count < 0 || static_cast<size_t>(count) > chosen.size()) {
        count = -1;
        return {};
    }
    // The search may pick a grid twice; the player needs it once.
    const uint64_t mask = PackedMatchMask(GetNbMatch());
    std::unordered_set<uint64_t> taken;
    CPackedGridList result = CPackedGridList::MakeEmpty();
    result.Reserve(count);
    for (int32_t i = 0; i < count; ++i) {
        const CPackedGrid& grid = *engine.GetCandidate(chosen[static_cast<size_t>(i)]);
        if (taken.insert(grid.Word() & mask).second) result.Add(grid);
    }
    count = result.GetCount();
    return result;
}

// ---- Statistics ----

namespace {

// Counts per match and sign into percentages of total.
CRepartition ToPercentages(const double (&counts)[kMaxMatches][3], double total) {
    CRepartition table;
    if (total <= 0) return table;
    const int n = GetNbMatch();
    for (int m = 0; m < n; ++m)
        for (int s = 0; s < 3; ++s) table.Set(m, s, counts[m][s] * 100.0 / total);
    return table;
}

}  // namespace

CRepartition SignDistributionOfGrids(const CGridList& grids) {
    // Each sign of a match with c signs appears in 1/c of a grid's singles: no need to
    // develop the grids to count them.
    const int n = GetNbMatch();
    double counts[kMaxMatches][3] = {};
    double total = 0;
    for (const CGrid* g : grids) {
        const int32_t count = CountSingleGrids(*g);
        if (count == 0) continue;
        total += count;
        for (int m = 0; m < n; ++m) {
            const int share = count / g->GetSignCount(m);
            for (int s = 0; s < 3; ++s)
                if (g->HasSign(m, s)) counts[m][s] += share;
        }
    }
    return ToPercentages(counts, total);
}

CRepartition SignDistributionOfPackedGrids(const CPackedGridList& grids) {
    const int n = GetNbMatch();
    double counts[kMaxMatches][3] = {};
    for (const CPackedGrid* p : grids)
        for (int m = 0; m < n; ++m) {
            const uint8_t set = p->GetSign(m);
            for (int s = 0; s < 3; ++s)
                if (set & (1 << s)) counts[m][s] += 1;
        }
    return ToPercentages(counts, grids.size());
}

double ValueByErrors(const CPackedGrid& grid, const CGrid& result, std::span<const double> table) {
    const size_t errors = static_cast<size_t>(result.CountErrors(grid));
    return errors < table.size() ? table[errors] : 0.0;
}

double SumValueByErrors(const CGrid& grid, const CGrid& result, std::span<const double> table) {
    const int32_t count = CountSingleGrids(grid);
    if (count == 0) return 0.0;
    // Matches without a result count as errors for every single grid: taken off.
    const int n = GetNbMatch();
    int unset = 0;
    for (int m = 0; m < n; ++m)
        if (result.GetSignCount(m) == 0) ++unset;
    double sum = 0;
    COdometer odometer(grid);
    CPackedGrid single;
    for (int32_t i = 0; i < count; ++i) {
        single.SetWord(odometer.Word());
        const size_t errors = static_cast<size_t>(result.CountErrors(single) - unset);
        if (errors < table.size()) sum += table[errors];
        odometer.Advance();
    }
    return sum;
}
