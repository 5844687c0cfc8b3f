#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

// Language indexes. Only English and French have texts; the others read the English ones.
enum : int32_t {
    kLanguageEnglish = 0,
    kLanguageFrench = 1,
    kLanguageSpanish = 2,
    kLanguageItalian = 3,
    kLanguagePortuguese = 4,
    kLanguagePolish = 5,
    kLanguageCount = 6,
};

// The process-wide text table: one map per language from full key (section name followed
// by key, no separator) to text. All access is static, on the one instance, which is made
// on first use so static initialisers may register texts before the program starts.
class CTextManager {
public:
    static CTextManager& GetInstance();
    // Drops every text, the language and the key path; the next use starts a fresh instance.
    // Tests call it to start clean.
    static void DeleteInstance();

    // A second registration of the same full key replaces the text. A language outside
    // 0..5 is ignored.
    static void SetText(const std::string& fullKey, const std::string& text, int32_t language);
    // The text in the current language (English for a language without texts); no fallback
    // from French to English; empty when absent.
    static std::string Lookup(const std::string& fullKey);

    static int32_t GetLanguage();
    // Once a key path is known, also writes the registry value "language" with the language
    // code, or an empty string for an unknown index.
    static void SetLanguage(int32_t language);
    // 0..5 for "EN", "FR", "SP", "IT", "PO", "PL" (exact case), -1 for anything else or nothing.
    static int32_t ReadLanguage(const std::string& keyPath);
    // Keeps the key path and selects the stored language, English when none: so it always
    // writes "language" back.
    static void Init(const std::string& keyPath);

    // "EN".."PL"; empty outside 0..5.
    static const char* GetLanguageCode(int32_t language);

private:
    CTextManager() = default;

    std::array<std::map<std::string, std::string>, kLanguageCount> m_texts;
    int32_t m_language = kLanguageEnglish;
    std::string m_keyPath;
};

// An object that owns texts under one section. The derived constructor calls FillTexts,
// which registers each key in English and in French.
class CLocalisedObject {
public:
    virtual ~CLocalisedObject() = default;
    virtual std::string GetSectionName() const = 0;
    virtual void FillTexts() = 0;

    void AddText(const std::string& key, const std::string& text, int32_t language) const;
    // Both languages at once: what every FillTexts does for each key.
    void AddText(const std::string& key, const std::string& english, const std::string& french) const;
    // In the current language, at the moment of the call; empty when absent.
    std::string GetText(const std::string& key) const;
};
