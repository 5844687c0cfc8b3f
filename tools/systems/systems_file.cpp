/*
 * Stores covers in a systems file and gets them back through CSystemsLibrary. Both the reader and
 * the checker load the file, expand each stored entry over a full system grid and turn the
 * resulting packed grids into codes, so they see what the library yields and not the raw numbers
 * written.
 */
#include "systems/systems_file.h"

#include <cstdio>
#include <exception>

#include "model/grid.h"
#include "model/grid_factory.h"
#include "model/systems_library.h"
#include "platform/archive.h"

namespace systems {

namespace {

// The grid of a system: trebles on the first matches, then the doubles draw and "2".
CGrid SystemGrid(int t, int d) {
    CGrid grid;
    grid.Clear();
    for (int m = 0; m < kMaxMatches; ++m)
        grid.SetSignSet(m, m < t ? SIGN_ALL : m < t + d ? (SIGN_N | SIGN_2) : SIGN_1);
    return grid;
}

// Matches hold the trebles first but a code holds the doubles first, so match t + j goes to
// coordinate j and match j to d + j. With t = d = 1, a 2 on the treble and a draw on the double
// give 2 << 2 = 8.
uint32_t CodeOfGrid(const CPackedGrid& p, int t, int d) {
    uint32_t c = 0;
    for (int j = 0; j < d; ++j) c |= uint32_t(p.GetSign(t + j) == SIGN_2) << (2 * j);
    for (int j = 0; j < t; ++j) {
        const uint8_t s = p.GetSign(j);
        c |= uint32_t(s == SIGN_1 ? 0 : s == SIGN_N ? 1 : 2) << (2 * (d + j));
    }
    return c;
}

}  // namespace

// keys and codes run in parallel and must have equal lengths. The head has level, trebles, doubles
// and grid count for each system; the grids follow in the same order, with no separators.
void WriteSystemsFile(const std::string& path, const std::vector<CellKey>& keys, const std::vector<Code>& codes) {
    CArchive ar;
    ar << static_cast<int32_t>(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        ar << int32_t{keys[i][2]} << int32_t{keys[i][0]} << int32_t{keys[i][1]} << static_cast<int32_t>(codes[i].size());
    for (const Code& code : codes)
        for (uint32_t c : code) ar << c;
    CArchive::WriteFile(path, ar.Bytes());
}

std::map<CellKey, Code> ReadSystemsFile(const std::string& path) {
    std::map<CellKey, Code> systems;
    CSystemsLibrary lib;
    try {
        // A load that returns false or throws gives an empty map, before any grid setting is
        // touched.
        if (!lib.Load(path)) return systems;
    } catch (const std::exception&) {
        return systems;
    }
    // The match count is a setting outside the library object, so it is set before the expansions
    // and reset after the loop.
    SetNbMatch(kMaxMatches);
    for (const CSystemEntry& e : lib.GetStoredEntries()) {
        if (e.trebles < 0 || e.level < 1 || e.level > kMaxLevel) continue;
        int32_t count;
        const CPackedGridList list = lib.Expand(SystemGrid(e.trebles, e.doubles), e.level, count);
        // Entries with the same key would add their grids to one code.
        Code& code = systems[{e.trebles, e.doubles, e.level}];
        for (const CPackedGrid* p : list) code.push_back(CodeOfGrid(*p, e.trebles, e.doubles));
    }
    ResetGridSettings();
    return systems;
}

bool CheckThroughLibrary(const std::string& path) {
    CSystemsLibrary lib;
    try {
        if (!lib.Load(path)) return false;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return false;
    }
    SetNbMatch(kMaxMatches);
    bool ok = true;
    for (const CSystemEntry& e : lib.GetStoredEntries()) {
        int32_t count;
        const CPackedGridList list = lib.Expand(SystemGrid(e.trebles, e.doubles), e.level, count);
        Code code;
        for (const CPackedGrid* p : list) code.push_back(CodeOfGrid(*p, e.trebles, e.doubles));
        // The expansion must give the stored number of grids and also cover at radius e.level. A
        // failure does not end the loop, so each failing system is reported.
        if (count != e.grids || !Verify(e.trebles, e.doubles, e.level, code)) {
            std::fprintf(stderr, "(%d, %d, N-%d) does not cover through the library\n", e.trebles, e.doubles, e.level);
            ok = false;
        }
    }
    ResetGridSettings();
    return ok;
}

}  // namespace systems
