#pragma once

// Tkayit_degisti_F: the record-changed dialog. A header, then three panels, each with its texts
// and a picture button: "Mevcut Kaydı Düzenledim.." (SpeedButton1, the save goes on),
// "Yaptığım Değişiklik İptal Edilsin.." (SpeedButton3) and "Yeni Bir Kayıt Daha Eklemek
// İstedim.." (SpeedButton2, copies the record first; a failed copy keeps the dialog open).
// Closing it any other way answers Closed. A click anywhere on a panel presses its button; Alt with
// a title's marked letter does too; the arrows move between the three and Enter presses the one
// with the focus, at first "Mevcut Kaydı Düzenledim..", which keeps the user's work.

#include <QDialog>
#include <functional>

#include "core/record_guard/record_change_question.h"

class QLabel;
class QToolButton;

class Tkayit_degisti_F : public QDialog {
    Q_OBJECT

public:
    Tkayit_degisti_F(const core::RecordChangeTexts& texts, std::function<bool()> copy, QWidget* parent = nullptr);

    core::RecordChangeAnswer answer() const { return answer_; }

    QToolButton* SpeedButton1 = nullptr; // edited
    QToolButton* SpeedButton2 = nullptr; // add a new record
    QToolButton* SpeedButton3 = nullptr; // drop the change

    static QString headerText();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool choiceKey(QKeyEvent* event);
    QList<QToolButton*> choices() const;
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();

    std::function<bool()> copy_;
    core::RecordChangeAnswer answer_ = core::RecordChangeAnswer::Closed;
};

namespace core {

// The default question: shows Tkayit_degisti_F modally.
class DialogRecordChangeQuestion : public RecordChangeQuestion {
public:
    RecordChangeAnswer ask(const RecordChangeTexts& texts, const std::function<bool()>& copy) override;
};

// Makes the dialog the program's default record-changed question (the composition calls it once).
void installRecordChangeDialog();

} // namespace core
