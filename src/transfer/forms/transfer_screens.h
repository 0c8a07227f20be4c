#pragma once

// The menu commands of the transfer: "Sanal Mağaza Veri Transferi" and "Şubeler Arası Veri
// Transferi" show the transfer screen, "Ftp Bağlantı Ayarları" the FTP settings form (after the
// administrator's password when login at start is on). Installed by the program's composition,
// with the secret store that keeps the FTP password.

#include <QWidget>
#include <functional>

#include "documents/document_session.h"

class Tmenu_F;

namespace core {
class TData;
}

namespace transfer {

void installTransferScreens(Tmenu_F& menu);

// The settings form as the screen's "Ftp Bilgileri" and the menu open it.
void openFtpSettings(core::TData& data, QWidget* parent);
// `openSalesInvoices` opens the sales invoice screen as the main menu's entry does, for the purpose
// (the shop file's invoices).
void openTransferScreen(core::TData& data, QWidget* parent,
                        std::function<void(documents::Purpose)> openSalesInvoices);

} // namespace transfer
