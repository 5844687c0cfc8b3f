/*
 * Lets the user tick the sections of the text description of a system, shows a preview and saves
 * the text to a file. The choices live in one process-wide object: a click copies the controls
 * into it, then the object back into the controls, which also rebuilds the preview. Preview and
 * file go through the same writing function, one into memory and the other onto disk, and differ
 * in a flag, so a new section has to be wired in there once.
 */
#include "final/export_dialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "base/import_export.h"
#include "infra/text_exports.h"
#include "model/system_document.h"
#include "platform/cp1252.h"
#include "platform/file.h"
#include "platform/message_box.h"
#include "ui/common_dialogs.h"

namespace {

// GetExportChoices hands out a reference to this object, so a change made through it counts for
// the next preview and the next save.
CExportChoices g_choices;

void WriteFullPrediction(CFile& file, CSystemDocument& doc, bool preview, const CExportChoices& c) {
    using S = CExportChoices;
    // The sections are passed by position, mostly as plain bools, so a swapped pair would compile
    // unnoticed. GridsToPlay goes in through GridsMode, as 0, 1 or 2.
    ExportFullPrediction(file, doc, preview, c.sections[S::GeneralInformation], c.sections[S::GeneratorPrediction],
                         c.sections[S::Filters], c.sections[S::FinalisedPrediction], c.sections[S::SignDistribution],
                         c.sections[S::PayoutDistribution], c.GridsMode(), c.sections[S::StakeNumbers],
                         c.sections[S::ForumTags]);
}

}  // namespace

CExportChoices& GetExportChoices() { return g_choices; }
void ResetExportChoices() { g_choices = CExportChoices(); }

std::string BuildExportPreview(CSystemDocument& doc, const CExportChoices& choices, size_t maxBytes) {
    CMemFile buffer;
    WriteFullPrediction(buffer, doc, true, choices);
    std::string_view bytes = buffer.GetBytes();
    // The text ends at the first zero byte, if the buffer holds one.
    if (const size_t zero = bytes.find('\0'); zero != std::string_view::npos) bytes = bytes.substr(0, zero);
    // A text too long for the buffer keeps its whole lines that fit, with room for the zero.
    if (maxBytes > 2 && bytes.size() >= maxBytes) {
        // With maxBytes 10 the search accepts a line break starting at byte 7 at the latest, so
        // the text including that break is 9 bytes at most and one is left for the zero. The test
        // for more than 2 above keeps the subtraction from wrapping round.
        const size_t end = bytes.rfind("\r\n", maxBytes - 3);
        // If no line break lies within the limit, the preview is empty rather than cut in the
        // middle of a line.
        bytes = bytes.substr(0, end == std::string_view::npos ? 0 : end + 2);
    }
    // Converted after the cut, so the limit counts the bytes of the file text; accented letters
    // make the UTF-8 result longer. The returned string no longer depends on buffer.
    return cp1252::ToUtf8(bytes);
}

// ---- CDialogExportSystem ----

CDialogExportSystem::CDialogExportSystem(CSystemDocument& doc, const std::string& folder, QWidget* parent)
    : CLocalisedDialog(parent), m_doc(doc), m_folder(folder) {
    using S = CExportChoices;
    setWindowTitle(QStringLiteral("Exporter votre jeu"));
    SetTemplateSize(500, 262);

    auto* content = new QGroupBox(QStringLiteral("Contenu du fichier à exporter"), this);
    content->setGeometry(Units().Rect(7, 7, 150, 182));
    // m_checks is indexed by section and the exchange methods go through it without a null test,
    // so each section needs its check box here.
    m_checks[S::GeneralInformation] = AddCheck(IDC_CHECK_GENERAL, 14, 20, "Informations Générales du jeu");
    m_checks[S::GeneratorPrediction] = AddCheck(IDC_CHECK_GENERATOR, 14, 36, "Pronostic de la grille génératrice");
    m_checks[S::Filters] = AddCheck(IDC_CHECK_FILTERS, 14, 52, "Conditions et Filtres");
    m_checks[S::FinalisedPrediction] = AddCheck(IDC_CHECK_FINALISED, 14, 68, "Pronostic finalisé");
    m_checks[S::SignDistribution] = AddCheck(IDC_CHECK_REPARTITION, 14, 84, "Répartition des signes");
    m_checks[S::PayoutDistribution] = AddCheck(IDC_CHECK_PAYOUTS, 14, 100, "Distribution des rapports");
    m_checks[S::GridsToPlay] = AddCheck(IDC_CHECK_GRIDS, 14, 116, "Grilles à valider");
    m_radioCsv = AddControl<QRadioButton>(IDC_RADIO_CSV, 26, 130, 120, 10, QStringLiteral("Format CSV"));
    m_radioCoupon = AddControl<QRadioButton>(IDC_RADIO_COUPON, 26, 142, 120, 10, QStringLiteral("Format Bulletin"));
    m_checks[S::StakeNumbers] = AddCheck(IDC_CHECK_STAKES, 14, 158, "Synthèse des numéros mise");
    m_checks[S::ForumTags] = AddCheck(IDC_CHECK_FORUM, 14, 174, "Ajout de balises pour forums phpBB");
    for (QRadioButton* radio : {m_radioCsv, m_radioCoupon})
        connect(radio, &QRadioButton::clicked, this, [this] {
            ExchangeFromControls();
            ExchangeToControls();
        });

    auto* preview = new QGroupBox(QStringLiteral("Aperçu du fichier à exporter"), this);
    preview->setGeometry(Units().Rect(164, 7, 329, 248));
    m_edit = AddControl<QPlainTextEdit>(IDC_EDIT_PREVIEW, 171, 20, 315, 228);
    m_edit->setReadOnly(true);
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Set before the tab stop, which is measured with the font of the edit.
    m_edit->setFont(QFont(GetFixedPitchFont()));
    // Tabs every eight characters, as a text editor shows the saved file.
    m_edit->setTabStopDistance(QFontMetricsF(m_edit->font()).horizontalAdvance(QLatin1Char(' ')) * 8);
    m_edit->installEventFilter(this);

    auto* save = AddControl<QPushButton>(IDC_BUTTON_SAVE, 7, 196, 150, 14, QStringLiteral("Enregistrer sous..."));
    connect(save, &QPushButton::clicked, this, &CDialogExportSystem::OnSave);
    auto* all = AddControl<QPushButton>(IDC_BUTTON_CHECK_ALL, 7, 214, 72, 14, QStringLiteral("Tout cocher"));
    connect(all, &QPushButton::clicked, this, [this] { OnCheckAll(true); });
    auto* none = AddControl<QPushButton>(IDC_BUTTON_UNCHECK_ALL, 85, 214, 72, 14, QStringLiteral("Tout décocher"));
    connect(none, &QPushButton::clicked, this, [this] { OnCheckAll(false); });
    auto* ok = AddControl<QPushButton>(IDOK, 7, 241, 150, 14, QStringLiteral("OK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CDialogExportSystem::accept);
}

QCheckBox* CDialogExportSystem::AddCheck(int id, int x, int y, const char* text) {
    auto* check = AddControl<QCheckBox>(id, x, y, 138, 10, QString::fromUtf8(text));
    // clicked is sent for the user's clicks and not for setChecked, so ExchangeToControls can set
    // the boxes without starting another round.
    connect(check, &QCheckBox::clicked, this, [this] {
        ExchangeFromControls();
        ExchangeToControls();
    });
    return check;
}

void CDialogExportSystem::OnInitDialog() {
    CLocalisedDialog::OnInitDialog();
    ExchangeToControls();
}

void CDialogExportSystem::ExchangeFromControls() {
    CExportChoices& choices = GetExportChoices();
    for (int s = 0; s < CExportChoices::kSectionCount; ++s) choices.sections[s] = m_checks[s]->isChecked();
    // Disabled radio buttons keep their state, so the format survives while the grids section is
    // unticked.
    choices.format = m_radioCsv->isChecked() ? CExportChoices::FormatCsv : CExportChoices::FormatCoupon;
}

// The preview is built from the shared choices, not from the controls, so a handler has to call
// ExchangeFromControls first.
void CDialogExportSystem::ExchangeToControls() {
    const CExportChoices& choices = GetExportChoices();
    for (int s = 0; s < CExportChoices::kSectionCount; ++s) m_checks[s]->setChecked(choices.sections[s]);
    m_radioCsv->setChecked(choices.format == CExportChoices::FormatCsv);
    m_radioCoupon->setChecked(choices.format == CExportChoices::FormatCoupon);
    const bool grids = choices.sections[CExportChoices::GridsToPlay];
    // The format has no effect without the grids section, where GridsMode returns 0.
    m_radioCsv->setEnabled(grids);
    m_radioCoupon->setEnabled(grids);
    m_preview = BuildExportPreview(m_doc, choices, kPreviewBufferSize);
    m_edit->setPlainText(QString::fromStdString(m_preview));
}

// Fills the shared choices directly, unlike a click on one box, and leaves the format alone. The
// boxes and the preview follow from there.
void CDialogExportSystem::OnCheckAll(bool on) {
    GetExportChoices().sections.fill(on);
    ExchangeToControls();
    ExchangeFromControls();
}

void CDialogExportSystem::OnSave() {
    CImportExport files;
    const std::string path =
        files.SaveFileDialog("Korvella (ASCII, Tipso complet)", "txt", "tipso_complet.txt", m_folder);
    // An empty path means that no file was chosen.
    if (path.empty()) return;
    try {
        CDiskFile file;
        file.OpenOrThrow(path, CDiskFile::modeCreate);
        // The text is written anew with the preview flag off instead of saving m_preview, so the
        // file has the long lists of grids and no size limit.
        WriteFullPrediction(file, m_doc, false, GetExportChoices());
        // Closed inside the try block, so a CFileException raised on closing is reported as well.
        file.Close();
    } catch (const CFileException& e) {
        AfxMessageBox(e.what(), MB_OK | MB_ICONERROR);
    }
}

bool CDialogExportSystem::eventFilter(QObject* watched, QEvent* event) {
    // The whole preview is selected when the edit takes the focus, ready to be copied.
    if (watched == m_edit && event->type() == QEvent::FocusIn) m_edit->selectAll();
    // The event is passed on, so the edit still handles the focus change itself.
    return CLocalisedDialog::eventFilter(watched, event);
}
