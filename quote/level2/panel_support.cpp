/*
 * Free functions shared by several panels; they keep no state of their own, so results go back
 * through return values and out parameters. A bus message passes AcceptedMessage before
 * StockChangeOf reads its stock. A book request leaves through SendBookRequest, and its answer
 * comes back through TakeBookAnswer, which has ReadBookAnswer check and copy the levels and
 * RequestNames match the stock. The rest turns page keys and the wheel into callbacks, splits
 * quote times and draws the Level-2 notice.
 */
#include "quote/level2/panel_support.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cstring>

#include "quote/comm/answer_layout.h"
#include "quote/comm/quote_comm.h"
#include "quote/comm/quote_request.h"
#include "quote/panels/base/base_panel.h"
#include "quote/services/context/stock_json.h"
#include "skin/skin_implement.h"

namespace Orvex {

bool AcceptedMessage(const CBasePanel& panel, const QByteArray& topic, const QByteArray& message,
                     QJsonObject& out) {
  const QJsonDocument doc = QJsonDocument::fromJson(message);
  if (!doc.isObject())
    return false;
  // Filled before the topic is checked, so `out` may hold the object of a refused message; use it
  // only on true.
  out = doc.object();
  // The inner topic is tested first and decides alone: if both groups have the same name, the
  // sender list still applies. An empty group name matches nothing.
  if (!panel.innerGroup().isEmpty() && topic == panel.innerGroup()) {
    const QString from = out.value(QStringLiteral("sender")).toString();
    const QWidget* host = panel.host();
    return host && host->property("__event__").toStringList().contains(from, Qt::CaseSensitive);
  }
  return !panel.outerGroup().isEmpty() && topic == panel.outerGroup();
}

bool StockChangeOf(const CBasePanel& panel, const QByteArray& topic, const QByteArray& message,
                   tagCodeWithMultiNames& out) {
  QJsonObject object;
  // `out` is written only after both tests pass, so a refused message leaves the caller's stock as
  // it was.
  if (!AcceptedMessage(panel, topic, message, object) ||
      object.value(QStringLiteral("cmd")).toString() != QLatin1String("StockChanged"))
    return false;
  ParseStock(panel.context(), object.value(QStringLiteral("stock")).toObject(), out);
  return true;
}

bool PageKeyPreEvent(const CBasePanel& panel, QEvent* event, const std::function<void()>& up,
                     const std::function<void()>& down) {
  // The type test has to come first, since the cast to QKeyEvent below is valid only for key
  // events.
  if (event->type() != QEvent::KeyPress || !panel.host() || !panel.host()->hasFocus())
    return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key == Qt::Key_PageUp)
    up();
  else if (key == Qt::Key_PageDown)
    down();
  else
    return false;
  return true;
}

bool PageByWheel(QWheelEvent* event, const std::function<void()>& up, const std::function<void()>& down) {
  if (event->angleDelta().y() > 0)
    up();
  else
    down();
  event->accept();
  return true;
}

void SendSwitchView(CBasePanel& panel, int kind, const QJsonArray& attrs) {
  const QJsonObject view{{"type", 2}, {"param1", kind}, {"attrs", attrs}};
  panel.endpoint().sendMessage(panel.screenGroup(), QByteArrayLiteral("SwitchView"),
                               QJsonDocument(view).toJson(QJsonDocument::Compact));
}

void LeaveCommunicator(CQuoteComm* comm, const QObject* panel, qint64 key) {
  if (!comm)
    return;
  // Cuts the signals first, so that no slot of the panel is called by the communicator from here
  // on. `key` must be the one the panel subscribed with.
  QObject::disconnect(comm, nullptr, panel, nullptr);
  if (key != 0)
    comm->PushUnSubscribe(panel, key);
}

bool RequestNames(CQuoteRequest& request, int marketAt, int codeAt, const tagCode& stock, bool ignoreCase) {
  const char* sub = request.requestCount() > 0 ? request.request(0) : nullptr;
  if (!sub)
    return false;
  int16_t market = 0;
  // Copied with memcpy because the offset may be odd (TakeBookAnswer passes 31), where a direct
  // int16_t read would be misaligned.
  std::memcpy(&market, sub + marketAt, sizeof market);
  if (market != stock.setcode)
    return false;
  // strnlen bounds the read at 32 bytes, so a code that fills its field without a NUL is still
  // taken whole and nothing beyond it is read.
  const QByteArray code(sub + codeAt, int(strnlen(sub + codeAt, 32)));
  const QByteArray own(stock.code, int(strnlen(stock.code, sizeof stock.code)));
  return ignoreCase ? code.compare(own, Qt::CaseInsensitive) == 0 : code == own;
}

int32_t RequestInt32(CQuoteRequest& request, int at) {
  const char* sub = request.requestCount() > 0 ? request.request(0) : nullptr;
  int32_t v = 0;
  if (sub)
    std::memcpy(&v, sub + at, sizeof v);
  return v;
}

TickClock ClockOf(int64_t quoteTime) {
  // For 20240102093015250 the remainder is 093015250: hh 9, mm 30, ss 15, ms 250, which gives
  // minute 570 and second part 15250. The largest second part of a valid time, 59999, still fits
  // in uint16_t.
  const int64_t t = quoteTime % 1000000000;
  const int64_t hh = t / 10000000, mm = t / 100000 % 100, ss = t / 1000 % 100, ms = t % 1000;
  return {int16_t(hh * 60 + mm), uint16_t(ss * 1000 + ms)};
}

void RepaintHost(const CBasePanel& panel) {
  if (QWidget* host = panel.host())
    host->update();
}

BookAnswer ReadBookAnswer(CQuoteRequest& request, QVector<PKData>& bids, QVector<PKData>& asks) {
  constexpr int kBook = 1730;
  const char* answer = request.answer(0);
  const int bytes = request.answerSize(0);
  if (!answer || bytes < kAnswerHeaderSize || StoredAnswerType(answer, bytes) != kBook)
    return BookAnswer::OtherType;
  tagAnsHeader header;
  std::memcpy(&header, answer, sizeof header);
  // Takes the smaller of the length the header claims and the bytes really stored, so the checks
  // below hold even when the header claims too much.
  const long long body = std::min<long long>(header.rawLength, bytes - kAnswerHeaderSize);
  if (body < 8)
    return BookAnswer::Broken;
  const auto* stored = reinterpret_cast<const tagAnsHeader*>(answer);
  const long long b = BodyField<int32_t>(stored, 0);
  const long long a = BodyField<int32_t>(stored, 4);
  const long long size = sizeof(PKData);
  // `size` is long long, so two large counts cannot overflow the sum. With 2 bids and 3 asks the
  // body must hold at least 8 + 5 * sizeof(PKData) bytes; surplus bytes are accepted.
  if (b < 0 || a < 0 || 8 + size * (b + a) > body)
    return BookAnswer::Broken;
  const char* levels = AnswerBody(stored) + 8;
  bids.resize(int(b));
  asks.resize(int(a));
  if (b > 0)
    std::memcpy(static_cast<void*>(bids.data()), levels, size_t(size * b));
  if (a > 0)
    std::memcpy(static_cast<void*>(asks.data()), levels + size * b, size_t(size * a));
  return BookAnswer::Read;
}

bool TakeBookAnswer(QObject* sender, const tagCode& stock, QVector<PKData>& bids, QVector<PKData>& asks) {
  auto* request = qobject_cast<CQuoteRequest*>(sender);
  if (!request)
    return false;
  // Reads into local vectors and moves them out only once the stock has matched too; this is what
  // keeps the caller's old book intact on failure.
  QVector<PKData> b, a;
  const BookAnswer read = ReadBookAnswer(*request, b, a);
  if (read == BookAnswer::Broken)
    qWarning("book answer dropped: its counts do not fit its body");
  // An answer asked for the stock before a change must not become this one's.
  if (read != BookAnswer::Read || !RequestNames(*request, 31, 33, stock, true))
    return false;
  bids = std::move(b);
  asks = std::move(a);
  return true;
}

bool Level2Missing(CQuoteComm* comm) { return !comm || comm->QuoteType() != 2; }

QString Level2MissingText() {
  return QCoreApplication::translate("Orvex::Level2", "需要Level-2行情，当前为Level-1行情");
}

void DrawLevel2Missing(QPainter& painter, OrvexSkin::CSkinImplement& skin, const QRectF& area) {
  skin.drawText(painter, area, Qt::AlignCenter, QStringLiteral("TXT"), QStringLiteral("StockText"),
                Level2MissingText());
}

bool SendBookRequest(CQuoteComm* comm, const tagCode& stock, const std::function<void(CQuoteRequest*)>& connect) {
  // Level2Missing is also true for a null `comm`, so the pointer is used only when it is set.
  CQuoteRequest* request = Level2Missing(comm) ? nullptr : comm->Get1000MMPData(stock);
  if (!request)
    return false;
  // Connected before sending, so an answer that arrives at once still finds its slot.
  connect(request);
  return comm->SendRequest(request);
}

}  // namespace Orvex
