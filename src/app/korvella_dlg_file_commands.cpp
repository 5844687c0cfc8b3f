// The File menu: new, open, save, save as and exit; and the load of a save file by path.
#include <filesystem>

#include "app/korvella_dlg.h"
#include "base/import_export.h"
#include "model/save_file.h"
#include "model/system_document.h"
#include "platform/archive.h"
#include "platform/message_box.h"
#include "ui/grid_sign_editor.h"

namespace {

constexpr const char* kSaveFileType = "Korvella";

// The folder of a path with its trailing separator, and its name.
std::string FolderOf(const std::string& path) {
    // Both separators are searched, so the last one of either kind wins. The separator stays in
    // the result: "sys/a" gives "sys/", and a path without any gives an empty folder. Callers can
    // then join folder and name directly.
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
std::string NameOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
std::string ErrorText(const std::exception& e) { return std::string(e.what()).substr(0, 255); }

}  // namespace

bool CKorvellaDlg::SaveBeforeLeaving() {
    if (!m_modified || !Ask("MESSAGE_SAVE_BEFORE_EXIT")) return true;
    return OnFileSaveAs();
}

void CKorvellaDlg::OnFileNew() {
    if (!SaveBeforeLeaving()) return;
    RefreshData(false);
    DeleteDocument();
    NewDocument();
    m_editor->update();
    RefreshData(false);
    m_modified = false;
    // The name stays as a proposal: a plain Save must not write the new system over that file.
    m_saveNeedsName = true;
}

void CKorvellaDlg::OnFileOpen() {
    if (!SaveBeforeLeaving()) return;
    RefreshData(true);
    // Until a file is read the system on screen stays, and so does its changed flag.
    const bool modified = m_modified;
    CImportExport files;
    const std::string path = files.OpenFileDialog(kSaveFileType, kSaveFileExtension, GetLastFolder());
    if (!path.empty()) {
        const int32_t version = ReadSaveFileVersion(path);
        if (version > kSaveFileVersion) {
            Message(GetText("WARNING_LOAD_NEWER_VERSION"), MB_ICONWARNING);
        } else if (LoadFile(path, version)) {
            m_modified = false;
            return;
        }
    }
    m_modified = modified;
}

bool CKorvellaDlg::LoadFile(const std::string& path, int32_t version) {
    RefreshData(true);
    bool whole = false;
    try {
        // Read whole into a new document first: a damaged file leaves the current system.
        std::unique_ptr<CSystemDocument> loaded = LoadSystemDocument(path, version);
        DeleteDocument();
        m_document = std::move(loaded);
        AttachDocument();
        m_quickEntry = 0;
        FillSystemsList();
        m_fileName = NameOf(path);
        SetLastFolder(FolderOf(std::filesystem::absolute(path).string()));
        m_modified = false;
        m_saveNeedsName = false;
        whole = true;
    } catch (const std::exception& e) {
        Message(ErrorText(e), MB_ICONERROR);
    }
    m_editor->update();
    RefreshData(false);
    return whole;
}

// Reports a failure in a message box and returns false with the modified flag untouched.
// OnFileSaveAs relies on that result to keep the old name and folder when the write fails.
bool CKorvellaDlg::WriteSystemFile(const std::string& path) {
    try {
        SaveSystemDocument(*m_document, path);
        m_modified = false;
        return true;
    } catch (const std::exception& e) {
        Message(ErrorText(e), MB_ICONERROR);
        return false;
    }
}

void CKorvellaDlg::OnFileSave() {
    if (m_saveNeedsName) {
        OnFileSaveAs();
        return;
    }
    RefreshData(true);
    WriteSystemFile(GetLastFolder() + m_fileName);
}

bool CKorvellaDlg::OnFileSaveAs() {
    RefreshData(true);
    CImportExport files;
    const std::string path = files.SaveFileDialog(kSaveFileType, kSaveFileExtension, m_fileName, GetLastFolder());
    if (path.empty()) return false;
    if (!WriteSystemFile(path)) return false;
    m_fileName = NameOf(path);
    SetLastFolder(FolderOf(std::filesystem::absolute(path).string()));
    m_modified = false;
    m_saveNeedsName = false;
    UpdateTitle();
    return true;
}

void CKorvellaDlg::OnFileExit() {
    // The controls' values go into the document before accept() ends the dialog.
    RefreshData(true);
    accept();
}
