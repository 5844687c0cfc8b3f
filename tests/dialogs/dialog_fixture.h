#pragma once
// What the condition dialog tests share: a small game, its union grids, a progress window
// that can be told to cancel, the recording message box and a few ways to drive controls.
#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "base/progress.h"
#include "base/text_manager.h"
#include "model/grid.h"
#include "model/grid_factory.h"
#include "model/grid_info.h"
#include "platform/message_box.h"
#include "ui/localised_dialog.h"
#include "ui/spin_button_ctrl.h"

namespace dialogtest {

// A LotoFoot draw of n matches, n made the game's number, whose players favour "1" on even
// matches and "2" on odd ones.
inline void LoadTestDraw(CGridInfo& record, int n) {
    SetNbMatch(n);
    std::string repartition;
    for (int m = 0; m < n; ++m) {
        if (m) repartition += "-";
        repartition += m % 2 ? "20.4;25.2;54.4" : "61.6;22.1;16.3";
    }
    record.SetAll(12, 3, n == 7 ? "LF7" : "LF15", "Test", n, 1.0f, "Football", "12/01/2027", "15:00", repartition,
                  800000, "10/01/2027 09:30");
}

// Counts the tasks that opened a progress window; cancels when asked to.
struct ProgressProbe {
    int started = 0;
    bool cancel = false;
};

class ProbeProgress : public CNullProgress {
public:
    explicit ProbeProgress(ProgressProbe* probe) : m_probe(probe) {}
    void Start() override { ++m_probe->started; }
    bool IsCancelled() const override { return m_probe->cancel; }

private:
    ProgressProbe* m_probe;
};

class DialogTest : public testing::Test {
protected:
    void SetUp() override {
        CTextManager::DeleteInstance();
        ResetGridSettings();
        SetMessageBox(&box);
        SetProgressFactory([this] { return std::make_unique<ProbeProgress>(&progress); });
    }
    void TearDown() override {
        SetProgressFactory(nullptr);
        SetMessageBox(nullptr);
        ResetGridSettings();
        CTextManager::DeleteInstance();
    }

    // Every single grid of an n-match game: 3^n grids, "1" on match 0 changing fastest.
    void MakeUnion(int n) {
        SetNbMatch(n);
        CGrid all;
        for (int m = 0; m < n; ++m) all.SetSignSet(m, SIGN_ALL);
        unionGrids = DevelopGrid(all, false);
    }

    static void Type(QWidget* dialog, int id, const std::string& text) {
        auto* edit = FindControl<QLineEdit>(dialog, id);
        ASSERT_NE(edit, nullptr) << id;
        edit->clear();
        QTest::keyClicks(edit, QString::fromStdString(text));
    }
    static std::string Text(QWidget* dialog, int id) { return GetControlText(FindControl(dialog, id)).toStdString(); }
    static void Click(QWidget* dialog, int id) {
        auto* button = FindControl<QAbstractButton>(dialog, id);
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    static void Spin(QWidget* dialog, int id, int delta) {
        auto* spin = FindControl<CSpinButtonCtrl>(dialog, id);
        ASSERT_NE(spin, nullptr) << id;
        QTest::mouseClick(delta > 0 ? spin->UpButton() : spin->DownButton(), Qt::LeftButton);
    }
    // A picture of the dialog to look at by hand.
    static void Screenshot(QWidget* dialog, const std::string& name) {
        dialog->grab().save(QString::fromStdString(testing::TempDir() + name + ".png"));
    }

    CRecordingMessageBox box;
    ProgressProbe progress;
    CPackedGridList unionGrids;
};

}  // namespace dialogtest
