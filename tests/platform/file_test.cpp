/*
 * Checks the disk file and the memory file: what they read back, what they return at the end of
 * the data, and which failures return false or throw.
 */
#include "platform/file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace fs = std::filesystem;

TEST(DiskFile, WritesReadsAndReportsWhatCannotOpen) {
    // The process number keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("korvella_file_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "a.txt").string();

    CDiskFile out;
    out.OpenOrThrow(path, CDiskFile::modeCreate);
    out.Write("abc", 3);
    out.Close();
    EXPECT_TRUE(CDiskFile::Exists(path));
    EXPECT_FALSE(CDiskFile::Exists(dir.string()));  // a folder is not a file
    EXPECT_FALSE(CDiskFile::Exists(""));

    CDiskFile in;
    ASSERT_TRUE(in.Open(path, CDiskFile::modeRead));
    char buf[8];
    EXPECT_EQ(in.Read(buf, sizeof buf), 3u);
    EXPECT_EQ(std::string(buf, 3), "abc");
    // The end of the file is a count of 0, whereas reading a file that is not open throws, as
    // checked below.
    EXPECT_EQ(in.Read(buf, sizeof buf), 0u);

    CDiskFile missing;
    EXPECT_FALSE(missing.Open((dir / "none").string(), CDiskFile::modeRead));
    EXPECT_THROW(missing.Read(buf, 1), CFileException);
    EXPECT_THROW(missing.OpenOrThrow((dir / "no" / "such" / "x").string(), CDiskFile::modeCreate), CFileException);
    fs::remove_all(dir);
}

TEST(MemFile, ReadsItsBytesAndAppendsWrites) {
    CMemFile f("xy");
    char c;
    EXPECT_EQ(f.Read(&c, 1), 1u);
    EXPECT_EQ(c, 'x');
    // The write goes to the end and leaves the read position at 1, so the next read gets "yz".
    f.Write("z", 1);
    EXPECT_EQ(f.GetBytes(), "xyz");
    char buf[4];
    EXPECT_EQ(f.Read(buf, 4), 2u);
}
