/*
 * Keeps typed settings in an INI file through QSettings. The type is part of a value's path, and
 * Set removes the entry of the other type, so a name has one type at a time. Whether a key exists
 * depends on a marker entry, not on its values; Set writes the marker through CreateKey.
 */
#include "platform/qt/qt_settings_store.h"

#include <QSettings>
#include <QString>

namespace {
// Key path "A/B", group "dword" and name "Width" give "A/B/dword/Width"; QSettings treats the
// slashes as nested groups.
QString KeyOf(const std::string& keyPath, const char* group, const std::string& name) {
    return QString::fromStdString(keyPath) + "/" + group + "/" + QString::fromStdString(name);
}
}  // namespace

CQtSettingsStore::CQtSettingsStore()
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "Marvessa", "Korvella")) {}

CQtSettingsStore::CQtSettingsStore(const std::string& iniPath)
    : m_settings(std::make_unique<QSettings>(QString::fromStdString(iniPath), QSettings::IniFormat)) {}

// Defined here because the header only forward declares QSettings, and unique_ptr needs the
// complete type to delete it.
CQtSettingsStore::~CQtSettingsStore() { m_settings->sync(); }

bool CQtSettingsStore::CreateKey(const std::string& keyPath) {
    // A key exists once it has a marker; reads create it, as the registry does.
    const QString marker = QString::fromStdString(keyPath) + "/key/exists";
    if (!m_settings->contains(marker)) m_settings->setValue(marker, 1);
    // QSettings may delay writing to disk, so no error here does not yet prove that the file was
    // written; a sync forces the write.
    return m_settings->status() == QSettings::NoError;
}

bool CQtSettingsStore::KeyExists(const std::string& keyPath) const {
    return m_settings->contains(QString::fromStdString(keyPath) + "/key/exists");
}

std::optional<ISettingsStore::Value> CQtSettingsStore::Query(const std::string& keyPath,
                                                            const std::string& name) const {
    const QString dwordKey = KeyOf(keyPath, "dword", name);
    if (m_settings->contains(dwordKey)) {
        bool ok = false;
        // The number is stored as text and parsed back: "4294967295" fits, while "abc" or "-1"
        // gives no value, without trying the "sz" entry.
        const uint v = m_settings->value(dwordKey).toString().toUInt(&ok);
        if (!ok) return std::nullopt;
        Value value;
        value.type = Type::Dword;
        value.dword = v;
        return value;
    }
    const QString szKey = KeyOf(keyPath, "sz", name);
    if (m_settings->contains(szKey)) {
        Value value;
        value.type = Type::String;
        value.text = m_settings->value(szKey).toString().toStdString();
        return value;
    }
    return std::nullopt;
}

bool CQtSettingsStore::Set(const std::string& keyPath, const std::string& name, const Value& value) {
    CreateKey(keyPath);
    if (value.type == Type::Dword) {
        m_settings->remove(KeyOf(keyPath, "sz", name));
        m_settings->setValue(KeyOf(keyPath, "dword", name), QString::number(value.dword));
    } else {
        // Query looks in the "dword" group first, so a number left there would hide the new text.
        m_settings->remove(KeyOf(keyPath, "dword", name));
        m_settings->setValue(KeyOf(keyPath, "sz", name), QString::fromStdString(value.text));
    }
    return m_settings->status() == QSettings::NoError;
}

void CQtSettingsStore::Sync() { m_settings->sync(); }
