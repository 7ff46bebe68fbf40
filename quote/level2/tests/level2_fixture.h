#pragma once
// The tick and Level-2 panels' tests: the quote boards' loopback market
// fixture (Shanghai time, shipped skins), panels of a kind in hosts, the
// texts a paint draws, and the wire bodies of the trade-list answers. The
// stream fixture lists the loopback server as a Level-2 server too.

#include <QByteArray>
#include <QList>
#include <QVector>

#include "quote/boards/tests/board_fixture.h"
#include "quote/comm/push_records.h"
#include "quote/comm/quote_records.h"
#include "testing/quote_server.h"
#include "testing/recording_painter.h"

namespace level2test {

using boardstest::Drawn;

// One trade of a scripted 4069 answer: price in hundredths (two decimals).
struct WireTick {
  int minute = 0;
  int milSec = 0;
  qint64 price = 0;
  qint64 volume = 0;
  int flag = 0;
};
// The body of a 4069 answer (4070 with `previousClose`).
QByteArray tickAnswer(const QVector<WireTick>& ticks);
QByteArray pastTickAnswer(const QVector<WireTick>& ticks, float previousClose);
// An i32 count and the records' bytes.
template <class Record>
QByteArray countedBody(const QVector<Record>& records, qint32 count) {
  QByteArray out(reinterpret_cast<const char*>(&count), 4);
  out.append(reinterpret_cast<const char*>(records.constData()), int(records.size() * sizeof(Record)));
  return out;
}
// A Level-2 trade at hh:mm:ss.mmm of the trading date with `volume`.
Orvex::TickDataB trade(int hh, int mm, int ss, int ms, double price, double volume, int flag = 0);

// The i16 at `offset` of a request's payload (after its type), the i32 too.
qint16 payloadI16(const orvex::testing::QuoteRequestFrame& frame, int offset);
qint32 payloadI32(const orvex::testing::QuoteRequestFrame& frame, int offset);

class Level2Fixture : public boardstest::BoardFixture {
 protected:
  void TearDown() override;
  // A host of `size` with a panel of `kind` and `style`.
  Orvex::COrvexWidget& addPanel(int kind, int style, QSize size = QSize(300, 400));
  template <class Panel>
  static Panel& panelOf(Orvex::COrvexWidget& host) {
    return *static_cast<Panel*>(host.panel());
  }
  // Every record of one paint of the host's panel, and its texts.
  QVector<orvex::testing::RecordingDevice::Record> paintRecords(Orvex::COrvexWidget& host) const;
  QVector<Drawn> texts(Orvex::COrvexWidget& host) const;
  static QStringList textsOnly(const QVector<Drawn>& drawn);
  // Requests of `type` the server saw.
  QList<orvex::testing::QuoteRequestFrame> asks(qint16 type) const;
  bool waitForAsks(qint16 type, int n, int timeoutMs = 5000) const;

  std::vector<std::unique_ptr<Orvex::COrvexWidget>> panels;
};

class Level2StreamFixture : public Level2Fixture {
 protected:
  Level2StreamFixture() { quoteLevel = 2; }
};

}  // namespace level2test
