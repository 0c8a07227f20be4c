#include "stock/balancing.h"

#include <QDate>
#include <QTime>
#include <exception>

#include "core/data/data_modules.h"
#include "db/errors.h"
#include "db/user_text.h"
#include "db/transaction.h"
#include "ui/messages.h"

namespace stock {

namespace {

std::vector<PendingBalancing>& queue()
{
    static std::vector<PendingBalancing> pending;
    return pending;
}

int& depth()
{
    static int d = 0;
    return d;
}

bool posting = false;

void postOne(core::TData& data, const PendingBalancing& p)
{
    db::Table& card = data.stok();
    db::Table& movements = data.s_hrkt();
    const db::Bookmark back = card.bookmark();
    if (!card.locate(QStringLiteral("AUTO_STOKNO"), {p.stockNo}))
        return;
    try {
        // Its own level: the caller reports a failed balancing movement and keeps the post that
        // offered it, so the movement's writes are undone alone.
        db::Transaction level(movements.database());
        movements.insert();
        movements.fieldByName("ISL_TUR").setAsString(QStringLiteral("Mahsup"));
        movements.fieldByName("TUTAR_TUR").setAsBoolean(false);
        movements.fieldByName("MIKTAR").setAsFloat(p.quantity);
        movements.fieldByName("BIRIM2_MIKTARI").setAsFloat(0.0);
        writeVariant(movements, p.variant);
        movements.fieldByName("ISLENDIGI_YER").clear();
        movements.post();
        level.commit();
    } catch (...) {
        if (movements.isEditing())
            movements.cancel();
        if (back && card.bookmarkValid(back))
            card.gotoBookmark(back);
        throw;
    }
    if (back && card.bookmarkValid(back))
        card.gotoBookmark(back);
}

} // namespace

OuterStockOperation::OuterStockOperation(core::TData& data) : data_(data)
{
    ++depth();
}

OuterStockOperation::~OuterStockOperation()
{
    if (--depth() > 0 || posting || queue().empty())
        return;
    try {
        postPendingBalancings(data_);
    } catch (const db::Abort&) {
    } catch (const std::exception& e) {
        ui::messages().error(QStringLiteral("Hata"), db::userText(QString::fromUtf8(e.what())));
    }
}

void offerBalancing(const PendingBalancing& pending)
{
    for (PendingBalancing& p : queue())
        if (p.stockNo == pending.stockNo && p.variant == pending.variant) {
            p = pending;
            return;
        }
    queue().push_back(pending);
}

bool balancingPendingFor(double stockNo, const Variant& variant)
{
    for (const PendingBalancing& p : queue())
        if (p.stockNo == stockNo && p.variant == variant)
            return true;
    return false;
}

const std::vector<PendingBalancing>& pendingBalancings()
{
    return queue();
}

void postPendingBalancings(core::TData& data)
{
    if (posting)
        return;
    posting = true;
    struct Reset {
        ~Reset() { posting = false; }
    } reset;
    // Each post may recompute and offer again; the queue is taken as it stands.
    std::vector<PendingBalancing> work;
    work.swap(queue());
    // What was not posted when one fails is dropped with the failure, which the caller reports.
    for (const PendingBalancing& p : work)
        postOne(data, p);
}

} // namespace stock
