#pragma once
// Blocks (sectors) and futures market items.

#include <QString>
#include <QStringList>
#include <QVector>

#include "quote/comm/stock_code.h"

namespace Orvex {

enum BlockCategory : int {
  BLOCK_INDUSTRY = 1,  // "HYBK"
  BLOCK_AREA = 2,      // "DYBK"
  BLOCK_CONCEPT = 3,   // "CONCEPT"
  BLOCK_SYSTEM = 4,    // "SYSTEM"
  BLOCK_RDZT = 5,      // "RDZT"
};

struct BlockData {
  tagCodeWithMultiNames stock = invalidStockRecord();  // the block's own entry
  int index = 0;                                       // position in its category
  QStringList spellings;
  int category = 0;
  QVector<tagCodeWithMultiNames> members;
};

struct QHMarketConfigItem {
  QHMarketConfigItem() {
    const tagCodeWithMultiNames none = invalidStockRecord();
    std::memcpy(&code, &none, sizeof code);
  }
  tagCode code;
  QString name;
  qint16 factor = 1;
  double multiplier = 1.0;
  QVector<qint16> times;  // trading sections, minutes of the day
  QString text1;
  QString text2;
  qint32 value = 0;
};

}  // namespace Orvex
