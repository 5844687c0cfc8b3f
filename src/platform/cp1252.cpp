/*
 * Converts text between code page 1252 and UTF-8, and measures or cuts UTF-8 text by characters.
 * Everything that reads UTF-8 steps through DecodeOne, which moves at least one byte even on bad
 * input, so the loops always end and agree on what one character is.
 */
#include "platform/cp1252.h"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace cp1252 {
namespace {

// Code points of 0x80..0x9F; the holes keep their C1 value.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t ByteToCodePoint(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F) return kHigh[b - 0x80];
    return b;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// The reverse of ByteToCodePoint: U+20AC is found at index 0 and gives 0x80. The holes come back
// to their own byte, while a code point outside the page gives -1.
int CodePointToByte(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == cp) return 0x80 + i;
    return -1;
}

// Decodes one code point at pos; returns the number of bytes eaten (>= 1), cp = 0xFFFFFFFF when invalid.
size_t DecodeOne(std::string_view s, size_t pos, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    size_t len;
    if (b0 < 0x80) { cp = b0; return 1; }
    if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1F; }
    else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0F; }
    else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07; }
    else { cp = 0xFFFFFFFF; return 1; }
    // A sequence cut off by the end of the text counts as one bad byte; the bytes after it are
    // then judged on their own.
    if (pos + len > s.size()) { cp = 0xFFFFFFFF; return 1; }
    for (size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        // Only the lead byte is eaten, so the character that broke the sequence is kept: C3 41
        // becomes "?A".
        if ((b & 0xC0) != 0x80) { cp = 0xFFFFFFFF; return 1; }
        cp = (cp << 6) | (b & 0x3F);
    }
    return len;
}

}  // namespace

std::string ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (unsigned char b : bytes) AppendUtf8(out, ByteToCodePoint(b));
    return out;
}

std::string FromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        char32_t cp;
        pos += DecodeOne(utf8, pos, cp);
        const int b = cp == 0xFFFFFFFF ? -1 : CodePointToByte(cp);
        out.push_back(b < 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

// Bad bytes and characters outside the page count 1 each, just as FromUtf8 writes one '?' for
// each.
size_t Length(std::string_view utf8) {
    size_t n = 0;
    for (size_t pos = 0; pos < utf8.size(); ++n) {
        char32_t cp;
        pos += DecodeOne(utf8, pos, cp);
    }
    return n;
}

// Cuts between characters, never inside a sequence; a text shorter than n comes back whole.
std::string Left(std::string_view utf8, size_t n) {
    size_t pos = 0;
    for (size_t i = 0; i < n && pos < utf8.size(); ++i) {
        char32_t cp;
        pos += DecodeOne(utf8, pos, cp);
    }
    return std::string(utf8.substr(0, pos));
}

}  // namespace cp1252
