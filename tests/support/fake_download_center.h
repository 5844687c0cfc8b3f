#pragma once
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/qt/fake_web_server.h"
#include "support/fake_draw.h"

// The maker's download centre on 127.0.0.1 and a free port: the list request gets every
// draw, a request with an id the draw of that id. Every request is recorded. It can also
// refuse, break off, stall or answer with an error status.
class CFakeDownloadCenter {
public:
    static constexpr const char* kPath = "/fr/lotofoot/mv_download_center.php";

    enum class Mode {
        Answer,  // the draws, or the raw answer when one is set
        Error,   // status 500 with the usual answer as its body
        Drop,    // all but the end of the answer, then the connection closes
        Stall,   // the first bytes of the answer, then nothing until Stop
    };
    struct Request {
        std::string target;  // path and query as sent
        std::string agent;
        std::string cacheControl;
    };

    CFakeDownloadCenter();
    ~CFakeDownloadCenter();
    CFakeDownloadCenter(const CFakeDownloadCenter&) = delete;
    CFakeDownloadCenter& operator=(const CFakeDownloadCenter&) = delete;

    bool Start(int port = 0);
    void Stop();
    // "http://127.0.0.1:port", the base address of the client.
    std::string Site() const { return m_web.Site(); }
    int Port() const { return m_web.Port(); }

    void AddDraw(const CFakeDraw& draw);
    // Replaces the answer to every request (code page 1252 bytes as sent).
    void SetRawAnswer(const std::string& bytes);
    void SetMode(Mode mode);
    std::vector<Request> GetRequests() const;

private:
    std::string Answer(const std::string& id) const;

    CFakeWebServer m_web;
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_stopping = false;
    std::vector<CFakeDraw> m_draws;
    std::string m_raw;
    bool m_hasRaw = false;
    Mode m_mode = Mode::Answer;
    std::vector<Request> m_requests;
};
