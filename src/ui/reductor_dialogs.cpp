/*
 * Shows two dialogs for the grid reduction: one edits the engine's settings, the other follows a
 * run and lets the user end it. The first copies the global settings into members when it opens,
 * shows them in its controls, and writes them back in accept once both limits have been read. The
 * second installs itself as the engine's callback; its callbacks call Refresh, which redraws the
 * figures at intervals, and return m_stop, which carries a click on Cancel or Accept to the
 * engine. Clicks are handled when a callback pumps events, so the window reacts only as long as
 * the engine keeps reporting.
 */
#include "ui/reductor_dialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <algorithm>
#include <cmath>
#include <limits>

#include "model/system_document.h"
#include "platform/clock.h"
#include "platform/message_box.h"

namespace {

QString Percent(double value) { return QString::asprintf("%3.2f%%", value); }

// A format of the text table with one percentage in it; an absent text stays empty.
QString FormatText(const std::string& format, double value) {
    if (format.empty()) return {};
    // The text itself is the format, so a translation must hold exactly one floating-point
    // conversion and write a literal percent sign as %%.
    return QString::asprintf(format.c_str(), value);
}

// (value x 100 + 1) / (hi - lo), the share that the engine's figures stand for. An empty
// range has nothing left to do once the value has reached its end.
double Share(int32_t lo, int32_t hi, int32_t value) {
    // Also keeps the division below from a zero divisor: 0..0 with value 0 gives 100, while 0..-1
    // is likewise complete at 0.
    if (hi <= lo) return value >= hi ? 100.0 : 0.0;
    // The arithmetic is done in double, so neither the product nor the difference can overflow 32
    // bits. With 0..200, value 50 gives 5001 / 200 = 25.005 and value 200 gives 100.005, which is
    // why the callers cap what they show at 100.
    return (value * 100.0 + 1.0) / (static_cast<double>(hi) - lo);
}

// Drops the decimals towards zero, 99.9 giving 99. The clamp comes first because converting a
// double beyond the range of int is undefined.
int Truncate(double value) { return static_cast<int>(std::clamp(value, -1e9, 1e9)); }

// A slider that shows a figure and takes no input.
QSlider* MakeGauge(QSlider* slider, Qt::Orientation orientation) {
    slider->setOrientation(orientation);
    // Percentages fit this range as they are; the preparation gauge replaces it with the engine's
    // own bounds.
    slider->setRange(0, 100);
    // No focus shuts out the keyboard and the next attribute the mouse, so the thumb moves only
    // through setValue. The slider stays enabled and is not drawn greyed.
    slider->setFocusPolicy(Qt::NoFocus);
    slider->setAttribute(Qt::WA_TransparentForMouseEvents);
    slider->setTickPosition(orientation == Qt::Vertical ? QSlider::TicksBothSides : QSlider::TicksBelow);
    slider->setTickInterval(10);
    // The position is 100 - value: the smallest position at the top, so the thumb rises as the
    // value grows.
    if (orientation == Qt::Vertical) slider->setInvertedAppearance(true);
    return slider;
}

QLabel* AlignRight(QLabel* label) {
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLabel* Emphasise(QLabel* label) {
    // Works on a copy of the label's own font, so size and family stay and only the weight
    // changes.
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

}  // namespace

// ---- CDialogCustomizeReductor ----

CDialogCustomizeReductor::CDialogCustomizeReductor(CSystemDocument* document, QWidget* parent)
    : CLocalisedDialog(parent), m_document(document) {
    SetTemplateSize(300, 216);

    // Group boxes are siblings of the controls inside them, not their parents, since AddControl
    // makes the dialog the parent. They are created first so that the later controls lie above
    // them and receive the mouse.
    AddControl<QGroupBox>(IDC_GROUP_REDUCED_GRID, 7, 7, 286, 42);
    m_strictRadio = AddControl<QRadioButton>(IDC_RADIO_NO_SUPERSET, 15, 19, 272, 10);
    m_neighbourRadio = AddControl<QRadioButton>(IDC_RADIO_SUPERSET, 15, 33, 272, 10);
    // The clicked signal comes from the user's action and not from setChecked, so ShowState can
    // set the buttons without writing back to m_superSet.
    connect(m_strictRadio, &QRadioButton::clicked, this, [this] { m_superSet = 0; });
    connect(m_neighbourRadio, &QRadioButton::clicked, this, [this] { m_superSet = 1; });

    AddControl<QGroupBox>(IDC_GROUP_ENGINE, 7, 54, 286, 120);
    AddControl<QLabel>(IDC_STATIC_NB_MAX_ITERATIONS, 15, 69, 200, 8);
    m_totalEdit = AddControl<QLineEdit>(IDC_EDIT_MAX_ITERATIONS, 221, 66, 64, 14);
    AddControl<QLabel>(IDC_STATIC_NB_MAX_ITERATIONS_PER_LEVEL, 15, 87, 200, 8);
    m_levelEdit = AddControl<QLineEdit>(IDC_EDIT_MAX_ITERATIONS_PER_LEVEL, 221, 84, 64, 14);
    for (QLineEdit* edit : {m_totalEdit, m_levelEdit}) edit->setAlignment(Qt::AlignRight);

    // Each preset gives the limit per level first and the total second, the order ApplyPreset
    // takes them in.
    const struct {
        int id;
        int32_t perLevel, total;
    } presets[] = {{IDC_BUTTON_REDUCTION_SPEED, 10, 100},
                   {IDC_BUTTON_REDUCTION_NORMAL, 100, 1000},
                   {IDC_BUTTON_REDUCTION_OPTIMIZED, 1000, 10000},
                   {IDC_BUTTON_REDUCTION_RECORD, 20000, 1000000}};
    // Four buttons 66 wide in steps of 68 start at 15, 83, 151 and 219; the last ends at 285,
    // level with the right edge of the edits above.
    int x = 15;
    for (const auto& p : presets) {
        auto* button = AddControl<QPushButton>(p.id, x, 104, 66, 14);
        // Keeps Enter for the OK button: a push button in a QDialog otherwise becomes the default
        // one as soon as it has the focus.
        button->setAutoDefault(false);
        // The preset is captured by value because the array ends with the constructor, long before
        // a click.
        connect(button, &QPushButton::clicked, this, [this, p] { ApplyPreset(p.perLevel, p.total); });
        x += 68;
    }
    auto* explanation = AddControl<QLabel>(IDC_STATIC_ITERATION_EXPLANATION, 15, 124, 270, 44);
    explanation->setWordWrap(true);
    explanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_recomposeCheck = AddControl<QCheckBox>(IDC_CHECK_RECOMPOSE_MULTIPLE_GRIDS, 9, 180, 284, 10);

    AddOkCancel(189, 243, 195);

    // Registers the texts only; the captions stay blank until OnInitDialog applies them.
    FillTexts();
}

namespace {

using R = CDialogCustomizeReductor;

// The id finds the control and the key finds the text. The two closing buttons use the keys IDOK
// and IDCANCEL, which differ from the names of their ids.
const CControlText kCustomizeTexts[] = {
    {R::IDC_GROUP_REDUCED_GRID, "IDC_GROUP_REDUCED_GRID", "Reduced grids selection", "Sélection des grilles réduites"},
    {R::IDC_RADIO_NO_SUPERSET, "IDC_RADIO_NO_SUPERSET", "Reduced grids strictly respect conditions",
     "les grilles réduites doivent respecter les conditions"},
    {R::IDC_RADIO_SUPERSET, "IDC_RADIO_SUPERSET", "Reduced grids can be neighbours of conditions",
     "les grilles réduites peuvent utiliser des grilles voisines aux conditions"},
    {R::IDC_GROUP_ENGINE, "IDC_GROUP_ENGINE", "Engine parameters", "Paramètres du moteur"},
    {R::IDC_STATIC_NB_MAX_ITERATIONS, "IDC_STATIC_NB_MAX_ITERATIONS", "Maximum total number of iterations:",
     "Nombre d'itérations maximum total:"},
    {R::IDC_STATIC_NB_MAX_ITERATIONS_PER_LEVEL, "IDC_STATIC_NB_MAX_ITERATIONS_PER_LEVEL",
     "Maximum number of iterations per level", "Nombre d'itérations maximum par palier:"},
    {R::IDC_BUTTON_REDUCTION_SPEED, "IDC_BUTTON_REDUCTION_SPEED", "Quick", "Rapide"},
    {R::IDC_BUTTON_REDUCTION_NORMAL, "IDC_BUTTON_REDUCTION_NORMAL", "Normal", "Normal"},
    {R::IDC_BUTTON_REDUCTION_OPTIMIZED, "IDC_BUTTON_REDUCTION_OPTIMIZED", "Optimized", "Optimisé"},
    {R::IDC_BUTTON_REDUCTION_RECORD, "IDC_BUTTON_REDUCTION_RECORD", "Record", "Record"},
    {R::IDC_STATIC_ITERATION_EXPLANATION, "IDC_STATIC_ITERATION_EXPLANATION", "",
     "Une itération correspond à une tentative d'amélioration de la réduction.Plus le nombre "
     "d'itération est élevé, plus la réduction sera optimisée, mais aussi plus elle prendra de "
     "temps.\nUn palier correspond à une amélioration d'une grille de la réduction."},
    {R::IDC_CHECK_RECOMPOSE_MULTIPLE_GRIDS, "IDC_CHECK_RECOMPOSE_MULTIPLE_GRIDS",
     "Recompose multiple grids after reduction", "Reconstituer automatiquement en grilles multiples après réduction"},
    {R::IDC_CANCEL, "IDCANCEL", "Cancel", "Annuler"},
    {R::IDC_OK, "IDOK", "OK", "Valider"},
};

}  // namespace

void CDialogCustomizeReductor::FillTexts() {
    AddText("DIALOG_TITLE", "Customize the reduction engine", "Personnaliser le moteur de réduction");
    AddControlTexts(kCustomizeTexts);
    // Belongs to no control, so it is outside the list; accept fetches it by this key for its
    // question.
    AddText("WARNING_INVALIDATE_REDUCTION",
            "It is possible that your current reduced grids does not respect your conditions.\nDo you want "
            "to keep your current reduced grids?",
            "Il est possible que les grilles reduites de vote jeu actuel ne respectent pas les "
            "conditions.\nSouhaitez-vous quand meme conserver ces grilles reduites?");
}

// Touches captions only. The edits, the radio choice and the tick are not in the list, so a change
// of language keeps what the user has entered.
void CDialogCustomizeReductor::ApplyTexts() {
    ApplyTitle();
    ApplyControlTexts(kCustomizeTexts);
}

// Loads the current settings into the members, then shows them. From here on the dialog works on
// these copies, so Cancel has nothing to undo.
void CDialogCustomizeReductor::OnInitDialog() {
    ApplyTexts();
    m_maxIteration = ::GetMaxIteration();
    m_stepIteration = ::GetStepIteration();
    m_superSet = GetUseSuperSet() ? 1 : 0;
    m_recompose = GetRecomposeMultipleGrids() ? 1 : 0;
    ShowState();
}

void CDialogCustomizeReductor::ShowState() {
    m_totalEdit->setText(QString::number(m_maxIteration));
    m_levelEdit->setText(QString::number(m_stepIteration));
    // m_superSet is 0 or 1 here, so one of these two calls passes true. The buttons share a parent
    // and exclude each other, so checking one clears the other.
    m_strictRadio->setChecked(m_superSet == 0);
    m_neighbourRadio->setChecked(m_superSet == 1);
    m_recomposeCheck->setChecked(m_recompose != 0);
}

// Fills both limits at once, replacing whatever was typed in the edits; the Quick button gives 10
// per level and 100 in total. The engine's settings do not change until accept. The radio choice
// needs no saving here, as its clicks already update m_superSet.
void CDialogCustomizeReductor::ApplyPreset(int32_t perLevel, int32_t total) {
    m_stepIteration = perLevel;
    m_maxIteration = total;
    // A box ticked since the dialog opened stays ticked: only the limits change.
    m_recompose = m_recomposeCheck->isChecked() ? 1 : 0;
    ShowState();
}

void CDialogCustomizeReductor::accept() {
    // An accept on a dialog that was never shown would find blank edits and unset members; this
    // loads them first. After a show it does nothing.
    InitDialog();
    // A negative limit means nothing to the engine: it is refused like a word.
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // Both limits are read into locals, so a refusal of the second does not leave the first half
    // applied. With "500" and "abc", the members and the settings stay as they were and the dialog
    // remains open.
    int32_t total = m_maxIteration, perLevel = m_stepIteration;
    // Zero is accepted. On a refusal ExchangeIntField has already shown the message and selected
    // the text, so returning is enough.
    if (!ExchangeIntField(m_totalEdit, 0, kMax, total)) return;
    if (!ExchangeIntField(m_levelEdit, 0, kMax, perLevel)) return;
    m_maxIteration = total;
    m_stepIteration = perLevel;
    m_recompose = m_recomposeCheck->isChecked() ? 1 : 0;

    SetStepIteration(m_stepIteration);
    SetMaxIteration(m_maxIteration);
    // Compares with the stored setting, not with the value at opening, so the question below
    // appears only when this accept really changes the rule.
    if ((m_superSet != 0) != GetUseSuperSet()) {
        SetUseSuperSet(m_superSet != 0);
        // Only the move from neighbours to strict can leave existing reduced grids that break the
        // conditions, so the opposite move asks nothing. Without a document there is nothing to
        // invalidate.
        if (m_superSet == 0 && m_document && m_document->HasReducedGrids()) {
            if (AfxMessageBox(GetText("WARNING_INVALIDATE_REDUCTION"), MB_YESNO | MB_ICONWARNING) != IDYES)
                m_document->InvalidateFiltered();
        }
    }
    SetRecomposeMultipleGrids(m_recompose != 0);
    // The qualified call closes the dialog with the accepted result; an unqualified one would call
    // this method again. It comes last, so the settings are in place when the caller of exec
    // continues.
    QDialog::accept();
}

// ---- CDialogReductorEngine ----

CDialogReductorEngine::CDialogReductorEngine(CReductorEngine* engine, QWidget* parent)
    : CLocalisedDialog(parent), m_engine(engine) {
    // Both clocks start now, so the first refresh and the first unforced pump wait a full interval
    // instead of firing on the engine's first call.
    m_lastRefresh = GetTickMs();
    m_lastPump = m_lastRefresh;
    SetTemplateSize(362, 218);
    // Input reaches only this window while the engine pumps, so the main window waits.
    setWindowModality(Qt::ApplicationModal);

    AddControl<QGroupBox>(IDC_GROUP_COMPUTATION_PROGRESS, 7, 7, 348, 64);
    // Each row joins a caption, its gauge and the label of its figure; the rows lie 16 units
    // apart, at 19, 35 and 51.
    const struct {
        int label, slider, text;
    } bars[] = {{IDC_STATIC_GRID_PREPARATION, IDC_SLIDER_PREPARATION, IDC_STATIC_PREPARATION},
                {IDC_STATIC_COVERAGE_LABEL, IDC_SLIDER_COVERAGE, IDC_STATIC_COVERAGE},
                {IDC_STATIC_ECONOMY_LABEL, IDC_SLIDER_ECONOMY, IDC_STATIC_ECONOMY}};
    QSlider* sliders[3];
    for (int i = 0; i < 3; ++i) {
        const int y = 19 + 16 * i;
        AddControl<QLabel>(bars[i].label, 15, y + 2, 96, 8);
        sliders[i] = MakeGauge(AddControl<QSlider>(bars[i].slider, 113, y, 180, 14), Qt::Horizontal);
        AlignRight(AddControl<QLabel>(bars[i].text, 297, y + 2, 50, 8));
    }
    m_preparation = sliders[0];
    m_coverage = sliders[1];
    m_economy = sliders[2];
    // Holds the thumb at the start until the engine reports its bounds, which Refresh then
    // applies.
    m_preparation->setRange(0, 0);

    AddControl<QGroupBox>(IDC_GROUP_ALGO_CORE, 7, 76, 172, 116);
    m_quality = MakeGauge(AddControl<QSlider>(IDC_SLIDER_QUALITY, 34, 88, 20, 56), Qt::Vertical);
    m_stabilitySlider = MakeGauge(AddControl<QSlider>(IDC_SLIDER_STABILITY, 122, 88, 20, 56), Qt::Vertical);
    AddControl<QLabel>(IDC_STATIC_QUALITY, 11, 148, 76, 8)->setAlignment(Qt::AlignCenter);
    AddControl<QLabel>(IDC_STATIC_STABILITY, 96, 148, 76, 8)->setAlignment(Qt::AlignCenter);
    AddControl<QLabel>(IDC_STATIC_TOTAL_ITERATION_LABEL, 15, 164, 110, 8);
    AlignRight(AddControl<QLabel>(IDC_STATIC_TOTAL_ITERATIONS, 125, 164, 46, 8));
    AddControl<QLabel>(IDC_STATIC_ITERATION_PER_LEVEL_LABEL, 15, 177, 110, 8);
    AlignRight(AddControl<QLabel>(IDC_STATIC_LEVEL_ITERATIONS, 125, 177, 46, 8));

    AddControl<QGroupBox>(IDC_GROUP_BEST_REDUCTION, 184, 76, 171, 116);
    const struct {
        int label, value;
        bool emphasised;
    } rows[] = {{IDC_STATIC_NB_GRID_TO_BE_REDUCED, IDC_STATIC_NB_GRIDS, false},
                {IDC_STATIC_ASKED_GUARANTEE, IDC_STATIC_GUARANTEE, false},
                {IDC_STATIC_LABEL_GOAL, IDC_STATIC_GOAL, false},
                {IDC_STATIC_LABEL_BEST, IDC_STATIC_BEST, true}};
    for (int i = 0; i < 4; ++i) {
        const int y = 92 + 24 * i;
        AddControl<QLabel>(rows[i].label, 192, y, 110, 8);
        QLabel* value = AlignRight(AddControl<QLabel>(rows[i].value, 302, y, 46, 8));
        if (rows[i].emphasised) Emphasise(value);
    }

    m_acceptButton = AddControl<QPushButton>(IDC_BUTTON_ACCEPT_CURRENT_REDUCTION, 7, 198, 150, 14);
    // Stays disabled until Refresh finds a best reduction that could be accepted.
    m_acceptButton->setEnabled(false);
    m_acceptButton->setAutoDefault(false);
    m_cancelButton = AddControl<QPushButton>(IDC_BUTTON_CANCEL, 295, 198, 60, 14);
    m_cancelButton->setAutoDefault(false);
    connect(m_acceptButton, &QPushButton::clicked, this, &CDialogReductorEngine::OnAcceptBest);
    connect(m_cancelButton, &QPushButton::clicked, this, &CDialogReductorEngine::OnCancel);

    FillTexts();
    // Comes last because a callback may lead to Refresh, which uses the gauges and buttons created
    // above.
    if (m_engine) m_engine->SetCallback(this);
}

// The comparison leaves the engine alone when another callback has taken this window's place in
// the meantime.
CDialogReductorEngine::~CDialogReductorEngine() {
    // The engine outlives this window: it must not call it back once it is gone.
    if (m_engine && m_engine->GetCallback() == this) m_engine->SetCallback(nullptr);
}

namespace {

using E = CDialogReductorEngine;

// Some keys equal the name of another control's id: the key IDC_STATIC_COVERAGE holds the caption
// of IDC_STATIC_COVERAGE_LABEL, while the control IDC_STATIC_COVERAGE shows the figure. Applying
// that key to the id of the same name would overwrite the percentage.
const CControlText kEngineTexts[] = {
    {E::IDC_GROUP_COMPUTATION_PROGRESS, "IDC_GROUP_COMPUTATION_PROGRESS", "Computation progress",
     "Progression des calculs de réduction"},
    {E::IDC_GROUP_ALGO_CORE, "IDC_GROUP_ALGO_CORE", "Reduction engine core", "Coeur de l'algorithme"},
    {E::IDC_GROUP_BEST_REDUCTION, "IDC_GROUP_BEST_REDUCTION", "Current best reduction", "Meilleure réduction actuelle"},
    {E::IDC_STATIC_GRID_PREPARATION, "IDC_STATIC_GRID_PREPARATION", "Grids preparation", "Préparation des grilles"},
    {E::IDC_STATIC_COVERAGE_LABEL, "IDC_STATIC_COVERAGE", "Coverage percentage", "Taux de couverture"},
    {E::IDC_STATIC_ECONOMY_LABEL, "IDC_STATIC_ECONOMY", "Saving percentage", "Economie réalisée"},
    {E::IDC_STATIC_TOTAL_ITERATION_LABEL, "IDC_STATIC_TOTAL_ITERATION", "Total iterations' number:",
     "Nombre total d'itérations:"},
    {E::IDC_STATIC_ITERATION_PER_LEVEL_LABEL, "IDC_STATIC_ITERATION_PER_LEVEL", "Number of iteratons per level:",
     "Nombre d'itérations par palier:"},
    {E::IDC_STATIC_NB_GRID_TO_BE_REDUCED, "IDC_STATIC_NB_GRID_TO_BE_REDUCED", "Number of grids to reduce",
     "Nombre de grilles à réduire"},
    {E::IDC_STATIC_ASKED_GUARANTEE, "IDC_STATIC_ASKED_GUARANTEE", "Wanted guarantee", "Garantie demandée"},
    {E::IDC_BUTTON_CANCEL, "IDC_BUTTON_CANCEL", "Cancel", "Annuler"},
    {E::IDC_BUTTON_ACCEPT_CURRENT_REDUCTION, "IDC_BUTTON_ACCEPT_CURRENT_REDUCTION", "Accept current best reduction",
     "Accepter la meilleure réduction actuelle"},
};

}  // namespace

void CDialogReductorEngine::FillTexts() {
    AddText("DIALOG_TITLE", "Grid reduction by Stabilisation", "Réductions des grilles par Stabilisation");
    AddControlTexts(kEngineTexts);
    // The goal's labels, chosen by the mode when the dialog opens.
    AddText("IDC_STATIC_LABEL_MODE_GOAL_1", "Number of wanted grids:", "Nombre de grilles souhaitées");
    AddText("IDC_STATIC_LABEL_BEST_REDUCTION_1", "Nombre réduit de grilles", "Nombre réduit de grilles");
    AddText("IDC_STATIC_LABEL_BEST_REDUCTION_2", "Guarantee coverage at:", "Couverture de la Garantie à:");
    // Only French has these two.
    AddText("IDC_STATIC_REDUCTION_QUALITY", "Qualité: %3.2f%%", kLanguageFrench);
    AddText("IDC_STATIC_REDUCTION_STABILITY", "Stabilité: %3.2f%%", kLanguageFrench);
}

void CDialogReductorEngine::ApplyTexts() {
    ApplyTitle();
    ApplyControlTexts(kEngineTexts);
}

void CDialogReductorEngine::OnInitDialog() {
    ApplyTexts();
    m_stop = kReductorGoOn;
    // A dash stands for a figure not known yet; Refresh replaces it.
    SetItemText(IDC_STATIC_NB_GRIDS, "-");
    SetItemText(IDC_STATIC_BEST, "-");

    const int32_t k = m_engine ? m_engine->GetGuarantee() : 0;
    // A guarantee of 0 or less reads "N", a guarantee of 2 reads "N-2".
    SetItemText(IDC_STATIC_GUARANTEE, k <= 0 ? std::string("N") : "N-" + std::to_string(k));

    // The engine counts every mode but the wanted number of grids as a coverage goal.
    if (!m_engine || m_engine->GetMode() != CReductorEngine::MODE_WANTED) {
        // Goal and result trade places with the mode. Here the goal is a percentage and the best
        // result a number of grids; in the other branch the goal is a number of grids and the
        // result a coverage, so the same coverage label serves both. Refresh must choose the
        // format of the best result by the same test.
        SetItemText(IDC_STATIC_LABEL_GOAL, GetText("IDC_STATIC_LABEL_BEST_REDUCTION_2"));
        SetItemText(IDC_STATIC_GOAL, QString::asprintf("%i%%", m_engine ? m_engine->GetCoveragePercent() : 100)
                                         .toStdString());
        SetItemText(IDC_STATIC_LABEL_BEST, GetText("IDC_STATIC_LABEL_BEST_REDUCTION_1"));
    } else {
        SetItemText(IDC_STATIC_LABEL_GOAL, GetText("IDC_STATIC_LABEL_MODE_GOAL_1"));
        SetItemText(IDC_STATIC_GOAL, std::to_string(m_engine->GetWantedCount()));
        SetItemText(IDC_STATIC_LABEL_BEST, GetText("IDC_STATIC_LABEL_BEST_REDUCTION_2"));
    }

    // Position 100 means a figure of 0: the vertical gauges are inverted, so the thumb rests at
    // the bottom.
    m_stabilitySlider->setValue(100);
    GetControl<QLabel>(IDC_STATIC_STABILITY)->setText(FormatText(GetText("IDC_STATIC_REDUCTION_STABILITY"), 0));
    m_quality->setValue(100);
}

// Does not pump events, so it passes on a choice already made but cannot pick up a new click.
int32_t CDialogReductorEngine::Poll(const CReductorEngine&) {
    Refresh();
    return m_stop;
}

int32_t CDialogReductorEngine::OnPreparationProgress(const CReductorEngine&, int32_t lo, int32_t hi,
                                                     int32_t position) {
    // The figures are kept in members because Refresh often returns early; the next one that runs
    // then shows the latest report.
    m_preparationLo = lo;
    m_preparationHi = hi;
    m_preparationPos = position;
    m_hasPreparation = true;
    // The last candidate gives a little more than 100.
    m_preparationPercent = std::min(Share(lo, hi, position), 100.0);
    Refresh();
    // Pumping before the return lets a click handled here reach the engine with this very call.
    Pump();
    return m_stop;
}

int32_t CDialogReductorEngine::OnStability(const CReductorEngine&, int32_t lo, int32_t hi, int32_t value) {
    const double s = Share(lo, hi, value);
    // This copy keeps the uncapped share, while the one shown stops at 100: for 0..100 and value
    // 100 they are 100.01 and 100.
    m_stability = static_cast<float>(s);
    m_shownStability = std::min(s, 100.0);
    Refresh();
    Pump();
    return m_stop;
}

void CDialogReductorEngine::OnCancel() {
    // Nothing is interrupted here: the engine learns of the choice from the value its next
    // callback returns, or the current one if the click came from its pump.
    m_stop = kReductorCancel;
    // Both buttons go dead so that a second click cannot replace the first choice.
    m_acceptButton->setEnabled(false);
    m_cancelButton->setEnabled(false);
    // Forced, so the disabled buttons are repainted at once without waiting for the interval.
    Pump(true);
}

void CDialogReductorEngine::OnAcceptBest() {
    // Travels the same way as a cancel, but with the value that asks the engine to keep its best
    // reduction.
    m_stop = kReductorAcceptBest;
    m_acceptButton->setEnabled(false);
    m_cancelButton->setEnabled(false);
    Pump(true);
}

void CDialogReductorEngine::Pump(bool now) {
    const uint32_t tick = GetTickMs();
    // The unsigned difference stays right when the tick counter wraps: from 4294967290 to 10 it
    // gives 16 ms.
    if (!now && tick - m_lastPump < kPumpIntervalMs) return;
    // Stored before the events are handled, so a pump reached from one of them counts as too early
    // and returns, unless it is forced.
    m_lastPump = tick;
    // Not shown, the window is not modal: input then waits for the end of the run instead of
    // reaching windows that must not react now.
    QCoreApplication::processEvents(isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

void CDialogReductorEngine::Refresh() {
    const uint32_t now = GetTickMs();
    // The engine may report far more often than the eye can follow; skipping most of the work here
    // keeps the labels from slowing the run.
    if (now - m_lastRefresh <= kRefreshIntervalMs) return;
    m_lastRefresh = now;
    if (!m_engine) return;

    const int32_t targets = m_engine->GetNbTargets();
    SetItemText(IDC_STATIC_NB_GRIDS, std::to_string(targets));

    const int32_t best = m_engine->GetBest();
    double saving = 0, coverage = 0, quality = 0;
    // Without a best reduction there is nothing to accept, and without targets the saving would
    // divide by zero. The three figures then stay 0 and are shown as such below.
    if (best <= 0 || targets <= 0) {
        SetItemText(IDC_STATIC_BEST, "-");
        m_acceptButton->setEnabled(false);
    } else {
        // The share of grids spared: 25 grids left of 200 save 87.5 percent.
        saving = 100.0 - best * 100.0 / targets;
        coverage = m_engine->GetCoverage();
        quality = m_engine->GetQuality();
        const bool wanted = m_engine->GetMode() == CReductorEngine::MODE_WANTED;
        SetItemText(IDC_STATIC_BEST, (wanted ? Percent(coverage) : QString::number(best)).toStdString());
        // Once the user has chosen, the choice stands.
        m_acceptButton->setEnabled(m_stop == kReductorGoOn);
    }

    GetControl<QLabel>(IDC_STATIC_ECONOMY)->setText(Percent(saving));
    // The gauge takes whole numbers, so 87.5 stands at 87 while the label shows 87.50%. A value
    // outside the range is held at its nearer end by the slider.
    m_economy->setValue(Truncate(saving));
    GetControl<QLabel>(IDC_STATIC_COVERAGE)->setText(Percent(coverage));
    m_coverage->setValue(Truncate(coverage));
    // Turned round for the inverted gauge: a quality of 75.6 is cut to 75 and gives position 25,
    // three quarters of the way up.
    m_quality->setValue(100 - Truncate(quality));
    GetControl<QLabel>(IDC_STATIC_QUALITY)->setText(FormatText(GetText("IDC_STATIC_REDUCTION_QUALITY"), quality));

    GetControl<QLabel>(IDC_STATIC_STABILITY)
        ->setText(FormatText(GetText("IDC_STATIC_REDUCTION_STABILITY"), m_shownStability));
    m_stabilitySlider->setValue(100 - Truncate(m_shownStability));
    SetItemText(IDC_STATIC_TOTAL_ITERATIONS, std::to_string(m_engine->GetTotalIterations()));
    SetItemText(IDC_STATIC_LEVEL_ITERATIONS, std::to_string(m_engine->GetLevelIterations()));
    if (m_hasPreparation) {
        // The lower bound is never above the upper one, so bounds given as 5 and 3 become 3..3.
        m_preparation->setRange(std::min(m_preparationLo, m_preparationHi), m_preparationHi);
        // About ten ticks whatever the range: 0..5000 gives a step of 500. For 0..5 the division
        // gives 0, which Qt takes as "choose a step itself", hence the minimum of 1.
        m_preparation->setTickInterval(std::max(1, (m_preparation->maximum() - m_preparation->minimum()) / 10));
        // Must follow setRange: a slider clips its value to the current range, so under the
        // initial 0..0 any position would be lost.
        m_preparation->setValue(m_preparationPos);
        GetControl<QLabel>(IDC_STATIC_PREPARATION)->setText(Percent(m_preparationPercent));
    }
}
