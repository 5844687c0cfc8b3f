#include "platform/shell.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {
IShell* g_shell = nullptr;
std::vector<std::string>& AllowedFolders() {
    static std::vector<std::string> folders;
    return folders;
}

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

CRecordingShell& DefaultShell() {
    static CRecordingShell shell;
    return shell;
}

void SetShell(IShell* shell) {
    g_shell = shell;
    if (!shell) DefaultShell().opened.clear();
}

void SetShellAllowedFolders(std::vector<std::string> folders) { AllowedFolders() = std::move(folders); }

void AllowShellFolder(const std::string& folder) {
    std::vector<std::string>& folders = AllowedFolders();
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
}

bool IsShellTargetAllowed(const std::string& target) {
    if (target.empty() || std::any_of(target.begin(), target.end(), [](unsigned char c) { return c < 0x20; }))
        return false;
    if (StartsWithNoCase(target, "http://") || StartsWithNoCase(target, "https://")) return target.size() > 8;
    namespace fs = std::filesystem;
    std::error_code ec;
    // Resolves ".." and symbolic links, so the folder test sees where the path really leads.
    const fs::path file = fs::weakly_canonical(fs::path(target), ec);
    if (ec || !fs::is_regular_file(file, ec)) return false;
    for (const std::string& folder : AllowedFolders()) {
        const fs::path base = fs::weakly_canonical(fs::path(folder), ec);
        if (ec) continue;
        // Compares whole path parts: for base "/app", "/app/Sounds/a.wav" gives "Sounds/a.wav" and
        // passes, while "/app2/a.wav" gives "../app2/a.wav" and does not. An empty result means no
        // relative path exists.
        const auto rel = file.lexically_relative(base);
        if (!rel.empty() && *rel.begin() != "..") return true;
    }
    return false;
}

bool ShellOpen(const std::string& target, bool maximised) {
    if (!IsShellTargetAllowed(target)) return false;
    IShell& shell = g_shell ? *g_shell : DefaultShell();
    return shell.Open(target, maximised);
}
