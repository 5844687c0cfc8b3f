#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model/grid.h"
#include "model/system_test.h"
#include "ui/localised_dialog.h"

class CSystemDocument;
class QCheckBox;
class QComboBox;
class QPlainTextEdit;

// What the report of the tested grids holds.
struct CTestedGridsReportOptions {
    bool minimumOn = false;
    int minimum = 0;
    bool maximumOn = false;
    int maximum = 16;
    bool distribution = false;
    bool forumTags = false;
    int gridsPerLine = 8;
};

// The result as a coupon block, the number of grids per number of good results, then the
// chosen groups of grids, several grids per line. The preview stops placing grids after
// kPreviewGrids; the file form holds every grid. Lines end with CR LF; the text is UTF-8.
inline constexpr int32_t kPreviewGrids = 1000;
void WriteTestedGridsReport(const CSystemDocument& doc, const CTestedGrids& grids, const CGrid& result,
                            const std::vector<int32_t>& cumulative, const std::vector<int32_t>& order,
                            const CTestedGridsReportOptions& options, bool forSaving, std::string& text);

// The report of the last test, previewed with its options and saved as a text file. Fixed
// French texts.
class CDialogExportTestedGrids : public CLocalisedDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 303,
        IDC_BUTTON_SAVE_AS = 1122,
        IDC_EDIT_PREVIEW = 1545,
        IDC_CHECK_MINIMUM = 1554,
        IDC_CHECK_MAXIMUM = 1555,
        IDC_CHECK_DISTRIBUTION = 1556,
        IDC_CHECK_FORUM = 1558,
        IDC_COMBO_MINIMUM = 1559,
        IDC_COMBO_MAXIMUM = 1560,
        IDC_COMBO_GRIDS_PER_LINE = 1561,
    };

    // Nothing is owned; everything must outlive the dialog.
    CDialogExportTestedGrids(const CSystemDocument& doc, const CTestedGrids& grids, const CGrid& result,
                             const std::vector<int32_t>& cumulative, const std::vector<int32_t>& order,
                             QWidget* parent = nullptr);

    std::string GetSectionName() const override { return "DialogExportTestedGrids"; }
    void FillTexts() override {}
    void ApplyTexts() override {}

    void WriteReport(std::string& text, bool forSaving) const;
    void SaveAs();
    // Reads the options from the controls and shows the preview again.
    void OnOptionsChanged();
    const CTestedGridsReportOptions& GetOptions() const { return m_options; }

protected:
    void OnInitDialog() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const CSystemDocument& m_doc;
    CTestedGrids m_grids;
    const CGrid& m_result;
    const std::vector<int32_t>& m_cumulative;
    const std::vector<int32_t>& m_order;
    CTestedGridsReportOptions m_options;
    QPlainTextEdit* m_preview = nullptr;
};
