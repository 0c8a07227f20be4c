#pragma once

// The two data modules of the program, alive for the whole run: TData (global Data()) with the
// tables, queries and data sources of the catalogue, and TData2 (global Data2()) with the rights,
// the action log, the grouped-report rows and the program options. Both are created by
// DataModules, which the program's main and the test fixtures hold.
//
// Views are reached by typed accessors (Data().c_hrkt(), Data2().prg_ayar()) or by name
// (Data().table("c_hrkt"), Data().source("cari_S"), Data().query("genel_sorgu_Q")). The rules of a
// table are attached to the view its owner names, through the db::Table event members:
//   Data().c_hrkt().beforePost = [](db::Table& t) { ... };

#include "core/data/data_module.h"
#include "core/data/dataset_names.h"

namespace core {

class TData : public DataModule {
public:
    TData();

#define KV_ACCESSOR(name)                                                                                              \
    db::Table& name() const                                                                                            \
    {                                                                                                                  \
        return *name##_;                                                                                               \
    }
    KV_DATA_TABLES(KV_ACCESSOR)
#undef KV_ACCESSOR
#define KV_ACCESSOR(name)                                                                                              \
    db::Query& name() const                                                                                            \
    {                                                                                                                  \
        return *name##_;                                                                                               \
    }
    KV_DATA_QUERIES(KV_ACCESSOR)
#undef KV_ACCESSOR

private:
#define KV_MEMBER(name) db::Table* name##_ = nullptr;
    KV_DATA_TABLES(KV_MEMBER)
#undef KV_MEMBER
#define KV_MEMBER(name) db::Query* name##_ = nullptr;
    KV_DATA_QUERIES(KV_MEMBER)
#undef KV_MEMBER
};

class TData2 : public DataModule {
public:
    // Its masters and lookups may be datasets and sources of `data` (yetki follows kullanici_S).
    explicit TData2(const TData& data);

#define KV_ACCESSOR(name)                                                                                              \
    db::Table& name() const                                                                                            \
    {                                                                                                                  \
        return *name##_;                                                                                               \
    }
    KV_DATA2_TABLES(KV_ACCESSOR)
#undef KV_ACCESSOR

private:
#define KV_MEMBER(name) db::Table* name##_ = nullptr;
    KV_DATA2_TABLES(KV_MEMBER)
#undef KV_MEMBER
};

// Creates Data and then Data2 and makes them the modules Data() and Data2() answer for its
// lifetime (the previous ones, if any, come back afterwards). Data2 is destroyed first.
class DataModules {
public:
    DataModules();
    ~DataModules();
    DataModules(const DataModules&) = delete;
    DataModules& operator=(const DataModules&) = delete;

    TData& data() { return *data_; }
    TData2& data2() { return *data2_; }

private:
    std::unique_ptr<TData> data_;
    std::unique_ptr<TData2> data2_;
    TData* previousData_ = nullptr;
    TData2* previousData2_ = nullptr;
};

// The modules of this run. Throws std::logic_error when no DataModules exists.
TData& Data();
TData2& Data2();
bool dataModulesExist();

} // namespace core
