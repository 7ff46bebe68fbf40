#pragma once
// A code list standing in for the quote communicator's, for tests of the
// configuration store: keys are a hash of market and code (never 0 for a
// non-empty code), stocks are known once added, and the spellings of a
// stock are its code, its name and the spellings given when adding it.

#include <QHash>
#include <QStringList>

#include <mutex>

#include "quote/facade/stock_directory.h"

namespace orvex::testing {

class FakeStockDirectory : public Orvex::IStockDirectory {
 public:
  // Makes the stock known; returns its key.
  qint64 add(short setcode, const QByteArray& code, const QString& name,
             const QStringList& spellings = {});
  static qint64 keyOf(short setcode, const QByteArray& code);

  qint64 GetNKey(short setcode, const char* code) const override;
  bool GetStock(qint64 key, Orvex::tagCodeWithMultiNames& out) const override;
  QStringList GetStockSpell(const Orvex::tagCodeWithMultiNames& stock) const override;

 private:
  mutable std::mutex mutex_;
  QHash<qint64, Orvex::tagCodeWithMultiNames> stocks_;
  QHash<qint64, QStringList> spellings_;
};

}  // namespace orvex::testing
