#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A little-endian binary stream in the framework's archive layout. Strings are stored in
// code page 1252 with the framework's length prefix; in memory they are UTF-8.
// Every read past the end raises CArchiveException, and every length or count read from
// the stream can be checked against what is left before anything is allocated.

class CArchiveException : public std::runtime_error {
public:
    explicit CArchiveException(const std::string& what) : std::runtime_error(what) {}
};

// Raised by file helpers when a file cannot be opened, read or written; what() is the text to show.
class CFileException : public std::runtime_error {
public:
    explicit CFileException(const std::string& what) : std::runtime_error(what) {}
};

class CArchive {
public:
    // An archive that stores into its own buffer.
    CArchive();
    // An archive that loads from the given bytes.
    explicit CArchive(std::vector<uint8_t> bytes);

    bool IsStoring() const { return m_storing; }
    bool IsLoading() const { return !m_storing; }

    // The version of the file being read or written, for Serialize functions that depend on it.
    int32_t m_fileVersion = 0;

    void WriteBytes(const void* data, size_t size);
    void WriteUInt8(uint8_t v) { WriteBytes(&v, 1); }
    void WriteUInt16(uint16_t v);
    void WriteInt32(int32_t v) { WriteUInt32(static_cast<uint32_t>(v)); }
    void WriteUInt32(uint32_t v);
    void WriteFloat(float v);
    void WriteDouble(double v);
    // UTF-8 in, code page 1252 out.
    void WriteString(std::string_view utf8);

    void ReadBytes(void* data, size_t size);
    uint8_t ReadUInt8();
    uint16_t ReadUInt16();
    int32_t ReadInt32() { return static_cast<int32_t>(ReadUInt32()); }
    uint32_t ReadUInt32();
    // Both throw on a value that is not finite.
    float ReadFloat();
    double ReadDouble();
    std::string ReadString();

    // Throws unless count is in 0..max and count items of bytesEach bytes can still be read.
    void CheckCount(int64_t count, size_t bytesEach, int64_t max = INT32_MAX) const;

    size_t Remaining() const { return m_bytes.size() - m_pos; }
    size_t Position() const { return m_pos; }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    std::vector<uint8_t> TakeBytes() { return std::move(m_bytes); }

    // Framework-style operators, so Serialize bodies read like the design.
    CArchive& operator<<(int32_t v) { WriteInt32(v); return *this; }
    CArchive& operator<<(uint32_t v) { WriteUInt32(v); return *this; }
    CArchive& operator<<(uint16_t v) { WriteUInt16(v); return *this; }
    CArchive& operator<<(uint8_t v) { WriteUInt8(v); return *this; }
    CArchive& operator<<(float v) { WriteFloat(v); return *this; }
    CArchive& operator<<(double v) { WriteDouble(v); return *this; }
    CArchive& operator<<(const std::string& v) { WriteString(v); return *this; }
    CArchive& operator>>(int32_t& v) { v = ReadInt32(); return *this; }
    CArchive& operator>>(uint32_t& v) { v = ReadUInt32(); return *this; }
    CArchive& operator>>(uint16_t& v) { v = ReadUInt16(); return *this; }
    CArchive& operator>>(uint8_t& v) { v = ReadUInt8(); return *this; }
    CArchive& operator>>(float& v) { v = ReadFloat(); return *this; }
    CArchive& operator>>(double& v) { v = ReadDouble(); return *this; }
    CArchive& operator>>(std::string& v) { v = ReadString(); return *this; }

    // Whole-file helpers; both raise CFileException with a readable text.
    static std::vector<uint8_t> ReadFile(const std::string& path);
    static void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

private:
    void Need(size_t n) const;

    bool m_storing;
    std::vector<uint8_t> m_bytes;
    size_t m_pos = 0;
};
