#pragma once
#include <cstdint>
#include <string>

#include "ui/localised_dialog.h"

class CGridInfo;
class CSpinButtonCtrl;
class QCheckBox;
class QLineEdit;

// Before the contest players' predictions become preferences: when they were downloaded,
// how many there are, and the bounds and state that every new preference receives. It
// changes nothing; the opener reads the values after OK.
class CDialogConditionPreferedImport : public CLocalisedDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 176,
        IDC_EDIT_MIN = 1013,
        IDC_EDIT_MAX = 1023,
        IDC_CHECK_DISABLE_PREFERENCE = 1205,
        IDC_STATIC_NB_GOOD_PREFERENCE = 1233,
        IDC_SPIN_MIN = 1346,
        IDC_SPIN_MAX = 1347,
        IDC_GROUP_PREDICTIONS = 1406,
        IDC_GROUP_DEFAULT_ATTRIBUTES = 1407,
        IDC_STATIC_DOWNLOAD_DATE = 1594,
        IDC_STATIC_NB_PREDICTIONS = 1595,
    };

    CDialogConditionPreferedImport(const CGridInfo* record, QWidget* parent = nullptr);

    std::string GetSectionName() const override { return "CDialogConditionPreferedImport"; }
    void FillTexts() override;
    void ApplyTexts() override;

    // What every new preference receives; read after OK.
    int32_t GetMin() const { return m_min; }
    int32_t GetMax() const { return m_max; }
    int32_t GetDisable() const { return m_disable; }

    // store: the controls into the values; false when a bound is not a whole number (its
    // message was shown). show: the values into the controls.
    bool ExchangeData(bool store);
    void OnDeltaPosSpin(bool maximum, int delta);

public slots:
    void accept() override;

protected:
    void OnInitDialog() override;

private:
    const CGridInfo* m_record;
    int32_t m_min = 0;
    int32_t m_max = 0;
    int32_t m_disable = 0;
    std::string m_dateText;
    std::string m_countText;

    QLineEdit* m_minEdit;
    QLineEdit* m_maxEdit;
    CSpinButtonCtrl* m_minSpin;
    CSpinButtonCtrl* m_maxSpin;
    QCheckBox* m_disableCheck;
};
