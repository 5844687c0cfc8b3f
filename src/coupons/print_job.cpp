/*
 * Turns the print settings into a run of coupons and puts them on paper, one to a page.
 * PrintCoupons takes the run from GetCouponsToPrint, asks the installed or the system dialog for a
 * document, has the source put a coupon on the preview's surface, and lets PrintPage draw it. The
 * surface is shared with the preview, so its page and style change during the job and are set back
 * after each document. StartDoc must succeed before StartPage is called.
 */
#include "coupons/print_job.h"

#include <QApplication>
#include <QFontInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>
#include <algorithm>

#include "base/display_scales.h"
#include "base/print_settings.h"
#include "platform/message_box.h"
#include "ui/drawing_surface.h"

bool CCouponPageSource::SelectCoupon(int) { return true; }

// By default the grid range is dropped, so a source that overrides SelectCoupon alone shows whole
// coupons even for a range of grids.
bool CCouponPageSource::SelectCouponGrids(int coupon, int, int) { return SelectCoupon(coupon); }

CPrinterDocument::CPrinterDocument(std::unique_ptr<QPrinter> printer) : m_printer(std::move(printer)) {}

// The painter must stop before the printer it draws on goes away, also when a document is dropped
// without EndDoc.
CPrinterDocument::~CPrinterDocument() { EndDoc(); }

int CPrinterDocument::GetDpiX() const { return m_printer->logicalDpiX(); }
int CPrinterDocument::GetDpiY() const { return m_printer->logicalDpiY(); }

bool CPrinterDocument::StartDoc(const std::string& name) {
    m_printer->setDocName(QString::fromStdString(name));
    m_pages = 0;
    return m_painter.begin(m_printer.get());
}

QPainter& CPrinterDocument::StartPage() {
    // The document opens on its first page.
    if (m_pages++ > 0) m_printer->newPage();
    return m_painter;
}

void CPrinterDocument::EndPage() {}

void CPrinterDocument::EndDoc() {
    if (m_painter.isActive()) m_painter.end();
}

namespace {

class CSystemPrinterDialog : public IPrinterDialog {
public:
    std::unique_ptr<CPrintDocument> ChoosePrinter(QWidget* parent) override {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        QPrintDialog dialog(printer.get(), parent);
        if (dialog.exec() != QDialog::Accepted || !printer->isValid()) return nullptr;
        return std::make_unique<CPrinterDocument>(std::move(printer));
    }
};

IPrinterDialog* g_printerDialog = nullptr;

const char* const kWrongNumbers = "Des num\u00e9ros de bulletins ou de grilles incorrects ont \u00e9t\u00e9 saisis";

// Draws coupon `coupon` with the print style into the surface's window picture, as the
// page of a raster print copies it. The picture is at 4 pixels per millimetre whatever the
// display scales, since the page takes each of its pixels as 0.25 mm.
QImage DrawWindowPicture(CPrintSettings& settings, CDrawingSurface& surface, int coupon) {
    // The caller's own settings object is set to raster for this picture and handed to the surface
    // as its style. The real mode must be back before the return, since PrintPage picks its branch
    // by it.
    const int32_t mode = settings.driverMode;
    surface.UseDefaultStyle();
    settings.driverMode = CPrintSettings::kDriverRaster;
    surface.SetCurrentPage(coupon);
    surface.SetStyle(&settings);
    surface.SetTransform(0, 0, kReferenceScale, kReferenceScale);
    surface.Invalidate(true);
    std::unique_ptr<CWindowDC> dc = surface.GetDC();
    const QFont font = dc->Painter().font();
    surface.Draw(dc->Painter());
    QImage picture = dc->Image();
    // A window smaller than the coupon would cut its marks off: draw the whole coupon.
    const QSize size = surface.GetDrawnSize();
    // The drawn size is read after Draw. One short side is enough: a window of 600 x 400 and a
    // coupon of 800 x 300 give a new picture of 800 x 300, so PrintPage can copy the full drawn
    // size.
    if (!size.isEmpty() && (picture.width() < size.width() || picture.height() < size.height())) {
        QImage whole(size, QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::white);
        QPainter p(&whole);
        p.setFont(font);
        surface.Draw(p);
        p.end();
        picture = whole;
    }
    settings.driverMode = mode;
    return picture;
}

void PrintPage(CPrintSettings& settings, CDrawingSurface& surface, int coupon, QPainter& page, double px,
               double py, const QFont& font) {
    // Needed in vector mode too, where the picture itself is not used: the call puts the coupon's
    // page and the print style on the surface that the vector branch draws.
    const QImage picture = DrawWindowPicture(settings, surface, coupon);
    page.save();
    page.setRenderHint(QPainter::SmoothPixmapTransform);
    if (settings.driverMode == CPrintSettings::kDriverRaster) {
        // The paper's picture and every box beyond it, so no grid is left off the page.
        const QSize drawn = surface.GetDrawnSize();
        const int w = drawn.width(), h = drawn.height();
        // px is pixels per millimetre with the scale already in it. At 600 dpi and 100 per cent it
        // is 23.62: a margin of 50 (5 mm) starts at pixel 118, and 400 picture pixels (100 mm)
        // become 2362.
        const QRect target(static_cast<int>(settings.mX * 0.1 * px), static_cast<int>(settings.mY * 0.1 * py),
                           static_cast<int>(px * 0.25 * w), static_cast<int>(py * 0.25 * h));
        page.drawImage(target, picture, QRect(0, 0, w, h));
    } else {
        // Letters as large on paper as in the preview (and in a raster print), whatever the
        // printer's resolution: the window's pixels are 0.25 mm there.
        QFont paperFont = font;
        // A 12-pixel font at 23.62 pixels per millimetre gives 12 * 23.62 / 4 = 70.9, rounded to
        // 71. Qt refuses a pixel size of 0, hence the floor of 1.
        paperFont.setPixelSize(std::max(1, static_cast<int>(QFontInfo(font).pixelSize() * py / kReferenceScale + 0.5)));
        page.setFont(paperFont);
        surface.SetTransform(settings.mX * 0.1, settings.mY * 0.1, px, py);
        surface.Draw(page);
    }
    page.restore();
}

}  // namespace

void SetPrinterDialog(IPrinterDialog* dialog) { g_printerDialog = dialog; }

IPrinterDialog& GetPrinterDialog() {
    static CSystemPrinterDialog system;
    return g_printerDialog ? *g_printerDialog : system;
}

CCouponsToPrint GetCouponsToPrint(const CPrintSettings& s) {
    CCouponsToPrint range;
    const int count = s.couponCount;
    switch (s.printMode) {
        case CPrintSettings::kPrintOneCoupon:
            range.firstCoupon = range.lastCoupon = s.oneCoupon;
            break;
        case CPrintSettings::kPrintCouponRange:
            range.firstCoupon = s.firstCoupon;
            range.lastCoupon = s.lastCoupon;
            break;
        case CPrintSettings::kPrintGridRange:
            // gridsPerCoupon is the divisor below, so it must be at least 1. With 8 grids to a
            // coupon, grids 10 to 17 lie on coupons 1 and 2, all 0-based.
            if (s.gridsPerCoupon < 1 || s.firstGrid < 0 || s.firstGrid > s.lastGrid || s.lastGrid >= s.gridCount)
                return {};
            range.firstGrid = s.firstGrid;
            range.lastGrid = s.lastGrid;
            range.firstCoupon = s.firstGrid / s.gridsPerCoupon;
            range.lastCoupon = s.lastGrid / s.gridsPerCoupon;
            break;
        default:
            range.firstCoupon = 0;
            range.lastCoupon = count - 1;
            break;
    }
    // This also catches a system without coupons, where the default case gives 0 to -1. The
    // default range returned has a Count of 0.
    if (range.firstCoupon < 0 || range.lastCoupon >= count || range.firstCoupon > range.lastCoupon) return {};
    return range;
}

void PrintCoupons(CPrintSettings& settings, CDrawingSurface& surface, CCouponPageSource& source,
                  const std::string& documentName, int pagesPerDocument, QWidget* parent) {
    const CCouponsToPrint range = GetCouponsToPrint(settings);
    const int n = range.Count();
    const int savedPage = surface.GetCurrentPage();
    if (n < 1) {
        AfxMessageBox(kWrongNumbers, MB_OK);
        return;
    }
    const int perDocument = std::max(1, pagesPerDocument);
    const QFont font = parent ? parent->font() : QApplication::font();
    bool stop = false;
    int k = 0;
    // j counts coupons across documents, and the inner loop moves it on within one. Five coupons
    // at two pages per document give 0-1, 2-3 and 4: a full document leaves j on its last coupon,
    // and the outer ++j goes to the next.
    for (int j = 0; j < n && !stop; ++j) {
        std::unique_ptr<CPrintDocument> document = GetPrinterDialog().ChoosePrinter(parent);
        if (document) {
            // 2540 joins the 25.4 mm of an inch with the per cent: 600 dpi at 90 per cent is 600 *
            // 90 / 2540 = 21.26 pixels per millimetre.
            const double px = document->GetDpiX() * settings.sX / 2540.0;
            const double py = document->GetDpiY() * settings.sY / 2540.0;
            if (!document->StartDoc(documentName)) {
                stop = true;
            } else {
                for (;;) {
                    QPainter& page = document->StartPage();
                    if (!source.SelectCouponGrids(range.firstCoupon + j, range.firstGrid, range.lastGrid)) {
                        document->EndPage();
                        stop = true;
                        break;
                    }
                    PrintPage(settings, surface, range.firstCoupon + j, page, px, py, font);
                    document->EndPage();
                    if (++k == perDocument) {
                        k = 0;
                        break;
                    }
                    if (++j >= n) break;
                }
                document->EndDoc();
            }
        }
        // The preview shows its own coupon again.
        surface.UseDefaultStyle();
        source.SelectCoupon(savedPage);
        surface.Invalidate(true);
    }
}
