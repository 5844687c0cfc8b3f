#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

// The stand-in for the registry: typed values below keys named by paths such as
// "HKEY_LOCAL_MACHINE/SOFTWARE/Marvessa/Korvella". A value keeps its type, so a DWORD
// read of a string value fails (and the caller falls back to its default).
class ISettingsStore {
public:
    enum class Type { Dword, String };
    struct Value {
        Type type = Type::Dword;
        uint32_t dword = 0;
        std::string text;  // UTF-8
    };

    virtual ~ISettingsStore() = default;
    // Creates the key (and every missing parent) when missing; FALSE when it cannot.
    virtual bool CreateKey(const std::string& keyPath) = 0;
    virtual bool KeyExists(const std::string& keyPath) const = 0;
    virtual std::optional<Value> Query(const std::string& keyPath, const std::string& name) const = 0;
    virtual bool Set(const std::string& keyPath, const std::string& name, const Value& value) = 0;
};

// In memory: what tests use, and what the core uses until the program wires the real store.
class CMemorySettingsStore : public ISettingsStore {
public:
    bool CreateKey(const std::string& keyPath) override;
    bool KeyExists(const std::string& keyPath) const override;
    std::optional<Value> Query(const std::string& keyPath, const std::string& name) const override;
    bool Set(const std::string& keyPath, const std::string& name, const Value& value) override;
    void Clear();

private:
    std::set<std::string> m_keys;
    std::map<std::pair<std::string, std::string>, Value> m_values;
};

// The process-wide store. Never null: starts as an in-memory store.
ISettingsStore& GetSettingsStore();
// Installs a store (not owned); null restores the built-in in-memory store, emptied.
void SetSettingsStore(ISettingsStore* store);
