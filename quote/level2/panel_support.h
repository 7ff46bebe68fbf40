#pragma once
// What the tick and order panels share: the bus rule for the messages a
// single-stock panel follows, the look at a sent request's first
// sub-request, the split of a quote time into the tick list's minute and
// second part, and the host repaint. GUI thread only.

#include <quote/comm/quote_records.h>
#include <quote/comm/quote_request.h>
#include <quote/comm/stock_code.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QVector>

#include <cstdint>
#include <functional>

class QEvent;
class QPainter;
class QRectF;
class QWheelEvent;

namespace OrvexSkin {
class CSkinImplement;
}

namespace Orvex {

class CBasePanel;
class CQuoteComm;
class CQuoteRequest;

// The JSON object of a bus message the panel follows: any message on its
// outer topic, one on its inner topic only from a sender its host's
// "__event__" property lists. False for other topics, senders and for
// bodies that are no JSON object.
bool AcceptedMessage(const CBasePanel& panel, const QByteArray& topic, const QByteArray& message,
                     QJsonObject& out);

// The stock of a "StockChanged" message the panel follows (see above).
bool StockChangeOf(const CBasePanel& panel, const QByteArray& topic, const QByteArray& message,
                   tagCodeWithMultiNames& out);

// Page keys and the wheel: PageUp or PageDown pressed while the host has
// the focus runs `up` or `down` and is taken; a wheel turned away from the
// user pages up, any other pages down. Both report whether they took it.
bool PageKeyPreEvent(const CBasePanel& panel, QEvent* event, const std::function<void()>& up,
                     const std::function<void()>& down);
bool PageByWheel(QWheelEvent* event, const std::function<void()>& up, const std::function<void()>& down);

// {"type": 2, "param1": kind, "attrs": attrs} on the panel's screen group,
// topic "SwitchView".
void SendSwitchView(CBasePanel& panel, int kind, const QJsonArray& attrs = QJsonArray());

// A panel's farewell to the communicator: every connection to the panel
// cut and the push subscription of `key` (when not 0) dropped.
void LeaveCommunicator(CQuoteComm* comm, const QObject* panel, qint64 key);

// Whether sub-request 0 of `request` names `stock`: an i16 market at byte
// `marketAt` and a NUL-ended code of at most 32 bytes at `codeAt`.
bool RequestNames(CQuoteRequest& request, int marketAt, int codeAt, const tagCode& stock, bool ignoreCase);
// The i32 of sub-request 0 at byte `at` (0 without a sub-request).
int32_t RequestInt32(CQuoteRequest& request, int at);

// The full-depth book of a 1730 answer (sub-request 0): an i32 bid count B,
// an i32 ask count A, then B bid and A ask levels, best first. Broken when a
// count is negative or the levels overrun the stored body; OtherType for no
// answer or one of another type. On Read both vectors hold the levels.
enum class BookAnswer { OtherType, Broken, Read };
BookAnswer ReadBookAnswer(CQuoteRequest& request, QVector<PKData>& bids, QVector<PKData>& asks);
// The book answered to `sender` (a CQuoteRequest) when it was asked for
// `stock` and reads whole; a broken one is logged. False leaves both
// vectors alone.
bool TakeBookAnswer(QObject* sender, const tagCode& stock, QVector<PKData>& bids, QVector<PKData>& asks);
// Asks for the full-depth book of `stock` (1730); the answer goes to
// `receiver`'s `slot`. Nothing without a communicator.
template <class Receiver>
void AskBook(CQuoteComm* comm, const tagCode& stock, Receiver* receiver, void (Receiver::*slot)());

// The minute of the day and the second part (seconds x 1000 + ms) of a
// QuoteTime, read from its last nine digits (hhmmssmmm).
struct TickClock {
  int16_t minute = 0;
  uint16_t secondPart = 0;
};
TickClock ClockOf(int64_t quoteTime);

// Asks the panel's host to repaint.
void RepaintHost(const CBasePanel& panel);

// Level-2 data is asked for only over a Level-2 connection: without one
// (or without a communicator) a Level-2 panel shows this one line, centred
// in `area`, in place of its body.
bool Level2Missing(CQuoteComm* comm);
QString Level2MissingText();
void DrawLevel2Missing(QPainter& painter, OrvexSkin::CSkinImplement& skin, const QRectF& area);

bool SendBookRequest(CQuoteComm* comm, const tagCode& stock, const std::function<void(CQuoteRequest*)>& connect);

template <class Receiver>
void AskBook(CQuoteComm* comm, const tagCode& stock, Receiver* receiver, void (Receiver::*slot)()) {
  SendBookRequest(comm, stock, [&](CQuoteRequest* r) { QObject::connect(r, &CQuoteRequest::response, receiver, slot); });
}

}  // namespace Orvex
