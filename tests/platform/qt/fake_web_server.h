#pragma once
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

// A web server of ours on 127.0.0.1 and a free port, for the network tests. Add the
// handlers to server, then Start (on a given port when one is named).
class CFakeWebServer {
public:
    ~CFakeWebServer() { Stop(); }

    bool Start(int port = 0) {
        if (port == 0)
            m_port = server.bind_to_any_port("127.0.0.1");
        else
            m_port = server.bind_to_port("127.0.0.1", port) ? port : 0;
        if (m_port <= 0) return false;
        m_thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }
    void Stop() {
        server.stop();
        if (m_thread.joinable()) m_thread.join();
    }
    int Port() const { return m_port; }
    std::string Site() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    std::string Url(const std::string& path) const { return Site() + path; }

    httplib::Server server;

private:
    std::thread m_thread;
    int m_port = 0;
};
