#include "platform/archive.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Stores the bit pattern, so the value comes back exactly; memcpy avoids the undefined behaviour
// of a pointer cast.
void CArchive::WriteFloat(float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    WriteUInt32(u);
}

void CArchive::WriteDouble(double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    // Low half first, the order ReadDouble expects.
    WriteUInt32(static_cast<uint32_t>(u));
    WriteUInt32(static_cast<uint32_t>(u >> 32));
}

// The length counts converted bytes, so a euro sign counts 1 rather than its 3 UTF-8 bytes. 0xFF
// and 0xFFFF announce a wider length: 254 is stored as FE, 255 as FF FF 00, and 65535 as FF FF FF
// followed by four bytes.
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
    // Compared with what remains rather than by adding to m_pos, which could overflow for a huge
    // n.
    if (n > Remaining()) throw CArchiveException("unexpected end of archive");
}

void CArchive::ReadBytes(void* data, size_t size) {
    Need(size);
    // An empty vector may return a null pointer, which memcpy must not receive even for size 0.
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
    // Widened before the shift, as a byte of 0x80 or more moved up 24 bits would not fit a signed
    // int.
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
    // Checked before the string is built, so a damaged length throws instead of allocating up to 4
    // GB.
    Need(n);
    std::string bytes(reinterpret_cast<const char*>(m_bytes.data() + m_pos), n);
    m_pos += n;
    return cp1252::ToUtf8(bytes);
}

void CArchive::CheckCount(int64_t count, size_t bytesEach, int64_t max) const {
    if (count < 0 || count > max) throw CArchiveException("invalid count in archive");
    // Dividing avoids the overflow that count * bytesEach could cause: with 10 bytes left and 4
    // each, 2 items pass and 3 throw. A bytesEach of 0 skips this test.
    if (bytesEach != 0 && static_cast<uint64_t>(count) > Remaining() / bytesEach)
        throw CArchiveException("count larger than the archive can hold");
}

namespace {

std::string SystemError(int err) { return std::string(": ") + std::strerror(err); }

// A file descriptor closed when it goes out of scope.
class CFd {
public:
    explicit CFd(int fd) : m_fd(fd) {}
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;
    ~CFd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    int Get() const { return m_fd; }
    // Closes now, so that a failure of the close is seen; FALSE then, with errno set.
    bool Close() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A name of the folder that no other save is using: the process and a counter, tried again
// when something already lies there.
std::string TemporaryName(const std::string& name, unsigned attempt) {
    static std::atomic<unsigned> counter = 0;
    return "." + name + "." + std::to_string(::getpid()) + "." + std::to_string(++counter) + "." +
           std::to_string(attempt) + ".tmp";
}

}  // namespace

std::vector<uint8_t> CArchive::ReadFile(const std::string& path) {
    CFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) throw CFileException("Cannot open the file " + path + SystemError(errno));
    // A folder or a device reports a size that means nothing: read what comes, up to the end.
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) throw CFileException("Cannot read the file " + path + SystemError(errno));
    if (S_ISDIR(st.st_mode)) throw CFileException("Cannot read the file " + path + SystemError(EISDIR));
    std::vector<uint8_t> bytes;
    if (S_ISREG(st.st_mode) && st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
    uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            throw CFileException("Cannot read the file " + path + SystemError(errno));
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

void CArchive::WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Written to a new file of its own beside the target, made durable, then renamed over it:
    // whenever the machine stops, the target is the old file or the new one, whole. The new
    // file is created exclusively, so nothing planted at its name is followed or written.
    const std::filesystem::path target(path);
    const std::string name = target.filename().string();
    const std::string folder = target.has_parent_path() ? target.parent_path().string() : std::string(".");
    if (name.empty()) throw CFileException("Cannot create the file " + path + SystemError(EISDIR));
    CFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0) throw CFileException("Cannot create the file " + path + SystemError(errno));

    std::string tmp;
    int fd = -1;
    for (unsigned attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        tmp = TemporaryName(name, attempt);
        fd = ::openat(dir.Get(), tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) throw CFileException("Cannot create the file " + path + SystemError(errno));
    CFd file(fd);
    const auto fail = [&](int err) {
        ::unlinkat(dir.Get(), tmp.c_str(), 0);
        throw CFileException("Cannot write the file " + path + SystemError(err));
    };
    if (!WriteAll(file.Get(), bytes.data(), bytes.size()) || ::fsync(file.Get()) != 0 || !file.Close()) fail(errno);
    if (::renameat(dir.Get(), tmp.c_str(), dir.Get(), name.c_str()) != 0) fail(errno);
    // The rename itself reaches the disk with the folder; a folder that cannot be flushed
    // still holds a whole file under the name, old or new.
    ::fsync(dir.Get());
}
