#include <QApplication>
#include <gmock/gmock.h>

int main(int argc, char** argv) {
    // UI tests never need a display: they drive real widgets offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleMock(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
