/*
 * Drives the real Qt file dialogs without a person. A dialog blocks its caller, so a test
 * schedules an action first and makes the blocking call afterwards; the action then runs from a
 * timer inside the dialog's event loop and types a path, clicks or rejects. The fixture installs
 * the Qt dialogs and a recording message box as the global services behind CImportExport.
 */
#include "ui/file_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

#include "platform/message_box.h"

namespace fs = std::filesystem;

namespace {

// Waits for the next file dialog to show, then lets the action answer it.
void WhenDialogShows(std::function<void(QFileDialog*)> action) {
    // The action is captured by value, since the timer fires after this function has returned.
    // While another widget, or none, is modal, it tries again 10 ms later.
    QTimer::singleShot(10, [action] {
        if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            action(d);
        } else {
            WhenDialogShows(action);
        }
    });
}

void ChooseFile(QFileDialog* d, const std::string& path) {
    // Typed into the name box and confirmed with the dialog's own button, as a person would.
    // A missing part fails the test and closes the dialog, so the test cannot hang.
    auto* name = d->findChild<QLineEdit*>("fileNameEdit");
    // A save dialog confirms with Save and an open dialog with Open, so the button is looked up by
    // the accept mode.
    auto* buttons = d->findChild<QDialogButtonBox*>();
    QPushButton* ok = buttons ? buttons->button(d->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                                           : QDialogButtonBox::Open)
                              : nullptr;
    if (!name || !ok) {
        ADD_FAILURE() << "no name box or confirm button";
        d->reject();
        return;
    }
    name->setText(QString::fromStdString(path));
    ok->click();
}

class QtFileDialogsTest : public testing::Test {
protected:
    void SetUp() override {
        SetFileDialogs(&dialogs);
        SetMessageBox(&box);
        CTextManager::DeleteInstance();
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        dir = fs::temp_directory_path() / ("korvella_fd_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        // The globals point at members of this fixture, so they are cleared before those members
        // are destroyed.
        SetMessageBox(nullptr);
        SetFileDialogs(nullptr);
        CTextManager::DeleteInstance();
    }
    CQtFileDialogs dialogs;
    CRecordingMessageBox box;
    fs::path dir;
};

TEST(QtFilter, TurnsTheFrameworkFilterIntoQtFilters) {
    // Labels and patterns alternate between the bars. A pattern already in its label is not added
    // twice; "Texts" has none, so its two are appended in brackets, with a space for the
    // semicolon.
    EXPECT_EQ(CQtFileDialogs::ToQtFilter("Korvella system (*.krva)|*.krva||"), "Korvella system (*.krva)");
    EXPECT_EQ(CQtFileDialogs::ToQtFilter("Texts|*.txt;*.csv|All (*.*)|*.*||"), "Texts (*.txt *.csv);;All (*.*)");
    EXPECT_EQ(CQtFileDialogs::ToQtFilter(""), "");
}

TEST_F(QtFileDialogsTest, SaveReopensAfterNoWithTheSameFilter) {
    const std::string existing = (dir / "old.krva").string();
    std::ofstream(existing) << "x";
    const std::string fresh = (dir / "new").string();  // the default extension is added

    std::vector<QString> filters;
    WhenDialogShows([&](QFileDialog* d) {
        filters.push_back(d->nameFilters().join(";;"));
        EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(d->directory().absolutePath().toStdString(), fs::canonical(dir).string());
        EXPECT_EQ(d->defaultSuffix(), "krva");
        QWidget* w = d;
        w->grab().save("/tmp/korvella_save_dialog.png");
        ChooseFile(d, existing);
        // Scheduled after the click, so it waits for the second dialog, which opens once the
        // overwrite question is answered No.
        WhenDialogShows([&](QFileDialog* again) {
            filters.push_back(again->nameFilters().join(";;"));
            ChooseFile(again, fresh);
        });
    });
    box.answers = {IDNO};
    CImportExport ie;
    const std::string chosen = ie.SaveFileDialog("Korvella system", "krva", "system.krva", dir.string() + "/");
    EXPECT_EQ(chosen, fs::weakly_canonical(dir).string() + "/new.krva");
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0], "Korvella system (*.krva)");
    EXPECT_EQ(filters[1], filters[0]);
    // One question in all: new.krva does not exist, so the second choice is taken without asking.
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_NE(box.shown[0].text.find(existing), std::string::npos);
}

TEST_F(QtFileDialogsTest, OpenGivesThePathOrNothingOnCancel) {
    const std::string file = (dir / "cotes.txt").string();
    std::ofstream(file) << "1;2;3";
    CImportExport ie;

    WhenDialogShows([&](QFileDialog* d) {
        EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptOpen);
        d->setDirectory(QString::fromStdString(dir.string()));
        ChooseFile(d, file);
    });
    EXPECT_EQ(ie.OpenFileDialog("Odds", "txt", ""), fs::weakly_canonical(file).string());

    WhenDialogShows([](QFileDialog* d) { d->reject(); });
    EXPECT_EQ(ie.OpenFileDialog("Odds", "txt", "cotes"), "");
}

}  // namespace
