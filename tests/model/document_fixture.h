#pragma once
// The setting shared by the document and save file tests: process-wide values back to
// their defaults, a progress window that counts its tasks and can cancel, and a small
// precomputed-systems file.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "base/display_scales.h"
#include "base/progress.h"
#include "base/text_manager.h"
#include "condition_fixture.h"
#include "model/grid.h"
#include "model/grid_factory.h"
#include "model/reductor.h"
#include "model/system_document.h"
#include "model/systems_library.h"
#include "platform/archive.h"
#include "platform/message_box.h"

namespace doctest {

class CountingProgress : public CNullProgress {
public:
    CountingProgress(int& starts, bool cancel) : m_starts(starts), m_cancel(cancel) {}
    void Start() override { ++m_starts; }
    bool IsCancelled() const override { return m_cancel; }

private:
    int& m_starts;
    bool m_cancel;
};

class DocumentTest : public testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        SetMessageBox(&box);
        SetProgressFactory([this] { return std::make_unique<CountingProgress>(progressStarts, cancelProgress); });
        dir = std::filesystem::temp_directory_path() /
              ("korvella_doc_" + std::to_string(::getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        SetProgressFactory(nullptr);
        SetMessageBox(nullptr);
        std::filesystem::remove_all(dir);
        ResetAll();
    }
    static void ResetAll() {
        ResetGridSettings();
        ResetDocumentSettings();
        ResetReductorSettings();
        ResetDisplayScales();
        GetSystemsLibrary().Clear();
        // Other suites drop every text; the program registers the factory's once, at start.
        CTextManager::DeleteInstance();
        CLotoFootGridFactory{};
    }

    // The library with one stored system: three doubles at N-1 in two grids (000 and 111),
    // from which the systems of more doubles are derived.
    void LoadThreeDoublesLibrary() {
        CArchive ar;
        ar << int32_t{1} << int32_t{1} << int32_t{0} << int32_t{3} << int32_t{2};
        ar << uint32_t{0} << uint32_t{0b010101};
        const std::string path = (dir / "Korvella.dat").string();
        CArchive::WriteFile(path, ar.TakeBytes());
        ASSERT_TRUE(GetSystemsLibrary().Load(path));
    }

    std::string PathOf(const std::string& name) const { return (dir / name).string(); }

    CRecordingMessageBox box;
    int progressStarts = 0;
    bool cancelProgress = false;
    std::filesystem::path dir;
};

// One letter per match as in the condition tests; the rest of the 16 matches keep what a
// cleared grid holds.
inline void SetLetters(CGrid& grid, const std::string& letters) {
    grid.Clear();
    for (size_t m = 0; m < letters.size(); ++m) grid.SetSignSet(static_cast<int>(m), condtest::SetOfLetter(letters[m]));
}

inline CGrid Grid(const std::string& letters) {
    CGrid g;
    SetLetters(g, letters);
    return g;
}

// Every target lies within k matches of one of the grids.
inline bool Covers(const CPackedGridList& grids, const CPackedGridList& targets, int k) {
    for (const CPackedGrid* t : targets) {
        bool covered = false;
        for (const CPackedGrid* g : grids)
            if (t->IsWithinPacked(*g, k)) {
                covered = true;
                break;
            }
        if (!covered) return false;
    }
    return true;
}

}  // namespace doctest
