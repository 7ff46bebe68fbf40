// The loopback gateway's request side: recording requests, answering them
// from the account's table in GBK pieces, and the thread that sends answers
// when they are due.
#include "testing/gateway_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTextCodec>

#include <algorithm>

namespace orvex::testing {
namespace {

using gw::Bytes;
using gw::Item;

constexpr int kPieceLimit = 60000;

QTextCodec* gbk() {
  static QTextCodec* codec = QTextCodec::codecForName("GBK");
  return codec;
}

QByteArray bytesOf(const Item* item) {
  return item ? QByteArray(reinterpret_cast<const char*>(item->value.data()),
                           static_cast<int>(item->value.size()))
              : QByteArray();
}

Bytes textItem(const QByteArray& text) { return Bytes(text.begin(), text.end()); }

void putBig(Bytes& out, uint32_t v) {
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

uint32_t word(const Bytes& base, int i) {
  if (base.size() < static_cast<size_t>(4 * i + 4)) return 0;
  const unsigned char* p = base.data() + 4 * i;
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// `count` rows made from `rows` in turn, each with a code and a position
// text of its own.
QJsonArray repeatedRows(const QJsonArray& rows, int count) {
  QJsonArray out;
  for (int i = 0; i < count && !rows.isEmpty(); ++i) {
    QJsonObject row = rows.at(i % rows.size()).toObject();
    if (row.contains("stkcode")) row["stkcode"] = QStringLiteral("%1").arg(600000 + i % 400000, 6, 10, QLatin1Char('0'));
    if (row.contains("poststr")) row["poststr"] = QString::number(i + 1);
    out.append(row);
  }
  return out;
}

}  // namespace

void GatewayServer::onRequest(const std::shared_ptr<Connection>& c, const Frame& f) {
  Request r;
  r.connection = c->index;
  r.service = bytesOf(gw::findItem(f.items, 0xE1)).toStdString();
  r.name = bytesOf(gw::findItem(f.items, 0xE2)).toStdString();
  r.body = bytesOf(gw::findItem(f.items, 0xEC));
  r.ef = bytesOf(gw::findItem(f.items, 0xEF));
  r.f0 = bytesOf(gw::findItem(f.items, 0xF0));
  r.text = gbk()->toUnicode(r.body).toUtf8();
  r.json = QJsonDocument::fromJson(r.text).object();
  {
    std::lock_guard<std::mutex> lock(c->mutex);
    c->lastBase = gw::findItem(f.items, 0xE0)->value;
  }
  Knobs k = knobs();
  Pieces pieces = k.drop ? Pieces() : answerPieces(f, r, k);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(r);
  }
  changed_.notify_all();
  Pieces held;
  {
    // An answer held back goes out before anything that follows it.
    std::lock_guard<std::mutex> lock(c->mutex);
    held.swap(c->held);
    if (k.late) c->held.swap(pieces);
  }
  schedule(c, std::move(held), k.delayMs);
  if (k.drop) return;
  if (k.duplicate) {
    Pieces twice = pieces;
    twice.insert(twice.end(), pieces.begin(), pieces.end());
    pieces.swap(twice);
  }
  const auto slow = k.funcDelayMs.find(requestText(r.json, "funcid").toStdString());
  schedule(c, std::move(pieces), k.delayMs + (slow == k.funcDelayMs.end() ? 0 : slow->second));
}

namespace {

// A refusal by the funcRefusedCodes knob: the gateway's own code and words.
constexpr int kRefusedCode = -150;
QString refusalText(const QString& code) { return QStringLiteral("[-150]证券%1不允许办理该业务").arg(code); }

}  // namespace

// The answer to a request, in pieces: E0 (the request's, or with another
// link random), EB, F9 (clock, sequence, total), E6 on all but the last,
// ED, then EF "synid", E8 the function id and F0 the code; an error answer
// is one piece with E9.
GatewayServer::Pieces GatewayServer::answerPieces(const Frame& f, Request& r,
                                                  const Knobs& k) {
  QJsonObject out;
  const auto refused = k.funcRefusedCodes.find(requestText(r.json, "funcid").toStdString());
  const bool refuse = refused != k.funcRefusedCodes.end() &&
                      std::count(refused->second.begin(), refused->second.end(),
                                 requestText(r.json, "stkcode").toStdString()) > 0;
  bool served = !k.errorAnswers && !refuse && account_.answer(r.json, out);
  const auto rows = k.funcRows.find(requestText(r.json, "funcid").toStdString());
  // Only a whole list grows: one asked for a security stays as it is.
  if (served && rows != k.funcRows.end() && requestText(r.json, "stkcode").isEmpty())
    out["data"] = repeatedRows(out.value("data").toArray(), rows->second);
  const auto dropped = k.funcDroppedFields.find(requestText(r.json, "funcid").toStdString());
  if (served && dropped != k.funcDroppedFields.end()) {
    QJsonArray data = out.value("data").toArray();
    for (QJsonValueRef row : data) {
      QJsonObject fields = row.toObject();
      for (const std::string& name : dropped->second) fields.remove(QString::fromStdString(name));
      row = fields;
    }
    out["data"] = data;
  }
  const auto texts = k.funcFieldTexts.find(requestText(r.json, "funcid").toStdString());
  if (served && texts != k.funcFieldTexts.end()) {
    QJsonArray data = out.value("data").toArray();
    for (QJsonValueRef row : data) {
      QJsonObject fields = row.toObject();
      for (const auto& [name, text] : texts->second)
        fields.insert(QString::fromStdString(name), QString::fromStdString(text));
      row = fields;
    }
    out["data"] = data;
  }
  if (!served)
    out = QJsonObject{{"code", refuse ? kRefusedCode : -1},
                      {"msg", refuse ? refusalText(requestText(r.json, "stkcode")) : QStringLiteral("功能号不存在")},
                      {"synid", r.json.value("synid").toVariant().toString()},
                      {"funcid", r.json.value("funcid").toVariant().toString()},
                      {"data", QJsonArray()}};
  QByteArray answer = gbk()->fromUnicode(QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Compact)));

  Bytes base = gw::findItem(f.items, 0xE0)->value;
  if (k.unmatchedId)
    for (int i = 4; i < 8; ++i) base[i] ^= 0x5A;
  const Item* eb = gw::findItem(f.items, 0xEB);
  int count = served ? std::max(1, k.pieces) : 1;
  count = std::max(count, (answer.size() + kPieceLimit - 1) / kPieceLimit);
  int chunk = (answer.size() + count - 1) / count;
  Bytes f9;
  putBig(f9, static_cast<uint32_t>(QTime::currentTime().msecsSinceStartOfDay()));
  putBig(f9, word(base, 3));
  putBig(f9, static_cast<uint32_t>(answer.size()));

  Pieces pieces;
  for (int at = 0; at < answer.size(); at += chunk) {
    std::vector<Item> items = {{0xE0, base}, {0xEB, eb ? eb->value : Bytes(8, 0)}, {0xF9, f9}};
    bool last = at + chunk >= answer.size();
    if (!last) items.push_back({0xE6, {0x01}});
    if (!served) items.push_back({0xE9, {0x01}});
    items.push_back({0xED, textItem(answer.mid(at, chunk))});
    QByteArray synid = out.value("synid").toString().toLatin1();
    if (!synid.isEmpty()) items.push_back({0xEF, textItem(synid)});
    QByteArray funcid = out.value("funcid").toString().toLatin1();
    if (!funcid.isEmpty()) items.push_back({0xE8, textItem(funcid)});
    items.push_back({0xF0, textItem(QByteArray::number(out.value("code").toInt()).left(5))});
    pieces.push_back(std::move(items));
  }
  r.answerBytes = answer.size();
  r.answerPieces = int(pieces.size());
  return pieces;
}

void GatewayServer::schedule(const std::shared_ptr<Connection>& c, Pieces pieces, int delayMs) {
  auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::vector<Item>& items : pieces) pending_.emplace(due, Pending{c, std::move(items)});
  }
  changed_.notify_all();
}

void GatewayServer::answerLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    if (pending_.empty()) {
      changed_.wait(lock);
      continue;
    }
    auto first = pending_.begin();
    if (first->first > std::chrono::steady_clock::now()) {
      changed_.wait_until(lock, first->first);
      continue;
    }
    Pending p = std::move(first->second);
    pending_.erase(first);
    lock.unlock();
    send(*p.connection, p.items);
    lock.lock();
  }
}

}  // namespace orvex::testing
