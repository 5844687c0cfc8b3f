/*
 * Checks how the draw download client builds its addresses, reads grid elements out of an answer
 * and reports failure, against a fake session with one prepared response. Draws are described as
 * CFakeDraw values and turned into server text by the support helpers, so the same data serves as
 * answer and as expectation. The central rule is that a record changes only after a usable answer;
 * the tests therefore fill records first and compare them afterwards. Session, settings store and
 * progress factory are process-wide and are removed after each test.
 */
#include "infra/lotofoot_client.h"

#include <gtest/gtest.h>

#include "base/progress.h"
#include "base/registry_settings.h"
#include "model/grid.h"
#include "model/grid_info.h"
#include "platform/cp1252.h"
#include "platform/settings_store.h"
#include "support/fake_draw.h"

namespace {

// Answers every request with one prepared response.
class CFakeSession : public IHttpSession {
public:
    HttpResponse Get(const HttpRequest& request) override {
        requests.push_back(request);
        // Stands in for the waiting of a real transfer by calling the pump once per request. The
        // test is needed because calling an empty std::function throws.
        if (request.pump) request.pump();
        return response;
    }
    HttpResponse response;
    std::vector<HttpRequest> requests;
};

class CCountingProgress : public CNullProgress {
public:
    // Holds a reference to a counter owned by the test, because the factory makes new progress
    // objects and a count kept inside one would be lost with it.
    explicit CCountingProgress(int& pumps) : m_pumps(pumps) {}
    void PumpMessages() override { ++m_pumps; }

private:
    int& m_pumps;
};

CFakeDraw Draw(int32_t id, const std::string& name) {
    CFakeDraw d;
    d.id = id;
    d.id715 = id + 1000;
    d.name = name;
    d.timestamp = 5;
    // Three matches, one with a name outside ASCII. ARefusedElementIsNoSuccess removes one of them
    // to get an element that is refused.
    d.teams = {{"Lens", "Metz"}, {"Nîmes", "Brest"}, {"Lyon", "Nice"}};
    return d;
}

class LotoFootClientTest : public testing::Test {
protected:
    void SetUp() override {
        ResetGridSettings();
        SetHttpSession(&m_session);
        SetSettingsStore(&m_store);
        // Starts each test with a successful but empty answer, which holds no element to read.
        Answer(200, "");
    }
    void TearDown() override {
        SetHttpSession(nullptr);
        SetSettingsStore(nullptr);
        SetProgressFactory(nullptr);
        ResetGridSettings();
    }
    void Answer(int32_t status, const std::string& body, HttpResponse::Error error = HttpResponse::Error::None) {
        m_session.response.error = error;
        m_session.response.status = status;
        m_session.response.body = cp1252::FromUtf8(body);
    }
    // A record that was downloaded once, to see that a failure leaves it alone.
    static CGridInfo Downloaded(int32_t id, const std::string& name) {
        CGridInfo record;
        // Reads the fields directly, without client or session, so preparing a record adds nothing
        // to the recorded requests.
        EXPECT_TRUE(record.ReadServerText(FakeGridFields(Draw(id, name))));
        return record;
    }
    static void ExpectSame(const CGridInfo& a, const CGridInfo& b) {
        // The download date is compared on its own, so that a record which kept its content but
        // got a new date is noticed too.
        EXPECT_FALSE(a.IsDifferent(b));
        EXPECT_EQ(a.GetDownloadDate(), b.GetDownloadDate());
    }

    CFakeSession m_session;
    CMemorySettingsStore m_store;
    CLotoFootClient m_client{"http://127.0.0.1:9000"};
};

TEST_F(LotoFootClientTest, RequestsTheListAndOneDrawByItsIdTimestampAndType) {
    EXPECT_EQ(m_client.BuildUrl("/x.php?&a=1"), "http://127.0.0.1:9000/x.php?&a=1&v=2");

    int pumps = 0;
    SetProgressFactory([&pumps] { return std::make_unique<CCountingProgress>(pumps); });
    CGridInfo records[2];
    m_client.DownloadGridList(2, records);
    CGridInfo record = Downloaded(42, "Loto");
    // A negative timestamp goes into the address as an unsigned 32-bit number: 4294967296 - 2 =
    // 4294967294.
    record.SetTimestamp(-2);
    m_client.DownloadGrid(record);

    ASSERT_EQ(m_session.requests.size(), 2u);
    EXPECT_EQ(m_session.requests[0].url, "http://127.0.0.1:9000/fr/lotofoot/mv_download_center.php?&v=2");
    EXPECT_EQ(m_session.requests[1].url,
              "http://127.0.0.1:9000/fr/lotofoot/mv_download_center.php?&id=42&timestamp=4294967294&type=LF15&v=2");
    for (const HttpRequest& r : m_session.requests) {
        EXPECT_EQ(r.agent, "LotoFootClient");
        EXPECT_EQ(r.connectTimeoutMs, 15000);
        EXPECT_EQ(r.connectRetries, 3);
    }
    // The waits pumped through the progress interface.
    EXPECT_EQ(pumps, 2);
}

TEST_F(LotoFootClientTest, TheGameTypeIsEncodedSoItCannotAddParameters) {
    CFakeDraw d = Draw(7, "Autre");
    // The ampersand and equals sign would otherwise start a parameter of their own. The accented
    // letter becomes %E9, its single code page 1252 byte, and not the two bytes of UTF-8.
    d.type = "Stoto&v=9 é";
    CGridInfo record;
    ASSERT_TRUE(record.ReadServerText(FakeGridFields(d)));
    record.SetTimestamp(5);
    m_client.DownloadGrid(record);
    ASSERT_EQ(m_session.requests.size(), 1u);
    EXPECT_EQ(m_session.requests[0].url,
              "http://127.0.0.1:9000/fr/lotofoot/mv_download_center.php?&id=7&timestamp=5&type=Stoto%26v%3D9%20%E9&v=2");
}

TEST_F(LotoFootClientTest, AGridTypedByTheUserMakesNoRequest) {
    // The record was never filled from the server, so there is no draw to ask for: the call
    // returns false before reaching the session.
    CGridInfo record;
    EXPECT_FALSE(m_client.DownloadGrid(record));
    EXPECT_TRUE(m_session.requests.empty());
}

TEST_F(LotoFootClientTest, ReadsAtMostTheMaximumAndIgnoresWhatLiesAroundTheElements) {
    // Three complete elements with text around them, and a stray opening "<grid" in front of the
    // third.
    Answer(200, "<html>junk</html>\r\n" + FakeGridElement(Draw(1, "Premier")) + "between" +
                    FakeGridElement(Draw(2, "Deuxième")) + "<grid" + FakeGridElement(Draw(3, "Troisième")) + "end");
    CGridInfo records[3];
    // One record more than the maximum passed below; its name shows whether the client wrote past
    // the two it was allowed.
    records[2] = Downloaded(9, "kept");
    EXPECT_EQ(m_client.DownloadGridList(2, records), 2);
    EXPECT_EQ(records[0].GetId(), 1);
    EXPECT_EQ(records[0].GetName(), "Premier");
    // The answer came in code page 1252.
    EXPECT_EQ(records[1].GetName(), "Deuxième");
    EXPECT_EQ(records[2].GetName(), "kept");

    Answer(200, "no element here");
    const CGridInfo before = records[0];
    // An answer without elements counts as zero draws read, and the records are not cleared.
    EXPECT_EQ(m_client.DownloadGridList(3, records), 0);
    ExpectSame(records[0], before);
}

TEST_F(LotoFootClientTest, ARefusedElementIsNoSuccess) {
    CGridInfo record = Downloaded(42, "Loto");
    CFakeDraw twoMatches = Draw(42, "Loto");
    twoMatches.teams.pop_back();
    Answer(200, FakeGridElement(twoMatches));
    // The transfer succeeded and an element was found, so the result must come from the reading of
    // the record and not from the status alone. The record keeps its three matches.
    EXPECT_FALSE(m_client.DownloadGrid(record));
    EXPECT_EQ(record.GetMatchCount(), 3);

    CFakeDraw renamed = Draw(42, "Loto du samedi");
    Answer(200, FakeGridElement(renamed));
    EXPECT_TRUE(m_client.DownloadGrid(record));
    EXPECT_EQ(record.GetName(), "Loto du samedi");
}

TEST_F(LotoFootClientTest, FailuresAndErrorPagesLeaveEveryRecordAsItWas) {
    // The first element has the id of the record tested below but another name, so a client that
    // read it by mistake would change the record and be caught.
    const std::string elements = FakeGridElement(Draw(42, "Nouveau")) + FakeGridElement(Draw(43, "Autre"));
    struct Case {
        const char* what;
        int32_t status;
        HttpResponse::Error error;
    };
    const Case cases[] = {
        {"refused", 0, HttpResponse::Error::Connect},
        {"broken off", 200, HttpResponse::Error::Failed},
        {"timed out", 200, HttpResponse::Error::Timeout},
        {"too large", 200, HttpResponse::Error::TooLarge},
        {"server error", 500, HttpResponse::Error::None},
        {"not found", 404, HttpResponse::Error::None},
    };
    for (const Case& c : cases) {
        // The partial body of a failed transfer holds elements: it must not be read.
        Answer(c.status, elements, c.error);
        // Built again for each case, so that one failure cannot hide behind the state left by the
        // one before.
        CGridInfo records[2] = {Downloaded(42, "Ancien"), Downloaded(50, "Ancien 2")};
        const CGridInfo before0 = records[0], before1 = records[1];
        EXPECT_EQ(m_client.DownloadGridList(2, records), 0) << c.what;
        EXPECT_FALSE(m_client.DownloadGrid(records[0])) << c.what;
        ExpectSame(records[0], before0);
        ExpectSame(records[1], before1);

        std::string text = "kept";
        // The text is an output argument and must keep its old content when the call fails.
        EXPECT_FALSE(m_client.ReadUrlContent("http://127.0.0.1:9000/x", text)) << c.what;
        EXPECT_EQ(text, "kept");
    }
}

TEST_F(LotoFootClientTest, TheServerSiteComesFromTheRegistryWithoutItsTrailingSlash) {
    // The store is still empty here, so this is the built-in default; the setting written next
    // replaces it and loses both of its trailing slashes.
    EXPECT_EQ(GetServerSite(), "https://korvella.example");
    GetProgramSettings().WriteString("ServerSite", "http://127.0.0.1:8080//");
    EXPECT_EQ(GetServerSite(), "http://127.0.0.1:8080");
}

}  // namespace
