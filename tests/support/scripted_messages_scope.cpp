/*
 * Passes the script's complaints on to GoogleTest. The destructor's body checks for leftover
 * answers while script and installer still exist; members go only afterwards.
 */
#include "scripted_messages_scope.h"

#include <gtest/gtest.h>

namespace kvtest {

ScriptedMessagesScope::ScriptedMessagesScope() : installer_(messages_)
{
    messages_.setFailureHandler([](const QString& why) { ADD_FAILURE() << why.toStdString(); });
}

ScriptedMessagesScope::~ScriptedMessagesScope()
{
    if (messages_.pending() > 0)
        ADD_FAILURE() << messages_.pending() << " scripted message answer(s) were never asked for";
}

} // namespace kvtest
