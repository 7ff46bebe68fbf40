// The market panorama (kind 640) and its location card: the request, the
// grid's geometry from the record count, cell colours, clicks, the double
// click that opens a view, the watch-list marks, the locate dialog, the
// card's painting and screenshots in both skins.
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <climits>
#include <cmath>
#include <cstring>
#include <mutex>

#include "quote/comm/comm_settings.h"
#include "quote/comm/panel_load.h"
#include "quote/facade/widgets/switch_ex.h"
#include "quote/panels/moneymap/money_map_panel.h"
#include "quote/panels/panorama/location_gegu.h"
#include "quote/panels/panorama/panorama_gps.h"
#include "quote/panels/panorama/panorama_node.h"
#include "quote/panels/tests/panel_fixture.h"
#include "quote/panels/tests/quote_answer.h"
#include "quote/services/context/stock_json.h"
#include "skin/skin_implement.h"
#include "testing/dialog_responder.h"
#include "testing/recording_painter.h"
#include "testing/wait.h"

using namespace Orvex;
using orvex::testing::BusObserver;
using orvex::testing::DialogResponder;
using orvex::testing::RecordingDevice;

namespace {

QString rectText(const QRectF& r) {
  return QString("(%1,%2,%3,%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The struct starts zeroed and strncpy copies at most one byte less than the array holds, so the
// code stays terminated even when it is cut.
strategy_zb_data record(qint8 setcode, const char* code, double value, double price, double change) {
  strategy_zb_data r{};
  r.stock.setcode = setcode;
  std::strncpy(r.stock.code, code, sizeof r.stock.code - 1);
  r.value = value;
  r.price = price;
  r.change = change;
  return r;
}

// Stands for "as many as there are". A plain -1 would be a poor choice, because tests announce
// negative counts such as -5 on purpose.
constexpr int kTheirCount = INT_MIN;

// A 1733 body announcing `count` records (by default as many as it holds).
QByteArray indicatorAnswer(const QVector<strategy_zb_data>& records, int count = kTheirCount) {
  // The body is two zero bytes, a 16-bit count, then the records copied raw at 57 bytes each, so
  // strategy_zb_data has to be exactly that large. Three records announced as 100 give 4 + 171
  // bytes and a count that points far past the end.
  QByteArray body(2, '\0');
  body += panelstest::bytesOf<qint16>(qint16(count == kTheirCount ? records.size() : count));
  body += QByteArray(reinterpret_cast<const char*>(records.constData()), records.size() * 57);
  return body;
}

// Codes run up from 600000, so each cell can be told apart, while the values repeat 0 to 99.
QVector<strategy_zb_data> many(int n) {
  QVector<strategy_zb_data> out;
  for (int i = 0; i < n; ++i)
    out << record(1, QByteArray::number(600000 + i).constData(), i % 100, 10, 1);
  return out;
}

// Column 14 grades a change around key 4: 5 still gives 6 while 5.01 gives 7, and on the falling
// side -1.5 gives 3, -2 gives 2 and -5 gives 1. Column 365 grades a score, where 96 gives 7 and 20
// gives 1. There -1, which is also the value of a node without a record, gives the middle key 4.
TEST(PanoramaNode, ColoursByChangeOrGrade) {
  const struct {
    double value;
    int column;
    int key;
  } cases[] = {{5, 14, 6},  {5.01, 14, 7}, {2, 14, 5},  {0, 14, 4},  {-2, 14, 2}, {-5, 14, 1},
               {-1.5, 14, 3}, {96, 365, 7}, {20, 365, 1}, {-1, 365, 4}, {-1, 0, 4}};
  for (const auto& c : cases)
    EXPECT_EQ(CPanoramaNode::GetBgColor(c.value, c.column), QString("MoneyMapColor%1").arg(c.key))
        << c.value << " " << c.column;
  CPanoramaNode empty(nullptr);
  EXPECT_EQ(empty.m_value, -1);
  EXPECT_FALSE(empty.hasRecord());
  empty.SetStatus(2);
  // 7 is not accepted as a status, so the 2 set before stays.
  empty.SetStatus(7);
  EXPECT_EQ(empty.status(), 2);
}

// A connected panorama in a shown host of 1200 x 800 in screen group
// "screen".
class Panorama : public panelstest::PanelFixture {
 protected:
  // The request handler has to be in place before createPanel, because a new panel sends its first
  // request by itself. The shortened waits need no undoing here: the base TearDown puts the saved
  // settings back. With one retry, a failed load costs two requests.
  void SetUp() override {
    PanelFixture::SetUp();
    CommSettings& settings = commSettings();
    settings.panelRetries = 1;
    settings.panelRetryPause = std::chrono::milliseconds(10);
    settings.panelAnswerWait = std::chrono::milliseconds(400);
    connectMarket();
    // The market's indicators unless a test gives an answer of its own.
    server.onRequest(1733, [this](const orvex::testing::QuoteRequestFrame& r) {
      // Shared with answerWith, which may change the given fields while the server is answering.
      std::lock_guard<std::mutex> hold(answerLock);
      orvex::testing::QuoteAnswerFrame a =
          orvex::testing::answerTo(r, given ? givenBody : market->strategyIndicators(r.payload));
      if (given)
        a.type = givenType;
      return QList<orvex::testing::QuoteAnswerFrame>{a};
    });
    host = std::make_unique<COrvexWidget>(*context, nullptr, nullptr);
    host->setScreenGroup("screen");
    host->resize(1200, 800);
    ASSERT_TRUE(host->createPanel(640, 0, nullptr));
    gps = static_cast<CPanoramaGPS*>(host->panel());
    host->show();
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return !gps->records().isEmpty(); }));
  }
  void TearDown() override {
    // The panel works on the context, so the host goes before the base class releases the context.
    host.reset();
    PanelFixture::TearDown();
  }
  // The server answers the panel's next request (and its retries) with
  // `body` as `type`; returns once the load has ended.
  void answerWith(qint32 type, const QByteArray& body) {
    {
      // Held for the assignments alone: if it were kept during the wait below, the handler could
      // not take it and no answer would come. Once set, given stays true, so the market's own
      // indicators don't return within the test.
      std::lock_guard<std::mutex> hold(answerLock);
      given = true;
      givenType = type;
      givenBody = body;
    }
    gps->ReqData(gps->column());
    // ReqData has to enter the loading state before it returns, or this wait would end at once. A
    // failed ASSERT leaves this helper but not the test that called it.
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return !gps->indicatorLoad().isLoading(); }));
  }
  void answer(const QVector<strategy_zb_data>& records, int count = kTheirCount) {
    answerWith(1733, indicatorAnswer(records, count));
  }
  // The 1733 requests the server saw, as "domain,column,start,count,order".
  QStringList indicatorRequests() { return panelstest::requestValues(server, 1733); }
  // Calls the panel's handlers directly with panel coordinates, so a double click arrives here
  // without the press that Qt would deliver before it.
  void press(QPointF at, QEvent::Type type = QEvent::MouseButtonPress) {
    QMouseEvent event(type, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    if (type == QEvent::MouseButtonDblClick)
      gps->mouseDoubleClickEvent(&event);
    else
      gps->mousePressEvent(&event);
  }

  std::unique_ptr<COrvexWidget> host;
  CPanoramaGPS* gps = nullptr;
  std::mutex answerLock;
  bool given = false;
  qint32 givenType = 1733;
  QByteArray givenBody;
};

TEST_F(Panorama, FirstRequestIsShanghaiProfitability) {
  EXPECT_EQ(indicatorRequests(), QStringList{"0,365,0,10000,1"});
  EXPECT_TRUE(gps->titleLabel()->text().endsWith("-盈利能力")) << gps->titleLabel()->text().toStdString();
  EXPECT_EQ(gps->column(), 365);
  EXPECT_EQ(gps->indicatorBox()->count(), 7);
  // The loopback market's Shanghai A shares, in its order, with their scores.
  const auto expected = market->domainStocks(0);
  // Checked with ASSERT because the loop indexes the records by the expected count. Comparing nkey
  // shows that a cell holds the same stock as ParseStock finds for the code.
  ASSERT_EQ(gps->records().size(), expected.size());
  for (int i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(QByteArray(gps->records()[i].stock.code), expected[i].code);
    EXPECT_DOUBLE_EQ(gps->records()[i].value, market->indicatorValue(expected[i], 365));
    EXPECT_EQ(qint64(gps->nodes()[i]->m_stock.nkey), qint64(stock(1, expected[i].code.constData()).nkey));
  }
  // The change indicator asks again, and so does another domain.
  gps->indicatorBox()->setCurrentIndex(0);
  // Three requests are expected: the one from SetUp, column 14 in domain 0, then column 14 in
  // domain 13. The last shows that the chosen indicator outlives a change of domain.
  gps->OnSwitchContentAction(13);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return indicatorRequests().size() == 3; }));
  EXPECT_EQ(indicatorRequests().mid(1), QStringList({"0,14,0,10000,1", "13,14,0,10000,1"}));
  EXPECT_TRUE(gps->titleLabel()->text().endsWith("-涨跌幅"));
}

TEST_F(Panorama, BlockDomainsAreNamedAfterTheirBlock) {
  gps->OnSwitchContentAction(201);
  EXPECT_EQ(gps->GetDomainStr(), "酿酒");
  gps->OnSwitchContentAction(300);
  EXPECT_EQ(gps->GetDomainStr(), "芯片");
  // The name follows the switch at once, but the records change with the server's answer and have
  // to be waited for.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return gps->records().size() == market->domainStocks(300).size(); }));
  gps->OnSwitchContentAction(399);  // no such concept block: the table's name (none)
  EXPECT_EQ(gps->GetDomainStr(), context->config().getGPType().value(399));
}

TEST_F(Panorama, GridFollowsTheRecordCount) {
  answer(many(150));
  // 12 columns of 100 pixels and 13 rows make 156 cells, so the last six stay blank. The rows
  // share the 743 pixels between the top at 37 and the switch bar at 780, and 743 / 13 is 57.1538.
  EXPECT_EQ(gps->columns(), 12);
  EXPECT_EQ(gps->rows(), 13);
  ASSERT_EQ(gps->nodes().size(), 156);
  EXPECT_EQ(rectText(gps->nodes()[0]->m_rect), "(0,37,100,57.1538)");
  EXPECT_TRUE(gps->nodes()[149]->hasRecord());
  EXPECT_FALSE(gps->nodes()[150]->hasRecord());
  EXPECT_EQ(gps->switchBar()->geometry(), QRect(0, 780, 680, 20));

  answer(many(4500));
  // 80 x 50 gives 4000 cells, so 500 of the 4500 records have no cell, yet records() keeps them.
  EXPECT_EQ(gps->columns(), 80);
  EXPECT_EQ(gps->rows(), 50);
  EXPECT_EQ(gps->nodes().size(), 4000);
  EXPECT_EQ(gps->records().size(), 4500);
  host->resize(1200, 60);  // a short panel gets no more rows than the records need
  EXPECT_EQ(gps->rows(), 50);
  host->resize(1200, 800);

  // A count past the body or below 0 is a failed load: asked again, then
  // the grid is emptied, not filled with part of the answer.
  for (int count : {100, -5}) {
    const int before = indicatorRequests().size();
    // Three records are sent, so 100 runs past the body and -5 is no size at all. Each case costs
    // the first request plus one retry, which makes before + 2.
    answer(many(3), count);
    EXPECT_TRUE(gps->indicatorLoad().isFailed()) << count;
    EXPECT_EQ(indicatorRequests().size(), before + 1 + commSettings().panelRetries) << count;
    EXPECT_EQ(gps->records().size(), 0) << count;
  }
  // 1200 / 200 is 6. The empty answer that follows gives the same six columns but counts as
  // loaded, which tells it apart from a failure.
  EXPECT_EQ(gps->columns(), 6);  // no records: 200-wide cells
  answer({});
  EXPECT_TRUE(gps->indicatorLoad().isLoaded());
  EXPECT_EQ(gps->columns(), 6);

  // No room for a row: nothing laid out.
  answer(many(10));
  // The 37 pixels above the grid and the 20 of the bar already exceed a height of 50. The height
  // of 60 used earlier still left 3 pixels, enough to keep its rows.
  host->resize(1200, 50);
  EXPECT_EQ(gps->rows(), 0);
  EXPECT_TRUE(gps->nodes().isEmpty());
  host->resize(520, 300);
  // The bar was 680 wide in the 1200-wide panel; here it is cut to the panel's 520 and still sits
  // in the bottom 20 pixels.
  EXPECT_EQ(gps->switchBar()->geometry(), QRect(0, 280, 520, 20));
  // Another answer type is no answer: the failed state, over no cells.
  host->resize(1200, 800);
  // The body itself is well formed, so the type 2015 is the sole reason for the failure.
  answerWith(2015, indicatorAnswer(many(10)));
  EXPECT_TRUE(gps->indicatorLoad().isFailed());
  EXPECT_TRUE(gps->records().isEmpty());
  RecordingDevice device(QSize(1200, 800));
  QPainter painter(&device);
  gps->paintEvent(painter);
  painter.end();
  QStringList drawn;
  for (const auto& r : device.recordsOf(RecordingDevice::Kind::Text))
    drawn << r.text;
  EXPECT_TRUE(drawn.contains(CPanelLoad::failedText())) << drawn.join('|').toStdString();
}

TEST_F(Panorama, AClickShowsTheCardAndADoubleClickOpensTheView) {
  answer({record(1, "600000", 96, 10.5, 2.5), record(1, "600036", 20, 35, -1), record(0, "000001", -1, 0, 0),
          record(1, "600519", 50, 1700, 0)});
  // Four records make a 2 x 2 grid with cells 600 wide, so nodes 1 and 3 are the right-hand ones.
  ASSERT_EQ(gps->columns(), 2);
  press(gps->nodes()[1]->m_rect.center());
  EXPECT_EQ(gps->selected(), 1);
  EXPECT_EQ(gps->nodes()[1]->status(), 1);
  ASSERT_TRUE(gps->popup()->isVisible());
  EXPECT_EQ(gps->popup()->code(), "600036");
  EXPECT_EQ(gps->popup()->name(), "招商银行");
  EXPECT_EQ(gps->popup()->place(), 2);
  EXPECT_EQ(gps->popup()->indicator(), "盈利能力");
  // The right-hand cell's card opens to its left, bottom edges aligned
  // below the middle.
  const QRectF cell = gps->nodes()[1]->m_rect;
  // The cell starts at x 600 and the card is 200 wide, so the card goes to x 400, level with the
  // cell's top at 37.
  EXPECT_EQ(gps->popup()->pos(), QPoint(int(cell.x() - 200), int(cell.y())));
  press(gps->nodes()[3]->m_rect.center());
  EXPECT_EQ(gps->nodes()[1]->status(), 0);
  const QRectF low = gps->nodes()[3]->m_rect;
  // The lower row starts at 408.5 and is 371.5 high, so y is int(408 - 165 + 371.5) = 614. The
  // inner int matters: without it the sum would be 615.
  EXPECT_EQ(gps->popup()->pos(), QPoint(int(low.x() - 200), int(int(low.y()) - 165 + low.height())));
  press(QPointF(5, 5));  // above the grid
  EXPECT_EQ(gps->selected(), -1);
  EXPECT_FALSE(gps->popup()->isVisible());

  BusObserver observer(context->RouterName());
  ASSERT_TRUE(observer.endpoint().subscribe("screen", "SwitchView"));
  // The observer has to be receiving before the double click, or the message could be missed. The
  // helper also clears its pings, so that first() below is the panel's message.
  ASSERT_TRUE(panelstest::waitUntilListening(observer, context->RouterName(), "screen", "SwitchView"));
  press(gps->nodes()[3]->m_rect.center(), QEvent::MouseButtonDblClick);
  ASSERT_TRUE(observer.waitForCount(1));
  const QString list = R"([{"code":"600000","setcode":1},{"code":"600036","setcode":1},)"
                       R"({"code":"000001","setcode":0},{"code":"600519","setcode":1}])";
  // Key 6001 holds the stock of the cell that was hit and key 6003 the stocks of the whole grid in
  // record order. The comparison is by text, so the order of the JSON keys counts too.
  EXPECT_EQ(QString::fromUtf8(observer.messages().first().msg),
            R"({"attrs":[{"key":6001,"value":{"code":"600519","setcode":1}},{"key":6003,"value":)" + list + "}],\"type\":2}");
  EXPECT_EQ(QString::fromLatin1(context->currentStock().code), "600519");
}

TEST_F(Panorama, WatchListMarksAndItsMessage) {
  answer({record(1, "600000", 96, 10.5, 2.5), record(1, "600036", 20, 35, -1)});
  DialogResponder responder;
  // Queued beforehand, because the message box opens and closes inside showMyChoiseStock.
  responder.answer(QMessageBox::Ok);
  // Each call toggles the mode, even when there is nothing to mark: the first turns it on and
  // shows the message, the second turns it off silently, and the third, after 600036 was added,
  // turns it on with index 1 marked and no further message.
  gps->showMyChoiseStock();
  ASSERT_EQ(responder.seen().size(), 1);
  EXPECT_EQ(responder.seen().first().text, "该界面没有自选股!");
  EXPECT_TRUE(gps->watchListMode());
  gps->showMyChoiseStock();
  EXPECT_FALSE(gps->watchListMode());
  const tagCodeWithMultiNames cmb = stock(1, "600036");
  ASSERT_TRUE(comm().AddZXG(&cmb, 1, -1));
  gps->showMyChoiseStock();
  EXPECT_EQ(gps->marked(), QVector<int>{1});
  EXPECT_TRUE(gps->watchListMode());
  EXPECT_EQ(responder.seen().size(), 1);
  // Marked cells are drawn again, enlarged, with their code in blue.
  RecordingDevice device(QSize(1200, 800));
  QPainter painter(&device);
  gps->paintEvent(painter);
  painter.end();
  QString texts;
  for (const auto& r : device.recordsOf(RecordingDevice::Kind::Text))
    texts += r.text + "|";
  // Once from the ordinary cell and once from the enlarged one.
  EXPECT_EQ(texts.count("600036"), 2) << texts.toStdString();
  EXPECT_TRUE(texts.contains("招商银行"));  // a high marked cell names the stock
}

TEST_F(Panorama, LocateFindsACodeOrSaysSo) {
  answer({record(1, "600000", 96, 10.5, 2.5), record(1, "600036", 20, 35, -1)});
  DialogResponder responder;
  bool stayedOpen = false;
  // Runs while the locate dialog is open. The first click on the button brings up a message box
  // from within this function, and the reply queued after it closes that box. The second click
  // finds the code and lets showGegu return.
  responder.act([&](QDialog* dialog) {
    EXPECT_EQ(dialog->size(), QSize(213, 117));
    EXPECT_EQ(dialog->windowTitle(), "定位个股");
    auto* edit = dialog->findChild<QLineEdit*>();
    QPushButton* ok = nullptr;
    for (auto* b : dialog->findChildren<QPushButton*>())
      if (b->text() == "确定")
        ok = b;
    ASSERT_TRUE(edit && ok);
    edit->setText("999999");
    ok->click();  // answered below; the dialog stays
    stayedOpen = dialog->isVisible();
    edit->setText("600036");
    ok->click();
  });
  responder.answer(QMessageBox::Ok);
  gps->showGegu();
  EXPECT_TRUE(stayedOpen);
  // The first entry is the locate dialog itself, the second the message box for 999999.
  ASSERT_EQ(responder.seen().size(), 2);
  EXPECT_EQ(responder.seen()[1].text, "该市场没有此个股!");
  EXPECT_EQ(gps->selected(), 1);
  EXPECT_EQ(gps->popup()->code(), "600036");
  // Locating by stock, present and absent.
  gps->LocateStock(stock(1, "600000"));
  EXPECT_EQ(gps->selected(), 0);
  responder.answer(QMessageBox::Ok);
  // A miss also drops the selection that the previous call had put on cell 0.
  gps->LocateStock(stock(1, "601398"));
  EXPECT_EQ(gps->selected(), -1);
  EXPECT_EQ(responder.seen().last().text, "该市场没有此个股!");
}

TEST_F(Panorama, AReplacedPanelTakesItsWidgetsAlong) {
  // A QPointer turns null when its object is destroyed, so these show whether a widget outlives
  // the panel it belonged to.
  QPointer<QWidget> bar = gps->switchBar(), card = gps->popup(), box = gps->indicatorBox();
  ASSERT_TRUE(host->createPanel(36, 0, nullptr));  // a money map in its place
  // Objects released with deleteLater go when their DeferredDelete event is handled. The test runs
  // no event loop of its own at this point, so the events are delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(!bar && !card && !box);
  auto* map = host->panel();
  QPointer<QWidget> mapBar = static_cast<CMoneyMapPanel*>(map)->bar();
  ASSERT_TRUE(mapBar);
  ASSERT_TRUE(host->createPanel(640, 0, nullptr));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(mapBar);
  EXPECT_NE(host->panel(), map);
}

// The texts and images a card paints.
QStringList cardPaint(LocationGegu& card) {
  // The device has the card's own size. Items are kept in drawing order, with images noted by
  // rectangle, so a test can look for a picture at a known place.
  RecordingDevice device(QSize(200, 165));
  card.render(&device);
  QStringList out;
  for (const auto& r : device.records()) {
    if (r.kind == RecordingDevice::Kind::Text)
      out << r.text;
    if (r.kind == RecordingDevice::Kind::Image)
      out << QString("image %1").arg(rectText(r.rect));
    if (r.kind == RecordingDevice::Kind::Line)
      out << "line";
  }
  return out;
}

TEST_F(Panorama, TheCardShowsPriceChangeAndGrade) {
  LocationGegu card(nullptr, context->skin());
  EXPECT_EQ(card.size(), QSize(200, 165));
  // With a price of 0, both price and change show as "--", and neither the line nor the image at
  // (150,28) is drawn. The badge depends on the score and not on the price, so 96 still gives A.
  card.getStkInfo("浦发银行", "600000", 0, 0, 3, "成长能力", 96);
  QStringList drawn = cardPaint(card);
  EXPECT_EQ(drawn.filter("--").size(), 2) << drawn.join('|').toStdString();
  EXPECT_FALSE(drawn.contains("line"));
  EXPECT_EQ(drawn.filter(QRegularExpression("^image \\(150,28")).size(), 0);
  EXPECT_TRUE(drawn.contains("A"));
  // A change of 0 with a real price is shown as a value: 0.00%, the line and the 16 x 16 image all
  // appear.
  card.getStkInfo("浦发银行", "600000", 10.5, 0, 3, "涨跌幅", 20);
  drawn = cardPaint(card);
  EXPECT_TRUE(drawn.contains("line"));
  EXPECT_TRUE(drawn.contains("10.50"));
  EXPECT_TRUE(drawn.contains("0.00%"));
  EXPECT_EQ(drawn.filter(QRegularExpression("^image \\(150,28,16,16\\)")).size(), 1);
  EXPECT_FALSE(drawn.contains("G"));  // no badge for the change
}

TEST_F(Panorama, Screenshots) {
  QDir().mkpath(SCREENSHOT_DIR);
  for (const char* skin : {"dark", "light"}) {
    ASSERT_TRUE(context->skin()->ChangeSkin(skin));
    host->resize(900, 560);
    gps->OnSwitchContentAction(6);
    // The switch drops the cells; the answer brings them back.
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return gps->nodes().size() > 2; }));
    ASSERT_EQ(gps->records().size(), market->domainStocks(6).size());
    press(gps->nodes()[2]->m_rect.center());
    ASSERT_TRUE(gps->popup()->isVisible());
    orvex::testing::settle(100);
    const QImage image = host->grab().toImage();
    ASSERT_TRUE(image.save(QStringLiteral(SCREENSHOT_DIR "/panorama_%1.png").arg(skin)));
    // A cell shows its colour beside its code.
    const CPanoramaNode* cell = gps->nodes()[0];
    // Taken 3 pixels inside the cell's corner, to read its background and not its edge. The cell's
    // position is used directly in the host's image, which holds as long as the panel starts at
    // the host's origin and the image has one pixel per unit.
    const QPoint corner = cell->m_rect.topLeft().toPoint() + QPoint(3, 3);
    EXPECT_EQ(QColor(image.pixel(corner)), context->skin()->GetColor(cell->GetBgColor())) << skin;
  }
}

}  // namespace
