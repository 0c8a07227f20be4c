/*
 * Builds the two slide bands of a document screen, the panel that counts as the left one passed
 * first; the shortcuts named in the hints are only text here, and DocumentScreen binds the keys.
 */
#include "documents/forms/document_bands.h"

#include "ui/slide_band.h"

namespace documents {

ui::SlideBand* newHeaderBand(QFrame* general, QFrame* special)
{
    return new ui::SlideBand(QStringLiteral("Panel_ust"), general, special, QStringLiteral("SpeedButton_kizak"),
                             QStringLiteral("Özel Bilgileri Göster(Ctrl+ ->)"),
                             QStringLiteral("Genel Bilgileri Göster(Ctrl+ <-)"));
}

ui::SlideBand* newFooterBand(QFrame* totals, QFrame* notes)
{
    return new ui::SlideBand(QStringLiteral("Panel_alt"), totals, notes, QStringLiteral("SpeedButton_kizak2"),
                             QStringLiteral("Not Bilgisini Göster(Alt + ->)"),
                             QStringLiteral("Toplam Bilgisini Göster(Alt + <-)"));
}

} // namespace documents
