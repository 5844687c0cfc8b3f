#pragma once
#include <string>

class CKorvellaDlg;

// The application object: holds the command line and runs the main dialog, whose closing
// ends the program.
class CKorvellaApp {
public:
    // commandLine: the arguments after the program's name, as one text.
    explicit CKorvellaApp(std::string commandLine = {}) : m_commandLine(std::move(commandLine)) {}

    // Builds the main dialog, runs it modally and destroys it. Returns false, as the
    // program ends with the dialog.
    bool InitInstance();

    const std::string& GetCommandLine() const { return m_commandLine; }
    CKorvellaDlg* GetMainWindow() const { return m_mainWindow; }

    // The arguments joined by spaces, so a path that the shell split back into one text.
    static std::string JoinArguments(int argc, char** argv);

private:
    std::string m_commandLine;
    CKorvellaDlg* m_mainWindow = nullptr;
};
