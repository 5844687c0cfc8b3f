// The precomputed-systems file as bytes: loaded from disk as at start, then each small
// system it lists laid onto a grid of its shape, as a reduction does.
#include <fstream>
#include <string>

#include <unistd.h>

#include "fuzz_support.h"
#include "platform/archive.h"

namespace {

std::string FilePath() {
    static const std::string path = "/tmp/korvella-fuzz-systems-" + std::to_string(::getpid()) + ".dat";
    return path;
}

// A grid of the game with the given trebles, then doubles, then "1".
CGrid Shape(int32_t trebles, int32_t doubles) {
    CGrid g;
    g.Clear();
    for (int m = 0; m < GetNbMatch(); ++m)
        g.SetSignSet(m, m < trebles ? SIGN_1 | SIGN_N | SIGN_2 : m < trebles + doubles ? SIGN_1 | SIGN_2 : SIGN_1);
    return g;
}

int64_t Development(int32_t trebles, int32_t doubles) {
    int64_t s = 1;
    for (int i = 0; i < trebles; ++i) s *= 3;
    for (int i = 0; i < doubles; ++i) s *= 2;
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ResetProcess();
    {
        std::ofstream out(FilePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    CSystemsLibrary& library = GetSystemsLibrary();
    try {
        if (!library.Load(FilePath())) return 0;
    } catch (const CArchiveException&) {
        return 0;
    } catch (const CFileException&) {
        return 0;
    }
    // Systems of a size a reduction asks for; the whole development of a large grid is work,
    // not a reading fault.
    const auto expand = [&](const CSystemEntry& e) {
        if (e.trebles < 0 || e.doubles < 0 || e.trebles + e.doubles > GetNbMatch()) return;
        if (Development(e.trebles, e.doubles) > (1 << 16) || e.grids > (1 << 16)) return;
        int32_t count = 0, singles = 0;
        library.Expand(Shape(e.trebles, e.doubles), e.level, count);
        for (int32_t kind = 0; kind <= 2; ++kind) library.GetGridCount(kind, e.level, e.trebles, e.doubles, singles);
    };
    for (const CSystemEntry& e : library.GetStoredEntries()) expand(e);
    for (const CSystemEntry& e : library.GetDerivedEntries()) expand(e);
    library.Clear();
    return 0;
}
