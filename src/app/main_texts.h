#pragma once
#include <memory>
#include <string>

#include "app/maker_site.h"
#include "base/text_manager.h"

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

class QWidget;
class CMainMenu;

class CKorvellaTexts : public CLocalisedObject {
public:
    CKorvellaTexts() { FillTexts(); }
    std::string GetSectionName() const override { return "KRVA"; }
    // CKorvellaDlg::RegisterTexts
    void FillTexts() override;
};

// CKorvellaDlg::ApplyTexts, steps 1 to 3: the captions by control id in their order, then the
// current menu is destroyed and the menu of the language built in its place. The dialog
// refreshes afterwards.
void ApplyMainTexts(QWidget* dialog, const CKorvellaTexts& texts, std::unique_ptr<CMainMenu>& menu);
