/*
 * Compares two ways of pulling tagged values out of a text, a reader that moves along it and a
 * function that shortens a string, on random input, and checks that number parsing saturates.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/import_export.h"
#include "platform/random.h"

namespace {

// The reader must leave what GetTagValue on a string leaves, read after read, on any text.
TEST(TagReader, ReadsLikeGetTagValue) {
    const std::vector<std::string> keys = {"a", "b", "ab"};
    // The pieces join into nested, unclosed and broken tags, and the keys "a" and "ab" share a
    // prefix, so a sloppy match of names shows up.
    const char* const pieces[] = {"<a>", "</a>", "<b>", "</b>", "<ab>", "</ab>", "x", "<", ">", "/"};
    // A fixed seed repeats the same texts on each run.
    SRand(3);
    for (int trial = 0; trial < 300; ++trial) {
        std::string text;
        const int length = RandBelow(40);
        for (int i = 0; i < length; ++i) text += pieces[RandBelow(10)];
        std::string source = text;
        CTagReader reader(text);
        for (int read = 0; read < 20; ++read) {
            const std::string& key = keys[static_cast<size_t>(RandBelow(3))];
            // Equal start values reveal a failed read that changes the output on one side alone.
            std::string expected = "unchanged", got = "unchanged";
            const bool found = GetTagValue(key, source, expected);
            ASSERT_EQ(reader.GetTagValue(key, got), found) << text << " " << key;
            ASSERT_EQ(got, expected) << text << " " << key;
            ASSERT_EQ(std::string(reader.Rest()), source) << text << " " << key;
        }
    }
}

// Each width saturates at its own limits: 4000000000 fits 64 bits but becomes INT32_MAX in 32.
TEST(TagReader, ParseIntegerStopsAtTheFirstNonDigitAndSaturates) {
    struct Case {
        const char* text;
        int64_t value;
        int32_t value32;
    } cases[] = {
        {"", 0, 0},
        {"abc", 0, 0},
        {" 42x", 42, 42},
        {"-17", -17, -17},
        {"+5", 5, 5},
        {"4000000000", 4000000000, INT32_MAX},
        {"-4000000000", -4000000000, INT32_MIN},
        {"99999999999999999999999", INT64_MAX, INT32_MAX},
        {"-99999999999999999999999", INT64_MIN, INT32_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseInteger(c.text), c.value) << c.text;
        EXPECT_EQ(ParseInt32(c.text), c.value32) << c.text;
    }
}

}  // namespace
