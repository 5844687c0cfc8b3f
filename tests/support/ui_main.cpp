#include <QApplication>
#include <gmock/gmock.h>

#include "support/test_temp_dir.h"

int main(int argc, char** argv) {
    // UI tests never need a display: they drive real widgets offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    CTestTempDir tempDir;
    testing::InitGoogleMock(&argc, argv);
    int result;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    return result;
}
