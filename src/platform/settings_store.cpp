/*
 * Supplies the process-wide settings store, which is the installed one or a static in-memory
 * default. The in-memory store holds keys apart from values, so a key can exist without any value,
 * and Set creates the key it writes to.
 */
#include "platform/settings_store.h"

namespace {
CMemorySettingsStore& DefaultStore() {
    static CMemorySettingsStore store;
    return store;
}
ISettingsStore* g_store = nullptr;
}  // namespace

bool CMemorySettingsStore::CreateKey(const std::string& keyPath) {
    // Adds each parent, cut before a slash: "A/B/C" gives "A" and "A/B", and the full path follows
    // below.
    for (size_t pos = keyPath.find('/'); pos != std::string::npos; pos = keyPath.find('/', pos + 1))
        m_keys.insert(keyPath.substr(0, pos));
    m_keys.insert(keyPath);
    return true;
}

bool CMemorySettingsStore::KeyExists(const std::string& keyPath) const { return m_keys.count(keyPath) != 0; }

std::optional<ISettingsStore::Value> CMemorySettingsStore::Query(const std::string& keyPath,
                                                                 const std::string& name) const {
    auto it = m_values.find({keyPath, name});
    if (it == m_values.end()) return std::nullopt;
    return it->second;
}

bool CMemorySettingsStore::Set(const std::string& keyPath, const std::string& name, const Value& value) {
    CreateKey(keyPath);
    m_values[{keyPath, name}] = value;
    return true;
}

void CMemorySettingsStore::Clear() {
    m_keys.clear();
    m_values.clear();
}

ISettingsStore& GetSettingsStore() { return g_store ? *g_store : DefaultStore(); }

void SetSettingsStore(ISettingsStore* store) {
    g_store = store;
    // Empties the built-in store, not the one that was installed before.
    if (!store) DefaultStore().Clear();
}
