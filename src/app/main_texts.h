#pragma once
#include <string>

#include "infra/text_manager.h"

// The words of the main dialog: section "KRVA", in English and French.
struct MainCaption {
    int id;
    const char* key;
    const char* english;
    const char* french;
};
// In the order in which they are applied.
extern const MainCaption kMainCaptions[];
extern const int kMainCaptionCount;

// Addresses and the maker's site name are settings of ours (registry values in the
// program's key), so a build never hard-wires a host.
std::string GetMakerSiteName();
std::string GetMakerUrl(const char* valueName);  // "UrlHome", "UrlHomeFr", ...

class CKorvellaTexts : public CLocalisedObject {
public:
    CKorvellaTexts() { FillTexts(); }
    std::string GetSectionName() const override { return "KRVA"; }
    // CKorvellaDlg::RegisterTexts
    void FillTexts() override;
};
