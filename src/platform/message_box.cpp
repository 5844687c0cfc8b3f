/*
 * Sends each message to the installed box, or to a static recorder when there is none. Setting
 * null also empties the recorder's messages and queued answers.
 */
#include "platform/message_box.h"

namespace {
IMessageBox* g_box = nullptr;
}

CRecordingMessageBox& DefaultMessageBox() {
    static CRecordingMessageBox box;
    return box;
}

int CRecordingMessageBox::Show(const std::string& text, const std::string& caption, unsigned type) {
    shown.push_back({text, caption, type});
    if (!answers.empty()) {
        const int a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    // The low four bits hold the button set: 0x24 (question icon, yes/no) masks to 0x4 and answers
    // IDYES.
    return (type & 0xF) == MB_YESNO || (type & 0xF) == MB_YESNOCANCEL ? IDYES : IDOK;
}

int AfxMessageBox(const std::string& text, unsigned type, const std::string& caption) {
    IMessageBox& box = g_box ? *g_box : DefaultMessageBox();
    return box.Show(text, caption, type);
}

void SetMessageBox(IMessageBox* box) {
    g_box = box;
    if (!box) {
        DefaultMessageBox().shown.clear();
        DefaultMessageBox().answers.clear();
    }
}
