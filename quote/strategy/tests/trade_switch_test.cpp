// The trade-strategy switch and the strategy image in one inner group: the
// switch's families and announcements on the bus, the image taking them
// (without a sender) and drawing its caption and picture.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>

#include <memory>

#include "quote/facade/widgets/switch_ex.h"
#include "quote/panels/tests/panel_fixture.h"
#include "quote/strategy/trade_image.h"
#include "quote/strategy/trade_switch.h"
#include "skin/skin_implement.h"
#include "testing/bus_observer.h"
#include "testing/recording_painter.h"
#include "testing/wait.h"

using Orvex::CTradeImage;
using Orvex::CTradeSwitch;
using orvex::testing::BusObserver;
using orvex::testing::RecordingDevice;
using orvex::testing::waitUntil;

namespace {

// The hosts, the observer and the hand-sent messages share this group and inner group. That is the
// whole link between the two panels: neither holds a pointer to the other.
constexpr char kGroup[] = "strategy";
constexpr char kInner[] = "inner27";

// Each test creates the hosts it needs. switchPanel() and imagePanel() dereference their host, so
// hosted() has to fill switchHost or imageHost first.
class TradeStrategyPanels : public panelstest::PanelFixture {
 protected:
  void SetUp() override {
    // A fatal assertion leaves just the function it stands in. The wrapper makes a failed base
    // set-up stop this one too, instead of going on to connect a half-built fixture.
    ASSERT_NO_FATAL_FAILURE(PanelFixture::SetUp());
    ASSERT_NO_FATAL_FAILURE(connectMarket());
  }
  void TearDown() override {
    // The hosts were built on *context, so they go before the base fixture takes its own parts
    // down.
    switchHost.reset();
    imageHost.reset();
    PanelFixture::TearDown();
  }
  // A host of the kind, in the group.
  std::unique_ptr<Orvex::COrvexWidget> hosted(Orvex::PanelType kind, QSize size) {
    auto h = std::make_unique<Orvex::COrvexWidget>(*context, nullptr, nullptr);
    // The ASSERT macros return without a value and do not compile in a function with a result.
    // EXPECT is used here, and the tests check the panel pointer for null themselves.
    EXPECT_TRUE(h->createPanel(kind, 0, nullptr));
    h->setMessageGroup(kGroup);
    h->setInnerGroup(kInner);
    h->resize(size);
    return h;
  }
  CTradeSwitch* switchPanel() { return dynamic_cast<CTradeSwitch*>(switchHost->panel()); }
  CTradeImage* imagePanel() { return dynamic_cast<CTradeImage*>(imageHost->panel()); }
  static QJsonObject json(const orvex::testing::BusMessage& m) { return QJsonDocument::fromJson(m.msg).object(); }

  // Reads the labels by selecting item 0, 1, 2 and so on until SetCurSel refuses an index, so an
  // empty bar gives an empty list at once. The walk moves the bar's selection. It passes false,
  // while the tests pass true where they expect an announcement.
  QStringList shownLabels() {
    QStringList out;
    Orvex::CSwitchEx* bar = switchPanel()->switchBar();
    for (int i = 0; bar->SetCurSel(i, false); ++i)
      out << bar->GetCurItem()->label;
    return out;
  }

  // Size sets the recording device alone. The panel keeps its own rectangle, so a test of another
  // panel size has to call setRect as well. The painter is ended before the records are read.
  QVector<RecordingDevice::Record> draw(QSize size) {
    RecordingDevice device(size);
    QPainter painter(&device);
    imagePanel()->paintEvent(painter);
    painter.end();
    return device.records();
  }
  static int pixmaps(const QVector<RecordingDevice::Record>& records) {
    int n = 0;
    for (const RecordingDevice::Record& r : records)
      n += r.kind == RecordingDevice::Kind::Image;
    return n;
  }

  std::unique_ptr<Orvex::COrvexWidget> switchHost;
  std::unique_ptr<Orvex::COrvexWidget> imageHost;
};

}  // namespace

TEST_F(TradeStrategyPanels, FamiliesFillTheColumnAndAnnounceTheirPictures) {
  // The observer has to be listening before the switch exists. The announcements arrive
  // asynchronously, and one sent before the subscription works would be lost.
  BusObserver observer(context->RouterName());
  ASSERT_TRUE(observer.endpoint().subscribe(kGroup, kInner));
  ASSERT_TRUE(panelstest::waitUntilListening(observer, context->RouterName(), kGroup, kInner));
  switchHost = hosted(CTradeSwitch::kKind, QSize(160, 600));
  ASSERT_NE(switchPanel(), nullptr);
  EXPECT_EQ(switchPanel()->switchBar()->GetCurSel(), -1) << "empty until 4021";

  // Family 3 has two items, and filling the column announces the first one's picture, 31, under
  // key 4022.
  switchPanel()->setPanelAttributeValue(4021, 3);
  EXPECT_EQ(shownLabels(), (QStringList{"联动买入", "联动卖出"}));
  ASSERT_TRUE(observer.waitForCount(1));
  const QJsonObject first = json(observer.messages().first());
  // The whole object is compared, so any extra key fails here too.
  EXPECT_EQ(first, (QJsonObject{{"cmd", "AttributeChanged"}, {"key", 4022}, {"value", 31}}));
  EXPECT_FALSE(first.contains("sender"));

  // Clearing before each step makes messages().first() the answer to that step and not a leftover
  // of the one before.
  observer.clear();
  switchHost->setPanelAttribute(4021, 0);  // as the layout gives it
  ASSERT_TRUE(observer.waitForCount(1));
  EXPECT_EQ(json(observer.messages().first()).value("value").toInt(), 12) << "the first item's picture";
  EXPECT_EQ(shownLabels().size(), 30);
  EXPECT_EQ(shownLabels().at(29), QStringLiteral("海龟自动交易"));
  observer.clear();
  // Item 29 is the last of the thirty. The announced number comes from a table and is not the
  // index: item 0 gives 12, item 26 gives 22, and item 29 happens to give 29.
  ASSERT_TRUE(switchPanel()->switchBar()->SetCurSel(29, true));
  ASSERT_TRUE(observer.waitForCount(1));
  EXPECT_EQ(json(observer.messages().first()).value("value").toInt(), 29);
  EXPECT_EQ(switchPanel()->selectedItem(), 29);

  // Every item of every family announces its table entry.
  for (int family = 0; family < 5; ++family) {
    // CreateSwitch announces item 0 by itself, and the inner loop then announces it again through
    // OnLeftSwitch(0). The list is therefore cleared before both.
    observer.clear();
    switchPanel()->CreateSwitch(family);
    ASSERT_TRUE(observer.waitForCount(1)) << "the first item is announced";
    const QStringList labels = CTradeSwitch::familyLabels(family);
    for (int i = 0; i < labels.size(); ++i) {
      observer.clear();
      switchPanel()->OnLeftSwitch(i);
      ASSERT_TRUE(observer.waitForCount(1));
      EXPECT_EQ(json(observer.messages().first()).value("value").toInt(), Orvex::TradeArray[family][i]);
    }
  }

  observer.clear();
  // Family 7 has no items: the number is kept, but the column is emptied. Key 4020 leaves the
  // family at 7. A click handler called on the empty column, or after family -1, must find no
  // table entry to announce.
  switchPanel()->setPanelAttributeValue(4021, 7);
  switchPanel()->setPanelAttributeValue(4020, 1);
  EXPECT_EQ(switchPanel()->family(), 7);
  EXPECT_TRUE(shownLabels().isEmpty());
  switchPanel()->OnLeftSwitch(0);
  switchPanel()->setPanelAttributeValue(4021, -1);
  switchPanel()->OnLeftSwitch(0);
  // Absence can be shown by waiting alone, so a passing run spends the full 300 here.
  EXPECT_FALSE(observer.waitForCount(1, 300)) << "nothing announced";
}

TEST_F(TradeStrategyPanels, NarrowPanelsLeaveTheColumnWhereItWas) {
  switchHost = hosted(CTradeSwitch::kKind, QSize(160, 600));
  CTradeSwitch* panel = switchPanel();
  ASSERT_NE(panel, nullptr);
  QResizeEvent wide(QSize(120, 400), QSize(160, 600));
  // The rectangle and the event are given by hand with the same size, so the host's own 160 x 600
  // no longer matters.
  panel->setRect(0, 0, 120, 400);
  panel->resizeEvent(&wide);
  EXPECT_EQ(panel->switchBar()->geometry(), QRect(0, 0, 120, 400));
  panel->setRect(0, 0, 9, 300);
  QResizeEvent narrow(QSize(9, 300), QSize(120, 400));
  panel->resizeEvent(&narrow);
  // At a width of 9 the bar keeps the geometry of the last wide size, including the old height of
  // 400.
  EXPECT_EQ(panel->switchBar()->geometry(), QRect(0, 0, 120, 400));
}

TEST_F(TradeStrategyPanels, ImageShowsThePictureItIsTold) {
  imageHost = hosted(CTradeImage::kKind, QSize(440, 355));
  CTradeImage* panel = imagePanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->picture(), 0);
  EXPECT_EQ(panel->picturePath(), QStringLiteral(":/tjd_dsmr"));
  for (const QString& name : Orvex::tradePng) {
    const QPixmap p(QStringLiteral(":/") + name);
    // A name without a resource gives a null pixmap of size 0 x 0, so this also catches missing
    // pictures. The height of 320 plus the 35 of the caption makes the host's 355.
    EXPECT_EQ(p.size(), QSize(440, 320)) << name.toStdString();
  }
  // Valid picture numbers are therefore 0 to 29, and 30 is the first one outside.
  ASSERT_EQ(Orvex::tradePng.size(), 30);

  // The caption and the picture below it.
  OrvexSkin::CSkinImplement* skin = context->skin();
  QVector<RecordingDevice::Record> records = draw(QSize(440, 355));
  QString caption;
  // The caption may be recorded in several pieces, so the text records are joined before the
  // comparison.
  for (const RecordingDevice::Record& r : records) {
    if (r.kind == RecordingDevice::Kind::Text)
      caption += r.text;
  }
  EXPECT_EQ(caption, QStringLiteral("说明图"));
  ASSERT_FALSE(records.isEmpty());
  // The background has to be the first record, or it would cover what was drawn before it.
  EXPECT_EQ(records.first().brush.color(), skin->GetColor("BACK"));
  EXPECT_EQ(pixmaps(records), 1);

  // Messages of the inner group, with no sender.
  BusObserver sender(context->RouterName());
  const QByteArray to24 = QJsonDocument(QJsonObject{{"cmd", "AttributeChanged"}, {"key", 4022}, {"value", 24}})
                              .toJson(QJsonDocument::Compact);
  // The image's subscription may not work yet when the first message goes out. The same message is
  // sent again after each wait of 50 until the picture changes, and repeats do no harm because the
  // value is the same.
  ASSERT_TRUE(waitUntil([&] {
    sender.endpoint().sendMessage(kGroup, kInner, to24);
    return waitUntil([&] { return panel->picture() == 24; }, 50);
  }));
  EXPECT_EQ(panel->picturePath(), QStringLiteral(":/t0_cl"));
  EXPECT_EQ(imageHost->panelAttribute(4022), QJsonValue(24)) << "through the host";

  // Another topic, another command, no object: ignored.
  const QByteArray to5 = QJsonDocument(QJsonObject{{"cmd", "AttributeChanged"}, {"key", 4022}, {"value", 5}})
                             .toJson(QJsonDocument::Compact);
  // Each message to be ignored carries its own number, 5 to 8, so a wrong picture at the end tells
  // which one was taken. The command has to match in case and be a string.
  sender.endpoint().sendMessage(kGroup, "other", to5);
  sender.endpoint().sendMessage(kGroup, kInner, R"({"cmd":"attributechanged","key":4022,"value":6})");
  sender.endpoint().sendMessage(kGroup, kInner, R"({"cmd":1,"key":4022,"value":7})");
  sender.endpoint().sendMessage(kGroup, kInner, R"(["AttributeChanged",4022,8])");
  sender.endpoint().sendMessage(kGroup, kInner, "not json");
  // A marker that does arrive, sent last: everything before it was read.
  sender.endpoint().sendMessage(kGroup, kInner, R"({"cmd":"AttributeChanged","key":4023,"value":1})");
  ASSERT_TRUE(waitUntil([&] { return !imageHost->panelAttribute(4023).isNull(); }));
  EXPECT_EQ(panel->picture(), 24);

  // Numbers outside the table show no picture; a caption-high panel only the caption.
  for (int n : {30, 34, -1}) {
    panel->setPanelAttributeValue(4022, n);
    EXPECT_TRUE(panel->picturePath().isEmpty());
    EXPECT_EQ(pixmaps(draw(QSize(440, 355))), 0) << n;
  }
  panel->setPanelAttributeValue(4022, 3);
  panel->setRect(0, 0, 440, 35);
  // A height of 35 leaves no room below the caption, so picture 3 is not drawn although its number
  // is valid.
  EXPECT_EQ(pixmaps(draw(QSize(440, 35))), 0);
}

TEST_F(TradeStrategyPanels, AClickOnTheSwitchChangesThePictureAndScreenshots) {
  imageHost = hosted(CTradeImage::kKind, QSize(440, 355));
  switchHost = hosted(CTradeSwitch::kKind, QSize(160, 355));
  QDir().mkpath(SCREENSHOT_DIR);
  for (const QString& skin : {QStringLiteral("dark"), QStringLiteral("light")}) {
    ASSERT_TRUE(context->skin()->ChangeSkin(skin));
    // In the second round the image still shows 22 from the first. Waiting for 12 proves that a
    // new announcement arrived before item 26 is chosen.
    ASSERT_TRUE(waitUntil([&] {
      switchPanel()->CreateSwitch(0);
      return waitUntil([&] { return imagePanel()->picture() == 12; }, 50);
    }));
    ASSERT_TRUE(switchPanel()->switchBar()->SetCurSel(26, true));
    ASSERT_TRUE(waitUntil([&] { return imagePanel()->picture() == 22; }));
    // The width of 600 is the switch's 160 plus the image's 440, which is why the image is drawn
    // from x = 160.
    QImage shot(600, 355, QImage::Format_ARGB32);
    shot.fill(Qt::black);
    QPainter p(&shot);
    switchHost->render(&p, QPoint(0, 0));
    imageHost->render(&p, QPoint(160, 0));
    p.end();
    EXPECT_TRUE(shot.save(QStringLiteral(SCREENSHOT_DIR "/trade_strategy_%1.png").arg(skin)));
  }
}
