#pragma once

// For the scope of a test: a ScriptedRecordChangeQuestion answering the record-changed question
// (an unexpected question is a test failure; answers still queued at the end are one too), a
// RecordChangeGuard of its own whose deferred actions the test runs by calling runAdd() and
// runCancel() (or by processing events), and an empty record clipboard.
//
//   kvtest::ScriptedRecordChangeScope guard;
//   guard->expect(core::RecordChangeAnswer::AddNew);
//   EXPECT_THROW(card.post(), db::Abort);
//   guard.runAdd();

#include "core/record_guard/record_guard.h"
#include "core/record_guard/scripted_record_change_question.h"

namespace kvtest {

class ScriptedRecordChangeScope {
public:
    ScriptedRecordChangeScope();
    ~ScriptedRecordChangeScope();
    ScriptedRecordChangeScope(const ScriptedRecordChangeScope&) = delete;
    ScriptedRecordChangeScope& operator=(const ScriptedRecordChangeScope&) = delete;

    core::ScriptedRecordChangeQuestion* operator->() { return &question_; }
    core::RecordChangeGuard& guard() { return guard_; }

    bool addPending() { return guard_.timer_yeni_kayit_ekleme_istegi_var().isActive(); }
    bool addRequested() const { return guard_.addRequested(); }
    bool cancelRequested() const { return guard_.cancelRequested(); }
    bool cancelPending() { return guard_.timer_kayit_duzenleme_iptal_istegi_var().isActive(); }
    // Runs a deferred action now, as its timer would.
    void runAdd() { guard_.timer_yeni_kayit_ekleme_istegi_varTimer(); }
    void runCancel() { guard_.timer_kayit_duzenleme_iptal_istegi_varTimer(); }

private:
    core::ScriptedRecordChangeQuestion question_;
    core::RecordChangeQuestionInstaller installer_;
    core::RecordChangeGuard guard_;
};

} // namespace kvtest
