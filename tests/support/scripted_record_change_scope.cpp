/*
 * Reports the script's complaints and leftover answers as test failures. The clipboard is shared
 * beyond this object, so it is cleared at both ends to keep one test's record from the next.
 */
#include "scripted_record_change_scope.h"

#include <gtest/gtest.h>

#include "core/record_guard/record_clipboard.h"

namespace kvtest {

ScriptedRecordChangeScope::ScriptedRecordChangeScope() : installer_(question_)
{
    question_.setFailureHandler([](const QString& why) { ADD_FAILURE() << why.toStdString(); });
    core::recordClipboard().clear();
}

ScriptedRecordChangeScope::~ScriptedRecordChangeScope()
{
    if (question_.pending() > 0)
        ADD_FAILURE() << question_.pending() << " scripted record-changed answer(s) were never asked for";
    core::recordClipboard().clear();
}

} // namespace kvtest
