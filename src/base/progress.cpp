/*
 * Hands each task a progress object from the installed factory, or a silent CNullProgress when
 * none is installed.
 */
#include "base/progress.h"

namespace {
ProgressFactory& Factory() {
    static ProgressFactory f;
    return f;
}
}  // namespace

std::unique_ptr<IProgress> CreateProgress() {
    if (Factory()) return Factory()();
    return std::make_unique<CNullProgress>();
}

void SetProgressFactory(ProgressFactory factory) { Factory() = std::move(factory); }
