#include <QApplication>
#include <QDir>
#include <filesystem>

#include "app/korvella_app.h"
#include "base/registry_settings.h"
#include "platform/file.h"
#include "platform/http_session.h"
#include "platform/message_box.h"
#include "platform/qt/curl_http_session.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/qt_settings_store.h"
#include "platform/qt/qt_shell.h"
#include "platform/settings_store.h"
#include "platform/shell.h"
#include "ui/file_dialogs.h"
#include "ui/progress_dialog.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Marvessa"));
    QApplication::setApplicationName(QStringLiteral("Korvella"));

    CQtSettingsStore settings;
    SetSettingsStore(&settings);
    CCurlHttpSession http;
    SetHttpSession(&http);
    CQtShell shell;
    SetShell(&shell);
    const std::string programFolder = QDir(QApplication::applicationDirPath()).absolutePath().toStdString();
    SetShellAllowedFolders({programFolder, programFolder + "/Sounds"});
    CQtMessageBox messageBox;
    SetMessageBox(&messageBox);
    CQtFileDialogs fileDialogs;
    SetFileDialogs(&fileDialogs);
    InstallProgressWindow();

    // What an installer writes: where the precomputed systems sit, beside the program.
    const CRegistrySettings registry(kProgramKeyPath);
    const std::string installedSystems = programFolder + "/Korvella.dat";
    // A path already stored wins; the file beside the program is recorded only when the value is
    // empty and the file exists.
    if (registry.GetString("dat", "").empty() && CDiskFile::Exists(installedSystems))
        registry.WriteString("dat", installedSystems);

    CKorvellaApp korvella(CKorvellaApp::JoinArguments(argc, argv));
    korvella.InitInstance();

    // The settings are synchronised while their store is still registered and alive.
    settings.Sync();
    SetFileDialogs(nullptr);
    SetMessageBox(nullptr);
    SetShell(nullptr);
    SetHttpSession(nullptr);
    SetSettingsStore(nullptr);
    return 0;
}
