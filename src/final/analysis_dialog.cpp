/*
 * Lists the rows that an error analysis yields for a result, each with its name, its value if it
 * has one, and a picture. The analysis is constructed with the dialog but run only in
 * OnInitDialog, after the list has its columns, and AddRow then appends the rows in the order of
 * the analysis. The image number is stored in the item beside the icon, and GetRowImage answers
 * from there.
 */
#include "final/analysis_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "dialogs/estimator_dialog.h"
#include "infra/text_exports.h"
#include "platform/message_box.h"
#include "ui/bitmaps.h"

namespace {

// An icon cannot be turned back into its number, so the number is kept in the item's data under
// this role.
constexpr int kImageRole = Qt::UserRole;

}  // namespace

CDialogAnalysis::CDialogAnalysis(CSystemDocument& doc, const CGrid& result, QWidget* parent)
    : CLocalisedDialog(parent), m_analysis(doc, result) {
    setWindowTitle(QStringLiteral("Analyse des résultats et des erreurs"));
    SetTemplateSize(290, 252);
    m_list = AddControl<QTreeWidget>(IDC_LIST, 7, 7, 276, 170);
    auto* note1 = new QLabel(QStringLiteral(
        "L'analyse des résultats ne tient pas compte des effets de la réduction et des opérations effectuées "
        "dans la \"finition du jeu\". C'est une aide qui permet de trouver plus rapidement l'origine des "
        "erreurs du pronostic."), this);
    note1->setWordWrap(true);
    note1->setGeometry(Units().Rect(7, 182, 276, 26));
    auto* note2 = new QLabel(QStringLiteral(
        "Merci de noter également qu'une erreur sur le pronostic de la grille génératrice peut fausser les "
        "conditions (risque de conditions contradictoires)."), this);
    note2->setWordWrap(true);
    note2->setGeometry(Units().Rect(7, 210, 276, 18));
    auto* ok = AddControl<QPushButton>(IDOK, 233, 231, 50, 14, QStringLiteral("OK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CDialogAnalysis::accept);
}

void CDialogAnalysis::OnInitDialog() {
    CLocalisedDialog::OnInitDialog();
    SetupReportList(m_list, {{"Nom ", 312, Qt::AlignLeft}, {"Nombre d'erreurs", 100, Qt::AlignLeft}});
    m_list->setIconSize(QSize(16, 16));
    // The dotted leader runs up to the value column instead of ending in an ellipsis.
    m_list->setTextElideMode(Qt::ElideNone);
    m_analysis.Run();
    for (const CErrorAnalysis::Row& row : m_analysis.GetRows()) AddRow(row);
}

void CDialogAnalysis::AddRow(const CErrorAnalysis::Row& row) {
    auto* item = new QTreeWidgetItem(m_list);
    item->setText(0, QString::fromStdString(row.name));
    // Rows without a value keep the blank image, so every name starts at the same place.
    item->setIcon(0, LoadIcon(169));
    // Stored before the early return, so a row without a value still answers kImageBlank. A value
    // of 0 or more errors replaces it further down.
    item->setData(0, kImageRole, kImageBlank);
    if (!row.hasValue) return;
    item->setText(1, QString::fromStdString(FormatText("%i", {row.value})));
    const int image = row.value == 0 ? kImageGood : kImageWrong;
    item->setIcon(0, LoadIcon(image == kImageGood ? 167 : 168));
    item->setData(0, kImageRole, image);
}

int CDialogAnalysis::GetRowImage(int row) const {
    // topLevelItem gives null for an index outside the list, so such a row is answered as blank
    // before the item is used.
    if (row < 0 || row >= m_list->topLevelItemCount()) return kImageBlank;
    return m_list->topLevelItem(row)->data(0, kImageRole).toInt();
}
