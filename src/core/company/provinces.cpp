/*
 * Supplies the fixed list of province names, split once from a single comma-separated text on the
 * first call and shared by reference afterwards.
 */
#include "core/company/provinces.h"

namespace core {

const QStringList& turkishProvinces()
{
    // The adjacent literals are joined before the split, so the comma at the end of a line
    // matters: without it "AYDIN" and "BALIKESİR" would become one entry. A doubled comma would
    // add an empty one.
    static const QStringList provinces =
        QStringLiteral("ADANA,ADIYAMAN,AFYONKARAHİSAR,AĞRI,AKSARAY,AMASYA,ANKARA,ANTALYA,ARDAHAN,ARTVİN,AYDIN,"
                       "BALIKESİR,BARTIN,BATMAN,BAYBURT,BİLECİK,BİNGÖL,BİTLİS,BOLU,BURDUR,BURSA,"
                       "ÇANAKKALE,ÇANKIRI,ÇORUM,DENİZLİ,DİYARBAKIR,DÜZCE,EDİRNE,ELAZIĞ,ERZİNCAN,ERZURUM,ESKİŞEHİR,"
                       "GAZİANTEP,GİRESUN,GÜMÜŞHANE,HAKKARİ,HATAY,IĞDIR,ISPARTA,İSTANBUL,İZMİR,"
                       "KAHRAMANMARAŞ,KARABÜK,KARAMAN,KARS,KASTAMONU,KAYSERİ,KIRIKKALE,KIRKLARELİ,KIRŞEHİR,KİLİS,"
                       "KOCAELİ,KONYA,KÜTAHYA,MALATYA,MANİSA,MARDİN,MERSİN,MUĞLA,MUŞ,NEVŞEHİR,NİĞDE,ORDU,OSMANİYE,"
                       "RİZE,SAKARYA,SAMSUN,SİİRT,SİNOP,SİVAS,ŞANLIURFA,ŞIRNAK,TEKİRDAĞ,TOKAT,TRABZON,TUNCELİ,"
                       "UŞAK,VAN,YALOVA,YOZGAT,ZONGULDAK")
            .split(QLatin1Char(','));
    return provinces;
}

} // namespace core
