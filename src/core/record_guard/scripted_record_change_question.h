#pragma once

// The record-changed question for tests: every question is recorded and answered from a queue of
// answers, in order, the way a user clicks in the dialog. An AddNew answer runs the copy; when the
// copy fails the dialog stays open and the next queued answer is taken. A question with no answer
// left calls the failure handler (by default it throws std::logic_error) and ends as Closed.

#include <functional>
#include <vector>

#include "core/record_guard/record_change_question.h"

namespace core {

class ScriptedRecordChangeQuestion : public RecordChangeQuestion {
public:
    ScriptedRecordChangeQuestion();

    ScriptedRecordChangeQuestion& expect(RecordChangeAnswer answer);

    RecordChangeAnswer ask(const RecordChangeTexts& texts, const std::function<bool()>& copy) override;

    // The texts of every question asked, in order.
    const std::vector<RecordChangeTexts>& asked() const { return asked_; }
    // Copies that failed while the dialog was open.
    int failedCopies() const { return failedCopies_; }
    std::size_t pending() const { return answers_.size() - next_; }

    void setFailureHandler(std::function<void(const QString& why)> handler);

private:
    bool take(RecordChangeAnswer& answer);

    std::vector<RecordChangeAnswer> answers_;
    std::size_t next_ = 0;
    std::vector<RecordChangeTexts> asked_;
    int failedCopies_ = 0;
    std::function<void(const QString&)> onFailure_;
};

} // namespace core
