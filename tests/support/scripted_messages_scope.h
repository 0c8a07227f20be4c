#pragma once

// Installs a ScriptedMessages for the scope of a test: a message nobody expected, or one that does
// not match its step, is a test failure (and the box gives its escape answer); steps still queued
// when the scope ends are a failure too.
//
//   kvtest::ScriptedMessagesScope boxes;
//   boxes->expectMessage(ui::Answer::Yes, {.title = "Soru"});

#include "ui/scripted_messages.h"

namespace kvtest {

class ScriptedMessagesScope {
public:
    ScriptedMessagesScope();
    ~ScriptedMessagesScope();
    ScriptedMessagesScope(const ScriptedMessagesScope&) = delete;
    ScriptedMessagesScope& operator=(const ScriptedMessagesScope&) = delete;

    ui::ScriptedMessages* operator->() { return &messages_; }
    ui::ScriptedMessages& operator*() { return messages_; }

private:
    ui::ScriptedMessages messages_;
    ui::MessagesInstaller installer_;
};

} // namespace kvtest
