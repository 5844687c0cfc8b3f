#include "support/fake_download_center.h"

#include <chrono>

#include "platform/cp1252.h"

CFakeDownloadCenter::CFakeDownloadCenter() {
    m_web.server.Get(kPath, [this](const httplib::Request& req, httplib::Response& res) {
        Mode mode;
        std::string body;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back({req.target, req.get_header_value("User-Agent"), req.get_header_value("Cache-Control")});
            mode = m_mode;
            body = m_hasRaw ? m_raw : cp1252::FromUtf8(Answer(req.has_param("id") ? req.get_param_value("id") : ""));
        }
        const char* type = "text/plain; charset=windows-1252";
        switch (mode) {
            case Mode::Answer:
                res.set_content(body, type);
                break;
            case Mode::Error:
                res.status = 500;
                res.set_content(body, type);
                break;
            case Mode::Drop:
                // Announces the whole answer, sends all but its last bytes and hangs up.
                res.set_content_provider(body.size(), type, [body](size_t offset, size_t, httplib::DataSink& sink) {
                    if (offset > 0) return false;
                    sink.write(body.data(), body.size() - std::min<size_t>(body.size(), 8));
                    return true;
                });
                break;
            case Mode::Stall:
                res.set_content_provider(body.size() + 1, type, [this, body](size_t offset, size_t, httplib::DataSink& sink) {
                    if (offset == 0) {
                        sink.write(body.data(), std::min<size_t>(body.size(), 8));
                        return true;
                    }
                    std::unique_lock<std::mutex> lock(m_mutex);
                    m_released.wait_for(lock, std::chrono::seconds(10), [this] { return m_stopping; });
                    return false;
                });
                break;
        }
    });
}

CFakeDownloadCenter::~CFakeDownloadCenter() { Stop(); }

bool CFakeDownloadCenter::Start(int port) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = false;
    }
    return m_web.Start(port);
}

void CFakeDownloadCenter::Stop() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_released.notify_all();
    m_web.Stop();
}

void CFakeDownloadCenter::AddDraw(const CFakeDraw& draw) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_draws.push_back(draw);
}

void CFakeDownloadCenter::SetRawAnswer(const std::string& bytes) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_raw = bytes;
    m_hasRaw = true;
}

void CFakeDownloadCenter::SetMode(Mode mode) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mode = mode;
}

std::vector<CFakeDownloadCenter::Request> CFakeDownloadCenter::GetRequests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

// Called with the lock held.
std::string CFakeDownloadCenter::Answer(const std::string& id) const {
    std::string text = "Download centre\r\n";
    for (const CFakeDraw& d : m_draws)
        if (id.empty() || id == std::to_string(d.id)) text += FakeGridElement(d) + "\r\n";
    return text;
}
