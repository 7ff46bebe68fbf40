#pragma once
// The fixed tables of the stock-picking conditions: the data items
// (g_nCustCon: financial figures, quote figures, technical values and
// signals) and the four K-line pattern groups (g_pCleKLine1-4). Built once
// when the library loads, with their texts through QObject::tr; read-only
// afterwards, so any thread may read them.

#include <quote/orvex_global.h>

#include <QString>
#include <QVector>

namespace Orvex {

// One data item.
struct CustCon {
  QString name;    // caption: tree leaf, condition text, panel tag
  short id;        // nCode of a kind-2 condition
  short cls;       // 0 financial, 1 quote, 2 technical value or signal
  short subClass;  // 0; 1 technical values, 2 signals
  QString unit;    // after the operand in condition texts; may be empty
};

// One K-line pattern.
struct CleKLine {
  QString name;
  short id;        // the pattern test, 4-135
  short trend;     // the trend requirement tested first
  short category;  // runs of rows, 0-9
};

ORVEX_EXPORT extern const QVector<CustCon> g_nCustCon;        // 68 rows
ORVEX_EXPORT extern const QVector<CleKLine> g_pCleKLine1;     // group 0 "低进定式", 31 rows
ORVEX_EXPORT extern const QVector<CleKLine> g_pCleKLine2;     // group 1 "高进定式", 27 rows
ORVEX_EXPORT extern const QVector<CleKLine> g_pCleKLine3;     // group 2 "高出定式", 35 rows
ORVEX_EXPORT extern const QVector<CleKLine> g_pCleKLine4;     // group 3 "低出定式", 28 rows

// The first row of g_nCustCon with the id; -1 / null when there is none.
ORVEX_EXPORT int CustConIndex(int id);
ORVEX_EXPORT const CustCon* FindCustCon(int id);
// The pattern of a condition code group x 100 + row; null for a group
// above 3 or a row past its table.
ORVEX_EXPORT const CleKLine* FindCleKLine(int code);
// The caption of a pattern group 0-3; empty for any other.
ORVEX_EXPORT QString CleKLineGroupName(int group);

}  // namespace Orvex
