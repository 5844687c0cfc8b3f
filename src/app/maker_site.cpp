/*
 * Reads the maker's site name and addresses from the program's registry settings, with fallbacks
 * for values not stored.
 */
#include "app/maker_site.h"

#include "base/registry_settings.h"

std::string GetMakerSiteName() { return GetProgramSettings().GetString("MakerSiteName", "korvella.example"); }

std::string GetMakerUrl(const char* valueName) {
    const RegistryValueInfo* info = FindRegistryValue(valueName);
    return GetProgramSettings().GetString(valueName, info && info->textDefault ? info->textDefault : "");
}
