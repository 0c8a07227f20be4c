#pragma once

// The navigator "DBNavigator1" of a document screen. A document's navigator shows the nine buttons
// (the moves as icons unless the screen gives them captions, "Yeni Kayıt (F4)", "Kaydet (F2)",
// "İptal Et", "Düzenle", "Kaydı Sil"); its state is the saved header's, editing while the document
// is open in the buffers; its moves go to the saved headers. What insert, edit, post, cancel and delete do is the
// screen's: it runs the document's editing cycle.

#include <initializer_list>

#include "ui/navigator.h"

namespace db {
class DataSet;
class DataSource;
} // namespace db

namespace documents {

// A navigator named "DBNavigator1" showing `buttons`.
ui::Navigator* newNavigator(std::initializer_list<ui::Navigator::Button> buttons);
// The document's navigator: the nine buttons.
ui::Navigator* newDocumentNavigator();

// The navigator's state on the saved headers `header` (none or closed: inactive), editing while
// `documentOpen` or while the header itself is edited.
ui::Navigator::State documentState(db::DataSet* header, bool documentOpen);

// Runs a move button (first, prior, next, last) on the saved headers; false for any other button.
bool moveRecord(db::DataSet& header, ui::Navigator::Button button);

// The navigator reads its state again whenever one of `sources` changes state, data set or row.
void followSources(ui::Navigator& navigator, std::initializer_list<db::DataSource*> sources);

} // namespace documents
