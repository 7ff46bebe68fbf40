#include "testing/fake_stock_directory.h"

#include <cstring>

namespace orvex::testing {

qint64 FakeStockDirectory::keyOf(short setcode, const QByteArray& code) {
  if (code.isEmpty())
    return 0;
  quint64 h = 1469598103934665603ULL;  // FNV-1a of "<market><code>"
  for (char c : QByteArray::number(setcode) + code)
    h = (h ^ quint8(c)) * 1099511628211ULL;
  return qint64(h >> 1) | 1;
}

qint64 FakeStockDirectory::add(short setcode, const QByteArray& code, const QString& name,
                               const QStringList& spellings) {
  Orvex::tagCodeWithMultiNames s = Orvex::invalidStockRecord();
  s.setcode = qint8(setcode);
  std::memcpy(s.code, code.constData(), size_t(qMin(code.size(), 31)));
  const QByteArray n = name.toUtf8().left(31);
  std::memcpy(s.name, n.constData(), size_t(n.size()));
  s.nkey = keyOf(setcode, code);
  std::lock_guard<std::mutex> lock(mutex_);
  stocks_.insert(s.nkey, s);
  spellings_.insert(s.nkey, spellings);
  return s.nkey;
}

qint64 FakeStockDirectory::GetNKey(short setcode, const char* code) const {
  return keyOf(setcode, QByteArray(code));
}

bool FakeStockDirectory::GetStock(qint64 key, Orvex::tagCodeWithMultiNames& out) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = stocks_.constFind(key);
  if (it == stocks_.constEnd()) {
    out = Orvex::invalidStockRecord();
    return false;
  }
  out = *it;
  return true;
}

QStringList FakeStockDirectory::GetStockSpell(const Orvex::tagCodeWithMultiNames& stock) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return QStringList{QString::fromUtf8(stock.code), QString::fromUtf8(stock.name)} +
         spellings_.value(stock.nkey);
}

}  // namespace orvex::testing
