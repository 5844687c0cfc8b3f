/*
 * Carries text between files, memory and the user: code page 1252 bytes become UTF-8 on reading
 * and go back on writing, tagged texts are cut into values, and numbers are parsed with a fallback
 * for bad input. The last folder, the import flag and the installed file dialogs are process-wide
 * state. CImportExport reaches its dialogs through GetFileDialogs, so whatever SetFileDialogs
 * installed answers them. LocateFile ties the file search, the registry and the open dialog
 * together.
 */
#include "base/import_export.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

#include "base/format.h"
#include "base/registry_settings.h"
#include "platform/cp1252.h"
#include "platform/message_box.h"

namespace {

int32_t g_multipleImport = 0;
std::string g_lastFolder;
IFileDialogs* g_fileDialogs = nullptr;

// Normalises by text alone: "." and ".." are folded, but links are not followed and the file need
// not exist. On an error the path comes back as given.
std::string FullPath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}

}  // namespace

void WriteLine(CFile& file, const std::string& text) {
    const std::string bytes = cp1252::FromUtf8(text);
    file.Write(bytes.data(), bytes.size());
    WriteCRLF(file);
}

void WriteCRLF(CFile& file) {
    file.Write("\r\n", 2);
}

std::string ReadLine(CFile& file) {
    std::string bytes;
    char c;
    // Tells an empty line from the end of the file: a lone line feed gives "", no byte at all
    // gives the marker. A last line without a line feed is still returned.
    bool any = false;
    while (file.Read(&c, 1) == 1) {
        any = true;
        if (c == '\n') break;
        bytes.push_back(c);
    }
    if (!any) return kEndOfFileMarker;
    return cp1252::ToUtf8(bytes);
}

// Replaces the text, whereas ReadWholeFile appends. The result ends in a line feed even when the
// file does not: "a\nb" counts 2 lines and gives "a\nb\n".
int32_t ReadAllLines(CFile& file, std::string& text) {
    text.clear();
    int32_t count = 0;
    for (std::string line = ReadLine(file); line != kEndOfFileMarker; line = ReadLine(file)) {
        text += line;
        text += '\n';
        ++count;
    }
    return count;
}

void ReadWholeFile(CFile& file, std::string& text) {
    // Code page 1252 is one byte a character, so each block converts on its own.
    char block[16384];
    for (size_t n = file.Read(block, sizeof block); n > 0; n = file.Read(block, sizeof block))
        text += cp1252::ToUtf8(std::string_view(block, n));
}

// A minus sign is skipped like any other non-digit, so "-12;" gives 12 and leaves the file after
// the ";".
int32_t ReadInteger(CFile& file) {
    char c;
    bool found = false;
    while (file.Read(&c, 1) == 1) {
        if (c >= '0' && c <= '9') {
            found = true;
            break;
        }
    }
    if (!found) return -1;
    int64_t value = c - '0';
    while (file.Read(&c, 1) == 1 && c >= '0' && c <= '9') {
        value = value * 10 + (c - '0');
        // Clamping at each digit keeps the 64-bit product far from overflow, and the loop still
        // consumes the remaining digits, so the next read does not start inside this number.
        if (value > INT32_MAX) value = INT32_MAX;
    }
    return static_cast<int32_t>(value);
}

// With key "a", the source "<a>12</a>rest" gives "12" and becomes "rest". Both tags are looked up
// before anything is changed.
bool GetTagValue(const std::string& key, std::string& source, std::string& value) {
    const std::string open = "<" + key + ">";
    const std::string close = "</" + key + ">";
    const size_t openPos = source.find(open);
    if (openPos == std::string::npos) return false;
    const size_t closePos = source.find(close);
    if (closePos == std::string::npos) return false;
    const size_t start = openPos + open.size();
    // When the first closing tag stands before the end of the opening one, the value is empty;
    // without this test the length would wrap round.
    value = closePos > start ? source.substr(start, closePos - start) : std::string();
    source.erase(0, closePos + close.size());
    return true;
}

// Relies on m_pos only moving forward over a text that does not change: a tag once found nowhere
// stays so, and needs no second search.
size_t CTagReader::Find(const std::string& tag) {
    for (auto& [known, next] : m_next) {
        if (known != tag) continue;
        // The first occurrence after an earlier cursor is still the first after this one.
        if (next == std::string_view::npos || next >= m_pos) return next;
        // The cursor has passed the remembered hit, so the search resumes at the cursor and not at
        // the start of the text.
        next = m_text.find(tag, m_pos);
        return next;
    }
    const size_t next = m_text.find(tag, m_pos);
    m_next.emplace_back(tag, next);
    return next;
}

bool CTagReader::GetTagValue(const std::string& key, std::string_view& value) {
    const std::string open = "<" + key + ">";
    const std::string close = "</" + key + ">";
    const size_t openPos = Find(open);
    if (openPos == std::string_view::npos) return false;
    const size_t closePos = Find(close);
    if (closePos == std::string_view::npos) return false;
    const size_t start = openPos + open.size();
    value = closePos > start ? m_text.substr(start, closePos - start) : std::string_view();
    // The cursor moves only after both tags were found, so a failed read leaves it in place and
    // another key can be tried from there.
    m_pos = closePos + close.size();
    return true;
}

// Copies the view, so the value does not depend on the life of the text.
bool CTagReader::GetTagValue(const std::string& key, std::string& value) {
    std::string_view view;
    if (!GetTagValue(key, view)) return false;
    value.assign(view);
    return true;
}

void DecodeHtmlEntities(std::string& text) {
    static const struct {
        const char* entity;
        const char* character;  // UTF-8 of the code page 1252 character
    } kEntities[] = {
        {"&agrave;", "\u00e0"}, {"&aacute;", "\u00e1"}, {"&acirc;", "\u00e2"}, {"&ccedil;", "\u00e7"},
        {"&eacute;", "\u00e9"}, {"&egrave;", "\u00e8"}, {"&ecirc;", "\u00ea"}, {"&euml;", "\u00eb"},
        {"&iuml;", "\u00ef"},   {"&amp;", "&"},
    };
    // Lengths count characters of the 1252 text, not UTF-8 bytes. Each pass tries the entities
    // that still fit in what is left after i characters; a pass that replaces nothing ends the
    // work, since later passes try fewer entities on the same text.
    size_t length = cp1252::Length(text);
    // A pass replaces at most the first occurrence of each entity, searching from the front; i
    // only limits which lengths are tried. "&eacute;t&eacute;" has 17 characters, then 10 after
    // the first pass and 3 after the second, which ends the loop.
    for (size_t i = 0; i + 1 < length; ++i) {
        bool replaced = false;
        for (const auto& e : kEntities) {
            const std::string_view entity = e.entity;
            if (entity.size() > length - i) continue;
            const size_t pos = text.find(entity);
            if (pos == std::string::npos) continue;
            text.replace(pos, entity.size(), e.character);
            // Taken again at once because the next entities of this pass are compared with it. A
            // replaced entity fitted in length - i and leaves one character, so that difference
            // stays at least 1 and cannot wrap.
            length = cp1252::Length(text);
            replaced = true;
        }
        if (!replaced) break;
    }
}

int64_t ParseInteger(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    // One sign at most is accepted: "+-5" stops at the "-" and gives 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        // Tested before multiplying, since signed overflow is undefined. The digits of INT64_MIN
        // exceed INT64_MAX by one, so that number also leaves here, with the right result.
        if (value > (INT64_MAX - digit) / 10) return negative ? INT64_MIN : INT64_MAX;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

int32_t ParseInt32(std::string_view text) {
    return static_cast<int32_t>(std::clamp<int64_t>(ParseInteger(text), INT32_MIN, INT32_MAX));
}

bool ParseFiniteDouble(const std::string& text, double& value) {
    std::string copy = text;
    const size_t comma = copy.find(',');
    // Only the first comma changes: "3,50" is parsed as "3.50".
    if (comma != std::string::npos) copy[comma] = '.';
    return CRegistrySettings::ParseFiniteFloatText(copy, value);
}

double ParseDouble(const std::string& text) {
    double value = 0;
    ParseFiniteDouble(text, value);
    return value;
}

float ParseFloat(const std::string& text) {
    const double value = ParseDouble(text);
    // Converting a double beyond the float range is undefined, so a value such as 1e39 gives 0
    // instead.
    return std::fabs(value) <= std::numeric_limits<float>::max() ? static_cast<float>(value) : 0.0f;
}

const std::string& GetLastFolder() { return g_lastFolder; }
void SetLastFolder(const std::string& folder) { g_lastFolder = folder; }

int32_t GetMultipleImport() { return g_multipleImport; }

// Anything but 1 becomes 0. LoadMultipleImport comes through here too, so a stored 2 also reads as
// 0.
void SetMultipleImport(int32_t value) { g_multipleImport = value == 1 ? 1 : 0; }

void LoadMultipleImport(const CRegistrySettings& settings) {
    SetMultipleImport(static_cast<int32_t>(settings.GetDword("MultipleImport", 0)));
}

void SaveMultipleImport(const CRegistrySettings& settings) {
    settings.WriteDword("MultipleImport", static_cast<uint32_t>(g_multipleImport));
}

std::string CRecordingFileDialogs::ShowOpen(const std::string& filter, const std::string& defaultExt,
                                            const std::string& initialName) {
    shown.push_back({false, filter, defaultExt, initialName});
    return Answer();
}

std::string CRecordingFileDialogs::ShowSave(const std::string& filter, const std::string& defaultExt,
                                            const std::string& initialName) {
    shown.push_back({true, filter, defaultExt, initialName});
    return Answer();
}

std::string CRecordingFileDialogs::Answer() {
    if (answers.empty()) return {};
    // Copied before the erase, which would leave a reference to the front element invalid.
    std::string a = answers.front();
    answers.erase(answers.begin());
    return a;
}

// A function-local static is built on first use, so it is ready even for a call made during static
// initialisation.
CRecordingFileDialogs& DefaultFileDialogs() {
    static CRecordingFileDialogs dialogs;
    return dialogs;
}

IFileDialogs& GetFileDialogs() { return g_fileDialogs ? *g_fileDialogs : DefaultFileDialogs(); }

// The pointer is kept, not the object: whoever installs dialogs must call this again, with null or
// others, before destroying them.
void SetFileDialogs(IFileDialogs* dialogs) {
    g_fileDialogs = dialogs;
    if (!dialogs) {
        DefaultFileDialogs().shown.clear();
        DefaultFileDialogs().answers.clear();
    }
}

// Both languages must keep exactly one %s, because each text is formatted with one argument.
void CImportExport::FillTexts() {
    AddText("CONFIRM_REPLACE", "Are you sure you want to replace the file <%s> ?",
            "Etes-vous s\u00fbr de vouloir \u00e9craser le fichier <%s> ?");
    AddText("SPECIFY_PATH", "Please specify the path of file <%s>",
            "Veuillez sp\u00e9cifier le chemin du fichier <%s>");
}

std::string CImportExport::MakeFilter(const std::string& typeText, const std::string& extension) {
    const std::string ext = "." + extension;
    return typeText + " (*" + ext + ")|*" + ext + "||";
}

std::string CImportExport::OpenFileDialog(const std::string& typeText, const std::string& extension,
                                          const std::string& initialName) {
    return GetFileDialogs().ShowOpen(MakeFilter(typeText, extension), extension, initialName + "." + extension);
}

// folder is put straight before fileName, so it must end with its separator, and fileName must
// bring its own extension.
std::string CImportExport::SaveFileDialog(const std::string& typeText, const std::string& extension,
                                          const std::string& fileName, const std::string& folder) {
    const std::string filter = MakeFilter(typeText, extension);
    // Ends on a cancelled dialog, on a path where no file exists, or on Yes. Yes only returns the
    // path; the caller does the replacing.
    for (;;) {
        const std::string path = GetFileDialogs().ShowSave(filter, extension, folder + fileName);
        if (path.empty()) return {};
        if (!CDiskFile::Exists(path)) return path;
        const std::string question = FormatText(GetText("CONFIRM_REPLACE"), {FullPath(path)});
        if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES) return path;
    }
}

// A hit on fileName is made absolute so that it stays right when the current folder changes.
// storedPath comes back unaltered, which lets LocateFile see that nothing needs writing.
std::string CImportExport::FindFile(const std::string& fileName, const std::string& storedPath) {
    if (CDiskFile::Exists(fileName)) return FullPath(fileName);
    if (CDiskFile::Exists(storedPath)) return storedPath;
    return {};
}

std::string CImportExport::LocateFile(const std::string& fileName, const std::string& keyPath,
                                      const std::string& valueName) {
    const CRegistrySettings settings(keyPath);
    const std::string stored = settings.GetString(valueName, "");
    std::string path = FindFile(fileName, stored);
    if (!path.empty()) {
        if (path != stored) settings.WriteString(valueName, path);
        return path;
    }
    AfxMessageBox(FormatText(GetText("SPECIFY_PATH"), {fileName}), MB_OK);
    // The last three characters serve as the extension: "data.txt" gives "txt". A shorter name is
    // taken whole, since size() - 3 would wrap.
    const std::string ext = fileName.size() >= 3 ? fileName.substr(fileName.size() - 3) : fileName;
    path = OpenFileDialog(fileName, ext, "");
    // Storing the choice lets the next call find the file without asking; a cancel leaves the
    // stored value as it was.
    if (!path.empty()) settings.WriteString(valueName, path);
    return path;
}
