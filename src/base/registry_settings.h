#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Typed reads and writes of values below one registry key path, with defaults.
// No key is held open between calls: every access opens (and creates) the whole chain.
class CRegistrySettings {
public:
    explicit CRegistrySettings(const std::string& path);

    const std::string& GetPath() const { return m_path; }

    uint32_t ReadDword(const std::string& name, uint32_t& value, uint32_t defaultValue) const;
    uint32_t GetDword(const std::string& name, uint32_t defaultValue) const;
    // Strings hold at most 255 bytes of code page 1252 (256 with the terminator); longer reads as the default.
    std::string ReadString(const std::string& name, std::string& buffer, const std::string& defaultValue) const;
    std::string GetString(const std::string& name, const std::string& defaultValue) const;
    // A stored text that is no finite number gives the default.
    double GetFloat(const std::string& name, double defaultValue) const;

    bool WriteDword(const std::string& name, uint32_t value) const;
    bool WriteString(const std::string& name, const std::string& text) const;
    bool WriteFloat(const std::string& name, double value) const;

    // The key path in the store's spelling ("/" separators, root in capitals); empty when
    // the path names no root or a component is too long.
    std::string OpenKeyChain() const;

    // "%f" with a point, whatever the locale.
    static std::string FormatFloat(double value);
    // Like the runtime's text-to-double: leading blanks, then the longest number; 0 when none
    // or when it is not finite ("nan", "inf", out of range).
    static double ParseFloatText(std::string_view text);
    // The same number; false, value untouched, when there is none or it is not finite.
    static bool ParseFiniteFloatText(std::string_view text, double& value);

    static constexpr size_t kStringBufferSize = 256;

private:
    std::string m_path;
};

// The program's key, and the shared instance on it.
inline constexpr const char* kProgramKeyPath = "HKEY_LOCAL_MACHINE/SOFTWARE/Marvessa/Korvella";
CRegistrySettings& GetProgramSettings();

// Every value the program keeps, with its default, in one list.
struct RegistryValueInfo {
    const char* name;
    bool isString;            // DWORD otherwise; reals are strings written with "%f"
    uint32_t dwordDefault;
    const char* textDefault;  // for strings and reals
};
extern const RegistryValueInfo kRegistryValues[];
extern const size_t kRegistryValueCount;
const RegistryValueInfo* FindRegistryValue(std::string_view name);
