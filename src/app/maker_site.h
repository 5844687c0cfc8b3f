#pragma once
#include <string>

// Addresses and the maker's site name are settings of ours (registry values in the
// program's key), so a build never hard-wires a host.
std::string GetMakerSiteName();
std::string GetMakerUrl(const char* valueName);  // "UrlHome", "UrlHomeFr", ...
