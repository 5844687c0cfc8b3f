#pragma once
#include <cstdint>
#include <string>

#include "platform/http_session.h"

class CGridInfo;

// The base address of the maker's server (scheme and host, no trailing "/"), from the
// registry value "ServerSite".
std::string GetServerSite();

// The client of the maker's download centre: the list of the draws on offer, and one draw
// again by its id. Answers are tagged text whose "grid" elements the draw records read.
class CLotoFootClient {
public:
    static constexpr const char* kRequestPath = "/fr/lotofoot/mv_download_center.php?";
    static constexpr int32_t kRequestVersion = 2;
    static constexpr const char* kAgent = "LotoFootClient";
    static constexpr int32_t kConnectTimeoutMs = 15000;
    static constexpr int32_t kConnectRetries = 3;

    explicit CLotoFootClient(const std::string& baseAddress);
    virtual ~CLotoFootClient() = default;

    // The base address, the path with its parameters, then "&v=2".
    std::string BuildUrl(const std::string& pathAndParameters) const;
    // Appends the answer's body (as UTF-8) to text. FALSE, with text untouched, when the
    // request fails, breaks off or gets a status other than 2xx. The program's windows keep
    // repainting while it waits.
    bool ReadUrlContent(const std::string& url, std::string& text) const;
    // Refreshes the record from the server by its id; FALSE for a record typed by the user
    // (id -1, no request), a failed request, an answer without a "grid" element, or an
    // element that the record refuses.
    bool DownloadGrid(CGridInfo& record) const;
    // Fills records 0, 1 ... from the "grid" elements of the list, at most maxCount of them;
    // returns how many. Records beyond keep what they held.
    int32_t DownloadGridList(int32_t maxCount, CGridInfo* records) const;

    const std::string& GetBaseAddress() const { return m_baseAddress; }
    // The agent, time-outs, retries and size bound of every request (tests shorten them).
    HttpRequest& GetRequestOptions() { return m_options; }

private:
    std::string m_baseAddress;
    HttpRequest m_options;
};
