/*
 * Reads and writes typed values in the settings store below one key path, and holds the table of
 * known values with their defaults. Each access first runs OpenKeyChain, which turns the path into
 * the store's key; an empty key makes reads give the default and writes return false. Reals travel
 * as text: WriteFloat goes through FormatFloat and WriteString, GetFloat through GetString and
 * ReadNumber. An object keeps only its path, so nothing read is cached here.
 */
#include "base/registry_settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/cp1252.h"
#include "platform/settings_store.h"

namespace {

// The sizes are compared first because std::equal reads as many characters of b as a has. The
// casts keep bytes above 127 from reaching toupper as negative values, which is undefined.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// OpenKeyChain starts the key with the spelling given here, so "HKEY_Users/A" becomes
// "HKEY_USERS/A".
const char* const kRoots[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS"};

enum class ENumber { kNone, kFinite, kNotFinite };

// Leading blanks, then the longest number. "nan", "inf" and numbers beyond the double range
// are not finite; value is set for a finite number only.
ENumber ReadNumber(std::string_view text, double& value) {
    // std::from_chars skips no blanks and takes no plus sign, so both are consumed by hand and the
    // minus is applied at the end: " -2.5abc" reads 2.5, then gives -2.5.
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    double read = 0;
    const auto res = std::from_chars(text.data() + i, text.data() + text.size(), read, std::chars_format::general);
    if (res.ec == std::errc::invalid_argument) return ENumber::kNone;
    // from_chars accepts "nan" and "inf" without an error, hence the isfinite test; "1e999" is
    // caught by its error code.
    if (res.ec != std::errc() || !std::isfinite(read)) return ENumber::kNotFinite;
    value = negative ? -read : read;
    return ENumber::kFinite;
}

}  // namespace

// A path that does not begin with "HKEY_" gets a leading separator, so its first component is
// empty and matches no root: reads then give the default and writes return false.
CRegistrySettings::CRegistrySettings(const std::string& path)
    : m_path(path.rfind("HKEY_", 0) == 0 ? path : "/" + path) {}

std::string CRegistrySettings::OpenKeyChain() const {
    // Components are split on "/" first, then on "\" within a component, as the key names allow both.
    std::vector<std::string> parts;
    std::string current;
    for (char c : m_path) {
        if (c == '/' || c == '\\') {
            parts.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    parts.push_back(current);

    const char* root = nullptr;
    for (const char* r : kRoots)
        if (EqualsNoCase(parts[0], r)) root = r;
    if (!root) return {};

    std::string key = root;
    for (size_t i = 1; i < parts.size(); ++i) {
        // An empty part comes from a doubled separator or from one at the end of the path; both
        // are refused before the store is touched. The 255 counts bytes.
        if (parts[i].empty() || parts[i].size() > 255) return {};
        key += "/" + parts[i];
    }
    if (!GetSettingsStore().CreateKey(key)) return {};
    return key;
}

uint32_t CRegistrySettings::ReadDword(const std::string& name, uint32_t& value, uint32_t defaultValue) const {
    // Set before anything can fail, so a bad path, a missing value or a value of another type all
    // leave the default.
    value = defaultValue;
    const std::string key = OpenKeyChain();
    if (key.empty()) return value;
    const auto v = GetSettingsStore().Query(key, name);
    if (v && v->type == ISettingsStore::Type::Dword) value = v->dword;
    return value;
}

uint32_t CRegistrySettings::GetDword(const std::string& name, uint32_t defaultValue) const {
    uint32_t value;
    return ReadDword(name, value, defaultValue);
}

std::string CRegistrySettings::ReadString(const std::string& name, std::string& buffer,
                                          const std::string& defaultValue) const {
    buffer = defaultValue;
    const std::string key = OpenKeyChain();
    if (key.empty()) return buffer;
    const auto v = GetSettingsStore().Query(key, name);
    // The limit is counted in code page 1252, but the stored UTF-8 text is returned: 255 times "é"
    // is 510 bytes of UTF-8 and still fits.
    if (v && v->type == ISettingsStore::Type::String && cp1252::FromUtf8(v->text).size() < kStringBufferSize)
        buffer = v->text;
    return buffer;
}

std::string CRegistrySettings::GetString(const std::string& name, const std::string& defaultValue) const {
    std::string buffer;
    return ReadString(name, buffer, defaultValue);
}

double CRegistrySettings::GetFloat(const std::string& name, double defaultValue) const {
    double value = 0;
    // The default passes through text as well, so a missing value comes back rounded to six
    // decimals: 0.1234567 gives 0.123457.
    return ReadNumber(GetString(name, FormatFloat(defaultValue)), value) == ENumber::kNotFinite ? defaultValue : value;
}

bool CRegistrySettings::WriteDword(const std::string& name, uint32_t value) const {
    const std::string key = OpenKeyChain();
    if (key.empty()) return false;
    ISettingsStore::Value v;
    v.type = ISettingsStore::Type::Dword;
    v.dword = value;
    return GetSettingsStore().Set(key, name, v);
}

bool CRegistrySettings::WriteString(const std::string& name, const std::string& text) const {
    const std::string key = OpenKeyChain();
    if (key.empty()) return false;
    ISettingsStore::Value v;
    v.type = ISettingsStore::Type::String;
    v.text = text;
    return GetSettingsStore().Set(key, name, v);
}

bool CRegistrySettings::WriteFloat(const std::string& name, double value) const {
    return WriteString(name, FormatFloat(value));
}

std::string CRegistrySettings::FormatFloat(double value) {
    char buf[400];
    // The largest double has 309 digits before the point; with sign, point and six decimals that
    // makes 317 characters, so 400 is enough. 1.5 gives "1.500000".
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
    if (res.ec != std::errc()) return "0.000000";
    return std::string(buf, res.ptr);
}

double CRegistrySettings::ParseFloatText(std::string_view text) {
    double value = 0;
    // The result can be ignored: on failure value is still 0.
    ParseFiniteFloatText(text, value);
    return value;
}

bool CRegistrySettings::ParseFiniteFloatText(std::string_view text, double& value) {
    double read = 0;
    if (ReadNumber(text, read) != ENumber::kFinite) return false;
    value = read;
    return true;
}

CRegistrySettings& GetProgramSettings() {
    static CRegistrySettings settings(kProgramKeyPath);
    return settings;
}

// isString picks the default that counts: DWORD rows have a null textDefault, text rows a
// dwordDefault of 0. The header's extern declaration gives this const array external linkage.
const RegistryValueInfo kRegistryValues[] = {
    {"language", true, 0, ""},
    {"dat", true, 0, ""},
    {"FilePath", true, 0, ""},
    {"MultipleImport", false, 0, nullptr},
    {"CouponType", false, 2, nullptr},
    {"UseSuperSet", false, 0, nullptr},
    {"MultipleReducedGrids", false, 1, nullptr},
    {"RecomposeMultipleGrids", false, 1, nullptr},
    {"MaxIteration", false, 1000, nullptr},
    {"StepIteration", false, 100, nullptr},
    {"NbMatchGrid", false, 15, nullptr},
    {"GridPrice", true, 0, "1.000000"},
    {"DrawString", true, 0, "N"},
    {"scaleX", true, 0, "4.000000"},
    {"scaleY", true, 0, "4.000000"},
    {"DisallowPrintEdit", false, 0, nullptr},
    {"DownloadMatchAtStartup", false, 0, nullptr},
    {"GoalSound", false, 0, nullptr},
    {"mCouponType", false, 0, nullptr},
    {"mX", false, 0, nullptr},
    {"mY", false, 0, nullptr},
    {"sX", false, 100, nullptr},
    {"sY", false, 100, nullptr},
    {"driverMode", false, 2, nullptr},
    {"printMode", false, 0, nullptr},
    {"printCross", false, 1, nullptr},
    {"printName", false, 0, nullptr},
    {"printNumber", false, 1, nullptr},
    {"printPrice", false, 1, nullptr},
    {"printBet", false, 1, nullptr},
    {"printCrossCharX", false, 0, nullptr},
    {"printCrossCharY", false, 0, nullptr},
    {"printCrossChar", true, 0, "x"},
    {"printCrossBoldFont", false, 0, nullptr},
    // Our own: the maker's and the operator's names and addresses shown by the main window.
    {"MakerSiteName", true, 0, "korvella.example"},
    {"OperatorSiteName", true, 0, "operator.example"},
    {"UrlHome", true, 0, "https://korvella.example/en/"},
    {"UrlHomeFr", true, 0, "https://korvella.example/fr/"},
    {"UrlNews", true, 0, "https://korvella.example/en/news.html"},
    {"UrlNewsFr", true, 0, "https://korvella.example/fr/nouveautes.html"},
    {"UrlHelp", true, 0, "https://korvella.example/en/help.html"},
    {"UrlHelpFr", true, 0, "https://korvella.example/fr/aide.html"},
    // Our own: the sites whose pages give the team names.
    {"TeamNamesMakerSite", true, 0, "https://korvella.example"},
    {"TeamNamesOperatorSite", true, 0, "https://operator.example"},
    // Our own: the maker's server of the download centre.
    {"ServerSite", true, 0, "https://korvella.example"},
    // Our own: the two advertisers' banners of the LiveScore window until the server names others.
    {"LiveScoreAdLink2", true, 0, "https://korvella.example/fr/partenaire1.html"},
    {"LiveScoreAdLink3", true, 0, "https://korvella.example/fr/partenaire2.html"},
};
// Has to stand after the array: the header declares it without a size, so sizeof works only here.
const size_t kRegistryValueCount = sizeof kRegistryValues / sizeof kRegistryValues[0];

// Exact case, unlike the root names; null for an unknown name. The pointer leads into the static
// table and stays valid.
const RegistryValueInfo* FindRegistryValue(std::string_view name) {
    for (const auto& v : kRegistryValues)
        if (name == v.name) return &v;
    return nullptr;
}
