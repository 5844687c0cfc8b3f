/*
 * Checks the conversions between code page 1252 and UTF-8, and the helpers that count characters
 * instead of bytes.
 */
#include "platform/cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    // This includes 0 and the five bytes to which the code page assigns no character, such as
    // 0x81; they too must come back unchanged.
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    const std::string utf8 = cp1252::ToUtf8(all);
    EXPECT_EQ(cp1252::FromUtf8(utf8), all);
    EXPECT_EQ(cp1252::Length(utf8), 256u);
}

TEST(Cp1252, KnownCharacters) {
    EXPECT_EQ(cp1252::ToUtf8("\x80"), "€");
    EXPECT_EQ(cp1252::ToUtf8("\xE9"), "é");
    EXPECT_EQ(cp1252::ToUtf8("\x9C"), "œ");
    EXPECT_EQ(cp1252::FromUtf8("Œuvre"), "\x8Cuvre");
}

TEST(Cp1252, OutsideCharactersBecomeQuestionMarks) {
    EXPECT_EQ(cp1252::FromUtf8("a\xE2\x88\x9E" "b"), "a?b");  // infinity sign
    // One question mark replaces a whole character, not each of its three UTF-8 bytes.
    EXPECT_EQ(cp1252::FromUtf8("日本"), "??");
    EXPECT_EQ(cp1252::FromUtf8("\xC3"), "?");  // cut sequence
}

TEST(Cp1252, LengthAndLeftCountCharacters) {
    EXPECT_EQ(cp1252::Length("Montpellier Hérault"), 19u);
    EXPECT_EQ(cp1252::Left("Hérault SC", 3), "Hér");
    EXPECT_EQ(cp1252::Left("ab", 5), "ab");
}
