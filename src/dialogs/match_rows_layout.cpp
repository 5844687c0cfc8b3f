/*
 * Works out the pixel geometry that a dialog with three values per match shares with the team-name
 * panel, and styles the headers and edits placed on it. Panel sizes follow the display scales,
 * while the margins around them come from dialog units. The rowPitch of a CMatchRowsLayout is
 * meant to feed MatchRowFont, and its headerTop AddSignHeaders.
 */
#include "dialogs/match_rows_layout.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "base/display_scales.h"
#include "model/grid.h"
#include "ui/localised_dialog.h"

CMatchRowsLayout::CMatchRowsLayout(const CDialogUnits& du) {
    const double sx = scaleX / kReferenceScale, sy = scaleY / kReferenceScale;
    // The casts drop the fraction: at a vertical ratio of 1.5 the pitch is 28 (from 28.5) and the
    // panel height 454.
    rowPitch = static_cast<int>(19 * sy);
    panelWidth = static_cast<int>(243 * sx);
    panelHeight = static_cast<int>(303 * sy);
    groupLeft = du.X(7);
    groupTop = du.Y(7);
    panelLeft = groupLeft + du.X(7);
    headerTop = groupTop + du.Y(11);
    rowsTop = headerTop + du.Y(10);
    groupBottom = rowsTop + panelHeight + du.Y(7);
}

QFont MatchRowFont(const QWidget& dialog, int rowPitch) {
    QFont rowFont = dialog.font();
    // Seven pixels stay free for border and spacing, so a pitch of 19 gives a 12-pixel font; below
    // a pitch of 16 the floor of 9 applies.
    rowFont.setPixelSize(std::max(9, rowPitch - 7));
    return rowFont;
}

void AddSignHeaders(QWidget* dialog, int editsLeft, int top, int editWidth, int editGap, int height) {
    QFont headerFont = dialog->font();
    headerFont.setBold(true);
    for (int k = 0; k < 3; ++k) {
        // The sign of each column, a plain static of the template.
        auto* header = new QLabel(QString::fromStdString(GetSignLetter(k)), dialog);
        SetControlId(header, -1);
        header->setFont(headerFont);
        header->setAlignment(Qt::AlignCenter);
        header->setGeometry(editsLeft + k * (editWidth + editGap), top, editWidth, height);
    }
}

void StyleMatchRowEdit(QLineEdit* edit, const QFont& rowFont) {
    edit->setFont(rowFont);
    edit->setAlignment(Qt::AlignRight);
    edit->setTextMargins(2, 0, 2, 0);
    edit->setStyleSheet(QStringLiteral("QLineEdit { padding: 0px; border: 1px solid palette(mid); }"
                                       "QLineEdit:disabled { background: palette(window); color: palette(mid); }"));
}
