#pragma once
#include "platform/message_box.h"

class QWidget;

// Message boxes on QMessageBox, modal to the active window. Escape answers Cancel, or No
// when the box has no Cancel, and the close button the same, so no box is left unanswered.
class CQtMessageBox : public IMessageBox {
public:
    int Show(const std::string& text, const std::string& caption, unsigned type) override;
};
