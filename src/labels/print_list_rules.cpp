#include "labels/rules.h"

#include <QLocale>

#include "core/data/data_modules.h"
#include "db/errors.h"
#include "db/table.h"
#include "labels/label_state.h"
#include "labels/sheet_builder.h"
#include "ui/messages.h"

namespace labels {

QString tooManyCopiesText()
{
    return QStringLiteral("Baskı Adedi En Fazla %1 Olabilir.").arg(QLocale(QLocale::Turkish).toString(kMaxCopies));
}

namespace {

using platform::appState;

// The delete's question, unless the delete asks none (Table::remove(db::DeleteQuestion::None)).
void askOrAbort(const db::Table& row, const QString& text)
{
    if (!row.deletesAsking())
        return;
    if (ui::messages().question(QStringLiteral("Onayla"), text, ui::Buttons::YesNoCancel) != ui::Answer::Yes)
        db::abort();
}

void set(db::Table& t, const QString& name, const QVariant& value)
{
    t.fieldByName(name).setValue(value);
}

// The captions of the ten text items of a new design, as the label rows made from stock cards fill
// their texts.
const char* const kCaptions[10] = {"Firma Adı", "Ürün Adı", "Satış Fiyatı", "Satış Fiyatı-2", "Stok Kodu",
                                   "Grubu",     "Türü",     "Özel Kod1",    "Alış Fiyatı",    "www.firmaniz.com.tr"};

struct ItemDefault {
    int left, top, size;
    const char* color;
};
// Text 4 stands at 40 mm: the sample's first price ("Fiyatı: 100 TL", 18 mm in bold 8 points from
// 21 mm) ends just past 39 mm, and the second ("K.Kartı: 120 TL", 19.9 mm) still ends inside the
// 60 mm label.
const ItemDefault kItems[10] = {
    {5, 3, 7, nullptr},  {5, 7, 7, nullptr},   {21, 20, 8, "00000093"}, {40, 20, 8, "00000093"}, {42, 3, 8, nullptr},
    {6, 25, 6, nullptr}, {21, 25, 6, nullptr}, {31, 17, 6, nullptr},    {44, 17, 6, nullptr},    {38, 25, 6, nullptr}};

void designDefaults(db::Table& t, bool first)
{
    set(t, QStringLiteral("Syf_Etiket_Sayisi_Yatayda"), 3);
    set(t, QStringLiteral("Syf_Etiket_Sayisi_Dikeyde"), 8);
    set(t, QStringLiteral("ETIKET_ENI"), 60);
    set(t, QStringLiteral("ETIKET_BOYU"), 30);
    set(t, QStringLiteral("Etiketlerin_Arasi_Yatayda"), 5);
    set(t, QStringLiteral("Etiketlerin_Arasi_Dikeyde"), 5);
    set(t, QStringLiteral("Sayfa_Kenar_Bosluk_Sol"), 10);
    set(t, QStringLiteral("Sayfa_Kenar_Bosluk_Ust"), 10);
    set(t, QStringLiteral("Kagit_Boyutu"), QStringLiteral("Default"));
    set(t, QStringLiteral("KAGIT_YONU"), QStringLiteral("DİKEY"));
    set(t, QStringLiteral("Kagit_Cikis_Birimi"), QStringLiteral("Auto"));
    set(t, QStringLiteral("BARKOD_ACI"), 0);
    set(t, QStringLiteral("BAR_BOYU"), 45);
    set(t, QStringLiteral("BARKOD_SOL_MESAFE"), 3);
    set(t, QStringLiteral("BARKOD_UST_MESAFE"), 10);
    for (const char* m : {"BARKOD_SOL_MARGIN", "BARKOD_UST_MARGIN", "BARKOD_SAG_MARGIN", "BARKOD_ALT_MARGIN"})
        set(t, QLatin1String(m), 5);
    set(t, QStringLiteral("BAR_F_COLOR"), QStringLiteral("-16777208"));
    set(t, QStringLiteral("BAR_F_NAME"), QStringLiteral("Arial"));
    set(t, QStringLiteral("BAR_F_SIZE"), 8);
    for (const char* f :
         {"BAR_F_BOLD", "BAR_F_ITALIC", "BAR_F_UNDERLINE", "BAR_F_STRIKEOUT", "BAR_CIZGILERINI_GOSTERME"})
        set(t, QLatin1String(f), false);
    for (int n = 1; n <= 10; ++n) {
        const QString k = QString::number(n);
        const ItemDefault& item = kItems[n - 1];
        set(t, QStringLiteral("Yazi_Ekle_") + k, n <= 5);
        set(t, QStringLiteral("Yazi_%1_Tanim").arg(n), QString::fromUtf8(kCaptions[n - 1]));
        set(t, QStringLiteral("SOL_") + k, item.left);
        set(t, QStringLiteral("UST_") + k, item.top);
        set(t, QStringLiteral("F_SIZE_") + k, item.size);
        if (item.color)
            set(t, QStringLiteral("F_COLOR_") + k, QLatin1String(item.color));
        set(t, QStringLiteral("F_NAME_") + k, QStringLiteral("Arial"));
        set(t, QStringLiteral("F_BOLD_") + k, true);
    }
    if (first)
        set(t, QStringLiteral("DIZAYN_ADI"), QStringLiteral("Dizayn-1"));
    else
        ui::messages().information(QStringLiteral("Dizayn İsmi"),
                                   QStringLiteral("Lütfen, bu yeni dizayna bir isim giriniz."));
}

} // namespace

void installLabelRules(core::TData& data)
{
    db::Table& list = data.bar_bilgi();
    list.afterInsert = [](db::Table& t) {
        t.fieldByName("Grubu").setAsString(QStringLiteral("A"));
        t.fieldByName("Formati").setAsString(QStringLiteral("Code 128"));
    };
    list.beforePost = [](db::Table& t) {
        // No text may break a filter expression that quotes it.
        for (int i = 1; i <= 10; ++i) {
            db::Field& text = t.fieldByName(QStringLiteral("YAZI_METNI_%1").arg(i));
            const QString value = text.asString();
            if (value.contains(QLatin1Char('\'')))
                text.setAsString(QString(value).replace(QLatin1Char('\''), QLatin1Char(' ')));
        }
    };
    // Copies beyond a sane count are refused as they are typed: a print takes every one of them.
    list.fieldByName("BASKI_ADEDI").onValidate = [](db::Field& f) {
        if (f.asFloat() > kMaxCopies) {
            ui::messages().warning(QStringLiteral("Uyarı"), tooManyCopiesText());
            db::abort();
        }
    };
    db::Table* designs = &data.bar_dzyn();
    list.afterPost = [designs](db::Table&) {
        // The first label row of a company also makes its first design.
        if (designs->isActive() && designs->isEmpty()) {
            designs->insert();
            designs->post();
        }
    };
    list.beforeDelete = [](db::Table& t) {
        askOrAbort(t, QStringLiteral("Kaydı Silmek İstediğinizden Emin Misiniz?"));
    };
    list.setOnFilterRecord(
        [](db::Table& t) { return !appState().flag(sadece_secilenler) || t.fieldByName("SECILDI").asBoolean(); },
        {QStringLiteral("SECILDI")});

    db::Table& design = data.bar_dzyn();
    db::Table* designList = &data.bar_dzyn2();
    design.afterInsert = [designList](db::Table& t) {
        // The first design of a company is "Dizayn-1"; a later one is named by the user. The second
        // view holds the stored designs only, not the one being inserted.
        bool first = true;
        if (designList->isActive()) {
            designList->refresh();
            first = designList->isEmpty();
        }
        designDefaults(t, first);
    };
    design.beforePost = [](db::Table& t) {
        for (int n = 1; n <= 10; ++n) {
            const QString k = QString::number(n);
            auto fill = [&t](const QString& name, const QVariant& value) {
                db::Field& f = t.fieldByName(name);
                if (f.isNull() || (f.value().typeId() == QMetaType::QString && f.asString().isEmpty()))
                    f.setValue(value);
            };
            fill(QStringLiteral("F_COLOR_") + k, QStringLiteral("-16777208"));
            fill(QStringLiteral("F_NAME_") + k, QStringLiteral("Arial"));
            fill(QStringLiteral("F_SIZE_") + k, 10);
            fill(QStringLiteral("UST_") + k, 0);
            fill(QStringLiteral("SOL_") + k, 0);
        }
    };
    design.beforeDelete = [](db::Table& t) {
        askOrAbort(t, QStringLiteral("Bu Dizaynı Silmek İstediğinizden Emin Misiniz?"));
    };
}

} // namespace labels
