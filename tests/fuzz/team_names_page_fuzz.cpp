// A web page of team names as bytes (first byte: the game's number of matches), read in
// both page forms as the team-names download does.
#include "fuzz_support.h"
#include "infra/team_names_download.h"
#include "model/team_names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ResetProcess();
    SetNbMatch(fuzz::TakeMatchCount(data, size, 3, kMaxMatches));
    static fuzz::AnswerSession session;
    SetHttpSession(&session);
    session.body = fuzz::AsText(data, size);
    for (ETeamNamesPage page : {ETeamNamesPage::MakerPredictions, ETeamNamesPage::OperatorNext7}) {
        const TeamNamesPageInfo& info = GetTeamNamesPageInfo(page);
        CTeamNames names;
        DownloadFromWebPage(names, "http://127.0.0.1:1/page", info.wanted, info.form);
    }
    SetHttpSession(nullptr);
    return 0;
}
