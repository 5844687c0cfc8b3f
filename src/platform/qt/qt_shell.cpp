/*
 * Passes a target to the desktop's opener, as a strictly parsed URL when it starts with "http",
 * otherwise as an absolute file path.
 */
#include "platform/qt/qt_shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

bool CQtShell::Open(const std::string& target, bool) {
    const QString text = QString::fromStdString(target);
    const QUrl url = text.startsWith("http", Qt::CaseInsensitive) ? QUrl(text, QUrl::StrictMode)
                                                                  : QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath());
    return url.isValid() && QDesktopServices::openUrl(url);
}
