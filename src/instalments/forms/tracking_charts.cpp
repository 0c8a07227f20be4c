/*
 * Lays out one printable chart of the current plan, in a full or a compact form. The constructor
 * prepares the company line and the row source, then one of two builders fills the report's bands.
 * Plan values are copied into the bands as text while building, whereas the instalment lines stay
 * bound to the rows view through the row source. The report therefore depends on its chart object:
 * it points at the chart's row source, and the full form's callbacks use the chart's page counter.
 * Measuring helpers shift captions and headings where a substituted font turns out wider than
 * planned.
 */
#include "instalments/forms/tracking_charts.h"

#include <algorithm>
#include <vector>

#include "core/data/data_modules.h"
#include "core/helpers/report_settings.h"
#include "core/settings/company_settings.h"
#include "core/startup/globals.h"
#include "db/table.h"
#include "report/dataset_row_source.h"
#include "report/text_metrics.h"
#include "ui/report_print.h"

namespace instalments {

namespace {

const QColor kBand(240, 251, 255);
const QColor kLightBand(249, 252, 255);
const QColor kNavy(0, 0, 128);
const QColor kRed(255, 0, 0);
const QString kTitle = QStringLiteral("TAKSİT TAKİP ÇİZELGESİ");

report::FontSpec font(const char* family, double points, bool bold = false, const QColor& color = Qt::black)
{
    report::FontSpec f;
    f.family = QLatin1String(family);
    f.pointSize = points;
    f.bold = bold;
    f.color = color;
    return f;
}

// A rule half a millimetre high (two design pixels).
void rule(report::Band& band, double left, double top, double width, const QColor& color)
{
    band.addLine({left, top, width, 0.5}, Qt::Horizontal, 2).color = color;
}

// A label that keeps its whole text: it grows from its left edge, its right edge or its centre.
report::Text& label(report::Band& band, const QRectF& rect, const QString& text, const report::FontSpec& f,
                    report::Alignment alignment = report::Alignment::Left)
{
    report::Text& t = band.addText(rect, text, f, alignment);
    t.overflow = report::Overflow::AutoWidth;
    return t;
}

// The width a label takes for its text (as the layout measures it).
double textWidth(const report::FontSpec& f, const QString& text)
{
    // The 0.2 mm is slack on top of the measured width, so that a box made to this size does not
    // cut its own text.
    return report::metrics::widthMm(f, text) + 0.2;
}

// A caption from its left edge and, after it, its value: at the value's own place, or further right
// where the caption's font is wider than the place left for it. Returns the value's left edge.
double captionBefore(report::Band& band, const QRectF& caption, const QString& text, double valueLeft,
                     const report::FontSpec& f)
{
    // With a caption at 72.8 and a value planned at 99.2, a measured text of 25 mm ends at 98.0
    // with its slack, plus 0.5 gives 98.5, and the value stays at 99.2. A text of 28 mm gives
    // 101.5, and the value starts there instead.
    label(band, caption, text, f);
    return std::max(valueLeft, caption.left() + textWidth(f, text) + 0.5);
}

// Headings over columns, left to right: the first from its column's left edge, the others to their
// column's right edge; one that a wide font would run into the heading before it moves right just
// far enough to stand apart.
struct Heading {
    // Both are in millimetres within the band and describe the column, not the text: the text may
    // be wider than `width`.
    double left, width;
    QString text;
};
// Works from left to right, since the place of a heading depends on where the one before it ended.
// For example, if the first ends at 15 and the second is 30 wide over a column ending at 44.7, its
// wished left edge is 14.7; it moves to 16 and ends at 46. The shift can carry on to the next
// heading in the same way.
void headingsApart(report::Band& band, double top, const std::vector<Heading>& headings, const report::FontSpec& f)
{
    // The right end of the last heading placed; the starting value is not used, because the first
    // heading skips the comparison.
    double taken = -1;
    for (std::size_t i = 0; i < headings.size(); ++i) {
        const Heading& h = headings[i];
        const double width = textWidth(f, h.text);
        double left = i == 0 ? h.left : h.left + h.width - width;
        if (i > 0)
            left = std::max(left, taken + 1);
        band.addText({left, top, width, 4}, h.text, f, i == 0 ? report::Alignment::Left : report::Alignment::Right);
        taken = left + width;
    }
}

// The plan's values as their fields show them.
struct PlanTexts {
    // Keeps a reference to the plan view, not a copy, so each call reads the row the view stands
    // on at that time. The builders use it only while building, so later moves in the view do not
    // change a finished chart.
    explicit PlanTexts(core::TData& data) : plan(data.taksit()) { }
    QString operator()(const char* field) const
    {
        // Without a current plan the chart is still built, with blanks in place of the plan's
        // values.
        if (!plan.isActive() || plan.isEmpty())
            return {};
        // The display text carries the field's own formatting, so amounts and counts need no
        // formatting here.
        return plan.fieldByName(QLatin1String(field)).displayText();
    }
    db::Table& plan;
};

} // namespace

QString trackingChartCompanyLine(core::TData& data)
{
    db::Table& active = data.aktif();
    // The order matters: the code is read only once the table is known to be open and to hold a
    // row.
    if (!active.isActive() || active.isEmpty() || active.fieldByName("KODU").asString().isEmpty())
        return {};
    return core::companyPrintLine(data);
}

TrackingChart::Kind trackingChartKind(core::TData& data, bool sales)
{
    // Purchase plans leave here before the settings are looked at, so the small-paper setting has
    // no effect on them.
    if (!sales)
        return TrackingChart::Kind::Full;
    db::Table& settings = data.i_ayar();
    // A closed or empty settings table counts as the setting being off, which gives the full
    // chart.
    const bool compact = settings.isActive() && !settings.isEmpty()
        && settings.fieldByName(core::company_fields::kSmallInstalmentSheet).asBoolean();
    return compact ? TrackingChart::Kind::Compact : TrackingChart::Kind::Full;
}

TrackingChart::TrackingChart(core::TData& data, Kind kind) : kind_(kind)
{
    // The company line and the row source must exist before either builder runs: the builders
    // place the line in the title and store the row source's address in the detail band.
    companyLine_ = trackingChartCompanyLine(data);
    rows_ = std::make_unique<report::DataSetRowSource>(data.t_hrkt());
    report_.documentName = kTitle;
    report_.page.marginsMm.left = 10;
    report_.page.marginsMm.top = 10;
    report_.page.marginsMm.right = 10;
    report_.page.marginsMm.bottom = 10;
    if (kind == Kind::Full)
        buildFull(data);
    else
        buildCompact(data);
}

// Defined here because the header only forward-declares the row source, and destroying the
// `unique_ptr` needs the complete type.
TrackingChart::~TrackingChart() = default;

// Coordinates are millimetres inside the margins: A4 is 210 wide, less 10 on either side, so
// positions run from 0 to 190.
void TrackingChart::buildFull(core::TData& data)
{
    const PlanTexts plan(data);
    report_.page.paperName = QStringLiteral("A4");
    using A = report::Alignment;

    report::Band& title = report_.title();
    title.height = 19.8;
    title.color = kBand;
    title.addText({0, 1.1, 190, 4}, companyLine_, font("Verdana", 8, false, kNavy), A::Center);
    rule(title, 1.1, 5.8, 187.6, kNavy);
    label(title, {7.7, 9.5, 55.8, 6}, kTitle, font("Tahoma", 12, true, kNavy), A::Center);
    // The captions stand left, each value after its caption (the names end before the date).
    const report::FontSpec tahoma = font("Tahoma", 10);
    // Both names start at the larger of the two results, so they stay aligned when just one
    // caption is too wide. They end at 154.8 wherever they start: from 99.2 the box is 55.6 wide,
    // and a later start narrows it rather than pushing it into the date captions.
    const double names = std::max(
        captionBefore(title, {72.8, 7.1, 25.9, 4.5}, QStringLiteral("Cari Adı-Soyadı :"), 99.2, tahoma),
        captionBefore(title, {72.5, 12.7, 26.2, 4.5}, QStringLiteral("Kefil Adı-Soyadı :"), 99.2, tahoma));
    title.addText({names, 7.1, 154.8 - names, 4.5}, plan("CARIADI_SOYADI"), tahoma);
    title.addText({names, 12.7, 154.8 - names, 4.5}, plan("KEFILADI_SOYADI"), tahoma);
    // Date and time share one left edge for the same reason, and their boxes take what is left up
    // to 190.
    const double clock =
        std::max(captionBefore(title, {157.7, 7.1, 10.6, 4.5}, QStringLiteral("Tarih :"), 169.3, tahoma),
                 captionBefore(title, {158.8, 12.7, 9.5, 4.5}, QStringLiteral("Saat :"), 169.3, tahoma));
    report::Text& date = title.addSystem({clock, 7.1, 190 - clock, 4.5}, report::SystemData::Date, {}, tahoma);
    date.overflow = report::Overflow::AutoWidth;
    report::Text& time = title.addSystem({clock, 12.7, 190 - clock, 4.5}, report::SystemData::Time, {}, tahoma);
    time.overflow = report::Overflow::AutoWidth;
    rule(title, 1.1, 19.3, 187.6, kRed);
    // The title prints on the first page only: the footers count the pages from here.
    title.beforePrint = [this](report::Band&) {
        page_ = 0;
        return true;
    };

    const report::FontSpec heading = font("Arial", 8, true);
    report::Band& columns = report_.columnHeader();
    columns.height = 7.1;
    columns.color = kBand;
    label(columns, {0, 1.9, 20.6, 4}, QStringLiteral("Ödeme Tarihi"), heading);
    label(columns, {19.8, 1.9, 39.4, 4}, QStringLiteral("Taksitlenen Tutar"), heading, A::Right);
    label(columns, {60.9, 1.9, 39.7, 4}, QStringLiteral("Ödenen Tutar"), heading, A::Right);
    label(columns, {101.9, 1.9, 39.7, 4}, QStringLiteral("Kalan Tutar"), heading, A::Right);
    rule(columns, 1.1, 6.3, 187.6, kRed);

    const report::FontSpec small = font("Arial", 7);
    // The currency belongs to the plan, so it is read once and repeated as fixed text beside the
    // amounts of the lines and the totals.
    const QString symbol = plan("TAKSITLER_PARA_BIRIMI");
    report::DataBand& detail = report_.detail();
    // A plain pointer: the chart keeps ownership and has to live as long as the report is being
    // laid out.
    detail.source = rows_.get();
    detail.height = 5.6;
    detail.addField({1.1, 1.1, 18.0, 3.5}, QStringLiteral("TAKSIT_TARIHI"), small);
    detail.addField({19.8, 1.1, 39.7, 3.5}, QStringLiteral("TAKSITLENEN_TUTAR"), small, A::Right);
    detail.addField({60.9, 1.1, 39.7, 3.5}, QStringLiteral("ODENEN_TUTAR"), small, A::Right);
    detail.addField({101.9, 1.1, 39.7, 3.5}, QStringLiteral("KALAN_TUTAR"), small, A::Right);
    detail.addText({142.1, 1.1, 6.6, 3.5}, symbol, small, A::Right);

    report::Band& summary = report_.summary();
    summary.height = 14.0;
    summary.color = kBand;
    label(summary, {0, 1.3, 20.6, 4}, QStringLiteral("Top.Tkst.Adedi"), heading);
    label(summary, {19.8, 1.3, 39.4, 4}, QStringLiteral("Topl.Taksitlenen Tutar"), heading, A::Right);
    label(summary, {60.9, 1.3, 39.7, 4}, QStringLiteral("Topl. Ödenen Tutar"), heading, A::Right);
    label(summary, {101.9, 1.3, 39.7, 4}, QStringLiteral("Topl. Kalan Tutar"), heading, A::Right);
    // The totals are texts from the plan's record; nothing here adds up the printed lines, so they
    // are as current as that record was when the chart was built.
    summary.addText({0, 7.4, 20.6, 3.5}, plan("TOPLAM_TAKSIT_ADEDI"), small, A::Center);
    summary.addText({19.8, 7.4, 39.7, 3.5}, plan("TOPLAM_TAKSITLENEN_TUTAR"), small, A::Right);
    summary.addText({60.9, 7.4, 39.7, 3.5}, plan("TOPLAM_ODENEN_TUTAR"), small, A::Right);
    summary.addText({101.9, 7.4, 39.7, 3.5}, plan("TOPLAM_BAKIYE"), small, A::Right);
    summary.addText({142.1, 7.4, 6.6, 3.5}, symbol, small, A::Right);

    report::Band& footer = report_.pageFooter();
    footer.height = 6.3;
    footer.color = kBand;
    report::Text& number = footer.addSystem({1.3, 0, 15.9, 3.5}, report::SystemData::PageNumber,
                                            QStringLiteral("Sayfa"), font("Tahoma", 7));
    // The footer callback finds the number by this name; the two strings must stay the same, or
    // the number would show on page 1 too.
    number.name = QStringLiteral("QRSysData_sayfa");
    footer.addText({90, 0, 100, 3.5}, ui::programPrintLabel(core::program_adi), font("Tahoma", 6, false, kNavy),
                   A::Right);
    // The page number from the second page on: a one-page chart shows none.
    footer.beforePrint = [this](report::Band& band) {
        ++page_;
        // Visibility is set on each page in both directions: the first footer makes the count 1
        // and hides the number, the second makes it 2 and shows it again.
        if (report::Element* e = band.find(QStringLiteral("QRSysData_sayfa")))
            e->visible = page_ > 1;
        return true;
    };
}

// The paper is 120 wide, so 100 mm remain between the margins. There is no guarantor and no
// footer, and the page counter is left alone.
void TrackingChart::buildCompact(core::TData& data)
{
    const PlanTexts plan(data);
    report_.page.paperName = QStringLiteral("Custom");
    report_.page.customSizeMm = QSizeF(120, 100);
    using A = report::Alignment;

    report::Band& title = report_.title();
    title.height = 19.8;
    title.color = kBand;
    title.addText({0, 1.1, 100, 4}, companyLine_, font("Verdana", 8, false, kNavy));
    rule(title, 1.1, 5.8, 97.9, kNavy);
    label(title, {1.3, 6.9, 40.7, 5}, kTitle, font("Tahoma", 10, true, kNavy));
    // On the narrow paper each caption and its value are one text, so that neither runs into the
    // other whatever the font's width.
    const report::FontSpec tahoma = font("Tahoma", 9);
    // The caption is passed as the prefix of the system text, so caption and clock are aligned to
    // the right as one piece.
    report::Text& now = title.addSystem({60.3, 7.1, 38.7, 4}, report::SystemData::DateTime, QStringLiteral("Tarih : "),
                                        tahoma, A::Right);
    now.dateTimeFormat = QStringLiteral("dd.MM.yyyy - HH:mm");
    now.overflow = report::Overflow::AutoWidth;
    title.addText({0.8, 14.0, 53.4, 4}, QStringLiteral("Adı-Soyadı : ") + plan("CARIADI_SOYADI"), tahoma);
    title.addText({55.0, 14.0, 43.4, 4}, QStringLiteral("Cari Kodu: ") + plan("CARIKODU"), tahoma);

    const report::FontSpec heading = font("Arial", 8, true);
    report::Band& columns = report_.columnHeader();
    columns.height = 7.1;
    columns.color = kLightBand;
    rule(columns, 1.1, 0.3, 97.9, kRed);
    label(columns, {0, 1.9, 20.6, 4}, QStringLiteral("Ödeme Tarihi"), heading);
    label(columns, {20.9, 1.9, 23.8, 4}, QStringLiteral("Taksit Tutarı"), heading, A::Right);
    label(columns, {45.5, 1.9, 23.8, 4}, QStringLiteral("Ödenen Tutar"), heading, A::Right);
    label(columns, {70.4, 1.9, 23.8, 4}, QStringLiteral("Kalan Tutar"), heading, A::Right);
    rule(columns, 1.1, 6.3, 97.9, kRed);

    const report::FontSpec small = font("Arial", 7);
    const QString symbol = plan("TAKSITLER_PARA_BIRIMI");
    report::DataBand& detail = report_.detail();
    detail.source = rows_.get();
    detail.height = 5.6;
    detail.addField({1.1, 1.1, 18.0, 3.5}, QStringLiteral("TAKSIT_TARIHI"), small);
    detail.addField({20.9, 1.1, 23.8, 3.5}, QStringLiteral("TAKSITLENEN_TUTAR"), small, A::Right);
    detail.addField({45.5, 1.1, 23.8, 3.5}, QStringLiteral("ODENEN_TUTAR"), small, A::Right);
    // This column ends at 90.2, earlier than its heading, to leave room for the currency that
    // starts at 90.8. The total below uses the same box, so the amounts line up.
    detail.addField({70.1, 1.1, 20.1, 3.5}, QStringLiteral("KALAN_TUTAR"), small, A::Right);
    detail.addText({90.8, 1.1, 6.6, 3.5}, symbol, small, A::Right);

    report::Band& summary = report_.summary();
    summary.height = 14.0;
    summary.color = kBand;
    rule(summary, 1.1, 0.3, 97.9, kRed);
    // The totals' headings are wider than their columns: they stand apart rather than run together.
    headingsApart(summary, 1.3,
                  {{0, 20.6, QStringLiteral("Tkst.Adedi")},
                   {20.9, 23.8, QStringLiteral("Topl.Taksitlenen Tutar")},
                   {45.5, 23.8, QStringLiteral("Topl. Ödenen Tutar")},
                   {70.4, 23.8, QStringLiteral("Topl. Kalan")}},
                  heading);
    rule(summary, 1.1, 5.8, 97.9, kRed);
    summary.addText({1.1, 7.4, 18.0, 3.5}, plan("TOPLAM_TAKSIT_ADEDI"), small);
    summary.addText({20.9, 7.4, 23.8, 3.5}, plan("TOPLAM_TAKSITLENEN_TUTAR"), small, A::Right);
    summary.addText({45.5, 7.4, 23.8, 3.5}, plan("TOPLAM_ODENEN_TUTAR"), small, A::Right);
    summary.addText({70.1, 7.4, 20.1, 3.5}, plan("TOPLAM_BAKIYE"), small, A::Right);
    summary.addText({90.8, 7.4, 6.6, 3.5}, symbol, small, A::Right);
}

} // namespace instalments
