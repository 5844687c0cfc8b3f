// A percentages file as bytes (first byte: the game's number of matches), read into the
// generator's table.
#include "fuzz_support.h"
#include "platform/file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ResetProcess();
    const int n = fuzz::TakeMatchCount(data, size, 3, kMaxMatches);
    CMemFile file(fuzz::AsText(data, size));
    CPercentageTable table = DefaultPercentages();
    if (ReadPercentages(file, n, table) == EPercentageRead::Ok) {
        std::array<bool, kMaxMatches> ok{};
        CheckPercentages(table, n, ok);
    }
    return 0;
}
