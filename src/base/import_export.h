#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/text_manager.h"
#include "platform/file.h"

class CRegistrySettings;

// What ReadLine gives at the end of a file; readers stop on a line equal to it.
inline const std::string kEndOfFileMarker = "EOF";

// Text files are code page 1252 with CR LF line ends; in memory every text is UTF-8.
// The helpers below convert at the file's edge.

// Writes the text, then CR LF.
void WriteLine(CFile& file, const std::string& text);
// An empty line.
void WriteCRLF(CFile& file);
// The next line without its line feed (a CR before it stays); "EOF" when the file ends
// before the line's first byte.
std::string ReadLine(CFile& file);
// Every line, each followed by a line feed, up to "EOF"; returns the number of lines.
int32_t ReadAllLines(CFile& file, std::string& text);
// Appends the rest of the file to text.
void ReadWholeFile(CFile& file, std::string& text);
// The next non-negative decimal number: non-digits are skipped, the byte after the digits is
// consumed; -1 when the file ends before a digit. Too many digits stop growing at INT32_MAX.
int32_t ReadInteger(CFile& file);

// Takes the text between <key> and the first </key> of source, and drops everything up to
// that closing tag, so repeated elements are read one after the other. FALSE and nothing
// changed when either tag is missing.
bool GetTagValue(const std::string& key, std::string& source, std::string& value);
// GetTagValue's rules over a text that is read, not erased: a read moves a cursor past the
// closing tag it used. The next position of every tag is remembered, so reading a long
// answer costs about one pass per tag however many elements it holds, and a hostile answer
// cannot make the reading quadratic. The text must outlive the reader.
class CTagReader {
public:
    explicit CTagReader(std::string_view text) : m_text(text) {}

    bool GetTagValue(const std::string& key, std::string& value);
    // The value as a view into the text.
    bool GetTagValue(const std::string& key, std::string_view& value);
    // What GetTagValue on a string would have left.
    std::string_view Rest() const { return m_text.substr(m_pos); }

private:
    size_t Find(const std::string& tag);

    std::string_view m_text;
    size_t m_pos = 0;
    // Tag, and where it was last found at or after the cursor of that search (npos: nowhere).
    std::vector<std::pair<std::string, size_t>> m_next;
};

// Replaces the few entities that the server and the web pages use (lower case only).
void DecodeHtmlEntities(std::string& text);
// The leading decimal integer of a text, as the server writes them: spaces, an optional
// sign, digits; anything else ends it, no digit gives 0, and a value out of range stops at
// the int64 bounds.
int64_t ParseInteger(std::string_view text);
// The same, taken into the int32 range.
int32_t ParseInt32(std::string_view text);

// Decimal numbers written with a comma: the first "," counts as ".". A text that holds no
// finite number (of the float range, for ParseFloat) reads as 0.
float ParseFloat(const std::string& text);
double ParseDouble(const std::string& text);
// The same number; false, value untouched, when there is none or it is not finite.
bool ParseFiniteDouble(const std::string& text, double& value);

// The process-wide folder of the last save file opened or saved, with its trailing separator
// (registry value "FilePath"); every export dialog starts there.
const std::string& GetLastFolder();
void SetLastFolder(const std::string& folder);

// The "MultipleImport" flag: 0 or 1.
int32_t GetMultipleImport();
void SetMultipleImport(int32_t value);
void LoadMultipleImport(const CRegistrySettings& settings);
void SaveMultipleImport(const CRegistrySettings& settings);

// The open and save dialogs, behind an interface so the core can ask and tests can answer.
// filter is in the framework's form "Type (*.ext)|*.ext||"; the default extension comes
// without its point. An empty result means the user cancelled.
class IFileDialogs {
public:
    virtual ~IFileDialogs() = default;
    virtual std::string ShowOpen(const std::string& filter, const std::string& defaultExt,
                                 const std::string& initialName) = 0;
    // Must not ask before replacing a file: the caller asks in its own words.
    virtual std::string ShowSave(const std::string& filter, const std::string& defaultExt,
                                 const std::string& initialName) = 0;
};

// Records every dialog and answers from a queue (cancel when the queue is empty).
class CRecordingFileDialogs : public IFileDialogs {
public:
    struct Shown {
        bool save;
        std::string filter, defaultExt, initialName;
    };
    std::string ShowOpen(const std::string& filter, const std::string& defaultExt,
                         const std::string& initialName) override;
    std::string ShowSave(const std::string& filter, const std::string& defaultExt,
                         const std::string& initialName) override;
    std::vector<Shown> shown;
    std::vector<std::string> answers;  // taken from the front

private:
    std::string Answer();
};

// Never null: starts as a recording instance with no answers.
IFileDialogs& GetFileDialogs();
// Installs the dialogs (not owned); null restores the recording instance, emptied.
void SetFileDialogs(IFileDialogs* dialogs);
CRecordingFileDialogs& DefaultFileDialogs();

// The file dialogs with the program's filter and replace prompt, and the search for the
// installed data file. Built on the stack for one operation.
class CImportExport : public CLocalisedObject {
public:
    CImportExport() { FillTexts(); }

    std::string GetSectionName() const override { return "ImportExport"; }
    void FillTexts() override;

    // typeText names the files, extension comes without its point.
    std::string OpenFileDialog(const std::string& typeText, const std::string& extension,
                               const std::string& initialName);
    // Asks before replacing an existing file; No shows the dialog again.
    std::string SaveFileDialog(const std::string& typeText, const std::string& extension,
                               const std::string& fileName, const std::string& folder);

    // The full path of fileName when it opens (a bare name is looked for in the current
    // folder), else storedPath when that opens, else "".
    static std::string FindFile(const std::string& fileName, const std::string& storedPath);
    // FindFile with the path kept in the registry value, else asks the user; the path found
    // is written back when it changed. "" when the user cancels.
    std::string LocateFile(const std::string& fileName, const std::string& keyPath,
                           const std::string& valueName);

    static std::string MakeFilter(const std::string& typeText, const std::string& extension);
};
