/*
 * Drives the coupon preview through its controls, as a user would, and reads back labels, button
 * states and the layout being shown. The fixture opens the dialog on a list of single grids; the
 * tests then click, change the coupon type or print, and check how the grids are cut into coupons,
 * what they cost and which grid or line is highlighted. Store, message box, language, scales and
 * coupon type are process-wide, so SetUp gives them known values. Tests that meet a modal dialog
 * start a timer first, since the call that opens it does not return until it is closed.
 */
#include "coupons/coupon_preview_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

#include "base/registry_settings.h"
#include "base/text_manager.h"
#include "coupon_recorder.h"
#include "coupons/preview_control.h"
#include "coupons/print_dialog.h"
#include "model/team_names.h"
#include "platform/message_box.h"
#include "platform/settings_store.h"

namespace {

using D = CDialogListGrid;

class CouponPreviewDialogTest : public testing::Test {
protected:
    void SetUp() override {
        CTextManager::DeleteInstance();
        ResetGridSettings();
        ResetDisplayScales();
        // The recording box notes a warning and returns, where a real one would wait for a click.
        SetMessageBox(&box);
        SetSettingsStore(&store);
        // Several tests choose another type, and it outlives their dialog; each test therefore
        // starts again from type 2.
        SetCouponType(2);
        for (int m = 0; m < 15; ++m) {
            names.SetHomeName(m, "Home " + std::to_string(m + 1));
            names.SetAwayName(m, "Away " + std::to_string(m + 1));
        }
    }
    void TearDown() override {
        SetSettingsStore(nullptr);
        SetMessageBox(nullptr);
        ResetDisplayScales();
        CTextManager::DeleteInstance();
    }
    // The packed grids stay in the fixture because the dialog is built from a pointer to their
    // data and lives on after Open returns.
    void MakeSingles(int n) { singles = MakeSingleGrids(n); }
    std::unique_ptr<D> Open(int n) {
        MakeSingles(n);
        auto d = std::make_unique<D>(singles.Data(), singles.GetCount(), &names, nullptr);
        d->show();
        return d;
    }
    static void Click(D& d, int id) {
        auto* b = FindControl<QAbstractButton>(&d, id);
        ASSERT_NE(b, nullptr) << id;
        ASSERT_TRUE(b->isEnabled()) << id;
        // The click lands near the left edge, on the mark of a radio button. In the middle it
        // could miss, as Qt ignores clicks beside a radio button's mark and text.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    static bool Enabled(D& d, int id) { return FindControl<QWidget>(&d, id)->isEnabled(); }
    static QString Text(D& d, int id) { return GetControlText(FindControl<QWidget>(&d, id)); }
    static void ChooseType(D& d, int type) {
        auto* combo = FindControl<QComboBox>(&d, D::IDC_COMBO_COUPON_TYPE);
        combo->setCurrentIndex(type);
        // Setting the index from code does not emit activated, which Qt reserves for a choice by
        // the user, so the signal is sent by hand.
        emit combo->activated(type);
    }

    CRecordingMessageBox box;
    CMemorySettingsStore store;
    CTeamNames names;
    CPackedGridList singles;
};

TEST_F(CouponPreviewDialogTest, CutsTheGridsIntoCoupons) {
    // 17 grids at 8 a coupon make three coupons, the last with a single grid.
    auto d = Open(17);  // France Lotofoot 15: 8 grids a coupon
    EXPECT_EQ(d->windowTitle(), "Preview of coupons");
    EXPECT_EQ(d->GetCouponCount(), 3);
    EXPECT_EQ(Text(*d, D::IDC_STATIC_NB_COUPON), "Number of coupons: 3");
    EXPECT_EQ(Text(*d, D::IDC_BUTTON_COUPON_COUNTER), "1 (1-8)");
    EXPECT_FALSE(Enabled(*d, D::IDC_BUTTON_PREVIOUS));
    EXPECT_FALSE(Enabled(*d, D::IDC_BUTTON_PREVIOUS_10));
    // Ten coupons on from the first would be past the end, so the jump stops at the third.
    Click(*d, D::IDC_BUTTON_NEXT_10);
    EXPECT_EQ(Text(*d, D::IDC_BUTTON_COUPON_COUNTER), "3 (17-17)");
    EXPECT_FALSE(Enabled(*d, D::IDC_BUTTON_NEXT));
    EXPECT_FALSE(Enabled(*d, D::IDC_BUTTON_NEXT_10));
    CCouponBase* layout = d->GetPreview()->GetLayout();
    // The seventeenth grid has index 16, and the sign that MakeSingleGrids gives it on match 0
    // follows from the index: 16 % 3 = 1.
    EXPECT_TRUE(layout->GetGrid(0).HasSign(0, 16 % 3));
    // The columns after the last grid must be empty, not still filled from the coupon shown
    // before.
    for (int c = 1; c < 8; ++c) EXPECT_EQ(layout->GetGrid(c).GetSignCount(0), 0) << c;
    // The caption holds the cost up to and including this coupon, the cost of the whole system
    // and, in brackets, that of this coupon.
    EXPECT_EQ(layout->GetCaption(), "17e/17e (1e)");
    EXPECT_EQ(layout->GetPageCount(), 3);
    // Pages count from 0, so the third coupon is page 2, although the counter button shows 3.
    EXPECT_EQ(layout->GetCurrentPage(), 2);
    // Amounts are padded on the left, so 1.0 and 17.0 end at the same place.
    EXPECT_EQ(Text(*d, D::IDC_STATIC_CURRENT_COUPON_COST), "Current coupon cost:    1.0");
    EXPECT_EQ(Text(*d, D::IDC_STATIC_TOTAL_COST), "System cost:   17.0");
    d->grab().save(QString::fromStdString(testing::TempDir() + "coupon_preview_dialog.png"));
}

TEST_F(CouponPreviewDialogTest, JumpsTenCouponsWithinTheEnds) {
    auto d = Open(96);  // 12 coupons
    for (int i = 0; i < 4; ++i) Click(*d, D::IDC_BUTTON_NEXT);
    EXPECT_EQ(d->GetCurrentCoupon(), 4);
    Click(*d, D::IDC_BUTTON_NEXT_10);
    // From coupon 4 the jump would reach 14; it stops at 11, the last of twelve. The jump back
    // from 10 lands exactly on 0.
    EXPECT_EQ(d->GetCurrentCoupon(), 11);
    Click(*d, D::IDC_BUTTON_PREVIOUS);
    Click(*d, D::IDC_BUTTON_PREVIOUS_10);
    EXPECT_EQ(d->GetCurrentCoupon(), 0);
    EXPECT_EQ(Text(*d, D::IDC_BUTTON_COUPON_COUNTER), "1 (1-8)");
}

TEST_F(CouponPreviewDialogTest, CostsOfOneHundredSingles) {
    auto d = Open(100);
    Click(*d, D::IDC_BUTTON_NEXT);
    EXPECT_EQ(d->GetPreview()->GetLayout()->GetCaption(), "16e/100e (8e)");
    EXPECT_EQ(Text(*d, D::IDC_STATIC_CURRENT_COUPON_COST), "Current coupon cost:    8.0");
    // Index 12 is the thirteenth and last coupon, which holds the remaining 4 grids; the sum up to
    // it is the full cost.
    EXPECT_FLOAT_EQ(d->GetCumulativeCost(12), 100.0f);
    // The bounds are the first and last grid, both included. A first grid after the last means an
    // empty range, which costs nothing.
    EXPECT_FLOAT_EQ(d->GetGridsCost(5, 4), 0.0f);
}

TEST_F(CouponPreviewDialogTest, MultipleGridsCostTheirSingles) {
    CGridList multiples = CGridList::MakeEmpty();
    CGrid doubleTreble, single;
    // Two signs on match 1 and three on match 2 stand for 2 * 3 = 6 singles.
    for (int m = 0; m < 15; ++m) doubleTreble.SetSignSet(m, m == 1 ? SIGN_1 | SIGN_N : m == 2 ? SIGN_ALL : SIGN_1);
    for (int m = 0; m < 15; ++m) single.SetSignSet(m, SIGN_2);
    multiples.Add(doubleTreble);  // 6 singles
    multiples.Add(single);
    SetGridPrice(0.5f);
    D d(multiples.Data(), multiples.GetCount(), &names, nullptr);
    d.show();
    // Six singles plus one, at 0.5 each. The caption below shows whole numbers, so 3.5 appears
    // there as 3.
    EXPECT_FLOAT_EQ(d.GetTotalCost(), 3.5f);
    EXPECT_FLOAT_EQ(d.GetGridsCost(0, 0), 3.0f);
    CCouponBase* layout = d.GetPreview()->GetLayout();
    EXPECT_EQ(layout->GetGrid(0).GetSignCount(1), 2);
    EXPECT_EQ(layout->GetGrid(0).GetSignCount(2), 3);
    EXPECT_EQ(layout->GetCaption(), "3e/3e (3e)");
}

TEST_F(CouponPreviewDialogTest, HighlightsOneGridOrOneLine) {
    auto d = Open(17);
    EXPECT_TRUE(FindControl<QRadioButton>(d.get(), D::IDC_RADIO_DRAW_6_GRID)->isChecked());
    EXPECT_FALSE(Enabled(*d, D::IDC_BUTTON_NEXT_GRID));
    Click(*d, D::IDC_RADIO_DRAW_1_GRID);
    EXPECT_FALSE(FindControl<QRadioButton>(d.get(), D::IDC_RADIO_DRAW_6_GRID)->isChecked());
    // The radio buttons must exclude one another, so the choice made before is checked as well as
    // the new one.
    EXPECT_TRUE(FindControl<QRadioButton>(d.get(), D::IDC_RADIO_DRAW_1_GRID)->isChecked());
    EXPECT_FALSE(Enabled(*d, D::IDC_BUTTON_PREVIOUS_GRID));
    Click(*d, D::IDC_BUTTON_NEXT_GRID);
    Click(*d, D::IDC_BUTTON_NEXT_GRID);
    EXPECT_EQ(Text(*d, D::IDC_BUTTON_GRID_COUNTER), "3");
    EXPECT_EQ(d->GetPreview()->GetCurrentColumn(), 2);
    // A radio clicked again stays marked.
    Click(*d, D::IDC_RADIO_DRAW_1_GRID);
    EXPECT_TRUE(FindControl<QRadioButton>(d.get(), D::IDC_RADIO_DRAW_1_GRID)->isChecked());

    // A new coupon starts on its first grid; on the last coupon only grid 17 is there.
    Click(*d, D::IDC_BUTTON_NEXT_10);
    EXPECT_EQ(d->GetPreview()->GetCurrentColumn(), 0);
    EXPECT_FALSE(Enabled(*d, D::IDC_BUTTON_NEXT_GRID));
    // Back on the second coupon, which is full: seven steps lead from its first grid to its
    // eighth, where the button must go grey.
    Click(*d, D::IDC_BUTTON_PREVIOUS);
    for (int i = 0; i < 7; ++i) Click(*d, D::IDC_BUTTON_NEXT_GRID);
    EXPECT_EQ(Text(*d, D::IDC_BUTTON_GRID_COUNTER), "8");
    EXPECT_FALSE(Enabled(*d, D::IDC_BUTTON_NEXT_GRID));

    Click(*d, D::IDC_RADIO_DRAW_1_LINE);
    EXPECT_FALSE(Enabled(*d, D::IDC_BUTTON_NEXT_GRID));
    EXPECT_FALSE(FindControl<QRadioButton>(d.get(), D::IDC_RADIO_DRAW_1_GRID)->isChecked());
    for (int i = 0; i < 14; ++i) Click(*d, D::IDC_BUTTON_NEXT_LINE);
    EXPECT_EQ(Text(*d, D::IDC_BUTTON_LINE_COUNTER), "15");
    EXPECT_FALSE(Enabled(*d, D::IDC_BUTTON_NEXT_LINE));
    // Changing the coupon takes the line back to 1, just as it does the grid.
    Click(*d, D::IDC_BUTTON_PREVIOUS);
    EXPECT_EQ(Text(*d, D::IDC_BUTTON_LINE_COUNTER), "1");
    EXPECT_FALSE(Enabled(*d, D::IDC_BUTTON_PREVIOUS_LINE));
    d->grab().save(QString::fromStdString(testing::TempDir() + "coupon_preview_line.png"));
}

// The pixels that a coupon paints on screen, wherever they fall: drawn alone on a sheet
// larger than any coupon, transparent where nothing is painted.
QRect PaintedBox(CCouponBase& layout, const QFont& font) {
    // Larger than the preview, so paint that would fall outside the control is kept and measured,
    // not clipped.
    QImage sheet(1600, 1600, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.setFont(font);
    layout.Draw(p);
    p.end();
    QRect box;
    for (int y = 0; y < sheet.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(sheet.constScanLine(y));
        for (int x = 0; x < sheet.width(); ++x)
            if (qAlpha(line[x]) > 0) box |= QRect(x, y, 1, 1);
    }
    // The box stays empty when nothing was painted, which callers have to test for: an empty
    // coupon would otherwise tell them nothing about the fit.
    return box;
}

TEST_F(CouponPreviewDialogTest, EveryCouponTypeShowsWholeInThePreview) {
    // The most matches allowed, so the coupons are tested at their full height.
    SetNbMatch(16);
    const CGridList grids = MakeMixedGrids(12);
    for (double scale : {4.0, 5.5}) {
        // Set before the dialog is built, so that the preview and the coupons in it are laid out
        // at the same scale.
        scaleX = scaleY = scale;
        D d(grids.Data(), grids.GetCount(), &names, nullptr);
        d.show();
        CCouponPreviewCtrl* preview = d.GetPreview();
        for (int type = 0; type < kCouponTypeCount; ++type) {
            ChooseType(d, type);
            // The layout is drawn on its own sheet in the preview's font, since the text is part
            // of what must fit.
            const QRect painted = PaintedBox(*preview->GetLayout(), preview->font());
            ASSERT_FALSE(painted.isEmpty()) << type;
            EXPECT_TRUE(preview->rect().contains(painted))
                << "type " << type << " at " << scale << ": painted to " << painted.right() << ", "
                << painted.bottom() << " in " << preview->width() << " x " << preview->height();
            if (scale == 4.0 && (type == 14 || type == 28))
                d.grab().save(QString::fromStdString(testing::TempDir() + "coupon_preview_type_" +
                                                     std::to_string(type) + ".png"));
        }
        // The controls beside it leave the whole preview free.
        for (QWidget* control : d.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Hidden controls may share a place with the preview, as they cover nothing.
            if (control == preview || !control->isVisible()) continue;
            EXPECT_FALSE(control->geometry().intersects(preview->geometry())) << control->objectName().toStdString();
        }
    }
}

TEST_F(CouponPreviewDialogTest, WarnsWhenTheCouponHasAnotherNumberOfMatches) {
    // Seven matches fit type 3 but not type 13, which is made for 14.
    SetNbMatch(7);
    auto d = Open(3);
    EXPECT_TRUE(box.shown.empty());  // type 2 never warns
    const struct {
        int type;
        bool warns;
    } cases[] = {{3, false}, {2, false}, {29, false}, {13, true}};
    for (const auto& c : cases) {
        // Warnings from the previous type are dropped first, so the count belongs to this choice
        // alone.
        box.shown.clear();
        ChooseType(*d, c.type);
        // The type changes even when a warning follows; the message informs and does not undo the
        // choice.
        EXPECT_EQ(GetCouponType(), c.type);
        ASSERT_EQ(box.shown.size(), c.warns ? 1u : 0u) << c.type;
        if (c.warns) {
            EXPECT_EQ(box.shown[0].text,
                      "The selected coupon is meant for 14 matches but your system is composed of 7 matches.");
        }
    }
    // The coupon is shown all the same.
    EXPECT_EQ(d->GetPreview()->GetLayout(), d->GetCouponLayout(13));
    EXPECT_EQ(d->GetCouponCount(), 1);
}

TEST_F(CouponPreviewDialogTest, CouponTypeIsProcessWideAndKeptInTheRegistry) {
    {
        auto d = Open(5);
        ChooseType(*d, 27);
        // A dialog made without grids still follows the type chosen in the other one, because the
        // type is kept outside both.
        EXPECT_EQ(D(nullptr).GetGridsPerCoupon(), 4);
        ChooseType(*d, 28);
        EXPECT_EQ(D(nullptr).GetGridsPerCoupon(), 12);
    }
    D::SaveCouponType(GetProgramSettings());
    // Another type in between, so the 28 below can come from nowhere but the registry.
    SetCouponType(0);
    D::LoadCouponType(GetProgramSettings());
    EXPECT_EQ(GetCouponType(), 28);

    CMemorySettingsStore empty;
    SetSettingsStore(&empty);
    D::LoadCouponType(GetProgramSettings());
    // With nothing stored, loading sets type 2 and does not leave the 28 in place.
    EXPECT_EQ(GetCouponType(), 2);
}

TEST_F(CouponPreviewDialogTest, AStoredTypeOutsideTheListShowsTheLotofootCoupon) {
    SetCouponType(40);
    auto d = Open(9);
    // The combo box shows no entry for type 40, while the preview falls back to layout 2 and its 8
    // grids a coupon, which cuts nine grids into two coupons.
    EXPECT_EQ(FindControl<QComboBox>(d.get(), D::IDC_COMBO_COUPON_TYPE)->currentIndex(), -1);
    EXPECT_EQ(d->GetPreview()->GetLayout(), d->GetCouponLayout(2));
    EXPECT_EQ(d->GetCouponCount(), 2);
}

TEST_F(CouponPreviewDialogTest, LockedSettingsKeepTheCouponType) {
    MakeSingles(4);
    D d(singles.Data(), singles.GetCount(), &names, nullptr);
    // The lock has to be set between construction and show, so this test does not use Open, which
    // does both.
    d.SetPrintSettingsLocked(true);
    d.show();
    EXPECT_FALSE(Enabled(d, D::IDC_COMBO_COUPON_TYPE));
}

TEST_F(CouponPreviewDialogTest, NoGridsShowOneEmptyCoupon) {
    auto d = Open(0);
    EXPECT_EQ(d->GetCouponCount(), 1);
    // The range runs from 1 to 0 because there is no last grid. One blank coupon is shown all the
    // same, and the next one cannot be selected.
    EXPECT_EQ(Text(*d, D::IDC_BUTTON_COUPON_COUNTER), "1 (1-0)");
    EXPECT_FALSE(Enabled(*d, D::IDC_BUTTON_NEXT));
    EXPECT_FALSE(d->SelectCoupon(1));
}

TEST_F(CouponPreviewDialogTest, FrenchTexts) {
    // Chosen before the dialog is opened, so that its captions are made in French.
    CTextManager::SetLanguage(kLanguageFrench);
    auto d = Open(8);
    EXPECT_EQ(d->windowTitle(), "Visualisation des bulletins");
    EXPECT_EQ(Text(*d, D::IDC_BUTTON_PRINT), "Impression...");
    EXPECT_EQ(Text(*d, D::IDC_STATIC_TOTAL_COST), QString::fromUtf8("Coût total du jeu:    8.0"));
    EXPECT_EQ(FindControl<QComboBox>(d.get(), D::IDC_COMBO_COUPON_TYPE)->itemText(0),
              QString::fromUtf8("Brésil - Loteria Esportiva"));
    d->grab().save(QString::fromStdString(testing::TempDir() + "coupon_preview_dialog_fr.png"));
}

TEST_F(CouponPreviewDialogTest, OpenedForPrintingShowsThePrintDialogAfterItsFirstPaint) {
    MakeSingles(10);
    bool seen = false;
    // Cancels the print dialog, then closes the preview behind it.
    QTimer answer;
    // Looks every 10 ms at the modal window on top. The preview is accepted once the print dialog
    // has been seen; closing it sooner would end the test before that dialog came up.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* print = qobject_cast<CDialogPrint*>(modal)) {
            seen = true;
            print->reject();
        } else if (auto* d = qobject_cast<D*>(modal); d && seen) {
            d->accept();
        }
    });
    answer.start(10);
    // A way out after three seconds if an expected dialog fails to appear; the modal call would
    // otherwise wait for ever.
    QTimer::singleShot(3000, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    EXPECT_TRUE(ShowCouponPreview(CGridList(), singles, 9, &names, true, false, nullptr));
    EXPECT_TRUE(seen);
    // Cancel stores nothing.
    EXPECT_EQ(GetProgramSettings().GetDword("driverMode", 77), 77u);
}

// Counts the printers asked for and answers Cancel.
struct CCancelledPrinter : IPrinterDialog {
    // A null document stands for Cancel, so the test needs no printer.
    std::unique_ptr<CPrintDocument> ChoosePrinter(QWidget*) override {
        ++asked;
        return nullptr;
    }
    int asked = 0;
};

TEST_F(CouponPreviewDialogTest, PrintPrintsTheCouponsAndKeepsTheSettings) {
    CCancelledPrinter printers;
    SetPrinterDialog(&printers);
    auto d = Open(17);
    Click(*d, D::IDC_BUTTON_NEXT);
    // Queued before the print dialog exists; it runs inside that dialog's own event loop, selects
    // all coupons and presses OK.
    QTimer::singleShot(0, [&] {
        auto* print = qobject_cast<CDialogPrint*>(QApplication::activeModalWidget());
        ASSERT_NE(print, nullptr);
        FindControl<QAbstractButton>(print, CDialogPrint::IDC_RADIO_ALL)->click();
        FindControl<QAbstractButton>(print, IDOK)->click();
    });
    d->OnButtonPrint();
    // printers is local to this test, so the pointer to it is withdrawn before it goes out of
    // scope.
    SetPrinterDialog(nullptr);
    // Every coupon is offered, each on a printer of its own.
    EXPECT_EQ(printers.asked, 3);
    EXPECT_EQ(GetProgramSettings().GetDword("printMode", 77), static_cast<uint32_t>(CPrintSettings::kPrintAllCoupons));
    EXPECT_EQ(GetProgramSettings().GetDword("driverMode", 77), static_cast<uint32_t>(CPrintSettings::kDriverVector));
    // The preview is back on its coupon.
    EXPECT_EQ(d->GetCurrentCoupon(), 1);
    // Printing puts its own style on the preview's coupon; afterwards the screen style has to be
    // back.
    EXPECT_EQ(d->GetPreview()->GetStyle()->driverMode, CPrintSettings::kDriverScreen);
}

TEST_F(CouponPreviewDialogTest, NothingOpensWithoutGrids) {
    MakeSingles(3);
    // No grids means a count of zero or two empty lists, whatever the count says. Both return
    // false at once; an opened preview would block here.
    EXPECT_FALSE(ShowCouponPreview(CGridList(), singles, 0, &names, false, false, nullptr));
    EXPECT_FALSE(ShowCouponPreview(CGridList(), CPackedGridList(), 3, &names, false, false, nullptr));
}

}  // namespace
