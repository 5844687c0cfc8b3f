#pragma once
#include <QString>
#include <cstdint>
#include <string>

#include "ui/localised_dialog.h"

class CPrintSettings;
class QCheckBox;
class QLineEdit;

// How the cross is written in vector printing: its character, its size in device units and
// a heavy font. It edits the caller's print settings, and stores the fields when it is
// destroyed, so Cancel keeps the edits as OK does.
class CDialogPrintCrossSettings : public CLocalisedDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 211,
        IDC_CHECK_USE_BOLD = 1045,
        IDC_BUTTON_RESET_TO_DEFAULT = 1047,
        IDC_EDIT_CHAR = 1384,
        IDC_EDIT_CHAR_WIDTH = 1385,
        IDC_EDIT_CHAR_HEIGHT = 1386,
        IDC_STATIC_CROSS_GROUP = 1414,
        IDC_STATIC_CHAR_EDIT_NAME = 1415,
        IDC_STATIC_CHAR_WIDTH = 1416,
        IDC_STATIC_CHAR_HEIGHT = 1417,
    };
    static constexpr int32_t kMaxCharSize = 1024;

    CDialogPrintCrossSettings(QWidget* parent, CPrintSettings* settings);
    ~CDialogPrintCrossSettings() override;

    std::string GetSectionName() const override { return "DialogPrintCrossSettings"; }
    void FillTexts() override;
    void ApplyTexts() override;

    // true: the controls into the record; false: the record into the controls. A field
    // whose text is refused keeps the record's value.
    void SyncSettings(bool toSettings);

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    void OnResetToDefault();

    CPrintSettings* m_settings;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::string m_char = "x";
    int32_t m_bold = 0;
    bool m_loaded = false;

    QLineEdit* m_charEdit;
    QLineEdit* m_widthEdit;
    QLineEdit* m_heightEdit;
    QCheckBox* m_boldCheck;
};
