#pragma once
#include <csignal>

#include <sys/resource.h>

// While one lives, no file of the process grows past maxBytes: a write beyond fails with
// EFBIG, as on a full disk, whoever runs the test (root included).
class CFileSizeLimit {
public:
    explicit CFileSizeLimit(rlim_t maxBytes) {
        m_set = ::getrlimit(RLIMIT_FSIZE, &m_before) == 0;
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_before;
        small.rlim_cur = maxBytes;
        m_set = m_set && ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;
    ~CFileSizeLimit() {
        if (m_set) ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }
    bool IsSet() const { return m_set; }

private:
    rlimit m_before{};
    void (*m_handler)(int) = SIG_DFL;
    bool m_set = false;
};
