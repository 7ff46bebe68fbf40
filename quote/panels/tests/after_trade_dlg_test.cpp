// The after-hours popup against the loopback quote server: the records it
// keeps, the header, the volume scale, the bars and their tooltips, and
// the loopback market's own after-hours trades.
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cstring>

#include "quote/panels/afterhours/kcb_after_trade_dlg.h"
#include "quote/panels/tests/panel_fixture.h"
#include "skin/skin_implement.h"
#include "testing/recording_painter.h"
#include "testing/wait.h"

using namespace Orvex;
using orvex::testing::RecordingDevice;

namespace {

struct Trade {
  int hhmm;
  int tick;
  double volume;  // this trade's
};

// Builds the answer as a four-byte record count followed by the raw KCBDataEx structs, in the byte
// order and layout of the machine running the test.
QByteArray answerBody(const QVector<Trade>& trades) {
  QByteArray body(4, '\0');
  const qint32 n = trades.size();
  std::memcpy(body.data(), &n, 4);
  double cumulative = 0;
  for (const Trade& t : trades) {
    KCBDataEx r{};
    // The low nine digits are hour, minute, second and milliseconds: 1505 gives 15 * 10000000 + 5
    // * 100000 = 150500000. The LL suffixes matter, as the product does not fit 32 bits.
    r.time = 20261216LL * 1000000000 + (t.hhmm / 100) * 10000000LL + (t.hhmm % 100) * 100000LL;
    r.tickCount = t.tick;
    r.price = 24.3;
    // volume is the running total and curVolume the single trade: trades of 100 and 200 give
    // totals of 100 and 300. Repeated trades are added too.
    cumulative += t.volume;
    r.volume = cumulative;
    r.curVolume = t.volume;
    body += QByteArray(reinterpret_cast<const char*>(&r), sizeof r);
  }
  return body;
}

class AfterTradePopup : public panelstest::PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    connectMarket();
    star = stock(1, "688001");
  }
  // A popup whose requests the server answers with `trades`, once its first
  // answer came.
  std::unique_ptr<CKcbAfterTradeDlg> popupFor(const QVector<Trade>& trades) {
    // Built once and captured by value, because the server keeps the handler after this function
    // has returned.
    const QByteArray body = answerBody(trades);
    server.onRequest(10032, [body](const orvex::testing::QuoteRequestFrame& r) {
      return QList<orvex::testing::QuoteAnswerFrame>{orvex::testing::answerTo(r, body)};
    });
    // The handler is installed first because the popup sends its request without being told to.
    auto popup = std::make_unique<CKcbAfterTradeDlg>(*context, star, nullptr);
    EXPECT_TRUE(orvex::testing::waitUntil([&] { return !popup->records().isEmpty(); }));
    return popup;
  }
  static QStringList texts(CKcbAfterTradeDlg& popup, RecordingDevice& device) {
    // Dropping earlier records lets a caller reuse one device without seeing texts of a previous
    // drawing.
    device.clear();
    popup.render(&device);
    QStringList out;
    for (const auto& r : device.recordsOf(RecordingDevice::Kind::Text))
      out << r.text;
    return out;
  }
  // The volume labels: numbers left of the chart frame.
  static QStringList scale(CKcbAfterTradeDlg& popup) {
    RecordingDevice device(popup.size());
    texts(popup, device);
    QStringList out;
    // The digits-only test leaves out header texts such as the time, which contain other
    // characters.
    for (const auto& r : device.recordsOf(RecordingDevice::Kind::Text))
      if (r.position.x() < 65 && !r.text.isEmpty() &&
          std::all_of(r.text.cbegin(), r.text.cend(), [](QChar c) { return c.isDigit(); }))
        out << r.text;
    return out;
  }
  // Counts drawn lines whose pen has the skin's "KP" colour, so a bar has to be a single line in
  // that colour for the count to hold.
  int bars(CKcbAfterTradeDlg& popup) {
    RecordingDevice device(popup.size());
    texts(popup, device);
    const QColor kp = context->skin()->GetColor("KP");
    int n = 0;
    for (const auto& r : device.recordsOf(RecordingDevice::Kind::Line))
      n += r.pen.color() == kp ? 1 : 0;
    return n;
  }

  tagCodeWithMultiNames star;
};

}  // namespace

TEST_F(AfterTradePopup, RecordsWhoseTickCountDoesNotRiseAreDropped) {
  // Tick counts run 1, 2, 2, 3, 1. The second 2 does not rise and the final 1 falls back, which
  // leaves three records.
  auto popup = popupFor({{1505, 1, 100}, {1506, 2, 200}, {1506, 2, 200}, {1507, 3, 300}, {1507, 1, 50}});
  ASSERT_EQ(popup->records().size(), 3);
  // Minutes are keyed from midnight: 15 * 60 + 6 = 906.
  EXPECT_EQ(popup->minuteVolumes().value(906), 200) << "the repeated record counts once";
  RecordingDevice device(popup->size());
  const QStringList drawn = texts(*popup, device);
  EXPECT_TRUE(drawn.contains("分笔数:3")) << drawn.join('|').toStdString();
  EXPECT_TRUE(drawn.contains("时间:15:07"));
  EXPECT_TRUE(drawn.contains("成交价:24.30"));
  // The 800 is 100 + 200 + 200 + 300: the dropped repeat had already entered the helper's running
  // total. The last trade would have made it 850.
  EXPECT_TRUE(drawn.contains("成交量:800")) << "the last kept record's cumulative volume";
}

TEST_F(AfterTradePopup, OneMinuteIsOneBarWithItsSumInTheTooltip) {
  auto popup = popupFor({{1505, 1, 100}, {1512, 2, 300}, {1512, 3, 200}});
  // 15:12 is minute 912, and its two trades add up: 300 + 200 = 500.
  EXPECT_EQ(popup->minuteVolumes().value(912), 500);
  EXPECT_EQ(popup->highestMinuteVolume(), 500);
  EXPECT_EQ(bars(*popup), 2);

  popup->show();
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return popup->isVisible(); }));
  // 15:12 is bar 7: x = 7 * 380 / 25 + 70 = 176; it rises from y = 310.
  const auto move = [&](QPoint at) {
    QMouseEvent e(QEvent::MouseMove, at, popup->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(popup.get(), &e);
  };
  move({176, 300});
  ASSERT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), "时间: 15:12\n成交量: 500");
  move({176, 320});  // below the baseline
  EXPECT_TRUE(orvex::testing::waitUntil([] { return !QToolTip::isVisible(); }));
  // Six pixels left of the bar. The tooltip is already gone, so this checks that the move does not
  // bring one up.
  move({170, 200});  // beside the bar
  EXPECT_FALSE(QToolTip::isVisible());
}

TEST_F(AfterTradePopup, TheScaleHasAtMostFourCeiledSteps) {
  const struct {
    double highest;
    // For 2.5 the labels fit two steps of 1.25, rounded up to 2 and 3. 1000 is split into four
    // steps of 250, and 0.5 is too small for a single step, so no label is expected.
    QStringList labels;
  } cases[] = {{2.5, {"2", "3"}}, {4, {"1", "2", "3", "4"}}, {1000, {"250", "500", "750", "1000"}}, {0.5, {}}};
  for (const auto& c : cases) {
    // Names the failing case by its highest volume, since the cases share the same expectation
    // line.
    SCOPED_TRACE(c.highest);
    auto popup = popupFor({{1510, 1, c.highest}});
    EXPECT_EQ(scale(*popup), c.labels);
  }
}

TEST_F(AfterTradePopup, AMinuteBefore1505HasNoBar) {
  auto popup = popupFor({{1504, 1, 400}, {1506, 2, 100}});
  // The 400 traded at 15:04 sets the scale although only the 15:06 trade is drawn.
  EXPECT_EQ(popup->highestMinuteVolume(), 400) << "it still counts for the scale";
  EXPECT_EQ(bars(*popup), 1);
}

TEST_F(AfterTradePopup, AnAnswerWithoutRecordsKeepsWhatIsShown) {
  auto popup = popupFor({{1505, 1, 100}});
  // Replaces the handler only after popupFor has seen the first record; from here on the answers
  // carry a count of zero and nothing else.
  server.onRequest(10032, [](const orvex::testing::QuoteRequestFrame& r) {
    return QList<orvex::testing::QuoteAnswerFrame>{orvex::testing::answerTo(r, QByteArray(4, '\0'))};
  });
  // Read before the timer call, so that the new request is sure to be counted on top of it.
  const int asked = server.requests().size();
  popup->onTimerRequest();
  ASSERT_TRUE(server.waitForRequests(asked + 1));
  // The wait above proves only that the request reached the server. This pause gives the empty
  // answer time to arrive and be handled.
  orvex::testing::settle(100);
  EXPECT_EQ(popup->records().size(), 1);
}

TEST_F(AfterTradePopup, TheLoopbackMarketHasAfterHoursTradesFor688001) {
  // No handler is installed here, so the records come from the loopback server's own data.
  auto popup = std::make_unique<CKcbAfterTradeDlg>(*context, star, nullptr);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return !popup->records().isEmpty(); }));
  EXPECT_EQ(popup->windowTitle(), "华兴源创(688001) 盘后交易图");
  EXPECT_EQ(popup->size(), QSize(500, 350));
  EXPECT_TRUE(popup->windowFlags() & Qt::FramelessWindowHint);
  const KCBDataEx& first = popup->records().first();
  // Takes the date off, then seconds and milliseconds: 150500000 / 100000 = 1505.
  EXPECT_EQ(first.time % 1000000000 / 100000, 1505);
  // Tick counts must run 1, 2, 3 without a gap or a repeat, which a kept duplicate would break.
  for (int i = 1; i < popup->records().size(); ++i)
    EXPECT_EQ(popup->records()[i].tickCount, i + 1) << "the repeated record is dropped";
  const auto request = server.requests().last();
  EXPECT_EQ(request.type, 10032);
  // The six characters of the code start after the first two bytes of the payload.
  EXPECT_EQ(request.payload.mid(2, 6), "688001");
}
