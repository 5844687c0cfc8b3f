#pragma once
// The shipped file as CSystemsLibrary reads it: count, the entries, then their grids.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "systems/cover_space.h"

namespace systems {

// {trebles, doubles, radius}
using CellKey = std::array<int, 3>;

void WriteSystemsFile(const std::string& path, const std::vector<CellKey>& keys, const std::vector<Code>& codes);
// The systems of a file read through the library; none when it does not load.
std::map<CellKey, Code> ReadSystemsFile(const std::string& path);
// Reads the file back and checks every stored system, expanded by the library, point by point.
bool CheckThroughLibrary(const std::string& path);

}  // namespace systems
