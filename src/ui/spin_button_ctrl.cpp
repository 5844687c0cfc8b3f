/*
 * Two auto-repeating arrow buttons stacked in one widget turn clicks into DeltaPos(1) or
 * DeltaPos(-1); the widget holds a range but no value, so the owner handles the signal and can
 * call Shifted to get the new one.
 */
#include "ui/spin_button_ctrl.h"

#include <QEvent>
#include <QToolButton>
#include <algorithm>

CSpinButtonCtrl::CSpinButtonCtrl(QWidget* parent) : QWidget(parent) {
    m_up = new QToolButton(this);
    m_down = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {m_up, m_down}) {
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(QSize(7, 7));
    }
    connect(m_up, &QToolButton::clicked, this, [this] { emit DeltaPos(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { emit DeltaPos(-1); });
}

void CSpinButtonCtrl::SetRange(int32_t lower, int32_t upper) {
    m_lower = lower;
    m_upper = upper;
}

void CSpinButtonCtrl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    // The lower arrow takes the odd pixel: a height of 21 gives 10 and 11.
    m_down->setGeometry(0, half, width(), height() - half);
}

void CSpinButtonCtrl::changeEvent(QEvent* event) {
    // A disabled pair of arrows must look disabled, as its edit does.
    if (event->type() == QEvent::EnabledChange) {
        m_up->setEnabled(isEnabled());
        m_down->setEnabled(isEnabled());
    }
    QWidget::changeEvent(event);
}

int32_t CSpinButtonCtrl::Shifted(int32_t value, int delta) const {
    // The sum is made in 64 bits, as 2147483647 + 1 would overflow int32_t before the limit
    // applied.
    const int64_t moved = std::min<int64_t>(int64_t{value} + delta, m_upper);
    return static_cast<int32_t>(std::max<int64_t>(moved, m_lower));
}
