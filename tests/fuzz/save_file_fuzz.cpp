// A save file as bytes: probed, loaded into a new document, and a loaded one saved again.
#include <vector>

#include "fuzz_support.h"
#include "model/save_file.h"
#include "platform/archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ResetProcess();
    std::vector<uint8_t> bytes(data, data + size);
    const int32_t version = ReadSaveFileVersion(bytes);
    // The program refuses newer files before loading them.
    if (version > kSaveFileVersion) return 0;
    try {
        std::unique_ptr<CSystemDocument> document = LoadSystemDocument(std::move(bytes), version);
        SaveSystemDocument(*document);
    } catch (const CArchiveException&) {
    }
    return 0;
}
