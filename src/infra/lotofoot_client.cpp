/*
 * Fetches draw records from the download centre over HTTP and lets CGridInfo parse them.
 * DownloadGrid and DownloadGridList both build their address with BuildUrl, fetch it through
 * ReadUrlContent and pass the "grid" elements to ReadServerText. The options filled in by the
 * constructor serve both, and a caller can change them through GetRequestOptions before a request.
 */
#include "infra/lotofoot_client.h"

#include <memory>
#include <string_view>

#include "base/import_export.h"
#include "base/progress.h"
#include "base/registry_settings.h"
#include "model/grid_info.h"
#include "platform/cp1252.h"

namespace {

// A parameter value as it goes into a query: its code page 1252 bytes, all but the
// unreserved characters percent-encoded, so a value cannot add parameters of its own.
std::string EncodeQueryValue(const std::string& value) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The conversion comes before the encoding, so "é" goes out as the single byte %E9 and not as
    // the two bytes of its UTF-8 form.
    for (const char ch : cp1252::FromUtf8(value)) {
        // Unsigned, because a negative char shifted below would index outside kHex.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

}  // namespace

std::string GetServerSite() {
    // Trailing slashes are dropped because the request path brings its own leading one.
    std::string site = GetProgramSettings().GetString("ServerSite", FindRegistryValue("ServerSite")->textDefault);
    while (!site.empty() && site.back() == '/') site.pop_back();
    return site;
}

CLotoFootClient::CLotoFootClient(const std::string& baseAddress) : m_baseAddress(baseAddress) {
    m_options.agent = kAgent;
    m_options.connectTimeoutMs = kConnectTimeoutMs;
    m_options.connectRetries = kConnectRetries;
}

// The version is added with "&", so the path must already hold its "?", as kRequestPath does.
std::string CLotoFootClient::BuildUrl(const std::string& pathAndParameters) const {
    return m_baseAddress + pathAndParameters + "&v=" + std::to_string(kRequestVersion);
}

bool CLotoFootClient::ReadUrlContent(const std::string& url, std::string& text) const {
    // A hidden progress only pumps: the windows repaint while input waits.
    std::unique_ptr<IProgress> progress = CreateProgress();
    progress->Start();
    // A copy, so that the address and pump of this request do not stay in m_options.
    HttpRequest request = m_options;
    request.url = url;
    // A caller's own pump (the LiveScore loop's) runs too, so its Stop can be clicked.
    request.pump = [&progress, own = m_options.pump] {
        progress->PumpMessages();
        if (own) own();
    };
    const HttpResponse response = GetHttpSession().Get(request);
    progress->End();
    if (!response.Ok() || response.status < 200 || response.status > 299) return false;
    text += cp1252::ToUtf8(response.body);
    return true;
}

bool CLotoFootClient::DownloadGrid(CGridInfo& record) const {
    if (record.GetId() == -1) return false;
    const std::string parameters = std::string(kRequestPath) + "&id=" + std::to_string(record.GetId()) +
                                   "&timestamp=" + std::to_string(static_cast<uint32_t>(record.GetTimestamp())) +
                                   "&type=" + EncodeQueryValue(record.GetType());
    std::string answer;
    if (!ReadUrlContent(BuildUrl(parameters), answer)) return false;
    std::string element;
    if (!CTagReader(answer).GetTagValue("grid", element)) return false;
    return record.ReadServerText(element);
}

// Zero stands for a failed request as well as for an empty list. With maxCount 5 and three
// elements, the loop ends with i at 3.
int32_t CLotoFootClient::DownloadGridList(int32_t maxCount, CGridInfo* records) const {
    if (!records || maxCount <= 0) return 0;
    std::string answer;
    if (!ReadUrlContent(BuildUrl(kRequestPath), answer)) return 0;
    CTagReader reader(answer);
    int32_t i = 0;
    std::string_view element;
    while (i < maxCount && reader.GetTagValue("grid", element)) {
        records[i].ReadServerText(element);
        ++i;
    }
    return i;
}
