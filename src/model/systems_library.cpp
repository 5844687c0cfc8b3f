/*
 * Loads the table of precomputed reduced systems and lays their coded grids onto the multiples of
 * a given grid. Load reads and checks only the table, then derives missing systems of doubles from
 * stored ones; Expand goes back to the file for the grids themselves, so it must stay readable at
 * m_path. Counting and reducing to multiple grids both take their split from SplitCounts, which
 * keeps the announced counts in step with the grids produced. Derived entries point into m_stored,
 * so that list must not change while they exist.
 */
#include "model/systems_library.h"

#include <algorithm>
#include <fstream>

#include "base/format.h"
#include "base/text_manager.h"
#include "model/grid_factory.h"
#include "platform/archive.h"
#include "platform/message_box.h"

namespace {

class CSystemsLibraryTexts : public CLocalisedObject {
public:
    CSystemsLibraryTexts() { FillTexts(); }
    std::string GetSectionName() const override { return "SystemsLibrary"; }
    void FillTexts() override {
        AddText("ERROR_READING_SYSTEM", "The precomputed system could not be read from the file <%s>.",
                "Le syst\u00e8me pr\u00e9calcul\u00e9 n'a pas pu \u00eatre lu dans le fichier <%s>.");
    }
};

// The file starts with an int32 count, followed by one entry of four int32 values per system.
constexpr int64_t kHeaderBytes = 4;
constexpr int64_t kEntryBytes = 16;

// Clamps instead of wrapping, so an oversized value stays oversized: a file offset past the int32
// range becomes INT32_MAX, which Validate then rejects.
int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// 3^trebles times 2^doubles: 2 trebles and 3 doubles give 9 * 8 = 72. A zero or negative count
// contributes a factor of 1.
int64_t FullSystemSize(int32_t trebles, int32_t doubles) {
    int64_t s = 1;
    for (int i = 0; i < trebles; ++i) s *= 3;
    for (int i = 0; i < doubles; ++i) s *= 2;
    return s;
}

struct MultipleCounts {
    int32_t trebles = 0, doubles = 0;
    bool complete = true;  // every match of the game has a sign
};

// Matches with one sign enter neither count; a match with none only clears the complete flag.
MultipleCounts CountMultiples(const CGrid& grid) {
    MultipleCounts c;
    for (int m = 0; m < GetNbMatch(); ++m) {
        const int n = grid.GetSignCount(m);
        if (n == 0) c.complete = false;
        if (n == 2) ++c.doubles;
        if (n == 3) ++c.trebles;
    }
    return c;
}

// Where each match of a grid takes its sign from: its own single sign, or two bits of the code.
struct CodeLayout {
    struct Slot {
        int match;
        int shift;     // of the two bits; -1 for a single
        uint8_t signs[4];  // sign set for each code value (0 = none)
    };
    std::vector<Slot> slots;

    explicit CodeLayout(const CGrid& grid) {
        const int n = GetNbMatch();
        int shift = 0;
        // Doubles take the low bits and trebles the next ones, each in match order: two doubles
        // and a treble get shifts 0, 2 and 4. This order is the file's, so changing it would
        // misread every stored code.
        for (int count : {2, 3}) {
            for (int m = 0; m < n; ++m) {
                if (grid.GetSignCount(m) != count) continue;
                Slot s{m, shift, {0, 0, 0, 0}};
                // Values past the sign count keep an empty set: 2 and 3 for a double, 3 for a
                // treble.
                for (int v = 0; v < count; ++v) s.signs[v] = static_cast<uint8_t>(1 << grid.GetSignIndex(m, v));
                slots.push_back(s);
                shift += 2;
            }
        }
        for (int m = 0; m < n; ++m) {
            if (grid.GetSignCount(m) != 1) continue;
            const uint8_t single = static_cast<uint8_t>(1 << grid.GetSignIndex(m, 0));
            slots.push_back({m, -1, {single, single, single, single}});
        }
    }

    // With two doubles and a treble, code 37 (binary 10 01 01) gives values 1, 1 and 2: the second
    // sign of both doubles and the third of the treble. Singles ignore the code.
    void Decode(uint32_t code, CPackedGrid& out) const {
        out.Clear();
        for (const Slot& s : slots) out.SetSign(s.match, s.signs[s.shift < 0 ? 0 : (code >> s.shift) & 3]);
        out.ResetKey();
    }
};

}  // namespace

// Built on the first call and empty until Load succeeds.
CSystemsLibrary& GetSystemsLibrary() {
    static CSystemsLibrary library;
    return library;
}

// The path is left as it is; only the entries and the count go.
void CSystemsLibrary::Clear() {
    m_derived.clear();
    m_stored.clear();
    m_fileCount = 0;
}

void CSystemsLibrary::Serialize(CArchive& ar) {
    if (!ar.IsLoading()) return;
    m_stored.clear();
    m_derived.clear();
    ar >> m_fileCount;
    // Leaves the table empty but keeps the bad count, which is how Validate learns of it.
    if (m_fileCount < 0 || m_fileCount > kMaxEntries) return;
    // Throws when the bytes left cannot hold that many entries, before the table is allocated.
    ar.CheckCount(m_fileCount, kEntryBytes, kMaxEntries);
    m_stored.resize(static_cast<size_t>(m_fileCount));
    // Offsets are not stored but summed: the grids follow the table in entry order, 4 bytes each.
    // With 2 entries the first starts at 4 + 32 = 36; if it has 10 grids, the second starts at 76.
    int64_t offset = kHeaderBytes + kEntryBytes * m_fileCount;
    for (CSystemEntry& e : m_stored) {
        ar >> e.level >> e.trebles >> e.doubles >> e.grids;
        e.offset = Saturate(offset);
        offset += 4 * static_cast<int64_t>(e.grids);
    }
}

bool CSystemsLibrary::Validate() const {
    if (m_fileCount < 0 || m_fileCount > kMaxEntries) return false;
    for (const CSystemEntry& e : m_stored) {
        if (e.offset < 0 || e.offset > kMaxDataOffset) return false;
        // Entries that no grid can match, or that hold more grids than the whole development
        // of their multiples, mean damage. Sums in 64 bits: the fields are any int32 read.
        if (e.level < 1 || e.level > kMaxLevel || e.grids < 0) return false;
        if (e.trebles == -1) {
            // The last-resort entry of the format: never laid on a grid, so only its shape is checked.
            if (e.doubles != 0) return false;
            continue;
        }
        if (e.trebles < 0 || e.doubles < 0 || int64_t{e.trebles} + e.doubles > kMaxMatches) return false;
        // The check above must come first: it bounds the exponents, which keeps the loops short
        // and the product within 64 bits.
        if (e.grids > FullSystemSize(e.trebles, e.doubles)) return false;
    }
    return true;
}

bool CSystemsLibrary::Load(const std::string& path) {
    Clear();
    m_path = path;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw CFileException("Cannot open the file " + path);
    // Only the entry table is read now; its size is bounded before anything is allocated.
    std::vector<uint8_t> head(static_cast<size_t>(kHeaderBytes + kEntryBytes * kMaxEntries));
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    // A file shorter than the buffer leaves the stream in a failed state, in which tellg would
    // return -1 instead of the size.
    in.clear();
    in.seekg(0, std::ios::end);
    const int64_t fileSize = in.tellg();
    in.close();

    CArchive ar(std::move(head));
    try {
        // Serialize can throw with the table half filled, so the library is emptied before the
        // exception goes on.
        Serialize(ar);
    } catch (...) {
        Clear();
        throw;
    }
    if (!Validate()) {
        Clear();
        return false;
    }
    if (!m_stored.empty()) {
        // Checking the last entry covers them all: counts are known not to be negative by now, so
        // offsets never decrease and the last system ends furthest.
        const CSystemEntry& last = m_stored.back();
        if (fileSize < last.offset + 4 * static_cast<int64_t>(last.grids)) {
            Clear();
            throw CArchiveException("The file " + path + " is shorter than the systems it lists");
        }
    }
    BuildDerived();
    return true;
}

// For each level and number of doubles without a stored system, builds on the stored system with
// the most doubles below it. Systems with trebles are not derived.
void CSystemsLibrary::BuildDerived() {
    m_derived.clear();
    for (int32_t level = 1; level <= kMaxLevel; ++level) {
        for (int32_t n = 1; n <= kMaxMatches; ++n) {
            if (FindEntry(level, 0, n, false)) continue;
            for (int32_t m = n - 1; m >= 0; --m) {
                // Looks at stored entries only, so a derived entry never rests on another derived
                // one.
                const CSystemEntry* base = FindEntry(level, 0, m, false);
                // Each extra double is played in full and doubles the count: 8 grids over 5
                // doubles become 8 << 2 = 32 over 7.
                if (!base) continue;
                // Never more grids than the development of the n doubles.
                const int64_t grids = static_cast<int64_t>(base->grids) << (n - m);
                if (grids <= FullSystemSize(0, n))
                    m_derived.push_back({level, 0, n, static_cast<int32_t>(grids), -1, base});
                break;
            }
            // An entry of -1 trebles as a last resort has no meaning for any grid that Expand
            // could lay it on; our files never hold one, so nothing is derived from it.
        }
    }
}

// The first match wins if the file lists a system twice. The pointer is good until the library is
// cleared or loaded again.
const CSystemEntry* CSystemsLibrary::FindEntry(int32_t level, int32_t trebles, int32_t doubles,
                                               bool alsoDerived) const {
    for (const CSystemEntry& e : m_stored)
        if (e.level == level && e.trebles == trebles && e.doubles == doubles) return &e;
    if (alsoDerived)
        for (const CSystemEntry& e : m_derived)
            if (e.level == level && e.trebles == trebles && e.doubles == doubles) return &e;
    return nullptr;
}

int32_t CSystemsLibrary::GetGridCount(int32_t kind, int32_t level, int32_t trebles, int32_t doubles,
                                      int32_t& singles) const {
    // Level 0 is the whole development, whatever the kind, and needs no entry.
    if (level == 0) {
        singles = Saturate(FullSystemSize(trebles, doubles));
        return singles;
    }
    if (kind == 0) {
        const CSystemEntry* e = FindEntry(level, trebles, doubles, true);
        singles = e ? e->grids : -1;
        return singles;
    }
    return GetGridCountMultiple(kind, level, trebles, doubles, singles);
}

int32_t CSystemsLibrary::GetGridCountMultiple(int32_t kind, int32_t level, int32_t trebles, int32_t doubles,
                                              int32_t& singles) const {
    singles = -1;
    if (trebles < 0 || doubles < 0 || trebles + doubles > GetNbMatch()) return -1;
    int32_t bt, bd;
    SplitCounts(kind, level, trebles, doubles, bt, bd);
    int32_t baseSingles;
    const int32_t count = GetGridCount(0, level, bt, bd, baseSingles);
    if (count < 0) return -1;
    // Each grid of the base carries the kept multiples whole, so it develops into the product of
    // their signs: 10 grids with one double and one treble kept give 60 singles. Only this figure
    // is clamped; the returned count is that of the base.
    singles = Saturate(count * FullSystemSize(trebles - bt, doubles - bd));
    return count;
}

int32_t CSystemsLibrary::KeptMultiples(int32_t level, int32_t trebles, int32_t doubles) {
    int32_t e;
    if (level == 0) {
        e = std::min(doubles + trebles, 5);
    } else {
        // Above level 0 the number kept grows by one each time the full development grows
        // fourfold, from 512 up to 131072.
        const int64_t s = FullSystemSize(trebles, doubles);
        e = s >= 131072 ? 5 : s >= 32768 ? 4 : s >= 8192 ? 3 : s >= 2048 ? 2 : s >= 512 ? 1 : 0;
    }
    if (GetNbMatch() == 7) e = std::min(e, 3);
    return e;
}

// Kind 1 keeps doubles first and falls back on trebles; kind 2 does the reverse; another kind
// leaves everything in the base. With 7 trebles and 1 double (4374 singles, so 2 kept), kind 1
// leaves 6 trebles and no double, kind 2 leaves 5 trebles and the double.
void CSystemsLibrary::SplitCounts(int32_t kind, int32_t level, int32_t t, int32_t d, int32_t& bt, int32_t& bd) {
    bt = t;
    bd = d;
    const int32_t e = KeptMultiples(level, t, d);
    if (kind == 1) {
        if (d >= e) {
            bd = d - e;
        } else {
            bd = 0;
            bt = std::max(t - (e - d), 0);
        }
    } else if (kind == 2) {
        if (t >= e) {
            bt = t - e;
        } else {
            bt = 0;
            bd = std::max(d - (e - t), 0);
        }
    }
}

CGrid CSystemsLibrary::Split(int32_t kind, const CGrid& grid, int32_t level) const {
    const MultipleCounts c = CountMultiples(grid);
    int32_t bt, bd;
    SplitCounts(kind, level, c.trebles, c.doubles, bt, bd);
    CGrid base;
    base.Clear();
    base.CopyFirstMultiples(grid, bd, bt);
    // Expand gives up on a grid with a signless match, so the matches that the copy left out must
    // be filled.
    base.FillEmptyMatches(grid);
    return base;
}

// Builds the layout anew for one code; Expand keeps a single layout for its whole loop.
void CSystemsLibrary::DecodeGrid(const CGrid& grid, uint32_t code, CPackedGrid& out) {
    CodeLayout(grid).Decode(code, out);
}

bool CSystemsLibrary::ReadGrids(const CSystemEntry& entry, std::vector<uint32_t>& codes) const {
    codes.clear();
    std::vector<uint8_t> bytes(static_cast<size_t>(entry.grids) * 4);
    std::ifstream in(m_path, std::ios::binary);
    if (in) {
        in.seekg(entry.offset);
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A file moved or shortened since Load ends here. An entry of zero grids reads zero bytes and
    // succeeds with no codes.
    if (!in || static_cast<size_t>(in.gcount()) != bytes.size()) {
        const CSystemsLibraryTexts texts;
        AfxMessageBox(FormatText(texts.GetText("ERROR_READING_SYSTEM"), {m_path}), MB_OK | MB_ICONERROR);
        return false;
    }
    codes.resize(static_cast<size_t>(entry.grids));
    // The bytes are joined low byte first whatever the machine's own order: 1, 2, 0, 0 gives 513.
    for (size_t i = 0; i < codes.size(); ++i)
        codes[i] = uint32_t(bytes[4 * i]) | uint32_t(bytes[4 * i + 1]) << 8 | uint32_t(bytes[4 * i + 2]) << 16 |
                   uint32_t(bytes[4 * i + 3]) << 24;
    return true;
}

CPackedGridList CSystemsLibrary::Expand(const CGrid& grid, int32_t level, int32_t& count) const {
    // Stays -1 on each early return, so a caller can tell a failure from a system of zero grids.
    count = -1;
    const MultipleCounts c = CountMultiples(grid);
    if (!c.complete || level < 0 || level > kMaxLevel) return {};
    if (level == 0) {
        CPackedGridList all = DevelopGrid(grid, true);
        count = all.GetCount();
        return all;
    }
    // Derived entries are left out because they have no grids in the file; they take the other
    // path.
    const CSystemEntry* entry = FindEntry(level, c.trebles, c.doubles, false);
    if (!entry) return ExpandDerived(grid, level, count);
    std::vector<uint32_t> codes;
    if (!ReadGrids(*entry, codes)) return {};
    const CodeLayout layout(grid);
    CPackedGridList list = CPackedGridList::MakeEmpty();
    list.Reserve(entry->grids);
    CPackedGrid p;
    for (uint32_t code : codes) {
        layout.Decode(code, p);
        list.Add(p);
    }
    count = entry->grids;
    return list;
}

CPackedGridList CSystemsLibrary::ExpandDerived(const CGrid& grid, int32_t level, int32_t& count) const {
    count = -1;
    const MultipleCounts c = CountMultiples(grid);
    if (!c.complete) return {};
    const CSystemEntry* entry = nullptr;
    for (const CSystemEntry& e : m_derived)
        if (e.level == level && e.trebles == c.trebles && e.doubles == c.doubles) {
            entry = &e;
            break;
        }
    if (!entry || !entry->base) return {};
    const int32_t tb = entry->base->trebles, db = entry->base->doubles;

    // The first multiples go to the stored system and the last ones are developed in full. Both
    // copies must split at the same counts, or a multiple would be lost or played twice.
    CGrid base, rest;
    base.Clear();
    base.CopyFirstMultiples(grid, db, tb);
    base.FillEmptyMatches(grid);
    rest.Clear();
    rest.CopyLastMultiples(grid, c.doubles - db, c.trebles - tb);
    rest.FillEmptyMatches(grid);

    int32_t baseCount;
    // With the base holding exactly the stored entry's multiples, this call reads the file and
    // does not come back here.
    const CPackedGridList reduced = Expand(base, level, baseCount);
    if (!reduced.IsComputed()) return {};
    const CPackedGridList singles = DevelopGrid(rest, false);
    if (!singles.IsComputed()) return {};
    // Multiplied in 64 bits, since the list is counted in int32.
    const int64_t total = static_cast<int64_t>(reduced.size()) * singles.size();
    if (total > INT32_MAX) return {};

    std::vector<int> baseMatches;
    // Only these matches are taken from the reduced grid; the others keep the signs of the
    // developed rest.
    for (int m = 0; m < GetNbMatch(); ++m)
        if (base.GetSignCount(m) > 1) baseMatches.push_back(m);
    CPackedGridList list = CPackedGridList::MakeEmpty();
    list.Reserve(static_cast<int32_t>(total));
    // Pairs every developed single with every reduced one: 2 extra doubles and 8 reduced grids
    // give 4 * 8 = 32, the count BuildDerived announced.
    for (const CPackedGrid* r : singles) {
        for (const CPackedGrid* b : reduced) {
            CPackedGrid p = *r;
            for (int m : baseMatches) p.SetSign(m, b->GetSign(m));
            p.ResetKey();
            list.Add(p);
        }
    }
    count = list.GetCount();
    return list;
}

CGridList CSystemsLibrary::ReduceMultiple(int32_t kind, const CGrid& grid, int32_t level, int32_t& count) const {
    count = -1;
    const MultipleCounts c = CountMultiples(grid);
    int32_t bt, bd;
    SplitCounts(kind, level, c.trebles, c.doubles, bt, bd);
    const CGrid base = Split(kind, grid, level);
    CGrid kept;
    kept.Clear();
    // Unlike the base, the other matches stay empty here: signs on them would widen the reduced
    // matches in the union below.
    kept.CopyLastMultiples(grid, c.doubles - bd, c.trebles - bt);

    int32_t reducedCount;
    const CPackedGridList reduced = Expand(base, level, reducedCount);
    // A system of zero grids is treated as no system, with the count left at -1.
    if (!reduced.IsComputed() || reducedCount <= 0) return {};
    CGridList grids = PackedArrayToGrids(reduced);
    // Puts the kept multiples back whole, so each reduced single becomes one multiple grid and the
    // count does not change.
    for (CGrid* g : grids) g->UnionWith(kept);
    count = reducedCount;
    return grids;
}
