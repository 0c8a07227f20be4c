/*
 * Maps a design kind code to its word, its file names and the settings field that holds its active
 * design number. activeDesign and setActiveDesign both take that field from activeSettingOf, so
 * reading and writing agree on the place. KindSelection temporarily narrows a design table to one
 * kind through the table's Tag and filter. Number 0 stands for "no design" throughout.
 */
#include "designs/design_kinds.h"

#include <cmath>

#include "core/data/data_modules.h"
#include "core/settings/company_settings.h"
#include "core/settings/invoice_side_defaults.h"
#include "db/table.h"

namespace designs {

QString kindWord(int kind)
{
    switch (kind) {
    case kInvoice: return QStringLiteral("fatura");
    case kReceipt: return QStringLiteral("tahsilat_makbuzu");
    case kVoucher: return QStringLiteral("tediye_makbuzu");
    case kWaybill: return QStringLiteral("irsaliye");
    case kAddressLabel: return QStringLiteral("adres_etiket");
    case kQuote: return QStringLiteral("teklif");
    case kShelfLabel: return QStringLiteral("raf_etiketi");
    case kInfoSheet: return QStringLiteral("bilgi_fisi");
    default: return QStringLiteral("tanimsiz_dizayn");
    }
}

QString dizayn_adi_olustur(int kind, qint64 number)
{
    return kindWord(kind) + QLatin1Char('_') + QString::number(number);
}

QString fr3_sablon_dosya_adi(int kind)
{
    return QStringLiteral("fr3_") + kindWord(kind) + QStringLiteral(".fr3");
}

QString dizayn_dosya_adi(int kind, qint64 number)
{
    return QStringLiteral("fr3_") + kindWord(kind) + QLatin1Char('_') + QString::number(number)
        + QStringLiteral(".fr3");
}

// An empty kind counts as 0, the invoice, which matches kindFilterAccepts under Tag 0.
int kindOf(const db::Table& design)
{
    const db::Field& kind = design.fieldByName("ANADIZAYN_NO");
    return kind.isNull() ? 0 : int(std::llround(kind.asFloat()));
}

qint64 numberOf(const db::Table& design)
{
    const db::Field& key = design.fieldByName("AUTO_F_DZYNNO");
    return key.isNull() ? 0 : key.asInteger();
}

// The kind is compared unrounded. An empty kind passes only under Tag 0 or a Tag outside the list:
// with Tag 40 it is rejected, with Tag 30 it is accepted.
bool kindFilterAccepts(int tag, std::optional<double> kind)
{
    switch (tag) {
    case kInvoice: return !kind || *kind == 0;
    case kReceipt:
    case kVoucher:
    case kWaybill:
    case kAddressLabel:
    case kQuote:
    case kShelfLabel:
    case kInfoSheet: return kind && *kind == tag;
    default: return true;
    }
}

// Only the invoice and receipt entries fill in the name field and its length. For the others name
// stays nullptr, which setActiveDesign tests before it writes a name.
std::optional<ActiveSetting> activeSettingOf(int kind)
{
    switch (kind) {
    case kInvoice: return ActiveSetting{"i_ayar", "F_AKTIFDIZAYN_NO", "F_AKTIFDIZAYN_ADI", 50};
    case kReceipt:
        return ActiveSetting{"i_ayar", core::company_fields::kReceiptDesignNumber, core::company_fields::kReceiptDesignName,
                             15};
    case kVoucher: return ActiveSetting{"i_ayar", core::company_fields::kVoucherDesignNumber};
    case kWaybill: return ActiveSetting{"dty_ayar", core::invoice_default_fields::kWaybillDesignNumber};
    case kAddressLabel: return ActiveSetting{"i_ayar", core::company_fields::kAddressLabelDesignNumber};
    case kQuote: return ActiveSetting{"dty_ayar", core::invoice_default_fields::kQuoteDesignNumber};
    case kShelfLabel: return ActiveSetting{"dty_ayar", core::invoice_default_fields::kShelfLabelDesignNumber};
    case kInfoSheet: return ActiveSetting{"dty_ayar", core::invoice_default_fields::kInfoSlipDesignNumber};
    default: return std::nullopt;
    }
}

namespace {

db::Table& settingsView(core::TData& data, const char* view)
{
    return QLatin1String(view) == QLatin1String("i_ayar") ? data.i_ayar() : data.dty_ayar();
}

} // namespace

// Returns 0 for an unknown kind, a closed or empty settings view and an empty field alike, so
// callers need no separate checks.
qint64 activeDesign(core::TData& data, int kind)
{
    const std::optional<ActiveSetting> setting = activeSettingOf(kind);
    if (!setting)
        return 0;
    db::Table& view = settingsView(data, setting->view);
    if (!view.isActive() || view.isEmpty())
        return 0;
    const db::Field& number = view.fieldByName(QLatin1String(setting->number));
    return number.isNull() ? 0 : qint64(std::llround(number.asFloat()));
}

void setActiveDesign(core::TData& data, int kind, qint64 number, const QString& name)
{
    const std::optional<ActiveSetting> setting = activeSettingOf(kind);
    if (!setting)
        return;
    db::Table& view = settingsView(data, setting->view);
    // An edit already under way is continued, and the post below then stores its pending changes
    // along with the design number.
    if (!view.isEditing())
        view.edit();
    view.fieldByName(QLatin1String(setting->number)).setAsInteger(number);
    if (setting->name)
        view.fieldByName(QLatin1String(setting->name)).setAsString(name.left(setting->nameLength));
    view.post();
}

// Tag and filter state are saved in the initialisers, before the body changes them. The filter is
// off while the Tag changes, so it comes on with the new kind in place.
KindSelection::KindSelection(db::Table& designs, int kind)
    : designs_(designs), tag_(designs.tag()), filtered_(designs.isFiltered())
{
    designs_.setFiltered(false);
    designs_.setTag(kind);
    designs_.setFiltered(true);
}

// The filter comes back on only if it was on before. The table is held by reference and must
// outlive this object.
KindSelection::~KindSelection()
{
    designs_.setFiltered(false);
    designs_.setTag(tag_);
    if (filtered_)
        designs_.setFiltered(true);
}

} // namespace designs
