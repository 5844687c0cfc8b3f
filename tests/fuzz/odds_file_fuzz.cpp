// An odds file as bytes (first byte: the game's number of matches), read into a row of
// the odds condition.
#include "fuzz_support.h"
#include "model/condition_odds.h"
#include "platform/file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ResetProcess();
    const int nbMatch = fuzz::TakeMatchCount(data, size, 3, kMaxMatches);
    CMemFile file(fuzz::AsText(data, size));
    COddsFilter row;
    row.Reset();
    ReadOddsFile(file, nbMatch, row);
    return 0;
}
