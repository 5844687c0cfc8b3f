/*
 * Writes the tested grids as a text report, grouped by number of good results, and lets the user
 * choose its content with a live preview. Each change of an option reads all the controls into
 * m_options and writes the report again for the preview; saving uses the same options without the
 * preview's limit. The cumulative counts and the order must come from the same test, since the
 * counts mark where each group begins and ends in the order.
 */
#include "final/tested_grids_export.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "base/import_export.h"
#include "infra/text_exports.h"
#include "model/grid_factory.h"
#include "model/system_document.h"
#include "platform/cp1252.h"
#include "platform/file.h"
#include "platform/message_box.h"
#include "ui/common_dialogs.h"

namespace {

constexpr const char* kCrLf = "\r\n";

// The forum tags are written for files; the report is text in memory.
template <class Writer>
std::string Tagged(Writer write) {
    // The tag writers produce bytes in code page 1252, whereas the report is built as UTF-8, so
    // their output is caught in memory and converted before it is appended.
    CMemFile file;
    write(file);
    return cp1252::ToUtf8(file.GetBytes());
}

// The grids with exactly g good results are those with at least g minus those with at least g + 1:
// cumulative values of 7 at 13 and 2 at 14 give 5. A g without a following entry counts as 0.
int32_t GroupCount(const std::vector<int32_t>& cumulative, int g) {
    if (g < 0 || static_cast<size_t>(g) + 1 >= cumulative.size()) return 0;
    return cumulative[static_cast<size_t>(g)] - cumulative[static_cast<size_t>(g) + 1];
}

}  // namespace

// Appends to text without clearing it, so callers pass an empty string.
void WriteTestedGridsReport(const CSystemDocument& doc, const CTestedGrids& grids, const CGrid& result,
                            const std::vector<int32_t>& cumulative, const std::vector<int32_t>& order,
                            const CTestedGridsReportOptions& options, bool forSaving, std::string& text) {
    const int n = GetNbMatch();
    const CTeamNames& names = doc.GetGridInfo().GetTeamNames();
    if (options.forumTags) text += Tagged([](CFile& f) { WriteForumHeader(f); });

    // The coupon writer takes a list, so the result is wrapped in a list of one. The last number
    // before the list is an inclusive end index: 0 here, line.size() - 1 for the tested grids.
    CGridList resultColumn = CGridList::MakeEmpty();
    resultColumn.Add(result);
    WriteCouponBlock(names, 0, 0, 0, resultColumn, "La grille testée", text);
    text += kCrLf;
    text += std::string("Synthèse des Résultats") + kCrLf;
    // The length is given in characters. The title's size() would be 24, because its two accented
    // letters take two bytes each in UTF-8.
    text += std::string(22, '-') + kCrLf;
    // The summary covers all the groups, even empty ones; the minimum and maximum apply only to
    // the grids listed below it.
    for (int g = n; g >= 0; --g) {
        const int32_t count = GroupCount(cumulative, g);
        text += ::FormatText(count > 1 ? "%3i - %6i grilles" : "%3i - %6i grille", {g, count}) + kCrLf;
    }
    text += kCrLf;

    // Both limits are inclusive, and an unchecked one leaves its side open. A minimum of 12 and a
    // maximum of 13 list groups 13 and 12; a minimum above the maximum lists none.
    const int top = options.maximumOn ? std::min(options.maximum, n) : n;
    const int bottom = options.minimumOn ? std::max(options.minimum, 0) : 0;
    const int perLine = std::clamp(options.gridsPerLine, 1, 20);
    int32_t placed = 0;
    bool leftOut = false;
    for (int g = top; g >= bottom; --g) {
        const int32_t count = GroupCount(cumulative, g);
        if (count <= 0) continue;
        const std::string title = ::FormatText(g > 1 ? "%2i bons résultats" : "%2i bon résultat", {g});
        // Better groups come first in the order, so this one starts after all grids with more good
        // results. With cumulative values of 7 at 13 and 2 at 14, group 13 takes positions 2 to 6.
        const int32_t from = cumulative[static_cast<size_t>(g) + 1];
        CGridList shown = CGridList::MakeEmpty();  // the group's grids that made it into the text
        // Each pass writes one block of columns: 12 grids at 5 per line give blocks of 5, 5 and 2.
        for (int32_t i = 0; i < count; i += perLine) {
            CGridList line = CGridList::MakeEmpty();
            // The rule's 31 dashes match the printed width of the label, and each grid then adds
            // four characters to both lines for numbers up to 999.
            std::string numbers = "             numéro de grille -", rule(31, '-');
            for (int32_t j = i; j < std::min(count, i + perLine); ++j) {
                // placed runs across all the groups, so the limit holds for the whole preview.
                // leftOut is set only when another grid was due, so exactly kPreviewGrids grids
                // bring no notice.
                if (!forSaving && placed >= kPreviewGrids) {
                    leftOut = true;
                    break;
                }
                const size_t at = static_cast<size_t>(from + j);
                // A position outside the order, or an index outside the grids, is skipped and does
                // not count towards the preview limit.
                if (at >= order.size() || order[at] < 0 || order[at] >= grids.count) continue;
                const int32_t index = order[at];
                numbers += ::FormatText("%3i-", {index + 1});
                rule += "----";
                line.Add(grids.GetGrid(index));
                ++placed;
            }
            // An empty line ends the group. This is how the loop stops once the preview is full,
            // and it keeps line.size() - 1 from becoming -1.
            if (line.empty()) break;
            WriteCouponBlock(names, 0, 0, line.size() - 1, line, title, text);
            text += rule + kCrLf + numbers + kCrLf + kCrLf;
            for (CGrid* grid : line) shown.Add(*grid);
        }
        // The distribution is computed from the grids written above, so in a shortened preview it
        // leaves out those beyond the limit.
        if (options.distribution && !shown.empty()) {
            text += "Répartition des grilles à " + title + kCrLf;
            text += std::string(43, '-') + kCrLf;
            FormatSignDistribution(names, SignDistributionOfGrids(shown), text);
        }
    }
    if (leftOut) text += std::string(kCrLf) + "Attention cet aperçu ne contient que les 1000 premières grilles" + kCrLf;
    if (options.forumTags) text += Tagged([](CFile& f) { WriteForumFooter(f); });
}

// ---- CDialogExportTestedGrids ----

CDialogExportTestedGrids::CDialogExportTestedGrids(const CSystemDocument& doc, const CTestedGrids& grids,
                                                   const CGrid& result, const std::vector<int32_t>& cumulative,
                                                   const std::vector<int32_t>& order, QWidget* parent)
    : CLocalisedDialog(parent), m_doc(doc), m_grids(grids), m_result(result), m_cumulative(cumulative), m_order(order) {
    setWindowTitle(QStringLiteral("Exporter les grilles en course de votre jeu"));
    // The maximum starts at the number of matches, so checking its box at first excludes nothing.
    m_options.maximum = GetNbMatch();
    const int n = GetNbMatch();

    auto* content = new QGroupBox(QStringLiteral("Contenu du fichier à exporter"), this);
    content->setGeometry(Units().Rect(7, 7, 150, 150));
    // The box is lowered so that it cannot cover the controls placed over its area.
    content->lower();
    AddControl<QCheckBox>(IDC_CHECK_MINIMUM, 14, 22, 96, 12, QStringLiteral("Minimum bons résultats"));
    auto* minimum = AddControl<QComboBox>(IDC_COMBO_MINIMUM, 112, 20, 38, 120);
    AddControl<QCheckBox>(IDC_CHECK_MAXIMUM, 14, 40, 96, 12, QStringLiteral("Maximum bons résultats"));
    auto* maximum = AddControl<QComboBox>(IDC_COMBO_MAXIMUM, 112, 38, 38, 120);
    // Entry i stands for the number i, so the index is used directly as the option. The grids per
    // line start at 1 and need the + 1 and - 1 seen below.
    for (int i = 0; i <= n; ++i) {
        minimum->addItem(QString::number(i));
        maximum->addItem(QString::number(i));
    }
    AddControl<QCheckBox>(IDC_CHECK_DISTRIBUTION, 14, 60, 136, 12, QStringLiteral("Répartition des grilles en course"));
    AddControl<QCheckBox>(IDC_CHECK_FORUM, 14, 78, 136, 12, QStringLiteral("Ajout de balises pour forums phpBB"));
    (new QLabel(QStringLiteral("Nombre de grilles par ligne"), this))->setGeometry(Units().Rect(14, 100, 96, 10));
    auto* perLine = AddControl<QComboBox>(IDC_COMBO_GRIDS_PER_LINE, 112, 98, 38, 120);
    for (int i = 1; i <= 20; ++i) perLine->addItem(QString::number(i));
    for (QComboBox* combo : {minimum, maximum, perLine}) combo->setFixedHeight(Units().Y(14));
    AddControl<QPushButton>(IDC_BUTTON_SAVE_AS, 14, 124, 136, 14, QStringLiteral("Enregistrer sous..."))
        ->setAutoDefault(false);

    auto* previewGroup = new QGroupBox(QStringLiteral("Aperçu du fichier à exporter"), this);
    previewGroup->setGeometry(Units().Rect(164, 7, 330, 242));
    previewGroup->lower();
    m_preview = AddControl<QPlainTextEdit>(IDC_EDIT_PREVIEW, 171, 20, 316, 222);
    QFont font = GetFixedPitchFont();
    m_preview->setFont(font);
    // Wrapping would break the columns, which line up only in a fixed-pitch font with each line
    // kept whole.
    m_preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_preview->setReadOnly(true);
    m_preview->installEventFilter(this);
    auto* ok = AddControl<QPushButton>(IDOK, 57, 235, 50, 14, QStringLiteral("OK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    SetTemplateSize(501, 256);

    // The signals are connected after the combo boxes are filled, because adding the first item
    // already changes the current index.
    for (int id : {IDC_CHECK_MINIMUM, IDC_CHECK_MAXIMUM, IDC_CHECK_DISTRIBUTION, IDC_CHECK_FORUM})
        connect(GetControl<QCheckBox>(id), &QCheckBox::toggled, this, &CDialogExportTestedGrids::OnOptionsChanged);
    for (QComboBox* combo : {minimum, maximum, perLine})
        connect(combo, &QComboBox::currentIndexChanged, this, &CDialogExportTestedGrids::OnOptionsChanged);
    connect(GetControl<QPushButton>(IDC_BUTTON_SAVE_AS), &QPushButton::clicked, this, &CDialogExportTestedGrids::SaveAs);
}

void CDialogExportTestedGrids::OnInitDialog() {
    // Without the blockers, setting the minimum would run OnOptionsChanged, which would read the
    // maximum box, still at index 0, back into m_options before it is set. The explicit call at
    // the end then writes the preview once.
    const QSignalBlocker b1(GetControl<QComboBox>(IDC_COMBO_MINIMUM)), b2(GetControl<QComboBox>(IDC_COMBO_MAXIMUM)),
        b3(GetControl<QComboBox>(IDC_COMBO_GRIDS_PER_LINE));
    GetControl<QComboBox>(IDC_COMBO_MINIMUM)->setCurrentIndex(m_options.minimum);
    GetControl<QComboBox>(IDC_COMBO_MAXIMUM)->setCurrentIndex(m_options.maximum);
    GetControl<QComboBox>(IDC_COMBO_GRIDS_PER_LINE)->setCurrentIndex(m_options.gridsPerLine - 1);
    OnOptionsChanged();
}

void CDialogExportTestedGrids::OnOptionsChanged() {
    auto checked = [this](int id) { return GetControl<QCheckBox>(id)->isChecked(); };
    m_options.minimumOn = checked(IDC_CHECK_MINIMUM);
    m_options.maximumOn = checked(IDC_CHECK_MAXIMUM);
    m_options.distribution = checked(IDC_CHECK_DISTRIBUTION);
    m_options.forumTags = checked(IDC_CHECK_FORUM);
    // A combo box without a selection has index -1, which is raised to 0.
    m_options.minimum = std::max(GetControl<QComboBox>(IDC_COMBO_MINIMUM)->currentIndex(), 0);
    m_options.maximum = std::max(GetControl<QComboBox>(IDC_COMBO_MAXIMUM)->currentIndex(), 0);
    m_options.gridsPerLine = std::clamp(GetControl<QComboBox>(IDC_COMBO_GRIDS_PER_LINE)->currentIndex() + 1, 1, 20);
    // A box is usable only while its limit is checked, but its value is kept for when the check
    // returns.
    GetControl<QComboBox>(IDC_COMBO_MINIMUM)->setEnabled(m_options.minimumOn);
    GetControl<QComboBox>(IDC_COMBO_MAXIMUM)->setEnabled(m_options.maximumOn);
    std::string text;
    WriteReport(text, false);
    // The report has CR LF line ends; the preview needs only the line feeds.
    m_preview->setPlainText(QString::fromStdString(text).remove('\r'));
}

void CDialogExportTestedGrids::WriteReport(std::string& text, bool forSaving) const {
    WriteTestedGridsReport(m_doc, m_grids, m_result, m_cumulative, m_order, m_options, forSaving, text);
}

void CDialogExportTestedGrids::SaveAs() {
    CImportExport files;
    const std::string path = files.SaveFileDialog("Korvella (ASCII, Grilles testées)", "txt", "grilles_test.txt",
                                                    GetLastFolder());
    // An empty path means no file was chosen, and nothing is written.
    if (path.empty()) return;
    try {
        std::string text;
        // The report is complete in memory before the file is opened. A file error raised in this
        // block is shown in a message box, and the dialog stays open.
        WriteReport(text, true);
        CDiskFile file;
        file.OpenOrThrow(path, CDiskFile::modeCreate);
        WriteLine(file, text);
        file.Close();
    } catch (const CFileException& e) {
        AfxMessageBox(e.what(), MB_OK | MB_ICONERROR);
    }
}

// The selection waits for the event loop because the mouse press that brings the focus would
// otherwise clear it by placing the cursor. With m_preview as the timer's context, the call is
// dropped if the edit is destroyed first. The event is still passed on.
bool CDialogExportTestedGrids::eventFilter(QObject* watched, QEvent* event) {
    // The whole preview is selected when it takes the focus, ready to be copied.
    if (watched == m_preview && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, m_preview, [edit = m_preview] { edit->selectAll(); });
    return CLocalisedDialog::eventFilter(watched, event);
}
