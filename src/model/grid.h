#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

class CArchive;
class CRegistrySettings;

// Signs: index 0 = "1", 1 = draw, 2 = "2", -1 = none. A sign set holds them as bits 1, 2, 4.
inline constexpr int kMaxMatches = 16;
inline constexpr uint8_t SIGN_1 = 1, SIGN_N = 2, SIGN_2 = 4, SIGN_ALL = 7;

// The three process-wide game parameters.
int32_t GetNbMatch();
void SetNbMatch(int32_t n);  // taken into 3..16
float GetGridPrice();
void SetGridPrice(float price);
std::string GetDrawString();
void SetDrawString(const std::string& text);
void LoadGridSettings(const CRegistrySettings& settings);
void SaveGridSettings(const CRegistrySettings& settings);
// Back to 15 matches, price 1.0 and draw letter "N" (start of the program, and tests).
void ResetGridSettings();

// Sign letters: "1", the draw letter, "2"; "-" for anything else.
std::string GetSignLetter(int signIndex);
// The letter of a sign set: {1} "1", {draw} the draw letter, {2} "2", anything else "-".
std::string GetSignSetLetter(uint8_t signSet);
inline constexpr const char* kLetterN = "N";
inline constexpr const char* kLetterX = "X";
inline constexpr const char* kLetter0 = "0";

// The 15 sign mappings of the finalise step: 6 permutations, then 9 merges.
inline constexpr int kSignMappingCount = 15;
int GetSignMapping(int mapping, int signIndex);
std::string GetSignMappingText(int mapping);

// A packed word (16 four-bit sign sets) with every nibble that is not a single sign
// (1, 2 or 4) cleared.
inline uint64_t SingleSignNibbles(uint64_t word) {
    constexpr uint64_t kLow = 0x1111111111111111ULL;
    const uint64_t b0 = word & kLow, b1 = (word >> 1) & kLow, b2 = (word >> 2) & kLow, b3 = (word >> 3) & kLow;
    const uint64_t single = (b0 ^ b1 ^ b2) & ~(b0 & b1 & b2) & ~b3;
    return word & (single * 0xF);
}

// Low 4n bits set: the part of a packed word that lies inside a game of n matches.
inline uint64_t PackedMatchMask(int n) { return n >= 16 ? ~uint64_t{0} : (uint64_t{1} << (4 * n)) - 1; }

// The number of bits of a word whose bits all lie at 4m (one per match). Cheaper than
// std::popcount, which is a library call on a baseline x86-64 build.
inline int CountMatchBits(uint64_t x) {
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
}

// The number of non-zero nibbles of a packed word.
inline int CountNonZeroNibbles(uint64_t x) {
    return CountMatchBits((x | (x >> 1) | (x >> 2) | (x >> 3)) & 0x1111111111111111ULL);
}

// n - CGrid::CountErrors for a packed grid, word-wide: sets is the CGrid's GetSignWord and
// singles the packed grid's SingleSignNibbles masked to the game.
inline int CountCoveredSigns(uint64_t sets, uint64_t singles) {
    const uint64_t x = sets & singles;
    return CountMatchBits((x | (x >> 1) | (x >> 2) | (x >> 3)) & 0x1111111111111111ULL);
}

class CGridBase {
public:
    virtual ~CGridBase() = default;
    virtual std::unique_ptr<CGridBase> Clone() const { return nullptr; }
    virtual void Assign(const CGridBase& other) = 0;
    virtual bool IsEqual(const CGridBase& other) const = 0;
    virtual void Serialize(CArchive& ar) = 0;
    virtual void Clear() {}
    virtual void Randomize() {}
    virtual int CountDifferences(const CGridBase& other) const = 0;
    virtual bool IsWithin(const CGridBase& other, int k) const = 0;
};

class CPackedGrid;

class CGrid : public CGridBase {
public:
    struct Entry {
        uint8_t sign1 = 0, signN = 0, sign2 = 0, spare = 0;
        bool Has(int signIndex) const { return (&sign1)[signIndex] != 0; }
        uint8_t Set() const { return static_cast<uint8_t>((sign1 ? 1 : 0) | (signN ? 2 : 0) | (sign2 ? 4 : 0)); }
    };

    CGrid() { Clear(); }
    CGrid(const CGrid& other) = default;
    CGrid& operator=(const CGrid& other) = default;

    std::unique_ptr<CGridBase> Clone() const override;
    void Assign(const CGridBase& other) override;
    bool IsEqual(const CGridBase& other) const override;
    void Serialize(CArchive& ar) override;
    void Clear() override;
    void Randomize() override;
    int CountDifferences(const CGridBase& other) const override;
    bool IsWithin(const CGridBase& other, int k) const override;

    void FillUnusedMatches();
    int GetSignCount(int m) const;
    int CountMatchesWithSigns(int k) const;
    int GetSignIndex(int m, int j) const;
    void CopyMatches(const CGrid& g, int first, int last);
    void UnionWith(const CGrid& g);
    void FillEmptyMatches(const CGrid& g);
    void CopyFirstMultiples(const CGrid& g, int d, int t);
    void CopyLastMultiples(const CGrid& g, int d, int t);
    int CountErrors(const CPackedGrid& p) const;
    void SetFromPacked(const CPackedGrid& p);
    // The 16 sign sets as a packed word (match m in bits 4m..4m+3), for word-wide filters.
    uint64_t GetSignWord() const;
    void ParseText(std::string_view text) { ParseText(text, GetNbMatch()); }
    // Reads the first n matches (the draw record passes its own count).
    void ParseText(std::string_view text, int n);
    std::string GetMatchText(int m) const;

    // Direct access to one match's flags (sign index 0..2).
    bool HasSign(int m, int signIndex) const { return m_entries[m].Has(signIndex); }
    void SetSign(int m, int signIndex, bool on) { (&m_entries[m].sign1)[signIndex] = on ? 1 : 0; }
    uint8_t GetSignSet(int m) const { return m_entries[m].Set(); }
    void SetSignSet(int m, uint8_t set);
    Entry& GetEntry(int m) { return m_entries[m]; }
    const Entry& GetEntry(int m) const { return m_entries[m]; }

private:
    Entry m_entries[kMaxMatches];
};

class CPackedGrid : public CGridBase {
public:
    CPackedGrid() { std::memset(m_signs, 0, sizeof m_signs); }
    CPackedGrid(const CPackedGrid& other) = default;
    CPackedGrid& operator=(const CPackedGrid& other) = default;

    std::unique_ptr<CGridBase> Clone() const override;
    void Assign(const CGridBase& other) override;
    bool IsEqual(const CGridBase& other) const override;
    void Serialize(CArchive& ar) override;
    void Clear() override { std::memset(m_signs, 0, sizeof m_signs); }
    void Randomize() override;
    int CountDifferences(const CGridBase& other) const override;
    bool IsWithin(const CGridBase& other, int k) const override;

    // Non-virtual fast paths for code that knows both sides are packed.
    bool IsEqualPacked(const CPackedGrid& p) const;
    bool IsWithinPacked(const CPackedGrid& p, int k) const;

    uint8_t GetSign(int m) const { return (m_signs[m >> 1] >> ((m & 1) << 2)) & 0x0F; }
    void SetSign(int m, uint8_t s) {
        uint8_t& b = m_signs[m >> 1];
        const int shift = (m & 1) << 2;
        b = static_cast<uint8_t>((b & ~(0x0F << shift)) | ((s & 0x0F) << shift));
    }
    int32_t GetKey() const;
    void ResetKey() { m_key = -1; }
    std::string GetSignText(int m) const { return GetSignSetLetter(GetSign(m)); }

    const uint8_t* Bytes() const { return m_signs; }
    uint8_t* Bytes() { return m_signs; }
    uint64_t Word() const {
        uint64_t w;
        std::memcpy(&w, m_signs, 8);
        return w;
    }
    void SetWord(uint64_t w) { std::memcpy(m_signs, &w, 8); }

    static int32_t ComputeKey(const uint8_t* signs);

private:
    uint8_t m_signs[8];
    mutable int32_t m_key = -1;
};
