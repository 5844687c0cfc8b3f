#pragma once
// What a person sees wrong in a window: a caption wider or taller than the room its control
// gives it, a control lying over another one, or a control reaching past its parent.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>

#include <string>
#include <vector>

namespace window_layout {

// The controls of a dialog; the parts that a combo box, a list or a spin box are made of
// belong to that control and are not looked at on their own.
inline bool IsControl(const QWidget* w) {
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QGroupBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QProgressBar*>(w) || w->inherits("CSurfaceControl");
}

inline bool InsideCompositeControl(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (IsControl(p) && !qobject_cast<const QGroupBox*>(p)) return true;
    return false;
}

// A group box, or a frame without text (the sunken box around a count), holds the controls
// drawn over it.
inline bool IsContainer(const QWidget* w) {
    if (qobject_cast<const QGroupBox*>(w)) return true;
    if (auto* label = qobject_cast<const QLabel*>(w))
        return label->text().isEmpty() && label->pixmap().isNull() && label->frameShape() != QFrame::NoFrame;
    return false;
}

inline std::string Name(const QWidget* w) {
    std::string name = w->metaObject()->className();
    if (!w->objectName().isEmpty()) name += " " + w->objectName().toStdString();
    return name;
}

inline QString Caption(const QWidget* w) {
    QString text;
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
    if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w)) text = g->title();
    text.remove(QLatin1Char('&'));
    return text;
}

// The room a control gives its caption, and what the caption needs; empty when nothing is
// to be checked.
inline std::string CaptionFault(const QWidget* w) {
    const QString text = Caption(w);
    if (text.trimmed().isEmpty()) return {};
    const QFontMetrics fm = w->fontMetrics();
    QSize need = fm.size(0, text);
    QRect room;
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        if (!label->pixmap().isNull() || Qt::mightBeRichText(text)) return {};
        room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        if (label->wordWrap()) need = QSize(room.width(), label->heightForWidth(label->width()) - 2 * label->frameWidth());
    } else if (auto* box = qobject_cast<const QGroupBox*>(w)) {
        QStyleOptionGroupBox opt;
        opt.initFrom(box);
        opt.text = box->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        opt.textAlignment = box->alignment();
        opt.lineWidth = 1;
        const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
        room = QRect(label.topLeft(), QPoint(box->width() - 1 - label.left(), label.bottom()));
        need = label.size();
    } else if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<const QCheckBox*>(b)) contents = QStyle::SE_CheckBoxContents;
        if (qobject_cast<const QRadioButton*>(b)) contents = QStyle::SE_RadioButtonContents;
        room = b->style()->subElementRect(contents, &opt, b);
        if (!b->icon().isNull()) need.rwidth() += b->iconSize().width() + 4;
    } else {
        return {};
    }
    if (need.width() <= room.width() && need.height() <= room.height()) return {};
    return Name(w) + " \"" + text.toStdString() + "\" needs " + std::to_string(need.width()) + "x" +
           std::to_string(need.height()) + ", has " + std::to_string(room.width()) + "x" +
           std::to_string(room.height());
}

inline std::string RectText(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// Every fault of the window's visible controls, in words.
inline std::vector<std::string> Faults(const QWidget* window) {
    std::vector<const QWidget*> controls;
    for (const QWidget* w : window->findChildren<QWidget*>())
        if (IsControl(w) && w->isVisibleTo(window) && !InsideCompositeControl(w, window)) controls.push_back(w);

    std::vector<std::string> faults;
    for (const QWidget* w : controls) {
        if (std::string fault = CaptionFault(w); !fault.empty()) faults.push_back(fault);
        const QWidget* parent = w->parentWidget();
        if (!parent->rect().contains(w->geometry()))
            faults.push_back(Name(w) + " at " + RectText(w->geometry()) + " reaches past its parent " + Name(parent) +
                             " of " + RectText(parent->rect()));
    }
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const QWidget *a = controls[i], *b = controls[j];
            if (a->parentWidget() != b->parentWidget()) continue;
            const QRect ra = a->geometry(), rb = b->geometry();
            if (!ra.intersects(rb)) continue;
            if ((IsContainer(a) && ra.contains(rb)) || (IsContainer(b) && rb.contains(ra))) continue;
            faults.push_back(Name(a) + " at " + RectText(ra) + " and " + Name(b) + " at " + RectText(rb) + " overlap");
        }
    std::vector<std::string> named;
    for (const std::string& f : faults) named.push_back(std::string(window->metaObject()->className()) + ": " + f);
    return named;
}

}  // namespace window_layout
