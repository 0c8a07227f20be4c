#pragma once

// The fixtures of the data-aware control tests: the sample data, a screen whose layout takes the
// controls bound to the card table, and one plain edit that takes the focus away from them.

#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "../support/scripted_messages_scope.h"
#include "sample_data.h"
#include "ui/screen.h"

namespace uitest {

// The sample data and a screen with a vertical layout, unexpected boxes failing the test.
class SampleScreenTest : public ::testing::Test {
protected:
    kvtest::ScriptedMessagesScope boxes; // an unexpected box fails the test instead of waiting
    SampleData data;
    ui::Screen screen;
    QVBoxLayout* layout = new QVBoxLayout(&screen);
};

class BoundControlsTest : public SampleScreenTest {
protected:
    QLineEdit* other = new QLineEdit;

    // A new control of type W bound to `field` of the cards, placed on the screen.
    template <class W> W* add(const char* field)
    {
        auto* w = new W;
        w->bind(data.source.get(), QString::fromLatin1(field));
        layout->addWidget(w);
        return w;
    }
    // Shows the screen with the plain edit last, the focus on it.
    void show()
    {
        layout->addWidget(other);
        showActive(screen);
        other->setFocus();
    }
    db::Field& field(const char* name) { return data.cards->fieldByName(QString::fromLatin1(name)); }
};

} // namespace uitest
