#pragma once
// What every fuzz target shares: the process-wide state back to its defaults before each
// input, message boxes and progress windows that keep nothing, and an HTTP session that
// answers every request with the input.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "base/display_scales.h"
#include "base/progress.h"
#include "model/grid.h"
#include "model/percentage_generator.h"
#include "model/reductor.h"
#include "model/system_document.h"
#include "model/systems_library.h"
#include "platform/http_session.h"
#include "platform/message_box.h"

namespace fuzz {

// Answers OK and keeps nothing: the recording box would grow with every input.
class QuietMessageBox : public IMessageBox {
public:
    int Show(const std::string&, const std::string&, unsigned type) override {
        return (type & 0xF) == MB_YESNO || (type & 0xF) == MB_YESNOCANCEL ? IDYES : IDOK;
    }
};

class AnswerSession : public IHttpSession {
public:
    HttpResponse Get(const HttpRequest&) override {
        HttpResponse r;
        r.error = HttpResponse::Error::None;
        r.status = 200;
        r.body = body;
        return r;
    }
    std::string body;
};

// Installed once per process; every input starts from the defaults.
inline void ResetProcess() {
    static QuietMessageBox box;
    static bool installed = false;
    if (!installed) {
        SetMessageBox(&box);
        SetProgressFactory([] { return std::make_unique<CNullProgress>(); });
        installed = true;
    }
    ResetGridSettings();
    ResetDocumentSettings();
    ResetReductorSettings();
    ResetDisplayScales();
    ResetRememberedPercentages();
    GetSystemsLibrary().Clear();
}

// The first byte of an input picks a number of matches within [low, high]; the rest is the
// file or the answer.
inline int TakeMatchCount(const uint8_t*& data, size_t& size, int low, int high) {
    if (size == 0) return high;
    const int n = low + data[0] % (high - low + 1);
    ++data;
    --size;
    return n;
}

inline std::string AsText(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
