/*
 * Runs the draw download dialog against a fake HTTP session in the process, so the client's
 * requests never reach a network. CFakeCentre records the URLs and answers with the draws the test
 * put in it, or with a connection error. The fetched list is kept outside the dialog and serves
 * later openings, so the fixture resets it around each test. A draw fetched by its id comes back
 * with a changed name, which tells a refreshed record from a listed one.
 */
#include "final/grid_download_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "base/progress.h"
#include "infra/lotofoot_client.h"
#include "model/grid.h"
#include "platform/cp1252.h"
#include "platform/message_box.h"
#include "platform/settings_store.h"
#include "support/fake_draw.h"

namespace {

// The download centre in the process: the list, or one draw by its id (named again, so a
// second download shows).
class CFakeCentre : public IHttpSession {
public:
    HttpResponse Get(const HttpRequest& request) override {
        // Recorded before the failure check, so requests that fail are counted too.
        urls.push_back(request.url);
        HttpResponse response;
        // A URL without this parameter asks for the list. With it, the number after the four
        // characters is the draw's id: "&id=12" gives 12.
        const size_t id = request.url.find("&id=");
        // failAll fails both kinds of request; failDraw fails a single draw and lets the list
        // through.
        if (failAll || (id != std::string::npos && failDraw)) {
            response.error = HttpResponse::Error::Connect;
            return response;
        }
        response.error = HttpResponse::Error::None;
        response.status = 200;
        std::string body;
        // The draws are copied, so the suffix added below stays out of the stored names and does
        // not pile up over several requests.
        for (CFakeDraw d : draws) {
            if (id == std::string::npos) {
                body += FakeGridElement(d);
            } else if (std::stoi(request.url.substr(id + 4)) == d.id) {
                d.name += " (à jour)";
                body += FakeGridElement(d);
            }
        }
        // The body is sent in cp1252, while the draws here are written in UTF-8.
        response.body = cp1252::FromUtf8(body);
        return response;
    }
    int DrawRequests() const {
        int n = 0;
        // The comparison adds 1 for a URL with an id and 0 for a list request.
        for (const std::string& url : urls) n += url.find("&id=") != std::string::npos;
        return n;
    }
    std::vector<CFakeDraw> draws;
    std::vector<std::string> urls;
    bool failAll = false;
    bool failDraw = false;
};

CFakeDraw Draw(int32_t id, const std::string& type, const std::string& name, int matches) {
    CFakeDraw d;
    d.id = id;
    // A second id with another value, so that a mix-up of the two would show.
    d.id715 = id + 100;
    d.type = type;
    d.name = name;
    d.price = type == "LF7" ? "1.00" : "2.00";
    // The day is 1 followed by the id's last digit, so draw 12 falls on the 12th and any id gives
    // a day from 10 to 19.
    d.date = "1" + std::to_string(id % 10) + "/01/2027";
    d.hour = "15:00";
    for (int i = 0; i < matches; ++i) {
        d.teams.push_back({"Home" + std::to_string(i + 1), "Away" + std::to_string(i + 1)});
        // Matches are joined by dashes without a leading one: two matches give
        // "45;30;25-45;30;25".
        d.repartition += (i ? "-" : "") + std::string("45;30;25");
    }
    // Supertoto draws carry no distribution, which is what keeps the distribution button disabled
    // for them.
    if (type == "Stoto") d.repartition.clear();
    return d;
}

class GridDownloadDialogTest : public testing::Test {
protected:
    void SetUp() override {
        ResetGridSettings();
        ResetDownloadedGridList();
        SetSettingsStore(&m_store);
        SetHttpSession(&m_centre);
        SetMessageBox(&m_box);
        // Five draws are served but four get listed: the Loto draw belongs to none of the three
        // games.
        m_centre.draws = {Draw(11, "LF15", "LotoFoot 15 n°3", 15), Draw(12, "LF7", "LotoFoot 7 n°4", 7),
                          Draw(13, "Stoto", "Supertoto du week-end", 13), Draw(14, "Loto", "Autre jeu", 5),
                          Draw(15, "LF15", "LotoFoot 15 n°4", 15)};
    }
    void TearDown() override {
        // The hooks point at members of this fixture, so they are cleared before those members are
        // destroyed.
        SetMessageBox(nullptr);
        SetHttpSession(nullptr);
        SetSettingsStore(nullptr);
        ResetDownloadedGridList();
        ResetGridSettings();
    }
    std::unique_ptr<CDialogGridDownload> Open() {
        auto dialog = std::make_unique<CDialogGridDownload>(&m_client);
        // The dialog is initialised but not shown; tests that need focus or row positions call
        // show() themselves.
        dialog->InitDialog();
        return dialog;
    }
    static QTreeWidget* List(QWidget* dialog, int id) { return FindControl<QTreeWidget>(dialog, id); }
    static std::vector<std::string> Column(QWidget* dialog, int id, int column) {
        std::vector<std::string> texts;
        QTreeWidget* list = List(dialog, id);
        for (int i = 0; i < list->topLevelItemCount(); ++i) texts.push_back(list->topLevelItem(i)->text(column).toStdString());
        return texts;
    }
    static std::string Text(QWidget* dialog, int id) { return GetControlText(FindControl(dialog, id)).toStdString(); }
    static bool Enabled(QWidget* dialog, int id) { return FindControl(dialog, id)->isEnabled(); }
    static void Click(QWidget* dialog, int id) {
        QTest::mouseClick(FindControl<QAbstractButton>(dialog, id), Qt::LeftButton, {}, QPoint(4, 4));
    }
    static void ClickRow(QWidget* dialog, int row, bool twice = false) {
        QTreeWidget* list = List(dialog, CDialogGridDownload::IDC_GRID_LIST);
        // visualItemRect() is in viewport coordinates, so the mouse events below go to the
        // viewport and not to the tree itself.
        const QPoint at = list->visualItemRect(list->topLevelItem(row)).center();
        // A double click arrives after the press of its first click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        if (twice) QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& s : m_box.shown) texts.push_back(s.text);
        return texts;
    }

    CMemorySettingsStore m_store;
    CFakeCentre m_centre;
    CRecordingMessageBox m_box;
    // The address just has to form a URL, because the fake session answers in place of a server.
    CLotoFootClient m_client{"http://127.0.0.1:9000"};
};

TEST_F(GridDownloadDialogTest, TheFirstOpeningAsksTheServerAndListsTheThreeGames) {
    auto dialog = Open();
    // One request for the list is enough to fill the details of the selected draw as well.
    EXPECT_EQ(m_centre.urls.size(), 1u);
    EXPECT_EQ(Column(dialog.get(), CDialogGridDownload::IDC_GRID_LIST, 0),
              (std::vector<std::string>{"LotoFoot 15 n°3", "LotoFoot 7 n°4", "Supertoto du week-end", "LotoFoot 15 n°4"}));
    EXPECT_EQ(Column(dialog.get(), CDialogGridDownload::IDC_GRID_LIST, 1),
              (std::vector<std::string>{"2.00", "1.00", "2.00", "2.00"}));
    EXPECT_EQ(Column(dialog.get(), CDialogGridDownload::IDC_GRID_LIST, 3)[1], "12/01/2027 à 15:00");
    EXPECT_EQ(dialog->GetCurrentRow(), 0);
    EXPECT_EQ(Text(dialog.get(), CDialogGridDownload::IDC_SELECTED_FRAME), "Grille LotoFoot 15 n°3");
    EXPECT_EQ(Text(dialog.get(), CDialogGridDownload::IDC_CLOSING), "Validation avant le 11/01/2027 à 15:00");
    EXPECT_EQ(Text(dialog.get(), CDialogGridDownload::IDC_TYPE), "Type: Football");
    EXPECT_EQ(Text(dialog.get(), CDialogGridDownload::IDC_MATCHES), "15 matches");
    EXPECT_EQ(Text(dialog.get(), CDialogGridDownload::IDC_PRICE), "Prix: 2.00");
    // Column 1 holds the home team, and row 14 is the fifteenth match.
    EXPECT_EQ(Column(dialog.get(), CDialogGridDownload::IDC_MATCH_LIST, 1)[14], "Home15");
    EXPECT_TRUE(Enabled(dialog.get(), IDOK));
    EXPECT_TRUE(Enabled(dialog.get(), CDialogGridDownload::IDC_DISTRIBUTION));
    // A successful first fetch is silent; the success message belongs to the download button.
    EXPECT_TRUE(m_box.shown.empty());

    // Later openings show the list fetched before.
    dialog.reset();
    // The server now has one listed draw fewer. Still seeing four rows and one request proves that
    // the second opening did not ask again.
    m_centre.draws.pop_back();
    dialog = Open();
    EXPECT_EQ(m_centre.urls.size(), 1u);
    EXPECT_EQ(dialog->GetRowCount(), 4);
}

TEST_F(GridDownloadDialogTest, TheFilterBoxesChooseTheGamesShown) {
    auto dialog = Open();
    FindControl<QCheckBox>(dialog.get(), CDialogGridDownload::IDC_FILTER_STOTO)->click();
    FindControl<QCheckBox>(dialog.get(), CDialogGridDownload::IDC_FILTER_LF7)->click();
    EXPECT_EQ(Column(dialog.get(), CDialogGridDownload::IDC_GRID_LIST, 0),
              (std::vector<std::string>{"LotoFoot 15 n°3", "LotoFoot 15 n°4"}));
    // The selection is on the first row of the filtered list, and the details follow it.
    EXPECT_EQ(dialog->GetCurrentRow(), 0);
    EXPECT_EQ(Text(dialog.get(), CDialogGridDownload::IDC_SELECTED_FRAME), "Grille LotoFoot 15 n°3");

    // With the three boxes clear no row is left, so the details must empty and the buttons go off
    // rather than keep the last draw.
    FindControl<QCheckBox>(dialog.get(), CDialogGridDownload::IDC_FILTER_LF15)->click();
    EXPECT_EQ(dialog->GetRowCount(), 0);
    EXPECT_EQ(List(dialog.get(), CDialogGridDownload::IDC_MATCH_LIST)->topLevelItemCount(), 0);
    for (int id : {CDialogGridDownload::IDC_SELECTED_FRAME, CDialogGridDownload::IDC_CLOSING, CDialogGridDownload::IDC_TYPE,
                   CDialogGridDownload::IDC_MATCHES, CDialogGridDownload::IDC_PRICE})
        EXPECT_EQ(Text(dialog.get(), id), "") << id;
    EXPECT_FALSE(Enabled(dialog.get(), IDOK));
    EXPECT_FALSE(Enabled(dialog.get(), CDialogGridDownload::IDC_DISTRIBUTION));
    // Without a row there is no record, so callers must be ready for null.
    EXPECT_EQ(dialog->GetSelectedRecord(), nullptr);

    FindControl<QCheckBox>(dialog.get(), CDialogGridDownload::IDC_FILTER_STOTO)->click();
    EXPECT_EQ(Column(dialog.get(), CDialogGridDownload::IDC_GRID_LIST, 0),
              (std::vector<std::string>{"Supertoto du week-end"}));
    // An empty QIcon has a fixed cache key, so a different key means that the row carries an icon.
    EXPECT_TRUE(List(dialog.get(), CDialogGridDownload::IDC_GRID_LIST)->topLevelItem(0)->icon(0).cacheKey() !=
                QIcon().cacheKey());
    EXPECT_FALSE(Enabled(dialog.get(), CDialogGridDownload::IDC_DISTRIBUTION));
}

TEST_F(GridDownloadDialogTest, OnlyMatchesWithBothNamesAreListed) {
    // The fourteenth match loses its away team, so it is skipped and the count drops to 14.
    m_centre.draws[0].teams[13].second = "";
    m_centre.draws[0].teams.resize(15);
    auto dialog = Open();
    EXPECT_EQ(Text(dialog.get(), CDialogGridDownload::IDC_MATCHES), "14 matches");
    // The matches keep their own numbers: the last row still says 15 although it is the fourteenth
    // shown.
    EXPECT_EQ(Column(dialog.get(), CDialogGridDownload::IDC_MATCH_LIST, 0).back(), "15");
    // Now the fifteenth match is gone and the fourteenth still lacks a name, which leaves 13.
    m_centre.draws[0].teams.resize(14);
    // The open dialog works on the fetched list, so the changed draw shows after a new download.
    Click(dialog.get(), CDialogGridDownload::IDC_DOWNLOAD_AGAIN);
    EXPECT_EQ(Text(dialog.get(), CDialogGridDownload::IDC_MATCHES), "13 matches");
    EXPECT_EQ(Column(dialog.get(), CDialogGridDownload::IDC_MATCH_LIST, 0),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"}));
    EXPECT_EQ(Column(dialog.get(), CDialogGridDownload::IDC_MATCH_LIST, 2)[0], "-");
}

TEST_F(GridDownloadDialogTest, ArrowKeysAndClicksMoveTheSelection) {
    auto dialog = Open();
    // Shown so that the list can take the focus and its rows have positions to click.
    dialog->show();
    QTreeWidget* list = List(dialog.get(), CDialogGridDownload::IDC_GRID_LIST);
    list->setFocus();
    // Up on the first row stays there; the selection does not wrap to the last.
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(dialog->GetCurrentRow(), 0);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(dialog->GetCurrentRow(), 1);
    EXPECT_EQ(Text(dialog.get(), CDialogGridDownload::IDC_MATCHES), "7 matches");
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(dialog->GetCurrentRow(), 0);
    ClickRow(dialog.get(), 3);
    EXPECT_EQ(dialog->GetCurrentRow(), 3);
    EXPECT_EQ(Text(dialog.get(), CDialogGridDownload::IDC_SELECTED_FRAME), "Grille LotoFoot 15 n°4");
    // Row 3 is the last of four, so Down has nowhere to go.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(dialog->GetCurrentRow(), 3);
    // Rows outside the list change nothing.
    dialog->SelectRow(7);
    dialog->SelectRow(-2);
    EXPECT_EQ(dialog->GetCurrentRow(), 3);

    // A double click takes the row: the draw is downloaded again and the dialog ends.
    ClickRow(dialog.get(), 1, true);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    ASSERT_NE(dialog->GetSelectedRecord(), nullptr);
    // The suffix shows that the record comes from the second download and not from the list.
    EXPECT_EQ(dialog->GetSelectedRecord()->GetName(), "LotoFoot 7 n°4 (à jour)");
}

TEST_F(GridDownloadDialogTest, OkDownloadsALotoFootDrawAgainAndKeepsTheListedOneWhenThatFails) {
    struct Case {
        const char* what;
        int row;
        bool failDraw;
        // Expected requests for a single draw; the list request carries no id and is not counted.
        int drawRequests;
        std::string name;
        std::vector<std::string> messages;
    } cases[] = {
        {"LotoFoot", 0, false, 1, "LotoFoot 15 n°3 (à jour)", {}},
        {"failed download", 0, true, 1, "LotoFoot 15 n°3",
         {"Les pronostics du concours Marvessa associés à cette grille n'ont pu être récupérés probablement à cause "
          "d'un problème internet."}},
        {"Supertoto", 2, false, 0, "Supertoto du week-end", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Forces a fresh list for the case, so that a record refreshed by an earlier case cannot
        // carry its new name over.
        ResetDownloadedGridList();
        m_centre.urls.clear();
        m_box.shown.clear();
        m_centre.failDraw = c.failDraw;
        auto dialog = Open();
        dialog->SelectRow(c.row);
        Click(dialog.get(), IDOK);
        // OK is accepted even when the second download fails: the user gets a message and the
        // listed record is handed back.
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(m_centre.DrawRequests(), c.drawRequests);
        ASSERT_NE(dialog->GetSelectedRecord(), nullptr);
        EXPECT_EQ(dialog->GetSelectedRecord()->GetName(), c.name);
        // The team names must be present whichever way the record was obtained.
        EXPECT_EQ(dialog->GetSelectedRecord()->GetTeamNames().GetHomeName(0), "Home1");
        EXPECT_EQ(Messages(), c.messages);
    }
}

TEST_F(GridDownloadDialogTest, AFailedListKeepsTheListFetchedBefore) {
    m_centre.failAll = true;
    auto dialog = Open();
    EXPECT_EQ(dialog->GetRowCount(), 0);
    EXPECT_FALSE(Enabled(dialog.get(), IDOK));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Aucune grille n'a pu être récupérée du serveur Marvessa"}));
    // A failed first fetch must not mark the list as fetched, or the empty list would pass for an
    // answer.
    EXPECT_FALSE(GetDownloadedGridList().fetched);

    m_centre.failAll = false;
    m_box.shown.clear();
    Click(dialog.get(), CDialogGridDownload::IDC_DOWNLOAD_AGAIN);
    EXPECT_EQ(dialog->GetRowCount(), 4);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Les grilles ont été correctement récupérées."}));

    // A failed or empty answer leaves every record as it was.
    for (bool fail : {true, false}) {
        // The first pass fails to connect. The second connects but gets an empty body, since the
        // draws are cleared then; both must give the same message and keep the four rows.
        m_centre.failAll = fail;
        if (!fail) m_centre.draws.clear();
        m_box.shown.clear();
        Click(dialog.get(), CDialogGridDownload::IDC_DOWNLOAD_AGAIN);
        EXPECT_EQ(Messages(), (std::vector<std::string>{"Aucune grille n'a pu être récupérée du serveur Marvessa"}));
        EXPECT_EQ(dialog->GetRowCount(), 4);
        EXPECT_EQ(GetDownloadedGridList().records[0].GetName(), "LotoFoot 15 n°3");
    }
}

TEST_F(GridDownloadDialogTest, TheDistributionShowsTheDrawsOwnMatches) {
    // Deliberately different from the 7 matches of the draw in row 1, so that the two counts can
    // be told apart.
    SetNbMatch(12);
    auto dialog = Open();
    dialog->SelectRow(1);
    std::string title;
    int matchesWhileShown = 0;
    // Queued before the click, which blocks while the distribution window is modal. The count has
    // to be read inside the window's lifetime.
    QTimer::singleShot(0, [&] {
        QWidget* shown = QApplication::activeModalWidget();
        // If no window opened, the title stays empty and the check after the click fails.
        if (!shown) return;
        title = shown->windowTitle().toStdString();
        matchesWhileShown = GetNbMatch();
        shown->close();
    });
    Click(dialog.get(), CDialogGridDownload::IDC_DISTRIBUTION);
    EXPECT_EQ(title, "Répartition en pourcentages des pronostics");
    EXPECT_EQ(matchesWhileShown, 7);
    // The dialog switches the global match count to the draw's own for the chart, then must
    // restore the user's 12.
    EXPECT_EQ(GetNbMatch(), 12);
}

TEST_F(GridDownloadDialogTest, Screenshot) {
    auto dialog = Open();
    dialog->show();
    // Checks nothing by itself: it leaves a picture in the test's temporary folder.
    dialog->grab().save(QString::fromStdString(testing::TempDir() + "grid_download_dialog.png"));
}

}  // namespace
