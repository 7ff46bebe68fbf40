#pragma once
// What the configuration store needs of the quote communicator's code list:
// the stock key of a market and code, the code-list record of a key, and the
// search spellings of a record. The owner of the store installs one
// (CConfig::setStockDirectory); without one every key is 0, so blocks, fund
// entries and status-bar indexes stay empty.

#include <QStringList>

#include "quote/comm/stock_code.h"

namespace Orvex {

class IStockDirectory {
 public:
  virtual ~IStockDirectory() = default;
  // The stock key of a market and code text (a pure function of both).
  virtual qint64 GetNKey(short setcode, const char* code) const = 0;
  // Copies the code-list record of `key`; false (and the invalid stock in
  // `out`) when the code list does not know it. Called from any thread.
  virtual bool GetStock(qint64 key, tagCodeWithMultiNames& out) const = 0;
  // Code, names and pinyin spellings by which the stock is searched.
  virtual QStringList GetStockSpell(const tagCodeWithMultiNames& stock) const = 0;
};

}  // namespace Orvex
