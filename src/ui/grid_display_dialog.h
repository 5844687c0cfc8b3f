#pragma once
#include <cstdint>
#include <string>

#include "base/display_scales.h"
#include "model/grid.h"
#include "ui/localised_dialog.h"

class CGridSignEditor;
class CRegistrySettings;
class QCheckBox;
class QComboBox;
class QLineEdit;

// Two options set with the grid display: the print dialog keeps its printer settings
// read-only, and the main window downloads the current draws when it starts. Both live in
// the registry values "DisallowPrintEdit" and "DownloadMatchAtStartup".
bool GetDisallowPrintEdit();
void SetDisallowPrintEdit(bool on);
bool GetDownloadMatchAtStartup();
void SetDownloadMatchAtStartup(bool on);
void LoadDisplayOptions(const CRegistrySettings& settings);
void SaveDisplayOptions(const CRegistrySettings& settings);
// Both off (start of the program, and tests).
void ResetDisplayOptions();

// The size of the grid sign editor (which sets the display scales), the number of matches,
// the draw letter and the two options above. The number of matches, the letter and the
// scales change at once, for the preview, and come back on Cancel; the options are written
// to the registry on OK. The opener then saves the settings and adapts the document to a
// new number of matches.
class CDialogGridCustomView : public CLocalisedDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 162,
        IDC_GRID_PREVIEW = 1000,
        IDC_COMBO_NB_MATCHES = 1082,
        IDC_COMBO_DRAW_CHAR = 1083,
        IDC_BUTTON_COMPUTE = 1122,
        IDC_BUTTON_DEFAULT_VALUE = 1123,
        IDC_STATIC_NB_MATCHES_IN_GRID = 1207,
        IDC_RULER_FIRST = 1268,  // then every third id, to 1313
        IDC_RULER_LAST = 1313,
        IDC_STATIC_GRID_PREVIEW = 1347,
        IDC_EDIT_WIDTH = 1348,
        IDC_EDIT_HEIGHT = 1349,
        IDC_BUTTON_UPDATE_VIEW = 1350,
        IDC_GROUP_DISPLAY_GRID = 1357,
        IDC_STATIC_WIDTH = 1358,
        IDC_STATIC_HEIGHT = 1359,
        IDC_STATIC_DRAW_CHAR = 1360,
        IDC_GROUP_SETTINGS = 1361,
        IDC_GROUP_PRINT_OPTION = 1386,
        IDC_CHECK_DISALLOW_PRINT_CONFIGURATION = 1387,
        IDC_STATIC_PRINT_CONFIG_HELP = 1388,
        IDC_CHECK_DOWNLOAD_MATCH_AT_STARTUP = 1415,
        IDC_OK = 1,
        IDC_CANCEL = 2,
    };
    // The editor's size at 100 %, and the sizes it may take.
    static constexpr int32_t kDefaultWidth = 44, kDefaultHeight = 303;
    static constexpr int32_t kMinWidth = kMinGridPictureWidth, kMaxWidth = kMaxGridPictureWidth;
    static constexpr int32_t kMinHeight = kMinGridPictureHeight, kMaxHeight = kMaxGridPictureHeight;

    explicit CDialogGridCustomView(QWidget* parent = nullptr);
    ~CDialogGridCustomView() override;

    std::string GetSectionName() const override { return "CDialogGridCustomView"; }
    void FillTexts() override;
    void ApplyTexts() override;

    // The typed size to the display scales and the preview.
    void OnUpdatePreview();
    void OnDefaultValues();
    // The size that makes the preview fit the ruler as this screen lays it out.
    void OnComputeAutomatically();

    void accept() override;
    void reject() override;

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    CGridSignEditor* GetPreview() const { return m_preview; }

protected:
    void OnInitDialog() override;

private:
    // Reads height then width; false at the first refused one, which is reported.
    bool ReadSize();
    void ShowSize();
    void OnMatchCountChanged(int index);
    void OnDrawLetterChanged(int index);

    int32_t m_width = kDefaultWidth;
    int32_t m_height = kDefaultHeight;
    int32_t m_disallowPrintEdit = 0;
    int32_t m_downloadAtStartup = 0;
    CGrid m_previewGrid;
    CGridSignEditor* m_preview;
    QLineEdit* m_widthEdit;
    QLineEdit* m_heightEdit;
    QComboBox* m_matchCount;
    QComboBox* m_drawLetter;
    QCheckBox* m_disallowCheck;
    QCheckBox* m_downloadCheck;

    // As the dialog opened, for Cancel.
    int32_t m_openNbMatch = 0;
    std::string m_openDrawString;
    double m_openScaleX = 0, m_openScaleY = 0;
};
