// The context's bus messages, bus services and quote relay.

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>

#include <cstring>

#include "bus/endpoint.h"
#include "formula/kernel/calc_kernel.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/quote_message.h"
#include "quote/services/context/stock_json.h"
#include "quote/services/text_codec.h"

namespace Orvex {

namespace {

const QByteArray kGlobal = "Global";

QByteArray compact(const QJsonObject& object) {
  return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A group key given as decimal digits that fit 32 bits; false for anything
// else (no digits, signs, blanks, other JSON types).
bool explicitGroupKey(const QJsonValue& value, unsigned& key) {
  if (!value.isString())
    return false;
  const QString text = value.toString();
  if (text.isEmpty())
    return false;
  for (const QChar c : text) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
      return false;
  }
  // Digits alone can still overflow: 4294967295 passes, 4294967296 leaves ok false.
  bool ok = false;
  key = text.toUInt(&ok, 10);
  return ok;
}

}  // namespace

// Uses a kernel made for this one call and deleted before returning, so it shares no kernel object
// with other calculations. The result is also false when no kernel could be made.
bool CompileInOwnKernel(short set, const char* name, const char* source) {
  ICalcKernel* kernel = NewCalcKernel();
  if (!kernel)
    return false;
  const bool compiled = kernel->ComplileFormular(set, name, source);
  DelCalcKernel(kernel);
  return compiled;
}

// Every topic other than FormularNotify is tried as a subscription command. The raw message goes
// along to formulaNotice, which republishes it unchanged.
void COrvexGlobal::onModuleMessage(QByteArray topic, QByteArray msg, QByteArray) {
  const QJsonDocument document = QJsonDocument::fromJson(msg);
  if (!document.isObject())
    return;
  if (topic == "FormularNotify")
    formulaNotice(document.object(), msg);
  else
    relayCommand(document.object());
}

// Whether the context's endpoint is on the in-process bus (or there is none:
// then messages can only come from direct calls in this process).
bool COrvexGlobal::busIsInProcess() const {
  if (!endpoint_)
    return true;
  // The transport is told by the class name of the endpoint's direct children, so its type need
  // not be known here.
  for (const QObject* child : endpoint_->children()) {
    if (child->inherits("LocalCommunication::EndPointIPC"))
      return false;
  }
  return true;
}

// Without an endpoint the message is dropped silently.
void COrvexGlobal::publish(const QByteArray& topic, const QByteArray& msg) {
  if (endpoint_)
    endpoint_->sendMessage(kGlobal, topic, msg);
}

// Applies a notice to the formula store, then passes the same bytes on under a topic for what
// happened. A selection changes nothing in the store and is only forwarded, which is why it is
// handled before the store is needed. The other types touch the store first, so that a listener
// reading it on the message finds the result.
void COrvexGlobal::formulaNotice(const QJsonObject& notice, const QByteArray& msg) {
  const QString type = notice.value(QLatin1String("type")).toString();
  if (type == QLatin1String("select")) {
    publish("SelfIndexChanged", msg);
    return;
  }
  // Loaded once, so that the whole notice works on the same store pointer.
  ISelfFace* face = selfFace_.load();
  if (!face || (type != QLatin1String("modify") && type != QLatin1String("new") &&
                type != QLatin1String("del")))
    return;
  const short set = short(notice.value(QLatin1String("set")).toInt(0));
  const bool hasKey = notice.contains(QLatin1String("key"));
  // JSON text is UTF-8, while the store is asked by GBK names.
  const std::string name = toGbkString(notice.value(QLatin1String("key")).toString().toStdString());
  if (type == QLatin1String("modify")) {
    face->ReLoad(set, name.c_str());
    const SelfIndex* entry = face->GetIt(set, name.c_str());
    // If the reload did not bring up the formula, there is nothing to compile and nothing is
    // announced.
    if (!entry)
      return;
    if (hooks_.compileFormula)
      hooks_.compileFormula(entry->nset, entry->code, entry->source);
    publish("SelfIndexModified", msg);
    emit formulaStoreChanged();
    return;
  }
  if (type == QLatin1String("new")) {
    // A key takes precedence over a group when the notice has both.
    if (hasKey) {
      face->ReLoad(set, name.c_str());
    } else if (notice.contains(QLatin1String("group"))) {
      const std::string group =
          toGbkString(notice.value(QLatin1String("group")).toString().toStdString());
      if (hooks_.addGroup)
        hooks_.addGroup(set, group.c_str(), 0);
    } else {
      face->ReLoad(set, nullptr);
    }
  } else if (hasKey) {
    face->DelOne(set, name.c_str());
  } else if (notice.contains(QLatin1String("group"))) {
    deleteFormulaGroup(*face, set, notice.value(QLatin1String("group")));
  }
  publish("SelfIndexStored", msg);
  emit formulaStoreChanged();
}

// Deleting a whole group is taken only from this process's bus and only
// for a group key spelled out in digits: a missing or garbled key would read
// as 0 and take every formula without a group with it.
void COrvexGlobal::deleteFormulaGroup(ISelfFace& face, short set, const QJsonValue& group) {
  unsigned key = 0;
  if (!busIsInProcess() || !explicitGroupKey(group, key)) {
    qWarning("FormularNotify: group deletion refused (set %d)", int(set));
    return;
  }
  // Deleting moves the next formula into slot i: stay there until the slot
  // holds one of another group.
  for (int i = 0; i < face.GetSelfNum(set);) {
    const SelfIndex* entry = face.GetIndexInfo(set, i);
    if (!entry || entry->ngrp != key) {
      ++i;
      continue;
    }
    // Copied out because entry comes from the store that is about to change. The extra byte ends a
    // code that fills its whole field.
    char name[sizeof entry->code + 1] = {};
    std::memcpy(name, entry->code, sizeof entry->code);
    const int before = face.GetSelfNum(set);
    if (face.GetIt(set, name))
      face.DelOne(set, name);
    // If the count did not fall, nothing was deleted; moving on keeps the loop from retrying this
    // slot forever.
    if (face.GetSelfNum(set) >= before)
      ++i;
  }
  if (hooks_.delGroup)
    hooks_.delGroup(set, key, 0);
}

// Counts the subscribers of each stock, so that the quote source sees only the first subscription
// and the last cancellation. Two subscriptions and two cancellations take the count through 1, 2,
// 1 and removal, with one PushSubscribe and one PushUnSubscribe. A cancellation without a count is
// ignored.
void COrvexGlobal::relayCommand(const QJsonObject& command) {
  const QString cmd = command.value(QLatin1String("cmd")).toString();
  const bool subscribe = cmd.compare(QLatin1String("SubcribeStock"), Qt::CaseInsensitive) == 0;
  if (!subscribe && cmd.compare(QLatin1String("UnSubcribeStock"), Qt::CaseInsensitive) != 0)
    return;
  tagCodeWithNkey stock;
  ParseStock(*this, command, stock);
  const qint64 key = stock.nkey;
  QMutexLocker lock(&relayLock_);
  if (subscribe) {
    if (!relayCounts_.contains(key)) {
      relayCounts_.insert(key, 1);
      // The quote source is called without relayLock_, which quoteChanged takes too.
      lock.unlock();
      quotes_->PushSubscribe(this, key);
      return;
    }
    ++relayCounts_[key];
    if (!relayQuotes_.contains(key))
      return;
    // A further subscriber gets the last quote at once instead of waiting for the next change. It
    // is a copy, since the stored one may be replaced or removed after unlocking.
    const CurrStockDataEx held = relayQuotes_.value(key);
    lock.unlock();
    PushTradeQuote(held);
    return;
  }
  const auto count = relayCounts_.find(key);
  if (count == relayCounts_.end())
    return;
  if (*count > 1) {
    --*count;
    return;
  }
  relayCounts_.erase(count);
  // The held quote goes with the count; left behind, its time would be compared with the quotes of
  // a later subscription.
  relayQuotes_.remove(key);
  lock.unlock();
  quotes_->PushUnSubscribe(this, key);
}

void COrvexGlobal::quoteChanged(QByteArray quotes) {
  // Bytes after the last whole record are ignored.
  const int n = quotes.size() / int(sizeof(CurrStockDataEx));
  for (int i = 0; i < n; ++i) {
    CurrStockDataEx quote;
    // Copied because the byte array does not promise the record's alignment.
    std::memcpy(&quote, quotes.constData() + i * sizeof quote, sizeof quote);
    const qint64 key = quote.nkey;
    {
      QMutexLocker lock(&relayLock_);
      // A quote can still arrive after the last subscriber has left; it is dropped.
      if (!relayCounts_.contains(key))
        continue;
      const auto held = relayQuotes_.constFind(key);
      // Only a strictly later quote time passes, so repeated and late-arriving quotes are not
      // published again.
      if (held != relayQuotes_.constEnd() && held->quoteTime >= quote.quoteTime)
        continue;
      relayQuotes_.insert(key, quote);
    }
    PushTradeQuote(quote);
  }
}

void COrvexGlobal::PushTradeQuote(const CurrStockDataEx& quote) {
  tagCodeWithMultiNames stock;
  quotes_->GetStock(quote.nkey, stock);
  // The code may fill its field without a terminator, so the length is bounded by the field size.
  const QByteArray code(stock.code, int(qstrnlen(stock.code, sizeof stock.code)));
  const QByteArray topic = config_.GetMarketId(stock.setcode).toUtf8() + code;
  // An unknown stock has no topic anyone could have subscribed.
  if (topic.isEmpty())
    return;
  publish(topic, compact(BuildQuote(*this, quote, stock)));
}

// A name other than these two gets an empty answer.
QByteArray COrvexGlobal::serviceCallback(const QByteArray& name, const QByteArray& payload) {
  if (name == "StockInfo")
    return stockInfo(payload);
  if (name == "CurrentStock")
    return currentStockInfo();
  return {};
}

// A request that is not a JSON object gets an empty answer, an unknown stock one with success
// false, so the caller can tell them apart.
QByteArray COrvexGlobal::stockInfo(const QByteArray& payload) const {
  const QJsonDocument request = QJsonDocument::fromJson(payload);
  if (!request.isObject())
    return {};
  tagCodeWithMultiNames stock;
  ParseStock(*this, request.object(), stock);
  StkInfo record;
  if (stock.nkey == 0 || !quotes_->GetStockCode(stock, record)) {
    qDebug("orvex answer stockinfo: no stock found");
    return compact(QJsonObject{{QLatin1String("success"), false}});
  }
  QJsonObject answer = BuildFullStock(stock);
  const int precise = record.precise;
  answer.insert(QLatin1String("success"), true);
  answer.insert(QLatin1String("precise"), precise);
  answer.insert(QLatin1String("unit"), int(record.unit));
  // Prices go out as text to keep their decimals: 12.3 with precise 2 becomes "12.30".
  answer.insert(QLatin1String("close"), QString::number(double(record.close), 'f', precise));
  answer.insert(QLatin1String("price_tick"), QString::number(double(record.tick), 'f', precise));
  qDebug("orvex answer stockinfo: key=%lld", static_cast<long long>(stock.nkey));
  return compact(answer);
}

QByteArray COrvexGlobal::currentStockInfo() const {
  tagCodeWithMultiNames current;
  {
    // The lock covers only the copy; the answer is built from it afterwards.
    QMutexLocker lock(&currentLock_);
    current = current_;
  }
  // The key of invalid_ stands for having no current stock.
  if (current.nkey == invalid_.nkey) {
    qDebug("orvex answer currentstock:no current stock!");
    return compact(QJsonObject{{QLatin1String("result"), false}});
  }
  QJsonObject answer = BuildFullStock(current);
  answer.insert(QLatin1String("result"), true);
  return compact(answer);
}

}  // namespace Orvex
