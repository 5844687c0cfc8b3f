/*
 * Paints the home and away names in two columns over a background picture, reading them from the
 * name list at each paint, so that list must outlive its use here.
 */
#include "ui/match_list_panel.h"

#include "model/team_names.h"
#include "ui/bitmaps.h"

CMatchListPanel::CMatchListPanel(QWidget* parent) : CSurfaceControl(parent, 0) {}

void CMatchListPanel::SetTeamNames(const CTeamNames* names) {
    m_names = names;
    update();
}

QSize CMatchListPanel::NaturalSize() const {
    return GetPictureSize(PictureType::Bitmap, bitmap_id::kMatchListBackground);
}

void CMatchListPanel::DrawName(QPainter& dc, const std::string& name, double x, double y) {
    // The cut follows the measured text width, not a fixed number of characters.
    m_surface.DrawText(dc, FirstCharacters(name, m_surface.FitText(dc, name, kNameWidth)), x, y);
}

void CMatchListPanel::DrawSurface(QPainter& dc) {
    m_surface.DrawBitmap(dc, bitmap_id::kMatchListBackground);
    if (!m_names) return;
    // All 16 rows, whatever the number of matches of the game.
    for (int i = 0; i < kMaxMatches; ++i) {
        // In millimetres: the last row, i = 15, lies at 0.25 + 4.75 x 15 = 71.5.
        const double y = kFirstRowY + kRowStep * i;
        DrawName(dc, m_names->GetHomeName(i), kHomeNameX, y);
        DrawName(dc, m_names->GetAwayName(i), kAwayNameX, y);
    }
}
