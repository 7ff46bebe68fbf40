// The intraday information box: what it draws for a minute as the
// intraday chart fills it.
#include <cstring>

#include "quote/analysis/tests/analysis_fixture.h"
#include "quote/analysis/zst_info_dlg.h"
#include "quote/comm/quote_comm.h"
#include "quote/facade/period.h"
#include "quote/services/context/dialog_opener.h"
#include "skin/skin_implement.h"

using namespace Orvex;
using orvex::testing::RecordingDevice;

namespace {

// SetUp fills the box for a stock at 10.50 against a reference of 10. Each test changes a few
// values, paints, and looks texts up in the recorded drawing. Editing the minute member does
// nothing by itself: setMinute() has to hand it over again.
class InfoBoxTest : public analysistest::AnalysisFixture {
 protected:
  void SetUp() override {
    AnalysisFixture::SetUp();
    box = std::make_unique<CZstInfoDlg>(*context, host.get());
    box->resize(180, 178);
    box->setReferencePrice(10);
    // Minutes are counted from midnight, so 9:31 is 571.
    box->setMinute(9 * 60 + 31);
    box->setShowAverage(true);
    minute.price = 10.5;
    minute.average = 10.2;
    minute.volume = 1234;
    minute.amount = 5.6e6;
    minute.buyVol = 77;
    minute.sellVol = 88;
    setMinute();
  }
  // The box is given the host as its parent widget. If the host went first, Qt would delete the
  // box with it and the unique_ptr would then delete it a second time.
  void TearDown() override {
    box.reset();  // before its host
    AnalysisFixture::TearDown();
  }
  // Hands over the record as raw bytes. The length has to be the size of the struct, since the box
  // ignores a record of another size.
  void setMinute() {
    box->setPackedMinute(QByteArray(reinterpret_cast<const char*>(&minute), int(sizeof minute)));
  }
  // The device is cleared first, so lookups find only what the latest painting drew and not a
  // value left from the one before.
  void paint() {
    device.clear();
    QPainter painter(&device);
    box->paint(painter);
  }
  QString value(const char* label) const { return valueBeside(device, QString::fromUtf8(label)); }
  bool drawn(const char* text) const { return find(device, QString::fromUtf8(text)) != nullptr; }
  // A text that was not drawn gives an invalid colour, so a comparison with a valid skin colour
  // fails instead of dereferencing null.
  QColor colourOf(const QString& text) const {
    const auto* r = find(device, text);
    return r ? r->pen.color() : QColor();
  }
  QColor skinColour(const char* key) const { return context->skin()->GetColor(QString::fromLatin1(key)); }

  std::unique_ptr<CZstInfoDlg> box;
  // Zeroed, so fields that SetUp does not set have a known value in the raw copy.
  MinuteData minute{};
  RecordingDevice device{QSize(180, 178)};
};

TEST_F(InfoBoxTest, AStocksMinute) {
  paint();
  EXPECT_EQ(value("时间"), "09:31");
  EXPECT_EQ(value("现价"), "10.50");
  EXPECT_EQ(value("均价"), "10.20");
  // The change is 10.50 - 10 = 0.50, and the percentage is that over the reference: 0.50 / 10 =
  // 5.00%.
  EXPECT_EQ(value("涨跌"), "0.50");
  EXPECT_EQ(value("涨幅"), "5.00%");
  EXPECT_EQ(value("成交量"), "1234");
  EXPECT_FALSE(value("成交额").isEmpty());
  EXPECT_EQ(colourOf("10.50"), skinColour("UP"));
  // The title band and the frame.
  bool band = false;
  for (const RecordingDevice::Record& r : device.recordsOf(RecordingDevice::Kind::Rect))
    band |= r.rect == QRectF(0, 0, 180, 25) && r.brush.color() == skinColour("PopInfoTitle");
  EXPECT_TRUE(band);
  // A missing average shows "--".
  box->setAverageInvalid(true);
  paint();
  // The record still holds 10.2; the flag alone decides that the average is not shown.
  EXPECT_EQ(value("均价"), "--");
}

TEST_F(InfoBoxTest, DecimalsFollowThePriceSize) {
  // Large prices override the stored number of decimals: 12500.5 shows two and 150000 none,
  // although three are stored. The small price follows the setting, with three decimals or two.
  struct Case {
    double price;
    int stored;
    const char* shown;
  } cases[] = {{12500.5, 3, "12500.50"}, {150000, 3, "150000"}, {9.1234, 3, "9.123"}, {9.1234, 2, "9.12"}};
  for (const Case& c : cases) {
    minute.price = c.price;
    minute.average = 0;
    setMinute();
    // With the reference equal to the price the change is zero, so the cases differ only in how
    // the price is written.
    box->setReferencePrice(c.price);
    box->setDecimals(c.stored);
    paint();
    EXPECT_EQ(value("现价"), c.shown) << c.price;
  }
}

TEST_F(InfoBoxTest, ATinyChangeIsZeroInTheNeutralColour) {
  // The price is 0.00005 above the reference. That rounds to 0.00, and the colour follows the
  // rounded look, not the sign of the difference.
  minute.price = 10.00005;
  setMinute();
  paint();
  EXPECT_EQ(value("涨跌"), "0.00");
  EXPECT_EQ(colourOf("0.00"), skinColour("LEVEL"));
  // A price of zero: zero change and percent, neutral, no division.
  minute.price = 0;
  setMinute();
  paint();
  EXPECT_EQ(value("涨跌"), "0.00");
  EXPECT_EQ(value("涨幅"), "0.00%");
}

TEST_F(InfoBoxTest, NoReferenceLeavesTheBoxBlank) {
  // The value is not zero but is still too small to count as a reference. Not even the title band
  // or the frame is drawn then.
  box->setReferencePrice(0.0009);
  paint();
  EXPECT_TRUE(device.records().isEmpty());
}

TEST_F(InfoBoxTest, AnIndexInModeNineShowsAdvancingAndDeclining) {
  box->setIndex(true);
  box->setMode(9);
  // One 25-pixel row less than the 178 of a stock's box, as an index in this mode has no volume
  // row.
  box->resize(180, 153);
  paint();
  EXPECT_TRUE(drawn("领先"));
  // For an index the two volume fields of the record carry the numbers of rising and falling
  // stocks, so 77 and 88 from SetUp appear here.
  EXPECT_EQ(value("涨家"), "77");
  EXPECT_EQ(value("跌家"), "88");
  EXPECT_EQ(colourOf("77"), skinColour("ZB1"));
  EXPECT_EQ(colourOf("88"), skinColour("ZB2"));
  EXPECT_FALSE(drawn("成交量"));
  EXPECT_FALSE(drawn("委买"));
  // The index's rows move up where the volume would be.
  EXPECT_NEAR(find(device, "涨家")->position.y() - find(device, "成交额")->position.y(), 25, 0.5);
}

TEST_F(InfoBoxTest, WithoutTheSecondRowTheChangeSitsAtFifty) {
  box->setShowAverage(false);
  paint();
  EXPECT_FALSE(drawn("均价"));
  // The ink has to lie inside the 25-pixel row from 50 to 75. Checking both edges makes sure that
  // the row moved up into the place of the average and did not just shift a little.
  const QRectF change = orvex::testing::inkBox(*find(device, "涨跌"));
  EXPECT_GT(change.top(), 50);
  EXPECT_LT(change.bottom(), 75);
}

TEST_F(InfoBoxTest, ModeEightReadsTheSeriesOnlyAtTheMinutesPlace) {
  const tagCodeWithMultiNames s = stock(1, "600000");
  box->setStockMap({{"key", qlonglong(s.nkey)}, {"code", "600000"}, {"name", "x"}});
  EXPECT_EQ(box->stock().setcode, 1);
  // The place depends on the stock's trading sections, so it is asked for and not written as a
  // number. The assertion matters because a place of -1 would leave the series empty and the write
  // below out of range.
  const int at = comm().GetMinuteIdxByMarket(s, PERIOD_TIMESHARE, short(9 * 60 + 31));
  ASSERT_GE(at, 0);
  // The series ends exactly at the minute's place, with zeros before it. Reading one place too
  // early would show 0.00, and any later minute lies past the end.
  QVector<double> series(at + 1, 0.0);
  series[at] = 1.2345;
  box->setPackedSeries(QByteArray(reinterpret_cast<const char*>(series.constData()), series.size() * 8));
  box->setMode(8);
  paint();
  // 1.2345 is shown with two decimals.
  EXPECT_EQ(value("量比"), "1.23");
  // Past the series, and at position -1 (no trading sections known):
  // nothing is read.
  box->setMinute(15 * 60);
  paint();
  EXPECT_EQ(value("量比"), "--");
  // An unknown stock gets no place at all. The minute goes back to 9:31, so the missing value is
  // due to the stock and not to the time.
  box->setStockMap({{"key", qlonglong(12345)}, {"code", "NOPE"}});
  box->setMinute(9 * 60 + 31);
  EXPECT_EQ(comm().GetMinuteIdxByMarket(box->stock(), PERIOD_TIMESHARE, short(9 * 60 + 31)), -1);
  paint();
  EXPECT_EQ(value("量比"), "--");
  // An index has another caption for the same row, and the missing value is shown in the same way.
  box->setIndex(true);
  paint();
  EXPECT_EQ(value("多空"), "--");
}

// As the intraday chart makes and fills it: from the registry, by its
// properties, the ignored ones included.
TEST_F(InfoBoxTest, TheChartMakesAndFillsItByName) {
  const QMetaObject* meta = CDialogOpener::find("Orvex::CZstInfoDlg");
  ASSERT_NE(meta, nullptr);
  // Made through the meta-object like the chart does, with the argument type spelled as the
  // constructor declares it. The local unique_ptr deletes the box at the end of the test, before
  // TearDown releases the host.
  std::unique_ptr<QObject> made(meta->newInstance(Q_ARG(QWidget*, host.get())));
  auto* w = qobject_cast<CZstInfoDlg*>(made.get());
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->isWindow());
  const tagCodeWithMultiNames s = stock(1, "600000");
  w->setProperty("referencePrice", 10.0);
  w->setProperty("minute", 600);
  w->setProperty("sections", QVariantList{570, 690});
  w->setProperty("decimals", 2);
  w->setProperty("snapshot", QByteArray(40, 'x'));
  w->setProperty("isIndex", false);
  w->setProperty("averageInvalid", false);
  // The style arrives as the mode, which the getter below confirms.
  w->setProperty("panelStyle", 9);
  // Sixteen bytes are two doubles, the same packed form as setPackedSeries takes.
  w->setProperty("volumeRatio", QByteArray(16, '\0'));
  w->setProperty("stock", QVariantMap{{"key", qlonglong(s.nkey)}, {"code", "600000"}, {"name", "浦发银行"}});
  w->setProperty("showAverage", true);
  w->setProperty("date", qlonglong(20240102));
  w->setProperty("minuteData", QByteArray(reinterpret_cast<const char*>(&minute), int(sizeof minute)));
  EXPECT_DOUBLE_EQ(w->referencePrice(), 10.0);
  EXPECT_EQ(w->minute(), 600);
  EXPECT_EQ(w->mode(), 9);
  EXPECT_EQ(w->stock().nkey, s.nkey);
  EXPECT_EQ(w->packedSeries().size(), 16);
  EXPECT_EQ(w->packedMinute(), QByteArray(reinterpret_cast<const char*>(&minute), int(sizeof minute)));
  // A record of another size changes nothing.
  w->setProperty("minuteData", QByteArray(5, 'x'));
  // The five-byte record was refused as a whole, so the earlier minute is still there byte for
  // byte.
  EXPECT_EQ(w->packedMinute(), QByteArray(reinterpret_cast<const char*>(&minute), int(sizeof minute)));
  w->resize(180, 178);
  EXPECT_TRUE(screenshots(w, "analysis_zst_info"));
}

}  // namespace
