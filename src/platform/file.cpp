/*
 * Implements the byte stream twice, over a C stdio handle and over a string in memory. The disk
 * class owns at most one handle, and a null handle means closed. Open must succeed before Read or
 * Write, which throw on a closed file. Because stdio buffers output, a write error may first show
 * up in Close.
 */
#include "platform/file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

CDiskFile::~CDiskFile() {
    // A failed flush goes unreported here, so a writer that needs to know calls Close first.
    if (m_file) std::fclose(m_file);
}

bool CDiskFile::Open(const std::string& path, Mode mode) {
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    std::error_code ec;
    // On POSIX systems fopen can open a folder with "rb" and only the later read fails, so folders
    // are refused beforehand.
    if (mode == modeRead && std::filesystem::is_directory(path, ec)) return false;
    m_file = std::fopen(path.c_str(), mode == modeRead ? "rb" : "wb");
    m_path = path;
    return m_file != nullptr;
}

void CDiskFile::OpenOrThrow(const std::string& path, Mode mode) {
    if (!Open(path, mode)) {
        const int err = errno;
        throw CFileException((mode == modeRead ? "Cannot open the file " : "Cannot create the file ") + path +
                             (err ? std::string(": ") + std::strerror(err) : std::string()));
    }
}

void CDiskFile::Close() {
    if (!m_file) return;
    // Read before fclose, which ends the stream; an earlier write error is raised even if the last
    // flush succeeds.
    const bool failed = std::ferror(m_file) != 0;
    const bool closeFailed = std::fclose(m_file) != 0;
    // Cleared before the throw, so the destructor cannot close the handle twice.
    m_file = nullptr;
    if (failed || closeFailed) throw CFileException("Cannot write the file " + m_path);
}

size_t CDiskFile::Read(void* buffer, size_t size) {
    if (!m_file) throw CFileException("The file " + m_path + " is not open");
    const size_t n = std::fread(buffer, 1, size, m_file);
    if (n < size && std::ferror(m_file)) throw CFileException("Cannot read the file " + m_path);
    return n;
}

void CDiskFile::Write(const void* data, size_t size) {
    if (!m_file) throw CFileException("The file " + m_path + " is not open");
    if (size && std::fwrite(data, 1, size, m_file) != size) throw CFileException("Cannot write the file " + m_path);
}

bool CDiskFile::Exists(const std::string& path) {
    if (path.empty()) return false;
    CDiskFile f;
    return f.Open(path, modeRead);
}

size_t CMemFile::Read(void* buffer, size_t size) {
    // The position never passes the size, so the subtraction cannot wrap: with 10 bytes and
    // position 8, a request for 5 gives 2.
    const size_t n = std::min(size, m_bytes.size() - m_pos);
    std::memcpy(buffer, m_bytes.data() + m_pos, n);
    m_pos += n;
    return n;
}

void CMemFile::Write(const void* data, size_t size) {
    m_bytes.append(static_cast<const char*>(data), size);
}
