// The LiveScore script's answer as bytes, fetched twice (the first request and a later
// one) into the same client, then shown as the window shows it.
#include "fuzz_support.h"
#include "infra/livescore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ResetProcess();
    static fuzz::AnswerSession session;
    SetHttpSession(&session);
    session.body = fuzz::AsText(data, size);
    CLiveScoreClient live;
    live.Fetch(1);
    live.Fetch(0);
    live.GetLiveGrid();
    live.GetGoalTotal();
    for (int slot = 0; slot < 16; ++slot) {
        live.GetScoreText(slot);
        live.GetSignText(slot);
        live.GetMinuteText(slot);
    }
    for (int rank = 0; rank < 16; ++rank) live.GetPayoutText(rank);
    SetHttpSession(nullptr);
    return 0;
}
