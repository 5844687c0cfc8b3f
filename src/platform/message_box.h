#pragma once
#include <string>
#include <vector>

// Message boxes go through one interface, so the core can ask and tests can answer.
enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    // Returns IDOK, IDCANCEL, IDYES or IDNO.
    virtual int Show(const std::string& text, const std::string& caption, unsigned type) = 0;
};

int AfxMessageBox(const std::string& text, unsigned type = MB_OK, const std::string& caption = "Korvella");
// Installs a message box (not owned); null restores the recorder below.
void SetMessageBox(IMessageBox* box);

// Records every message and answers from a queue (IDOK, or IDYES for yes/no, when empty).
class CRecordingMessageBox : public IMessageBox {
public:
    struct Shown {
        std::string text, caption;
        unsigned type;
    };
    int Show(const std::string& text, const std::string& caption, unsigned type) override;
    std::vector<Shown> shown;
    std::vector<int> answers;  // taken from the front
};
CRecordingMessageBox& DefaultMessageBox();
