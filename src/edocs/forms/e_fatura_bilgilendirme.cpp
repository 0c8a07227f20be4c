/*
 * Builds a modal page of fixed text from two static functions, steps() and heading(), and
 * registers the menu command that opens it. The constructor lays out the heading and then walks
 * steps() in order, making one framed box per entry, so adding or moving an entry changes the page
 * without touching the layout code. The screen reads no data and keeps no state of its own beyond
 * its widgets; the close button ends the modal loop that the command started.
 */
#include "edocs/forms/e_fatura_bilgilendirme.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/forms/Menu_U.h"

namespace edocs {

// The list is a function-local static: it is built on the first call and later calls return a
// reference to the same vector, so a caller may hold on to it. The position of an entry decides
// the number shown beside it.
const std::vector<Te_fatura_bilgilendirme_F::Step>& Te_fatura_bilgilendirme_F::steps()
{
    static const std::vector<Step> steps = {
        {QStringLiteral("ÖZEL ENTEGRATÖR FİRMAYLA GÖRÜŞME "),
         QStringLiteral("Elektronik belge gönderebilmek için önce bir özel entegratör firmasına başvurup sözleşme "
                        "yapınız ve göndereceğiniz belge sayısı kadar kontör (belge kredisi) satın alınız. "
                        "Entegratörün verdiği kullanıcı adı ve şifre işyeri kaydınıza girilir.")},
        {QStringLiteral(" GENEL AYARLAMALAR "),
         QStringLiteral("İşyeri Kaydı ekranında işyerinizin temel bilgilerini (unvan, vergi dairesi, vergi numarası, "
                        "adres) eksiksiz giriniz; \"E - Bilgiler\" bölümüne kullandığınız elektronik ürünün "
                        "(E - Fatura / E - Arşiv) bilgilerini ve entegratör kullanıcı bilgilerinizi giriniz.")},
        {QStringLiteral("STOK BİRİMLERİ"),
         QStringLiteral("Stok kartlarınızdaki birimleri Gelir İdaresi Başkanlığı'nın istediği biçimde, birim "
                        "kodlarıyla tanımlayınız (örneğin Adet için C62, Kilogram için KGM).")},
        {QStringLiteral("CARİ KART KAYDI"),
         QStringLiteral("Fatura keseceğiniz müşterinin bilgilerini ve e-bilgilerini (vergi numarası, adres, "
                        "e-bildirim mail adresi, e-fatura kullanıcısı olup olmadığı) cari kartına giriniz. Cari "
                        "kartındaki \"sor\" ve \"e-bilgi\" düğmeleriyle bilgileri entegratörden sorgulayabilirsiniz.")},
        {QStringLiteral("SATIŞ FATURASI"),
         QStringLiteral("Satış faturasının giriş türünü (E - Fatura, E - Arşiv ve internet satışları) seçip "
                        "faturanızı kaydediniz; e-fatura ya da e-arşiv faturanızı \"E - Gönderim Şartları\" "
                        "içinde kalarak \"E - Fatura\" komutuyla düzenleyip gönderiniz.")},
        {QStringLiteral("ENTEGRATÖR PORTALI"),
         QStringLiteral("Programdan yaptığınız her gönderimi entegratörün portalından kontrol ediniz. Faturada "
                        "görünecek logo, kaşe - imza resimleri ve banka hesap numaraları entegratör portalında "
                        "ayarlanır.")},
        {QStringLiteral("SORUMLULUK"),
         QStringLiteral("Elektronik belge gönderimlerinin tüm sorumluluğu kullanıcıya aittir. Gönderdiğiniz "
                        "belgeleri bir uzmana (mali müşavirinize) kontrol ettiriniz.")},
    };
    return steps;
}

QString Te_fatura_bilgilendirme_F::heading()
{
    return QStringLiteral("ELEKTRONİK İŞLEM SÜRECİ ( E- FATURA / E- ARŞİV vb. ) HAKKINDA KISA BİLGİLENDİRME:");
}

Te_fatura_bilgilendirme_F::Te_fatura_bilgilendirme_F(QWidget* parent) : ui::Screen(parent)
{
    setObjectName(QStringLiteral("e_fatura_bilgilendirme_F"));
    auto* root = new QVBoxLayout(this);
    // The class name is written out because the local variable being declared here hides the
    // static function of the same name.
    auto* heading = new QLabel(Te_fatura_bilgilendirme_F::heading());
    heading->setObjectName(QStringLiteral("Label_baslik"));
    heading->setWordWrap(true);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    heading->setFont(bold);
    root->addWidget(heading);

    // Starts from the heading's already enlarged font, so the factors multiply: with a default of
    // 10 points the heading and box titles get 11.5 and the digits 20.7.
    QFont numberFont = bold;
    numberFont.setPointSizeF(bold.pointSizeF() * 1.8);
    int number = 0;
    for (const Step& step : steps()) {
        // Counted up before use, so the first box is 1; the same number goes into the object
        // names, Panel_1 with Label_adim_1 and Label_aciklama_1.
        ++number;
        auto* box = new QFrame;
        box->setObjectName(QStringLiteral("Panel_%1").arg(number));
        box->setFrameShape(QFrame::StyledPanel);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(6, 4, 6, 4);
        auto* digit = new QLabel(QString::number(number));
        digit->setFont(numberFont);
        // A fixed width for the digit makes the titles of all boxes start at the same column.
        digit->setFixedWidth(28);
        digit->setAlignment(Qt::AlignCenter);
        digit->setStyleSheet(QStringLiteral("color: #b00000;"));
        row->addWidget(digit);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto* title = new QLabel(step.title);
        title->setObjectName(QStringLiteral("Label_adim_%1").arg(number));
        title->setFont(bold);
        auto* text = new QLabel(step.text);
        text->setObjectName(QStringLiteral("Label_aciklama_%1").arg(number));
        text->setWordWrap(true);
        texts->addWidget(title);
        texts->addWidget(text);
        row->addLayout(texts, 1);
        root->addWidget(box);
    }
    // Takes up the spare height, so a taller window leaves the room below the boxes and the button
    // stays at the bottom.
    root->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("Çıkış"));
    close->setObjectName(QStringLiteral("BitBtn_cikis"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);
    root->addLayout(buttons);
    resize(820, 640);
}

void installEDocumentInformation(Tmenu_F& menu)
{
    // The command runs long after this function has returned, so the lambda holds a pointer to the
    // menu form by value; the form has to be alive whenever the command runs.
    Tmenu_F* form = &menu;
    menu.setCommand(QStringLiteral("E_islemler_Bilgilendirme"), [form] {
        // Over the company card when its button asked, else over the main form.
        QWidget* over = QApplication::activeModalWidget();
        // Lives on the stack: exec() blocks until the screen is closed, and it is destroyed on
        // return.
        Te_fatura_bilgilendirme_F screen(over ? over : form);
        screen.exec();
    });
}

} // namespace edocs
