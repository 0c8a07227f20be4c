// The e-document set-up notes: the heading and the seven numbered boxes, all readable at 1024x768.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>

#include "edocs/forms/e_fatura_bilgilendirme.h"

// Checks wording and layout together, since a longer text could push a later box off the screen.
TEST(EDocumentNotes, SevenNumberedBoxesUnderTheHeadingFitTheSmallestScreen)
{
    using edocs::Te_fatura_bilgilendirme_F;
    const QStringList titles = {QStringLiteral("ÖZEL ENTEGRATÖR FİRMAYLA GÖRÜŞME "),
                                QStringLiteral(" GENEL AYARLAMALAR "),
                                QStringLiteral("STOK BİRİMLERİ"),
                                QStringLiteral("CARİ KART KAYDI"),
                                QStringLiteral("SATIŞ FATURASI"),
                                QStringLiteral("ENTEGRATÖR PORTALI"),
                                QStringLiteral("SORUMLULUK")};
    Te_fatura_bilgilendirme_F screen;
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("Label_baslik"))->text(),
              QStringLiteral("ELEKTRONİK İŞLEM SÜRECİ ( E- FATURA / E- ARŞİV vb. ) HAKKINDA KISA BİLGİLENDİRME:"));
    // Must hold before the loop, which numbers labels from 1 to 7 and reads titles[i - 1].
    ASSERT_EQ(int(Te_fatura_bilgilendirme_F::steps().size()), 7);
    screen.resize(1024, 740);
    screen.show();
    // Lets pending layout events run; before that the labels' sizes would not be the final ones.
    QCoreApplication::processEvents();
    for (int i = 1; i <= 7; ++i) {
        SCOPED_TRACE(i);
        auto* title = screen.findChild<QLabel*>(QStringLiteral("Label_adim_%1").arg(i));
        auto* text = screen.findChild<QLabel*>(QStringLiteral("Label_aciklama_%1").arg(i));
        // Stops here if a label is missing, as the next checks dereference both.
        ASSERT_TRUE(title && text);
        EXPECT_EQ(title->text(), titles[i - 1]);
        EXPECT_FALSE(text->text().trimmed().isEmpty());
        // Nothing cut off: every line of the text has its room, inside the screen.
        EXPECT_GE(text->height(), text->heightForWidth(text->width()));
        // The label may be nested, so its bottom edge is translated into the screen's coordinates
        // first.
        EXPECT_LE(text->mapTo(&screen, QPoint(0, text->height())).y(), screen.height());
    }
    // Writes a picture only when KALVEROS_SCREENSHOTS names a folder; no check depends on it.
    if (const QByteArray folder = qgetenv("KALVEROS_SCREENSHOTS"); !folder.isEmpty())
        screen.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/e_fatura_bilgilendirme.png"));
}
