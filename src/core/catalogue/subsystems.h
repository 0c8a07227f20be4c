/*
 * Declares, by subsystem, functions that return freshly built table definitions by value and
 * functions that append column metadata to a vector the caller owns. The metadata functions share
 * that one vector, so a caller can pass it through them in turn and entries accumulate in call
 * order.
 */
#pragma once

// The table definitions and column metadata of each subsystem, gathered by catalogue.cpp.

#include <vector>

#include "core/catalogue/catalogue.h"

namespace core::catalogue::detail {

std::vector<db::TableDef> coreTables();
void coreMeta(std::vector<ColumnMeta>& to);
std::vector<db::TableDef> stockTables();
void stockMeta(std::vector<ColumnMeta>& to);
std::vector<db::TableDef> accountsTables();
void accountsMeta(std::vector<ColumnMeta>& to);
std::vector<db::TableDef> invoicesTables();
void invoicesMeta(std::vector<ColumnMeta>& to);
// Designs is the one subsystem here without a metadata counterpart.
std::vector<db::TableDef> designsTables();
std::vector<db::TableDef> instalmentsTables();
void instalmentsMeta(std::vector<ColumnMeta>& to);
std::vector<db::TableDef> productionTables();
void productionMeta(std::vector<ColumnMeta>& to);
std::vector<db::TableDef> labelsTables();
void labelsMeta(std::vector<ColumnMeta>& to);
std::vector<db::TableDef> edocsTables();
void edocsMeta(std::vector<ColumnMeta>& to);

} // namespace core::catalogue::detail
