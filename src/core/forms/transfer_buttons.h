#pragma once

// The bottom row of the two transfer screens (between stock cards, between accounts):
// "&VİRMAN İŞLEMİNİ TAMAMLA" over the row's width, then "KAPAT" (tip "Esc"), which closes the screen.

#include <QString>
#include <functional>

class QDialog;
class QHBoxLayout;

namespace core {

// The row for `screen`; the completing button (`completeName`) runs `complete` with its errors
// reported, the closing button is `closeName`.
QHBoxLayout* newTransferButtonRow(QDialog* screen, const QString& completeName, const QString& closeName,
                                  std::function<void()> complete);

} // namespace core
