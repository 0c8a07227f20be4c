#include "core/startup/upgrade_loop.h"

#include <exception>

#include "core/startup/exception_class.h"
#include "db/errors.h"
#include "ui/messages.h"

namespace core {

const LoopParameters& loopParameters(LoopKind kind)
{
    static const LoopParameters startup{kStartupPasses, &UpgradeDispatchRow::startupLimit,
                                        &UpgradeDispatchRow::startupCode};
    static const LoopParameters chooser{kChooserPasses, &UpgradeDispatchRow::chooserLimit,
                                        &UpgradeDispatchRow::chooserCode};
    return kind == LoopKind::Startup ? startup : chooser;
}

LoopResult runRepairAndUpgradeLoop(LoopKind kind, const LoopServices& services)
{
    const LoopParameters& parameters = loopParameters(kind);
    LoopResult result;
    bool retry = false;
    do {
        ++result.passes;
        retry = false;

        const UpgradeDispatchRow* row = nullptr;
        try {
            services.repair();
            result.end = LoopEnd::Opened;
            return result;
        } catch (const db::Abort&) {
            // The repair has said why it stopped (a missing template or company folder): the
            // tables are closed and start-up stops without a second box.
            services.closeAllTables();
            result.end = LoopEnd::Aborted;
            return result;
        } catch (const std::exception& e) {
            const QString message = QString::fromUtf8(e.what());
            row = matchUpgradeRow(message);
            if (!row) {
                services.closeAllTables();
                services.databaseErrorForm(QStringLiteral("Hata Mesajı : ") + message + QStringLiteral("\r")
                                           + QStringLiteral("\r") + QStringLiteral("Hata Sınıfı : ")
                                           + exceptionClassName(e));
                result.end = LoopEnd::Aborted;
                return result;
            }
        }

        // The step runs outside the handler: an exception it raises reaches the caller. Steps that
        // close every table themselves (the HESAP and index rows) have no view closed first.
        if (!row->closesEverything && !row->dataSet.isEmpty())
            services.closeDataset(row->dataSet);
        if (row->noticeBefore)
            ui::messages().show(*row->noticeBefore);
        services.runStep(row->step);
        if (row->noticeAfter)
            ui::messages().show(*row->noticeAfter);

        const int limit = (*row).*parameters.limit;
        if (result.passes < limit) {
            retry = true;
        } else {
            const int code = (*row).*parameters.code;
            ui::messages().plain(upgradeCodeText(code));
            result.end = LoopEnd::CodeShown;
            result.code = code;
            return result;
        }
    } while (result.passes < parameters.maxPasses && retry);
    result.end = LoopEnd::PassesUsed;
    return result;
}

} // namespace core
