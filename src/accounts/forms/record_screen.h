#pragma once

// What the account screens on one record source share (the account card, the balance card, the
// movement screen, the currency card and the rate form): named after their form, their open flag
// set while they show and their source asked about when they close; their buttons found by object
// name; a command that leaves the screen refused while the source's table is in edit or insert
// (the screen's own "... İşleminizi Tamamladıysanız,Önce İşleminizi Kaydedin." titled "Uyarı");
// the user stamps (shown as the program settings say) and the record navigator.

#include "platform/app_state.h"
#include "ui/screen.h"

class QBoxLayout;
class QPushButton;

namespace core {
class TData;
}
namespace db {
class DataSource;
}
namespace ui {
class Navigator;
}

namespace accounts {

class RecordScreen : public ui::Screen {
    Q_OBJECT

public:
    QPushButton* button(const QString& objectName) const;
    ui::Navigator* navigator() const { return navigator_; }
    QWidget* stampPanel() const { return stampPanel_; }

protected:
    struct Setup {
        QString formName; // object name ("c_kart_F")
        platform::Flag shownFlag;
        QString sourceName;  // the data source ("cari_S")
        QString unsavedText; // the refusal while its table is being edited
    };

    RecordScreen(core::TData& data, const Setup& setup, QWidget* parent);
    ~RecordScreen() override;

    db::DataSource* source() const { return source_; }
    bool refusedWhileEditing();

    // The user stamps and under them the navigator, at the bottom of `main`.
    void addFooter(QBoxLayout* main);
    // The user stamps alone, at the bottom of `main`, for a screen whose navigator stands elsewhere.
    void addStamps(QBoxLayout* main);
    void setNavigator(ui::Navigator* navigator) { navigator_ = navigator; }
    // The stamps follow the program settings (the screen's first showing).
    void showStampsAsSet();

    core::TData& data_;

private:
    QString unsavedText_;
    db::DataSource* source_;
    QWidget* stampPanel_ = nullptr;
    ui::Navigator* navigator_ = nullptr;
};

} // namespace accounts
