/*
 * Runs FormatText over a table of formats, arguments and expected texts.
 */
#include "base/format.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatText, FormatsLikePrintfWithAPointAndCodePageWidths) {
    struct Case {
        const char* format;
        std::initializer_list<CFormatArg> args;
        const char* expected;
    };
    // Widths count characters, not UTF-8 bytes: "Nîmes" gets 8 spaces to fill 13. Exact halves
    // round to even, so 2.25 gives 2.2 and 1234.5 gives 1234, while 0.005 is stored slightly
    // higher and gives 0.01.
    const Case cases[] = {
        {"%2i|%3i|%i", {7, -4, 123456}, " 7| -4|123456"},
        {"%02i|%02i|%02i", {7, 30, -1}, "07|30|-1"},
        {"%u", {-1}, "4294967295"},
        {"%.1f|%.2f|%3.2f|%.0f", {2.25, 0.005, 1.5, 1234.5}, "2.2|0.01|1.50|1234"},
        {"%f", {1.0}, "1.000000"},
        {"%13s|%-13s|", {"Nîmes", "Nîmes"}, "        Nîmes|Nîmes        |"},
        {"%13.13s|%-13.13s|", {"Olympique Lyonnais", "Saint-Étienne-Nord"}, "Olympique Lyo|Saint-Étienne|"},
        {"100%%", {}, "100%"},
        // A missing or mismatched argument prints nothing rather than reading garbage.
        {"[%i][%s]", {"text"}, "[][]"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatText(c.format, c.args), c.expected) << c.format;
}

}  // namespace
