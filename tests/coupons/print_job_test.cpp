/*
 * Sends coupons through PrintCoupons onto pages held as images and measures their pixels. A queue
 * of answers takes the place of the printer dialog and keeps the documents after the job has
 * dropped its handles, while a spy between the job and the preview dialog notes which coupons were
 * printed or selected again. The paper is grey, so dark marks, the white of a raster copy and bare
 * paper differ in brightness. The fixture's 17 single grids fill three coupons, with 8, 8 and 1
 * grids; the coupon type is set before the preview dialog is built.
 */
#include "coupons/print_job.h"

#include <QFile>
#include <QPrinter>
#include <gtest/gtest.h>
#include <deque>
#include <memory>

#include "base/print_settings.h"
#include "base/text_manager.h"
#include "coupon_recorder.h"
#include "coupons/coupon_preview_dialog.h"
#include "coupons/preview_control.h"
#include "model/team_names.h"
#include "platform/message_box.h"
#include "platform/settings_store.h"

namespace {

// Pages as pictures (180 x 120 mm unless told) at the printer's resolution, on grey so that
// the white of a raster copy shows.
class CImageDocument : public CPrintDocument {
public:
    // starts is what StartDoc will answer; false plays a printer that refuses the document.
    CImageDocument(int dpi, bool starts, QSizeF mm = {180, 120}) : m_dpi(dpi), m_starts(starts), m_mm(mm) {}
    int GetDpiX() const override { return m_dpi; }
    int GetDpiY() const override { return m_dpi; }
    bool StartDoc(const std::string& n) override {
        name = n;
        return m_starts;
    }
    QPainter& StartPage() override {
        // A painter has to be free before it can begin on the next page.
        if (m_painter.isActive()) m_painter.end();
        // Millimetres become pixels with the fraction cut off: 180 mm at 300 dpi is 180 * 300 /
        // 25.4 = 2125, and 120 mm is 1417.
        pages.emplace_back(static_cast<int>(m_mm.width() * m_dpi / 25.4),
                           static_cast<int>(m_mm.height() * m_dpi / 25.4), QImage::Format_RGB32);
        pages.back().fill(QColor(128, 128, 128));
        m_painter.begin(&pages.back());
        return m_painter;
    }
    void EndPage() override { m_painter.end(); }
    void EndDoc() override { ended = true; }

    std::string name;
    std::deque<QImage> pages;  // stable addresses while painting
    bool ended = false;

private:
    int m_dpi;
    bool m_starts;
    QSizeF m_mm;
    QPainter m_painter;
};

// Answers the print dialog from a queue: a resolution for a printer, 0 for Cancel, -1 for a
// printer whose document cannot start. Keeps every document it handed out.
class CFakePrinterDialog : public IPrinterDialog {
public:
    // Takes one answer for each question and falls back to 300 dpi once the queue is empty. A
    // negative answer still makes a 300 dpi document, but one whose StartDoc fails.
    std::unique_ptr<CPrintDocument> ChoosePrinter(QWidget*) override {
        ++asked;
        const int answer = answers.empty() ? 300 : answers.front();
        if (!answers.empty()) answers.pop_front();
        if (answer == 0) return nullptr;
        auto doc = std::make_unique<CImageDocument>(answer < 0 ? 300 : answer, answer > 0, pageMm);
        // Taken before the move empties doc. The document itself stays in place, so the pointer
        // holds while the documents list keeps it.
        auto* raw = doc.get();
        return std::unique_ptr<CPrintDocument>(new CKept(std::move(doc), this, raw));
    }
    // A document that the test can look at after the job deleted its handle.
    class CKept : public CPrintDocument {
    public:
        // The list becomes the owner and the job's handle just forwards, so deleting the handle
        // leaves the pages alive. The list must not be cleared while a handle is in use.
        CKept(std::unique_ptr<CImageDocument> d, CFakePrinterDialog* owner, CImageDocument* raw) : m_doc(raw) {
            owner->documents.push_back(std::move(d));
        }
        int GetDpiX() const override { return m_doc->GetDpiX(); }
        int GetDpiY() const override { return m_doc->GetDpiY(); }
        bool StartDoc(const std::string& n) override { return m_doc->StartDoc(n); }
        QPainter& StartPage() override { return m_doc->StartPage(); }
        void EndPage() override { m_doc->EndPage(); }
        void EndDoc() override { m_doc->EndDoc(); }

    private:
        CImageDocument* m_doc;
    };

    std::deque<int> answers;
    QSizeF pageMm{180, 120};
    int asked = 0;
    std::vector<std::unique_ptr<CImageDocument>> documents;
};

// Notes the coupons that the job selects, and selects them on the preview.
class CSpySource : public CCouponPageSource {
public:
    explicit CSpySource(CDialogListGrid& d) : dialog(d) {}
    bool SelectCoupon(int c) override {
        selected.push_back(c);
        return dialog.SelectCoupon(c);
    }
    bool SelectCouponGrids(int c, int first, int last) override {
        printed.push_back(c);
        return dialog.SelectCouponGrids(c, first, last);
    }
    CDialogListGrid& dialog;
    std::vector<int> selected, printed;
};

// The extent of the dark pixels of a page.
QRect DarkBox(const QImage& page) {
    QRect box;
    for (int y = 0; y < page.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x)
            if (qGray(line[x]) < 60) box = box.united(QRect(x, y, 1, 1));
    }
    return box;
}

// The extent of the white pixels of a page.
QRect WhiteBox(const QImage& page) {
    QRect box;
    for (int y = 0; y < page.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x)
            if (qGray(line[x]) > 250) box = box.united(QRect(x, y, 1, 1));
    }
    return box;
}

// The separate marks of a page: groups of dark pixels, each pixel touching the next by a side
// or a corner.
int CountMarks(const QImage& page) {
    const int w = page.width(), h = page.height();
    std::vector<uint8_t> dark(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        // Rows follow each other in one array: pixel (3, 2) of a picture 10 wide is at 2 * 10 + 3
        // = 23, and 23 % 10 and 23 / 10 give it back.
        for (int x = 0; x < w; ++x) dark[static_cast<size_t>(y) * w + x] = qGray(line[x]) < 100;
    }
    int marks = 0;
    std::vector<int> pending;
    for (int start = 0; start < w * h; ++start) {
        if (!dark[static_cast<size_t>(start)]) continue;
        ++marks;
        dark[static_cast<size_t>(start)] = 0;
        pending.push_back(start);
        while (!pending.empty()) {
            const int at = pending.back();
            pending.pop_back();
            const int x = at % w, y = at / w;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    // Without the limits on x, a pixel at the right edge would join the first one
                    // of the next row.
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const size_t next = static_cast<size_t>(ny) * w + nx;
                    if (!dark[next]) continue;
                    // Cleared when queued, not when taken out, so that its neighbours cannot queue
                    // it again.
                    dark[next] = 0;
                    pending.push_back(static_cast<int>(next));
                }
        }
    }
    return marks;
}

class PrintJobTest : public testing::Test {
protected:
    void SetUp() override {
        CTextManager::DeleteInstance();
        ResetGridSettings();
        ResetDisplayScales();
        SetMessageBox(&box);
        SetSettingsStore(&store);
        SetPrinterDialog(&printers);
        SetCouponType(2);
        singles = MakeSingleGrids(17);
        for (int m = 0; m < 15; ++m) names.SetHomeName(m, "Team " + std::to_string(m));
        dialog = std::make_unique<CDialogListGrid>(singles.Data(), singles.GetCount(), &names, nullptr);
        dialog->show();
        settings.couponCount = dialog->GetCouponCount();
        settings.gridCount = 17;
        settings.gridsPerCoupon = 8;
        settings.printMode = CPrintSettings::kPrintAllCoupons;
        settings.printName = 0;
    }
    void TearDown() override {
        // The dialog goes first, while the hooks and the data it was built on are still there.
        dialog.reset();
        SetPrinterDialog(nullptr);
        SetSettingsStore(nullptr);
        SetMessageBox(nullptr);
        CTextManager::DeleteInstance();
    }
    // With the default of -1 each coupon gets its own document, and so its own question for a
    // printer.
    void Print(CCouponPageSource& source, int perDocument = -1) {
        PrintCoupons(settings, *dialog->GetPreview(), source, "Korvella", perDocument, dialog.get());
    }
    // One page of coupon 0 in the given mode, margins and vertical scale.
    QImage PrintOne(int mode, int mX, int mY, int sY = 100) {
        settings.printMode = CPrintSettings::kPrintOneCoupon;
        settings.oneCoupon = 0;
        settings.driverMode = mode;
        settings.mX = mX;
        settings.mY = mY;
        settings.sY = sY;
        printers.documents.clear();
        Print(*dialog);
        EXPECT_EQ(printers.documents.size(), 1u);
        if (printers.documents.empty() || printers.documents[0]->pages.empty()) return {};
        return printers.documents[0]->pages[0];
    }

    CRecordingMessageBox box;
    CMemorySettingsStore store;
    CFakePrinterDialog printers;
    // Names and grids are declared before the dialog that is built on them, so they are destroyed
    // after it.
    CTeamNames names;
    CPackedGridList singles;
    std::unique_ptr<CDialogListGrid> dialog;
    CPrintSettings settings;
};

TEST_F(PrintJobTest, AsksForThePrinterOfEveryCouponAndSkipsACancelledOne) {
    // Goes straight to the dialog, so the spy does not note it. Coupon 1 is the one that the
    // preview must return to.
    dialog->SelectCoupon(1);
    CSpySource source(*dialog);
    printers.answers = {300, 0, 300};
    Print(source);
    EXPECT_EQ(printers.asked, 3);
    ASSERT_EQ(printers.documents.size(), 2u);
    for (const auto& doc : printers.documents) {
        EXPECT_EQ(doc->name, "Korvella");
        EXPECT_EQ(doc->pages.size(), 1u);
        EXPECT_TRUE(doc->ended);
    }
    // Cancel drops coupon 1 and the job goes on. The return to the shown coupon happens for it
    // too, hence three entries in selected for two documents.
    EXPECT_EQ(source.printed, (std::vector<int>{0, 2}));
    // After each document the preview shows its own coupon again, on screen.
    EXPECT_EQ(source.selected, (std::vector<int>{1, 1, 1}));
    CDrawingSurface& preview = *dialog->GetPreview();
    EXPECT_EQ(preview.GetCurrentPage(), 1);
    EXPECT_EQ(preview.GetStyle()->driverMode, CPrintSettings::kDriverScreen);
    EXPECT_EQ(preview.GetScaleX(), scaleX);
    // The preview is back on its screen style, and the caller's settings still hold their own
    // mode.
    EXPECT_EQ(settings.driverMode, CPrintSettings::kDriverVector);
}

TEST_F(PrintJobTest, SeveralPagesToADocument) {
    CSpySource source(*dialog);
    // Three coupons at two a document: one question for two pages, then another for the last page.
    Print(source, 2);
    EXPECT_EQ(printers.asked, 2);
    ASSERT_EQ(printers.documents.size(), 2u);
    EXPECT_EQ(printers.documents[0]->pages.size(), 2u);
    EXPECT_EQ(printers.documents[1]->pages.size(), 1u);
    EXPECT_EQ(source.printed, (std::vector<int>{0, 1, 2}));
}

TEST_F(PrintJobTest, ADocumentThatCannotStartEndsTheJob) {
    dialog->SelectCoupon(2);
    // Unlike Cancel, a failed start is final: the two answers behind it stay in the queue.
    printers.answers = {-1, 300, 300};
    CSpySource source(*dialog);
    Print(source);
    EXPECT_EQ(printers.asked, 1);
    EXPECT_TRUE(source.printed.empty());
    EXPECT_EQ(dialog->GetPreview()->GetCurrentPage(), 2);
}

TEST_F(PrintJobTest, WrongNumbersPrintNothing) {
    const struct {
        int mode, one, first, last, firstGrid, lastGrid;
    } cases[] = {
        {CPrintSettings::kPrintOneCoupon, 3, 0, 0, 0, 0},     // 3 coupons: 0..2
        {CPrintSettings::kPrintCouponRange, 0, 2, 1, 0, 0},   // backwards
        {CPrintSettings::kPrintCouponRange, 0, -1, 1, 0, 0},
        {CPrintSettings::kPrintGridRange, 0, 0, 0, 5, 17},    // 17 grids: 0..16
        {CPrintSettings::kPrintGridRange, 0, 0, 0, 9, 8},
    };
    for (const auto& c : cases) {
        box.shown.clear();
        settings.printMode = c.mode;
        settings.oneCoupon = c.one;
        settings.firstCoupon = c.first;
        settings.lastCoupon = c.last;
        settings.firstGrid = c.firstGrid;
        settings.lastGrid = c.lastGrid;
        Print(*dialog);
        ASSERT_EQ(box.shown.size(), 1u) << c.mode;
        EXPECT_EQ(box.shown[0].text, "Des num\u00e9ros de bulletins ou de grilles incorrects ont \u00e9t\u00e9 saisis");
    }
    settings.printMode = CPrintSettings::kPrintAllCoupons;
    settings.couponCount = 0;
    Print(*dialog);
    // Covers the five refused jobs as well as the one without coupons: none gets as far as the
    // printer dialog.
    EXPECT_EQ(printers.asked, 0);
}

TEST_F(PrintJobTest, TheChosenCouponsOrGrids) {
    // With 8 grids a coupon, grids 6 to 9 touch coupons 6 / 8 = 0 and 9 / 8 = 1, and grid 16 lies
    // on coupon 2. The mode decides which fields count, so the range 2 to 2 is ignored when all
    // coupons are printed.
    const struct {
        int mode, one, first, last, firstGrid, lastGrid;
        std::vector<int> printed;
    } cases[] = {
        {CPrintSettings::kPrintOneCoupon, 1, 0, 0, 0, 0, {1}},
        {CPrintSettings::kPrintCouponRange, 0, 1, 2, 0, 0, {1, 2}},
        {CPrintSettings::kPrintAllCoupons, 0, 2, 2, 0, 0, {0, 1, 2}},
        {CPrintSettings::kPrintGridRange, 0, 0, 0, 6, 9, {0, 1}},
        {CPrintSettings::kPrintGridRange, 0, 0, 0, 16, 16, {2}},
    };
    for (const auto& c : cases) {
        settings.printMode = c.mode;
        settings.oneCoupon = c.one;
        settings.firstCoupon = c.first;
        settings.lastCoupon = c.last;
        settings.firstGrid = c.firstGrid;
        settings.lastGrid = c.lastGrid;
        CSpySource source(*dialog);
        Print(source);
        EXPECT_EQ(source.printed, c.printed) << c.mode;
    }
    // Grids 7 to 10 of the system: the last one of coupon 1 and the first three of coupon 2.
    ASSERT_TRUE(dialog->SelectCouponGrids(1, 6, 9));
    // Coupon 1 holds grids 8 to 15 counted from 0, so of 6 to 9 just 8 and 9 land on it, in
    // columns 0 and 1.
    CCouponBase* layout = dialog->GetPreview()->GetLayout();
    for (int c = 0; c < 8; ++c) EXPECT_EQ(layout->GetGrid(c).GetSignCount(0), c < 2 ? 1 : 0) << c;
    EXPECT_EQ(layout->GetCaption(), "16e/17e (2e)");
}

TEST_F(PrintJobTest, VectorMarksMoveByTheMarginsAndShrinkWithTheScale) {
    const QRect nominal = DarkBox(PrintOne(CPrintSettings::kDriverVector, 0, 0));
    ASSERT_FALSE(nominal.isEmpty());
    // -35 is 3.5 mm to the left, about 41 pixels, and -8 is 0.8 mm up, about 9. The tolerance of 2
    // allows for rounding.
    const QRect moved = DarkBox(PrintOne(CPrintSettings::kDriverVector, -35, -8));
    // 3.5 mm and 0.8 mm at 300 dpi.
    EXPECT_NEAR(moved.left() - nominal.left(), -3.5 * 300 / 25.4, 2);
    EXPECT_NEAR(moved.top() - nominal.top(), -0.8 * 300 / 25.4, 2);
    // Without a top margin the scale works from the top edge of the page, so the lowest mark ends
    // at 97% of its distance. The left edge stays, as sX is not touched.
    const QRect shrunk = DarkBox(PrintOne(CPrintSettings::kDriverVector, 0, 0, 97));
    EXPECT_NEAR(shrunk.bottom(), nominal.bottom() * 0.97, 3);
    EXPECT_EQ(shrunk.left(), nominal.left());
    PrintOne(CPrintSettings::kDriverVector, 0, 0).save(QString::fromStdString(testing::TempDir() + "print_vector.png"));
}

TEST_F(PrintJobTest, RasterCopiesTheCouponAtItsPaperSize) {
    // The French coupon's picture is 660 x 420 pixels, 165 x 105 mm.
    for (double scale : {4.0, 5.5}) {
        // The display scale changes the screen but must not change the paper, so both rounds
        // expect the same sizes.
        scaleX = scaleY = scale;
        dialog->GetPreview()->UseDefaultStyle();
        const QImage page = PrintOne(CPrintSettings::kDriverRaster, 20, 10, 97);
        // Each picture pixel is 0.25 mm. Across, the 2 mm margin is 23 pixels and the 165 mm are
        // 1948. Down, 97% makes py about 11.46, so the 1 mm margin is 11 pixels and the 105 mm are
        // 1202.
        const double px = 300 / 25.4, py = 300 * 0.97 / 25.4;
        const QRect white = WhiteBox(page);
        EXPECT_EQ(white.topLeft(), QPoint(static_cast<int>(2 * px), static_cast<int>(1 * py))) << scale;
        EXPECT_EQ(white.size(), QSize(static_cast<int>(px * 0.25 * 660), static_cast<int>(py * 0.25 * 420))) << scale;
        EXPECT_FALSE(DarkBox(page).isEmpty());
        if (scale == 4.0) page.save(QString::fromStdString(testing::TempDir() + "print_raster.png"));
    }
}

// Some coupons reach past their paper's picture: a raster page must still hold every mark
// that a vector page prints.
TEST_F(PrintJobTest, RasterPrintsEveryMarkThatVectorPrintsOnEveryCouponType) {
    SetNbMatch(16);
    const CGridList grids = MakeMixedGrids(12);
    printers.pageMm = {180, 200};
    settings.printMode = CPrintSettings::kPrintOneCoupon;
    settings.oneCoupon = 0;
    // Printed text would count as marks, so number and price are off here; SetUp has already
    // turned the names off.
    settings.printNumber = settings.printPrice = 0;
    settings.printCrossBoldFont = 1;  // strokes that no threshold breaks apart
    for (int type = 0; type < kCouponTypeCount; ++type) {
        SetCouponType(type);
        // A new dialog for each type, since the layout and the number of coupons depend on it.
        dialog = std::make_unique<CDialogListGrid>(grids.Data(), grids.GetCount(), &names, nullptr);
        dialog->show();
        settings.couponCount = dialog->GetCouponCount();
        int marks[2] = {};
        for (int mode : {CPrintSettings::kDriverRaster, CPrintSettings::kDriverVector}) {
            settings.driverMode = mode;
            printers.documents.clear();
            printers.answers = {300};
            Print(*dialog);
            ASSERT_EQ(printers.documents.size(), 1u) << type;
            ASSERT_EQ(printers.documents[0]->pages.size(), 1u) << type;
            // The comparison serves as the index: raster goes to 0 and vector to 1.
            marks[mode == CPrintSettings::kDriverVector] = CountMarks(printers.documents[0]->pages[0]);
        }
        // At least one mark a cell: no two marks run together.
        CCouponBase* layout = dialog->GetPreview()->GetLayout();
        EXPECT_GE(marks[1], layout->GetColumnCount() * layout->GetRows()) << "type " << type;
        EXPECT_EQ(marks[0], marks[1]) << "type " << type;
    }
}

TEST_F(PrintJobTest, PrintsToAPdfFile) {
    struct CPdfDialog : IPrinterDialog {
        std::unique_ptr<CPrintDocument> ChoosePrinter(QWidget*) override {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setResolution(600);
            printer->setOutputFileName(path);
            return std::make_unique<CPrinterDocument>(std::move(printer));
        }
        QString path = QString::fromStdString(testing::TempDir() + "coupons.pdf");
    } pdf;
    // A file left by an earlier run could pass the checks even if nothing were printed.
    QFile::remove(pdf.path);
    SetPrinterDialog(&pdf);
    // All three coupons go into one document, because separate ones would be written to the same
    // path, one over the other.
    Print(*dialog, 3);
    QFile file(pdf.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    EXPECT_TRUE(data.startsWith("%PDF"));
    // The line end after /Page keeps the /Type /Pages node of the page tree out of the count.
    EXPECT_EQ(data.count("/Type /Page\n") + data.count("/Type /Page\r"), 3);
}

}  // namespace
