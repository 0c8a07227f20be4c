#pragma once

// The question of the record-changed guard ("Kayıt Genel Bilgilerinde Değişiklik Yapıldı.."):
// the rules call recordChangeQuestion(), which answers with the installed implementation — the
// dialog Tkayit_degisti_F in the running program (core/forms/kayit_degisti_U.h, made the default by
// the program's composition), a ScriptedRecordChangeQuestion in tests (installed with
// RecordChangeQuestionInstaller).

#include <QString>
#include <functional>

namespace core {

struct RecordChangeTexts {
    QString table;    // the table's key, kept in degisen_kayit_tablosu for the deferred actions
    QString ilkHali1; // the record's first line as it was when the edit began
    QString sonHali1; // and as edited
    QString ilkHali2; // its second line (the changed general information) as it was
    QString sonHali2; // and as edited
};

enum class RecordChangeAnswer {
    Edited, // "Mevcut Kaydı Düzenledim..": the save goes on
    Cancel, // "Yaptığım Değişiklik İptal Edilsin..": drop the change
    AddNew, // "Yeni Bir Kayıt Daha Eklemek İstedim..": the record was copied
    Closed, // closed any other way: the save goes on
};

class RecordChangeQuestion {
public:
    virtual ~RecordChangeQuestion();

    // Shows the question modally. When the user asks for a new record, `copy` runs; only when it
    // gives true does the question end with AddNew, otherwise it stays open for another answer.
    virtual RecordChangeAnswer ask(const RecordChangeTexts& texts, const std::function<bool()>& copy) = 0;
};

// The installed implementation, else the default. Throws std::logic_error when there is neither (a
// program composed without its screens).
RecordChangeQuestion& recordChangeQuestion();

// The implementation used when none is installed (the program installs its dialog at start).
void setDefaultRecordChangeQuestion(RecordChangeQuestion* question);

// Installs an implementation for its lifetime and gives back the previous one after.
class RecordChangeQuestionInstaller {
public:
    explicit RecordChangeQuestionInstaller(RecordChangeQuestion& question);
    ~RecordChangeQuestionInstaller();
    RecordChangeQuestionInstaller(const RecordChangeQuestionInstaller&) = delete;
    RecordChangeQuestionInstaller& operator=(const RecordChangeQuestionInstaller&) = delete;

private:
    RecordChangeQuestion* previous_;
};

} // namespace core
