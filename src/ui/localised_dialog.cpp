/*
 * Gives dialogs their common base: sizes in font-based units, controls found by number, checked
 * number fields and a one-time initialisation. CDialogUnits measures the dialog's font and turns
 * template units into pixels. SetControlId stores a number as the widget's object name, which
 * FindControl searches for, and the text functions work on the widget found. Showing a dialog
 * calls InitDialog, which runs the derived class's OnInitDialog the first time only.
 */
#include "ui/localised_dialog.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QMetaProperty>
#include <cmath>
#include <limits>

#include "platform/message_box.h"

namespace {

// The rounding of a multiply-then-divide, as template units were always converted.
int MulDivRound(int value, int mul, int div) {
    // The 64-bit product cannot overflow, and half the divisor is added to round to nearest, with
    // halves going away from zero: 3 * 6 / 4 = 4.5 gives 5, and -3 gives -5.
    const long long p = static_cast<long long>(value) * mul;
    return static_cast<int>(p >= 0 ? (p + div / 2) / div : -((-p + div / 2) / div));
}

bool HasTextProperty(const QWidget* control) {
    const QMetaObject* meta = control->metaObject();
    const int index = meta->indexOfProperty("text");
    // The check matters because setProperty with an unknown name would quietly add a dynamic
    // property and show nothing.
    return index >= 0 && meta->property(index).isWritable();
}

}  // namespace

CDialogUnits::CDialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    // The string has 52 letters, so width / 26 is twice the average width, and (n + 1) / 2 halves
    // it with rounding. A width of 312 gives 12, then 6.
    m_baseX = (width / 26 + 1) / 2;
    m_baseY = metrics.height();
    // Fallbacks for a font that reports no usable size; a base of zero would collapse each control
    // and make callers that divide by BaseY() fail.
    if (m_baseX <= 0) m_baseX = 6;
    if (m_baseY <= 0) m_baseY = 13;
}

// Four horizontal units make one average letter and eight vertical units one line: with a base of
// 6, 50 units are 75 pixels.
int CDialogUnits::X(int units) const { return MulDivRound(units, m_baseX, 4); }
int CDialogUnits::Y(int units) const { return MulDivRound(units, m_baseY, 8); }

QRect CDialogUnits::Rect(int x, int y, int cx, int cy) const {
    const int left = X(x), top = Y(y);
    // Converts both edges and subtracts, so that controls adjoining in units also adjoin in
    // pixels. With a base of 6, x = 1 and cx = 1 give 3 - 2 = 1 pixel, while X(1) alone would be
    // 2.
    return QRect(left, top, X(x + cx) - left, Y(y + cy) - top);
}

namespace {

// The message of a refused integer field, in the language of the program.
std::string FieldMessage(int32_t min, int32_t max) {
    const bool french = CTextManager::GetLanguage() == kLanguageFrench;
    // The full int32 range means the field has no limits of its own, so the message names none.
    if (min == std::numeric_limits<int32_t>::min() && max == std::numeric_limits<int32_t>::max())
        return french ? "Veuillez entrer un nombre entier." : "Please enter an integer.";
    const std::string lo = std::to_string(min), hi = std::to_string(max);
    return french ? "Veuillez entrer un nombre entier compris entre " + lo + " et " + hi + "."
                  : "Please enter an integer between " + lo + " and " + hi + ".";
}

}  // namespace

bool ParseIntField(const QString& text, int32_t min, int32_t max, int32_t& value) {
    bool ok = false;
    // Parsing in 64 bits lets 3000000000 be read and then refused by the range test, before the
    // cast. Empty text fails here, and value changes only on success.
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok || v < min || v > max) return false;
    value = static_cast<int32_t>(v);
    return true;
}

bool ExchangeIntField(QLineEdit* edit, int32_t min, int32_t max, int32_t& value) {
    if (ParseIntField(edit->text(), min, max, value)) return true;
    AfxMessageBox(FieldMessage(min, max), MB_OK | MB_ICONWARNING);
    // After a refusal the whole text is selected, so typing replaces it; value is unchanged.
    edit->setFocus();
    edit->selectAll();
    return false;
}

bool ParseDoubleField(const QString& text, double& value) {
    QString t = text.trimmed();
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    if (comma >= 0) t[comma] = QLatin1Char('.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return false;
    value = v;
    return true;
}

bool ExchangeDoubleField(QLineEdit* edit, double& value) {
    if (ParseDoubleField(edit->text(), value)) return true;
    const bool french = CTextManager::GetLanguage() == kLanguageFrench;
    AfxMessageBox(french ? "Veuillez entrer un nombre." : "Please enter a number.", MB_OK | MB_ICONWARNING);
    edit->setFocus();
    edit->selectAll();
    return false;
}

// The shortest text that reads back as the same double, so a show and a store change nothing;
// plain decimals where they stay readable, the exponent form beyond.
QString FormatDoubleField(double value) {
    const double magnitude = std::fabs(value);
    const char format = magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e15) ? 'f' : 'g';
    return QString::number(value, format, QLocale::FloatingPointShortest);
}

void SetControlId(QWidget* control, int id) { control->setObjectName(QString::number(id)); }

QWidget* FindControl(const QWidget* dialog, int id) {
    if (!dialog) return nullptr;
    // Searches nested children too and gives null for an unknown id, which GetControlText and
    // SetControlText accept.
    return dialog->findChild<QWidget*>(QString::number(id));
}

QString GetControlText(const QWidget* control) {
    if (!control) return {};
    if (auto* box = qobject_cast<const QGroupBox*>(control)) return box->title();
    // The two text editors are tested by class because Qt gives them no property named "text".
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(control)) return edit->toPlainText();
    if (auto* edit = qobject_cast<const QTextEdit*>(control)) return edit->toPlainText();
    if (HasTextProperty(control)) return control->property("text").toString();
    return control->windowTitle();
}

void SetControlText(QWidget* control, const QString& text) {
    if (!control) return;
    if (auto* box = qobject_cast<QGroupBox*>(control))
        box->setTitle(text);
    else if (auto* edit = qobject_cast<QPlainTextEdit*>(control))
        edit->setPlainText(text);
    else if (auto* edit = qobject_cast<QTextEdit*>(control))
        edit->setPlainText(text);
    else if (HasTextProperty(control))
        control->setProperty("text", text);
    else
        control->setWindowTitle(text);
}

// The units are taken from the font at construction, so a later font change does not move the
// layout.
CLocalisedDialog::CLocalisedDialog(QWidget* parent) : QDialog(parent), m_units(font()) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

void CLocalisedDialog::SetItemText(QWidget* dialog, int id, const std::string& text) {
    SetControlText(FindControl(dialog, id), QString::fromStdString(text));
}

std::string CLocalisedDialog::GetItemText(int id) const { return GetControlText(FindControl(this, id)).toStdString(); }

void CLocalisedDialog::InitDialog() {
    if (m_initialised) return;
    // Set before the call, so that OnInitDialog cannot be entered again from within itself.
    m_initialised = true;
    OnInitDialog();
}

void CLocalisedDialog::ApplyTitle() { setWindowTitle(QString::fromStdString(GetText("DIALOG_TITLE"))); }

void CLocalisedDialog::SetTemplateSize(int cx, int cy) { setFixedSize(m_units.Size(cx, cy)); }

void CLocalisedDialog::AddOkCancel(int okX, int cancelX, int y) {
    auto* ok = AddControl<QPushButton>(IDOK, okX, y, 50, 14);
    ok->setDefault(true);
    auto* cancel = AddControl<QPushButton>(IDCANCEL, cancelX, y, 50, 14);
    cancel->setAutoDefault(false);
    // The overrides run: accept and reject are virtual.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CLocalisedDialog::setVisible(bool visible) {
    // Initialises before the window appears, so it opens with its texts and values in place.
    // Hiding and showing it again keeps what the user entered.
    if (visible) InitDialog();
    QDialog::setVisible(visible);
}
