#pragma once
#include <cstdint>
#include <string>

#include "model/grid_list.h"
#include <QAbstractItemView>

#include "ui/localised_dialog.h"

class CCondition;
class CGridInfo;
class CGridFilterSink;
class CLotoFootClient;
class CSystemDocument;
class QTreeWidget;

// The ground shared by the condition dialogs. A condition dialog never touches the document:
//  1. The opener takes the main window's controls into the document, asks it for its union
//     grids (CSystemDocument::GetUnionGrids) and clones the condition (CCondition::Clone).
//  2. It builds the dialog on the clone and the union list (neither owned by the dialog),
//     plus whatever that dialog needs, and runs it modally.
//  3. The dialog edits only the clone. Its Apply button (1002) counts the union grids that
//     the clone alone accepts and shows the count in the static 1004.
//  4. After OK the opener gives the clone back with HandBackCondition and refreshes the
//     main window when the condition changed; Cancel drops the clone.
//  5. The opener destroys the dialog, then the clone.
//
// A derived dialog implements ExchangeData in both directions: store reads its controls
// into the clone, show writes the clone (and the count, with ShowCount) into its controls.
class CConditionDialogBase : public CLocalisedDialog {
    Q_OBJECT
public:
    enum : int { IDC_BUTTON_FILTER_GRID = 1002, IDC_STATIC_NB_GRID = 1004 };

    CConditionDialogBase(CCondition* clone, const CPackedGridList* unionGrids, int32_t unionCount,
                         QWidget* parent);

    CCondition* GetClone() const { return m_clone; }
    // The count of the last Apply, the union count after a reset, -1 while none is known.
    int32_t GetLastCount() const { return m_lastCount; }

    // "%i" of a count, "---" for one not known (negative).
    static std::string FormatCount(int32_t count);

    // store: the controls into the clone; false when a field was refused (its message was
    // shown and the fields not read keep their values), and the action that asked stops.
    // show: the clone into the controls.
    virtual bool ExchangeData(bool store) = 0;

    // Apply: store, count, show.
    virtual void OnButtonFilterGrid();

public slots:
    // Stores before closing; a refused field keeps the dialog open.
    void accept() override;

protected:
    // The union grids that the clone alone accepts, under the progress window; -1 when the
    // user cancelled. The sink sees every accepted grid.
    int32_t CountAcceptedGrids(CGridFilterSink* sink = nullptr) const;
    void SetLastCount(int32_t count) { m_lastCount = count; }
    // After a reset every union grid passes again: no need to count.
    void TakeUnionCount() { m_lastCount = m_unionCount; }
    // The count text of the static 1004.
    void ShowCount();
    // The record downloaded again under the wait cursor. A failed download puts the record
    // back, since one read halfway is neither old nor new, shows failed and returns false.
    // Otherwise updated (the count is then unknown) or unchanged is shown.
    bool DownloadRecordAgain(const CLotoFootClient& client, CGridInfo& record, const std::string& failed,
                             const std::string& updated, const std::string& unchanged);
    // The static 1004 itself, framed and centred, in dialog units.
    void AddCountControl(int x, int y, int cx);
    // A list view in report mode, without tree decoration; columns sized by the caller.
    static void SetUpReportList(QTreeWidget* list, int columns, QAbstractItemView::SelectionMode mode);

    const CPackedGridList* GetUnionGrids() const { return m_unionGrids; }
    int32_t GetUnionCount() const { return m_unionCount; }

private:
    CCondition* m_clone;
    const CPackedGridList* m_unionGrids;
    int32_t m_unionCount;
    int32_t m_lastCount = -1;
};

// The opener's last step after OK. The document's condition takes the clone's values when
// they differ, or in every case with assignAlways (the preferences, odds, grid-set,
// estimation and contest openers: their comparison ignores some values, such as names).
// Only a difference drops the document's filtered stage and every later one. True when
// they differed: the opener then refreshes the main window.
bool HandBackCondition(CSystemDocument& document, CCondition& condition, const CCondition& clone,
                       bool assignAlways);
