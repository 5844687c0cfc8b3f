/*
 * Edits the character, size and weight of the printed cross in a CPrintSettings owned by the
 * caller. SyncSettings moves the values both ways: OnInitDialog loads the fields from the
 * settings, and the destructor writes them back. accept only checks the numbers, so the caller
 * sees the edited values once the dialog has been destroyed.
 */
#include "coupons/cross_settings_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/print_settings.h"
#include "platform/message_box.h"

// The pointer is kept until the destructor, so the settings must outlive the dialog. Null is
// accepted: SyncSettings then does nothing.
CDialogPrintCrossSettings::CDialogPrintCrossSettings(QWidget* parent, CPrintSettings* settings)
    : CLocalisedDialog(parent), m_settings(settings) {
    SetTemplateSize(262, 120);

    AddControl<QGroupBox>(IDC_STATIC_CROSS_GROUP, 7, 7, 248, 84);
    AddControl<QLabel>(IDC_STATIC_CHAR_EDIT_NAME, 15, 23, 150, 8);
    m_charEdit = AddControl<QLineEdit>(IDC_EDIT_CHAR, 171, 20, 50, 14);
    m_charEdit->setMaxLength(1);
    AddControl<QLabel>(IDC_STATIC_CHAR_WIDTH, 15, 41, 150, 8);
    m_widthEdit = AddControl<QLineEdit>(IDC_EDIT_CHAR_WIDTH, 171, 38, 50, 14);
    AddControl<QLabel>(IDC_STATIC_CHAR_HEIGHT, 15, 59, 150, 8);
    m_heightEdit = AddControl<QLineEdit>(IDC_EDIT_CHAR_HEIGHT, 171, 56, 50, 14);
    m_boldCheck = AddControl<QCheckBox>(IDC_CHECK_USE_BOLD, 15, 75, 206, 10);
    m_charEdit->setAlignment(Qt::AlignCenter);
    for (QLineEdit* edit : {m_widthEdit, m_heightEdit}) edit->setAlignment(Qt::AlignRight);

    auto* reset = AddControl<QPushButton>(IDC_BUTTON_RESET_TO_DEFAULT, 7, 99, 130, 14);
    // Keeps Enter on OK even while this button has the focus.
    reset->setAutoDefault(false);
    auto* ok = AddControl<QPushButton>(IDOK, 149, 99, 50, 14);
    ok->setDefault(true);
    auto* cancel = AddControl<QPushButton>(IDCANCEL, 205, 99, 50, 14);
    cancel->setAutoDefault(false);
    connect(reset, &QPushButton::clicked, this, &CDialogPrintCrossSettings::OnResetToDefault);
    connect(ok, &QPushButton::clicked, this, &CDialogPrintCrossSettings::accept);
    connect(cancel, &QPushButton::clicked, this, &CDialogPrintCrossSettings::reject);

    // Registers the texts only; ApplyTexts puts them on the controls when the dialog opens.
    FillTexts();
}

CDialogPrintCrossSettings::~CDialogPrintCrossSettings() {
    // A dialog that never opened has shown nothing the user could have changed.
    if (m_loaded) SyncSettings(true);
}

void CDialogPrintCrossSettings::FillTexts() {
    AddText("DIALOG_TITLE", "Edit the cross settings", "Edition des param\u00e8tres de la croix");
    AddText("IDC_STATIC_CROSS_GROUP", "Cross settings", "Param\u00e8tres de la croix");
    AddText("IDC_STATIC_CHAR_EDIT_NAME", "Character to use for the cross", "Caract\u00e8re \u00e0 utiliser pour la croix");
    AddText("IDC_STATIC_CHAR_WIDTH", "Cross width, 0 for default", "Largeur de la croix, 0 pour le d\u00e9faut");
    AddText("IDC_STATIC_CHAR_HEIGHT", "Cross height, 0 for default", "Hauteur de la croix, 0 pour le d\u00e9faut");
    AddText("IDC_CHECK_USE_BOLD", "Print the cross with bold font", "Imprimer la croix en caract\u00e8re gras");
    AddText("IDC_BUTTON_RESET_TO_DEFAULT", "Reset settings to default", "Remettre les param\u00e8tres par d\u00e9faut");
    AddText("IDCANCEL", "Cancel", "Annuler");
    AddText("IDOK", "OK", "Valider");
}

void CDialogPrintCrossSettings::ApplyTexts() {
    ApplyTitle();
    ApplyItemText(IDC_STATIC_CROSS_GROUP, "IDC_STATIC_CROSS_GROUP");
    ApplyItemText(IDC_STATIC_CHAR_EDIT_NAME, "IDC_STATIC_CHAR_EDIT_NAME");
    ApplyItemText(IDC_STATIC_CHAR_WIDTH, "IDC_STATIC_CHAR_WIDTH");
    ApplyItemText(IDC_STATIC_CHAR_HEIGHT, "IDC_STATIC_CHAR_HEIGHT");
    ApplyItemText(IDC_CHECK_USE_BOLD, "IDC_CHECK_USE_BOLD");
    ApplyItemText(IDC_BUTTON_RESET_TO_DEFAULT, "IDC_BUTTON_RESET_TO_DEFAULT");
    ApplyItemText(IDCANCEL, "IDCANCEL");
    ApplyItemText(IDOK, "IDOK");
}

void CDialogPrintCrossSettings::OnInitDialog() {
    ApplyTexts();
    SyncSettings(false);
    // Set only after the fields hold the settings. Without this flag, destroying an unopened
    // dialog would write its blank character field and unticked box over them.
    m_loaded = true;
}

// True copies the fields to the settings, false the settings to the fields. The members are
// refreshed on the way in both directions.
void CDialogPrintCrossSettings::SyncSettings(bool toSettings) {
    if (!m_settings) return;
    if (toSettings) {
        ParseIntField(m_widthEdit->text(), 0, kMaxCharSize, m_width);
        ParseIntField(m_heightEdit->text(), 0, kMaxCharSize, m_height);
        m_char = m_charEdit->text().left(1).toStdString();
        m_bold = m_boldCheck->isChecked() ? 1 : 0;
        m_settings->printCrossCharX = m_width;
        m_settings->printCrossCharY = m_height;
        m_settings->SetCrossChar(m_char);
        m_settings->printCrossBoldFont = m_bold;
    } else {
        m_width = m_settings->printCrossCharX;
        m_height = m_settings->printCrossCharY;
        m_char = m_settings->GetCrossChar();
        m_bold = m_settings->printCrossBoldFont;
        m_widthEdit->setText(QString::number(m_width));
        m_heightEdit->setText(QString::number(m_height));
        m_charEdit->setText(QString::fromStdString(m_char).left(1));
        // Any non-zero value ticks the box, but writing back stores 1 or 0.
        m_boldCheck->setChecked(m_bold != 0);
    }
}

// The parsed value is discarded, as this pass only validates. A failed check returns without
// calling the base, which leaves the dialog open; the height is not checked until the width
// passes.
void CDialogPrintCrossSettings::accept() {
    int32_t value = 0;
    if (!ExchangeIntField(m_widthEdit, 0, kMaxCharSize, value)) return;
    if (!ExchangeIntField(m_heightEdit, 0, kMaxCharSize, value)) return;
    CLocalisedDialog::accept();
}

// The defaults go into the settings first and the fields are then reloaded from them, so unsaved
// edits in the fields are lost. A size of 0 selects the default size, as the labels say. Without
// settings the fields stay as they are.
void CDialogPrintCrossSettings::OnResetToDefault() {
    if (m_settings) {
        m_settings->printCrossCharX = 0;
        m_settings->printCrossCharY = 0;
        m_settings->SetCrossChar("x");
        m_settings->printCrossBoldFont = 0;
    }
    SyncSettings(false);
}
