/*
 * Holds the main form's menus, quick buttons and top menu rights as constant tables and answers
 * lookups over them. The tables are tied together by text alone: a quick button's command is an
 * item name, and the first part of an item's path is a top menu title, which may also stand in the
 * rights table. seeRightOfItem follows that chain from item to path to title to right. The lookups
 * do not report a broken link, they just answer empty, so a name or title changed in one table
 * must be changed in the others and in main_form_lock.cpp too.
 */
#include "core/forms/menu_structure.h"

namespace core {

// The & before the Alt letter is part of the title wherever titles are compared: "&Ayarlar" and
// "Ayarlar" are two different texts. The lock's list and topMenuRights() repeat these titles, so
// they have to be spelt the same there.
const std::vector<const char*>& topMenus()
{
    // In the same order as the groups of mainMenuItems(). The list is built on the first call and
    // lives until the program ends, so callers may keep the reference.
    static const std::vector<const char*> menus = {
        "&İşyeri", "Stok",      "Cari",         "Kasa",     "Fatura",     "Döviz",     "Taksit",
        "Üretim",  "E-Ticaret", "Parametreler", "&Ayarlar", "&Kullanıcı", "&Hakkında",
    };
    return menus;
}

// Each path is cut at "|": the first part is the top menu, the last the item's caption, and what
// stands between are submenus. "Fatura|İade İşlemleri|Müşteriye Satışı Yapılmış Ürünün, Geri
// Alınması" is therefore an item two levels below "Fatura". A caption cannot contain a "|" itself,
// since it would be read as one more level.
const std::vector<MenuItemDef>& mainMenuItems()
{
    // Item names must be unique, because topMenuOf() stops at the first match and would never
    // reach a second row of the same name. Captions may repeat: "Online Destek Paneli" stands in
    // two submenus as OnlineDestekPaneli1 and OnlineDestekPaneli2, and "Fatura Dizaynı" is
    // FaturaDizayn1 under "Fatura" but FaturaDizayn2 under "&Ayarlar".
    static const std::vector<MenuItemDef> items = {
        {"&İşyeri|&İşyeri Kaydı", "IsyeriKaydi1"},
        {"&İşyeri|&Çalışılan İşyeri", "CalisilanIsyeri1"},
        {"&İşyeri|İşyeri Hesap Devri", "yeriHesapDevri1"},
        {"&İşyeri|Çı&kış", "Cikis1"},

        {"Stok|Stok Kart Kaydı", "StokKartKaydi1"},
        {"Stok|Stok Arama", "StokArama1"},
        {"Stok|Stok Listesi", "Stoklistesi1"},
        {"Stok|Envanter", "Envanter1"},
        {"Stok|Stok Giriş Çıkış Raporu", "StokGirikRaporu1"},
        {"Stok|Stok Hareket Kaydı", "StokHrktKayd1"},
        {"Stok|Stok Eski Hareketleri", "EskiStokHareketleri1"},
        {"Stok|Stok Hareket Raporu", "StokHareketRaporu1"},
        {"Stok|Stok Virmanı Yap", "StokVirmanYap1"},
        {"Stok|Depodan Depoya Transfer", "DepodanDepoyaTransfer1"},
        {"Stok|Tekli Barkod Yazdır", "ekliBarkodYazdr1"},
        {"Stok|Çoklu Barkod Yazdır", "CokluBarkodYazdr1"},

        {"Cari|Cari Kart Kaydı", "CariKartKaydi1"},
        {"Cari|Cari Arama", "CariArama1"},
        {"Cari|Cari Listesi", "CariListesi2"},
        {"Cari|Cari Bakiyesi", "CariBakiyesi1"},
        {"Cari|Bakiyeler Listesi", "BakiyelerListesi2"},
        {"Cari|Ayrıntılı Hesap Extresi", "AyrntlHesapExtresi1"},
        {"Cari|Tahsilat Yap", "ahsilatYap1"},
        {"Cari|Ödeme Yap", "demeYap1"},
        {"Cari|Cariler Arası Virman Yap", "CariVirmanYap1"},
        {"Cari|Cari Hareket Kaydı", "YeniCariHareket1"},
        {"Cari|Cari Eski Hareketleri", "EskiCariHareketleri1"},
        {"Cari|Cari Hareket Raporu", "CariHareketRaporu1"},
        {"Cari|Telefon Fihristi", "TelefonFihristi1"},

        {"Kasa|Kasa Hareket Kaydı", "YeniKasaHareketi1"},
        {"Kasa|Bugünkü Kasa Hareketleri", "gunluk_kasa"},
        {"Kasa|Kasa Hareket Raporu", "KasaHareketRaporu1"},

        {"Fatura|Satış Faturası", "SatFaturas1"},
        {"Fatura|Alış Faturası", "AlFaturas1"},
        {"Fatura|İade İşlemleri|Müşteriye Satışı Yapılmış Ürünün, Geri Alınması", "SatisiYapilmiurununGeriAlinmasi"},
        {"Fatura|İade İşlemleri|Tedarikçiden Alınmış Ürünün, Geri Verilmesi", "TedarikcidenAlinmisUrununGeriVerilmesi"},
        {"Fatura|Fatura Dizaynı", "FaturaDizayn1"},
        {"Fatura|Fatura Listesi", "FaturaListesi1"},
        {"Fatura|Fatura Hareket Raporu", "FaturaHareketRaporu1"},
        {"Fatura|Kar - Zarar Raporu", "KarZararRaporu1"},
        {"Fatura|Toplu Fatura Yazdır", "opluFaturaYazdr1"},

        {"Döviz|Döviz Kart Kaydı", "DvizKayd1"},
        {"Döviz|Döviz Arama", "DvizArama1"},
        {"Döviz|Yeni Kur Girişi", "YeniKurGirii1"},
        {"Döviz|Döviz Kur Raporu", "DvizKurRaporu1"},

        {"Taksit|Taksitli Satış", "aksitliSat1"},
        {"Taksit|Taksitli Alış", "aksitliAl1"},
        {"Taksit|Taksit Listesi", "aksitListesi1"},
        {"Taksit|Ödenmeyenler Raporu", "denmeyenTaksitHareketleri1"},
        {"Taksit|Taksit Hareket Raporu", "aksitHrktRaporu1"},
        {"Taksit|Kefil Raporu", "KefilRaporu1"},
        {"Taksit|Kara Liste", "KaraListe1"},

        {"Üretim|Üretim Yap", "retimYap1"},
        {"Üretim|Fason Üretim Yaptır", "FasonretimYaptr1"},
        {"Üretim|Parçalama Yap", "ParcalamaYap1", true},
        {"Üretim|Üretim Listesi", "retimListesi1"},
        {"Üretim|Üretim Girdileri Raporu", "retimHareketRaporu1"},
        {"Üretim|Üretim Siparişi Ver", "retimSipariiYap1"},
        {"Üretim|Fason Üretim Siparişi Ver", "FasonretimSipariiVer1"},
        {"Üretim|Üretim Siparişleri|Üretim Siparişleri Listesi", "retimSiparileriListesi1"},
        {"Üretim|Üretim Siparişleri|Siparişin, Parçalı Üretimini Oluştur", "ParalretimOlutur1"},
        {"Üretim|Üretim Siparişleri|Sipariş Teslimat Sonuçları", "SipariSonular1"},
        {"Üretim|Üretim Siparişleri|Sipariş Hareket Teslimat Sonuçları", "SiparisHareketTeslimatSonuclari1", true},

        {"E-Ticaret|OpenCart Veri Transferi|Siteye Bilgi Gönder", "SiteyeBilgiGnder1"},
        {"E-Ticaret|OpenCart Veri Transferi|Siteden Bilgi Al", "SitedenBilgiAl1"},
        {"E-Ticaret|OpenCart Veri Transferi|OpenCart Ayarları", "OpenCartAyarlar1"},
        {"E-Ticaret|XML Veri Transferi|Sanal Mağaza Veri Transferi", "SanalMagazaVeriTransferi"},
        {"E-Ticaret|XML Veri Transferi|Şubeler Arası Veri Transferi", "ubelerArasVeriTransferi1"},
        {"E-Ticaret|XML Veri Transferi|Ftp Bağlantı Ayarları", "FtpBaglantiAyarlar1"},

        {"Parametreler|Stok Parametreleri|Stok Grupları", "StokGrupKayd1"},
        {"Parametreler|Stok Parametreleri|Stok Birimleri", "StokBirimleri1"},
        {"Parametreler|Stok Parametreleri|Stok Türleri", "Stok2"},
        {"Parametreler|Stok Parametreleri|Stok Kaliteleri", "Stok3"},
        {"Parametreler|Stok Parametreleri|Toptancılar", "optanclar1"},
        {"Parametreler|Stok Parametreleri|Barkodlar", "Barkodlar1"},
        {"Parametreler|Cari Parametreleri|Cari Grupları", "CariGrupKayd1"},
        {"Parametreler|Fatura Parametreleri|Fatura Grupları", "FaturaGrupKayd1"},
        {"Parametreler|Taksit Parametreleri|Taksit Grupları", "TaksitGruplari1"},
        {"Parametreler|Üretim Parametreleri|Üretim Grupları", "UretimGruplar1"},
        {"Parametreler|Banka Parametreleri|Banka Adı", "BankaAd1"},
        {"Parametreler|Depo Parametreleri|Depo Adı", "Depo1"},
        {"Parametreler|Depo Parametreleri|Fire Deposu Adı", "FireDepoAd1"},
        {"Parametreler|Depo Parametreleri|Renk Adı", "RenkAd1"},
        {"Parametreler|Depo Parametreleri|Beden Adı", "BedenAd1"},

        {"&Ayarlar|&İşyeri Ayarları", "IsyeriAyarlari1"},
        {"&Ayarlar|&Şifreleme Ayarları", "SifrelemeAyarlari1"},
        {"&Ayarlar|&Yazıcı Ayarları", "YaziciAyarlari1"},
        {"&Ayarlar|Fatura Dizaynı", "FaturaDizayn2"},
        {"&Ayarlar|İrsaliye Dizaynı", "rsaliyeDizayn1"},
        {"&Ayarlar|&Makbuz Dizaynı", "MakbuzDizayn1"},
        {"&Ayarlar|&Tediye Dizaynı", "ediyeFiiDizayn1"},
        {"&Ayarlar|Adres-Etiket Dizaynı", "AdresEtiketDizayn1"},
        {"&Ayarlar|Teklif Formu Dizaynı", "eklifFormuDizayn1"},
        {"&Ayarlar|Ürün Raf Etiketi Dizaynı", "rnRafEtiketDizayn1"},
        {"&Ayarlar|Bilgi Fişi Dizaynı", "BilgiFisiDizayni"},
        {"&Ayarlar|Barkod Etiketi Dizaynı", "BarkodEtiketiDizayn1"},
        {"&Ayarlar|Excelden Bilgi Al|Stok Kartına Otomatik Kayıt Ekle", "StokKartnaOtomatikKaytEkle1"},
        {"&Ayarlar|Excelden Bilgi Al|Cari Kartına Otomatik Kayıt Ekle", "CariKartnaOtomatikKaytEkle1"},
        {"&Ayarlar|Excelden Bilgi Al|Cari Hareket Kaydına Otomatik Kayıt Ekle", "CariHareketKaydnaOtomatikKaytEkle1"},
        {"&Ayarlar|&Yedekleme Sistemi", "YedeklemeAyarlari1"},
        {"&Ayarlar|Yedekten Al", "YedektenAl1"},

        {"&Kullanıcı|&Oturumu Kapat", "OturumAc1"},
        {"&Kullanıcı|Kullanıcı K&aydı", "KullaniciKaydi1"},
        {"&Kullanıcı|Kullanıcı K&ontrol", "KullaniciKontrol1"},
        {"&Kullanıcı|Yetkilendirme", "Yetkilendirme1"},

        {"&Hakkında|Program Hakkında", "ProgramHakkinda1"},
        {"&Hakkında|Program Eğitimi|Pratik Kullanım Klavuzu", "PratikKullanimKlavuzu1"},
        {"&Hakkında|Program Eğitimi|E - İşlemler Bilgilendirme", "E_islemler_Bilgilendirme"},
        {"&Hakkında|Program Eğitimi|Program Eğitim Videoları", "ProgramEgitimVideolari1"},
        {"&Hakkında|Program Eğitimi|Program Destek Videoları", "ProgramDestekVideolari1"},
        {"&Hakkında|Yardım|Otomatik Hata Düzelt", "OtomatikHataDzelt1"},
        {"&Hakkında|Yardım|Veritabanı Onarımı Yap", "VeritabanOnarmYap1"},
        {"&Hakkında|Yardım|Yedekten Geri Yükle", "YedektenGeriYkle1"},
        {"&Hakkında|Yardım|Kullanım Klavuzu|Pratik Kullanım Klavuzu", "PratikKullanimKlavuzu2"},
        {"&Hakkında|Yardım|Kullanım Klavuzu|Kullanım Klavuzu (.doc)", "KullanimKlavuzuDoc1"},
        {"&Hakkında|Yardım|Kullanım Klavuzu|Kullanım Klavuzu (.pdf)", "KullanimKlavuzuPdf1"},
        {"&Hakkında|Yardım|ONLINE DESTEK|S.S.S. (Sık Sorulan Sorular)", "SSS1"},
        {"&Hakkında|Yardım|ONLINE DESTEK|Online Destek Paneli", "OnlineDestekPaneli1"},
        {"&Hakkında|Yardım|Yazılım Geliştirici", "YazlmGelitirici1"},
        {"&Hakkında|Yardım|Sistem Bilgileri", "SistemBilgileri1"},
        {"&Hakkında|Yardım|Otomatik Exe Güncelle", "OtomatikExeGncelle1"},
        {"&Hakkında|ONLINE ISLEMLER|Program Eğitimi ve Tanıtım Videoları", "ProgramEgitimiVeTanitimVideolari1"},
        {"&Hakkında|ONLINE ISLEMLER|Program Teknik Destek İşlemleri", "ProgramTeknikDestekIslemleri1"},
        {"&Hakkında|ONLINE ISLEMLER|Sosyal Medya ve Interaktif Platformlar", "SosyalMedyaVeInteraktifPlatformlar1"},
        {"&Hakkında|ONLINE ISLEMLER|Kampanya ve Bilgilendirmeler", "KampanyaVeBilgilendirmeler1"},
        {"&Hakkında|ONLINE ISLEMLER|Online Destek Paneli", "OnlineDestekPaneli2"},
        {"&Hakkında|Çıkış", "Cikis2"},
        {"&Hakkında|www.vorkantis.com.tr", "menuWEB"},
    };
    // The row of OturumAc1 ends in "&Oturumu Kapat", which must stay equal to kLogoutCaption, &
    // included. menu_kilit compares the item's text with that constant, and with another caption
    // its first call would unlock the form instead of locking it.
    return items;
}

// Each row ties a button to the menu item it runs, by the item's name in the last field. Every one
// of those names also stands in mainMenuItems(), under the top menu the row gives, so a renamed
// item has to be renamed here as well.
const std::vector<QuickButtonDef>& quickButtons()
{
    // The captions are free text and often shorter than the menu's: "S.Envanteri" runs Envanter1,
    // whose path is "Stok|Envanter". The lookups below go by button name or item name, so a
    // caption can be changed without breaking them.
    static const std::vector<QuickButtonDef> buttons = {
        {"oxButton_menu_S_Kart_Kaydi", "Stok Kart Kaydı", true, "Stok", "StokKartKaydi1"},
        {"oxButton_menu_S_Arama", "Stok Arama", false, "Stok", "StokArama1"},
        {"oxButton_menu_S_Listesi", "Stok Listesi", false, "Stok", "Stoklistesi1"},
        {"oxButton_menu_Envanter", "S.Envanteri", false, "Stok", "Envanter1"},
        {"oxButton_menu_S_giris_cikis_rap", "S.Giriş Çıkış Rap.", false, "Stok", "StokGirikRaporu1"},
        {"oxButton_menu_S_hareket_kaydi", "S.Hareket Kaydı", false, "Stok", "StokHrktKayd1"},
        {"oxButton_menu_S_hareket_raporu", "S.Hareket Raporu", false, "Stok", "StokHareketRaporu1"},
        {"oxButton_menu_s_eski_hareketleri", "S.Eski Hareketleri", false, "Stok", "EskiStokHareketleri1"},
        {"oxButton_menu_stok_virman", "Stok Virman", false, "Stok", "StokVirmanYap1"},
        {"oxButton_menu_c_kart_kaydi", "Cari Kart Kaydı", true, "Cari", "CariKartKaydi1"},
        {"oxButton_menu_c_arama", "Cari Arama", false, "Cari", "CariArama1"},
        {"oxButton_menu_c_listesi", "Cari Listesi", false, "Cari", "CariListesi2"},
        {"oxButton_menu_c_bakiyesi", "Cari Bakiyesi", false, "Cari", "CariBakiyesi1"},
        {"oxButton_menu_c_bakiyeler_listesi", "C.Bakiyeler Liste", false, "Cari", "BakiyelerListesi2"},
        {"oxButton_menu_c_ayrntlihesapextresi", "C.Hesap Extresi", true, "Cari", "AyrntlHesapExtresi1"},
        {"oxButton_menu_c_hrkt_kaydi", "Cari Hareket Kaydı", false, "Cari", "YeniCariHareket1"},
        {"oxButton_menu_c_eski_hareketleri", "Cari Eski Hareketleri", false, "Cari", "EskiCariHareketleri1"},
        {"oxButton_menu_c_hrkt_raporu", "C.Hareket Raporu", false, "Cari", "CariHareketRaporu1"},
        {"oxButton_menu_telefon_fihristi", "Telefon Fihristi", false, "Cari", "TelefonFihristi1"},
        {"oxButton_menu_tahsilatyap", "Tahsilat Yap", true, "Cari", "ahsilatYap1"},
        {"oxButton_menu_odemeyap", "Ödeme Yap", true, "Cari", "demeYap1"},
        {"oxButton_menu_cari_virman", "Cari Virman", false, "Cari", "CariVirmanYap1"},
        {"oxButton_menu_k_hrkt_kaydi", "Kasa Hareket Kaydı", false, "Kasa", "YeniKasaHareketi1"},
        {"oxButton_menu_bugunku_kasa_hrkt", "Bugünkü Kasa Hrkt", false, "Kasa", "gunluk_kasa"},
        {"oxButton_menu_kasa_hrkt_rap", "Kasa Hareket Rap.", false, "Kasa", "KasaHareketRaporu1"},
        {"oxButton_menu_satis_faturasi", "Satış Faturası", true, "Fatura", "SatFaturas1"},
        {"oxButton_menu_alis_faturasi", "Alış Faturası", true, "Fatura", "AlFaturas1"},
        {"oxButton_menu_fat_dizayni", "Fatura Dizaynı", false, "Fatura", "FaturaDizayn1"},
        {"oxButton_menu_fatura_listesi", "Fatura Listesi", false, "Fatura", "FaturaListesi1"},
        {"oxButton_menu_fat_hrkt_raporu", "Fat.Hareket Raporu", false, "Fatura", "FaturaHareketRaporu1"},
        {"oxButton_menu_taksitli_satis", "Taksitli Satış", false, "Taksit", "aksitliSat1"},
        {"oxButton_menu_taksitli_alis", "Taksitli Alış", false, "Taksit", "aksitliAl1"},
        {"oxButton_menu_taksit_listesi", "Taksit Listesi", false, "Taksit", "aksitListesi1"},
        {"oxButton_menu_odenmeyenler_raporu", "Ödenmeyenler Rap.", false, "Taksit", "denmeyenTaksitHareketleri1"},
        {"oxButton_menu_taksit_hrkt_raporu", "Taksit Hrkt.Rap.", false, "Taksit", "aksitHrktRaporu1"},
        {"oxButton_menu_kefil_raporu", "Kefil Raporu", false, "Taksit", "KefilRaporu1"},
        {"oxButton_menu_d_kart_kaydi", "Döviz Kart Kaydı", false, "Döviz", "DvizKayd1"},
        {"oxButton_menu_d_arama", "Döviz Arama", false, "Döviz", "DvizArama1"},
        {"oxButton_menu_yeni_kur_girisi", "Yeni Kur Girişi", false, "Döviz", "YeniKurGirii1"},
        {"oxButton_menu_d_kur_raporu", "Döviz Kur Raporu", false, "Döviz", "DvizKurRaporu1"},
        {"oxButton_uretim_yap", "Üretim Yap", false, "Üretim", "retimYap1"},
        {"oxButton_uretim_listesi", "Üretim Listesi", false, "Üretim", "retimListesi1"},
        {"oxButton_menu_uretim_girdiler", "Üretim Girdileri", false, "Üretim", "retimHareketRaporu1"},
        {"oxButton_m_cikis", "Çıkış", true, nullptr, "Cikis1"},
    };
    // The last row, the exit button, has nullptr where the others hold a top menu title, although
    // its item Cikis1 sits under "&İşyeri". Code that reads this field has to expect null.
    return buttons;
}

// The answer points into the static table, so it stays valid for the whole run and must not be
// deleted. The comparison is exact and case-sensitive.
const QuickButtonDef* findQuickButton(const QString& name)
{
    // The loop variable has to be a reference: with a copy, the returned address would be that of
    // a local that is gone after the return.
    for (const QuickButtonDef& button : quickButtons())
        if (name == QLatin1String(button.name))
            return &button;
    // A name that is not in the table gives nullptr, so callers test the answer before using it.
    return nullptr;
}

// Answers only the right that belongs to the button's own command, not the one of its top menu.
// For the button that runs FaturaListesi1 it is empty, while seeRightOfItem("FaturaListesi1")
// gives "F_G".
QString quickButtonRight(const QuickButtonDef& button)
{
    // The choice goes by the item the button runs, so renaming the button does not change its
    // right.
    const QString runs = QString::fromLatin1(button.runs);
    if (runs == QLatin1String("SatFaturas1"))
        return QStringLiteral("satis_faturasi");
    if (runs == QLatin1String("AlFaturas1"))
        return QStringLiteral("alis_faturasi");
    // Empty means that the command has no right of its own, which callers must tell apart from a
    // right that is switched off.
    return {};
}

// Walks the items in table order and cuts the path of the first match: "SiteyeBilgiGnder1" has the
// path "E-Ticaret|OpenCart Veri Transferi|Siteye Bilgi Gönder" and gives "E-Ticaret". The & of a
// title is kept, so "YedektenAl1" gives "&Ayarlar", ready to compare with the rights table.
QString topMenuOf(const QString& item)
{
    // Item names are plain ASCII and can be compared as Latin-1, but the paths hold Turkish
    // letters and need fromUtf8.
    for (const MenuItemDef& def : mainMenuItems())
        if (item == QLatin1String(def.name))
            return QString::fromUtf8(def.path).section(QLatin1Char('|'), 0, 0);
    // An unknown item gives an empty title, which matches no row in topMenuRights(), so
    // seeRightOfItem() ends up empty for it too.
    return {};
}

// Read in two ways: menu_yetki_kontrolu_atamasi closes each listed menu whose right is off, and
// seeRightOfItem() looks up the right for a single item.
const std::vector<TopMenuRight>& topMenuRights()
{
    // "&İşyeri", "Parametreler", "&Kullanıcı" and "&Hakkında" have no row, so the rights never
    // close them; a new top menu stays out of the rights check until it gets one here.
    static const std::vector<TopMenuRight> rights = {
        {"Stok", "S_G"},   {"Cari", "C_G"},   {"Kasa", "K_G"},       {"Fatura", "F_G"},      {"Döviz", "D_G"},
        {"Taksit", "T_G"}, {"Üretim", "U_G"}, {"E-Ticaret", "ET_G"}, {"&Ayarlar", "AYAR_G"},
    };
    return rights;
}

// Finds the right an item depends on: its own if it has one, else that of its top menu.
// "StokArama1" leads to "Stok" and so to "S_G"; "Depo1" leads to "Parametreler", which has no row,
// and gives an empty text.
QString seeRightOfItem(const QString& item)
{
    // The two invoice items must be tested before the top menu lookup. Both sit under "Fatura", so
    // without these early answers they would get the general "F_G". The right names are the same
    // as in quickButtonRight(), so a change to one belongs in both.
    if (item == QLatin1String("SatFaturas1"))
        return QStringLiteral("satis_faturasi");
    if (item == QLatin1String("AlFaturas1"))
        return QStringLiteral("alis_faturasi");
    const QString top = topMenuOf(item);
    // The titles are UTF-8 in the table and have to be decoded as such: read as Latin-1, the "ö"
    // of "Döviz" would become two characters and the row would never match.
    for (const TopMenuRight& entry : topMenuRights())
        if (top == QString::fromUtf8(entry.title))
            return QString::fromLatin1(entry.right);
    // Reached for an unknown item and for one whose top menu has no right, so an empty answer does
    // not tell the two apart.
    return {};
}

} // namespace core
