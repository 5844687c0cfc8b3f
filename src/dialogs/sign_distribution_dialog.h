#pragma once
#include <string>

#include <QWidget>

#include "ui/drawing_surface.h"
#include "ui/localised_dialog.h"

class CMatchListPanel;
class CRepartition;
class CTeamNames;

// Three horizontal bars per match, one 100-pixel column per sign, coloured by size.
// The table is read at every paint, so the figures follow the opener's.
class CSignDistributionChart : public QWidget, public CScaledDrawing {
public:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 303;
    static constexpr int kRowPitch = 19;
    static constexpr int kRowHeight = 18;
    static constexpr int kColumnWidth = 100;

    explicit CSignDistributionChart(QWidget* parent = nullptr);

    // Not owned; null paints the white area only.
    void SetPercentages(const CRepartition* percentages);
    const CRepartition* GetPercentages() const { return m_percentages; }

    void Draw(QPainter& dc);
    // A vertical length at the chart's scale.
    int Scaled(int length) const;
    QSize sizeHint() const override;

    static QColor BarColour(double percent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const CRepartition* m_percentages = nullptr;
};

// The distribution of the signs over the grids of a system, or the players' distribution of
// predictions of a downloaded draw, beside the team names. Fixed French texts.
class CDialogSignDistribution : public CLocalisedDialog {
    Q_OBJECT
public:
    enum : int { IDD = 178, IDC_MATCH_LIST = 1109, IDC_CHART = 1414 };

    // The table and the names must outlive the dialog. An empty title keeps the caption
    // "Répartition des signes dans votre jeu".
    CDialogSignDistribution(const CRepartition* percentages, const CTeamNames* teamNames,
                            const std::string& title, QWidget* parent = nullptr);

    std::string GetSectionName() const override { return "DialogSignDistribution"; }
    void FillTexts() override {}
    void ApplyTexts() override;

    CSignDistributionChart* GetChart() const { return m_chart; }
    CMatchListPanel* GetMatchList() const { return m_matchList; }

private:
    const CRepartition* m_percentages;
    const CTeamNames* m_teamNames;
    std::string m_title;
    CMatchListPanel* m_matchList = nullptr;
    CSignDistributionChart* m_chart = nullptr;
};
