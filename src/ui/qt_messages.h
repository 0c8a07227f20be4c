#pragma once

// The program's real message boxes: QMessageBox with Turkish buttons (Tamam, Evet, Hayır, İptal)
// , QInputDialog for the input box and QFileDialog for the save-file dialog.

#include <QMessageBox>
#include <memory>

#include "ui/messages.h"

class QInputDialog;

namespace ui {

class QtMessages : public Messages {
public:
    Answer show(const Message& message) override;
    std::optional<QString> input(const InputRequest& request) override;
    std::optional<QString> saveFile(const SaveFileRequest& request) override;

    // The box for a message, ready to exec(); its buttons map back through answerOf().
    static std::unique_ptr<QMessageBox> buildBox(const Message& message, QWidget* parent = nullptr);
    static Answer answerOf(const QMessageBox& box);
    static std::unique_ptr<QInputDialog> buildInput(const InputRequest& request, QWidget* parent = nullptr);

    // Turkish button texts.
    static QString buttonText(Answer answer);
};

} // namespace ui
