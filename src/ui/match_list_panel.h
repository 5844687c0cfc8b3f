#pragma once
#include "ui/drawing_surface.h"

class CTeamNames;

// The home and away names of the 16 matches, beside a grid editor, each cut to 25 mm.
class CMatchListPanel : public CSurfaceControl {
public:
    explicit CMatchListPanel(QWidget* parent = nullptr);
    // Not owned; without names only the background shows.
    void SetTeamNames(const CTeamNames* names);
    const CTeamNames* GetTeamNames() const { return m_names; }

    // Layout in millimetres.
    static constexpr double kHomeNameX = 7.0;
    static constexpr double kAwayNameX = 33.5;
    static constexpr double kFirstRowY = 0.25;
    static constexpr double kRowStep = 4.75;
    static constexpr double kNameWidth = 25.0;

protected:
    QSize NaturalSize() const override;
    void DrawSurface(QPainter& dc) override;

private:
    void DrawName(QPainter& dc, const std::string& name, double x, double y);

    const CTeamNames* m_names = nullptr;
};
