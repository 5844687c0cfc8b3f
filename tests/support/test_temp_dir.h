#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// ctest runs every test in a process of its own, many at once: each process gets its own
// temporary folder, so tests that write files of the same name never meet. The folder is
// removed at the end unless KORVELLA_KEEP_TEST_FILES is set (to look at screenshots).
class CTestTempDir {
public:
    CTestTempDir() {
        const char* base = std::getenv("TEST_TMPDIR");
        m_path = std::filesystem::path(base && *base ? base : "/tmp") / "korvella-tests" / std::to_string(getpid());
        std::error_code ec;
        std::filesystem::create_directories(m_path, ec);
        if (!ec) setenv("TEST_TMPDIR", m_path.c_str(), 1);
    }
    ~CTestTempDir() {
        if (std::getenv("KORVELLA_KEEP_TEST_FILES")) return;
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }

private:
    std::filesystem::path m_path;
};
