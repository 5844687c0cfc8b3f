#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

#include "platform/archive.h"  // CFileException

// An open file as the text helpers see it: a stream of bytes that can be read or written.
// Disk files, downloaded answers and in-memory buffers all take this form.
class CFile {
public:
    virtual ~CFile() = default;
    // Reads up to size bytes; returns how many, 0 at the end. Raises CFileException on an error.
    virtual size_t Read(void* buffer, size_t size) = 0;
    // Writes every byte or raises CFileException.
    virtual void Write(const void* data, size_t size) = 0;
};

// A file on disk, opened for reading or created (replaced) for writing.
class CDiskFile : public CFile {
public:
    enum Mode { modeRead, modeCreate };

    CDiskFile() = default;
    CDiskFile(const CDiskFile&) = delete;
    CDiskFile& operator=(const CDiskFile&) = delete;
    ~CDiskFile() override;

    // FALSE when the file cannot be opened (a folder does not open for reading).
    bool Open(const std::string& path, Mode mode);
    // Raises CFileException when the file cannot be opened.
    void OpenOrThrow(const std::string& path, Mode mode);
    // Flushes; raises CFileException when buffered bytes could not be written.
    void Close();
    bool IsOpen() const { return m_file != nullptr; }
    const std::string& GetPath() const { return m_path; }

    size_t Read(void* buffer, size_t size) override;
    void Write(const void* data, size_t size) override;

    // TRUE when path names a file that opens for reading.
    static bool Exists(const std::string& path);

private:
    std::FILE* m_file = nullptr;
    std::string m_path;
};

// A file in memory: reads from the bytes it was given, appends what is written.
class CMemFile : public CFile {
public:
    CMemFile() = default;
    explicit CMemFile(std::string bytes) : m_bytes(std::move(bytes)) {}

    size_t Read(void* buffer, size_t size) override;
    void Write(const void* data, size_t size) override;

    const std::string& GetBytes() const { return m_bytes; }
    size_t GetPosition() const { return m_pos; }

private:
    std::string m_bytes;
    size_t m_pos = 0;
};
