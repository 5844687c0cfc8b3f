#pragma once
#include <memory>

#include "infra/error_analysis.h"
#include "ui/localised_dialog.h"

class CSystemDocument;
class QTreeWidget;

// Where the errors of the system against a result come from, one row per element with the
// errors it costs, and the bounds of the best grid's errors. Opened from the test dialog;
// changes nothing. Fixed French texts.
class CDialogAnalysis : public CLocalisedDialog {
    Q_OBJECT
public:
    enum : int { IDD = 168, IDC_LIST = 1401 };
    // Images of the rows: 0 blank, 1 tick, 2 cross.
    enum : int { kImageBlank = 0, kImageGood = 1, kImageWrong = 2 };

    // The document and the result must outlive the dialog.
    CDialogAnalysis(CSystemDocument& doc, const CGrid& result, QWidget* parent = nullptr);

    std::string GetSectionName() const override { return "DialogAnalysis"; }
    void FillTexts() override {}
    void ApplyTexts() override {}

    // A new last row; a value row shows a tick when the value is 0, else a cross.
    void AddRow(const CErrorAnalysis::Row& row);
    const CErrorAnalysis& GetAnalysis() const { return m_analysis; }
    QTreeWidget* GetList() const { return m_list; }
    // The image of a row: blank for a row without a value.
    int GetRowImage(int row) const;

protected:
    void OnInitDialog() override;

private:
    CErrorAnalysis m_analysis;
    QTreeWidget* m_list = nullptr;
};
