#pragma once
#include <QDialog>
#include <QFont>
#include <string>

class CBitmapStatic;
class CMouseForwarder;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The shared fixed-pitch font: the user-interface font with the face "Courier New", or the
// platform's fixed font where that face is absent. Viewers take copies of it.
const QFont& GetFixedPitchFont();

// A message with a picture, a title, a text, three lines and a link (the closing window).
class CDialogMessage : public QDialog {
    Q_OBJECT
public:
    explicit CDialogMessage(int bitmapId, QWidget* parent = nullptr);
    void SetTitle(const std::string& text) { m_title = text; }
    void SetText(const std::string& text) { m_text = text; }
    void SetLine1(const std::string& text) { m_line1 = text; }
    void SetLine2(const std::string& text) { m_line2 = text; }
    void SetLine3(const std::string& text) { m_line3 = text; }
    void SetLink(const std::string& link) { m_link = link; }

    // Opens the link through the shell, only when it is a web address; false when nothing opened.
    bool OpenLink();
    // A left press at a point of the picture (its own coordinates, edges included).
    bool PressInPicture(int x, int y);
    void OnInitDialog();

protected:
    void showEvent(QShowEvent* event) override;

private:
    CBitmapStatic* m_picture;
    QPushButton* m_linkButton;
    QLabel* m_textLabel;
    QLabel* m_lines[3];
    CMouseForwarder* m_forwarder;
    std::string m_title, m_text, m_line1, m_line2, m_line3, m_link;
    bool m_initialised = false;
};

// A long text in the fixed-pitch font. It may be scrolled and edited; nothing is kept.
class CDialogTextViewer : public QDialog {
    Q_OBJECT
public:
    CDialogTextViewer(const std::string& title, const std::string& text, QWidget* parent = nullptr);
    QPlainTextEdit* GetEdit() const { return m_edit; }

private:
    QPlainTextEdit* m_edit;
};

// French or English, taken at once when a radio is pressed.
class CDialogLanguage : public QDialog {
    Q_OBJECT
public:
    explicit CDialogLanguage(QWidget* parent = nullptr);

private:
    QRadioButton* m_french;
    QRadioButton* m_english;
};

// The price of one single grid.
class CDialogGridCost : public QDialog {
    Q_OBJECT
public:
    explicit CDialogGridCost(QWidget* parent = nullptr);
    double GetPrice() const { return m_price; }
    void accept() override;

    // The typed text as a price: comma as a point, not a number as 0, then kept within
    // 0.01 .. kMaxPrice so that a float can hold it.
    static double ParsePrice(const std::string& text);
    static constexpr double kMinPrice = 0.01;
    static constexpr double kMaxPrice = 100000.0;

private:
    QLineEdit* m_edit;
    double m_price;
};
