#pragma once
// The tables of the history database and the small helpers its store and
// reads share. Internal to the communication folder.

#include <quote/comm/stock_code.h>

#include <QByteArray>

#include <cstdint>
#include <cstring>

namespace Orvex::history_tables {

struct Table {
  const char* name;
  const char* columns;
};

// The twelve tables, each with an index on code2. "on conflict replace":
// a row saved again for the same key replaces the first. The bar tables
// ("kline_") have a second index, on setcode, code2 and time, which is how
// bars are read: a stock's rows come in time order without a sort.
inline constexpr Table kTables[] = {
    {"kline_min1",
     "[setcode] tinyint,[code] char(32),[time] bigint,[data] blob,[code2] char(32), primary "
     "key(setcode,code,time) on conflict replace"},
    {"kline_min5",
     "[setcode] tinyint,[code] char(32),[time] bigint,[data] blob,[code2] char(32), primary "
     "key(setcode,code,time) on conflict replace"},
    {"kline_day",
     "[setcode] tinyint,[code] char(32),[time] bigint,[data] blob,[code2] char(32),  primary "
     "key(setcode,code,time) on conflict replace"},
    {"kline_week",
     "[setcode] tinyint,[code] char(32),[time] bigint,[data] blob,[code2] char(32),  primary "
     "key(setcode,code,time) on conflict replace"},
    {"kline_mon",
     "[setcode] tinyint,[code] char(32),[time] bigint,[data] blob,[code2] char(32),  primary "
     "key(setcode,code,time) on conflict replace"},
    {"kline_season",
     "[setcode] tinyint,[code] char(32),[time] bigint,[data] blob,[code2] char(32),  primary "
     "key(setcode,code,time) on conflict replace"},
    {"kline_year",
     "[setcode] tinyint,[code] char(32),[time] bigint,[data] blob,[code2] char(32),  primary "
     "key(setcode,code,time) on conflict replace"},
    {"tick",
     "[setcode] tinyint,[code] char(32),[date] integer,[offset] integer,[data] blob,[code2] char(32), primary "
     "key(setcode,code,date,offset) on conflict replace"},
    {"zst",
     "[setcode] tinyint,[code] char(32),[date] integer,[close] real,[data] blob,[code2] char(32), primary "
     "key(setcode,code,date) on conflict replace"},
    {"his_fund",
     "[setcode] tinyint,[code] char(32),[date] integer,[data] blob,[code2] char(32), primary "
     "key(setcode,code,date) on conflict replace"},
    {"moneyflow_day",
     "[setcode] tinyint,[code] char(32),[time] bigint,[data] blob,[voldata] blob,[tickcount] blob,[code2] "
     "char(32), primary key(setcode,code,time) on conflict replace"},
    {"moneyflow_min1",
     "[setcode] tinyint,[code] char(32),[time] bigint,[data] blob,[voldata] blob,[tickcount] blob, [code2] "
     "char(32),primary key(setcode,code,time) on conflict replace"},
};

inline bool hasReadIndex(const Table& table) { return std::strncmp(table.name, "kline_", 6) == 0; }

// The table bars of a period are stored in (store: only 0, 4 and 7) or
// read from (the base table of the period); null for none.
inline const char* barTable(int period, bool store) {
  switch (period) {
    case 0: return "kline_min5";
    case 4: return "kline_day";
    case 7: return "kline_min1";
    case 1: case 2: case 3: case 8: return store ? nullptr : "kline_min5";
    case 5: case 6: case 9: case 10: case 11: return store ? nullptr : "kline_day";
    default: return nullptr;
  }
}

// The same for money flow (store: 4 and 7).
inline const char* flowTable(int period, bool store) {
  switch (period) {
    case 4: return "moneyflow_day";
    case 7: return "moneyflow_min1";
    case 0: case 1: case 2: case 3: case 8: return store ? nullptr : "moneyflow_min1";
    case 5: case 6: case 9: case 10: case 11: return store ? nullptr : "moneyflow_day";
    default: return nullptr;
  }
}

// A packed minute time (year - 2004 in bits 27-31, month * 100 + day in
// bits 16-26) as yyyymmdd.
inline uint32_t PackedDayToDate(uint32_t t) { return (t >> 27) * 10000 + ((t >> 16) & 2047) + 20040000; }

// A stock as a row names it: the code as given (at most 32 bytes), code2
// the code in ASCII lower case, and the record for bar times.
struct StockText {
  StockText(short setcode, const char* text) {
    code = QByteArray(text, int(strnlen(text, 32)));
    code2 = code;
    for (char& c : code2)
      if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    record.setcode = int8_t(setcode);
    std::memcpy(record.code, code.constData(), size_t(code.size()));
    record.nkey = GetNKey(setcode, code.constData());
  }
  QByteArray code;
  QByteArray code2;
  tagCodeWithNkey record{};
};

}  // namespace Orvex::history_tables
