/*
 * Fetches a web page and picks the home and away names of each match out of its HTML by searching
 * for fixed marker strings. DownloadFromWebPage drives it: FindNumber moves to the line with the
 * match number, then ReadName takes the home name and the away name from the lines after it. All
 * three share one CPageReader, which moves forward only, so the page must list the matches in
 * ascending order with home before away.
 */
#include "infra/team_names_download.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>

#include "base/import_export.h"
#include "base/progress.h"
#include "base/registry_settings.h"
#include "model/grid.h"
#include "model/team_names.h"
#include "platform/cp1252.h"
#include "platform/http_session.h"
#include "platform/message_box.h"

namespace {

// The number field is a printf format with one integer; the other four are searched for literally.
struct CMarkers {
    const char* number;  // formatted with the match number
    const char* homeStart;
    const char* homeEnd;
    const char* awayStart;
    const char* awayEnd;
};

// Indexed by form. In form 0 the home and away markers are the same, so only their order on the
// page tells the names apart; in form 1 the cell alignment does.
constexpr CMarkers kMarkers[2] = {
    {"#FFFFFF\">%i</font>", "Bold\">", "</font>", "Bold\">", "</font>"},
    {"align=\"center\">%i", "align=\"right\">", "</td>", "align=\"left\">", "</td>"},
};

// The order must follow ETeamNamesPage, whose values index this table.
constexpr TeamNamesPageInfo kPages[] = {
    {"/fr/tipso/supertoto.htm", 14, 0},
    {"/jeux/lotofoot7et15/lotofoot7et15_s_evenement15.php", 15, 1},
    {"/jeux/lotofoot7et15/lotofoot7et15_s_resultats15.php", 15, 1},
    {"/jeux/lotofoot7et15/lotofoot7et15_s_evenement7.php", 7, 1},
    {"/jeux/lotofoot7et15/lotofoot7et15_s_resultats7.php", 7, 1},
};

// The answer line by line, in UTF-8 without its line end.
class CPageReader {
public:
    // Holds a view, so the body must outlive the reader and stay unchanged.
    explicit CPageReader(std::string_view body) : m_body(body) {}
    bool ReadLine(std::string& line) {
        if (m_pos >= m_body.size()) return false;
        size_t end = m_body.find('\n', m_pos);
        if (end == std::string_view::npos) end = m_body.size();
        std::string_view raw = m_body.substr(m_pos, end - m_pos);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        line = cp1252::ToUtf8(raw);
        // Without a final line feed this goes one past the size, which the test at the top accepts
        // as the end. "a\r\nb" gives "a", then "b", then false.
        m_pos = end + 1;
        return true;
    }

private:
    std::string_view m_body;
    size_t m_pos = 0;
};

// Reads on to the next line with the start marker after its first character and takes the
// name up to the end marker, which may wait on the next line. FALSE when the page ends
// before a start marker.
bool ReadName(CPageReader& page, std::string_view startMarker, std::string_view endMarker, std::string& name) {
    std::string line;
    size_t start;
    do {
        if (!page.ReadLine(line)) return false;
        start = line.find(startMarker);
    } while (start == std::string::npos || start == 0);

    // The search starts at the beginning of the line; the comparison with first below keeps the
    // length given to substr from going below zero.
    size_t end = line.find(endMarker);
    if (end == std::string::npos) {
        std::string next;
        page.ReadLine(next);
        // On a blank line find_first_not_of returns npos, and the minimum then erases the whole
        // line.
        next.erase(0, std::min(next.size(), next.find_first_not_of(" \t\r\n\v\f")));
        // A name broken over two lines is joined with one space: "Saint" and "Etienne" become
        // "Saint Etienne".
        line += " " + next;
        end = line.find(endMarker);
    }
    const size_t first = start + startMarker.size();
    if (end != std::string::npos && end >= first) {
        std::string text = line.substr(first, end - first);
        // Decoded after the cut, so a "<" written as an entity cannot be mistaken for part of a
        // marker.
        DecodeHtmlEntities(text);
        name = text;
    }
    return true;
}

// Consumes the line that holds the number, so ReadName starts on the line after it.
bool FindNumber(CPageReader& page, const char* format, int number) {
    char marker[64];
    std::snprintf(marker, sizeof marker, format, number);
    std::string line;
    while (page.ReadLine(line))
        if (line.find(marker) != std::string::npos) return true;
    return false;
}

}  // namespace

void CTeamNamesDownloadTexts::FillTexts() {
    const auto both = [this](const char* key, const char* text) { AddText(key, text, text); };
    both("TITLE", "Téléchargement des noms d'équipes");
    both("READING_PAGE", "Lecture de la page <%s>");
    both("COUNT_MISMATCH", "Le nombre d'équipes lu ne correspond pas au nombre de matches de votre grille");
    both("NO_TEAM", "Aucun nom d'équipe n'a pu être trouvé");
}

const TeamNamesPageInfo& GetTeamNamesPageInfo(ETeamNamesPage page) {
    // A value outside the enumeration gives the first or the last page instead of reading outside
    // the table.
    return kPages[std::clamp(static_cast<int>(page), 0, static_cast<int>(std::size(kPages)) - 1)];
}

std::string GetTeamNamesPageAddress(ETeamNamesPage page) {
    const char* name = page == ETeamNamesPage::MakerPredictions ? "TeamNamesMakerSite" : "TeamNamesOperatorSite";
    std::string site = GetProgramSettings().GetString(name, FindRegistryValue(name)->textDefault);
    while (!site.empty() && site.back() == '/') site.pop_back();
    return site + GetTeamNamesPageInfo(page).path;
}

bool DownloadFromWebPage(CTeamNames& names, const std::string& address, int32_t wanted, int32_t form) {
    const CTeamNamesDownloadTexts texts;
    const CMarkers& markers = kMarkers[form == 0 ? 0 : 1];
    const int32_t nbMatch = GetNbMatch();

    std::unique_ptr<IProgress> progress = CreateProgress();
    progress->Start();
    progress->SetTitle(texts.GetText("TITLE"));
    std::string reading = texts.GetText("READING_PAGE");
    // READING_PAGE must keep its "%s": without it find returns npos and replace throws.
    reading.replace(reading.find("%s"), 2, address);
    progress->SetText(reading);
    progress->ShowNow();
    progress->ShowCancel(false);
    progress->SetRange(0, nbMatch - 1);
    progress->SetPos(0);
    progress->PumpMessages();

    HttpRequest request;
    request.url = address;
    request.agent = "Downloading grids";
    request.connectTimeoutMs = 15000;
    request.connectRetries = 3;
    request.maxBytes = 4u << 20;
    request.pump = [&progress] { progress->PumpMessages(); };
    HttpResponse response = GetHttpSession().Get(request);
    // An error page is no page of names: like an unreachable page, it leaves the names as they
    // were. A page too large to be one of ours is read as a page without names.
    const bool refused = response.Ok() && (response.status < 200 || response.status > 299);
    if (refused || (!response.Ok() && response.error != HttpResponse::Error::TooLarge)) {
        progress->End();
        return false;
    }
    // With an empty body the first FindNumber fails, so i stays 0 and the NO_TEAM message appears.
    if (!response.Ok()) response.body.clear();

    const int32_t n = std::min(wanted, nbMatch);
    CPageReader page(response.body);
    int32_t i = 0;
    for (; i < n; ++i) {
        progress->SetPos(i);
        progress->SetCounter(i);
        // The last match reaches 1.0: with 14 matches, i = 13 gives 13/13. A single match would
        // divide by zero, hence the test.
        progress->SetProgress(nbMatch > 1 ? static_cast<float>(i) / static_cast<float>(nbMatch - 1) : 1.0f);
        progress->PumpMessages();
        if (!FindNumber(page, markers.number, i + 1)) break;
        // Starts from the present names, so a name that ReadName does not find is written back as
        // it was.
        std::string home = names.GetHomeName(i), away = names.GetAwayName(i);
        if (ReadName(page, markers.homeStart, markers.homeEnd, home))
            ReadName(page, markers.awayStart, markers.awayEnd, away);
        names.SetHomeName(i, home);
        names.SetAwayName(i, away);
    }

    // The window goes before any message, so the message is not hidden behind it.
    progress->End();
    if (i == n) return true;
    AfxMessageBox(texts.GetText(i > 0 ? "COUNT_MISMATCH" : "NO_TEAM"), MB_OK);
    // A partial read counts as success after its message: 10 matches out of 14 return true, none
    // returns false.
    return i > 0;
}
