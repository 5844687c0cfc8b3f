// Saving and loading a system of about 1.5 million single grids spread over its stages.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "model/save_file.h"
#include "model/system_document.h"

namespace {

// 13 matches, 12 trebles and a double: 1,062,882 developed grids, of which the grids with
// at most four "1" stay (544,513): some 1.6 million single grids in two stages.
CSystemDocument& BigDocument() {
    // Built at the first call and kept to the end of the process: the benchmarks share one
    // document and none of them deletes it.
    static CSystemDocument* document = [] {
        // The match count is a global setting, so it is set before the document is built and its
        // signs are filled in.
        SetNbMatch(13);
        auto* d = new CSystemDocument;
        for (int m = 0; m < 12; ++m) d->SetSignSet(m, SIGN_ALL);
        d->SetSignSet(12, SIGN_1 | SIGN_2);
        d->GetCondition1X2().SetMax(CCondition1X2::STAT_NB_1, 4);
        d->InvalidateGenerator();
        // Called for its effect, with the result dropped: developing and filtering are done here,
        // before a measured save needs the lists.
        d->GetFilteredGrids();
        return d;
    }();
    return *document;
}

void Report(benchmark::State& state, size_t bytes) {
    CSystemDocument& d = BigDocument();
    // The byte rate needs the total over all the iterations, so the caller passes the bytes
    // handled by one.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
    state.counters["singles"] =
        static_cast<double>(d.GetDevelopedGeneratorGrids().size() + d.GetFilteredList().size());
    state.counters["file MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_SaveToMemory(benchmark::State& state) {
    CSystemDocument& d = BigDocument();
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<uint8_t> file = SaveSystemDocument(d);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    Report(state, bytes);
}
BENCHMARK(BM_SaveToMemory)->Unit(benchmark::kMillisecond);

void BM_LoadFromMemory(benchmark::State& state) {
    const std::vector<uint8_t> file = SaveSystemDocument(BigDocument());
    for (auto _ : state) {
        state.PauseTiming();
        // The loader takes its buffer by move, so each iteration needs a fresh copy, made while
        // the clock is stopped.
        std::vector<uint8_t> copy = file;
        state.ResumeTiming();
        std::unique_ptr<CSystemDocument> loaded = LoadSystemDocument(std::move(copy), kSaveFileVersion);
        benchmark::DoNotOptimize(loaded.get());
        state.PauseTiming();
        // Destroying the loaded document releases its grids, which is not part of loading and
        // stays out of the time.
        loaded.reset();
        state.ResumeTiming();
    }
    Report(state, file.size());
}
BENCHMARK(BM_LoadFromMemory)->Unit(benchmark::kMillisecond);

// The same through a file on disk, as the program saves and opens.
void BM_SaveAndLoadFile(benchmark::State& state) {
    const std::string path = (std::filesystem::temp_directory_path() / "korvella_bench.krva").string();
    size_t bytes = 0;
    for (auto _ : state) {
        SaveSystemDocument(BigDocument(), path);
        // Reading the version is timed too, since the path version of the loader needs it first.
        std::unique_ptr<CSystemDocument> loaded = LoadSystemDocument(path, ReadSaveFileVersion(path));
        bytes = std::filesystem::file_size(path);
        state.PauseTiming();
        loaded.reset();
        state.ResumeTiming();
    }
    // Removed after the loop; within it, each save writes to the same path again.
    std::remove(path.c_str());
    // One iteration writes the file and reads it back, so a file of 10 MB counts as 20 MB
    // processed.
    Report(state, 2 * bytes);
}
BENCHMARK(BM_SaveAndLoadFile)->Unit(benchmark::kMillisecond);

}  // namespace
