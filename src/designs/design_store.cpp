#include "designs/design_store.h"

#include <QDate>
#include <QTime>

#include "core/data/data_modules.h"
#include "db/errors.h"
#include "db/table.h"
#include "db/transaction.h"
#include "designs/design_kinds.h"
#include "designs/design_state.h"
#include "designs/field_names.h"
#include "designs/layout_generation.h"
#include "designs/single_band.h"
#include "ui/messages.h"

namespace designs {

namespace {

DesignerHost* host = nullptr;
bool deletingDesign = false; // its objects go with it: the design is not written meanwhile

void setIfEmpty(db::Table& t, const char* name, const QVariant& value)
{
    db::Field& f = t.fieldByName(name);
    if (f.isNull() || (f.isTextual() && f.asString().isEmpty()))
        f.setValue(value);
}

void stampChange(db::Table& design)
{
    design.fieldByName(fields::kChangedOn).setAsDate(QDate::currentDate());
    design.fieldByName(fields::kChangedAt).setAsTime(QTime::currentTime());
}

// The kind a new design takes: the open designer's own kind, else the kind selector's.
std::optional<int> newDesignKind(int tag)
{
    if (host) {
        switch (host->designer()) {
        case DesignerHost::Designer::Receipt: return kReceipt;
        case DesignerHost::Designer::Voucher: return kVoucher;
        case DesignerHost::Designer::AddressLabel: return kAddressLabel;
        default: break;
        }
    }
    if (tag == kWaybill || tag == kQuote || tag == kShelfLabel || tag == kInfoSheet)
        return tag;
    return std::nullopt;
}

// The kind whose active setting the open designer looks after.
int hostKind(const db::Table& designs)
{
    switch (host->designer()) {
    case DesignerHost::Designer::Receipt: return kReceipt;
    case DesignerHost::Designer::Voucher: return kVoucher;
    case DesignerHost::Designer::AddressLabel: return kAddressLabel;
    case DesignerHost::Designer::ShelfLabel: return kShelfLabel;
    case DesignerHost::Designer::Document: {
        const int tag = designs.tag();
        return tag == kWaybill || tag == kQuote || tag == kInfoSheet ? tag : kInvoice;
    }
    }
    return kInvoice;
}

// With a designer open, the only design of the listed kind becomes its active design.
void onlyDesignBecomesActive(core::TData& data, db::Table& designs)
{
    if (!host || designs.recordCount() != 1)
        return;
    setActiveDesign(data, hostKind(designs), numberOf(designs), designs.fieldByName("DIZAYN_ADI").asString());
    host->showActive(true);
}

void fillFileName(db::Table& designs)
{
    if (designs.isEmpty() || !designs.fieldByName(fields::kLayoutFile).asString().isEmpty() || numberOf(designs) == 0)
        return;
    designs.edit();
    designs.fieldByName(fields::kLayoutFile).setAsString(dizayn_dosya_adi(kindOf(designs), numberOf(designs)));
    designs.post();
}

} // namespace

DesignerHost::~DesignerHost() = default;

DesignerScope::DesignerScope(DesignerHost& h) : previous_(host)
{
    host = &h;
}
DesignerScope::~DesignerScope()
{
    host = previous_;
}
DesignerHost* openDesigner()
{
    return host;
}

void installDesignRules(core::TData& data)
{
    db::Table& designs = data.f_dzyn();
    db::Table& objects = data.fd_nesne();

    designs.setOnFilterRecord(
        [](db::Table& t) {
            const db::Field& kind = t.fieldByName("ANADIZAYN_NO");
            return kindFilterAccepts(t.tag(), kind.isNull() ? std::nullopt : std::optional<double>(kind.asFloat()));
        },
        {QStringLiteral("ANADIZAYN_NO")});

    designs.afterInsert = [&data](db::Table& t) {
        for (const char* f : {fields::kSummaryFollowsLines, fields::kGroupEndBar, fields::kGroupEndBarAtFoot,
                              fields::kPageEndBar, fields::kUnusedBandSwitch})
            t.fieldByName(f).setAsBoolean(false);
        // Every new design's bands start at 190, 200 and 35 px and its paper at 297 x 210 mm; a
        // receipt's default objects reach below its top band, which the print lays out all the same.
        const std::optional<int> newKind = newDesignKind(t.tag());
        t.fieldByName("USTPANEL_YUKSEKLIK").setAsFloat(190);
        t.fieldByName("ALTPANEL_YUKSEKLIK").setAsFloat(200);
        t.fieldByName("SATIR_YUKSEKLIK").setAsFloat(35);
        t.fieldByName("KAGIT_BOYU").setAsFloat(297);
        t.fieldByName("KAGIT_ENI").setAsFloat(210);
        if (newKind)
            t.fieldByName("ANADIZAYN_NO").setAsFloat(*newKind);
        const int tag = t.tag();
        if (tag == kReceipt || tag == kVoucher || tag == kInfoSheet || tag == kShelfLabel) {
            t.fieldByName(fields::kTopMargin).setAsFloat(0);
            t.fieldByName(fields::kLeftMargin).setAsFloat(0);
        }
        if (tag == kReceipt || tag == kVoucher) {
            // A5 laid landscape; the own-size fields keep 297 x 210, read only for a "Custom" paper.
            t.fieldByName(fields::kPaperSize).setAsString(QStringLiteral("A5"));
            t.fieldByName(fields::kOrientation).setAsString(QStringLiteral("Yatay"));
        } else if (tag == kInfoSheet || tag == kShelfLabel) {
            t.fieldByName(fields::kPaperSize).setAsString(QStringLiteral("Custom"));
            t.fieldByName(fields::kOrientation).setAsString(QStringLiteral("Dikey"));
            t.fieldByName("KAGIT_BOYU").setAsFloat(tag == kInfoSheet ? 140 : 40);
            t.fieldByName("KAGIT_ENI").setAsFloat(tag == kInfoSheet ? 80 : 100);
        }
        if (!host) {
            t.post();
            return;
        }
        {
            // The designer shows the row as soon as it is posted; its layout file waits for the
            // default objects.
            platform::FlagGuard building(yeni_dizayn_kuruluyor);
            t.post();
            platform::FlagGuard quiet(sessiz_nesne_kaydi);
            host->addDefaultObjects();
        }
        remindDesignLayoutFile(data);
    };

    designs.beforePost = [](db::Table& t) {
        setIfEmpty(t, fields::kTopMargin, 0.0);
        setIfEmpty(t, fields::kLeftMargin, 0.0);
        setIfEmpty(t, fields::kPaperSize, QStringLiteral("A4"));
        setIfEmpty(t, fields::kOrientation, QStringLiteral("Dikey"));
        setIfEmpty(t, fields::kUsesLayoutFile, true);
        setIfEmpty(t, fields::kOutputBin, QStringLiteral("Auto"));
        for (const char* height : {"USTPANEL_YUKSEKLIK", "ALTPANEL_YUKSEKLIK", "SATIR_YUKSEKLIK"})
            setIfEmpty(t, height, 0.0); // an emptied band height is 0, never empty
        if (const qint64 number = numberOf(t)) {
            setIfEmpty(t, fields::kLayoutFile, dizayn_dosya_adi(kindOf(t), number));
            setIfEmpty(t, "DIZAYN_ADI", dizayn_adi_olustur(kindOf(t), number));
        }
        if (!platform::appState().flag(sessiz_nesne_kaydi))
            stampChange(t);
    };

    designs.afterPost = [&data](db::Table& t) { onlyDesignBecomesActive(data, t); };

    designs.beforeDelete = [&data, &objects](db::Table& t) {
        if (ui::messages().question(QStringLiteral("Onayla"), kDeleteQuestion, ui::Buttons::YesNoCancel)
            != ui::Answer::Yes)
            throw db::Abort();
        const qint64 number = numberOf(t);
        db::Transaction transaction(t.database(), db::Transaction::Kind::Joined);
        // The settings that name the design no longer do; the dty_ayar ones keep the number and
        // a print then finds no design under it and offers the chooser.
        for (int kind : {kInvoice, kReceipt, kVoucher, kAddressLabel})
            if (activeDesign(data, kind) == number)
                setActiveDesign(data, kind, 0, QString());
        {
            const bool previous = deletingDesign;
            deletingDesign = true;
            struct Restore {
                bool value;
                ~Restore() { deletingDesign = value; }
            } restore{previous};
            objects.first();
            while (!objects.isEmpty())
                objects.remove();
        }
        transaction.commit();
    };

    designs.afterDelete = [&data](db::Table& t) { onlyDesignBecomesActive(data, t); };

    designs.afterScroll = [&data](db::Table& t) {
        if (host && !t.isEmpty())
            host->showActive(numberOf(t) == activeDesign(data, hostKind(t)));
        fillFileName(t);
    };

    objects.beforeInsert = [&designs](db::Table&) {
        if (designs.isEmpty()) {
            designs.insert();
            if (designs.isEditing())
                designs.post();
        }
    };

    auto afterObjectWrite = [&designs](db::Table&) {
        if (deletingDesign || designs.isEmpty())
            return;
        fillFileName(designs);
        if (platform::appState().flag(sessiz_nesne_kaydi))
            return;
        designs.edit(); // its post stamps the change
        designs.post();
    };
    objects.afterPost = afterObjectWrite;
    objects.afterDelete = afterObjectWrite;
}

} // namespace designs
