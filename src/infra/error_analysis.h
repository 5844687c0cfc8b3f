#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model/grid.h"
#include "model/grid_list.h"

class CSystemDocument;

// Where the errors of a system against a result come from: the finalised prediction, the
// added grids and every active filter, each with the number of errors it costs, and the
// bounds of the errors of the best grid the system can hold. The reduction and the
// finalisation are left out. The document is only read.
class CErrorAnalysis {
public:
    // Value rows are padded with dots to this many characters, so the name column always
    // shows a dotted leader.
    static constexpr size_t kNameWidth = 256;

    struct Row {
        std::string name;
        bool hasValue = false;
        int32_t value = 0;
    };

    // Both must outlive the analysis.
    CErrorAnalysis(CSystemDocument& doc, const CGrid& result);

    // The best grid: the result where the generator grid holds its sign, the generator
    // grid's signs elsewhere; and its single grids.
    void BuildBestGrids();
    // BuildBestGrids, then every row.
    void Run();

    // A value row: the name padded with dots, the value shown with a tick or a cross.
    void AddRow(const std::string& name, int32_t value);
    // A row with a name only: a header, or a blank row for "".
    void AddTextRow(const std::string& name);

    const std::vector<Row>& GetRows() const { return m_rows; }
    const CGrid& GetBestGrid() const { return m_bestGrid; }
    const CPackedGridList& GetBestGrids() const { return m_bestGrids; }
    int32_t GetUnsetCount() const { return m_unset; }

private:
    // A criterion of the estimation or contest filters: 0 when passed, else n.
    void AddCriterionRow(const std::string& name, bool passed, bool& failed);
    int32_t AnalyseFinalisedPrediction();
    void AnalyseAddedGrids();
    void Analyse1X2();
    void AnalyseCombinations();
    void AnalysePreferences();
    void AnalyseOdds();
    void AnalyseGridSets();
    void AnalyseEstimation();
    void AnalyseContest();

    CSystemDocument& m_doc;
    CGrid m_result;
    CGrid m_bestGrid;
    CPackedGridList m_bestGrids;
    int32_t m_unset = 0;
    int32_t m_min = 0;
    int32_t m_max = 0;
    std::vector<Row> m_rows;
};
