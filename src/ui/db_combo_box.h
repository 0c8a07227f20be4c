#pragma once

// Data-aware combo box over a text field: a list of items given by the screen or filled from a
// code table, and (editable, the default) free typing up to the field's size. Typed text keeps its
// case: only an item of the same case completes it. Typing, choosing an
// item or opening the list puts the dataset into edit; the text is written when focus leaves or
// before a command posts or moves.

#include <vector>

#include "ui/field_combo.h"

namespace ui {

class DbComboBox : public FieldCombo {
    Q_OBJECT
public:
    explicit DbComboBox(QWidget* parent = nullptr);

    void setItems(const QStringList& items);
    // Items shown in words of their own while the field stores another text (a code such as
    // "SATIS" shown as "Döviz Satış Kurunu Kullan"). A stored text outside the list is shown as it
    // is; typed text that names no item is stored as typed.
    struct Choice {
        QString shown;
        QString stored;
    };
    void setChoices(const std::vector<Choice>& choices);
    // The texts of one field of every record of a (small) code table, in its order.
    void setItemsFrom(db::DataSet& codes, const QString& fieldName);

public slots:
    void loadValue() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void(db::Field&)> assignment() override;
    void userChose();
    // The item that stands for a stored text (its own word or the text itself); -1 when none.
    int indexOfStored(const QString& value) const;
    // The text a shown text is stored as.
    QString storedOf(const QString& shown) const;
};

} // namespace ui
