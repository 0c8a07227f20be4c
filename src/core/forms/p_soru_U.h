#pragma once

// The forgotten-password dialog Tp_soru_F: shows the recovery question of `g_ayar` and asks for the
// answer (typed in lower case). A right answer never shows the administrator password: it lets the
// administrator set a new password (typed twice) and the dialog is accepted (its result is the
// answer). A wrong answer says "Yanlış Cevap"; after three wrong answers the dialog closes.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace core {
class TData;
}

class Tp_soru_F : public QDialog {
    Q_OBJECT

public:
    static constexpr int kAttempts = 3;

    explicit Tp_soru_F(core::TData& data, QWidget* parent = nullptr);

    QLineEdit* answerEdit() const { return answer_; }
    QLabel* questionLabel() const { return question_; }
    QPushButton* okButton() const { return ok_; }
    int wrongAnswers() const { return wrongAnswers_; }

    // "&TAMAM" (Enter).
    void tamam();

private:
    void setNewPassword();

    core::TData& data_;
    QLabel* question_ = nullptr;
    QLineEdit* answer_ = nullptr;
    QPushButton* ok_ = nullptr;
    int wrongAnswers_ = 0;
};
