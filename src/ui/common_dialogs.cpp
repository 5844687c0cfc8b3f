/*
 * Builds four small modal-style dialogs in code: a message with a clickable picture and link, a
 * text viewer, a language choice and a grid price entry. Each constructor creates its widgets,
 * gives the interactive ones numeric control ids and ends with a button row that closes the
 * dialog. The message dialog is filled in two stages: its setters only store strings, and the
 * first show copies them into the labels. The price dialog works the other way round, reading its
 * field back only when it is accepted. The language dialog has nothing to read back, since a click
 * on a radio changes the shared language at once.
 */
#include "ui/common_dialogs.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "base/registry_settings.h"
#include "base/text_manager.h"
#include "model/grid.h"
#include "platform/shell.h"
#include "ui/bitmap_controls.h"
#include "ui/bitmaps.h"
#include "ui/localised_dialog.h"

namespace {
// Appends a centred default button that accepts the dialog. The dialog is the button's parent and
// so deletes it; the returned pointer is for further set-up only.
QPushButton* AddOkButton(QDialog* dialog, QBoxLayout* layout, const QString& caption = QStringLiteral("OK")) {
    auto* ok = new QPushButton(caption, dialog);
    SetControlId(ok, 1);  // IDOK
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addStretch();
    layout->addLayout(row);
    return ok;
}
}  // namespace

const QFont& GetFixedPitchFont() {
    // Built once, on the first call, and shared from then on. The size comes from the general
    // interface font, so only the face differs from the rest of the program.
    static const QFont font = [] {
        QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        f.setFamily(QStringLiteral("Courier New"));
        f.setStyleHint(QFont::TypeWriter);
        // QFontInfo describes the font the system really matched, not the one asked for. A
        // substitute that is itself fixed pitch is therefore kept, and only a proportional one is
        // replaced.
        if (!QFontInfo(f).fixedPitch()) {
            const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
            f.setFamily(fixed.family());
        }
        return f;
    }();
    return font;
}

// ---- CDialogMessage ----

CDialogMessage::CDialogMessage(int bitmapId, QWidget* parent) : QDialog(parent) {
    // The labels and the link button stay without text here, because the setters can only run
    // after construction; OnInitDialog fills them.
    auto* layout = new QVBoxLayout(this);
    m_textLabel = new QLabel(this);
    SetControlId(m_textLabel, 1389);
    m_textLabel->setAlignment(Qt::AlignCenter);
    QFont bold = m_textLabel->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    m_textLabel->setFont(bold);
    layout->addWidget(m_textLabel);

    m_picture = new CBitmapStatic(this, bitmapId);
    SetControlId(m_picture, 1022);
    m_picture->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_picture, 0, Qt::AlignHCenter);

    m_linkButton = new QPushButton(this);
    SetControlId(m_linkButton, 1023);
    m_linkButton->setFlat(true);
    m_linkButton->setCursor(Qt::PointingHandCursor);
    m_linkButton->setStyleSheet(QStringLiteral("QPushButton { color: #1a5fb4; text-decoration: underline; }"));
    connect(m_linkButton, &QPushButton::clicked, this, [this] { OpenLink(); });
    layout->addWidget(m_linkButton, 0, Qt::AlignHCenter);

    for (int i = 0; i < 3; ++i) {
        m_lines[i] = new QLabel(this);
        // The three lines get the consecutive ids 1390, 1391 and 1392.
        SetControlId(m_lines[i], 1390 + i);
        m_lines[i]->setAlignment(Qt::AlignCenter);
        layout->addWidget(m_lines[i]);
    }
    AddOkButton(this, layout);

    // The picture takes no mouse of its own: its presses come through the dialog.
    m_forwarder = new CMouseForwarder(this);
    // The move handler is left empty, as only left presses matter. The forwarder reports presses
    // anywhere in the dialog, so PressInPicture has to test the point itself.
    m_forwarder->Add(m_picture, {}, [this](int x, int y) { PressInPicture(x, y); });
}

// Copies the stored strings into the widgets. Text set after this has run stays invisible until it
// is called again, whereas a new link address takes effect at once, because OpenLink reads m_link
// and not the button's caption.
void CDialogMessage::OnInitDialog() {
    m_initialised = true;
    setWindowTitle(QString::fromStdString(m_title));
    m_linkButton->setText(QString::fromStdString(m_link));
    m_textLabel->setText(QString::fromStdString(m_text));
    m_lines[0]->setText(QString::fromStdString(m_line1));
    m_lines[1]->setText(QString::fromStdString(m_line2));
    m_lines[2]->setText(QString::fromStdString(m_line3));
}

void CDialogMessage::showEvent(QShowEvent* event) {
    // The flag keeps a second show, or an earlier direct call of OnInitDialog, from filling the
    // widgets again. The texts are set before the base class handles the event.
    if (!m_initialised) OnInitDialog();
    QDialog::showEvent(event);
}

bool CDialogMessage::OpenLink() {
    if (m_link.empty()) return false;
    // Only web addresses: the link is text that a setting or a server may have given.
    const bool web = m_link.rfind("http://", 0) == 0 || m_link.rfind("https://", 0) == 0;
    return web && ShellOpen(m_link, true);
}

bool CDialogMessage::PressInPicture(int x, int y) {
    const QSize size = m_picture->size();
    // With a picture of 300 x 200, the point (300, 200) still counts, while (301, 10) and (-1, 10)
    // do not.
    if (x < 0 || y < 0 || x > size.width() || y > size.height()) return false;
    return OpenLink();
}

// ---- CDialogTextViewer ----

CDialogTextViewer::CDialogTextViewer(const std::string& title, const std::string& text, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QString::fromStdString(title));
    auto* layout = new QVBoxLayout(this);
    m_edit = new QPlainTextEdit(this);
    SetControlId(m_edit, 1545);
    m_edit->setFont(QFont(GetFixedPitchFont()));
    // Without wrapping, text laid out in columns keeps its alignment, and long lines are reached
    // with the horizontal bar.
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_edit->setPlainText(QString::fromStdString(text));
    layout->addWidget(m_edit);
    AddOkButton(this, layout);
    resize(640, 480);
}

// ---- CDialogLanguage ----

CDialogLanguage::CDialogLanguage(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Langue / Language"));
    auto* layout = new QVBoxLayout(this);
    auto* flags = new QHBoxLayout;
    const struct {
        int bitmap, radio;
        const char* caption;
    } choices[] = {{bitmap_id::kFlagFrench, 1049, "Français"}, {bitmap_id::kFlagEnglish, 1050, "English"}};
    // Each pass makes one column, a flag above its radio. Both radios have the dialog as parent,
    // which makes them exclude each other without a button group.
    for (const auto& c : choices) {
        auto* column = new QVBoxLayout;
        auto* flag = new CBitmapStatic(this, c.bitmap);
        column->addWidget(flag, 0, Qt::AlignHCenter);
        auto* radio = new QRadioButton(QString::fromUtf8(c.caption), this);
        SetControlId(radio, c.radio);
        column->addWidget(radio, 0, Qt::AlignHCenter);
        flags->addLayout(column);
        (c.radio == 1049 ? m_french : m_english) = radio;
    }
    layout->addLayout(flags);
    AddOkButton(this, layout);

    // A negative language matches neither radio. English is put in force first, so that the dialog
    // does not open with nothing checked for that reason.
    if (CTextManager::GetLanguage() < 0) CTextManager::SetLanguage(kLanguageEnglish);
    m_french->setChecked(CTextManager::GetLanguage() == kLanguageFrench);
    m_english->setChecked(CTextManager::GetLanguage() == kLanguageEnglish);
    // The clicked signal comes from the user's action and not from setChecked, so the two lines
    // above change no language. Closing the dialog in any way keeps the last choice, as nothing
    // restores the earlier one.
    connect(m_french, &QRadioButton::clicked, this, [] { CTextManager::SetLanguage(kLanguageFrench); });
    connect(m_english, &QRadioButton::clicked, this, [] { CTextManager::SetLanguage(kLanguageEnglish); });
}

// ---- CDialogGridCost ----

CDialogGridCost::CDialogGridCost(QWidget* parent) : QDialog(parent), m_price(GetGridPrice()) {
    setWindowTitle(QStringLiteral("Coût d'une grille"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Coût"), this);
    auto* row = new QHBoxLayout(group);
    row->addWidget(new QLabel(QStringLiteral("Coût unitaire d'une grille"), group));
    m_edit = new QLineEdit(group);
    SetControlId(m_edit, 1596);
    // Accepting parses this text again, so even an unedited price comes back rounded to two
    // decimals: 1.256 is shown, and then returned, as 1.26.
    m_edit->setText(QString::asprintf("%.2f", m_price));
    m_edit->setMaximumWidth(90);
    row->addWidget(m_edit);
    layout->addWidget(group);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("Valider"), this);
    SetControlId(ok, 1);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), this);
    SetControlId(cancel, 2);
    // QDialog::accept is virtual, so this connection reaches the override below, which reads the
    // field before closing.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
}

// Works on a copy of the text and does not fail: whatever was typed, the result lies between
// kMinPrice and kMaxPrice. "2,50" is read as 2.50, "0" becomes 0.01 and "250000" becomes 100000.
double CDialogGridCost::ParsePrice(const std::string& text) {
    std::string t = text;
    for (char& c : t)
        if (c == ',') c = '.';
    const double v = CRegistrySettings::ParseFloatText(t);
    // NaN needs its own test, since each comparison with it is false and it would otherwise pass
    // both limits.
    if (std::isnan(v) || v < kMinPrice) return kMinPrice;
    return v > kMaxPrice ? kMaxPrice : v;
}

void CDialogGridCost::accept() {
    // The price changes only here. After a cancel GetPrice still gives the value taken at
    // construction, and storing an accepted price is left to the caller.
    m_price = ParsePrice(m_edit->text().toStdString());
    QDialog::accept();
}
