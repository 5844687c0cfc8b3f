#pragma once
#include <QWidget>
#include <cstdint>

class QToolButton;

// A pair of arrows beside an edit. It only reports which arrow was pressed; the owner moves
// the value and keeps it within the range.
class CSpinButtonCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CSpinButtonCtrl(QWidget* parent = nullptr);
    void SetRange(int32_t lower, int32_t upper);
    int32_t GetLower() const { return m_lower; }
    int32_t GetUpper() const { return m_upper; }
    // value + delta limited first to the upper end, then to the lower end, so a typed value
    // outside the range comes back into it at the next click.
    int32_t Shifted(int32_t value, int delta) const;
    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }

signals:
    // +1 for the upper arrow, -1 for the lower one.
    void DeltaPos(int delta);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QToolButton* m_up;
    QToolButton* m_down;
    int32_t m_lower = 0;
    int32_t m_upper = 0;
};
