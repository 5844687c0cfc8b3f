/*
 * Runs the main dialog modally from the stack, with its pointer published only while it runs, and
 * joins the arguments into one text.
 */
#include "app/korvella_app.h"

#include "app/korvella_dlg.h"

bool CKorvellaApp::InitInstance() {
    CKorvellaDlg dlg(nullptr);
    dlg.SetCommandLine(m_commandLine);
    m_mainWindow = &dlg;
    dlg.exec();
    m_mainWindow = nullptr;
    return false;
}

std::string CKorvellaApp::JoinArguments(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}
