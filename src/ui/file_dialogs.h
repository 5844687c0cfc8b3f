#pragma once
#include <QString>

#include "base/import_export.h"

class QWidget;

// The open and save dialogs of the program on Qt's own file dialog, so they look the same
// everywhere. The save dialog does not ask before replacing: CImportExport asks.
class CQtFileDialogs : public IFileDialogs {
public:
    std::string ShowOpen(const std::string& filter, const std::string& defaultExt,
                         const std::string& initialName) override;
    std::string ShowSave(const std::string& filter, const std::string& defaultExt,
                         const std::string& initialName) override;

    // "Type (*.ext)|*.ext||" -> "Type (*.ext)", one Qt filter per description and pattern pair.
    static QString ToQtFilter(const std::string& filter);

private:
    std::string Run(bool save, const std::string& filter, const std::string& defaultExt,
                    const std::string& initialName);
};
