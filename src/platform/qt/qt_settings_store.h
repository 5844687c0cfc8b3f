#pragma once
#include <memory>

#include "platform/settings_store.h"

class QSettings;

// The program's settings file: QSettings ("Marvessa", "Korvella"), an INI file in the
// user's configuration folder. Each value sits under its key path, in a "dword" or "sz"
// group, so a value keeps its type across runs.
class CQtSettingsStore : public ISettingsStore {
public:
    CQtSettingsStore();
    // A store on a given INI file (tests).
    explicit CQtSettingsStore(const std::string& iniPath);
    ~CQtSettingsStore() override;

    bool CreateKey(const std::string& keyPath) override;
    bool KeyExists(const std::string& keyPath) const override;
    std::optional<Value> Query(const std::string& keyPath, const std::string& name) const override;
    bool Set(const std::string& keyPath, const std::string& name, const Value& value) override;
    void Sync();

private:
    std::unique_ptr<QSettings> m_settings;
};
