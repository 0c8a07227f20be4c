/*
 * Lays out the production prints as reports built in memory and asks for the quantity the material
 * plan needs. Single values, such as those of the production or the card, are read once as text
 * while the bands are built; the part or bill rows are read through a row source bound to the
 * detail band. The local row source, the plan's callback and the report itself all live on the
 * stack, so the output function has to finish with the report before it returns. Printing walks
 * the cursor of the live table, and KeepPlace puts it back afterwards.
 */
#include "production/forms/production_prints.h"

#include "core/data/data_modules.h"
#include "core/helpers/report_settings.h"
#include "db/field_format.h"
#include "db/table.h"
#include "production/fields.h"
#include "report/dataset_row_source.h"
#include "report/report.h"
#include "ui/messages.h"

namespace production {

namespace {

using report::Alignment;
using report::FontSpec;
using report::Overflow;

constexpr double kWidth = 190; // A4 less two margins of 10 mm

FontSpec font(double points, bool bold = false)
{
    FontSpec f;
    f.pointSize = points;
    f.bold = bold;
    return f;
}

// Positions in this file are millimetres inside the margins. The side margins and kWidth belong
// together: 210 - 10 - 10 = 190, so a change to one needs the same change to the other, or the
// rightmost columns leave the printable width.
void a4(report::Report& r, const QString& name)
{
    r.documentName = name;
    r.page.paperName = QStringLiteral("A4");
    r.page.marginsMm.left = 10;
    r.page.marginsMm.top = 10;
    r.page.marginsMm.right = 10;
    r.page.marginsMm.bottom = 10;
}

// The business line and the report's heading, centred; returns the height used.
double heading(report::Band& title, core::TData& data, const QString& caption)
{
    // The business line takes 0 to 5 mm and the caption 6 to 15, so the returned 16 leaves 1 mm
    // free before whatever the caller places next.
    title.addText({0, 0, kWidth, 5}, core::companyPrintLine(data), font(9), Alignment::Center);
    title.addText({0, 6, kWidth, 9}, caption, font(16, true), Alignment::Center);
    return 16;
}

// The product card's description under "TARİFİ :" (empty when the card is gone).
void recipe(report::Band& summary, double top, const QString& text, bool styled)
{
    FontSpec label = font(10, true);
    FontSpec body = font(10);
    if (styled) {
        label.italic = true;
        label.underline = true;
        body.italic = true;
    }
    // The label ends at 20 mm and the description starts at 21, which leaves it 190 - 21 = 169 mm
    // of width.
    summary.addText({0, top, 20, 5}, QStringLiteral("TARİFİ :"), label);
    report::Text& description = summary.addText({21, top, kWidth - 21, 5}, text, body);
    description.name = QStringLiteral("TARIF");
    // A description longer than one line wraps and grows downwards instead of being cut at 5 mm.
    description.overflow = Overflow::WrapAndGrow;
    // This sets the height of the whole summary band, so the recipe has to be the last and lowest
    // item added to it. With top = 3 the band is 10 mm high.
    summary.height = top + 7;
}

// Takes the field's display text rather than its raw value, so quantities, dates and costs print
// as the field formats them.
QString display(const db::DataSet& set, const char* field)
{
    return set.fieldByName(field).displayText();
}

// The product's card in Data.stok; its description, or nothing when there is no such card.
QString productRecipe(core::TData& data, double stokno)
{
    db::Table& cards = data.stok();
    // The tests run in this order so that a production without a product number, or a closed card
    // table, never reaches the search. A successful search leaves Data.stok on the found card, and
    // nothing here moves it back.
    if (stokno <= 0 || !cards.isActive() || !cards.locate(QStringLiteral("AUTO_STOKNO"), {stokno}))
        return {};
    return cards.fieldByName("ACIKLAMA").asString();
}

// The rows' cursor as it was before the print walked them (the screens' grids stay on their row).
class KeepPlace {
public:
    explicit KeepPlace(db::Table& rows) : rows_(rows)
    {
        // A closed or empty table has no row to remember; place_ then stays empty and the
        // destructor does nothing.
        if (rows_.isActive() && !rows_.isEmpty())
            place_ = rows_.bookmark();
    }
    ~KeepPlace()
    {
        // An exception leaving a destructor would end the program, so a failed return is swallowed
        // and the cursor stays where the print left it.
        try {
            // The bookmark is checked again because the table may have been closed, or the row may
            // have gone, while the output ran.
            if (place_ && rows_.isActive() && rows_.bookmarkValid(*place_))
                rows_.gotoBookmark(*place_);
        } catch (...) {
        }
    }
    // A copy would move the cursor a second time when it is destroyed, so copying is ruled out.
    KeepPlace(const KeepPlace&) = delete;
    KeepPlace& operator=(const KeepPlace&) = delete;

private:
    // Held by reference: the table must outlive this object.
    db::Table& rows_;
    std::optional<db::Bookmark> place_;
};

} // namespace

void printProduction(core::TData& data, ProductionPrint kind, const ReportOutput& output)
{
    db::Table& header = data.uretim();
    db::Table& rows = data.u_hrkt();
    const bool record = kind == ProductionPrint::Record;
    // The order form never shows prices, so the currency flag of the production is looked at only
    // for the record form.
    const bool foreign = record && header.fieldByName("DVZ_FYTLNDRMS").asBoolean();
    const QString own = companyText(data, "KPBSIMGE");
    const QString foreignSymbol = header.fieldByName("DVZ_SIMGE").asString();
    const QString recipeText = productRecipe(data, header.fieldByName("UR_STOKAUTONO").asFloat());
    const QString caption = record ? QStringLiteral(" Üretim Kayıt Formu ") : QStringLiteral(" Üretim Emri");

    report::Report r;
    // The caption carries spaces for the page; the document name goes without them, as in "Üretim
    // Kayıt Formu".
    a4(r, caption.trimmed());

    report::Band& title = r.title();
    // With a heading of 16 mm the upper rule lies at 16, the production number runs from 17 to 23,
    // the lower rule lies at 24 and the band is 25 mm high. The order form leaves out both rules
    // but keeps the same spacing.
    double y = heading(title, data, caption);
    if (record)
        title.addLine({0, y, kWidth, 0});
    title.addText({0, y + 1, 28, 6}, QStringLiteral(" Üretim No :"), font(10, true));
    title.addText({28, y + 1, kWidth - 28, 6}, display(header, "UR_NO"), font(10, true));
    y += 8;
    if (record)
        title.addLine({0, y, kWidth, 0});
    title.height = y + 1;

    report::Band& columns = r.columnHeader();
    const QString productLabel = record ? QStringLiteral(" Üretilen Ürün :") : QStringLiteral(" Üretilecek Ürün :");
    const QString quantityLabel =
        record ? QStringLiteral(" Üretilen Miktar :") : QStringLiteral(" Üretilecek Miktar :");
    // Product, quantity, date and time fill the first 18 mm of the column header band; the column
    // titles of both forms therefore start at 20.
    columns.addText({0, 1, 38, 5}, productLabel, font(10));
    columns.addText({38, 1, kWidth - 38, 5}, display(header, "UR_STOKCINSI"), font(10, true));
    columns.addText({0, 7, 38, 5}, quantityLabel, font(10));
    // Quantity and unit are joined into one text, so the unit follows the number directly however
    // long the number is.
    columns.addText({38, 7, kWidth - 38, 5},
                    display(header, "UR_STOKMIKTARI") + QStringLiteral(" ")
                        + header.fieldByName("UR_STOKBIRIMI").asString(),
                    font(10, true));
    columns.addText({0, 13, 38, 5}, QStringLiteral(" Üretim Tarihi :"), font(10));
    columns.addText({38, 13, 40, 5}, display(header, "UR_TARIHI"), font(10));
    columns.addText({95, 13, 32, 5}, QStringLiteral(" Üretim Saati :"), font(10));
    columns.addText({127, 13, 40, 5}, display(header, "UR_SAATI"), font(10));

    // Declared before the row source and alive until the function returns, so the cursor goes back
    // only after output has walked the rows.
    const KeepPlace place(rows);
    report::DataSetRowSource parts(rows);
    report::DataBand& detail = r.detail();
    // The band keeps just the address of the row source, which is why the source must exist until
    // output returns.
    detail.source = &parts;
    const FontSpec cell = font(8);
    const FontSpec titleFont = font(8, true);
    if (record) {
        struct Column {
            QString title;
            double left, width;
            Alignment alignment;
            // Marks the columns that are left out when the production is not priced in a currency.
            bool foreign;
        };
        // A title may span two detail fields. "Kullanılan Miktar" runs from 58 to 89 and covers
        // MIKTAR at 58 and BIRIM at 79; "Kpb.Satır Toplamı" runs from 111 to 141 and covers the
        // total and the currency symbol at 134. Moving a field below means moving its title here
        // too.
        const Column titles[] = {
            {QStringLiteral("Üretiminde Kullanılan Malzeme Adı"), 0, 58, Alignment::Left, false},
            {QStringLiteral("Kullanılan Miktar"), 58, 31, Alignment::Right, false},
            {QStringLiteral("Kpb.Fiyatı"), 90, 20, Alignment::Right, false},
            {QStringLiteral("Kpb.Satır Toplamı"), 111, 30, Alignment::Right, false},
            {QStringLiteral("Dvz.Fiyatı"), 142, 18, Alignment::Right, true},
            {QStringLiteral("Dvz.Satır Toplamı"), 161, 29, Alignment::Right, true},
        };
        for (const Column& c : titles)
            if (!c.foreign || foreign)
                columns.addText({c.left, 20, c.width, 5}, c.title, titleFont, c.alignment);
        columns.addLine({0, 26, kWidth, 0});
        columns.height = 27;

        // The band is slightly higher than the rule at 5.2 mm, so each row is closed by its own
        // line.
        detail.height = 5.5;
        detail.addField({0, 0, 58, 5}, QStringLiteral("CINSI"), cell);
        detail.addField({58, 0, 20, 5}, QStringLiteral("MIKTAR"), cell, Alignment::Right);
        detail.addField({79, 0, 10, 5}, QStringLiteral("BIRIM"), cell);
        detail.addField({90, 0, 20, 5}, QStringLiteral("KPB_FIYATI"), cell, Alignment::Right);
        detail.addField({111, 0, 22, 5}, QStringLiteral("KPB_STR_TOP"), cell, Alignment::Right);
        // The own currency is the same for every row and is printed as fixed text, while the
        // foreign symbol further down is a field of the row.
        detail.addText({134, 0, 7, 5}, own, cell);
        // Without a foreign price the space from 142 mm to the right edge stays blank; the other
        // columns do not move.
        if (foreign) {
            detail.addField({142, 0, 18, 5}, QStringLiteral("DVZ_FIYATI"), cell, Alignment::Right);
            detail.addField({161, 0, 21, 5}, QStringLiteral("DVZ_STR_TOP"), cell, Alignment::Right);
            detail.addField({183, 0, 7, 5}, QStringLiteral("DVZ_SMG"), cell);
        }
        detail.addLine({0, 5.2, kWidth, 0});

        report::Band& summary = r.summary();
        const FontSpec cost = font(10, true);
        // Each label goes with its own-currency field first and its foreign field second, the
        // order the loop below relies on.
        const std::pair<QString, std::pair<const char*, const char*>> lines[] = {
            {QStringLiteral("Üretim Birim Maliyeti :"), {"UR_KPB_BIRIMMALIYET", "UR_DVZ_BIRIMMALIYET"}},
            {QStringLiteral("Üretim Genel Maliyeti :"), {"UR_KPB_GENELMALIYET", "UR_DVZ_GENELMALIYET"}},
        };
        // The cost lines stand at 2 and 8 mm and leave top at 14, so the closing rule lies at 15,
        // the recipe starts at 17 and the band ends up 24 mm high.
        double top = 2;
        for (const auto& [label, fields] : lines) {
            summary.addText({0, top, 50, 5}, label, cost);
            summary.addText({50, top, 40, 5}, display(header, fields.first), cost, Alignment::Right);
            summary.addText({91, top, 12, 5}, own, cost);
            if (foreign) {
                summary.addText({105, top, 40, 5}, display(header, fields.second), cost, Alignment::Right);
                summary.addText({146, top, 12, 5}, foreignSymbol, cost);
            }
            top += 6;
        }
        summary.addLine({0, top + 1, kWidth, 0});
        recipe(summary, top + 3, recipeText, true);
    } else {
        columns.addText({0, 20, 120, 5}, QStringLiteral("Üretiminde Kullanılacak Malzeme Adı"), titleFont);
        columns.addText({120, 20, 70, 5}, QStringLiteral("Kullanılacak Toplam Miktar"), titleFont);
        columns.addLine({0, 26, kWidth, 0});
        columns.height = 27;

        detail.height = 5.5;
        detail.addField({0, 0, 118, 5}, QStringLiteral("CINSI"), font(9));
        // The quantity is right-aligned up to 160 mm and the unit starts at 162, so the two read
        // as one value.
        detail.addField({120, 0, 40, 5}, QStringLiteral("MIKTAR"), font(9), Alignment::Right);
        detail.addField({162, 0, 28, 5}, QStringLiteral("BIRIM"), font(9));
        detail.addLine({0, 5.2, kWidth, 0});

        recipe(r.summary(), 3, recipeText, false);
    }
    output(r);
}

void printMaterialPlan(core::TData& data, double planned, const ReportOutput& output)
{
    // The card's texts are copied before anything is printed, so the heading and the recipe do not
    // depend on where the card table stands later.
    db::Table& card = data.stok();
    const QString unit = card.fieldByName("BIRIMI").asString();
    const QString product = card.fieldByName("CINSI").asString();
    const QString recipeText = card.fieldByName("ACIKLAMA").asString();
    const QString caption = QStringLiteral("Üretim Malzeme Planlaması");

    report::Report r;
    a4(r, caption);
    report::Band& title = r.title();
    const double y = heading(title, data, caption);
    // Date and time share one line from 17 to 22 mm at opposite edges, the time box starting at
    // 190 - 60 = 130.
    title.addSystem({0, y + 1, 60, 5}, report::SystemData::Date, QStringLiteral("Tarih : "), font(9));
    title.addSystem({kWidth - 60, y + 1, 60, 5}, report::SystemData::Time, QStringLiteral("Saat : "), font(9),
                    Alignment::Right);
    title.height = y + 7;

    report::Band& columns = r.columnHeader();
    columns.addText({0, 1, kWidth, 6}, product + QStringLiteral(" Ürününün Üretimi Aşamasında ;   "), font(11, true));
    // These two headings stand over the quantity columns at 100 and 145 mm. For the unit KG and 25
    // planned units they read "1 KG İÇİN" and "25 KG İÇİN".
    const QString perUnit = QStringLiteral("1 ") + unit + QStringLiteral(" İÇİN");
    const QString forPlanned =
        db::format::formatGeneral(planned) + QStringLiteral(" ") + unit + QStringLiteral(" İÇİN");
    columns.addText({100, 8, 45, 5}, perUnit, font(9, true), Alignment::Center);
    columns.addText({145, 8, 45, 5}, forPlanned, font(9, true), Alignment::Center);
    columns.addText({0, 14, 100, 5}, QStringLiteral("Kullanılacak Malzeme Adı / Cinsi"), font(8, true));
    columns.addText({100, 14, 45, 5}, QStringLiteral("( Kullanılacak Birim Miktar )"), font(8, true),
                    Alignment::Center);
    columns.addText({145, 14, 45, 5}, QStringLiteral("( Kullanılacak Toplam Miktar )"), font(8, true),
                    Alignment::Center);
    columns.addLine({0, 20, kWidth, 0});
    columns.height = 21;

    const KeepPlace place(data.ur_plan());
    report::DataSetRowSource rows(data.ur_plan());
    // The callback below asks the row source for this quantity by name, so the source is told to
    // read it.
    rows.alsoRead({QStringLiteral("KULLANILACAK_MIKTAR")});
    report::DataBand& detail = r.detail();
    detail.source = &rows;
    detail.height = 5.5;
    const FontSpec cell = font(9);
    detail.addField({0, 0, 98, 5}, QStringLiteral("CINSI"), cell);
    detail.addField({100, 0, 28, 5}, QStringLiteral("KULLANILACAK_MIKTAR"), cell, Alignment::Right);
    detail.addField({130, 0, 14, 5}, QStringLiteral("BIRIMI"), cell);
    // Starts out empty because the total is no field of the table; the callback fills it in for
    // the row about to be printed.
    report::Text& total = detail.addText({145, 0, 30, 5}, QString(), cell, Alignment::Right);
    total.name = QStringLiteral("TOPLAM");
    detail.addField({177, 0, 13, 5}, QStringLiteral("BIRIMI"), cell);
    detail.addLine({0, 5.2, kWidth, 0});
    // The row source and the text are captured by reference and must live until output returns;
    // the planned quantity is copied. For 0.25 per unit and 40 planned units the text becomes 10.
    // A quantity that cannot be read as a number counts as 0.
    detail.beforePrint = [&rows, &total, planned](report::Band&) {
        total.text = db::format::formatGeneral(rows.value(QStringLiteral("KULLANILACAK_MIKTAR")).toDouble() * planned);
        return true;
    };

    recipe(r.summary(), 3, recipeText, false);
    output(r);
}

std::optional<double> askPlannedQuantity(const QString& unit, const QString& initial)
{
    ui::InputRequest request;
    request.title = QStringLiteral("Üretilmesi Planlanan ") + unit;
    request.prompt = QStringLiteral("Lütfen Üretilmesi Planlanan Miktarı Giriniz..");
    request.initial = initial;
    const std::optional<QString> answer = ui::messages().input(request);
    if (!answer)
        return std::nullopt;
    // Text that is no number gives the same empty result as a cancelled box, so the caller has one
    // case to handle.
    return db::format::parseNumber(*answer);
}

} // namespace production
