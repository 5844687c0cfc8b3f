/*
 * Shows a message box with Qt, translating the MB_ flags into an icon and buttons and the pressed
 * button back into an ID value. The low four bits of type select the buttons and the next four the
 * icon, so 0x34 is a warning with Yes and No. Show returns once exec has an answer.
 */
#include "platform/qt/qt_message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon IconOf(unsigned type) {
    switch (type & 0xF0) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    // With no known icon flag, a plain OK box informs and a box with a choice asks.
    default: return (type & 0x0F) == MB_OK ? QMessageBox::Information : QMessageBox::Question;
    }
}

}  // namespace

int CQtMessageBox::Show(const std::string& text, const std::string& caption, unsigned type) {
    QMessageBox box(IconOf(type), QString::fromStdString(caption), QString::fromStdString(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    // Texts may come from a server or a file: never read them as rich text.
    box.setTextFormat(Qt::PlainText);
    switch (type & 0x0F) {
    case MB_OKCANCEL:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case MB_YESNOCANCEL:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case MB_YESNO:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        break;
    // Takes MB_OK and also any button set not listed above, so the box has at least one button.
    default:
        box.setStandardButtons(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Ok: return IDOK;
    // Any other result maps to the least committing answer for the button set, so the caller still
    // receives one of the four ID values.
    default: return (type & 0x0F) == MB_OK ? IDOK : ((type & 0x0F) == MB_YESNO ? IDNO : IDCANCEL);
    }
}
