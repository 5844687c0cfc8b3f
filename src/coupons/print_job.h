#pragma once
#include <QPainter>
#include <memory>
#include <string>

class CDrawingSurface;
class CPrintSettings;
class QPrinter;
class QWidget;

// What the print job asks of the preview: put one coupon on the surface it prints.
class CCouponPageSource {
public:
    virtual ~CCouponPageSource() = default;
    // Fills the surface with coupon c (0-based); false when there is no such coupon.
    virtual bool SelectCoupon(int coupon);
    // The same, showing only the grids firstGrid..lastGrid (0-based, of the whole system)
    // of that coupon; -1, -1 for all of them.
    virtual bool SelectCouponGrids(int coupon, int firstGrid, int lastGrid);
};

// One print document on the printer the user chose.
class CPrintDocument {
public:
    virtual ~CPrintDocument() = default;
    virtual int GetDpiX() const = 0;
    virtual int GetDpiY() const = 0;
    // false when the document cannot be started.
    virtual bool StartDoc(const std::string& name) = 0;
    // The painter of a new page, in the printer's pixels from the printable area's corner.
    virtual QPainter& StartPage() = 0;
    virtual void EndPage() = 0;
    virtual void EndDoc() = 0;
};

// A document on a Qt printer: a real printer, or a PDF file.
class CPrinterDocument : public CPrintDocument {
public:
    explicit CPrinterDocument(std::unique_ptr<QPrinter> printer);
    ~CPrinterDocument() override;
    int GetDpiX() const override;
    int GetDpiY() const override;
    bool StartDoc(const std::string& name) override;
    QPainter& StartPage() override;
    void EndPage() override;
    void EndDoc() override;
    QPrinter& GetPrinter() { return *m_printer; }

private:
    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
    int m_pages = 0;
};

// The system's print dialog, asked once per document.
class IPrinterDialog {
public:
    virtual ~IPrinterDialog() = default;
    // The chosen printer's document; null when the user cancels or no printer is there.
    virtual std::unique_ptr<CPrintDocument> ChoosePrinter(QWidget* parent) = 0;
};
// Installs a print dialog (not owned); null restores the system's.
void SetPrinterDialog(IPrinterDialog* dialog);
IPrinterDialog& GetPrinterDialog();

// The coupons that the settings ask for: all of them, a range, one, or those that hold a
// range of grids (and then only those grids). Empty when the numbers are wrong.
struct CCouponsToPrint {
    int firstCoupon = 0;
    int lastCoupon = -1;
    int firstGrid = -1;  // -1, -1: every grid of the coupons
    int lastGrid = -1;
    int Count() const { return lastCoupon - firstCoupon + 1; }
};
CCouponsToPrint GetCouponsToPrint(const CPrintSettings& settings);

// Prints the chosen coupons one to a page, pagesPerDocument pages (1 when below 1) to each
// print document, each document on a printer asked for anew. Raster mode copies the
// coupon's window picture onto the page; vector mode draws the coupon again on the page in
// millimetres. Margins (tenths of a millimetre) and scales (per cent) of the settings place
// it. The surface is the preview's; it shows its previous coupon again afterwards.
void PrintCoupons(CPrintSettings& settings, CDrawingSurface& surface, CCouponPageSource& source,
                  const std::string& documentName, int pagesPerDocument, QWidget* parent = nullptr);
