#pragma once
#include <QIcon>
#include <cstdint>
#include <string>
#include <vector>

#include "infra/livescore.h"
#include "ui/bitmap_controls.h"
#include "ui/localised_dialog.h"

class CMouseForwarder;
class CRegistrySettings;
class CScoreboardCtrl;
class CSystemDocument;
class QCheckBox;
class QPushButton;
class QTreeWidget;

// Play the goal sound on every goal of the LiveScore window: registry value "GoalSound",
// read at start and written at exit by the main window.
bool GetGoalSound();
void SetGoalSound(bool on);
void LoadGoalSound(const CRegistrySettings& settings);
void SaveGoalSound(const CRegistrySettings& settings);

// The matches of the current draw followed live. While started, it asks the maker's server
// at the period the server sets, turns the scores into the document's result grid, copies
// the official payouts into the document and shows what the user's system would win. The
// requests run in a loop inside the dialog that pumps the window's events and sleeps 20 ms a
// pass. Fixed French texts.
class CDialogLiveScore : public CLocalisedDialog, public CBannerClickHandler {
    Q_OBJECT
public:
    enum : int {
        IDD = 196,
        IDC_BUTTON_TEST = 1024,
        IDC_LIST_RANKS = 1025,
        IDC_LIST_PAYOUTS = 1026,
        IDC_BUTTON_REFRESH = 1028,
        IDC_BUTTON_ESTIMATOR = 1029,
        IDC_BUTTON_CONCOURS = 1030,
        IDC_BUTTON_START = 1122,
        IDC_SCOREBOARD = 1498,
        IDC_BANNER_AD2 = 1501,
        IDC_BANNER_AD1 = 1502,
        IDC_BANNER_AD3 = 1503,
        IDC_CHECK_GOAL_SOUND = 1567,
    };
    // Indexes in the lists' images.
    enum : int { kImageOfficial = 6, kImageEstimated = 7 };
    static constexpr uint32_t kPassMs = 20;
    // "Rafraîchir" never asks the server sooner than this after the last request.
    static constexpr uint32_t kRefreshGapMs = 10000;
    static constexpr const char* kSoundFile = "goal.mp3";

    // The document is not owned. soundFolder holds the goal sound (the installation's
    // "Sounds" folder).
    CDialogLiveScore(CSystemDocument& doc, const std::string& soundFolder, QWidget* parent = nullptr);
    ~CDialogLiveScore() override;

    std::string GetSectionName() const override { return "DialogLiveScore"; }
    void FillTexts() override {}
    void ApplyTexts() override {}

    void OnButtonStartStop();
    void OnButtonRefresh();
    void OnCheckGoalSound();
    void OnButtonTest();
    void OnButtonEstimator();
    void OnButtonConcours();
    void OnBannerClick(CBitmapStateControl* banner) override;

    // Runs until stopped, closed, paused for another window or switched off by the server.
    // first asks the server for everything on the first request that it answers.
    void RefreshLoop(int first);
    // The user's system tested against the live result: grids per number of good results and
    // the winnings, into the lists and the document's table of grids by errors.
    void UpdateLiveRanks();

    bool IsRunning() const { return m_running != 0; }
    const std::string& GetSoundFolder() const { return m_soundFolder; }
    uint32_t GetNextUpdateTime() const { return m_nextUpdateTime; }
    uint32_t GetLastUpdateTime() const { return m_lastUpdateTime; }
    CLiveScoreClient& GetLiveData() { return m_live; }
    CScoreboardCtrl* GetScoreboard() const { return m_scoreboard; }

protected:
    void OnInitDialog() override;
    void done(int result) override;

    // The windows opened on the live result, the loop paused around them.
    virtual void RunTestDialog();
    virtual void RunEstimatorDialog();
    virtual void RunConcoursDialog();

private:
    void BuildControls();
    template <class Run>
    void Paused(Run run);
    void Pump();
    // One request and what its answer changes.
    void Update();
    void CopyOfficialPayouts();
    void SetPayoutsColumn(const std::string& title, int image);
    void SetRefreshEnabled(bool enabled);
    bool HasOfficialPayouts() const;

    CSystemDocument* m_doc;
    CLiveScoreClient m_live;
    int m_running = 0;
    int m_first = 0;
    bool m_inLoop = false;
    uint32_t m_nextUpdateTime = 0;
    uint32_t m_lastUpdateTime = 0;
    bool m_goalSound = false;
    std::string m_soundFolder;
    std::vector<QIcon> m_images;

    CScoreboardCtrl* m_scoreboard = nullptr;
    QTreeWidget* m_ranksList = nullptr;
    QTreeWidget* m_payoutsList = nullptr;
    QPushButton* m_startButton = nullptr;
    QPushButton* m_refreshButton = nullptr;
    QCheckBox* m_goalSoundBox = nullptr;
    CBitmapStateControl* m_banners[3] = {};
    CMouseForwarder* m_forwarder = nullptr;
};

// The banners' pictures, registered once.
void RegisterLiveScorePictures();
