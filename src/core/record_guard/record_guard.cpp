/*
 * Carries the answer to the record-changed question out of the save that raised it.
 * kayit_degisikligini_sor stores the table key, asks, and for AddNew or Cancel sets a request on
 * the current guard and aborts the save. The guard's single-shot timer later fires a slot that
 * cancels the edit and, for an add, pastes the copied record. The key travels through the
 * application state, not through the guard, so a slot acts on the table that asked last.
 */
#include "core/record_guard/record_guard.h"

#include <QCoreApplication>
#include <QPointer>
#include <vector>

#include "core/record_guard/record_clipboard.h"
#include "core/record_guard/record_guard_state.h"
#include "db/errors.h"
#include "db/table.h"
#include "ui/errors.h"

namespace core {

namespace {

RecordChangeGuard*& installed()
{
    static RecordChangeGuard* guard = nullptr;
    return guard;
}

// Clears flags when the scope ends, also after a failure.
struct ClearFlags {
    std::vector<platform::Flag> flags;
    ~ClearFlags()
    {
        for (platform::Flag f : flags)
            platform::appState().setFlag(f, false);
    }
};

void cancelEdit(db::Table& t)
{
    if (t.isEditing())
        t.cancel();
}

} // namespace

RecordChangeGuard::RecordChangeGuard(QObject* parent) : QObject(parent), previous_(installed())
{
    setObjectName(QStringLiteral("RecordChangeGuard"));
    for (QTimer* t : {&addTimer_, &cancelTimer_}) {
        t->setSingleShot(true);
        t->setInterval(kDelayMs);
    }
    addTimer_.setObjectName(QStringLiteral("timer_yeni_kayit_ekleme_istegi_var"));
    cancelTimer_.setObjectName(QStringLiteral("timer_kayit_duzenleme_iptal_istegi_var"));
    connect(&addTimer_, &QTimer::timeout, this, &RecordChangeGuard::timer_yeni_kayit_ekleme_istegi_varTimer);
    connect(&cancelTimer_, &QTimer::timeout, this, &RecordChangeGuard::timer_kayit_duzenleme_iptal_istegi_varTimer);
    installed() = this;
}

RecordChangeGuard::~RecordChangeGuard()
{
    // A guard destroyed while a later one is installed leaves that later one in place.
    if (installed() == this)
        installed() = previous_;
}

RecordChangeGuard& RecordChangeGuard::current()
{
    if (RecordChangeGuard* g = installed())
        return *g;
    // No guard installed: one owned by the application (it goes with it).
    static QPointer<RecordChangeGuard> fallback;
    // QPointer becomes null when the application deletes the guard, so a later call makes a new
    // one instead of using a dangling pointer.
    if (!fallback)
        fallback = new RecordChangeGuard(QCoreApplication::instance());
    return *fallback;
}

void RecordChangeGuard::requestAdd()
{
    addRequested_ = true;
    // Starting a running QTimer begins its 500 ms again, so repeated requests lead to one action.
    addTimer_.start();
}

void RecordChangeGuard::requestCancel()
{
    cancelRequested_ = true;
    cancelTimer_.start();
}

void RecordChangeGuard::timer_yeni_kayit_ekleme_istegi_varTimer()
{
    addTimer_.stop();
    ClearFlags clear{{uretim_plani_da_kopyalandi}};
    // Resets the request at every exit, the early return for an unknown key included; a request
    // left set would abort each later save that asks.
    struct Done {
        bool& request;
        ~Done() { request = false; }
    } done{addRequested_};
    try {
        const QString key = platform::appState().value(degisen_kayit_tablosu);
        db::Table* t = recordGuardTable(key);
        if (!t)
            return;
        // The edit must end first: pasteXml fills a record that is still in edit, so the copy
        // would overwrite the stored record instead of becoming a new one.
        cancelEdit(*t);
        tablo_yapistirXml(key);
    } catch (const std::exception& e) {
        ui::reportError(e);
    }
}

void RecordChangeGuard::timer_kayit_duzenleme_iptal_istegi_varTimer()
{
    cancelTimer_.stop();
    struct Done {
        bool& request;
        ~Done() { request = false; }
    } done{cancelRequested_};
    try {
        if (db::Table* t = recordGuardTable(platform::appState().value(degisen_kayit_tablosu)))
            cancelEdit(*t);
    } catch (const std::exception& e) {
        ui::reportError(e);
    }
}

void kayit_degisikligini_sor(const RecordChangeTexts& texts)
{
    platform::AppState& state = platform::appState();
    state.setValue(degisen_kayit_tablosu, texts.table);

    const QString key = texts.table;
    const RecordChangeAnswer answer = recordChangeQuestion().ask(texts, [key] { return tablo_kopyalaXml(key) == 1; });
    // The answer is carried out by the guard's timer once the aborted post has unwound; a request
    // not yet carried out is started again and aborts this post too.
    RecordChangeGuard& guard = RecordChangeGuard::current();
    // Tested before Cancel, so a pending add wins even when the new answer is Cancel.
    if (answer == RecordChangeAnswer::AddNew || guard.addRequested()) {
        guard.requestAdd();
        db::abort();
    }
    if (answer == RecordChangeAnswer::Cancel || guard.cancelRequested()) {
        guard.requestCancel();
        db::abort();
    }
}

} // namespace core
