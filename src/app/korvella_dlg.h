#pragma once
#include <QPointer>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/main_texts.h"
#include "ui/localised_dialog.h"

class CBitmapStatic;
class CFile;
class CGrid;
class CGridInfo;
class CLotoFootClient;
class CReductorEngine;
class CSystemDocument;
class CTeamNames;
class CGridSignEditor;
class CMainMenu;
class CMouseForwarder;
class CRegistrySettings;
class QAction;
class QComboBox;
class QTreeWidget;

// The About box: the icon, the product with its version, the maker, and OK.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    enum : int { IDD = 100, IDC_ICON = 1200, IDC_PRODUCT = 1201, IDC_MAKER = 1202 };
    explicit CAboutDlg(QWidget* parent = nullptr);
};

// The path named by a command line: between double quotes (cut at the last quote, the first
// character dropped), or the whole text when it holds no quote.
std::string PathFromCommandLine(const std::string& commandLine);

// The main window: the four steps of building a system, its menus and its synthesis.
class CKorvellaDlg : public CLocalisedDialog {
    Q_OBJECT
public:
    enum : int { IDD = 102, IDM_ABOUTBOX = 16 };

    explicit CKorvellaDlg(QWidget* parent = nullptr);
    ~CKorvellaDlg() override;

    std::string GetSectionName() const override { return "KRVA"; }
    void FillTexts() override { RegisterTexts(); }
    void RegisterTexts();
    void ApplyTexts() override;

    void SetCommandLine(std::string commandLine) { m_commandLine = std::move(commandLine); }

    // Runs the command of a control or a menu entry; false when the id has no command.
    bool RunCommand(int id);
    bool HasCommand(int id) const { return m_commands.count(id) != 0; }

    // save: take the controls' values into the document; otherwise bring every control and
    // menu entry in line with the document and mark the system as modified.
    bool RefreshData(bool save);
    void ResetNewDocument();
    void TransferTeamNames(bool save);
    void ShowModeControls(int mode);
    void UpdateSignButtons();
    void UpdateTitle();
    void LoadAllSettings(const CRegistrySettings& settings);
    void SaveAllSettings(const CRegistrySettings& settings);
    // The system menu's About entry; other ids do nothing here.
    void OnSysCommand(int id);

    // The shut-down sequence; runs once, when the dialog ends. False, with the window left
    // open, when the user wanted the system saved and it was not.
    bool ShutDown();

    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    int32_t GetQuickEntryPosition() const { return m_quickEntry; }
    const std::string& GetFileName() const { return m_fileName; }
    const std::string& GetInstallFolder() const { return m_installFolder; }
    CMainMenu* GetMenu() const { return m_menu.get(); }
    CGridSignEditor* GetGridEditor() const { return m_editor; }
    CSystemDocument& GetDocument() const { return *m_document; }
    CLotoFootClient& GetServerClient() const { return *m_serverClient; }
    void AttachDocument();
    // A draw record with a distribution, an id and a LotoFoot game type.
    static bool IsLotoFootRecord(const CGridInfo& record);

    // ---- Generator grid and matches ----
    void OnQuickEntry(bool sign1, bool signN, bool sign2);
    void OnQuickEntryBack();
    void OnResetGenerator();
    void OnAddRandom(int k);
    void OnFillRandom();
    void ChangeMatchCount(int n);
    void SetMatchCount(int n);
    void OnEraseTeamNames();
    void DownloadTeamNames(const std::string& address, int32_t matches, int32_t form);
    void OnDownloadGrid();
    void OnUpdateGrid();
    void OnExpertMode();
    void OnModeCombinations();
    void OnModeExpert();
    void OnLanguage(int language);

    // ---- Files ----
    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    // True when the system was written.
    bool OnFileSaveAs();
    void OnFileExit();
    // The save question before the system on screen is replaced or the program ends: false
    // when the user asked for a save that did not happen (Save as cancelled or failed), so
    // the caller stays where it is.
    bool SaveBeforeLeaving();
    // Reads a save file of the given version; the current system is replaced only when the
    // whole file reads, and then true.
    bool LoadFile(const std::string& path, int32_t version = 7);
    // The grid download dialog; true with the chosen record on OK.
    bool RunGridDownloadDialog(CGridInfo& selected);

    // ---- Filters, reduction and the final system (korvella_dlg_final_commands.cpp) ----
    void OpenGridEditor();
    void OnPercentages();
    void OnFilterSigns();
    void OnFilterCombinations();
    void OnFilterPreferences();
    void OnFilterOdds();
    void OnFilterGridSets();
    void OnFilterEstimation();
    void OnFilterContest();
    void OnApplyFilters();
    void OnResetFilters();
    void SetGuaranteeLevel(int level);
    void SetReductionKind(int kind);
    void OnGoalCoverage();
    void OnGoalWanted();
    void OnWantedChanged();
    void OnHScroll();
    void OnCoveragePlus();
    void OnCoverageMinus();
    void OnButtonReduce();
    void OnReductionEnhance();
    void OnReductionParameters();
    void FillSystemsList();
    void OnFinalise();
    void ShowCoupons(int print);
    void OnRecombineMultiples();
    void OnTest();
    void OnMultiplePlayers();
    void OnEditFinalGrids();
    void OnSignDistribution();
    void OnWinningsDistribution();
    void OnExportCsv();
    void OnExportCoupons();
    void OnExportAdvanced();
    void OnLiveScore();
    void OnWinningsEstimation();
    void OnContestResults();
    void SetGridPrice(float price);
    void OnOtherPrice();
    void OnDisplaySettings();
    void OnMultipleImport();
    void OnFilterSynthesis();
    void OpenHelpPage();
    void OpenNewsPage();
    void OnAbout();
    // The number of grids of the reduced system as played, -1 while not computed.
    int32_t GetPlayedCount() const;

    // Controls by their id.
    static int HomeEditId(int match) { return match == 0 ? 1015 : 1027 + match - 1; }
    static int AwayEditId(int match) { return 1042 + match; }

public slots:
    void done(int result) override;

protected:
    void OnInitDialog() override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildTemplate();
    // Places the generator grid, its team names and every control below them at the
    // current display scales.
    void LayOutGridColumn();
    void BuildCommandMap();
    void AddCommand(int id, std::function<void()> handler);
    void ConnectControls();
    void OnMenuTriggered(QAction* action);
    void OnGeneratorClick(int x, int y);
    void RegisterFinalCommands();
    // A yes/no question; true for yes.
    bool Ask(const std::string& key);
    void Message(const std::string& text, unsigned type = 0);
    void SetText(int id, const std::string& text);
    void EnableControl(int id, bool enable);
    void ShowControl(int id, bool show);
    void CheckControl(int id, bool check);
    void ApplyMenuStates(int64_t total, int32_t reduced, bool lotoFoot);
    bool WriteSystemFile(const std::string& path);
    void LoadSystemsLibrary();
    static std::string FormatText(const std::string& format, const std::string& value);
    // The document's life: made at start, by New and by Open; deleted at the end.
    void NewDocument();
    void DeleteDocument();
    // Computes the reduction when nothing is played yet; true when grids are played then.
    bool ReduceFirst();
    // Edits a clone of the condition in its dialog and takes it back on OK.
    template <class TCondition, class TMakeDialog>
    void EditCondition(TCondition& condition, bool assignAlways, TMakeDialog makeDialog);
    // Whether the draw record allows the estimation and contest filters; says why not.
    bool RecordFiltersAvailable();
    void SetGoalMode(int mode);
    void StepCoverage(int step);
    void RunUnderReductionProgress(const std::function<void()>& work);
    void ExportText(const std::string& typeText, const std::string& fileName,
                    void (*write)(CFile&, CSystemDocument&));

    CKorvellaTexts m_texts;
    std::unique_ptr<CSystemDocument> m_document;
    std::unique_ptr<CLotoFootClient> m_serverClient;
    CGrid* m_generatorGrid = nullptr;
    CGrid* m_resultGrid = nullptr;
    CTeamNames* m_teamNames = nullptr;
    CReductorEngine* m_engine = nullptr;
    std::unique_ptr<CMainMenu> m_menu;
    std::map<int, std::function<void()>> m_commands;
    QWidget* m_client = nullptr;
    int m_rightBottom = 0;  // dialog units
    CGridSignEditor* m_editor = nullptr;
    CBitmapStatic* m_numbers = nullptr;
    QComboBox* m_matchCount = nullptr;
    QTreeWidget* m_systemsList = nullptr;
    CMouseForwarder* m_forwarder = nullptr;
    std::string m_commandLine;

    int32_t m_wanted = 0;
    bool m_expertMode = false;
    bool m_modified = false;
    bool m_refreshing = false;
    bool m_shutDown = false;
    // Set by New: the file name is only proposed, so Save asks for the file.
    bool m_saveNeedsName = false;
    std::string m_installFolder;
    int32_t m_quickEntry = 0;
    std::string m_fileName;
};
