#pragma once
#include <QFont>

class CDialogUnits;
class QLineEdit;
class QWidget;

// Dialogs that set three values per match (percentages, odds) place their edits on the rows
// of the team-name panel, in that panel's pixels at the display scales.
struct CMatchRowsLayout {
    explicit CMatchRowsLayout(const CDialogUnits& du);

    int rowPitch;
    int panelWidth, panelHeight;
    int groupLeft, groupTop;
    int panelLeft;
    int headerTop, rowsTop;
    int groupBottom;
};

// The font of the row edits, sized to the row pitch.
QFont MatchRowFont(const QWidget& dialog, int rowPitch);
// The bold "1", draw and "2" over the three columns of edits.
void AddSignHeaders(QWidget* dialog, int editsLeft, int top, int editWidth, int editGap, int height);
// A compact right-aligned edit that fits its row.
void StyleMatchRowEdit(QLineEdit* edit, const QFont& rowFont);
