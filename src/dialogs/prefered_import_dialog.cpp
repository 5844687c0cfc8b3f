/*
 * Collects the minimum, maximum and disabled state for preferences made from predictions, next to
 * the download date and the number of players in the record it is given. The constructor builds
 * the controls and enters the texts, OnInitDialog sets the spin ranges and starting values, and
 * from then on ExchangeData is the path between controls and members in both directions. A spin
 * click reads the fields, moves one bound and writes everything back. OK reads them once more and
 * closes only if both bounds can be read, so the getters then give what the fields showed.
 */
#include "dialogs/prefered_import_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "model/grid.h"
#include "model/grid_info.h"
#include "platform/message_box.h"
#include "ui/spin_button_ctrl.h"

namespace {

// Labels that the template captions alone, in both languages.
constexpr int IDC_STATIC = -1;

}  // namespace

CDialogConditionPreferedImport::CDialogConditionPreferedImport(const CGridInfo* record, QWidget* parent)
    : CLocalisedDialog(parent), m_record(record) {
    SetTemplateSize(264, 141);

    // Its caption stays the template's: what it frames is the downloaded predictions.
    AddControl<QGroupBox>(IDC_GROUP_PREDICTIONS, 7, 7, 250, 44, QStringLiteral("Pronostics du Concours Marvessa"));
    AddControl<QLabel>(IDC_STATIC, 15, 20, 96, 8, QString::fromUtf8("Date de téléchargement:"));
    AddControl<QLabel>(IDC_STATIC_DOWNLOAD_DATE, 113, 20, 138, 8);
    AddControl<QLabel>(IDC_STATIC, 15, 34, 96, 8, QStringLiteral("Nombre de pronostics:"));
    AddControl<QLabel>(IDC_STATIC_NB_PREDICTIONS, 113, 34, 138, 8);

    AddControl<QGroupBox>(IDC_GROUP_DEFAULT_ATTRIBUTES, 7, 56, 250, 58);
    AddControl<QLabel>(IDC_STATIC_NB_GOOD_PREFERENCE, 15, 70, 234, 8);
    AddControl<QLabel>(IDC_STATIC, 15, 84, 16, 8, QStringLiteral("min"));
    m_minEdit = AddControl<QLineEdit>(IDC_EDIT_MIN, 33, 82, 30, 13);
    m_minSpin = AddControl<CSpinButtonCtrl>(IDC_SPIN_MIN, 63, 82, 10, 13);
    AddControl<QLabel>(IDC_STATIC, 93, 84, 16, 8, QStringLiteral("max"));
    m_maxEdit = AddControl<QLineEdit>(IDC_EDIT_MAX, 111, 82, 30, 13);
    m_maxSpin = AddControl<CSpinButtonCtrl>(IDC_SPIN_MAX, 141, 82, 10, 13);
    for (QLineEdit* edit : {m_minEdit, m_maxEdit}) edit->setAlignment(Qt::AlignRight);
    m_disableCheck = AddControl<QCheckBox>(IDC_CHECK_DISABLE_PREFERENCE, 15, 99, 238, 10);
    connect(m_minSpin, &CSpinButtonCtrl::DeltaPos, this, [this](int d) { OnDeltaPosSpin(false, d); });
    connect(m_maxSpin, &CSpinButtonCtrl::DeltaPos, this, [this](int d) { OnDeltaPosSpin(true, d); });

    AddOkCancel(151, 207, 120);

    // A virtual call from a constructor runs this class's own version. The texts have to be
    // entered here because ApplyTexts later looks them up by the same keys.
    FillTexts();
}

void CDialogConditionPreferedImport::FillTexts() {
    AddText("DIALOG_TITLE", "Transform players' predictions into preferences.",
            "Transformer les pronostics des joueurs en préférences");
    AddText("IDC_GROUP_FILE_SELECTION", "File to import", "Fichier à importer");
    AddText("IDC_BUTTON_BROWSE", "Browse...", "Parcourir...");
    AddText("IDC_GROUP_DEFAULT_ATTRIBUTES", "Default values when importing", "Valeurs à attribuer à chaque préférence");
    AddText("IDC_STATIC_NB_GOOD_PREFERENCE", "Number of good preferences:", "Nombre de bonnes préférences:");
    AddText("IDC_CHECK_DISABLE_PREFERENCE", "Disable (do not take this filter into account)",
            "Désactiver (ne pas tenir compte par défaut de la préférence)");
    AddText("IDOK", "Import", "Importer");
    AddText("IDCANCEL", "Cancel", "Annuler");
}

void CDialogConditionPreferedImport::ApplyTexts() {
    ApplyTitle();
    ApplyItemText(IDC_GROUP_DEFAULT_ATTRIBUTES, "IDC_GROUP_DEFAULT_ATTRIBUTES");
    ApplyItemText(IDC_STATIC_NB_GOOD_PREFERENCE, "IDC_STATIC_NB_GOOD_PREFERENCE");
    ApplyItemText(IDC_CHECK_DISABLE_PREFERENCE, "IDC_CHECK_DISABLE_PREFERENCE");
    ApplyItemText(IDOK, "IDOK");
    ApplyItemText(IDCANCEL, "IDCANCEL");
}

void CDialogConditionPreferedImport::OnInitDialog() {
    ApplyTexts();
    const int32_t n = GetNbMatch();
    // Both bounds count matches, so the spins stop at 0 and at the number of matches, and the
    // widest interval is proposed first: with 15 matches the fields open at 0 and 15.
    m_minSpin->SetRange(0, n);
    m_maxSpin->SetRange(0, n);
    m_min = 0;
    m_max = n;
    // A null record is accepted: the date is then empty and the count 0.
    m_dateText = m_record ? m_record->GetDownloadDate() : std::string();
    m_countText = std::to_string(m_record ? m_record->GetPlayers().GetCount() : 0);
    ExchangeData(false);
}

bool CDialogConditionPreferedImport::ExchangeData(bool store) {
    if (store) {
        // Reading stops at the first field that fails, and the disabled state is taken over only
        // when both bounds could be read.
        if (!ExchangeIntField(m_minEdit, m_min) || !ExchangeIntField(m_maxEdit, m_max)) return false;
        m_disable = m_disableCheck->isChecked() ? 1 : 0;
        return true;
    }
    SetItemText(IDC_STATIC_DOWNLOAD_DATE, m_dateText);
    SetItemText(IDC_STATIC_NB_PREDICTIONS, m_countText);
    m_minEdit->setText(QString::number(m_min));
    m_maxEdit->setText(QString::number(m_max));
    m_disableCheck->setChecked(m_disable != 0);
    return true;
}

void CDialogConditionPreferedImport::OnDeltaPosSpin(bool maximum, int delta) {
    // The typed text is read first, so that the step starts from what the field shows and not from
    // an older value. If either field cannot be read, the click changes no bound.
    if (!ExchangeData(true)) return;
    // A reference, so that the shifted value lands in the member itself, from which the fields are
    // then rewritten.
    int32_t& bound = maximum ? m_max : m_min;
    bound = (maximum ? m_maxSpin : m_minSpin)->Shifted(bound, delta);
    ExchangeData(false);
}

void CDialogConditionPreferedImport::accept() {
    if (!ExchangeData(true)) return;
    CLocalisedDialog::accept();
}
