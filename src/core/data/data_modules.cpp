#include "core/data/data_modules.h"

#include <stdexcept>

#include "core/data/table_rules.h"
#include "db/data_source.h"
#include "db/table.h"

namespace core {

namespace {

TData* currentData = nullptr;
TData2* currentData2 = nullptr;

} // namespace

TData::TData() : DataModule(catalogue::Module::Data)
{
#define KV_INIT(name) name##_ = &table(QStringLiteral(#name));
    KV_DATA_TABLES(KV_INIT)
#undef KV_INIT
#define KV_INIT(name) name##_ = &query(QStringLiteral(#name));
    KV_DATA_QUERIES(KV_INIT)
#undef KV_INIT
}

TData2::TData2(const TData& data) : DataModule(catalogue::Module::Data2, &data)
{
#define KV_INIT(name) name##_ = &table(QStringLiteral(#name));
    KV_DATA2_TABLES(KV_INIT)
#undef KV_INIT
}

DataModules::DataModules()
    : data_(std::make_unique<TData>()), data2_(std::make_unique<TData2>(*data_)), previousData_(currentData),
      previousData2_(currentData2)
{
    installTableRules(*data_, *data2_);
    currentData = data_.get();
    currentData2 = data2_.get();
}

namespace {

// At the end of the program an edit still pending (a screen's own close question has run before)
// is dropped, never posted: the views in edit are closed, details first, so that no master's
// change makes a detail post on its way out. Nothing here throws.
void discardPendingEdits(const std::vector<db::Table*>& views)
{
    for (const bool details : {true, false})
        for (db::Table* view : views)
            if (view->isEditing() && (view->masterSource() != nullptr) == details) {
                try {
                    view->close();
                } catch (...) {
                }
            }
}

} // namespace

DataModules::~DataModules()
{
    std::vector<db::Table*> views = data_->tables();
    views.insert(views.end(), data2_->tables().begin(), data2_->tables().end());
    discardPendingEdits(views);
    currentData = previousData_;
    currentData2 = previousData2_;
    data2_.reset();
    data_.reset();
}

TData& Data()
{
    if (!currentData)
        throw std::logic_error("The data modules are not created");
    return *currentData;
}

TData2& Data2()
{
    if (!currentData2)
        throw std::logic_error("The data modules are not created");
    return *currentData2;
}

bool dataModulesExist()
{
    return currentData != nullptr;
}

} // namespace core
