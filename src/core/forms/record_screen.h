#pragma once

// What the card and movement screens on one record source share (the stock card, the stock
// movement, the account card, the balance card, the account movement, the currency card and the
// rate form): named after their form, registered among the shown screens while they show and their source asked
// about when they close; their buttons found by object name; a command that leaves the screen
// refused while the source's table is in edit or insert (the screen's own "... İşleminizi
// Tamamladıysanız,Önce İşleminizi Kaydedin." titled "Uyarı"); the user stamps (shown as the program
// settings say) and the record navigator.

#include "core/record_guard/unsaved_refusal.h"
#include "core/users/user_stamps.h"
#include "platform/app_state.h"
#include "ui/screen.h"

class QBoxLayout;
class QPushButton;

namespace db {
class DataSet;
class DataSource;
}
namespace ui {
class Navigator;
}

namespace core {

class TData;

// "Kaydı Ekleyen :  " ALPHA1 and "Kaydı Düzenleyen :  " ALPHA2 of the source's row
// ("Panel_kllnc_islemleri"); hidden.
QWidget* newUserStampPanel(db::DataSource* source);

// The record navigator ("DBNavigator1"): first, prior, new (F4), save (F2), cancel (F3), delete
// (Ctrl+F3, unless `withDelete` is false), next and last on the source, its keys bound on `screen`.
// The texts "Yeni Kayıt (F4)", "Kaydet (F2)", "İptal Et ", "Kaydı Sil " are the buttons' hints, or
// with `captioned` their captions.
struct RecordNavigatorLook {
    bool withDelete = true;
    bool captioned = false;
};
ui::Navigator* newRecordNavigator(db::DataSource* source, QWidget* screen, RecordNavigatorLook look = {});


class RecordScreen : public ui::Screen {
    Q_OBJECT

public:
    QPushButton* button(const QString& objectName) const;
    ui::Navigator* navigator() const { return navigator_; }
    QWidget* stampPanel() const { return stampPanel_; }

protected:
    struct Setup {
        QString formName; // object name ("c_kart_F")
        ui::ScreenName shownName; // registered while the screen is shown
        QString sourceName;  // the data source ("cari_S")
        QString unsavedText; // the refusal while its table is being edited
        // Whether closing asks about the source; a screen that edits more tables asks itself.
        bool asksAboutSource = true;
    };

    RecordScreen(TData& data, const Setup& setup, QWidget* parent);
    ~RecordScreen() override;

    db::DataSource* source() const { return source_; }
    bool refusedWhileEditing();

    // The user stamps and under them the navigator at the left of its own row, at the bottom of
    // `main`.
    void addFooter(QBoxLayout* main, RecordNavigatorLook look = {});
    // The user stamps alone, at the bottom of `main`, for a screen whose navigator stands elsewhere.
    void addStamps(QBoxLayout* main);
    // The navigator alone, for a screen that places it itself.
    ui::Navigator* makeNavigator(RecordNavigatorLook look = {});
    void setNavigator(ui::Navigator* navigator) { navigator_ = navigator; }
    // The stamps follow the program settings (the screen's first showing).
    void showStampsAsSet();

    TData& data_;

private:
    QString unsavedText_;
    db::DataSource* source_;
    QWidget* stampPanel_ = nullptr;
    ui::Navigator* navigator_ = nullptr;
};

} // namespace core
