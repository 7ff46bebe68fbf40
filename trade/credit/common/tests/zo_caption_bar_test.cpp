// The account caption bar over the scripted trader: its list of credit
// accounts, switching, "添加用户", the panel group's messages, the holder
// lock with its timer, and the refresh button's visibility.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include "bus/endpoint.h"
#include "common/platform/apphome.h"
#include "testing/bus_observer.h"
#include "testing/fake_trade.h"
#include "testing/wait.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/common/credit_page.h"
#include "trade/credit/common/credit_settings.h"
#include "trade/credit/common/zo_caption_bar.h"

namespace {

using orvex::testing::BusObserver;
using orvex::testing::ScriptedTrade;
using orvex::testing::waitUntil;

// Puts a CZoCaptionBar on a page that records what the bar asks of it, and feeds the bar from
// three directions: direct calls such as clickItem and addAccounts, messages on the panel group,
// and account lists on the Global group. RecordingPage notes each account switch and then lets
// CCreditPage perform it, so the tests can check both the calls and the resulting account. The
// fixture's sender plays the other panels, while a BusObserver, where used, sees what the bar
// sends. Delivery is asynchronous: expected changes are awaited, and unwanted ones get a settling
// time before the check.
class RecordingPage : public CCreditPage {
 public:
  RecordingPage(QelmTrade::ITrade* trade, QString params) : CCreditPage(trade, params) {}
  void setCurrCustId(QString id) override {
    switches << id;
    CCreditPage::setCurrCustId(id);
  }
  // Only counts; the base version is not called, so a click on refresh loads nothing here.
  void RefreshFormInfo() override { ++refreshes; }
  QStringList switches;
  int refreshes = 0;
};

// Text that is not a JSON object gives an empty object, so a malformed message fails the
// comparison instead of stopping the test.
QJsonObject parse(const QByteArray& text) { return QJsonDocument::fromJson(text).object(); }

QStringList entries(const CZoCaptionBar& bar) {
  QStringList texts;
  for (int i = 0; i < bar.form().accounts->count(); ++i) texts << bar.form().accounts->itemText(i);
  return texts;
}

class CaptionBar : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { credit::setUpModule(); }
  // creditSettings returns one object shared by the whole process, so it is copied here and put
  // back in the destructor. The lock time of 100 ms lets the timer test wait for a real expiry.
  CaptionBar() {
    saved = credit::creditSettings();
    credit::creditSettings().relockMs = 100;
  }
  ~CaptionBar() override { credit::creditSettings() = saved; }

  // A page of the panel group "G1"/"link1" (or without a group topic).
  std::unique_ptr<RecordingPage> page(const QString& params = "{}", const QByteArray& topic = "link1") {
    // The page is complete before a bar is attached to it, so the bar's calls reach the recording
    // overrides.
    auto p = std::make_unique<RecordingPage>(&trade, params);
    p->setScreenGroup("screen7");
    p->setMessageGroup("G1");
    if (!topic.isEmpty()) p->setGroupTopic(topic);
    return p;
  }
  // Sends on the panel group and waits until `done` holds.
  bool tellGroup(const QByteArray& topic, const QByteArray& message, const std::function<bool()>& done) {
    sender.sendMessage("G1", topic, message);
    return waitUntil(done);
  }

  credit::CreditSettings saved;
  ScriptedTrade trade;
  LocalCommunication::EndPoint sender;
  // Must stay below sender: members are initialised in the order of their declaration, and this
  // one already uses it.
  bool connected = sender.connect(orvex::platform::applicationDirPath());
};

TEST_F(CaptionBar, ListsCreditAccountsAndStartsOnTheLast) {
  trade.login("A", "880001");
  trade.login("N", "");  // an ordinary account only
  trade.login("B", "880002");
  auto p = page();
  CZoCaptionBar bar(&trade, p.get());
  // N has no credit account and is left out. The entry for adding a user always follows the
  // accounts, so its index equals their number.
  EXPECT_EQ(entries(bar), (QStringList{"880001(信)", "880002(信)", "添加用户"}));
  EXPECT_EQ(bar.form().accounts->currentText(), "880002(信)");
  EXPECT_EQ(bar.form().accounts->currentData().toString(), "B");
  // Building the bar switches the page exactly once, straight to the last account and not through
  // each entry in turn.
  EXPECT_EQ(p->switches, QStringList{"B"});
  EXPECT_EQ(p->getCurrCustId(), "B");
  EXPECT_EQ(bar.form().accounts->font().family(), "Noto Sans CJK SC");
  EXPECT_EQ(bar.parentWidget(), nullptr);
}

TEST_F(CaptionBar, WithoutCreditAccountsOnlyAddUserAndThePageUntouched) {
  trade.login("N", "");
  auto p = page(R"({"custid":"N"})");
  p->switches.clear();
  CZoCaptionBar bar(&trade, p.get());
  EXPECT_EQ(entries(bar), QStringList{"添加用户"});
  EXPECT_TRUE(p->switches.isEmpty());
  // A later list still without one switches the page to the empty account.
  p->setCurrCustId("N");
  p->switches.clear();
  // Unlike the constructor, a new list without credit accounts does act on the page: its current
  // account becomes empty. The page still receives the list as given, with N in it.
  bar.addAccounts({"N"});
  EXPECT_EQ(p->switches, QStringList{""});
  EXPECT_EQ(p->getAccountsList(), QStringList{"N"});
  EXPECT_EQ(entries(bar), QStringList{"添加用户"});
}

TEST_F(CaptionBar, TitleFollowsThePageAndRefreshReloadsIt) {
  auto p = page(R"({"needRefresh":true})");
  p->setWindowTitle("当日委托");
  CZoCaptionBar bar(&trade, p.get());
  EXPECT_EQ(bar.form().title->text(), "当日委托");
  EXPECT_EQ(bar.form().title->toolTip(), "当日委托");
  p->setWindowTitle("历史委托");
  EXPECT_EQ(bar.form().title->text(), "历史委托");
  EXPECT_FALSE(bar.form().pushButton_refresh->isHidden());
  bar.form().pushButton_refresh->click();
  EXPECT_EQ(p->refreshes, 1);
}

TEST_F(CaptionBar, RefreshButtonFollowsNeedRefresh) {
  struct Case {
    const char* params;
    bool shown;
  };
  // In a valid object only the boolean true shows the button; an absent key, false and the string
  // "true" hide it. Parameters that are not a JSON object, such as plain text or an array, leave
  // it shown.
  for (const Case& c : {Case{"{}", false}, Case{R"({"needRefresh":false})", false},
                        Case{R"({"needRefresh":true})", true}, Case{R"({"needRefresh":"true"})", false},
                        Case{"not json", true}, Case{"[1,2]", true}}) {
    auto p = page(c.params);
    CZoCaptionBar bar(&trade, p.get());
    EXPECT_EQ(!bar.form().pushButton_refresh->isHidden(), c.shown) << c.params;
  }
}

TEST_F(CaptionBar, AddUserAsksForTheLoginAndShowsTheCurrentAccountAgain) {
  ASSERT_TRUE(connected);
  trade.login("A", "880001");
  trade.login("B", "880002");
  BusObserver observer(orvex::platform::applicationDirPath());
  observer.endpoint().subscribe("Global", "Trade");
  auto p = page();
  // QByteArray keeps the embedded zero, so the group really holds "screen7", a zero byte and
  // "tail". Only the part before the zero may appear in the message.
  QByteArray screen("screen7");
  screen.append('\0').append("tail");
  p->setScreenGroup(screen);
  CZoCaptionBar bar(&trade, p.get());
  // The bar starts on B. Moving to A first shows that the list later returns to the current
  // account and not simply to the starting one.
  bar.clickItem(0);
  ASSERT_EQ(p->getCurrCustId(), "A");
  // Puts the list on the entry for adding a user, as a real choice would, before the click is
  // handled. The bar then has to set it back itself.
  bar.form().accounts->setCurrentIndex(2);
  bar.clickItem(2);
  ASSERT_TRUE(observer.waitForCount(1));
  const auto message = observer.messages().first();
  EXPECT_EQ(message.group, "Global");
  EXPECT_EQ(message.topic, "Trade");
  EXPECT_EQ(parse(message.msg), (QJsonObject{{"cmd", "openLogin"}, {"screenId", "screen7"}}))
      << "the screen id up to its first zero byte";
  EXPECT_EQ(bar.form().accounts->currentText(), "880001(信)");
  EXPECT_EQ(p->getCurrCustId(), "A") << "the page keeps its account";
}

TEST_F(CaptionBar, ChoosingAnAccountTellsThePanelGroupOnlyWithATopic) {
  trade.login("A", "880001");
  trade.login("B", "880002");
  BusObserver observer(orvex::platform::applicationDirPath());
  observer.endpoint().subscribe("G1", "link1");
  auto lone = page("{}", QByteArray());
  CZoCaptionBar loneBar(&trade, lone.get());
  loneBar.clickItem(0);
  EXPECT_EQ(lone->getCurrCustId(), "A");
  // Nothing can be awaited when no message is expected, so the bus gets 100 ms in which a wrong
  // one would turn up.
  orvex::testing::settle(100);
  EXPECT_EQ(observer.count(), 0) << "an empty group topic sends nothing";

  auto p = page();
  CZoCaptionBar bar(&trade, p.get());
  bar.clickItem(0);
  EXPECT_EQ(p->getCurrCustId(), "A");
  ASSERT_TRUE(observer.waitForCount(1));
  const auto message = observer.messages().first();
  EXPECT_EQ(message.group, "G1");
  EXPECT_EQ(message.topic, "link1");
  EXPECT_EQ(parse(message.msg), (QJsonObject{{"cmd", "AccountChanged"}, {"currentAccount", "A"}}));
}

TEST_F(CaptionBar, GroupAccountChangesAreTakenOnTheGroupTopicOnly) {
  trade.login("A", "880001");
  trade.login("B", "880002");
  trade.login("N", "");
  auto p = page();
  CZoCaptionBar bar(&trade, p.get());
  ASSERT_EQ(p->getCurrCustId(), "B");
  // Another topic of the group is ignored.
  p->getLEndPoint()->subscribe("G1", "other");
  sender.sendMessage("G1", "other", R"({"cmd":"AccountChanged","currentAccount":"A"})");
  orvex::testing::settle(100);
  EXPECT_EQ(p->getCurrCustId(), "B");
  // The command is in lower case here and is still taken, so its spelling is matched without
  // regard to case.
  ASSERT_TRUE(tellGroup("link1", R"({"cmd":"accountchanged","currentAccount":"A"})",
                        [&] { return p->getCurrCustId() == "A"; }));
  EXPECT_EQ(bar.form().accounts->currentText(), "880001(信)");
  // An account without a credit fund account changes nothing.
  p->switches.clear();
  // N is logged in but has no credit account, and the second message is not JSON. Both arrive on
  // the right topic and must still cause no switch.
  sender.sendMessage("G1", "link1", R"({"cmd":"AccountChanged","currentAccount":"N"})");
  sender.sendMessage("G1", "link1", "not json");
  orvex::testing::settle(100);
  EXPECT_TRUE(p->switches.isEmpty());
  EXPECT_EQ(bar.form().accounts->currentText(), "880001(信)");
}

TEST_F(CaptionBar, HolderRequestLocksSwitchingUntilReleasedOrTheTimer) {
  auto p = page();
  CZoCaptionBar bar(&trade, p.get());
  QComboBox* accounts = bar.form().accounts;
  // A false status locks the account list and starts the timer with the fixture's 100 ms. A true
  // status unlocks the list and stops the timer, so that no late expiry follows.
  ASSERT_TRUE(tellGroup("link1", R"({"cmd":"HolderRequest","status":false})", [&] { return !accounts->isEnabled(); }));
  EXPECT_TRUE(bar.relockTimer()->isActive());
  EXPECT_EQ(bar.relockTimer()->interval(), 100);
  ASSERT_TRUE(tellGroup("link1", R"({"cmd":"HolderRequest","status":true})", [&] { return accounts->isEnabled(); }));
  EXPECT_FALSE(bar.relockTimer()->isActive()) << "true stops the timer";
  // Without status: false. Then only the timer releases.
  ASSERT_TRUE(tellGroup("link1", R"({"cmd":"HolderRequest"})", [&] { return !accounts->isEnabled(); }));
  // No release is sent this time, so only the expiring timer can enable the list again.
  EXPECT_TRUE(waitUntil([&] { return accounts->isEnabled(); }));
  EXPECT_FALSE(bar.relockTimer()->isActive()) << "single use per start";
  // Another topic is ignored.
  p->getLEndPoint()->subscribe("G1", "other");
  sender.sendMessage("G1", "other", R"({"cmd":"HolderRequest","status":false})");
  orvex::testing::settle(100);
  EXPECT_TRUE(accounts->isEnabled());
}

TEST_F(CaptionBar, AccountListsFromTheTradeModule) {
  trade.login("A", "880001");
  trade.login("B", "880002");
  trade.login("C", "880003");
  trade.login("N", "");
  auto p = page();
  CZoCaptionBar bar(&trade, p.get());
  ASSERT_EQ(p->getCurrCustId(), "C");
  // A list whose last id is the current account keeps it.
  bar.addAccounts({"A", "C"});
  EXPECT_EQ(entries(bar), (QStringList{"880001(信)", "880003(信)", "添加用户"}));
  EXPECT_EQ(p->getCurrCustId(), "C");
  EXPECT_EQ(bar.form().accounts->currentIndex(), 0) << "the list shows its first entry";
  // Otherwise the last credit account of the list.
  bar.addAccounts({"B", "A", "N"});
  EXPECT_EQ(p->getCurrCustId(), "A");
  EXPECT_EQ(bar.form().accounts->currentText(), "880001(信)");
  // Over the bus: topic "AccountChanged" of the shared endpoint only.
  sender.sendMessage("Global", "Stock", R"({"cmd":"AccountChanged","accountList":["B"]})");
  orvex::testing::settle(100);
  EXPECT_EQ(p->getCurrCustId(), "A");
  // The entries follow the order of the message, C before B, not the order of the logins.
  sender.sendMessage("Global", "AccountChanged", R"({"cmd":"AccountChanged","accountList":["C","B"]})");
  EXPECT_TRUE(waitUntil([&] { return p->getCurrCustId() == "B"; }));
  EXPECT_EQ(entries(bar), (QStringList{"880003(信)", "880002(信)", "添加用户"}));
  sender.sendMessage("Global", "AccountChanged", "[]");
  orvex::testing::settle(100);
  EXPECT_EQ(p->getCurrCustId(), "B") << "not a JSON object";
}

// A page closes and deletes itself while its caption row keeps the bar:
// later account lists and choices reach no page.
TEST_F(CaptionBar, ABarWhosePageIsGoneDoesNothing) {
  trade.login("A", "880001");
  auto p = page();
  CZoCaptionBar bar(&trade, p.get());
  // The page goes first while the bar lives on. From here on, each way into the bar is tried: a
  // bus message, a new list, a click on the account, a click on the entry for adding a user, and a
  // panel message.
  p.reset();
  sender.sendMessage("Global", "AccountChanged", R"({"cmd":"AccountChanged","accountList":["A"]})");
  orvex::testing::settle(100);
  bar.addAccounts({"A"});
  bar.clickItem(0);
  bar.clickItem(1);
  bar.sendPanelMessage("A");
  EXPECT_EQ(entries(bar), (QStringList{"880001(信)", "添加用户"})) << "the list as it was";
}

// The page base gives the bar as its caption; the caller owns it.
TEST_F(CaptionBar, ThePageBaseGivesTheBar) {
  trade.login("A", "880001");
  auto p = page();
  // The caption has no parent to delete it, so it is held here. Being declared after the page, it
  // is destroyed before it.
  std::unique_ptr<QWidget> caption(p->GetCaption());
  auto* bar = dynamic_cast<CZoCaptionBar*>(caption.get());
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->parentWidget(), nullptr);
  EXPECT_EQ(entries(*bar), (QStringList{"880001(信)", "添加用户"}));
}

}  // namespace
