#pragma once

// The loader of the program options: `prg_ayar` is opened (which makes its row when missing),
// copied into the typed program options (program_options.h) and closed again, so that every screen
// reads the options from memory.

namespace db {
class Table;
}

namespace core {

class TData2;

// Quantity decimals: `INTEGER9`, 2 when empty; second-unit decimals: `INTEGER3`, 0 when empty.
// A decimals value outside 0 to 4 loads as 2 (the number formats show two decimals for it).
// Spreadsheet decimals `INTEGER10` (-1 when empty, a negative value as 0), its separator and the
// cell format (excelNumberFormat).
void prg_ayar_tablosunu_degiskenlerine_ata_ve_kapat(TData2& data2);
void prg_ayar_tablosunu_degiskenlerine_ata_ve_kapat(); // on Data2()

// The close of the company settings screen when nothing was posted to `prg_ayar`: its captions,
// switches 62 to 69 and the two quantity decimals are copied as they stand (an empty `INTEGER9`
// gives 0 here) and the table is closed.
void copyOpenProgramOptionsAndClose(db::Table& prg_ayar);

} // namespace core
