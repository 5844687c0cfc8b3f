/*
 * Turns pipe-separated filter strings into Qt's form and asks the user for one file path. The open
 * and save calls differ only in the flag they pass to Run, which sets up a modal QFileDialog,
 * proposes a starting name and waits for the answer. An empty string comes back when nothing was
 * chosen.
 */
#include "ui/file_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

QString CQtFileDialogs::ToQtFilter(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList filters;
    // Parts are taken two at a time, so a trailing odd part is ignored. The closing "||" yields
    // empty parts, and an empty description ends the list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i];
        if (description.isEmpty()) break;
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // "Data|*.a;*.b" becomes "Data (*.a *.b)"; a description already ending in that suffix is
        // kept as it is.
        const QString suffix = QLatin1Char('(') + patterns + QLatin1Char(')');
        filters << (description.endsWith(suffix) ? description : description + QLatin1Char(' ') + suffix);
    }
    return filters.join(QStringLiteral(";;"));
}

std::string CQtFileDialogs::ShowOpen(const std::string& filter, const std::string& defaultExt,
                                     const std::string& initialName) {
    return Run(false, filter, defaultExt, initialName);
}

std::string CQtFileDialogs::ShowSave(const std::string& filter, const std::string& defaultExt,
                                     const std::string& initialName) {
    return Run(true, filter, defaultExt, initialName);
}

std::string CQtFileDialogs::Run(bool save, const std::string& filter, const std::string& defaultExt,
                                const std::string& initialName) {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(ToQtFilter(filter));
    dialog.setDefaultSuffix(QString::fromStdString(defaultExt));

    const QFileInfo initial(QString::fromStdString(initialName));
    const QString name = initial.fileName();
    // Only a name with a slash moves the dialog to another folder: "out/a.txt" opens "out" and
    // proposes "a.txt".
    if (initialName.find('/') != std::string::npos) dialog.setDirectory(initial.absolutePath());
    // A name that is only the extension (no name was proposed) would be a strange file to offer.
    if (!name.isEmpty() && name != QLatin1Char('.') + QString::fromStdString(defaultExt)) dialog.selectFile(name);

    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? std::string() : files.first().toStdString();
}
