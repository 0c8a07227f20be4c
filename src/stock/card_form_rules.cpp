/*
 * Answers the stock card form's questions from the card table, the currency records and the
 * program options. Some answers have effects: currencyControlsShown may put the card into edit,
 * refusedWithoutCards shows a warning, and codeNames opens and closes the table it reads.
 * currencyControlsShown holds the flag doviz_gorunumu_ayarlaniyor while it runs, and
 * currencyCardNeededForTick answers false as long as that flag is set.
 */
#include "stock/card_form_rules.h"

#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/record_guard/unsaved_refusal.h"
#include "core/settings/program_options.h"
#include "core/users/users_globals.h"
#include "stock/stock_state.h"
#include "ui/messages.h"

namespace stock {

namespace {

bool anyCurrencyCard()
{
    return accounts::scalar(QStringLiteral("SELECT 1 FROM dvz_brm LIMIT 1")).isValid();
}

} // namespace

CardButtonStates cardButtonStates(bool exist, bool labelTablesInUse)
{
    CardButtonStates states;
    states.barcodeLabelHidden = labelTablesInUse;
    states.commands = exist;
    // A hidden button is never enabled: with cards present and a label screen in use, commands is
    // true and barcodeLabel false.
    states.barcodeLabel = exist && !states.barcodeLabelHidden;
    return states;
}

bool cardsExist(core::TData& data)
{
    db::Table& card = data.stok();
    return card.isActive() && card.recordCount() > 0;
}

bool currencyControlsShown(core::TData& data)
{
    // Clearing the switch below can reach the form's check box. While the flag is set,
    // currencyCardNeededForTick stays false, so the program's own change does not bring up the
    // question meant for the user.
    const platform::FlagGuard settingControls(doviz_gorunumu_ayarlaniyor);
    db::Table& card = data.stok();
    if (!card.isActive() || !card.fieldByName("DOVIZFIYATLARINI_KULLAN").asBoolean())
        return false;
    if (anyCurrencyCard())
        return true;
    // Has to exist before edit() is called, and lasts until the return, so it covers the field
    // change as well.
    const db::WritePermit programEdit(card, db::Write::Edit);
    if (!card.isEditing())
        card.edit();
    card.fieldByName("DOVIZFIYATLARINI_KULLAN").setAsBoolean(false);
    return false;
}

bool currencyCardNeededForTick(core::TData&, bool ticked)
{
    return ticked && !isSet(doviz_gorunumu_ayarlaniyor) && !anyCurrencyCard();
}

QString currencyCardQuestion()
{
    return QStringLiteral("Hiç Döviz Kaydınız Yok!\r\rDöviz Fiyatlandırmasını Kullanabilmeniz İçin\rDöviz Kaydı "
                          "Yapmalısınız.\r\rDöviz Kaydını Şimdi Yapmak İster Misiniz?");
}

QString cardUnsavedText()
{
    return QStringLiteral("Stok Kartındaki İşleminizi Tamamladıysanız,Önce İşleminizi Kaydedin.");
}

bool refusedWhileCardUnsaved(core::TData& data)
{
    return core::refusedWhileEditing(data.stok(), cardUnsavedText());
}

bool refusedWithoutCards(core::TData& data)
{
    db::Table& card = data.stok();
    // A closed card table is treated like an empty one and refused.
    if (card.isActive() && !card.isEmpty())
        return false;
    ui::messages().warning(QStringLiteral("Bilgi"),
                           QStringLiteral("Hiç Stok Kaydınız Yok! Lütfen Önce Stok Kaydınızı Yapınız."));
    return true;
}

QStringList codeNames(db::Table& codeTable)
{
    if (!codeTable.isActive())
        codeTable.open();
    QStringList names;
    const int name = codeTable.fieldByName("ADI").index();
    const int rows = codeTable.recordCount();
    // Rows count from 1, so the last row is included.
    for (int row = 1; row <= rows; ++row)
        names << codeTable.valueAt(row, name).toString();
    // Closes the table even if it was open on entry; a caller that still needs it has to open it
    // again.
    codeTable.close();
    return names;
}

QString variantFieldCaption(const QString& field)
{
    const core::VariantCaptions options = core::programOptions().captions;
    const std::pair<const char*, QString> captions[] = {
        {"DEPONO", options.depot},
        {"PARTINO", options.batch},
        {"RENK", options.colour},
        {"RENKKODU", options.colourCode},
        {"BEDENNO", options.size},
        {"OZELKODU", options.specialCode},
        {"BIRIM2_KALAN_MIKTAR", options.secondQuantity},
        {"BIRIM2", options.secondUnit}};
    // Compares whole names, so BIRIM2 and BIRIM2_KALAN_MIKTAR cannot be mistaken for each other
    // and the order of the pairs does not matter.
    for (const auto& [name, caption] : captions)
        if (field == QLatin1String(name))
            return caption;
    return {};
}

} // namespace stock
