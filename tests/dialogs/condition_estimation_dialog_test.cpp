/*
 * Drives the payout-estimate filter dialog through its own controls, with a fake HTTP session
 * answering in place of a server. A test first calls Load, which fills the record from a fake
 * draw, copies the distribution into the clone and develops the union of grids. Open then builds
 * the dialog on pointers to these fixture members and passes the union's size, so Load has to come
 * first. After a click, the tests read the result on both sides: in the control texts and in the
 * clone or the record.
 */
#include "dialogs/condition_estimation_dialog.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include "dialog_fixture.h"
#include "dialogs/estimator_dialog.h"
#include "infra/lotofoot_client.h"
#include "model/grid_info.h"
#include "platform/cp1252.h"
#include "platform/http_session.h"
#include "support/fake_draw.h"

namespace {

using D = CDialogConditionEstimation;

// Answers every request with one prepared response.
class CFakeSession : public IHttpSession {
public:
    HttpResponse Get(const HttpRequest& request) override {
        ++requests;
        // Running the caller's pump keeps the event processing that a request in progress would
        // do. The response stays in place afterwards, so a later request gets the same one until a
        // test changes it.
        if (request.pump) request.pump();
        return response;
    }
    HttpResponse response;
    int requests = 0;
};

CFakeDraw Draw(int n, const std::string& repartition) {
    CFakeDraw d;
    d.id = 42;
    // Only 7 selects LF7; any other match count yields an LF15 draw.
    d.type = n == 7 ? "LF7" : "LF15";
    d.name = "Test";
    d.firstRank = 900000;
    d.repartition = repartition;
    d.downloadDate = "10/01/2027 09:30";
    for (int m = 0; m < n; ++m) d.teams.push_back({"Home " + std::to_string(m + 1), "Away " + std::to_string(m + 1)});
    return d;
}

std::string Repartition(int n, const char* even, const char* odd) {
    std::string text;
    // Parity follows the zero-based index, so the first match takes the even text: three matches
    // with "a" and "b" give "a-b-a".
    for (int m = 0; m < n; ++m) text += std::string(m ? "-" : "") + (m % 2 ? odd : even);
    return text;
}

class ConditionEstimationDialogTest : public dialogtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        SetHttpSession(&session);
    }
    void TearDown() override {
        // The session is a member of the fixture, so its address is withdrawn before the member is
        // destroyed.
        SetHttpSession(nullptr);
        DialogTest::TearDown();
    }
    // A downloaded draw of n matches and the union of a generator grid with four trebles.
    void Load(int n) {
        SetNbMatch(n);
        draw = Draw(n, Repartition(n, "61.6;22.1;16.3", "20.4;25.2;54.4"));
        // A fatal assertion in a helper leaves only Load, not the calling test, which would go on
        // with an unfilled union.
        ASSERT_TRUE(record.ReadServerText(FakeGridFields(draw)));
        clone.UpdateDistribution(record);
        CGrid generator;
        // Matches 0 to 3 take three signs each, which makes 3 * 3 * 3 * 3 = 81 combinations. The
        // later matches take one sign, the one with the pattern's highest percentage: 61.6 stands
        // first on even matches and 54.4 last on odd ones.
        for (int m = 0; m < n; ++m) generator.SetSignSet(m, m < 4 ? SIGN_ALL : (m % 2 ? SIGN_2 : SIGN_1));
        unionGrids = DevelopGrid(generator, false);
    }
    std::unique_ptr<D> Open(int enabled = 1) {
        // The dialog works on the fixture's own objects, so its edits are visible there at once.
        // The unique_ptr is local to the test and dies before those members do.
        auto d = std::make_unique<D>(&client, &clone, &unionGrids, unionGrids.GetCount(), &record, enabled);
        d->show();
        return d;
    }
    void Answer(int status, const CFakeDraw& d) {
        // Clearing the transport error leaves the HTTP status as the only thing that can mark the
        // answer as failed. The text is converted from UTF-8 to cp1252 before it becomes the body.
        session.response.error = HttpResponse::Error::None;
        session.response.status = status;
        session.response.body = cp1252::FromUtf8(FakeGridElement(d));
    }
    static QTreeWidget* List(const D& d) { return FindControl<QTreeWidget>(&d, D::IDC_LIST_SPREAD); }
    // Column 1 holds the label of a row, and column 2 + r holds the figures of rank r.
    static std::string Cell(const D& d, int row, int column) { return GetReportText(List(d), row, column); }
    static bool Checked(const D& d, int id) { return FindControl<QAbstractButton>(&d, id)->isChecked(); }
    static bool Enabled(const D& d, int id) { return FindControl(&d, id)->isEnabled(); }
    // Qt reports a control as visible only while its window is shown too, which is why Open calls
    // show.
    static bool Visible(const D& d, int id) { return FindControl(&d, id)->isVisible(); }

    CFakeSession session;
    CLotoFootClient client{"http://127.0.0.1:9000"};
    // Kept so that a test can send the same draw again, or a copy with a few fields changed.
    CFakeDraw draw;
    CGridInfo record;
    CConditionEstimation clone;
};

TEST_F(ConditionEstimationDialogTest, OpensWithTheRanksOfTheGame) {
    struct Case {
        int n;
        std::vector<std::string> labels;
    };
    // The second pass loads into the same record and clone, so the 7-match draw has to replace
    // what the 15-match draw left there.
    for (const Case& c : {Case{15, {"15/15", "14/15", "13/15", "12/15"}}, Case{7, {"7/7", "6/7"}}}) {
        SCOPED_TRACE(c.n);
        Load(c.n);
        auto d = Open();
        EXPECT_EQ(d->windowTitle().toStdString(), "Filtre sur les estimations de rapports");
        for (size_t r = 0; r < c.labels.size(); ++r) {
            EXPECT_EQ(Text(d.get(), D::LabelId(static_cast<int>(r))), c.labels[r]);
            EXPECT_EQ(List(*d)->headerItem()->text(2 + static_cast<int>(r)).toStdString(), c.labels[r]);
        }
        // Two leading columns plus one for each rank: 2 + 2 for 7 matches, 2 + 4 for 15.
        EXPECT_EQ(List(*d)->columnCount(), c.n == 7 ? 4 : 6);
        for (int id : {D::LabelId(2), D::MinCheckId(3), D::MaxEditId(2), 1539, 1542})
            EXPECT_EQ(Visible(*d, id), c.n != 7) << id;
        // The "no winner" boxes of the two remaining ranks stay on the dialog for 7 matches but
        // cannot be used.
        EXPECT_EQ(Enabled(*d, D::NoneCheckId(0)), c.n != 7);
        EXPECT_EQ(Enabled(*d, D::NoneCheckId(1)), c.n != 7);

        EXPECT_EQ(Cell(*d, 0, 1), "1 à 3 €");
        EXPECT_EQ(Cell(*d, 9, 1), "30000 à 100000 €");
        EXPECT_EQ(Cell(*d, 10, 1), "Plus de 100000 €");
        EXPECT_EQ(Cell(*d, 11, 1), "");
        EXPECT_EQ(Cell(*d, D::kRowMean, 1), "Moyenne");
        EXPECT_GE(List(*d)->columnWidth(1), 100);
        // Dashes mean that no count has been made yet, which differs from a count of 0.
        EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_GRID), "---");
        EXPECT_EQ(Text(d.get(), D::IDC_STATIC_DATE), "10/01/2027 09:30");
        EXPECT_TRUE(Checked(*d, D::IDC_RADIO_PERCENTAGES));
        EXPECT_EQ(Text(d.get(), D::MinEditId(0)), "1");
        EXPECT_EQ(Text(d.get(), D::MaxEditId(0)), "100000");
        // The edits show their bounds even while the switches are off; they are locked until the
        // matching box is checked.
        EXPECT_FALSE(Enabled(*d, D::MinEditId(0)));
        Screenshot(d.get(), "condition_estimation_dialog_" + std::to_string(c.n));
    }
}

// A rank without winner has no payout to bound, so checking that box switches off both bounds of
// the same rank and leaves the other ranks alone.
TEST_F(ConditionEstimationDialogTest, NoWinnerClearsAndLocksTheBoundsOfItsRank) {
    Load(15);
    clone.SetMinSwitch(0, true);
    clone.SetMaxSwitch(0, true);
    clone.SetMinSwitch(2, true);
    auto d = Open();
    EXPECT_TRUE(Enabled(*d, D::MinEditId(0)));
    EXPECT_TRUE(Enabled(*d, D::MinEditId(2)));
    EXPECT_FALSE(Enabled(*d, D::MaxEditId(2)));

    // The filter is applied first so that a number is on display; otherwise the dashes expected
    // after the next click would prove nothing.
    Click(d.get(), D::IDC_BUTTON_FILTER_GRID);
    EXPECT_NE(Text(d.get(), D::IDC_STATIC_NB_GRID), "---");
    Click(d.get(), D::NoneCheckId(0));
    EXPECT_TRUE(clone.GetNoneSwitch(0));
    EXPECT_FALSE(clone.GetMinSwitch(0));
    EXPECT_FALSE(clone.GetMaxSwitch(0));
    for (int id : {D::MinCheckId(0), D::MaxCheckId(0), D::MinEditId(0), D::MaxEditId(0)}) {
        EXPECT_FALSE(Enabled(*d, id)) << id;
    }
    EXPECT_FALSE(Checked(*d, D::MinCheckId(0)));
    EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_GRID), "---");
    EXPECT_TRUE(Enabled(*d, D::MinEditId(2)));

    // The switch reaches the clone on the click itself, without Apply or OK.
    Click(d.get(), D::MaxCheckId(3));
    EXPECT_TRUE(clone.GetMaxSwitch(3));
    EXPECT_TRUE(Enabled(*d, D::MaxEditId(3)));
}

TEST_F(ConditionEstimationDialogTest, ApplySpreadsTheKeptGridsOverThePayoutClasses) {
    Load(15);
    auto d = Open();
    Click(d.get(), D::IDC_BUTTON_FILTER_GRID);
    const int32_t all = unionGrids.GetCount();
    // No bound is switched on here, so the filter keeps the whole union.
    EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_GRID), std::to_string(all));
    const CWinningsEstimator& e = d->GetEstimator();
    EXPECT_EQ(e.GetGridCount(), all);

    std::vector<std::string> statistics;
    for (int r = 0; r < 4; ++r) {
        double percent = 0;
        for (int c = 0; c < D::kClassRows; ++c) {
            const std::string text = Cell(*d, c, 2 + r);
            // An empty class shows a dash rather than a zero, so it is left out of the sum.
            if (e.GetClassCount(c, r) == 0) {
                EXPECT_EQ(text, "-");
            } else {
                EXPECT_EQ(text.back(), '%') << text;
                // stod stops at the first character that is no part of the number, so the percent
                // sign needs no stripping.
                percent += std::stod(text);
            }
        }
        // The percentages are read back as displayed, already rounded, and the tolerance absorbs
        // the error added up over the classes.
        EXPECT_NEAR(percent, 100, 0.5) << r;
        EXPECT_EQ(Cell(*d, D::kRowMinimum, 2 + r), CWinningsEstimator::FormatEstimate(0, e.GetMinimum(r)));
        EXPECT_EQ(Cell(*d, D::kRowMean, 2 + r), CWinningsEstimator::FormatEstimate(0, e.GetMean(r)));
        for (int row = D::kRowMinimum; row <= D::kRowMean; ++row) statistics.push_back(Cell(*d, row, 2 + r));
    }

    // Counts instead of percentages; the statistics rows stay as they were.
    Click(d.get(), D::IDC_RADIO_COUNTS);
    std::vector<std::string> after;
    for (int r = 0; r < 4; ++r) {
        int32_t total = 0;
        for (int c = 0; c < D::kClassRows; ++c) {
            const std::string text = Cell(*d, c, 2 + r);
            if (text != "-") total += std::stoi(text);
        }
        // For a given rank a grid falls into exactly one class, so the counts add up to the number
        // of kept grids.
        EXPECT_EQ(total, all) << r;
        for (int row = D::kRowMinimum; row <= D::kRowMean; ++row) after.push_back(Cell(*d, row, 2 + r));
    }
    EXPECT_EQ(after, statistics);
    Screenshot(d.get(), "condition_estimation_applied");

    // A bound that no grid reaches.
    Click(d.get(), D::MinCheckId(1));
    Type(d.get(), D::MinEditId(1), "2000000000");
    Click(d.get(), D::IDC_BUTTON_FILTER_GRID);
    EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_GRID), "0");
    // Apply takes the typed amount into the clone, so OK is not needed for it.
    EXPECT_EQ(clone.GetMinAmount(1), 2000000000u);
    for (int r = 0; r < 4; ++r)
        for (int row : {0, 5, 10, int(D::kRowMinimum), int(D::kRowMaximum), int(D::kRowMean)}) EXPECT_EQ(Cell(*d, row, 2 + r), "-");
}

TEST_F(ConditionEstimationDialogTest, ACancelledApplyLeavesThePreviousFigures) {
    Load(15);
    auto d = Open();
    Click(d.get(), D::IDC_BUTTON_FILTER_GRID);
    const std::string count = Text(d.get(), D::IDC_STATIC_NB_GRID);
    const std::string mean = Cell(*d, D::kRowMean, 2);
    progress.cancel = true;
    Click(d.get(), D::IDC_BUTTON_FILTER_GRID);
    EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_GRID), count);
    EXPECT_EQ(Cell(*d, D::kRowMean, 2), mean);
    // The figures on display survive, but the estimator is left empty by the cancelled run, so the
    // two no longer agree and the old figures cannot be read from it.
    EXPECT_EQ(d->GetEstimator().GetGridCount(), 0);
}

TEST_F(ConditionEstimationDialogTest, AmountsAreWholeEurosTakenOnOk) {
    Load(15);
    auto d = Open();
    Click(d.get(), D::MaxCheckId(2));
    // A decimal part is refused: OK shows one message and the dialog stays open. Spaces around a
    // whole number, as in " 250 ", are accepted.
    Type(d.get(), D::MaxEditId(2), "12,5");
    Click(d.get(), IDOK);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_TRUE(d->isVisible());
    Type(d.get(), D::MaxEditId(2), " 250 ");
    Click(d.get(), IDOK);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_TRUE(clone.GetMaxSwitch(2));
    EXPECT_EQ(clone.GetMaxAmount(2), 250u);
}

TEST_F(ConditionEstimationDialogTest, WithoutAUsableDrawTheDialogIsForReadingOnly) {
    Load(15);
    auto d = Open(0);
    // The identifiers come from different enumerations, and the casts give the list the single
    // type it needs.
    for (int id : {int(IDOK), int(D::IDC_BUTTON_FILTER_GRID), int(D::IDC_BUTTON_ESTIMATOR), int(D::IDC_BUTTON_UPDATE)})
        EXPECT_FALSE(Enabled(*d, id)) << id;
    // The distribution can still be viewed and the bound boxes still respond; what is locked is
    // applying, estimating, updating and accepting.
    for (int id : {int(IDCANCEL), int(D::IDC_BUTTON_REPARTITION), D::MinCheckId(0)}) EXPECT_TRUE(Enabled(*d, id)) << id;
    Click(d.get(), IDCANCEL);
    EXPECT_EQ(d->result(), QDialog::Rejected);
}

TEST_F(ConditionEstimationDialogTest, UpdateDownloadsTheDrawIntoTheRecord) {
    Load(15);
    auto d = Open();
    Click(d.get(), D::MinCheckId(3));
    Type(d.get(), D::MinEditId(3), "40");  // typed, not yet taken

    // Failure: nothing moves.
    Answer(500, draw);
    Click(d.get(), D::IDC_BUTTON_UPDATE);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text,
              "Erreur lors de la mise à jour de la répartition. Il est probable qu'il s'agisse d'un problème de "
              "connection internet");
    EXPECT_EQ(record.GetRepartitionText(), draw.repartition);

    // An answer that the record refuses halfway leaves it as it was too.
    session.response.body = "<grid><timestamp>9</timestamp><downloadDate>11/01/2027 08:00</downloadDate>"
                            "<id>42</id></grid>";
    Click(d.get(), D::IDC_BUTTON_UPDATE);
    ASSERT_EQ(box.shown.size(), 2u);
    EXPECT_EQ(box.shown[1].text, box.shown[0].text);
    EXPECT_EQ(record.GetDownloadDate(), "10/01/2027 09:30");
    // One of the two equal messages is dropped, so the next one is again expected at index 1.
    box.shown.erase(box.shown.begin());

    // The same draw again.
    Click(d.get(), D::IDC_BUTTON_FILTER_GRID);
    Answer(200, draw);
    Click(d.get(), D::IDC_BUTTON_UPDATE);
    ASSERT_EQ(box.shown.size(), 2u);
    EXPECT_EQ(box.shown[1].text,
              "La répartition n'a pas subi de modification depuis le dernier téléchargement du 10/01/2027 09:30");
    // An unchanged distribution leaves the computed count valid, so it stays on display.
    EXPECT_NE(Text(d.get(), D::IDC_STATIC_NB_GRID), "---");

    // A new distribution.
    CFakeDraw changed = draw;
    changed.repartition = Repartition(15, "40;30;30", "30;30;40");
    changed.downloadDate = "11/01/2027 18:00";
    Answer(200, changed);
    Click(d.get(), D::IDC_BUTTON_UPDATE);
    ASSERT_EQ(box.shown.size(), 3u);
    EXPECT_EQ(box.shown[2].text, "La répartition a été mise à jour avec succès");
    EXPECT_EQ(record.GetRepartitionText(), changed.repartition);
    EXPECT_EQ(clone.GetDate(), "11/01/2027 18:00");
    EXPECT_DOUBLE_EQ(clone.GetRepartition().Get(0, 0), 40);
    EXPECT_EQ(Text(d.get(), D::IDC_STATIC_DATE), "11/01/2027 18:00");
    // The count was made with the old percentages, so a new distribution discards it.
    EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_GRID), "---");
    // Refreshing the dialog after a download must not overwrite an amount that was typed but not
    // yet taken.
    EXPECT_EQ(Text(d.get(), D::MinEditId(3)), "40");
    // Two failures, one unchanged draw and one new draw: one request per click, with no retry.
    EXPECT_EQ(session.requests, 4);

    // The record keeps the download even when the dialog is cancelled.
    Click(d.get(), IDCANCEL);
    EXPECT_EQ(record.GetRepartitionText(), changed.repartition);
}

TEST_F(ConditionEstimationDialogTest, OpensTheEstimatorAndTheDistribution) {
    Load(15);
    auto d = Open();
    struct Case {
        int button;
        const char* title;
    };
    for (const Case& c : {Case{D::IDC_BUTTON_ESTIMATOR, "Estimateur de rapports"},
                          Case{D::IDC_BUTTON_REPARTITION, "Répartition en pourcentages"}}) {
        std::string seen;
        // The callback is queued before the click because the click does not return while the
        // modal dialog is open; it runs inside that dialog's event loop and closes it. If no
        // dialog opens, the title stays empty and the comparison fails.
        QTimer::singleShot(0, [&seen] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                seen = w->windowTitle().toStdString();
                static_cast<QDialog*>(w)->accept();
            }
        });
        Click(d.get(), c.button);
        EXPECT_EQ(seen, c.title);
    }
}

}  // namespace
