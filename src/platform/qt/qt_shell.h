#pragma once
#include "platform/shell.h"

// Opens web pages in the desktop's browser and files with their desktop program.
class CQtShell : public IShell {
public:
    bool Open(const std::string& target, bool maximised) override;
};
