#pragma once
#include <QDialog>
#include <QFont>
#include <QRect>
#include <QString>
#include <limits>
#include <span>
#include <string>
#include <utility>

#include "base/text_manager.h"

class QLineEdit;

// A control whose caption is a plain text of the table, by its key in both languages: one
// list of them both registers and applies the captions, so a control cannot be named in one
// and missed in the other.
struct CControlText {
    int id;
    const char* key;
    const char* english;
    const char* french;
};

// Places in dialog-template units turned into pixels from the dialog font's average
// character size: x units are quarters of the average width, y units eighths of the height.
class CDialogUnits {
public:
    explicit CDialogUnits(const QFont& font);
    CDialogUnits(int baseX, int baseY) : m_baseX(baseX), m_baseY(baseY) {}

    int X(int units) const;
    int Y(int units) const;
    // Corners are converted, not the size, so neighbouring controls keep touching.
    QRect Rect(int x, int y, int cx, int cy) const;
    QSize Size(int cx, int cy) const { return {X(cx), Y(cy)}; }
    int BaseX() const { return m_baseX; }
    int BaseY() const { return m_baseY; }

private:
    int m_baseX;
    int m_baseY;
};

// Every control carries its numeric id as its object name, so code and tests find it by id.
void SetControlId(QWidget* control, int id);
QWidget* FindControl(const QWidget* dialog, int id);
template <class T>
T* FindControl(const QWidget* dialog, int id) {
    return qobject_cast<T*>(FindControl(dialog, id));
}
// The text of a label, button, edit, group box or any widget with a "text" property.
QString GetControlText(const QWidget* control);
void SetControlText(QWidget* control, const QString& text);

// The text of an integer edit, the way dialog fields are read: surrounding blanks are
// ignored, anything else that is not a whole number within min..max is refused.
bool ParseIntField(const QString& text, int32_t min, int32_t max, int32_t& value);
// Reads an integer edit; a refused text shows the standard field message, puts the focus
// on the edit with its text selected and leaves value as it was.
bool ExchangeIntField(QLineEdit* edit, int32_t min, int32_t max, int32_t& value);
// The same for any whole number of 32 bits.
inline bool ParseIntField(const QString& text, int32_t& value) {
    return ParseIntField(text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), value);
}
inline bool ExchangeIntField(QLineEdit* edit, int32_t& value) {
    return ExchangeIntField(edit, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), value);
}

// The text of a real edit: surrounding blanks are ignored, a "," may stand for the point,
// anything else that is not a finite number is refused.
bool ParseDoubleField(const QString& text, double& value);
// Reads a real edit the way ExchangeIntField reads an integer one.
bool ExchangeDoubleField(QLineEdit* edit, double& value);
// A real as a real edit shows it: shortest exact form, with a point.
QString FormatDoubleField(double value);

// The base of every dialog with texts. The derived constructor builds its controls and calls
// FillTexts; the first show (or InitDialog) runs OnInitDialog, which applies the texts.
class CLocalisedDialog : public QDialog, public CLocalisedObject {
    Q_OBJECT
public:
    explicit CLocalisedDialog(QWidget* parent = nullptr);

    // Puts the texts of the current language on the caption and the controls; run again
    // after a change of language.
    virtual void ApplyTexts() = 0;

    // Does nothing when the dialog has no control with that id.
    static void SetItemText(QWidget* dialog, int id, const std::string& text);
    void SetItemText(int id, const std::string& text) { SetItemText(this, id, text); }
    std::string GetItemText(int id) const;

    // Runs OnInitDialog once, before the first show; tests may call it to look at a dialog unshown.
    void InitDialog();

    template <class T>
    T* GetControl(int id) const {
        return FindControl<T>(this, id);
    }

    const CDialogUnits& Units() const { return m_units; }

protected:
    virtual void OnInitDialog() { ApplyTexts(); }

    // The caption from DIALOG_TITLE, and one control's text from its key.
    void ApplyTitle();
    void ApplyItemText(int id, const std::string& key) { SetItemText(id, GetText(key)); }

    // One list registers the captions in both languages and applies them.
    void AddControlTexts(std::span<const CControlText> texts) const {
        for (const CControlText& t : texts) AddText(t.key, t.english, t.french);
    }
    void ApplyControlTexts(std::span<const CControlText> texts) {
        for (const CControlText& t : texts) ApplyItemText(t.id, t.key);
    }

    // A control of the dialog template, placed in dialog units.
    template <class T, class... Args>
    T* AddControl(int id, int x, int y, int cx, int cy, Args&&... args) {
        T* control = new T(std::forward<Args>(args)..., this);
        SetControlId(control, id);
        control->setGeometry(m_units.Rect(x, y, cx, cy));
        return control;
    }
    // The client size of the template; templates are not resizable.
    void SetTemplateSize(int cx, int cy);
    // OK (id 1, the default button) and Cancel (id 2), 50 x 14 at y, wired to accept and reject.
    void AddOkCancel(int okX, int cancelX, int y);

    void setVisible(bool visible) override;

private:
    CDialogUnits m_units;
    bool m_initialised = false;
};
