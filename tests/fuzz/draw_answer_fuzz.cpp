// The download centre's answer to the list of draws, as bytes from the server, read into
// the records of the download dialog.
#include "fuzz_support.h"
#include "infra/lotofoot_client.h"
#include "model/grid_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ResetProcess();
    static fuzz::AnswerSession session;
    SetHttpSession(&session);
    session.body = fuzz::AsText(data, size);
    CLotoFootClient client("http://127.0.0.1:1");
    CGridInfo records[8];
    client.DownloadGridList(8, records);
    records[0].SetId(1);
    client.DownloadGrid(records[0]);
    for (const CGridInfo& r : records) {
        r.GetRepartition(true);
        r.GetMostPlayedGrid();
    }
    SetHttpSession(nullptr);
    return 0;
}
