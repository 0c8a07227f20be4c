/*
 * Builds the detailed account statement in one of two ways, chosen in the constructor: from a
 * layout file whose elements are filled by name, or from bands laid out in code. Both ways read
 * the movements through rows_, attach the invoice lines as a child source, and set hooks that
 * rewrite the description and the currency fields just before a band prints. Carry-over rows and
 * general totals are read once, while building, so their tables must be filled before the object
 * is made. The hooks read the live tables during printing, so these must stay open until the
 * report is done. The destructor closes the line table only if this object opened it.
 */
#include "accounts/forms/yc_hra_U.h"

#include <cmath>
#include <vector>

#include "accounts/field_names.h"
#include "accounts/report_flags.h"
#include "accounts/statement_layout.h"
#include "core/data/data_modules.h"
#include "core/helpers/report_settings.h"
#include "core/settings/company_settings.h"
#include "db/table.h"
#include "db/turkish.h"
#include "report/band.h"
#include "ui/messages.h"
#include "ui/report_print.h"
#include "ui/report_sheet.h"

namespace fields = accounts::fields;

using platform::appState;

QString printedBalanceWord(const QString& word)
{
    // Upper-casing by the Turkish rules lets "Borç" and "BORÇ" match alike; the copy serves the
    // comparison only.
    const QString upper = db::turkish::upper(word);
    if (upper == QStringLiteral("BORÇ"))
        return QStringLiteral("BORÇLU");
    if (upper == QStringLiteral("ALACAK"))
        return QStringLiteral("ALACAKLI");
    return word;
}

QString carryOverCaption(const QString& startDate, const QString& startTime)
{
    // The date decides first: a time given without a date yields no caption.
    if (startDate.isEmpty())
        return {};
    if (startTime.isEmpty())
        return startDate + QStringLiteral(" Tarihine ;");
    return startDate + QStringLiteral(" Tarihine ; Saat ") + startTime + QStringLiteral(" İtibarıyla ;");
}

namespace {

// HESAP, TOPLAMBAKIYE and the printed word of each row of a total table.
std::vector<QStringList> balanceRows(db::Table& totals)
{
    // Each row holds exactly three texts. The three-column tables of the built-in layout, for the
    // carry-over and for the totals, index or print them by position, so a fourth text or another
    // order has to be matched there. HESAP is read as text here, whereas in the movements the
    // field of the same name is a yes/no flag.
    std::vector<QStringList> rows;
    ui::forEachListedRow(totals, [&] {
        rows.push_back({totals.fieldByName("HESAP").displayText(), totals.fieldByName("TOPLAMBAKIYE").displayText(),
                        printedBalanceWord(totals.fieldByName("BAKIYETUR").asString())});
    });
    return rows;
}

} // namespace

// The data module is kept by reference and used again in the destructor, so it has to outlive the
// print. The build runs inside the constructor, which means ready() gives its final answer as soon
// as the object exists.
Tyc_hra_F::Tyc_hra_F(core::TData& data, StatementListing listing, Engine engine, bool invoiceLines)
    : data_(data), listing_(std::move(listing)), invoiceLines_(invoiceLines)
{
    if (engine == Engine::LayoutFile)
        buildFromLayoutFile();
    else
        buildBuiltIn();
}

namespace {

// The account's name and trade title while the statement stands on it.
std::pair<QString, QString> accountCaptions(core::TData& data, double carino)
{
    QString name, tradeTitle;
    // An account number of zero or below stands for no single account and leaves both captions
    // empty.
    if (carino > 0) {
        const QVariant found =
            data.cari().lookup(QStringLiteral("AUTO_CARINO"), {carino}, QStringLiteral("ADI;SOYADI;TICARIUNVANI"));
        const QVariantList values = found.toList();
        // Three fields are asked for, so a usable answer is a list of three. Any other result,
        // such as an invalid value whose list is empty, leaves the captions empty rather than
        // indexing past the end.
        if (values.size() == 3) {
            name = values.at(0).toString() + QStringLiteral(" ") + values.at(1).toString();
            tradeTitle = values.at(2).toString();
        }
    }
    return {name, tradeTitle};
}

// The description of a movement row: its own, or the invoice's footer discount and rate; a
// collected document says so.
QString rowDescription(db::Table& movements)
{
    // Only rows whose place is not "F" print their own ACIKLAMA, with the collected mark before it
    // when it applies. A row with "F" never shows that text: it gets the invoice details below, or
    // an empty description when its type is not "Fatura".
    if (movements.fieldByName("ISLENDIGI_YER").asString() != QStringLiteral("F"))
        return (movements.fieldByName(fields::kCollected).asBoolean() ? QStringLiteral("# Tahsil Edildi # ")
                                                                      : QString())
            + movements.fieldByName("ACIKLAMA").asString();
    QString info;
    if (movements.fieldByName("ISL_TUR").asString() == QStringLiteral("Fatura")) {
        if (movements.fieldByName("FAT_ALTI_ISK").asFloat() > 0)
            info = QStringLiteral("(Fat.Altı İsk.%: ") + movements.fieldByName("FAT_ALTI_ISK").displayText()
                + QStringLiteral(" )");
        // The rate is appended, so an invoice may show both parts. With a discount displayed as 5,
        // symbol $ and a rate displayed as 30 the result is "(Fat.Altı İsk.%: 5 )( $ Kuru: 30 )".
        // A discount of zero and an invoice that is not in foreign currency add nothing.
        if (movements.fieldByName("DOVIZLI_ISLEM").asBoolean())
            info += QStringLiteral("( ") + movements.fieldByName("DOVIZ_SIMGE").asString() + QStringLiteral(" Kuru: ")
                + movements.fieldByName("DVZ_SATIS").displayText() + QStringLiteral(" )");
    }
    return info;
}

// The texts of an invoice line that follow the account's currency: under an account held in a
// foreign currency (HESAP of the movement) the line's foreign price and total with its symbol,
// else the own-currency ones with the own symbol; the discount (or surcharge) only when the line
// has one.
struct LineTexts {
    // The pointers refer to elements owned by the report and are not freed here. Each may stay
    // null, since a layout file need not contain the element, and showLineInAccountCurrency skips
    // the null ones.
    report::Text* price = nullptr;
    report::Text* total = nullptr;
    std::vector<report::Text*> symbols;
    report::Text* discount = nullptr;
    // The own-currency total comes from a different field in each layout: HRKT_STR_TOP for the
    // layout file, KPB_STR_TOP for the built-in one.
    QString ownTotalField;
};

void showLineInAccountCurrency(const LineTexts& texts, db::Table& movements, db::Table& lines, const QString& ownSymbol)
{
    // The flag belongs to the movement, not to the line, so all lines under one invoice switch
    // together. Both branches assign the field names every time; otherwise a foreign invoice would
    // leave its fields set for the own-currency invoice that follows.
    const bool foreign = movements.fieldByName("HESAP").asBoolean();
    if (texts.price)
        texts.price->field = foreign ? QStringLiteral("DVZ_FIYATI") : QStringLiteral("KPB_FIYATI");
    if (texts.total)
        texts.total->field = foreign ? QStringLiteral("DVZ_STR_TOP") : texts.ownTotalField;
    for (report::Text* symbol : texts.symbols) {
        if (!symbol)
            continue;
        // The symbol comes either from the line's field or from a fixed text, so one is emptied
        // whenever the other is set.
        symbol->field = foreign ? QStringLiteral("DVZ_SMG") : QString();
        symbol->text = foreign ? QString() : ownSymbol;
    }
    if (texts.discount)
        texts.discount->visible = std::abs(lines.fieldByName("ISK_YUZDE").asFloat()) > 1e-9;
}

QString ownSymbolOf(core::TData& data)
{
    db::Table& settings = data.i_ayar();
    // A closed or empty settings table gives an empty symbol, and own-currency amounts then print
    // without one.
    return settings.isActive() && !settings.isEmpty() ? settings.fieldByName("KPBSIMGE").asString() : QString();
}

// The line fields the hooks above switch between, read with the layout's own.
const QStringList kLineCurrencyFields{QStringLiteral("KPB_FIYATI"),   QStringLiteral("DVZ_FIYATI"),
                                      QStringLiteral("KPB_STR_TOP"),  QStringLiteral("DVZ_STR_TOP"),
                                      QStringLiteral("HRKT_STR_TOP"), QStringLiteral("DVZ_SMG"),
                                      QStringLiteral("ISK_YUZDE"),    QStringLiteral("KDV_DHL_HRC")};

bool printsInvoiceLines(db::Table& movements)
{
    // Both conditions are needed, since a movement marked "F" can be of a type other than
    // "Fatura". The band hooks of both layouts ask this before they let an invoice line print.
    return movements.fieldByName("ISLENDIGI_YER").asString() == QStringLiteral("F")
        && movements.fieldByName("ISL_TUR").asString() == QStringLiteral("Fatura");
}

} // namespace

void Tyc_hra_F::buildFromLayoutFile()
{
    namespace L = report::layout;
    db::Table& movements = data_.c_hrkt_4();
    // Closed or empty settings count as "not separate". The flag picks which layout file is used;
    // the columns themselves are then the file's affair.
    const bool separate = data_.i_ayar().isActive() && !data_.i_ayar().isEmpty()
        && data_.i_ayar().fieldByName(core::company_fields::kSeparateDebitCredit).asBoolean();
    const bool withLines = invoiceLines_;
    const QString path = accounts::statementLayoutPath(data_, separate);
    // Both early exits leave rows_ null and the line table untouched, so the destructor has
    // nothing to undo. Callers have to ask ready() before they print.
    if (path.isEmpty()) {
        ready_ = false;
        return;
    }
    L::LayoutFile file;
    try {
        file = L::readLayoutFile(path);
    } catch (const L::LayoutFileError& e) {
        ui::messages().warning(QStringLiteral("Uyarı"), e.message());
        ready_ = false;
        return;
    }
    // The bands are switched off in the parsed file, ahead of buildReport. A layout that lacks one
    // of them is accepted, because findBand may return null.
    if (!withLines)
        for (const char* name : {"GroupHeader1", "DetailData1", "GroupFooter1"})
            if (L::Band* band = file.findBand(QLatin1String(name)))
                band->enabled = false;
    // Both calls work on the parsed file, not on the report, so they have to come before
    // buildReport reads it.
    accounts::layOutCarryOver(file, balanceRows(data_.devir_ch_tmp()));
    accounts::layOutTotals(file, balanceRows(data_.ch_tmp()));

    rows_ = std::make_unique<report::DataSetRowSource>(movements);
    // These fields are read by the hooks or by name, and the layout need not bind an element to
    // them. A field newly used in a hook should be added here. ACIKLAMA is listed because its
    // element is filled through rowDescription, while the built-in layout already has a column for
    // it.
    rows_->alsoRead({QStringLiteral("ISLENDIGI_YER"), QStringLiteral("ISL_TUR"), QStringLiteral("FAT_ALTI_ISK"),
                     QStringLiteral("DOVIZLI_ISLEM"), QStringLiteral("DOVIZ_SIMGE"), QStringLiteral("DVZ_SATIS"),
                     QString::fromLatin1(fields::kCollected), QStringLiteral("TUTAR_TUR"), QStringLiteral("H_TUTAR"),
                     QStringLiteral("ACIKLAMA"), QStringLiteral("HESAP")});
    db::Table& lines = data_.f_hrkt4();
    if (withLines) {
        // Opening is remembered so that the destructor closes the table again; one that was
        // already open stays open for its other users.
        if (!lines.isActive()) {
            lines.open();
            openedLines_ = true;
        }
        rows_->addChild(QStringLiteral("f_hrkt4"), lines).alsoRead(kLineCurrencyFields);
    }

    const auto [name, tradeTitle] = accountCaptions(data_, listing_.account);
    const QString companyLine = core::companyPrintLine(data_);
    const QString caption = carryOverCaption(listing_.startDate, listing_.startTime);
    L::Bindings bindings;
    // The name is the one the layout's bands are matched by. It is spelled "c_hrkt4", unlike the
    // accessor c_hrkt_4.
    bindings.rows[QStringLiteral("c_hrkt4")] = rows_.get();
    // The captions are captured by reference and are locals of this method, so this function may
    // be called only until the method returns. An empty optional means the tag is not one of the
    // four handled here, which differs from a known tag with an empty caption.
    bindings.taggedLines = [&](const QString& tag) -> std::optional<QStringList> {
        if (tag.compare(QLatin1String("frx_isletme_bilgisi"), Qt::CaseInsensitive) == 0)
            return QStringList{companyLine};
        if (tag.compare(QLatin1String("frx_adi_soyadi"), Qt::CaseInsensitive) == 0)
            return QStringList{name};
        if (tag.compare(QLatin1String("frx_tic_unvani"), Qt::CaseInsensitive) == 0)
            return QStringList{tradeTitle};
        if (tag.compare(QLatin1String("frx_devir_bilgisi"), Qt::CaseInsensitive) == 0)
            return QStringList{caption};
        return std::nullopt;
    };
    // The program options are offered to the layout by name.
    bindings.fieldText = [](const QString& dataset, const QString& fieldName) -> std::optional<QString> {
        // Any other dataset, missing data modules, a closed or empty options table and an unknown
        // field all give an empty optional, so that no lookup is tried on options that are not
        // there.
        if (dataset.compare(QLatin1String("prg_ayar"), Qt::CaseInsensitive) != 0 || !core::dataModulesExist())
            return std::nullopt;
        db::Table& options = core::Data2().prg_ayar();
        if (!options.isActive() || options.isEmpty())
            return std::nullopt;
        const db::Field* f = options.findField(fieldName);
        return f ? std::optional<QString>(f->displayText()) : std::nullopt;
    };
    // The hooks below need the finished elements, so they can be set only after this call. The
    // elements are found by name, and the cast gives null when the name is absent or belongs to
    // another kind of element; each hook copes with that.
    const L::Built built = L::buildReport(file, report_, bindings);

    // Each row's description; the invoice lines only under an invoice, in the account's currency.
    if (report::DataBand* detail = report_.detailIfAny()) {
        auto* description = dynamic_cast<report::Text*>(built.element(QStringLiteral("frx_aciklama")));
        detail->beforePrint = [&movements, description](report::Band&) {
            if (description) {
                // The field binding is emptied so that the text composed for the current movement
                // is what the element holds. The hook runs for every row, because the text changes
                // with each movement.
                description->field.clear();
                description->text = rowDescription(movements);
            }
            return true;
        };
        for (const auto& sub : detail->subDetails()) {
            auto* price = dynamic_cast<report::Text*>(built.element(QStringLiteral("frx_fiyat")));
            auto* total = dynamic_cast<report::Text*>(built.element(QStringLiteral("frx_satir_toplami")));
            auto* symbol = dynamic_cast<report::Text*>(built.element(QStringLiteral("frx_satir_simge")));
            auto* discount = dynamic_cast<report::Text*>(built.element(QStringLiteral("frx_isk")));
            // The symbol pointer goes into the list even when it is null; the loop in
            // showLineInAccountCurrency passes over it.
            const LineTexts texts{price, total, {symbol}, discount, QStringLiteral("HRKT_STR_TOP")};
            sub->beforePrint = [&movements, &lines, texts, ownSymbol = ownSymbolOf(data_)](report::Band&) {
                // Returning false keeps the band from printing, which is how movements other than
                // invoices stay without lines.
                if (!printsInvoiceLines(movements))
                    return false;
                showLineInAccountCurrency(texts, movements, lines, ownSymbol);
                return true;
            };
        }
    }
}

void Tyc_hra_F::buildBuiltIn()
{
    core::TData& data = data_;
    using A = report::Alignment;
    db::Table& movements = data.c_hrkt_4();
    const bool separate = data.i_ayar().isActive() && !data.i_ayar().isEmpty()
        && data.i_ayar().fieldByName(core::company_fields::kSeparateDebitCredit).asBoolean();
    const bool withLines = invoiceLines_;
    ui::PrintFrame frame = core::reportPrintFrame(data, QStringLiteral("AYRINTILI HESAP EXTRESİ"));
    rows_ = std::make_unique<report::DataSetRowSource>(movements);
    rows_->alsoRead({QStringLiteral("ISLENDIGI_YER"), QStringLiteral("ISL_TUR"), QStringLiteral("FAT_ALTI_ISK"),
                     QStringLiteral("DOVIZLI_ISLEM"), QStringLiteral("DOVIZ_SIMGE"), QStringLiteral("DVZ_SATIS"),
                     QString::fromLatin1(fields::kCollected), QStringLiteral("TUTAR_TUR"), QStringLiteral("H_TUTAR"),
                     QStringLiteral("HESAP")});

    // Positions and widths are in millimetres, and the columns from "Açıklama" on stay put in both
    // variants. The amount columns between 45 and 100 are the only part that depends on the
    // debit/credit setting.
    std::vector<ui::PrintColumn> columns = {
        {QStringLiteral("İşl.Tarihi"), QStringLiteral("ISL_TRH"), 0, 17, A::Center},
        {QStringLiteral("Saati"), QStringLiteral("ISL_SAAT"), 18, 10, A::Center},
        {QStringLiteral("İşl.Türü"), QStringLiteral("ISL_TUR"), 29, 15},
    };
    if (separate) {
        columns.push_back({QStringLiteral("Borç"), QStringLiteral("Calc_borc_alani"), 45, 22, A::Right});
        columns.push_back({QStringLiteral("Alacak"), QStringLiteral("Calc_alacak_alani"), 68, 22, A::Right});
    } else {
        columns.push_back({QStringLiteral("İşlem Tutarı"), QStringLiteral("H_TUTAR"), 45, 24, A::Right});
        columns.push_back({QStringLiteral("Ttr.Türü"), QStringLiteral("TUTAR_TUR"), 78, 12});
    }
    // The symbol stands right after the amount: separate columns end at 68 + 22 = 90, so it starts
    // at 91; the single column ends at 45 + 24 = 69, so it starts at 70 and reaches 78, where
    // "Ttr.Türü" begins.
    columns.push_back({QString(), QStringLiteral("H_PARABIRIMI"), separate ? 91.0 : 70.0, 8});
    columns.push_back({QStringLiteral("Açıklama"), QStringLiteral("ACIKLAMA"), 100, 40});
    columns.push_back({QStringLiteral("Devir Tutarı"), QStringLiteral("Calc_devir_tutari"), 141, 22, A::Right});
    columns.push_back({QString(), QStringLiteral("Calc_devir_turu"), 164, 4, A::Center});
    columns.push_back({QStringLiteral("Evrak No"), QStringLiteral("EVRAKNO"), 169, 12});
    columns.push_back({QStringLiteral("ÖzelKod"), QStringLiteral("OZELKODU"), 182, 10});
    ui::addListBands(report_, frame, columns, *rows_);

    // The account and the carry-over under the title.
    report::Band& title = report_.title();
    // The title already has a height from addListBands, and everything below is stacked from
    // there. With two carry-over rows y grows by 6 + 5 + 5 + 9 = 25 mm, the rule is drawn at 25.5
    // and the band ends 27 mm taller. Calling addListBands later would break this sum.
    double y = title.height;
    const auto [name, tradeTitle] = accountCaptions(data, listing_.account);
    title.addText({0, y, 95, 5}, QStringLiteral("Adı-Soyadı : ") + name, ui::printFont(9));
    title.addText({95, y, 95, 5}, QStringLiteral("Tic. Ünvanı : ") + tradeTitle, ui::printFont(9));
    y += 6;
    const QString caption = carryOverCaption(listing_.startDate, listing_.startTime);
    title.addText({0, y, 120, 5}, caption, ui::printFont(8, true)).name = QStringLiteral("frx_devir_bilgisi");
    y += 5;
    const std::vector<ui::PrintColumn> carryColumns = {
        {QStringLiteral("Hesap"), {}, 0, 20, A::Center},
        {QStringLiteral("Devreden Miktar"), {}, 22, 40, A::Right},
        {QStringLiteral("Bakiye Türü"), {}, 64, 30, A::Center},
    };
    for (const ui::PrintColumn& c : carryColumns)
        title.addText({c.leftMm, y, c.widthMm, 4.5}, c.caption, ui::printFont(8, true), c.alignment);
    y += 5;
    report::FontSpec italic = ui::printFont(7);
    italic.family = QStringLiteral("Tahoma");
    italic.italic = true;
    for (const QStringList& row : balanceRows(data.devir_ch_tmp())) {
        // Three columns meet the three texts of a balanceRows entry, so the index stays in range.
        for (std::size_t c = 0; c < carryColumns.size(); ++c)
            title.addText({carryColumns[c].leftMm, y, carryColumns[c].widthMm, 4.5}, row.at(qsizetype(c)), italic,
                          carryColumns[c].alignment);
        y += 4.5;
    }
    title.addLine({0, y + 0.5, 190, 0.5});
    title.height = y + 2;

    // Each row: the description, or the invoice's footer discount and rate; a collected document says so.
    report::DataBand& detail = report_.detail();
    detail.alternateColor = QColor::fromRgb(0xEC, 0xEC, 0xFF);
    report::Text* description = nullptr;
    // The description is found by its field name, and this has to happen now: the hook empties
    // that field on the first printed row, after which the search would find nothing.
    for (const auto& element : detail.elements())
        if (auto* text = dynamic_cast<report::Text*>(element.get()); text && text->field == QStringLiteral("ACIKLAMA"))
            description = text;
    // The texts follow the same rules as rowDescription, which serves the layout file. A change to
    // the wording or the conditions belongs in both places, or preview and serial print will
    // differ.
    detail.beforePrint = [&movements, description](report::Band&) {
        if (!description)
            return true;
        description->field.clear();
        if (movements.fieldByName("ISLENDIGI_YER").asString() != QStringLiteral("F")) {
            description->text =
                (movements.fieldByName(fields::kCollected).asBoolean() ? QStringLiteral("# Tahsil Edildi # ")
                                                                       : QString())
                + movements.fieldByName("ACIKLAMA").asString();
            return true;
        }
        QString info;
        if (movements.fieldByName("ISL_TUR").asString() == QStringLiteral("Fatura")) {
            if (movements.fieldByName("FAT_ALTI_ISK").asFloat() > 0)
                info = QStringLiteral("(Fat.Altı İsk.%: ") + movements.fieldByName("FAT_ALTI_ISK").displayText()
                    + QStringLiteral(" )");
            if (movements.fieldByName("DOVIZLI_ISLEM").asBoolean())
                info += QStringLiteral("( ") + movements.fieldByName("DOVIZ_SIMGE").asString()
                    + QStringLiteral(" Kuru: ") + movements.fieldByName("DVZ_SATIS").displayText()
                    + QStringLiteral(" )");
        }
        description->text = info;
        return true;
    };

    // The invoice's lines under an invoice movement.
    if (withLines) {
        db::Table& lines = data.f_hrkt4();
        if (!lines.isActive()) {
            lines.open();
            openedLines_ = true;
        }
        // The child source and the sub-detail below are joined by the name "f_hrkt4". The
        // additional fields are needed because the hooks switch to them during printing;
        // KDV_DHL_HRC has no column and serves only the VAT head.
        rows_->addChild(QStringLiteral("f_hrkt4"), lines).alsoRead(kLineCurrencyFields);
        report::DataBand& sub = detail.addSubDetail(QStringLiteral("f_hrkt4"), 4);
        const report::FontSpec small = ui::printFont(7);
        const report::FontSpec head = ui::printFont(7, true);
        report::Band& heads = sub.header();
        heads.height = 4.5;
        heads.addText({5, 0.3, 47, 4}, QStringLiteral("^ Yukarıdaki Faturanın Detayı :"), head);
        heads.addText({53, 0.3, 17, 4}, QStringLiteral("Birim Fiyatı"), head, A::Right);
        heads.addText({76, 0.3, 12, 4}, QStringLiteral("Miktarı"), head, A::Right);
        heads.addText({96, 0.3, 18, 4}, QStringLiteral("Satır Toplamı"), head, A::Right);
        heads.addText({120, 0.3, 8.5, 4}, QStringLiteral("Ür.İsk%"), head, A::Right);
        report::Text& vatHead = heads.addText({129.5, 0.3, 13, 4}, QStringLiteral("Kdv%"), head, A::Right);
        heads.addText({143, 0.3, 18, 4}, QStringLiteral("2.Birimi"), head, A::Center);
        heads.addText({162, 0.3, 28, 4}, QStringLiteral("Açıklama"), head);
        // The VAT head says whether the invoice's prices hold the VAT (read on its first line).
        heads.beforePrint = [&lines, &vatHead](report::Band&) {
            vatHead.text = lines.fieldByName("KDV_DHL_HRC").asBoolean() ? QStringLiteral("Kdv%(Dhl)")
                                                                        : QStringLiteral("Kdv%(Hrç)");
            return true;
        };
        sub.addField({5, 0.3, 16, 3.5}, QStringLiteral("S_KODU"), small);
        sub.addField({22, 0.3, 30, 3.5}, QStringLiteral("CINSI"), small);
        LineTexts texts;
        texts.price = &sub.addField({53, 0.3, 17, 3.5}, QStringLiteral("KPB_FIYATI"), small, A::Right);
        // The symbol texts start empty and are filled by the hook for every line, one behind the
        // price and one behind the total.
        texts.symbols.push_back(&sub.addText({70.5, 0.3, 5, 3.5}, QString(), small));
        sub.addField({76, 0.3, 12, 3.5}, QStringLiteral("MIKTAR"), small, A::Right);
        sub.addField({88.5, 0.3, 7, 3.5}, QStringLiteral("BIRIM"), small);
        texts.total = &sub.addField({96, 0.3, 18, 3.5}, QStringLiteral("KPB_STR_TOP"), small, A::Right);
        texts.symbols.push_back(&sub.addText({114.5, 0.3, 5, 3.5}, QString(), small));
        texts.discount = &sub.addField({120, 0.3, 8.5, 3.5}, QStringLiteral("ISK_YUZDE"), small, A::Right);
        texts.ownTotalField = QStringLiteral("KPB_STR_TOP");
        sub.addField({129.5, 0.3, 13, 3.5}, QStringLiteral("KDV_YUZDE"), small, A::Right);
        sub.addField({143, 0.3, 11, 3.5}, QStringLiteral("BIRIM2_MIKTARI"), small, A::Right);
        sub.addField({154.5, 0.3, 7, 3.5}, QStringLiteral("BIRIM2"), small);
        sub.addField({162, 0.3, 28, 3.5}, QStringLiteral("ACIKLAMA"), small);
        sub.footer().height = 1;
        sub.footer().addLine({5, 0.3, 185, 0.3});
        // The local texts and the symbol are copied into the hook because it runs after this
        // method has returned. The two tables are references into the data module, so capturing
        // them by reference holds as long as they exist.
        sub.beforePrint = [&movements, &lines, texts, ownSymbol = ownSymbolOf(data)](report::Band&) {
            if (!printsInvoiceLines(movements))
                return false;
            showLineInAccountCurrency(texts, movements, lines, ownSymbol);
            return true;
        };
    }

    const std::vector<ui::PrintColumn> summary = {
        {QStringLiteral("Hesap"), {}, 0, 20, A::Center},
        {QStringLiteral("Genel Toplam "), {}, 22, 40, A::Right},
        {QStringLiteral("Bky.Türü"), {}, 64, 30, A::Center},
    };
    ui::addSummaryRows(report_, summary, balanceRows(data.ch_tmp()));
}

Tyc_hra_F::~Tyc_hra_F()
{
    // The row source goes first because it refers to the line table closed next. That table may
    // have been closed by someone else in the meantime, hence the check that it is still active.
    rows_.reset();
    if (openedLines_ && data_.f_hrkt4().isActive())
        data_.f_hrkt4().close();
}
