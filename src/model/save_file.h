#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CSystemDocument;

// The save file ("krva"): the magic "KRVA", the version, then the document's parts. Files
// of versions 2 to 7 are read; version 7 is written. Version 2 files have no header.
inline constexpr int32_t kSaveFileVersion = 7;
inline constexpr int32_t kOldestSaveFileVersion = 2;
inline constexpr const char* kSaveFileMagic = "KRVA";
inline constexpr const char* kSaveFileExtension = "krva";

// The version a file says it has, at least 2; 2 for a file without the header. When the
// file cannot be opened or read, its error text is shown and the answer is 2.
int32_t ReadSaveFileVersion(const std::string& path);
// The same on bytes already read.
int32_t ReadSaveFileVersion(const std::vector<uint8_t>& bytes);

// Reads a system into a new document, so that only a load that succeeds replaces the open
// one. version is the probe's answer (files above 7 are refused by the caller). A short or
// damaged file raises CArchiveException (CFileException for the path form, with a text to
// show) and leaves the process-wide settings that a load changes as they were.
std::unique_ptr<CSystemDocument> LoadSystemDocument(std::vector<uint8_t> bytes, int32_t version);
std::unique_ptr<CSystemDocument> LoadSystemDocument(const std::string& path, int32_t version);

// The document as a version 7 file; the path form raises CFileException and never leaves a
// half-written file in place of the old one.
std::vector<uint8_t> SaveSystemDocument(CSystemDocument& document);
void SaveSystemDocument(CSystemDocument& document, const std::string& path);
