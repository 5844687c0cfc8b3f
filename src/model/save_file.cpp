/*
 * Reads and writes a whole system document, in memory or by path, and lays out its fields in the
 * archive. Serialize takes the header, grids, conditions, engine and draw record; SerializeStages
 * takes the list counts, then the lists in the same order. Writing and reading must keep one
 * sequence, and tests on the version decide which blocks an older file has. The number of matches
 * and the reduction kind are process-wide, so a guard puts them back when a load throws.
 */
#include "model/save_file.h"

#include <cmath>
#include <cstring>
#include <fstream>

#include "model/system_document.h"
#include "platform/archive.h"
#include "platform/message_box.h"

namespace {

constexpr size_t kGridBytes = 64;
constexpr size_t kPackedGridBytes = 8;

// Puts back, unless dismissed, the process-wide values that a load sets, so that a file
// that fails half-way changes nothing of the program.
class CLoadGuard {
public:
    CLoadGuard() : m_nbMatch(GetNbMatch()), m_kind(GetMultipleReducedGrids()) {}
    ~CLoadGuard() {
        if (m_armed) {
            SetNbMatch(m_nbMatch);
            SetMultipleReducedGrids(m_kind);
        }
    }
    CLoadGuard(const CLoadGuard&) = delete;
    CLoadGuard& operator=(const CLoadGuard&) = delete;
    void Dismiss() { m_armed = false; }

private:
    int32_t m_nbMatch;
    int32_t m_kind;
    bool m_armed = true;
};

// A figure of the saved reduction as the synthesis shows it; one that no reduction can give
// (not a number, infinite, negative or above max) is shown as none.
float SavedFigure(float value, float max) { return std::isfinite(value) && value >= 0 && value <= max ? value : 0; }

// -1 stands for a list that was not computed and passes; anything lower is refused.
int32_t ReadCount(CArchive& ar) {
    const int32_t count = ar.ReadInt32();
    if (count < -1) throw CArchiveException("invalid count in archive");
    return count;
}

// Writes the grids without a count; the reader takes it from the counts written ahead of all
// lists.
template <class T>
void StoreList(CArchive& ar, const TGridList<T>& list) {
    for (T* grid : list) grid->Serialize(ar);
}

// count grids, or a list that is not computed for -1.
template <class T>
TGridList<T> LoadList(CArchive& ar, int32_t count, size_t bytesEach) {
    TGridList<T> list;
    if (count < 0) return list;
    // The count comes from the file, so it is checked before Reserve asks for that much memory.
    ar.CheckCount(count, bytesEach);
    list.Reserve(count);
    T grid;
    for (int32_t i = 0; i < count; ++i) {
        grid.Serialize(ar);
        list.Add(grid);
    }
    return list;
}

std::string CutErrorText(const std::string& text) { return text.size() > 255 ? text.substr(0, 255) : text; }

}  // namespace

// The version is the little-endian number after the four magic bytes: 7, 0, 0, 0 gives 7. Without
// the magic, or under 8 bytes, the data counts as the oldest version, and so does a number below
// it. One above kSaveFileVersion is returned as it is, and LoadSystemDocument refuses it.
int32_t ReadSaveFileVersion(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSaveFileMagic, 4) != 0) return kOldestSaveFileVersion;
    const int32_t version = static_cast<int32_t>(static_cast<uint32_t>(bytes[4]) | (static_cast<uint32_t>(bytes[5]) << 8) |
                                                 (static_cast<uint32_t>(bytes[6]) << 16) |
                                                 (static_cast<uint32_t>(bytes[7]) << 24));
    return version < kOldestSaveFileVersion ? kOldestSaveFileVersion : version;
}

int32_t ReadSaveFileVersion(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        AfxMessageBox(CutErrorText("Cannot open the file " + path + "."), MB_OK | MB_ICONERROR);
        return kOldestSaveFileVersion;
    }
    std::vector<uint8_t> head(8);
    in.read(reinterpret_cast<char*>(head.data()), 8);
    // A file under 8 bytes sets failbit and eofbit, not badbit, so it passes here and head is cut
    // to what was read.
    if (in.bad()) {
        AfxMessageBox(CutErrorText("Cannot read the file " + path + "."), MB_OK | MB_ICONERROR);
        return kOldestSaveFileVersion;
    }
    head.resize(static_cast<size_t>(in.gcount()));
    return ReadSaveFileVersion(head);
}

std::unique_ptr<CSystemDocument> LoadSystemDocument(std::vector<uint8_t> bytes, int32_t version) {
    if (version < kOldestSaveFileVersion || version > kSaveFileVersion)
        throw CArchiveException("unsupported file version");
    // Created before Serialize, which sets both values, and dismissed only after it returns. On an
    // exception the locals go in reverse order, so the document is destroyed before the old values
    // come back.
    CLoadGuard guard;
    auto document = std::make_unique<CSystemDocument>();
    CArchive ar(std::move(bytes));
    ar.m_fileVersion = version;
    document->Serialize(ar);
    guard.Dismiss();
    return document;
}

std::unique_ptr<CSystemDocument> LoadSystemDocument(const std::string& path, int32_t version) {
    // Outside the try, so errors of ReadFile itself keep their own exception; only bad contents or
    // lack of memory while decoding are turned into a message with the path.
    std::vector<uint8_t> bytes = CArchive::ReadFile(path);
    try {
        return LoadSystemDocument(std::move(bytes), version);
    } catch (const CArchiveException&) {
        throw CFileException("The file " + path + " is damaged or incomplete and could not be read.");
    } catch (const std::bad_alloc&) {
        throw CFileException("There is not enough memory to read the file " + path + ".");
    }
}

std::vector<uint8_t> SaveSystemDocument(CSystemDocument& document) {
    CArchive ar;
    ar.m_fileVersion = kSaveFileVersion;
    document.Serialize(ar);
    return ar.TakeBytes();
}

void SaveSystemDocument(CSystemDocument& document, const std::string& path) {
    // The bytes are complete in memory before WriteFile starts, so an exception while serializing
    // leaves the file on disk untouched.
    CArchive::WriteFile(path, SaveSystemDocument(document));
}

// ---- The document's layout ----

void CSystemDocument::Serialize(CArchive& ar) {
    const bool storing = ar.IsStoring();
    // On loading, the caller's version only decides whether a header is expected; the header's own
    // number then replaces it. A file opened as 4 whose header says 7 is read as 7.
    int32_t version = storing ? kSaveFileVersion : ar.m_fileVersion;
    if (storing) {
        ar.m_fileVersion = version;
    } else {
        InvalidateGenerator();
    }

    // 1-3: header.
    if (version >= 3) {
        if (storing) {
            ar.WriteBytes(kSaveFileMagic, 4);
            ar << version << GetMultipleReducedGrids();
        } else {
            uint8_t magic[4];
            ar.ReadBytes(magic, 4);
            version = ar.ReadInt32();
            // Headers exist from version 3 on, so one that says 2 is refused.
            if (version < 3 || version > kSaveFileVersion) throw CArchiveException("unsupported file version");
            ar.m_fileVersion = version;
            const int32_t kind = ar.ReadInt32();
            if (kind < 0 || kind > 2) throw CArchiveException("invalid reduction kind");
            SetMultipleReducedGrids(kind);
        }
    } else if (!storing) {
        SetMultipleReducedGrids(0);
    }

    // 4-6: number of matches, generator and reduced-from grids.
    if (storing) {
        ar << GetNbMatch();
    } else {
        const int32_t nbMatch = ar.ReadInt32();
        if (nbMatch < 3 || nbMatch > kMaxMatches) throw CArchiveException("invalid number of matches");
        SetNbMatch(nbMatch);
        m_signDistribution.reset();
    }
    CGrid::Serialize(ar);
    if (version >= 2) m_reducedFromGrid.Serialize(ar);

    // 7-10: conditions and the players table.
    m_condition1X2.Serialize(ar, version);
    // Blocks that an old file lacks are passed over, and those members are not touched here. A
    // version 5 file has the grid sets and the players table but not the estimation and concours
    // conditions.
    if (version >= 2) {
        m_conditionCombi.Serialize(ar, version);
        m_conditionPrefered.Serialize(ar, version);
        m_conditionOdds.Serialize(ar, version);
    }
    if (version >= 4) {
        m_conditionGridSets.Serialize(ar, version);
        m_playersTable.Serialize(ar);
    }
    if (version >= 7) {
        m_conditionEstimation.Serialize(ar, version);
        m_conditionConcours.Serialize(ar, version);
    }

    // 11-13: engine, draw record (team names alone before version 6), result grid.
    m_engine.Serialize(ar);
    if (version >= 6) {
        m_gridInfo.Serialize(ar, version);
    } else {
        CTeamNames names;
        names.Serialize(ar);
        // Fixed defaults fill the record, with the number of matches already set from the file;
        // only the names come from the archive.
        m_gridInfo.SetAll(-1, -1, "", "", GetNbMatch(), 1.0f, "", "", "", "", CGridInfo::kDefaultFirstRank, "");
        m_gridInfo.GetTeamNames().Assign(names);
    }
    m_resultGrid.Serialize(ar);

    SerializeStages(ar, version);
}

void CSystemDocument::SerializeStages(CArchive& ar, int32_t version) {
    if (ar.IsStoring()) {
        ar << GetAddedCount() << m_developedGenerator.GetCount() << m_developedAdded.GetCount()
           << m_filtered.GetCount() << m_reduced.GetCount() << m_multipleGrids.GetCount() << m_reducedMultipleCount;
        StoreList(ar, m_addedGrids);
        StoreList(ar, m_developedGenerator);
        StoreList(ar, m_developedAdded);
        StoreList(ar, m_filtered);
        StoreList(ar, m_reduced);
        StoreList(ar, m_multipleGrids);
        m_couponStakeTable.Serialize(ar);
        return;
    }

    // 14-20: the counts.
    const int32_t added = version >= 2 ? ReadCount(ar) : -1;
    const int32_t developedGenerator = ReadCount(ar);
    const int32_t developedAdded = version >= 2 ? ReadCount(ar) : -1;
    const int32_t filtered = ReadCount(ar);
    const int32_t reduced = ReadCount(ar);
    const int32_t multiple = ReadCount(ar);
    // Before version 3 there is no separate count, so the number of multiple grids is used.
    m_reducedMultipleCount = version >= 3 ? ReadCount(ar) : multiple;

    // 21: payouts that later versions keep in the draw record.
    if (version == 5 || version == 6) {
        for (int i = 0; i < CGridInfo::kPayoutRanks; ++i) {
            const float payout = ar.ReadFloat();
            const int32_t winners = ar.ReadInt32();
            m_gridInfo.SetPayout(i, payout);
            m_gridInfo.SetWinners(i, winners);
        }
        // Still read, though unused, because the lists begin right after these four bytes.
        ar.ReadInt32();  // reserved
    }

    // 22-27: the lists.
    m_addedGrids = LoadList<CGrid>(ar, added, kGridBytes);
    m_developedGenerator = LoadList<CPackedGrid>(ar, developedGenerator, kPackedGridBytes);
    m_developedAdded = LoadList<CPackedGrid>(ar, developedAdded, kPackedGridBytes);
    m_filtered = LoadList<CPackedGrid>(ar, filtered, kPackedGridBytes);
    // The engine works on the restored grids: the union as candidates when it uses the super
    // set (shared from the restored developed lists, nothing is recomputed). Giving it grids
    // resets its figures, so those of the saved reduction are put back for the synthesis.
    const float coverage = m_engine.GetCoverage(), coverRatio = m_engine.GetCoverRatio();
    if (GetUseSuperSet() && m_engine.GetGuarantee() > 0) {
        m_union = ConcatGridArrays(m_developedGenerator, m_developedAdded);
        m_engine.SetGrids(m_filtered, &m_union);
    } else {
        m_engine.SetGrids(m_filtered, nullptr);
    }
    // A target is covered by at most every candidate.
    m_engine.RestoreFigures(SavedFigure(coverage, 100),
                            SavedFigure(coverRatio, static_cast<float>(m_engine.GetNbCandidates())));
    // The engine calls above take nothing from the archive, so these lists still follow m_filtered
    // directly in the file.
    m_reduced = LoadList<CPackedGrid>(ar, reduced, kPackedGridBytes);
    m_multipleGrids = LoadList<CGrid>(ar, multiple, kGridBytes);

    // 28: coupon stake table.
    if (version >= 5) m_couponStakeTable.Serialize(ar);
}
