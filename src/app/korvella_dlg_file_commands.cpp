// The File menu: new, open, save, save as and exit.
#include "app/korvella_dlg.h"

void CKorvellaDlg::OnFileNew() {}
void CKorvellaDlg::OnFileOpen() {}
void CKorvellaDlg::OnFileSave() {}
void CKorvellaDlg::OnFileSaveAs() {}
void CKorvellaDlg::OnFileExit() { accept(); }
void CKorvellaDlg::LoadFile(const std::string&) {}
