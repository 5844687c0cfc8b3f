/*
 * Checks the byte format of the archive and the way files are read and replaced. Round trips write
 * values through Store and open a second archive on the bytes, which has to read them in the same
 * order, since the stream holds no types or names. Input that is too short or out of range raises
 * CArchiveException, while trouble with the file itself raises CFileException. Tests of file
 * replacement use a folder of their own and list all of it afterwards, so that a leftover
 * temporary file is noticed.
 */
#include "platform/archive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "platform/cp1252.h"
#include "support/file_size_limit.h"

namespace {

std::vector<uint8_t> Store(const std::function<void(CArchive&)>& write) {
    CArchive ar;
    write(ar);
    return ar.TakeBytes();
}

TEST(Archive, NumbersAreLittleEndian) {
    auto bytes = Store([](CArchive& ar) {
        ar << int32_t{-2} << uint16_t{0x1234} << uint32_t{0xA1B2C3D4} << 1.5f << 2.25;
    });
    // The values follow one another without padding, 22 bytes in all. 1.5f is 0x3FC00000 and 2.25
    // is 0x4002000000000000, so the bytes with sign and exponent come last.
    const std::vector<uint8_t> expected = {0xFE, 0xFF, 0xFF, 0xFF, 0x34, 0x12, 0xD4, 0xC3, 0xB2, 0xA1,
                                           0x00, 0x00, 0xC0, 0x3F, 0, 0, 0, 0, 0, 0, 0x02, 0x40};
    EXPECT_EQ(bytes, expected);
    CArchive in(bytes);
    int32_t i;
    uint16_t w;
    uint32_t d;
    float f;
    double g;
    in >> i >> w >> d >> f >> g;
    EXPECT_EQ(i, -2);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(d, 0xA1B2C3D4u);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(g, 2.25);
    EXPECT_EQ(in.Remaining(), 0u);
}

// A length up to 254 takes one byte. 0xFF announces a 16-bit length, and 0xFFFF in that place a
// 32-bit one. 255 already needs the longer form, as its own byte is the mark: FF, then FF 00.
// 70000 is 0x00011170, hence FF, FF FF, 70 11 01 00.
struct PrefixCase {
    size_t length;
    std::vector<uint8_t> prefix;
};

class ArchiveStringPrefix : public testing::TestWithParam<PrefixCase> {};

TEST_P(ArchiveStringPrefix, WritesPrefixAndReadsBack) {
    const auto& c = GetParam();
    const std::string text(c.length, 'a');
    auto bytes = Store([&](CArchive& ar) { ar << text; });
    ASSERT_EQ(bytes.size(), c.prefix.size() + c.length);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + c.prefix.size()), c.prefix);
    CArchive in(bytes);
    EXPECT_EQ(in.ReadString(), text);
    EXPECT_EQ(in.Remaining(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Lengths, ArchiveStringPrefix,
                         testing::Values(PrefixCase{0, {0x00}}, PrefixCase{254, {0xFE}},
                                         PrefixCase{255, {0xFF, 0xFF, 0x00}},
                                         PrefixCase{300, {0xFF, 0x2C, 0x01}},
                                         PrefixCase{70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}}));

TEST(Archive, AccentedTextGoesOutInCodePage1252) {
    auto bytes = Store([](CArchive& ar) { ar << std::string("Génération €"); });
    // The prefix counts the 12 bytes written, not the 16 that the text takes in UTF-8: é becomes
    // E9 and € becomes 80, one byte each.
    const std::vector<uint8_t> expected = {12, 'G', 0xE9, 'n', 0xE9, 'r', 'a', 't', 'i', 'o', 'n', ' ', 0x80};
    EXPECT_EQ(bytes, expected);
    CArchive in(bytes);
    EXPECT_EQ(in.ReadString(), "Génération €");
}

TEST(Archive, TruncatedStreamRaises) {
    auto bytes = Store([](CArchive& ar) { ar << int32_t{7} << std::string("hello"); });
    // The stream has 4 + 1 + 5 = 10 bytes. Cuts 0 to 3 break the number, 4 leaves no length byte,
    // and 5 to 9 leave the text short.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        CArchive in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut));
        EXPECT_THROW({
            in.ReadInt32();
            in.ReadString();
        }, CArchiveException) << "cut at " << cut;
    }
}

TEST(Archive, OversizedStringLengthRaisesWithoutAllocating) {
    // 0xFF, 0xFFFF, then a length of 4 GB in a 10-byte stream.
    CArchive in(std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c'});
    // Only three bytes follow the length. Failing to get the memory would not pass here, as the
    // exception has to be the archive's own.
    EXPECT_THROW(in.ReadString(), CArchiveException);
}

TEST(Archive, RealNumbersThatAreNotFiniteRaise) {
    for (const double v : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        // Writing accepts these values and reading refuses them. Each is tried as a float and as a
        // double, because the two have separate read methods.
        CArchive floats(Store([v](CArchive& ar) { ar << static_cast<float>(v); }));
        EXPECT_THROW(floats.ReadFloat(), CArchiveException) << v;
        CArchive doubles(Store([v](CArchive& ar) { ar << v; }));
        EXPECT_THROW(doubles.ReadDouble(), CArchiveException) << v;
    }
    CArchive finite(Store([](CArchive& ar) { ar << 2.5f << -1e300; }));
    EXPECT_EQ(finite.ReadFloat(), 2.5f);
    EXPECT_EQ(finite.ReadDouble(), -1e300);
}

TEST(Archive, CheckCountAgainstWhatRemains) {
    CArchive in(std::vector<uint8_t>(16, 0));
    // Two elements of 8 bytes fill the 16 exactly. 2,000,000,000 x 8 does not fit in 32 bits, so a
    // product of that width could slip through. Elements of size 0 need no bytes, which leaves the
    // third argument as the limit: 11 is above 10.
    EXPECT_NO_THROW(in.CheckCount(2, 8));
    EXPECT_THROW(in.CheckCount(3, 8), CArchiveException);
    EXPECT_THROW(in.CheckCount(-1, 1), CArchiveException);
    EXPECT_THROW(in.CheckCount(2000000000, 8), CArchiveException);
    EXPECT_THROW(in.CheckCount(11, 0, 10), CArchiveException);
}

TEST(Archive, FileRoundTripAndMissingFile) {
    const std::string path = testing::TempDir() + "/archive_test.bin";
    CArchive::WriteFile(path, {1, 2, 3});
    EXPECT_EQ(CArchive::ReadFile(path), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_THROW(CArchive::ReadFile(path + ".missing"), CFileException);
    EXPECT_THROW(CArchive::WriteFile("/nonexistent-dir/x.bin", {1}), CFileException);
}

namespace fs = std::filesystem;

class ArchiveFileTest : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(testing::TempDir()) / ("archive_files_" + std::to_string(::getpid()) + "_" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, and files left from an earlier run would spoil the
        // listings.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        // A directory is listed in no particular order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path dir;
};

TEST_F(ArchiveFileTest, AFolderIsAFileThatCannotBeRead) {
    fs::create_directories(dir / "folder.krva");
    try {
        CArchive::ReadFile(Path("folder.krva"));
        ADD_FAILURE() << "a folder was read";
    } catch (const CFileException& e) {
        // The message names the path and ends with the system's own text for the error.
        EXPECT_EQ(std::string(e.what()), "Cannot read the file " + Path("folder.krva") + ": Is a directory");
    }
}

TEST_F(ArchiveFileTest, ALinkPlantedBesideTheTargetIsNeverWrittenThrough) {
    std::ofstream(Path("victim")) << "keep me";
    // Where the temporary file used to be made, and the target itself linked elsewhere.
    fs::create_symlink(Path("victim"), Path("system.krva.part"));
    // The link at system.krva.part may be neither followed nor removed, so it is still listed
    // afterwards. Exactly three names also mean that WriteFile left no temporary file of its own.
    CArchive::WriteFile(Path("system.krva"), {'n', 'e', 'w'});
    EXPECT_EQ(Contents(Path("victim")), "keep me");
    EXPECT_FALSE(fs::is_symlink(Path("system.krva")));
    EXPECT_EQ(Contents(Path("system.krva")), "new");
    EXPECT_EQ(Names(), (std::vector<std::string>{"system.krva", "system.krva.part", "victim"}));

    fs::remove(Path("system.krva"));
    fs::create_symlink(Path("victim"), Path("system.krva"));
    // Opening the target for writing would follow the link and overwrite victim. The name itself
    // has to be replaced, so that a plain file stands where the link was.
    CArchive::WriteFile(Path("system.krva"), {'n', 'e', 'w'});
    EXPECT_EQ(Contents(Path("victim")), "keep me");
    EXPECT_FALSE(fs::is_symlink(Path("system.krva")));
}

TEST_F(ArchiveFileTest, AFailedSaveLeavesTheOldFileAndNothingElse) {
    CArchive::WriteFile(Path("system.krva"), {'o', 'l', 'd'});
    bool thrown = false;
    {
        // The write fails part-way.
        const CFileSizeLimit limit(4096);
        ASSERT_TRUE(limit.IsSet());
        try {
            CArchive::WriteFile(Path("system.krva"), std::vector<uint8_t>(10000, 'x'));
        } catch (const CFileException& e) {
            thrown = true;
            EXPECT_EQ(std::string(e.what()), "Cannot write the file " + Path("system.krva") + ": File too large");
        }
    }
    // The catch block says nothing when no exception comes, so the flag is checked separately.
    EXPECT_TRUE(thrown);
    // The old content can only survive if the new bytes are not written over it in place.
    EXPECT_EQ(Contents(Path("system.krva")), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"system.krva"});

    fs::create_directories(dir / "folder.krva");
    // A folder already has the target's name: the save fails, the folder stays, and again no
    // temporary file is left.
    EXPECT_THROW(CArchive::WriteFile(Path("folder.krva"), {1}), CFileException);
    EXPECT_TRUE(fs::is_directory(dir / "folder.krva"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"folder.krva", "system.krva"}));
}

}  // namespace
