/*
 * Serves interface texts by language from one shared table and keeps the chosen language in the
 * registry. CLocalisedObject puts its section name before each key, for storing and for lookup
 * alike, then calls the static functions of CTextManager, which work on the instance in Holder.
 * Init remembers the key path, and from then on SetLanguage also writes the choice.
 */
#include "base/text_manager.h"

#include "base/registry_settings.h"

namespace {

// Indexed by the language constants, so the order must match theirs.
constexpr const char* kLanguageCodes[kLanguageCount] = {"EN", "FR", "SP", "IT", "PO", "PL"};
constexpr const char* kLanguageValue = "language";

std::unique_ptr<CTextManager>& Holder() {
    static std::unique_ptr<CTextManager> instance;
    return instance;
}

bool IsKnownLanguage(int32_t language) { return language >= 0 && language < kLanguageCount; }

}  // namespace

CTextManager& CTextManager::GetInstance() {
    auto& instance = Holder();
    if (!instance) instance.reset(new CTextManager);
    return *instance;
}

// References obtained from GetInstance dangle after this.
void CTextManager::DeleteInstance() { Holder().reset(); }

void CTextManager::SetText(const std::string& fullKey, const std::string& text, int32_t language) {
    if (!IsKnownLanguage(language)) return;
    GetInstance().m_texts[language][fullKey] = text;
}

std::string CTextManager::Lookup(const std::string& fullKey) {
    const CTextManager& self = GetInstance();
    // Only English and French have texts: any other language, a bad stored index included,
    // reads the English ones rather than showing windows of blank captions.
    const int32_t language = self.m_language == kLanguageFrench ? kLanguageFrench : kLanguageEnglish;
    const auto& map = self.m_texts[language];
    // find rather than operator[], so asking for an absent key adds no empty entry.
    const auto it = map.find(fullKey);
    return it == map.end() ? std::string() : it->second;
}

int32_t CTextManager::GetLanguage() { return GetInstance().m_language; }

void CTextManager::SetLanguage(int32_t language) {
    CTextManager& self = GetInstance();
    // Kept even when out of range: GetLanguage returns it as is, while Lookup reads English.
    self.m_language = language;
    if (!self.m_keyPath.empty())
        CRegistrySettings(self.m_keyPath).WriteString(kLanguageValue, GetLanguageCode(language));
}

int32_t CTextManager::ReadLanguage(const std::string& keyPath) {
    const std::string code = CRegistrySettings(keyPath).GetString(kLanguageValue, "");
    for (int32_t i = 0; i < kLanguageCount; ++i)
        if (code == kLanguageCodes[i]) return i;
    return -1;
}

void CTextManager::Init(const std::string& keyPath) {
    // Must come before SetLanguage, which writes only once the path is set.
    GetInstance().m_keyPath = keyPath;
    const int32_t language = ReadLanguage(keyPath);
    SetLanguage(language < 0 ? kLanguageEnglish : language);
}

const char* CTextManager::GetLanguageCode(int32_t language) {
    return IsKnownLanguage(language) ? kLanguageCodes[language] : "";
}

void CLocalisedObject::AddText(const std::string& key, const std::string& text, int32_t language) const {
    // Section "Main" and key "Title" make "MainTitle"; the joined key must be unique across
    // sections.
    CTextManager::SetText(GetSectionName() + key, text, language);
}

void CLocalisedObject::AddText(const std::string& key, const std::string& english, const std::string& french) const {
    AddText(key, english, kLanguageEnglish);
    AddText(key, french, kLanguageFrench);
}

std::string CLocalisedObject::GetText(const std::string& key) const {
    return CTextManager::Lookup(GetSectionName() + key);
}
