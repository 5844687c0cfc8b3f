#include "platform/qt/qt_settings_store.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "base/registry_settings.h"

TEST(QtSettingsStore, TypesSurviveAReopen) {
    QTemporaryDir dir;
    const std::string ini = dir.filePath("korvella.ini").toStdString();
    {
        CQtSettingsStore store(ini);
        SetSettingsStore(&store);
        CRegistrySettings reg(kProgramKeyPath);
        reg.WriteDword("CouponType", 5);
        reg.WriteString("DrawString", "X");
        reg.WriteString("NbMatchGrid", "13");  // a string where a DWORD is expected
        reg.WriteString("FilePath", "/home/joueur/Systèmes/");
        SetSettingsStore(nullptr);
    }
    CQtSettingsStore store(ini);
    SetSettingsStore(&store);
    CRegistrySettings reg(kProgramKeyPath);
    EXPECT_EQ(reg.GetDword("CouponType", 2), 5u);
    EXPECT_EQ(reg.GetString("DrawString", "N"), "X");
    EXPECT_EQ(reg.GetDword("NbMatchGrid", 15), 15u);
    EXPECT_EQ(reg.GetString("FilePath", ""), "/home/joueur/Systèmes/");
    EXPECT_EQ(reg.GetString("CouponType", "none"), "none");
    // Writing the other type replaces the value.
    reg.WriteDword("DrawString", 3);
    EXPECT_EQ(reg.GetString("DrawString", "N"), "N");
    EXPECT_EQ(reg.GetDword("DrawString", 0), 3u);
    EXPECT_TRUE(store.KeyExists(kProgramKeyPath));
    SetSettingsStore(nullptr);
}
