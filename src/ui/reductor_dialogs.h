#pragma once
#include <cstdint>
#include <string>

#include "model/reductor.h"
#include "ui/localised_dialog.h"

class CSystemDocument;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

// The engine's limits, the choice of neighbour grids and the recomposition after a
// reduction. The settings change only on OK; the opener then writes them to the registry.
class CDialogCustomizeReductor : public CLocalisedDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 152,
        IDC_EDIT_MAX_ITERATIONS = 1197,
        IDC_EDIT_MAX_ITERATIONS_PER_LEVEL = 1198,
        IDC_RADIO_NO_SUPERSET = 1199,
        IDC_RADIO_SUPERSET = 1200,
        IDC_BUTTON_REDUCTION_SPEED = 1122,
        IDC_BUTTON_REDUCTION_NORMAL = 1123,
        IDC_BUTTON_REDUCTION_OPTIMIZED = 1124,
        IDC_BUTTON_REDUCTION_RECORD = 1125,
        IDC_GROUP_REDUCED_GRID = 1210,
        IDC_GROUP_ENGINE = 1211,
        IDC_STATIC_NB_MAX_ITERATIONS = 1212,
        IDC_STATIC_NB_MAX_ITERATIONS_PER_LEVEL = 1213,
        IDC_STATIC_ITERATION_EXPLANATION = 1214,
        IDC_CHECK_RECOMPOSE_MULTIPLE_GRIDS = 1566,
        IDC_OK = 1,
        IDC_CANCEL = 2,
    };

    // The document is not owned; it may be null, and then nothing is asked about its grids.
    explicit CDialogCustomizeReductor(CSystemDocument* document, QWidget* parent = nullptr);

    std::string GetSectionName() const override { return "CustomizeReductor"; }
    void FillTexts() override;
    void ApplyTexts() override;

    // Stores the edits; a refused edit leaves the dialog open and every setting as it was.
    void accept() override;

    int32_t GetMaxIteration() const { return m_maxIteration; }
    int32_t GetStepIteration() const { return m_stepIteration; }
    int32_t GetSuperSetChoice() const { return m_superSet; }
    int32_t GetRecompose() const { return m_recompose; }

protected:
    void OnInitDialog() override;

private:
    void ApplyPreset(int32_t perLevel, int32_t total);
    // The state into the controls.
    void ShowState();

    CSystemDocument* m_document;
    int32_t m_maxIteration = 1000;
    int32_t m_stepIteration = 100;
    int32_t m_recompose = 1;
    int32_t m_superSet = 0;
    QLineEdit* m_totalEdit;
    QLineEdit* m_levelEdit;
    QRadioButton* m_strictRadio;
    QRadioButton* m_neighbourRadio;
    QCheckBox* m_recomposeCheck;
};

// The window watched while the engine reduces: preparation, coverage and saving of the best
// reduction, quality and stability of the search, its counters and its goal. It is the
// engine's callback from its construction to its destruction, and answers go on, cancel or
// accept best. Show it before the run; it never closes itself.
//
// The engine calls back for every candidate and every replacement, so the figures change at
// most every 250 ms and the window handles its events at most every kPumpIntervalMs.
class CDialogReductorEngine : public CLocalisedDialog, public CReductorCallback {
    Q_OBJECT
public:
    enum : int {
        IDD = 144,
        IDC_SLIDER_PREPARATION = 1114,
        IDC_SLIDER_COVERAGE = 1115,
        IDC_SLIDER_ECONOMY = 1116,
        IDC_SLIDER_QUALITY = 1120,
        IDC_SLIDER_STABILITY = 1121,
        IDC_BUTTON_ACCEPT_CURRENT_REDUCTION = 1122,
        IDC_BUTTON_CANCEL = 1123,
        IDC_STATIC_STABILITY = 1125,
        IDC_STATIC_PREPARATION = 1126,
        IDC_STATIC_ECONOMY = 1128,
        IDC_STATIC_COVERAGE = 1129,
        IDC_STATIC_QUALITY = 1130,
        IDC_STATIC_LABEL_GOAL = 1131,
        IDC_STATIC_TOTAL_ITERATIONS = 1132,
        IDC_STATIC_LEVEL_ITERATIONS = 1133,
        IDC_STATIC_LABEL_BEST = 1134,
        IDC_STATIC_BEST = 1005,
        IDC_STATIC_NB_GRIDS = 1006,
        IDC_STATIC_GUARANTEE = 1007,
        IDC_STATIC_GOAL = 1008,
        IDC_GROUP_COMPUTATION_PROGRESS = 1235,
        IDC_GROUP_ALGO_CORE = 1236,
        IDC_GROUP_BEST_REDUCTION = 1237,
        IDC_STATIC_GRID_PREPARATION = 1238,
        IDC_STATIC_COVERAGE_LABEL = 1239,
        IDC_STATIC_ECONOMY_LABEL = 1240,
        IDC_STATIC_TOTAL_ITERATION_LABEL = 1241,
        IDC_STATIC_ITERATION_PER_LEVEL_LABEL = 1242,
        IDC_STATIC_NB_GRID_TO_BE_REDUCED = 1243,
        IDC_STATIC_ASKED_GUARANTEE = 1244,
    };
    static constexpr uint32_t kRefreshIntervalMs = 250;
    static constexpr uint32_t kPumpIntervalMs = 20;

    // The engine is not owned and must outlive the dialog.
    explicit CDialogReductorEngine(CReductorEngine* engine, QWidget* parent = nullptr);
    ~CDialogReductorEngine() override;

    std::string GetSectionName() const override { return "DialogReductorEngine"; }
    void FillTexts() override;
    void ApplyTexts() override;

    int32_t Poll(const CReductorEngine& engine) override;
    int32_t OnPreparationProgress(const CReductorEngine& engine, int32_t lo, int32_t hi, int32_t position) override;
    int32_t OnStability(const CReductorEngine& engine, int32_t lo, int32_t hi, int32_t value) override;

    void OnCancel();
    void OnAcceptBest();
    // 0 go on, 1 cancel, 2 accept the best reduction.
    int32_t GetStop() const { return m_stop; }
    // The last stability reported, before it is held to 100.
    float GetStability() const { return m_stability; }

    // The figures from the engine, at most every 250 ms.
    void Refresh();

protected:
    void OnInitDialog() override;
    // Escape and the window's close button cancel; the window stays until its creator ends it.
    void reject() override { OnCancel(); }

private:
    void Pump(bool now = false);

    CReductorEngine* m_engine;
    int32_t m_stop = kReductorGoOn;
    uint32_t m_lastRefresh;
    uint32_t m_lastPump;
    float m_stability = 0;
    // The last preparation and stability reported, shown at the next refresh.
    int32_t m_preparationLo = 0, m_preparationHi = 0, m_preparationPos = 0;
    bool m_hasPreparation = false;
    double m_preparationPercent = 0;
    double m_shownStability = 0;

    QSlider* m_preparation;
    QSlider* m_coverage;
    QSlider* m_economy;
    QSlider* m_quality;
    QSlider* m_stabilitySlider;
    QPushButton* m_acceptButton;
    QPushButton* m_cancelButton;
};
