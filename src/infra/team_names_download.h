#pragma once
#include <cstdint>
#include <string>

#include "base/text_manager.h"

class CTeamNames;

// The download's texts: French in both languages.
class CTeamNamesDownloadTexts : public CLocalisedObject {
public:
    CTeamNamesDownloadTexts() { FillTexts(); }
    std::string GetSectionName() const override { return "TeamNames"; }
    void FillTexts() override;
};

// The web pages that carry team names, and how to read each.
enum class ETeamNamesPage : int {
    MakerPredictions = 0,
    OperatorNext15,
    OperatorLast15,
    OperatorNext7,
    OperatorLast7,
};
struct TeamNamesPageInfo {
    const char* path;
    int32_t wanted;  // matches the page lists
    int32_t form;    // 0: the maker's bold names, 1: the operator's table cells
};
const TeamNamesPageInfo& GetTeamNamesPageInfo(ETeamNamesPage page);
// The page's full address: the site from the registry ("TeamNamesMakerSite" or
// "TeamNamesOperatorSite") followed by the page's path.
std::string GetTeamNamesPageAddress(ETeamNamesPage page);

// Reads the names of matches 1 .. min(wanted, number of matches) from the page, between
// the markers of its form. Names the page does not give keep their values. FALSE when the
// page could not be fetched (no message) or holds no match at all (a message says so).
bool DownloadFromWebPage(CTeamNames& names, const std::string& address, int32_t wanted, int32_t form);
