// Trade lines of the K-line chart: new take-profit and stop-loss lines and
// their reference line, cancelling and deleting them, moving a line onto
// its firing side, the one-second trigger and its "Entrust" messages, the
// draw-to-trade dialog's form, the line tag and the reference line's
// upkeep.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>

#include <cmath>
#include <cstring>

#include "common/controls/caption_bar.h"
#include "quote/chart/chart_letters.h"
#include "quote/comm/quote_comm.h"
#include "quote/facade/chart_records.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/kline/draw_trade_dlg.h"
#include "quote/kline/line_button.h"
#include "quote/kline/tests/kline_fixture.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/edit_ex.h"
#include "skin/skin_implement.h"
#include "testing/bus_observer.h"
#include "testing/dialog_responder.h"
#include "testing/wait.h"

using namespace Orvex;
using orvex::testing::BusObserver;
using orvex::testing::DialogResponder;

namespace {

constexpr short kMarket = 1;
const char kCode[] = "600000";
const char kOtherCode[] = "600036";

// A full-width chart of 600000 showing 60 day bars rising from 10.00 by
// 0.10, the stock's snapshot at a price the test sets.
class KLineTrade : public klinetest::KLineFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(startMarket());
    // The stock is filled in without registering its series, so no late
    // answer of the loopback server rewrites its snapshot.
    make(3);
    QObject::disconnect(context->ChartCache(), nullptr, kline, nullptr);
    QObject::disconnect(kline->recalcTimer, nullptr, kline, nullptr);
    comm = context->quoteLink().communicator();
    ASSERT_NE(comm, nullptr);
    QObject::disconnect(comm, nullptr, kline, nullptr);
    kline->fillStockData(stockOf(kMarket, kCode));
    ASSERT_TRUE(kline->hasStkInfo_);
    kline->wantedCount = 60;
    putBars(60);
    kline->InitRegion();
    ASSERT_TRUE(kline->CalcAllRatio(true, false));
    ASSERT_EQ(kline->firstItem, 0);
    kline->period = Period(4);
    setPrice(10.00);
    lines().clear();
  }
  void TearDown() override {
    if (context)
      lines().clear();
  }

  QVector<DRAWLINE>& lines() { return context->config().getAllDrawLineData(); }
  // The stock's snapshot in the communicator and the chart's copy of it;
  // the loopback server's pushes do not move it.
  void setPrice(double price, double previous = 10.00) {
    wanted = price;
    wantedPrevious = previous;
    if (!pinned) {
      pinned = true;
      QObject::connect(comm, &CQuoteComm::quoteChanged, &pin, [this] { pinPrice(); });
    }
    pinPrice();
    kline->OnlyfillStockData();
    ASSERT_DOUBLE_EQ(kline->snapshot_.nowPrice, price);
  }
  void pinPrice() {
    CurrStockDataEx s{};
    if (!comm->GetCurrStockDataEx(kline->currentStock().nkey, s))
      ADD_FAILURE() << "no snapshot of the stock";
    s.nowPrice = wanted;
    s.preClosePrice = wantedPrevious;
    comm->SetCurrStockDataEx(kline->currentStock(), s);
  }
  // The next modal dialog is confirmed with its OK button (or cancelled).
  void confirmNext(DialogResponder& responder, bool ok = true) {
    responder.act([ok](QDialog* d) {
      auto* trade = qobject_cast<CDrawTradeDlg*>(d);
      ASSERT_NE(trade, nullptr) << "not the draw-to-trade dialog";
      (ok ? trade->form().buttonOK : trade->form().buttonCancel)->click();
    });
  }
  int count(int kind) {
    return int(std::count_if(lines().cbegin(), lines().cend(), [kind](const DRAWLINE& l) { return l.nWay == kind; }));
  }
  const DRAWLINE* first(int kind) {
    for (const DRAWLINE& l : lines())
      if (l.nWay == kind)
        return &l;
    return nullptr;
  }
  // The shown bar whose centre lies nearest to x (panel coordinates).
  int barNearest(double x) const {
    int best = 0;
    for (int k = 1; k < kline->visibleCount; ++k)
      if (std::abs(kline->xPositions[k] - x) < std::abs(kline->xPositions[best] - x))
        best = k;
    return kline->firstItem + best;
  }
  int barOf(qint32 time) const {
    for (int i = 0; i < kline->itemCount; ++i)
      if (qint32(kline->bars[i].time) == time)
        return i;
    return -1;
  }
  // A trade line of the chart's stock (or another) at one price.
  DRAWLINE trade(int kind, double price, double orderPrice, int quantity, const char* code = kCode) {
    DRAWLINE l = newDrawLine();
    l.SetCode = kMarket;
    qstrncpy(l.Code, code, sizeof l.Code);
    qstrncpy(l.acCode, "STANDK", sizeof l.acCode);
    l.nPeriod = 4;
    l.nWay = kind;
    l.TimeS = qint32(kline->bars[20].time);
    l.TimeE = qint32(kline->bars[40].time);
    l.fPriceS = l.fPriceE = price;
    l.orderPrice = orderPrice;
    l.orderQuantity = quantity;
    return l;
  }

  CQuoteComm* comm = nullptr;
  QObject pin;
  bool pinned = false;
  double wanted = 0, wantedPrevious = 0;
};

// "止盈" and "止损" on a day and a 5-minute chart: the reference line at
// the last price and the trade line at the period's distance from it,
// both between the bars under a third and two thirds of the width.
TEST_F(KLineTrade, NewLinesSitAtThePeriodsDistance) {
  const struct {
    const char* name;
    int period;
    int kind;
    double price;
  } cases[] = {
      {"day take-profit", 4, DRAW_TAKE_PROFIT, 10.50},
      {"5-minute take-profit", 0, DRAW_TAKE_PROFIT, 10.20},
      {"5-minute stop-loss", 0, DRAW_STOP_LOSS, 9.80},
      {"week stop-loss", 5, DRAW_STOP_LOSS, 9.50},
      {"120-minute period field", 12, DRAW_TAKE_PROFIT, 10.50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lines().clear();
    kline->period = Period(c.period);
    DialogResponder responder;
    confirmNext(responder);
    kline->DoDrawTrade(c.kind);
    ASSERT_EQ(responder.seen().size(), 1);
    EXPECT_EQ(responder.seen()[0].title,
              QString::fromUtf8(c.kind == DRAW_TAKE_PROFIT ? "画图止盈   是否确认添加?" : "画图止损   是否确认添加?"));
    ASSERT_EQ(lines().size(), 2);
    const DRAWLINE& ref = lines()[0];
    const DRAWLINE& line = lines()[1];
    EXPECT_EQ(ref.nWay, DRAW_TRADE_REF);
    EXPECT_DOUBLE_EQ(ref.fPriceS, 10.00);
    EXPECT_DOUBLE_EQ(ref.fPriceE, 10.00);
    EXPECT_EQ(line.nWay, c.kind);
    EXPECT_DOUBLE_EQ(line.fPriceS, c.price);
    EXPECT_DOUBLE_EQ(line.fPriceE, c.price);
    EXPECT_DOUBLE_EQ(line.orderPrice, 10.00);
    EXPECT_EQ(line.orderQuantity, 100);
    EXPECT_EQ(line.nPeriod, c.period);
    EXPECT_STREQ(line.acCode, "STANDK");
    EXPECT_STREQ(line.Code, kCode);
    const int third = barNearest(kline->width() / 3), twoThirds = barNearest(kline->width() * 2 / 3);
    EXPECT_GT(twoThirds, third);
    for (const DRAWLINE* l : {&ref, &line}) {
      EXPECT_EQ(barOf(l->TimeS), third);
      EXPECT_EQ(barOf(l->TimeE), twoThirds);
    }
    const char* colour = c.kind == DRAW_TAKE_PROFIT ? "DrawTradeZy" : "DrawTradeZs";
    EXPECT_EQ(line.color, context->skin()->GetColor(QLatin1String(colour)).rgb());
    EXPECT_EQ(ref.color, context->skin()->GetColor(QStringLiteral("DrawTradeNow")).rgb());
    EXPECT_TRUE(kline->tradeLinesArmed);
  }
  ASSERT_NE(kline->tradeTimer, nullptr);
  EXPECT_TRUE(kline->tradeTimer->isActive());

  // Room for 300 bars, 60 drawn on the left: a third and two thirds of the
  // width hold no bar, so the lines span the thirds of the drawn bars.
  lines().clear();
  kline->period = Period(4);
  kline->wantedCount = 300;
  kline->InitRegion();
  ASSERT_TRUE(kline->CalcAllRatio(true, false));
  ASSERT_EQ(kline->firstItem, 0);
  ASSERT_LT(kline->xPositions.last() + 10, kline->width() / 3);
  DialogResponder responder;
  confirmNext(responder);
  kline->DoDrawTrade(DRAW_TAKE_PROFIT);
  ASSERT_EQ(lines().size(), 2);
  EXPECT_EQ(barOf(lines()[1].TimeS), 20);
  EXPECT_EQ(barOf(lines()[1].TimeE), 40);
  EXPECT_EQ(kline->tradeTimer->interval(), 1000);
}

// A break line: the button starts the tool, the drawn line goes through
// the dialog and gets its reference price on the newest bar; cancelled,
// it is gone.
TEST_F(KLineTrade, BreakLinesAreDrawnThroughTheDialog) {
  // The price window on a plain axis from 0 to 20.
  ChartRegion& r = kline->regions[0];
  kline->axisMode = 0;
  r.minValue = 0;
  r.maxValue = 20;
  r.scale = r.plotRect.height() / 20;
  auto at = [this](int bar, double v) {
    return QPointF(kline->itemX[bar], kline->GetYPosOfRegion(0, v, 0)) + kline->topLeft();
  };
  auto mouse = [this](QEvent::Type type, QPointF p, Qt::MouseButtons held) {
    QMouseEvent event(type, p, Qt::LeftButton, held, Qt::NoModifier);
    if (type == QEvent::MouseButtonPress)
      kline->mousePressEvent(&event);
    else if (type == QEvent::MouseMove)
      kline->mouseMoveEvent(&event);
    else
      kline->mouseReleaseEvent(&event);
  };
  const struct {
    int kind;
    bool ok;
    const char* title;
    const char* colour;
  } cases[] = {
      {DRAW_BREAK_UP, true, "上破买入   是否确认添加?", "DrawTradeSpm"},
      {DRAW_BREAK_DOWN, false, "下破卖出   是否确认添加?", "DrawTradeXpm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    lines().clear();
    kline->DoDrawTrade(c.kind);
    EXPECT_TRUE(kline->drawingMode);
    EXPECT_EQ(kline->GetSelfLine(), c.kind);
    EXPECT_FALSE(kline->tradeLinesArmed);
    DialogResponder responder;
    confirmNext(responder, c.ok);
    mouse(QEvent::MouseButtonPress, at(30, 12), Qt::LeftButton);
    mouse(QEvent::MouseMove, at(50, 14), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, at(50, 14), Qt::NoButton);
    ASSERT_EQ(responder.seen().size(), 1);
    EXPECT_EQ(responder.seen()[0].title, QString::fromUtf8(c.title));
    EXPECT_TRUE(kline->tradeLinesArmed);
    EXPECT_FALSE(kline->drawingMode);
    if (!c.ok) {
      EXPECT_TRUE(lines().isEmpty());
      continue;
    }
    ASSERT_EQ(lines().size(), 1) << "no reference line for a break line";
    const DRAWLINE& l = lines()[0];
    EXPECT_EQ(l.nWay, c.kind);
    EXPECT_EQ(l.color, context->skin()->GetColor(QLatin1String(c.colour)).rgb());
    EXPECT_DOUBLE_EQ(l.orderPrice, 10.00);
    EXPECT_EQ(l.orderQuantity, 100);
    const int a = barOf(l.TimeS), b = barOf(l.TimeE), n = kline->itemCount - 1;
    ASSERT_EQ(a, 30);
    ASSERT_EQ(b, 50);
    EXPECT_NEAR(l.referencePrice, (n - a) * (l.fPriceE - l.fPriceS) / (b - a) + l.fPriceS, 1e-9);
    EXPECT_GT(l.referencePrice, l.fPriceE);
  }
}

// One reference line however many lines; cancelling a new line removes
// it, and the reference line goes with the last take-profit or stop-loss.
TEST_F(KLineTrade, ReferenceLineLivesWithTheLevelLines) {
  DialogResponder responder;
  confirmNext(responder);
  kline->DoDrawTrade(DRAW_STOP_LOSS);
  confirmNext(responder);
  kline->DoDrawTrade(DRAW_STOP_LOSS);
  EXPECT_EQ(count(DRAW_TRADE_REF), 1) << "a second stop-loss adds no reference line";
  EXPECT_EQ(count(DRAW_STOP_LOSS), 2);

  // Cancelled: the new take-profit goes, the reference line stays.
  confirmNext(responder, false);
  kline->DoDrawTrade(DRAW_TAKE_PROFIT);
  EXPECT_EQ(count(DRAW_TAKE_PROFIT), 0);
  EXPECT_EQ(count(DRAW_TRADE_REF), 1);

  confirmNext(responder);
  kline->DoDrawTrade(DRAW_TAKE_PROFIT);
  ASSERT_EQ(lines().size(), 4);
  // Deleting through the tag: the question, then the selected line.
  auto remove = [&](int index, int answer) {
    kline->selfLineIndex = int16_t(index);
    kline->dragTime = lines()[index].TimeS;
    kline->dragY = 100;
    responder.answer(answer);
    kline->onTradeDelete();
    EXPECT_EQ(responder.seen().last().text, QStringLiteral("是否删除交易线?"));
  };
  remove(3, QMessageBox::No);
  EXPECT_EQ(count(DRAW_TAKE_PROFIT), 1) << "not deleted without Yes";
  remove(3, QMessageBox::Yes);
  EXPECT_EQ(count(DRAW_TAKE_PROFIT), 0);
  EXPECT_EQ(count(DRAW_TRADE_REF), 1) << "stop-loss lines are left";
  remove(2, QMessageBox::Yes);
  EXPECT_EQ(count(DRAW_TRADE_REF), 1);
  remove(1, QMessageBox::Yes);
  EXPECT_TRUE(lines().isEmpty()) << "the last level line takes the reference line along";

  // Cancelling the only line leaves nothing.
  confirmNext(responder, false);
  kline->DoDrawTrade(DRAW_TAKE_PROFIT);
  EXPECT_TRUE(lines().isEmpty());
  EXPECT_EQ(responder.pending(), 0);
}

// Nothing is made without a price, while overlays are shown or for kinds
// that are no trade lines.
TEST_F(KLineTrade, RefusedWithoutPriceOrWithOverlays) {
  const struct {
    const char* name;
    double price;
    bool overlay;
    int kind;
    const char* text;
  } cases[] = {
      {"no price yet", 0, false, DRAW_TAKE_PROFIT, "正在初始化...!"},
      {"overlaid stocks", 10, true, DRAW_STOP_LOSS, "叠加品种时不能画线!"},
      {"not a trade kind", 10, false, DRAW_SEGMENT, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setPrice(c.price);
    kline->hasOverlapedStock = c.overlay;
    DialogResponder responder;
    if (c.text)
      responder.answer(QMessageBox::Ok);
    kline->DoDrawTrade(c.kind);
    EXPECT_TRUE(lines().isEmpty());
    ASSERT_EQ(responder.seen().size(), c.text ? 1 : 0);
    if (c.text) {
      EXPECT_EQ(responder.seen()[0].text, QString::fromUtf8(c.text));
    }
    kline->hasOverlapedStock = false;
  }
}

// Moving a take-profit or stop-loss line one cent onto its firing side
// asks after a pause; any answer but Yes puts it back at the default
// distance from the last price.
TEST_F(KLineTrade, MovingOntoTheFiringSideAsks) {
  const struct {
    const char* name;
    int kind;
    double from;
    bool up;
    double last;
    int answer;  // -1: no question
    double after;
  } cases[] = {
      {"take-profit up to 10.50 under 10.60, No", DRAW_TAKE_PROFIT, 10.49, true, 10.60, QMessageBox::No, 11.13},
      {"take-profit up to 10.50 under 10.60, Yes", DRAW_TAKE_PROFIT, 10.49, true, 10.60, QMessageBox::Yes, 10.50},
      {"take-profit above the price", DRAW_TAKE_PROFIT, 10.70, true, 10.60, -1, 10.71},
      {"stop-loss up past the price, closed", DRAW_STOP_LOSS, 10.60, true, 10.60, QDialog::Rejected, 10.07},
      {"stop-loss below the price", DRAW_STOP_LOSS, 10.00, false, 10.60, -1, 9.99},
  };
  kline->tradeQuestionDelayMs = 300;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lines().clear();
    setPrice(c.last);
    lines().append(trade(c.kind, c.from, c.last, 100));
    kline->selfLineIndex = 0;
    kline->tradeLinesArmed = true;
    DialogResponder responder;
    bool armedWhileAsked = true;
    if (c.answer >= 0) {
      const int answer = c.answer;
      responder.act([&, answer](QDialog* d) {
        armedWhileAsked = kline->tradeLinesArmed;
        d->done(answer);
      });
    }
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(kline->TradeLineUp(c.up));
    ASSERT_EQ(responder.seen().size(), c.answer >= 0 ? 1 : 0);
    if (c.answer >= 0) {
      EXPECT_EQ(responder.seen()[0].text, QStringLiteral("设置会触发交易,是否继续修改参数?"));
      EXPECT_GE(clock.elapsed(), 300);
      EXPECT_FALSE(armedWhileAsked);
    }
    EXPECT_DOUBLE_EQ(lines()[0].fPriceS, c.after);
    EXPECT_DOUBLE_EQ(lines()[0].fPriceE, c.after);
    EXPECT_TRUE(kline->tradeLinesArmed);
  }
  // Only take-profit and stop-loss lines move by key.
  lines().clear();
  lines().append(trade(DRAW_BREAK_UP, 10.2, 10, 100));
  kline->selfLineIndex = 0;
  EXPECT_FALSE(kline->TradeLineUp(true));
  EXPECT_DOUBLE_EQ(lines()[0].fPriceS, 10.2);
  lines()[0].nWay = DRAW_SEGMENT;
  EXPECT_EQ(kline->IsTradeLineSel(), nullptr);
}

// The trigger: an armed line of the chart's stock with an order fires
// once, as an "Entrust" message pre-filling the trade side's order form.
TEST_F(KLineTrade, CrossedLinesSendOneEntrustEach) {
  BusObserver observer(context->RouterName());
  ASSERT_TRUE(observer.endpoint().subscribe("Global", "Trade"));
  orvex::testing::settle(100);
  DRAWLINE breakUp = trade(DRAW_BREAK_UP, 10.0, 10.25, 200);
  breakUp.referencePrice = 10.20;
  DRAWLINE breakDown = trade(DRAW_BREAK_DOWN, 10.0, 9.85, 400);
  breakDown.referencePrice = 9.90;
  const struct {
    const char* name;
    DRAWLINE line;
    double price;
    bool armed;
    int bs;  // -1: nothing sent
    const char* orderPrice;
    const char* quantity;
  } cases[] = {
      {"take-profit crossed upwards", trade(DRAW_TAKE_PROFIT, 10.50, 10.5, 300), 10.60, true, 0, "10.50", "300"},
      {"take-profit not reached", trade(DRAW_TAKE_PROFIT, 10.50, 10.5, 300), 10.50, true, -1, "", ""},
      {"stop-loss crossed downwards sells", trade(DRAW_STOP_LOSS, 9.80, 9.8, 500), 9.70, true, 0, "9.80", "500"},
      {"break-up buy", breakUp, 10.30, true, 1, "10.25", "200"},
      {"break-down sell", breakDown, 9.80, true, 0, "9.85", "400"},
      {"break line without reference", trade(DRAW_BREAK_UP, 10.0, 10.25, 200), 10.30, true, -1, "", ""},
      {"line read back without an order", trade(DRAW_TAKE_PROFIT, 10.50, 0, 0), 10.60, true, -1, "", ""},
      {"order without quantity", trade(DRAW_TAKE_PROFIT, 10.50, 10.5, 0), 10.60, true, -1, "", ""},
      {"another stock's line", trade(DRAW_TAKE_PROFIT, 10.50, 10.5, 300, kOtherCode), 10.60, true, -1, "", ""},
      {"disarmed", trade(DRAW_TAKE_PROFIT, 10.50, 10.5, 300), 10.60, false, -1, "", ""},
      {"no price", trade(DRAW_STOP_LOSS, 9.80, 9.8, 500), 0, true, -1, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lines().clear();
    lines().append(c.line);
    setPrice(c.price);
    kline->StartTrade(c.armed);
    observer.clear();
    // Many seconds on the same side.
    for (int tick = 0; tick < 5; ++tick)
      kline->onTimerTrade();
    if (c.bs >= 0) {
      ASSERT_TRUE(observer.waitForCount(1));
      EXPECT_EQ(lines()[0].triggerState, 2);
    }
    orvex::testing::settle(150);
    ASSERT_EQ(observer.count(), c.bs >= 0 ? 1 : 0);
    if (c.bs < 0) {
      EXPECT_EQ(lines()[0].triggerState, 0);
      continue;
    }
    const orvex::testing::BusMessage m = observer.messages().first();
    EXPECT_EQ(m.group, QByteArray("Global"));
    EXPECT_EQ(m.topic, QByteArray("Trade"));
    const QJsonObject o = QJsonDocument::fromJson(m.msg).object();
    EXPECT_EQ(o.value("cmd").toString(), QStringLiteral("Entrust"));
    EXPECT_EQ(o.value("bs").toInt(-1), c.bs);
    EXPECT_EQ(o.value("price").toString(), QLatin1String(c.orderPrice));
    EXPECT_EQ(o.value("vol").toString(), QLatin1String(c.quantity));
    EXPECT_EQ(o.value("flag").toInt(-1), 0);
    EXPECT_EQ(o.value("code").toString(), QLatin1String(kCode));
  }
}

// A line read back from the file fires only after the user confirmed it
// in the settings form, which offers a new line's order.
TEST_F(KLineTrade, ReloadedLineFiresAfterConfirmation) {
  BusObserver observer(context->RouterName());
  ASSERT_TRUE(observer.endpoint().subscribe("Global", "Trade"));
  orvex::testing::settle(100);
  lines().append(trade(DRAW_TAKE_PROFIT, 10.50, 0, 0));
  setPrice(10.60);
  kline->StartTrade(true);
  kline->onTimerTrade();
  orvex::testing::settle(150);
  EXPECT_EQ(observer.count(), 0);

  DialogResponder responder;
  // Cancelled: still nothing.
  responder.act([](QDialog* d) {
    auto* dlg = qobject_cast<CDrawTradeDlg*>(d);
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->modify());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("画图止盈"));
    EXPECT_EQ(dlg->form().editXDAmount->text(), QStringLiteral("100"));
    EXPECT_EQ(dlg->form().editXDPrice->text(), QStringLiteral("10.60"));
    dlg->form().buttonCancel->click();
  });
  EXPECT_TRUE(kline->OpenTradeSetDlg(0));
  kline->onTimerTrade();
  orvex::testing::settle(150);
  EXPECT_EQ(observer.count(), 0);
  EXPECT_EQ(lines()[0].orderQuantity, 0);

  responder.act([](QDialog* d) {
    auto* dlg = qobject_cast<CDrawTradeDlg*>(d);
    ASSERT_NE(dlg, nullptr);
    dlg->form().editXDAmount->setText(QStringLiteral("700"));
    dlg->form().buttonOK->click();
  });
  EXPECT_TRUE(kline->OpenTradeSetDlg(0));
  EXPECT_EQ(lines()[0].orderQuantity, 700);
  EXPECT_DOUBLE_EQ(lines()[0].orderPrice, 10.60);
  ASSERT_NE(kline->tradeTimer, nullptr) << "a confirmed line is watched";
  kline->onTimerTrade();
  ASSERT_TRUE(observer.waitForCount(1));
  const QJsonObject o = QJsonDocument::fromJson(observer.messages().first().msg).object();
  EXPECT_EQ(o.value("vol").toString(), QStringLiteral("700"));
  EXPECT_EQ(o.value("bs").toInt(-1), 0);
  EXPECT_FALSE(kline->OpenTradeSetDlg(5)) << "outside the list";
}

// The form: frameless, 329 x 322, its objects in place; titles and
// editing by kind; the quantity clamped on OK.
TEST_F(KLineTrade, DialogForm) {
  CDrawTradeDlg dlg(nullptr);
  dlg.SetKView(kline);
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("画图交易"));
  EXPECT_TRUE(dlg.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(dlg.size(), QSize(329, 322));
  EXPECT_EQ(dlg.objectName(), QStringLiteral("CDrawTradeDlg"));
  const Ui_CDrawTradeDlg& f = dlg.form();
  EXPECT_EQ(f.editXDPrice->geometry(), QRect(100, 142, 188, 31));
  EXPECT_EQ(f.editXDAmount->geometry(), QRect(100, 183, 211, 31));
  EXPECT_EQ(f.buttonOK->geometry(), QRect(33, 267, 111, 30));
  EXPECT_EQ(f.caption->geometry(), QRect(0, 0, 329, 30));
  EXPECT_TRUE(f.buttonSelect->isHidden());
  EXPECT_TRUE(f.comboXDType->isHidden());
  EXPECT_EQ(f.comboXDType->count(), 6);
  EXPECT_FALSE(f.editCode->isEnabled());
  EXPECT_EQ(f.editXDAmount->text(), QStringLiteral("100"));

  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  dlg.SetStockCode(stockOf(kMarket, kCode));
  EXPECT_EQ(f.editCode->text(), QStringLiteral("600000\t浦发银行"));
  QLocale::setDefault(before);
  EXPECT_EQ(f.editXDPrice->GetType(), CEditEx::EDIT_PRICE);
  EXPECT_EQ(f.editXDPrice->GetParam(), 2);
  EXPECT_EQ(f.editXDAmount->GetType(), CEditEx::EDIT_AMOUNT);
  EXPECT_EQ(f.editXDAmount->GetParam(), 7);
  dlg.SetPeriod(Period(-1));
  dlg.InsertTradeLine(DRAW_TAKE_PROFIT, 10.5, &kline->bars[0], &kline->bars[1]);
  EXPECT_EQ(lines().last().nPeriod, 4) << "a negative period is ignored";

  const struct {
    int kind;
    bool modify;
    const char* title;
    bool pricesEnabled;
    bool second;
    int width;
  } cases[] = {
      {DRAW_TAKE_PROFIT, false, "画图止盈   是否确认添加?", true, false, 190},
      {DRAW_STOP_LOSS, true, "画图止损", true, false, 190},
      {DRAW_BREAK_UP, false, "上破买入   是否确认添加?", false, true, 100},
      {DRAW_BREAK_DOWN, true, "下破卖出", false, true, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    dlg.SetModify(c.modify);
    dlg.InitData(c.kind);
    EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(c.title));
    EXPECT_EQ(f.caption->titleLabel() ? f.caption->titleLabel()->text() : dlg.windowTitle(), dlg.windowTitle());
    EXPECT_EQ(f.editPrice->isEnabled(), c.pricesEnabled);
    EXPECT_EQ(f.editPrice2->isEnabled(), c.pricesEnabled);
    EXPECT_EQ(f.editPrice2->isHidden(), !c.second);
    EXPECT_EQ(f.editPrice->size(), QSize(c.width, 30));
  }

  const struct {
    const char* typed;
    int quantity;
  } amounts[] = {{"-5", 1}, {"2000000", 1000000}, {"1000000", 1000000}, {"300", 300}};
  for (const auto& a : amounts) {
    SCOPED_TRACE(a.typed);
    f.editXDAmount->setText(QLatin1String(a.typed));
    f.editXDPrice->setText(QStringLiteral("10.55"));
    f.editPrice->setText(QStringLiteral("10.40"));
    dlg.OnClickedOK();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.orderQuantity(), a.quantity);
    EXPECT_EQ(f.editXDAmount->text(), QString::number(a.quantity)) << "the clamped value is shown";
    EXPECT_DOUBLE_EQ(dlg.orderPrice(), 10.55);
    EXPECT_DOUBLE_EQ(dlg.linePrice(), 10.40);
  }
}

// The dialog's list helpers: the first reference line, the reference
// line's removal and clearing every trade line of every stock.
TEST_F(KLineTrade, ListHelpers) {
  QVector<DRAWLINE>& all = lines();
  DRAWLINE segment = trade(DRAW_SEGMENT, 10, 0, 0);
  all << segment << trade(DRAW_TRADE_REF, 10, 0, 0, kOtherCode) << trade(DRAW_TRADE_REF, 11, 0, 0)
      << trade(DRAW_BREAK_DOWN, 9, 9, 100);
  ASSERT_EQ(CDrawTradeDlg::GetNowLine(all), &all[1]);
  // Without a take-profit or stop-loss line the last reference line goes.
  CDrawTradeDlg::CheckTradeNowLine(all);
  ASSERT_EQ(all.size(), 3);
  EXPECT_DOUBLE_EQ(all[1].fPriceS, 10);
  all << trade(DRAW_STOP_LOSS, 9, 9, 100) << trade(DRAW_TAKE_PROFIT, 11, 11, 100, kOtherCode);
  CDrawTradeDlg::CheckTradeNowLine(all);
  EXPECT_EQ(all.size(), 5) << "kept while a level line exists";
  CDrawTradeDlg dlg(nullptr);
  dlg.SetKView(kline);
  dlg.ClearLines();
  ASSERT_EQ(all.size(), 1);
  EXPECT_TRUE(all[0] == segment);
  EXPECT_EQ(CDrawTradeDlg::GetNowLine(all), nullptr);
}

// The reference line follows this stock's last price on every update;
// another stock's stays.
TEST_F(KLineTrade, ReferenceLineFollowsThePrice) {
  DialogResponder responder;
  confirmNext(responder);
  kline->DoDrawTrade(DRAW_TAKE_PROFIT);
  ASSERT_NE(first(DRAW_TRADE_REF), nullptr);
  setPrice(10.37);
  kline->ProcessUpdate();
  EXPECT_DOUBLE_EQ(first(DRAW_TRADE_REF)->fPriceS, 10.37);
  EXPECT_DOUBLE_EQ(first(DRAW_TRADE_REF)->fPriceE, 10.37);
  qstrncpy(lines()[0].Code, kOtherCode, sizeof lines()[0].Code);
  setPrice(10.44);
  kline->ProcessUpdate();
  EXPECT_DOUBLE_EQ(first(DRAW_TRADE_REF)->fPriceS, 10.37);
}

// The buttons and the tag: made hidden by create, toggled; the tag shows
// the selected trade line and its delete button asks first.
TEST_F(KLineTrade, ButtonsAndTag) {
  const char* texts[] = {"止盈", "止损", "上破买", "下破卖"};
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(kline->tradeButtons[i], nullptr);
    EXPECT_EQ(kline->tradeButtons[i]->text(), QString::fromUtf8(texts[i]));
    EXPECT_TRUE(kline->tradeButtons[i]->isHidden());
    EXPECT_EQ(kline->tradeButtons[i]->size(), QSize(60, 20));
  }
  kline->OnShowTrade();
  EXPECT_FALSE(kline->tradeButtons[2]->isHidden());
  kline->OnShowTrade();
  EXPECT_TRUE(kline->tradeButtons[2]->isHidden());

  ASSERT_NE(kline->lineTag, nullptr);
  EXPECT_TRUE(kline->lineTag->isHidden());
  EXPECT_TRUE(kline->LineButtonRect().isEmpty());
  lines().append(trade(DRAW_TAKE_PROFIT, 10.50, 10.5, 100));
  kline->selfLineIndex = 0;
  kline->SetLineButton();
  EXPECT_FALSE(kline->lineTag->isHidden());
  EXPECT_EQ(kline->lineTag->GetInfo(), QStringLiteral("止盈：10.50 5.00%"));
  const QPointF centre = (kline->UTransToPoint(0, 0) + kline->UTransToPoint(0, 1)) / 2;
  EXPECT_EQ(kline->LineButtonRect().topLeft(), QPointF(int(centre.x() - 60), int(centre.y() - 15)));
  // Its delete button: the question, then the selected line goes.
  kline->dragTime = lines()[0].TimeS;
  kline->dragY = 100;
  DialogResponder responder;
  responder.answer(QMessageBox::Yes);
  kline->lineTag->deleteButton()->click();
  ASSERT_EQ(responder.seen().size(), 1);
  EXPECT_EQ(responder.seen()[0].text, QStringLiteral("是否删除交易线?"));
  EXPECT_TRUE(lines().isEmpty());
  EXPECT_TRUE(kline->lineTag->isHidden());
  // A plain line gets no tag.
  lines().append(trade(DRAW_SEGMENT, 10.5, 0, 0));
  kline->selfLineIndex = 0;
  kline->SetLineButton();
  EXPECT_TRUE(kline->lineTag->isHidden());
}

// English texts of the dialog.
TEST_F(KLineTrade, EnglishDialog) {
  QTranslator english;
  ASSERT_TRUE(english.load(QStringLiteral(":/QM/en_US/orvex_kline.qm")));
  QCoreApplication::installTranslator(&english);
  {
    CDrawTradeDlg dlg(nullptr);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Chart Trade"));
    EXPECT_EQ(dlg.form().buttonOK->text(), QStringLiteral("OK"));
    EXPECT_EQ(dlg.form().label_4->text(), QStringLiteral("Order price"));
    dlg.InitData(DRAW_TAKE_PROFIT);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Take-profit line   Add this line?"));
  }
  QCoreApplication::removeTranslator(&english);
}

// The dialog and a chart of the stock's own bars with trade lines, the
// trade buttons and the tag, in both skins, for the eye.
TEST_F(KLineTrade, Screenshots) {
  QDir().mkpath(SCREENSHOT_DIR);
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  host->show();
  for (const char* skin : {"dark", "light"}) {
    SCOPED_TRACE(skin);
    lines().clear();
    ASSERT_TRUE(context->skin()->ChangeSkin(QString::fromLatin1(skin)));
    make(2);
    show(kMarket, kCode);
    const int calcs = kline->calcs;
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return kline->calcs > calcs; }));
    ASSERT_GT(kline->itemCount, 0);
    // The newest bar's close as last price, the one before as previous close.
    auto onCents = [](double v) { return std::round(v * 100) / 100; };
    setPrice(onCents(kline->bars[kline->itemCount - 1].close), onCents(kline->bars[kline->itemCount - 2].close));
    DialogResponder responder;
    const QString name = QStringLiteral(SCREENSHOT_DIR "/kline_trade_dialog_%1.png").arg(QLatin1String(skin));
    responder.act([name](QDialog* d) {
      EXPECT_TRUE(d->grab().save(name));
      qobject_cast<CDrawTradeDlg*>(d)->form().buttonOK->click();
    });
    kline->DoDrawTrade(DRAW_TAKE_PROFIT);
    confirmNext(responder);
    kline->DoDrawTrade(DRAW_STOP_LOSS);
    ASSERT_EQ(lines().size(), 3);
    kline->OnShowTrade();
    QImage image(host->size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    kline->needLayout = kline->needRatio = true;
    kline->paintEvent(painter);
    // Selected after a paint, as a click would.
    kline->selfLineIndex = 1;
    kline->SetLineButton();
    ASSERT_FALSE(kline->LineButtonRect().isEmpty());
    EXPECT_TRUE(kline->regions[0].plotRect.contains(kline->LineButtonRect().center()));
    kline->paintEvent(painter);
    for (QWidget* w : host->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (!w->isHidden())
        w->render(&painter, w->pos());
    painter.end();
    EXPECT_TRUE(image.save(QStringLiteral(SCREENSHOT_DIR "/kline_trade_lines_%1.png").arg(QLatin1String(skin))));
  }
  host->hide();
  QLocale::setDefault(before);
}

}  // namespace
