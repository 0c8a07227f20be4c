/*
 * Opens and closes fixed groups of Data's views by name. modul_tablolarini_ac picks a group by its
 * word, closes the other two groups first and then opens the chosen one. For production and
 * instalments a single view stands for the state of the whole group: if it is open, nothing is
 * closed or opened.
 */
#include "core/data/table_groups.h"

#include <initializer_list>

#include "core/data/data_modules.h"

namespace core {

namespace {

using Views = std::initializer_list<const char*>;

constexpr Views kProductionOpened = {"u_grup", "uretim", "u_tmp", "u_hrkt", "uh_tmp", "uh_tmp2", "u_hrkt3"};
// Nine views against the seven opened: ru_tmp and ruh_tmp are not opened with the group, but are
// closed with it if something else opened them.
constexpr Views kProductionClosed = {"uretim", "u_tmp",   "u_hrkt", "uh_tmp", "uh_tmp2",
                                     "u_grup", "u_hrkt3", "ru_tmp", "ruh_tmp"};
constexpr Views kInstalments = {"taksit_2", "t_hrkt", "t_hrkt2", "t_hrkt3", "t_odeme",
                                "t_odeme2", "tl_tmp", "rt_hrkt", "t_grup"};
constexpr Views kLabels = {"bar_dzyn", "bar_dzyn2", "bar_bilgi", "bar_bilgi2", "bar_bilgi_arama"};

void openAll(TData& data, Views views)
{
    // When a view raises its error, those before it stay open and the rest are not tried.
    for (const char* name : views) {
        db::Table& table = data.table(QString::fromLatin1(name));
        if (!table.isActive())
            table.open();
    }
}

void closeAll(TData& data, Views views)
{
    for (const char* name : views)
        data.table(QString::fromLatin1(name)).close();
}

} // namespace

void uretim_tablolarini_ac(TData& data)
{
    openAll(data, kProductionOpened);
}
void uretim_tablolarini_kapat(TData& data)
{
    closeAll(data, kProductionClosed);
}
void taksit_tablolarini_ac(TData& data)
{
    openAll(data, kInstalments);
}
void taksit_tablolarini_kapat(TData& data)
{
    closeAll(data, kInstalments);
}
void barkod_tablolarini_ac(TData& data)
{
    openAll(data, kLabels);
}
void barkod_tablolarini_kapat(TData& data)
{
    closeAll(data, kLabels);
}

void modul_tablolarini_ac(TData& data, const QString& word)
{
    if (word == QString::fromUtf8(kGroupProduction)) {
        // u_tmp is tested and not uretim, because uretim also opens with the company and so can be
        // open while the rest of the group is closed.
        if (!data.u_tmp().isActive()) {
            taksit_tablolarini_kapat(data);
            barkod_tablolarini_kapat(data);
            uretim_tablolarini_ac(data);
        }
    } else if (word == QString::fromUtf8(kGroupInstalments)) {
        if (!data.taksit_2().isActive()) {
            uretim_tablolarini_kapat(data);
            barkod_tablolarini_kapat(data);
            taksit_tablolarini_ac(data);
        }
    } else if (word == QString::fromUtf8(kGroupLabels)) {
        uretim_tablolarini_kapat(data);
        taksit_tablolarini_kapat(data);
        barkod_tablolarini_ac(data);
    }
}

void modul_tablolarini_ac(const QString& word)
{
    modul_tablolarini_ac(Data(), word);
}

} // namespace core
