#pragma once

// The repair-and-upgrade loop of the start-up (and, with its own limits and codes, of the company
// chooser). Each pass runs the silent automatic repair, whose final opening of all tables tells
// whether the company's tables are current: a missing field of a known table names the upgrade
// step that adds it; the step runs and the next pass tries again, up to the row's limit.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "maintenance/upgrade/upgrade_step.h"

namespace core {

// One row of the dispatch table: the error "<dataset>: Field '<field>' not found" (compared
// lower-cased, for equality) for any of its fields selects it.
struct UpgradeRow {
    QString dataset;
    QStringList fields;
    QString closedFirst;             // the dataset closed before the step; empty for none
    maintenance::UpgradeStep step;
    QString noticeBefore;            // shown titled "YENİ ALANLAR EKLENECEK" before the step
    QString noticeAfter;             // shown after the step, titled noticeAfterTitle
    QString noticeAfterTitle;
    int startupLimit = 9;
    int startupCode = 0;
    int chooserLimit = 9;
    int chooserCode = 0;
};

// The seventeen rows, in the order they are tried.
const std::vector<UpgradeRow>& upgradeRows();

// The index case: a message holding "Index does not exist." or "Index is out of date" and one of
// these names re-creates the name indexes (limit 5, code 6667).
inline const QStringList kNameIndexWords = {QStringLiteral("grup_adi"), QStringLiteral("birim_adi"),
                                            QStringLiteral("stur_adi")};
inline constexpr int kIndexLimit = 5;
inline constexpr int kIndexCode = 6667;

enum class LoopKind { Startup, Chooser };
inline constexpr int kStartupPasses = 9;
inline constexpr int kChooserPasses = 6;

// "<dataset>: Field '<FIELD>' not found"
QString missingFieldText(const QString& dataset, const QString& field);
// "HATA KODU:<code> - Güncellemeye devam etmek için; PROGRAMI KAPATIP AÇINIZ.."
QString upgradeCodeMessage(int code);

struct LoopServices {
    // The silent repair with its final opening of all tables; raises what the opening raises.
    std::function<void()> repair;
    // Runs one upgrade step; its exceptions are not caught by the loop.
    std::function<void(maintenance::UpgradeStep)> runStep;
    std::function<void(const QString& dataset)> closeDataset;
    std::function<void()> closeAllTables;
    // The database-error help form, given "Hata Mesajı : <message>\r\rHata Sınıfı : <class>".
    std::function<void(const QString& text)> databaseErrorForm;
};

enum class LoopEnd {
    Opened,      // a pass opened every table
    CodeShown,   // a step ran at its row's limit and its code message was shown
    PassesUsed,  // the passes ran out without a code (chooser rows 1 to 13)
    Aborted,     // an unrecognised error: all tables closed, the help form shown
};

struct LoopResult {
    LoopEnd end = LoopEnd::Opened;
    int passes = 0;
    std::optional<int> code;  // the code message shown
};

LoopResult runRepairAndUpgradeLoop(LoopKind kind, const LoopServices& services);

} // namespace core
