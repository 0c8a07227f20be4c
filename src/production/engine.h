#pragma once

// The production as a kind of the document engine (documents/buffer_engine.h): a production is
// edited as a copy in the header buffer u_tmp and the part-row buffer uh_tmp, and written back as
// one document.
//
// documents::open(productionDocument(), …) opens the copy: a new production with the company's
// defaults (DocumentMode::New), or the production current in `uretim` with its part rows (Edit);
// the request's side is the header's UR_TURU. The session's save, cancel and remove end the
// cycle: Save writes the buffers into uretim and u_hrkt (whose post rules write the stock and
// labour movements), Cancel drops them, Delete deletes the saved production. While a production is
// open uretim_S and u_hrkt_S show the buffers; afterwards the saved tables.
//
// A save is one transaction: the header, the part rows, their movements and recomputes are all
// written or none. A save that fails (a refused post, a production deleted meanwhile, an error of
// a rule) says so, leaves every table as it was and the buffers open with the user's rows, and
// ends with db::Abort. Every flag of the run is given back by a scope guard.

#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

#include "documents/document_session.h"

namespace core {
class TData;
class TData2;
} // namespace core
namespace documents {
class DocumentKind;
}

namespace production {

// Every rule of the production tables, on the views of the data module (core::installTableRules).
void installProductionRules(core::TData& data, core::TData2& data2);

// The production's hooks for one opened production (the description's makeKind).
std::unique_ptr<documents::DocumentKind> makeProductionKind(const documents::DocumentRequest& request);

// True while the buffers hold a production (uretim_S shows the header buffer).
bool productionInBuffers(core::TData& data);

// The totals of the production in the buffers, written into u_tmp (as the running requester
// asks: a part-row requester counts the row being typed).
void uretim_altini_hesapla(core::TData& data);

// The new buffer header of a partial production, from the order's values the screen kept (field
// name -> value).
void parcali_uretim_defaultlarini_yukle(core::TData& data, const QVariantMap& kept);

// The pickers, given what the finder chose: the produced stock, the subcontractor's account, and a
// part (a new buffer row, or the stock of the row `replaceRow` (AUTO_URHTMPNO) replaced). False
// when the card or account is not found (nothing changes).
bool uretilecek_stogu_ata(core::TData& data, double stokno);
bool fasoncuyu_uretime_ata(core::TData& data, double carino);
bool stogu_uretime_ekle(core::TData& data, double stokno, std::optional<double> quantity = std::nullopt,
                        std::optional<double> replaceRow = std::nullopt);

// Messages of the engine and the rules.
QString saveFailedText(const QString& reason);
QString missingProductionText();
QString producedNotPositiveText();
QString negativeWasteText();
QString negativePartQuantityText();
QString wasteAboveProducedText();

} // namespace production
