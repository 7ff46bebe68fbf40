#include "testing/fake_quote_link.h"

#include <algorithm>
#include <cstring>

#include "formula/kernel/quote_time.h"
#include "quote/services/stock_type.h"

namespace orvex::testing {

using Orvex::tagCodeWithMultiNames;

tagCodeWithMultiNames FakeQuoteLink::add(short setcode, const char* code, const char* name) {
  tagCodeWithMultiNames s = Orvex::invalidStockRecord();
  s.setcode = int8_t(setcode);
  std::strncpy(s.code, code, sizeof s.code - 1);
  std::strncpy(s.name, name, sizeof s.name - 1);
  s.nkey = Orvex::GetNKey(setcode, s.code);
  const auto at = std::lower_bound(stocks_.begin(), stocks_.end(), s,
                                   [](const auto& a, const auto& b) {
                                     return static_cast<const Orvex::tagCode&>(a) <
                                            static_cast<const Orvex::tagCode&>(b);
                                   });
  stocks_.insert(at, s);
  return s;
}

void FakeQuoteLink::addUserBlock(int id, const QVector<qint64>& members, const QByteArray& name,
                                 const QByteArray& key) {
  userBlocks_.append({id, members});
  Orvex::UserBlock row{};
  row.id = id;
  std::memcpy(row.name, name.constData(), std::min<size_t>(name.size(), sizeof row.name));
  std::memcpy(row.key, key.constData(), std::min<size_t>(key.size(), sizeof row.key));
  blockRows_.append(row);
}

void FakeQuoteLink::setSections(short setcode, const std::array<short, 8>& sections) {
  sections_.insert(setcode, sections);
}

bool FakeQuoteLink::SetAuthorize(const QString& id) {
  note("SetAuthorize:" + id);
  return true;
}

bool FakeQuoteLink::Connect(const QVector<Orvex::QuoteServerInfo>& servers, int level) {
  servers_ = servers;
  QStringList addresses;
  for (const Orvex::QuoteServerInfo& s : servers)
    addresses << QString::fromUtf8(s.address);
  note(QStringLiteral("Connect:%1:%2").arg(level).arg(addresses.join(',')));
  return !servers.isEmpty();
}

bool FakeQuoteLink::Disconnect() {
  note("Disconnect");
  return true;
}

bool FakeQuoteLink::LoadDB(const QDir& folder) {
  note("LoadDB:" + folder.absolutePath());
  return loadResult_;
}

bool FakeQuoteLink::SaveDB() {
  note("SaveDB");
  return true;
}

bool FakeQuoteLink::PushSubscribe(const QObject*, qint64 key) {
  note("PushSubscribe:" + QString::number(key));
  return pushResult_;
}

bool FakeQuoteLink::PushUnSubscribe(const QObject*, qint64 key) {
  note("PushUnSubscribe:" + QString::number(key));
  return pushResult_;
}

bool FakeQuoteLink::GetStockCode(const Orvex::tagCodeWithNkey& stock, Orvex::StkInfo& out) const {
  const auto it = records_.constFind(stock.nkey);
  if (it == records_.constEnd())
    return false;
  out = *it;
  return true;
}

bool FakeQuoteLink::GetCurrStockDataEx(qint64 key, Orvex::CurrStockDataEx& out) const {
  const auto it = snapshots_.constFind(key);
  if (it == snapshots_.constEnd())
    return false;
  out = *it;
  return true;
}

short FakeQuoteLink::GetPrecise(const Orvex::tagCodeWithNkey& stock) const {
  const auto it = records_.constFind(stock.nkey);
  return it == records_.constEnd() ? 2 : it->precise;
}

void FakeQuoteLink::PushUnSubscribe(const QObject*, const QVector<qint64>& keys) {
  QStringList texts;
  for (qint64 k : keys)
    texts << QString::number(k);
  note("PushUnSubscribe:" + texts.join(','));
}

bool FakeQuoteLink::GetStock(qint64 key, tagCodeWithMultiNames& out) const {
  for (const tagCodeWithMultiNames& s : stocks_) {
    if (s.nkey == key) {
      out = s;
      return true;
    }
  }
  out = Orvex::invalidStockRecord();
  return false;
}

void FakeQuoteLink::GetAllStockCode(QVector<tagCodeWithMultiNames>& out) const { out = stocks_; }

void FakeQuoteLink::FilterStockCode(short market, QVector<tagCodeWithMultiNames>& out) const {
  out.clear();
  for (const tagCodeWithMultiNames& s : stocks_)
    if (s.setcode == market)
      out.append(s);
}

void FakeQuoteLink::FilterStockCode(const Orvex::StockCodeType& kinds,
                                    QVector<tagCodeWithMultiNames>& out) const {
  out.clear();
  for (const tagCodeWithMultiNames& s : stocks_)
    if (Orvex::GetStockType(s.setcode, s.code).intersects(kinds))
      out.append(s);
}

void FakeQuoteLink::MatchStockCode(const QString& text, const Orvex::StockCodeType& kinds,
                                   QVector<Orvex::tagCodeWithRelate>& out) const {
  out.clear();
  QVector<tagCodeWithMultiNames> byKey = stocks_;
  std::sort(byKey.begin(), byKey.end(), [](const auto& a, const auto& b) { return a.nkey < b.nkey; });
  for (const tagCodeWithMultiNames& s : byKey) {
    if (kinds != Orvex::StockCodeType::all && !Orvex::GetStockType(s.setcode, s.code).intersects(kinds))
      continue;
    for (const char* key : {s.code, s.name, s.englishName, s.traditionalName}) {
      const int at = QString::fromUtf8(key).indexOf(text, 0, Qt::CaseInsensitive);
      if (at < 0)
        continue;
      Orvex::tagCodeWithRelate match;
      static_cast<tagCodeWithMultiNames&>(match) = s;
      match.relate = at;
      out.append(match);
      break;
    }
  }
}

void FakeQuoteLink::GetBlock(QVector<Orvex::UserBlock>& out) const { out = blockRows_; }

QVector<int> FakeQuoteLink::GetUserBlockIds() const {
  QVector<int> ids;
  for (const auto& block : userBlocks_)
    ids.append(block.first);
  return ids;
}

void FakeQuoteLink::GetZXG(int id, QVector<tagCodeWithMultiNames>& out) const {
  out.clear();
  for (const auto& block : userBlocks_) {
    if (block.first != id)
      continue;
    for (qint64 key : block.second) {
      tagCodeWithMultiNames s;
      if (GetStock(key, s))
        out.append(s);
    }
  }
}

bool FakeQuoteLink::AddZXG(const tagCodeWithMultiNames* stocks, int count, int id) {
  if (id == -1)
    id = 9002;
  QStringList texts;
  QVector<qint64> keys;
  for (int i = 0; i < count; ++i) {
    keys.append(stocks[i].nkey);
    texts << QString::number(stocks[i].nkey);
  }
  note(QStringLiteral("AddZXG:%1:%2").arg(id).arg(texts.join(',')));
  if (blockStoreFails_)
    return false;
  for (auto& block : userBlocks_) {
    if (block.first == id) {
      block.second += keys;
      return true;
    }
  }
  userBlocks_.append({id, keys});
  return true;
}

bool FakeQuoteLink::DeleteZXG(qint64 key, int id) {
  note(QStringLiteral("DeleteZXG:%1:%2").arg(id).arg(key));
  if (blockStoreFails_)
    return false;
  for (auto& block : userBlocks_)
    if (block.first == id && block.second.removeOne(key))
      return true;
  return false;
}

bool FakeQuoteLink::IsInZXG(qint64 key, int id) const {
  if (id == -1)
    id = 9002;
  if (blockStoreFails_)
    return false;
  for (const auto& block : userBlocks_)
    if (block.first == id && block.second.contains(key))
      return true;
  return false;
}

const short* FakeQuoteLink::sectionsOf(const Orvex::tagCodeWithNkey& stock) const {
  const auto it = sections_.constFind(stock.setcode);
  return it == sections_.constEnd() ? nullptr : it->data();
}

int FakeQuoteLink::GetMinuteIdxByMarket(const Orvex::tagCodeWithNkey& stock, Orvex::Period period,
                                        short minute) const {
  const short* s = sectionsOf(stock);
  return s ? ::GetMinuteIdxByMarket(s, short(period), minute) : -1;
}

int FakeQuoteLink::GetMinuteByMarket(const Orvex::tagCodeWithNkey& stock, Orvex::Period period,
                                     short n) const {
  const short* s = sectionsOf(stock);
  return s ? ::GetMinuteByMarket(s, short(period), n) : 0;
}

// Start of bar n of a custom period: n x base minutes x factor into the sections.
int FakeQuoteLink::GetMinuteByMarket(const Orvex::tagCodeWithNkey& stock,
                                     const Orvex::CustomPeriod& period, short n) const {
  const short* s = sectionsOf(stock);
  if (!s)
    return 0;
  static const int base[] = {5, 15, 30, 60};
  int c = period.period >= 0 && period.period <= 3 ? n * base[period.period] * period.factor : 0;
  for (int k = 0; k < 4; ++k) {
    const int length = ::TimeSpan(s[2 * k + 1], s[2 * k]);
    if (c < length)
      return (s[2 * k] + c) % 1440;
    c -= length;
  }
  return s[7];
}

}  // namespace orvex::testing
