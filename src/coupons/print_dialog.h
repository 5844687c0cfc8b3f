#pragma once
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/localised_dialog.h"
#include "ui/spin_button_ctrl.h"

class CPrintSettings;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;

// One printer's calibration: where and how large its coupons come out, its driver mode and
// the cross font that suits it.
struct CPrinterPreset {
    int32_t mX = 0;  // tenths of a millimetre
    int32_t mY = 0;
    int32_t sX = 100;  // per cent
    int32_t sY = 100;
    std::string name;
    int32_t driverMode = 2;  // 1 raster, 2 vector
    int32_t printCrossBoldFont = 0;
    int32_t printCrossCharX = 0;
    int32_t printCrossCharY = 0;
};

// What to print and how, before the coupons go to the printer. It edits the caller's print
// settings in place; the caller prints and saves them only when it answers Accepted.
class CDialogPrint : public CLocalisedDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 157,
        IDC_EDIT_MARGIN_X = 1171,
        IDC_EDIT_MARGIN_Y = 1172,
        IDC_EDIT_SCALE_X = 1173,
        IDC_EDIT_SCALE_Y = 1174,
        IDC_RADIO_ALL = 1175,
        IDC_RADIO_CUSTOM = 1176,
        IDC_RADIO_ONE = 1177,
        IDC_EDIT_ONE = 1179,
        IDC_EDIT_FROM = 1180,
        IDC_EDIT_TO = 1181,
        IDC_EDIT_GRID_FROM = 1182,
        IDC_EDIT_GRID_TO = 1183,
        IDC_CHECK_PRINT_NAME = 1278,
        IDC_STATIC_BULLETIN_TO_PRINT = 1337,
        IDC_STATIC_A = 1338,
        IDC_STATIC_SCALE = 1339,
        IDC_STATIC_MARGIN = 1340,
        IDC_STATIC_A2 = 1341,
        IDC_GROUP_PARAMETER = 1348,
        IDC_COMBO_PRINTER = 1351,
        IDC_CHECK_PRINT_NUM_BULLETIN = 1370,
        IDC_CHECK_PRINT_CROSS = 1371,
        IDC_STATIC_OPTIONS = 1372,
        IDC_RADIO_RASTER = 1373,
        IDC_RADIO_VECTOR = 1374,
        IDC_CHECK_PRINT_PRICE = 1375,
        IDC_RADIO_CUSTOM_GRID = 1391,
        IDC_SPIN_FROM = 1397,
        IDC_SPIN_TO = 1398,
        IDC_SPIN_ONE = 1399,
        IDC_SPIN_GRID_FROM = 1400,
        IDC_SPIN_GRID_TO = 1401,
        IDC_BUTTON_CROSS_SETTINGS = 1413,
    };
    static constexpr int kPresetCount = 55;

    CDialogPrint(QWidget* parent, CPrintSettings* settings);
    ~CDialogPrint() override;

    std::string GetSectionName() const override { return "DialogPrint"; }
    void FillTexts() override;
    void ApplyTexts() override;

    // Set by the opener before the dialog opens: the printer calibration and the print
    // options cannot be changed; the coupons and grids to print still can.
    void SetLocked(bool locked) { m_locked = locked; }

    // true: the controls into the fields and the settings (ranges 0-based there); false: the
    // settings into the fields and the controls, then the enable rules. A text that is not a
    // whole number is reported and keeps its previous value; the result says whether all
    // texts were taken.
    bool SyncSettings(bool toSettings);

    // Built when the dialog opens, in the order of the printer list.
    const std::vector<CPrinterPreset>& GetPresets() const { return m_presets; }

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    void BuildPrinterPresets();
    void OnPrintMode(int32_t mode);
    void OnDriverMode(int32_t mode);
    void OnSelchangeComboPrinter(int index);
    void OnCrossSettings();
    void OnDeltaposSpin(int32_t& value, const CSpinButtonCtrl* spin, int delta);
    void WriteRanges();
    void ApplyEnableRules();

    CPrintSettings* m_settings;
    int32_t m_mX = 0, m_mY = 0, m_sX = 0, m_sY = 0;
    int32_t m_firstCoupon = 0, m_lastCoupon = 0, m_oneCoupon = 0;
    int32_t m_firstGrid = 0, m_lastGrid = 0;
    int32_t m_printName = 0, m_printCross = 0, m_printNumber = 0, m_printPrice = 0;
    std::vector<CPrinterPreset> m_presets;
    bool m_locked = false;

    QComboBox* m_combo;
    QButtonGroup* m_rangeRadios;
    QButtonGroup* m_driverRadios;
};
