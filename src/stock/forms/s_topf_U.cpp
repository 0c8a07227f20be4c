/*
 * Overwrites chosen fields on all listed stock cards in one run. The constructor creates the
 * fields through addField, which files each one's apply box, kind and editor under the field name,
 * and editing a value ticks its apply box. A click on the apply button has chosen() turn the
 * ticked fields into a CardOverwrite, which must pass the refusal check and the user's
 * confirmation before the card keys are fetched and stock::overwriteCards runs. FormShow fills the
 * combo lists at the first showing and must leave the ticks as they were.
 */
#include "stock/forms/s_topf_U.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "core/helpers/currency_symbols.h"
#include "core/helpers/run_notices.h"
#include "db/errors.h"
#include "db/field_format.h"
#include "db/query.h"
#include "db/sql_names.h"
#include "db/table.h"
#include "stock/card_form_rules.h"
#include "stock/card_post_notices.h"
#include "ui/alt_letters.h"
#include "ui/criteria_edits.h"
#include "ui/messages.h"

namespace {

// Reads the names through a query of its own on the table's database, so the table's current
// record is not moved. Rows with a null name are left out, and the TR collation puts the rest in
// Turkish alphabetical order.
QStringList codeNames(db::Table& table)
{
    QStringList names;
    db::Query q(table.database(),
                QStringLiteral("SELECT ADI FROM %1 WHERE ADI IS NOT NULL ORDER BY ADI COLLATE TR")
                    .arg(db::quotedTableName(table)));
    q.open();
    for (q.first(); !q.eof(); q.next())
        names << q.field(0).asString();
    return names;
}

} // namespace

// The key function is only stored here; it is called when the user confirms a run, so each run
// works on the list as it is at that moment.
Ts_topf_F::Ts_topf_F(core::TData& data, std::function<std::vector<QVariant>()> listedKeys, QWidget* parent)
    : ui::Screen(parent), data_(data), listedKeys_(std::move(listedKeys))
{
    setObjectName(QStringLiteral("s_topf_F"));
    setWindowTitle(ui::programCaption());
    auto* layout = new QVBoxLayout(this);
    auto* note =
        new QLabel(QStringLiteral("Değiştirmek istediğiniz alanların yanındaki kutuyu işaretleyip değerini girin."));
    layout->addWidget(note);
    tabs_ = new QTabWidget;
    layout->addWidget(tabs_, 1);

    // Each page is a grid of six columns holding two fields side by side: apply box, caption and
    // editor in columns 0 to 2, and the same again in 3 to 5. Only the editor columns 2 and 5
    // stretch.
    auto page = [this](const QString& title) {
        auto* w = new QWidget;
        auto* grid = new QGridLayout(w);
        grid->setColumnStretch(2, 1);
        grid->setColumnStretch(5, 1);
        tabs_->addTab(w, title);
        return grid;
    };

    QGridLayout* special = page(QStringLiteral("Ö&ZEL BİLGİLER"));
    auto* limits = new QLabel(QStringLiteral("Stokta Bulunması Gereken;"));
    special->addWidget(limits, 0, 0, 1, 3);
    // The two numbers are the grid row and the first column of the field, so 0 means the left half
    // of the page and 3 the right half.
    addField(special, 1, 0, QStringLiteral("ALTLIMIT"), QStringLiteral("Min. Miktar"), Kind::Amount1);
    addField(special, 2, 0, QStringLiteral("USTLIMIT"), QStringLiteral("Max. Miktar"), Kind::Amount1);
    special->addWidget(new QLabel(QStringLiteral("Stoğun Bulunduğu Yer;")), 0, 3, 1, 3);
    addField(special, 1, 3, QStringLiteral("YERNO"), QStringLiteral("Yer No"), Kind::Text, 20);
    addField(special, 2, 3, QStringLiteral("RAFNO"), QStringLiteral("Raf No"), Kind::Text, 20);
    addField(special, 3, 0, QStringLiteral("IMALTARIHI"), QStringLiteral("İmal Tarihi"), Kind::Date);
    addField(special, 3, 3, QStringLiteral("SONKULTARIHI"), QStringLiteral("Son Kull. Tarihi"), Kind::Date);
    addField(special, 4, 0, QStringLiteral("EKSIYEDUSME_UYARISI"), QStringLiteral("(-) Eksiye Düşünce Uyar"),
             Kind::Boolean);
    addField(special, 5, 0, QStringLiteral("SONKULLANMATARIH_UYARISI"),
             QStringLiteral("Son Kullanma Tarihi Geçtiğinde Uyar"), Kind::Boolean);
    addField(special, 6, 0, QStringLiteral("LIMITSINIRLARI_UYARISI"),
             QStringLiteral("Bulunması Gereken Limit Aşılınca Uyar"), Kind::Boolean);
    addField(special, 7, 0, QStringLiteral("KALITE"), QStringLiteral("Kalitesi"), Kind::Combo, 15);
    addField(special, 7, 3, QStringLiteral("TOPTANCISI"), QStringLiteral("Toptancısı"), Kind::Combo, 30);
    special->setRowStretch(8, 1);

    QGridLayout* prices = page(QStringLiteral("&FİYAT BİLGİLERİ"));
    addField(prices, 0, 0, QStringLiteral("KPB_ALIS"), QStringLiteral("Alış Fiyatı"), Kind::Amount2);
    // Stands outside the loop because it takes one decimal, while prices 2 to 4 take two.
    addField(prices, 1, 0, QStringLiteral("KPB_SATIS_1"), QStringLiteral("Satış Fiyatı-1"), Kind::Amount1);
    for (int n = 2; n <= 4; ++n)
        addField(prices, n, 0, QStringLiteral("KPB_SATIS_%1").arg(n), QStringLiteral("Satış Fiyatı-%1").arg(n),
                 Kind::Amount2);
    addField(prices, 0, 3, QStringLiteral("DOVIZ_ALIS"), QStringLiteral("Dvz.Alış Fiyatı"), Kind::Amount2);
    // n is both the grid row and the number in the field name, so DOVIZ_SATIS_1 lands in row 1,
    // below DOVIZ_ALIS in row 0.
    for (int n = 1; n <= 4; ++n)
        addField(prices, n, 3, QStringLiteral("DOVIZ_SATIS_%1").arg(n), QStringLiteral("D.Satış Fiyatı-%1").arg(n),
                 Kind::Amount2);
    addField(prices, 5, 0, QStringLiteral("DOVIZFIYATLARINI_KULLAN"), QStringLiteral("Döviz Fiyatlarını Kullan"),
             Kind::Boolean);
    addField(prices, 5, 3, QStringLiteral("DOVIZ_PARASIMGE"), QStringLiteral("Dvz.Simgesi"), Kind::Combo, 4);
    addField(prices, 6, 0, QStringLiteral("FIYATLARA_KDV_DHL_HRC"), QStringLiteral("Fiyatlara Kdv Dahildir"),
             Kind::Boolean);
    addField(prices, 7, 0, QStringLiteral("A_KDV"), QStringLiteral("Alış Kdvsi % "), Kind::Amount2);
    addField(prices, 7, 3, QStringLiteral("S_KDV"), QStringLiteral("Satış Kdvsi % "), Kind::Amount2);
    addField(prices, 8, 0, QStringLiteral("A_ISK"), QStringLiteral("Alış İsk.% "), Kind::Amount2);
    addField(prices, 8, 3, QStringLiteral("S_ISK"), QStringLiteral("Satış İsk.% "), Kind::Amount2);
    prices->setRowStretch(9, 1);

    QGridLayout* details = page(QStringLiteral("&DETAYLAR"));
    // This box does not go through addField and has no apply box; chosen() reads it directly into
    // codeAsBarcode.
    barcode_ = new QCheckBox(QStringLiteral("Stok Kodunu Barkod Numarası Olarak Ata"));
    barcode_->setObjectName(QStringLiteral("CheckBox_stokkodu_barkod"));
    details->addWidget(barcode_, 0, 0, 1, 6);
    details->setRowStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    apply1_ = new QPushButton(QStringLiteral("Görüntülenen Tüm Stoklara, İşaretlenen Değerleri Aktar"));
    apply1_->setObjectName(QStringLiteral("oxButton1"));
    // In a dialog, Enter pressed in an edit triggers an auto-default button. Turning that off on
    // both buttons keeps Enter from starting the bulk run or closing the form.
    apply1_->setAutoDefault(false);
    buttons->addWidget(apply1_, 1);
    auto* exit = new QPushButton(QStringLiteral("Çıkış"));
    exit->setObjectName(QStringLiteral("ToolButtonCIKIS"));
    exit->setAutoDefault(false);
    buttons->addWidget(exit);
    layout->addLayout(buttons);
    connect(apply1_, &QPushButton::clicked, this, [this] { oxButton1Click(); });
    connect(exit, &QPushButton::clicked, this, [this] { reject(); });
    ui::assignAltLetters(*tabs_);
    resize(760, 420);
}

// Registers one field and places its widgets from the given column on. The field name is the key
// of every map here, so it must be unique: a second call with the same name would replace the
// first one's entries and list the field twice in order_.
void Ts_topf_F::addField(QGridLayout* grid, int row, int column, const QString& field, const QString& caption,
                         Kind kind, int maxLength)
{
    auto* apply = new QCheckBox;
    apply->setObjectName(QStringLiteral("Apply_") + field);
    apply->setToolTip(QStringLiteral("İşaretlenirse, bu alanın değeri aktarılır"));
    apply_.insert(field, apply);
    kinds_.insert(field, kind);
    // The hashes keep no order, so this list fixes the sequence in which chosen() reads the fields
    // and reports the first bad value.
    order_.push_back(field);
    grid->addWidget(apply, row, column);
    if (kind == Kind::Boolean) {
        auto* value = new QCheckBox(caption);
        value->setObjectName(field);
        values_.insert(field, value);
        grid->addWidget(value, row, column + 1, 1, 2);
        // clicked comes only from the user, so setting the value from code leaves the apply box
        // alone. It also fires when the value is switched off, which is how "false" can be applied
        // to the cards.
        connect(value, &QCheckBox::clicked, apply, [apply] { apply->setChecked(true); });
        return;
    }
    grid->addWidget(new QLabel(caption), row, column + 1);
    QWidget* editor = nullptr;
    if (kind == Kind::Combo) {
        auto* c = new QComboBox;
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        // For a combo, 0 means no length limit. A Text field passes its length on unchecked, so it
        // needs a positive one; the default 0 would let nothing be typed.
        if (maxLength > 0)
            c->lineEdit()->setMaxLength(maxLength);
        // Unlike textEdited on the line edits, this signal also fires when code changes the text,
        // which is why FormShow saves and restores the apply box.
        connect(c, &QComboBox::currentTextChanged, apply, [apply] { apply->setChecked(true); });
        editor = c;
    } else if (kind == Kind::Date) {
        QLineEdit* e = ui::dateCriterion(field);
        connect(e, &QLineEdit::textEdited, apply, [apply] { apply->setChecked(true); });
        editor = e;
    } else {
        auto* e = new QLineEdit;
        if (kind == Kind::Text) {
            e->setMaxLength(maxLength);
        } else {
            // The comma is the decimal sign and dots may stand anywhere in the whole part. With
            // one decimal "1.250,5" can be typed but the second 5 of "1.250,55" cannot. Misplaced
            // dots as in "1..2" get past this pattern and are left to readNumber in chosen().
            const int decimals = kind == Kind::Amount1 ? 1 : 2;
            e->setAlignment(Qt::AlignRight);
            e->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("-?[0-9.]*(,[0-9]{0,%1})?").arg(decimals)), e));
        }
        connect(e, &QLineEdit::textEdited, apply, [apply] { apply->setChecked(true); });
        editor = e;
    }
    editor->setObjectName(field);
    editor->setAccessibleName(caption);
    editors_.insert(field, editor);
    grid->addWidget(editor, row, column + 2);
}

// Gives null for an unknown field, for a combo field and for a Boolean field, whose box is kept in
// values_ and not in editors_. Callers that use the result directly must know the field's kind.
QLineEdit* Ts_topf_F::edit(const QString& field) const
{
    return qobject_cast<QLineEdit*>(editors_.value(field));
}

QComboBox* Ts_topf_F::combo(const QString& field) const
{
    return qobject_cast<QComboBox*>(editors_.value(field));
}

void Ts_topf_F::showEvent(QShowEvent* event)
{
    ui::Screen::showEvent(event);
    // The lists are filled at the first showing only, so hiding and showing the form again does
    // not wipe combo texts already entered.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

// Loads the three combo lists afresh. Calling it again empties the texts of these combos but keeps
// their ticks.
void Ts_topf_F::FormShow()
{
    struct Fill {
        const char* field;
        QStringList items;
    } fills[] = {{"KALITE", codeNames(data_.s_kalite())},
                 {"TOPTANCISI", codeNames(data_.s_toptanci())},
                 {"DOVIZ_PARASIMGE", core::currencySymbols(data_)}};
    for (Fill& f : fills) {
        QComboBox* c = combo(QLatin1String(f.field));
        QCheckBox* apply = applyBox(QLatin1String(f.field));
        // Filling an empty combo selects its first item. With the names "A" and "B" the text
        // becomes "A" for a moment, and that change ticks the apply box. Restoring the saved state
        // at the end keeps a mere list load from marking the field for overwriting.
        const bool was = apply->isChecked();
        c->clear();
        c->addItems(f.items);
        // Drops the automatic selection of the first item, so the combo starts with no choice and
        // an empty text.
        c->setCurrentIndex(-1);
        c->setEditText(QString());
        apply->setChecked(was);
    }
}

// Collects the ticked fields in order_ sequence. The first value that cannot be read ends the
// whole collection with a warning and nullopt, so a partly read choice never reaches the caller.
// With nothing ticked the result is a CardOverwrite with an empty field list, not nullopt.
std::optional<stock::CardOverwrite> Ts_topf_F::chosen() const
{
    stock::CardOverwrite o;
    o.codeAsBarcode = barcode_->isChecked();
    for (const QString& field : order_) {
        if (!apply_.value(field)->isChecked())
            continue;
        // Stays null for a ticked Text, Combo or Date field that is empty, so the field is still
        // passed on, with a null value. Amounts differ, as an empty one becomes 0.
        QVariant value;
        switch (kinds_.value(field)) {
        case Kind::Boolean: value = values_.value(field)->isChecked(); break;
        case Kind::Amount1:
        case Kind::Amount2: {
            // An empty edit is 0; a number is read by the program's one rule ("1.000" a thousand).
            const QString text = edit(field)->text();
            const db::format::NumberReading number = db::format::readNumber(text);
            // Only these two readings are refused; the warning names the field by the accessible
            // name that addField set from its caption.
            if (number.kind == db::format::NumberText::Malformed || number.kind == db::format::NumberText::TooLarge) {
                ui::messages().warning(QStringLiteral("Uyarı"),
                                       db::refusedValueText(edit(field)->accessibleName(), text,
                                                            number.kind == db::format::NumberText::TooLarge
                                                                ? db::RefusedAs::TooLarge
                                                                : db::RefusedAs::Number));
                return std::nullopt;
            }
            value = number.value;
            break;
        }
        case Kind::Text: {
            const QString text = edit(field)->text();
            value = text.isEmpty() ? QVariant() : QVariant(text);
            break;
        }
        case Kind::Combo: {
            const QString text = combo(field)->currentText();
            value = text.isEmpty() ? QVariant() : QVariant(text);
            break;
        }
        case Kind::Date: {
            const QString text = edit(field)->text();
            // An edit holding nothing but blanks and separator dots, such as "  .  .    ", counts
            // as empty and leaves the value null. A text like "31.02.2024" still has digits after
            // the stripping, is no real date and is refused.
            if (!QString(text).remove(QLatin1Char(' ')).remove(QLatin1Char('.')).isEmpty()) {
                const QDate date = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
                if (!date.isValid()) {
                    ui::messages().warning(QStringLiteral("Uyarı"), QStringLiteral("Geçersiz Tarih: ") + text);
                    return std::nullopt;
                }
                value = date;
            }
            break;
        }
        }
        o.fields.emplace_back(field, value);
    }
    return o;
}

// Nothing is written before the user answers Yes; an unreadable value, a refused choice or another
// answer returns with the form's entries untouched.
void Ts_topf_F::oxButton1Click()
{
    const std::optional<stock::CardOverwrite> overwrite = chosen();
    if (!overwrite)
        return;
    if (const QString refusal = stock::overwriteRefusal(*overwrite); !refusal.isEmpty()) {
        ui::messages().warning(QStringLiteral("Uyarı"), refusal);
        return;
    }
    // No and Cancel have the same effect here, since only Yes goes on.
    if (ui::messages().question(QStringLiteral("Uyarı"),
                                QStringLiteral("Görüntülenen Tüm Stoklara, İşaretlenen Alan Değerlerlerini Aktarmak "
                                               "İstediğinizden\rEmin Misiniz?"),
                                ui::Buttons::YesNoCancel)
        != ui::Answer::Yes)
        return;
    // Without a key function the list is empty, so the run gets no cards from this form.
    const std::vector<QVariant> keys = listedKeys_ ? listedKeys_() : std::vector<QVariant>{};
    stock::BulkResult result;
    {
        // The block limits both objects to this one run, and show() is called inside it, so its
        // notices come before the outcome message below.
        core::RunWarnings warnings;
        const core::RunAnswers once; // a new quality or wholesaler is offered once, not per card
        result = stock::overwriteCards(data_, data_.stok(), keys, *overwrite);
        warnings.show();
    }
    // A run that fails midway reports the error and how many cards were already changed; if it
    // stops after 40 cards, the message says 40. A refused result gets no error message here, and
    // a run that completes without being cancelled ends silently.
    if (!result.ok() && !result.refused)
        ui::messages().warning(QStringLiteral("Uyarı"),
                               QStringLiteral("İşlem Yarıda Kaldı: ") + result.error
                                   + QStringLiteral("\r\rDeğiştirilen Stok Sayısı: ")
                                   + QString::number(result.changed));
    else if (result.cancelled)
        ui::messages().information(QStringLiteral("Bilgi"),
                                   QStringLiteral("İşlem İptal Edildi.\r\rDeğiştirilen Stok Sayısı: ")
                                       + QString::number(result.changed));
}
