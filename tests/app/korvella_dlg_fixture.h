#pragma once
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/korvella_app.h"
#include "app/korvella_dlg.h"
#include "base/display_scales.h"
#include "base/import_export.h"
#include "base/registry_settings.h"
#include "base/text_manager.h"
#include "model/grid.h"
#include "model/system_document.h"
#include "platform/message_box.h"
#include "platform/settings_store.h"
#include "ui/grid_display_dialog.h"

// Closes every modal window that opens while it lives (the language dialog, the closing
// window, the About box) and remembers their titles.
class CModalCloser {
public:
    CModalCloser() {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                titles.push_back(w->windowTitle().toStdString());
                if (onModal) onModal(w);
                w->close();
            }
        });
        m_timer.start();
    }
    std::vector<std::string> titles;
    std::function<void(QWidget*)> onModal;

private:
    QTimer m_timer;
};

// A main window on an in-memory registry, with the shipped precomputed systems and every
// message box and file dialog answered by the test.
class KorvellaDlgTest : public testing::Test {
protected:
    void SetUp() override {
        SetSettingsStore(&store);
        SetMessageBox(&box);
        SetFileDialogs(&files);
        CTextManager::DeleteInstance();
        ResetGridSettings();
        ResetDocumentSettings();
        ResetDisplayScales();
        ResetDisplayOptions();
        SetLastFolder("");
        CRegistrySettings settings(kProgramKeyPath);
        settings.WriteString("language", "EN");
        settings.WriteString("dat", std::string(KORVELLA_SOURCE_DIR) + "/data/Korvella.dat");
    }
    void TearDown() override {
        if (dlg) Close();
        SetFileDialogs(nullptr);
        SetMessageBox(nullptr);
        SetSettingsStore(nullptr);
        CTextManager::DeleteInstance();
        ResetGridSettings();
    }

    CKorvellaDlg& Open(const std::string& commandLine = {}) {
        app = std::make_unique<CKorvellaApp>(commandLine);
        dlg = std::make_unique<CKorvellaDlg>();
        dlg->SetCommandLine(app->GetCommandLine());
        dlg->InitDialog();
        return *dlg;
    }
    // Ends the dialog as the close box does, closing the closing window.
    void Close() {
        CModalCloser closer;
        dlg->reject();
        closingTitles = closer.titles;
        dlg.reset();
    }
    std::string Text(int id) const { return dlg->GetItemText(id); }

    CMemorySettingsStore store;
    CRecordingMessageBox box;
    CRecordingFileDialogs files;
    std::unique_ptr<CKorvellaApp> app;
    std::unique_ptr<CKorvellaDlg> dlg;
    std::vector<std::string> closingTitles;
};
