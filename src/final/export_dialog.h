#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "ui/localised_dialog.h"

class CSystemDocument;
class QCheckBox;
class QPlainTextEdit;
class QRadioButton;

// What the export dialog puts in the file. Kept for the whole run, not saved: the next
// opening starts from the last choices.
struct CExportChoices {
    enum Section : int {
        GeneralInformation,
        GeneratorPrediction,
        Filters,
        FinalisedPrediction,
        SignDistribution,
        PayoutDistribution,
        GridsToPlay,
        StakeNumbers,
        ForumTags,
        kSectionCount
    };
    enum GridFormat : int32_t { FormatCsv = 1, FormatCoupon = 2 };

    std::array<bool, kSectionCount> sections{true, true, true, true, true, true, false, false, false};
    GridFormat format = FormatCoupon;

    // The grids mode of the full prediction text: 0 without the grids-to-play section.
    int32_t GridsMode() const { return sections[GridsToPlay] ? format : 0; }
};
CExportChoices& GetExportChoices();
// Back to the choices of a program start (tests).
void ResetExportChoices();

// The full prediction text written with the given choices, as UTF-8; a preview leaves out
// the long lists of grids and is cut at a line end to stay below maxBytes bytes of file text.
std::string BuildExportPreview(CSystemDocument& doc, const CExportChoices& choices, size_t maxBytes);

// Chooses the sections of the full text description of the system, previews it and saves
// it as a text file. Fixed French texts.
class CDialogExportSystem : public CLocalisedDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 302,
        IDC_EDIT_PREVIEW = 1545,
        IDC_CHECK_GENERAL = 1546,
        IDC_CHECK_GENERATOR = 1547,
        IDC_CHECK_FILTERS = 1548,
        IDC_CHECK_REPARTITION = 1549,
        IDC_CHECK_PAYOUTS = 1550,
        IDC_CHECK_GRIDS = 1551,
        IDC_RADIO_CSV = 1552,
        IDC_RADIO_COUPON = 1553,
        IDC_CHECK_FINALISED = 1554,
        IDC_CHECK_FORUM = 1555,
        IDC_CHECK_STAKES = 1556,
        IDC_BUTTON_SAVE = 1122,
        IDC_BUTTON_CHECK_ALL = 1123,
        IDC_BUTTON_UNCHECK_ALL = 1124,
    };
    // The preview buffer: 2 MB with room for its terminating zero.
    static constexpr size_t kPreviewBufferSize = 2097152;

    // folder: where the save dialog starts, with its trailing separator.
    CDialogExportSystem(CSystemDocument& doc, const std::string& folder, QWidget* parent = nullptr);

    std::string GetSectionName() const override { return "DialogExportSystem"; }
    void FillTexts() override {}
    void ApplyTexts() override {}

    // The controls into the process-wide choices, and the choices into the controls with a
    // new preview.
    void ExchangeFromControls();
    void ExchangeToControls();
    void OnSave();
    void OnCheckAll(bool on);

    const std::string& GetPreview() const { return m_preview; }

protected:
    void OnInitDialog() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCheckBox* AddCheck(int id, int x, int y, const char* text);

    CSystemDocument& m_doc;
    std::string m_folder;
    std::string m_preview;
    std::array<QCheckBox*, CExportChoices::kSectionCount> m_checks{};
    QRadioButton* m_radioCsv = nullptr;
    QRadioButton* m_radioCoupon = nullptr;
    QPlainTextEdit* m_edit = nullptr;
};
