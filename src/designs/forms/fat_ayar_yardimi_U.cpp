/*
 * Fills a help dialog with fixed Turkish instructions for laying out the three bands of a printed
 * invoice. Each text is an array of string literals, one element per displayed line, which
 * readOnlyText joins into a read-only box under a coloured heading. The constructor stacks four
 * headings and five boxes in reading order and ends with the close button. No data is read or
 * written, so the class keeps no pointers to its widgets.
 */
#include "designs/forms/fat_ayar_yardimi_U.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace designs {

namespace {

// Plain char literals that readOnlyText decodes as UTF-8, so the compiler must store them as UTF-8
// or the Turkish letters come out garbled.
const char* const kOverview[] = {
    "Dizayn ekranınızda en üstte bulunan,", "yatay iki kırmızı renkli çizgi arası -> faturanın üstünü temsil eder.", "",
    "Dizayn ekranınızda ortada bulunan,",   "yatay iki lacivert renkli çizgi arası -> fatura satırını temsil eder.", "",
    "Dizayn ekranınızda en altta bulunan,", "yatay iki kırmızı renkli çizgi arası -> faturanın altını temsil eder.",
};
// Line breaks are fixed by the elements, since the box does not wrap: "olmak " stands alone here
// and shows as a one-word line.
const char* const kHeaderFirst[] = {
    "Fatura üstü dizaynını bitirdiğinizde; yazıcınızdan herhangi bir kağıda çıktı alın.",
    "",
    "Çıktı aldığınız kağıdın sol üst kısmıyla, faturanızın sol üstüne kısmı üst üste ",
    "olmak ",
    "kaydıyla ışığa(floresan lamba olabilir) tuttuğunuzda, yazıların olması gerektiği ",
    "yeri ",
    "kolayca görebilirsiniz.",
    "",
    "Fatura üstü dizayn işlemi bittiyse, dizaynınızın yarısı bitmiş demektir.",
};
// Shares one heading with the box above. Menu captions such as "Yeni->Etiket" and "Sil" are quoted
// as plain text with no tie to the designer, so a renamed command has to be changed here by hand.
const char* const kHeaderSecond[] = {
    "Burada bulunan alanları farenizle üzerinde sol tıklatıp \"sürükle-bırak\" ",
    "yöntemiyle olmasını istediğiniz yere kadar sürükleyebilrsiniz. ",
    "(Sürükleme farenin sol tuşuna basılı tutularak yapılır, ",
    "sol tuşu bıraktığınızda sürükleme bitirilir.)",
    "",
    "Silmek isteiğiniz bir alan varsa üzerinde sağ tıklatıp, gelen ekrandan",
    "\"Sil\" diyebilirsiniz.",
    "",
    "Dizayn ekranınızdaki fatura üst yüksekliği, yazdıracağınız kağıdın ",
    "üst yüksekliğinden farklıysa; ",
    "dizayn ekranında en üstte bulunan iki kırmızı çizgi arasında boş bir yerde ",
    "sağ tıklatıp \"Fatura üstü yüksekliği\" değerini artırıp - azaltabilirsiniz.",
    "",
    "Buraya sabit etiket (her yazdırmada tekrarlanması istenen)yazı alanı eklemek ",
    "için ",
    "boş bir yerde sağ tıklatıp \"Yeni->Etiket\" seçerek, ekrana gelen etiket yazısının ",
    "yerine, yazı yazabilirsiniz.",
    "",
    "Dinamik veri alanı eklemek istersenizde aynı şekilde sağ tıklatıp; \"Yeni->Veri ",
    "Alanı\"seçerek ekrana gelen alan üzerinde sağ tıkladığınızda gelen küçük ",
    "pencereden istediğiniz bilgi alanını seçebilirsiniz.",
};
const char* const kLine[] = {
    "Fatura Satırını da sürükle-bırak yöntemiyle dizayn edebilir, silmek istediğiniz ",
    "alan ",
    "üzerinde sağ tıklatıp silebilirsiniz.",
    "",
    "Yeni veri alanı eklemek için; iki lacivert çizgi arasında boş bir yerde sağ tıklatıp, ",
    "\"Yeni-Veri Alanı\" seçiniz.",
    "",
    "Not: Faturanın tek satırının dizayn edilmesi yeterli olacaktır.Diğer satırlar ",
    "yazdırma ",
    "aşamasında otomatik oluşur.",
};
const char* const kFooter[] = {
    "Eğer fatura kağıdınız standart ölçülerde değilse ve  A4 ebadından küçükse;",
    "",
    "Yazıcı ayarlarında fatura kağıdınızı A4 olarak seçin ve dizayn ekranınızda ",
    "\"Fatura Altı Yüksekliği\" ",
    "değerini artırın.",
    "\"Fatura Altı Yüksekliği\" değeri ne kadar artarsa, alttaki yazılar o kadar üste ",
    "çıkacaktır.",
    "",
    "(\"Fatura Altı Yüksekliği\" değerine, en alttaki yatay iki kırmızı çizgi arasında sağ ",
    "tıklatıp Yükseklik seçerek ulaşabilirsiniz. )",
    "",
    "Not: Özellikle fatura yazıcılılarında yazdırma yaparken, yazıcınızın her yazdırma ",
    "denemesi öncesinde kağıdı hep aynı noktaya kadar aldığından emin olun.",
};

// The span takes its length from the array type, so no count or end marker is needed: the eight
// elements of kOverview become eight lines joined by seven newlines. The box is returned without a
// parent and belongs to the dialog once it is added to the layout.
QPlainTextEdit* readOnlyText(std::span<const char* const> lines)
{
    QStringList text;
    for (const char* l : lines)
        text << QString::fromUtf8(l);
    auto* edit = new QPlainTextEdit(text.join(QLatin1Char('\n')));
    edit->setReadOnly(true);
    // Wrapping would break the hand-made lines a second time; a line wider than the box is
    // scrolled instead.
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    return edit;
}

QLabel* heading(const QString& text)
{
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("background: #000080; color: white; font-weight: bold; padding: 3px;"));
    return label;
}

} // namespace

Tfat_ayar_yardimi_F::Tfat_ayar_yardimi_F(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfat_ayar_yardimi_F"));
    setWindowTitle(QStringLiteral("Dizayn Yardım Formu"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading(QStringLiteral("Dizayn Ekranına Genel Bakış..")));
    layout->addWidget(readOnlyText(kOverview));
    layout->addWidget(heading(QStringLiteral("Dizayn yapmaya Fatura Üst Kısmından Başlamalısınız..")));
    layout->addWidget(readOnlyText(kHeaderFirst));
    layout->addWidget(readOnlyText(kHeaderSecond));
    layout->addWidget(heading(QStringLiteral("Fatura Satırı")));
    layout->addWidget(readOnlyText(kLine));
    layout->addWidget(heading(QStringLiteral("Fatura Altı")));
    layout->addWidget(readOnlyText(kFooter));
    auto* close = new QPushButton(QStringLiteral("Kapat"));
    // Closes with the accepted result, while Esc goes through QDialog's reject; no data hangs on
    // either.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(640, 700);
}

} // namespace designs
