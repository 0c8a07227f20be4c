#include "core/data/data_modules.h"

#include <stdexcept>

#include "core/data/table_rules.h"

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
    : data_(std::make_unique<TData>()),
      data2_(std::make_unique<TData2>(*data_)),
      previousData_(currentData),
      previousData2_(currentData2)
{
    installTableRules(*data_, *data2_);
    currentData = data_.get();
    currentData2 = data2_.get();
}

DataModules::~DataModules()
{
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
