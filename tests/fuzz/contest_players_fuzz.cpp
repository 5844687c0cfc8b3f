// A contest element of the download centre (first byte: the draw's number of matches),
// read and then ranked against a result as the contest dialogs do.
#include "fuzz_support.h"
#include "model/concours_players.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ResetProcess();
    const int nbMatch = fuzz::TakeMatchCount(data, size, 0, kMaxMatches);
    CConcoursPlayers players;
    players.ReadServerText(fuzz::AsText(data, size), nbMatch);
    CGrid result;
    result.Clear();
    for (int m = 0; m < GetNbMatch(); ++m) result.SetSignSet(m, SIGN_N);
    players.ComputeRanking(result);
    CConcoursPlayers::Counts counts;
    CPackedGrid single;
    single.Clear();
    players.CountGoodResults(single, GetNbMatch(), counts);
    return 0;
}
