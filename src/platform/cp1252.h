#pragma once
#include <string>
#include <string_view>

// Files, save files and server answers are code page 1252; the program speaks UTF-8.
// These two are the only crossing points.
namespace cp1252 {

// Every byte maps to one code point (the five holes of 1252 map to U+0081 etc., as Windows does).
std::string ToUtf8(std::string_view bytes);

// Characters that 1252 cannot hold become '?'. Invalid UTF-8 bytes also become '?'.
std::string FromUtf8(std::string_view utf8);

// Number of 1252 characters the UTF-8 text takes (its width in a 1252 text file).
size_t Length(std::string_view utf8);

// The first n 1252 characters of a UTF-8 text, returned as UTF-8.
std::string Left(std::string_view utf8, size_t n);

}  // namespace cp1252
