/*
 * Ties a navigator bar to the saved headers: it builds the bar, works out its state from the data
 * set, runs its move buttons and refreshes it on data source signals.
 */
#include "documents/forms/document_navigator.h"

#include "db/dataset.h"
#include "db/data_source.h"

namespace documents {

using Button = ui::Navigator::Button;

ui::Navigator* newNavigator(std::initializer_list<Button> buttons)
{
    auto* navigator = new ui::Navigator;
    navigator->setObjectName(QStringLiteral("DBNavigator1"));
    navigator->setVisibleButtons(buttons);
    return navigator;
}

ui::Navigator* newDocumentNavigator()
{
    return newNavigator({Button::First, Button::Prior, Button::Insert, Button::Post, Button::Cancel, Button::Edit,
                         Button::Delete, Button::Next, Button::Last});
}

ui::Navigator::State documentState(db::DataSet* header, bool documentOpen)
{
    ui::Navigator::State s;
    // Without an open data set the default state goes back untouched, and the header is not read.
    if (!header || !header->isActive())
        return s;
    s.active = true;
    s.bof = header->bof();
    s.eof = header->eof();
    // An open document counts as editing even when the saved header itself is only being browsed.
    s.editing = documentOpen || header->isEditing();
    s.canModify = true;
    s.empty = header->isEmpty();
    return s;
}

// True means that the button was a move, not that the row changed: Prior on the first record also
// gives true. False leaves the button for the caller to handle.
bool moveRecord(db::DataSet& header, Button button)
{
    switch (button) {
    case Button::First: header.first(); return true;
    case Button::Prior: header.prior(); return true;
    case Button::Next: header.next(); return true;
    case Button::Last: header.last(); return true;
    default: return false;
    }
}

void followSources(ui::Navigator& navigator, std::initializer_list<db::DataSource*> sources)
{
    for (db::DataSource* source : sources) {
        QObject::connect(source, &db::DataSource::stateChanged, &navigator, &ui::Navigator::updateState);
        QObject::connect(source, &db::DataSource::dataSetChanged, &navigator, &ui::Navigator::updateState);
        QObject::connect(source, &db::DataSource::scrolled, &navigator, &ui::Navigator::updateState);
    }
}

} // namespace documents
