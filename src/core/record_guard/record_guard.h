#pragma once

// The record-changed guard: the protocol the Before-post rules of stok, cari, s_hrkt and c_hrkt
// follow when the general information of a stored record changed, and the two deferred actions
// that carry out the user's answer after the aborted save has unwound.
//
// The program holds one RecordChangeGuard for the life of its main form (main.cpp); it installs
// itself as the current guard. Tests make their own and drive its timers by calling the slots.

#include <QObject>
#include <QTimer>

#include "core/record_guard/record_change_question.h"

namespace core {

class RecordChangeGuard : public QObject {
    Q_OBJECT

public:
    static constexpr int kDelayMs = 500;

    explicit RecordChangeGuard(QObject* parent = nullptr);
    ~RecordChangeGuard() override;

    // The installed guard; a guard owned by the application is made when none is.
    static RecordChangeGuard& current();

    QTimer& timer_yeni_kayit_ekleme_istegi_var() { return addTimer_; }
    QTimer& timer_kayit_duzenleme_iptal_istegi_var() { return cancelTimer_; }

    // The user's answer to the question, kept from the answer until its deferred action has run:
    // add the edited record as a new one, or drop the change. A question asked meanwhile aborts
    // its save too.
    bool addRequested() const { return addRequested_; }
    bool cancelRequested() const { return cancelRequested_; }
    void requestAdd();
    void requestCancel();

public slots:
    // Cancels the edit of the keyed table (the stored record keeps its old values), pastes the
    // clipboard as a new record; finally clears the request and uretim_plani_da_kopyalandi.
    // Errors go to the application-wide handler.
    void timer_yeni_kayit_ekleme_istegi_varTimer();
    // Cancels the edit of the keyed table; finally clears the request.
    void timer_kayit_duzenleme_iptal_istegi_varTimer();

private:
    QTimer addTimer_;
    QTimer cancelTimer_;
    bool addRequested_ = false;
    bool cancelRequested_ = false;
    RecordChangeGuard* previous_ = nullptr;
};

// The protocol of a Before-post rule that found a change of general information of a record in
// edit state: sets degisen_kayit_tablosu and the four texts, asks the question; on a request for
// a new record (the record was copied) or to drop the change starts the matching deferred action
// and aborts the save (db::Abort, the record stays in edit with the user's values); otherwise it
// returns and the save goes on.
void kayit_degisikligini_sor(const RecordChangeTexts& texts);

} // namespace core
