#include "platform/shell.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(Shell, OnlyWebAddressesAndOwnFilesAreOpened) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(testing::TempDir()) / "shell_test";
    fs::create_directories(root / "Sounds");
    std::ofstream(root / "Sounds" / "goal.wav") << "RIFF";
    std::ofstream(root / "outside.sh") << "#!/bin/sh";
    SetShellAllowedFolders({(root / "Sounds").string()});
    SetShell(nullptr);

    struct Case {
        std::string target;
        bool opened;
    } cases[] = {
        {"https://korvella.example/fr/", true},
        {"HTTP://korvella.example/", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://host/x", false},
        {"", false},
        {"https://", false},
        {"https://x.example/\nrm -rf", false},
        {(root / "Sounds" / "goal.wav").string(), true},
        {(root / "Sounds" / ".." / "outside.sh").string(), false},
        {(root / "outside.sh").string(), false},
        {(root / "Sounds" / "missing.wav").string(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(ShellOpen(c.target), c.opened) << c.target;
    EXPECT_EQ(DefaultShell().opened.size(), 3u);
    SetShellAllowedFolders({});
    SetShell(nullptr);
}

}  // namespace
