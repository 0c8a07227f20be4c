#pragma once

// A company with its own currency "TL" and the currency USD, the instalment table group open,
// accounts added through their views, and helpers that set up a plan as the screens do and read
// back what the rules stored.

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

#include "../support/program_folder_fixture.h"
#include "../support/scripted_messages_scope.h"
#include "db/table.h"
#include "ui/progress.h"

namespace kvtest {

class InstalmentsFixture {
public:
    InstalmentsFixture();

    core::TData& data() { return program.data(); }
    db::Table& plan() { return data().taksit(); }
    db::Table& rows() { return data().t_hrkt(); }
    db::Table& payments() { return data().t_odeme(); }

    double addAccount(const QString& name, const QString& surname);

    struct Plan {
        double carino = 0;
        bool sale = true;
        double total = 0;
        double down = 0;
        int count = 1;
        std::optional<int> digit = std::nullopt;
        std::optional<int> remainderAt = std::nullopt;
        QDate first = QDate(2024, 1, 31);
        QDate operation = QDate(2024, 1, 15);
        std::optional<int> months = 1;
        std::optional<int> days = std::nullopt;
        QString currency = QStringLiteral("TL");
    };
    // Inserts and posts a plan with these parameters (the amount by the amount rules); leaves
    // Data.taksit on it and gives its number.
    double newPlan(const Plan& p);
    // Sets the parameters of the current plan again (edit and post).
    void setParameters(const Plan& p);

    // Adds a payment row to the current plan and gives its row number.
    double addPayment(double amount, const QDate& date, const QString& kind = QStringLiteral("Nakit"));

    // Reads of the stored rows.
    double scalar(const QString& sql, const QVariantList& binds = {});
    int count(const QString& sql, const QVariantList& binds = {});

    ProgramFolderFixture program;
    ScriptedMessagesScope boxes;
    ui::ProgressRecorder progress;
    ui::ProgressInstaller showing{progress};
};

} // namespace kvtest
