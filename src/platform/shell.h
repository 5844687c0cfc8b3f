#pragma once
#include <string>
#include <vector>

// Shell "open" of a web page or a sound file. Everything goes through ShellOpen, which
// refuses anything but http and https addresses and files inside the program's own folders,
// so no text from a file or a server can make the program start something else.
class IShell {
public:
    virtual ~IShell() = default;
    // maximised: web pages open in a maximised window; hidden: sounds play without one.
    virtual bool Open(const std::string& target, bool maximised) = 0;
};

bool ShellOpen(const std::string& target, bool maximised = true);
// Installs a backend (not owned); null restores the recorder below.
void SetShell(IShell* shell);

// The folders whose files may be opened (the program's folder and its "Sounds" folder).
void SetShellAllowedFolders(std::vector<std::string> folders);
// Adds one folder to them (the installation's "Sounds" folder, known once the precomputed
// systems are found).
void AllowShellFolder(const std::string& folder);
bool IsShellTargetAllowed(const std::string& target);

// Records what would have been opened.
class CRecordingShell : public IShell {
public:
    bool Open(const std::string& target, bool maximised) override {
        opened.push_back(target);
        lastMaximised = maximised;
        return true;
    }
    std::vector<std::string> opened;
    bool lastMaximised = false;
};
CRecordingShell& DefaultShell();
