#include "platform/archive.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/cp1252.h"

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
    const std::vector<uint8_t> expected = {12, 'G', 0xE9, 'n', 0xE9, 'r', 'a', 't', 'i', 'o', 'n', ' ', 0x80};
    EXPECT_EQ(bytes, expected);
    CArchive in(bytes);
    EXPECT_EQ(in.ReadString(), "Génération €");
}

TEST(Archive, TruncatedStreamRaises) {
    auto bytes = Store([](CArchive& ar) { ar << int32_t{7} << std::string("hello"); });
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
    EXPECT_THROW(in.ReadString(), CArchiveException);
}

TEST(Archive, RealNumbersThatAreNotFiniteRaise) {
    for (const double v : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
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

}  // namespace
