#include "platform/archive.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/cp1252.h"

CArchive::CArchive() : m_storing(true) {}

CArchive::CArchive(std::vector<uint8_t> bytes) : m_storing(false), m_bytes(std::move(bytes)) {}

void CArchive::WriteBytes(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), p, p + size);
}

void CArchive::WriteUInt16(uint16_t v) {
    const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    WriteBytes(b, 2);
}

void CArchive::WriteUInt32(uint32_t v) {
    const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                          static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
    WriteBytes(b, 4);
}

void CArchive::WriteFloat(float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    WriteUInt32(u);
}

void CArchive::WriteDouble(double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    WriteUInt32(static_cast<uint32_t>(u));
    WriteUInt32(static_cast<uint32_t>(u >> 32));
}

void CArchive::WriteString(std::string_view utf8) {
    const std::string bytes = cp1252::FromUtf8(utf8);
    const size_t n = bytes.size();
    if (n < 0xFF) {
        WriteUInt8(static_cast<uint8_t>(n));
    } else if (n < 0xFFFF) {
        WriteUInt8(0xFF);
        WriteUInt16(static_cast<uint16_t>(n));
    } else {
        WriteUInt8(0xFF);
        WriteUInt16(0xFFFF);
        WriteUInt32(static_cast<uint32_t>(n));
    }
    WriteBytes(bytes.data(), n);
}

void CArchive::Need(size_t n) const {
    if (m_storing) throw CArchiveException("archive is not open for reading");
    if (n > Remaining()) throw CArchiveException("unexpected end of archive");
}

void CArchive::ReadBytes(void* data, size_t size) {
    Need(size);
    if (size) std::memcpy(data, m_bytes.data() + m_pos, size);
    m_pos += size;
}

uint8_t CArchive::ReadUInt8() {
    Need(1);
    return m_bytes[m_pos++];
}

uint16_t CArchive::ReadUInt16() {
    Need(2);
    const uint16_t v = static_cast<uint16_t>(m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8));
    m_pos += 2;
    return v;
}

uint32_t CArchive::ReadUInt32() {
    Need(4);
    const uint8_t* p = m_bytes.data() + m_pos;
    m_pos += 4;
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The program only ever stores finite numbers: anything else is a damaged file.
float CArchive::ReadFloat() {
    const uint32_t u = ReadUInt32();
    float v;
    std::memcpy(&v, &u, 4);
    if (!std::isfinite(v)) throw CArchiveException("real number that is not finite in archive");
    return v;
}

double CArchive::ReadDouble() {
    const uint64_t lo = ReadUInt32();
    const uint64_t hi = ReadUInt32();
    const uint64_t u = lo | (hi << 32);
    double v;
    std::memcpy(&v, &u, 8);
    if (!std::isfinite(v)) throw CArchiveException("real number that is not finite in archive");
    return v;
}

std::string CArchive::ReadString() {
    uint32_t n = ReadUInt8();
    if (n == 0xFF) {
        n = ReadUInt16();
        if (n == 0xFFFF) n = ReadUInt32();
    }
    Need(n);
    std::string bytes(reinterpret_cast<const char*>(m_bytes.data() + m_pos), n);
    m_pos += n;
    return cp1252::ToUtf8(bytes);
}

void CArchive::CheckCount(int64_t count, size_t bytesEach, int64_t max) const {
    if (count < 0 || count > max) throw CArchiveException("invalid count in archive");
    if (bytesEach != 0 && static_cast<uint64_t>(count) > Remaining() / bytesEach)
        throw CArchiveException("count larger than the archive can hold");
}

std::vector<uint8_t> CArchive::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw CFileException("Cannot open the file " + path + ": " + std::strerror(errno));
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) throw CFileException("Cannot read the file " + path);
    in.seekg(0, std::ios::beg);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size))
        throw CFileException("Cannot read the file " + path);
    return bytes;
}

void CArchive::WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Written beside the target and renamed over it, so a failed write never spoils the old file.
    const std::string tmp = path + ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) throw CFileException("Cannot create the file " + path + ": " + std::strerror(errno));
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::remove(tmp.c_str());
            throw CFileException("Cannot write the file " + path);
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        std::remove(tmp.c_str());
        throw CFileException("Cannot write the file " + path + ": " + why);
    }
}
